// The resource cache: a bounded type keeps its most recently loaded idle
// entries and drops the oldest, never one still in use elsewhere nor a failed
// load (whose log line is said once).
#include "engine/assets/resources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace engine {
namespace {

struct Counted {
  std::string path;
};

std::map<std::string, int>& loads() {
  static std::map<std::string, int> n;
  return n;
}

class BoundedCache : public ::testing::Test {
 protected:
  void SetUp() override {
    loads().clear();
    Resources::registerLoader<Counted>([](Resources&, std::string_view path) -> std::shared_ptr<Counted> {
      ++loads()[std::string(path)];
      if (path == "missing") return nullptr;
      return std::make_shared<Counted>(Counted{std::string(path)});
    });
    Resources::limitCache<Counted>(2);
  }
  Resources resources{"."};
};

TEST_F(BoundedCache, DropsTheLeastRecentlyUsedIdleEntries) {
  resources.load<Counted>("a");
  resources.load<Counted>("b");
  resources.load<Counted>("a");  // a is now more recent than b
  resources.load<Counted>("c");  // two idle besides the one loading: all stay
  EXPECT_EQ(resources.cachedCount<Counted>(), 3u);
  resources.load<Counted>("d");  // b goes
  EXPECT_EQ(resources.cachedCount<Counted>(), 3u);
  resources.load<Counted>("a");
  resources.load<Counted>("c");
  EXPECT_EQ(loads()["a"], 1);
  EXPECT_EQ(loads()["c"], 1);
  resources.load<Counted>("b");
  EXPECT_EQ(loads()["b"], 2) << "loaded again once dropped";
}

TEST_F(BoundedCache, KeepsWhatIsInUseAndFailedLoads) {
  auto a = resources.load<Counted>("a");
  auto b = resources.load<Counted>("b");
  auto c = resources.load<Counted>("c");
  EXPECT_EQ(resources.load<Counted>("missing"), nullptr);
  for (const char* idle : {"d", "e", "f", "g"}) resources.load<Counted>(idle);
  // The bound counts idle entries only: d went when g came (e and f are older than g but idle too).
  EXPECT_EQ(resources.cachedCount<Counted>(), 7u);  // a, b, c held, missing, e, f, g
  EXPECT_EQ(resources.load<Counted>("a"), a);
  EXPECT_EQ(resources.load<Counted>("missing"), nullptr);
  EXPECT_EQ(loads()["missing"], 1);

  b.reset();  // idle now, and the oldest
  resources.load<Counted>("h");
  EXPECT_EQ(resources.cachedCount<Counted>(), 6u);  // a, c held, missing, f, g, h (b and e went)
  EXPECT_EQ(resources.load<Counted>("a"), a);
  EXPECT_EQ(resources.load<Counted>("c"), c);
  resources.load<Counted>("b");
  resources.load<Counted>("f");
  EXPECT_EQ(loads()["a"], 1);
  EXPECT_EQ(loads()["b"], 2);
  EXPECT_EQ(loads()["f"], 2);
}

}  // namespace
}  // namespace engine
