// The page address's query as the game's options.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/query_options.h"

using app::argumentsFromQuery;
using Args = std::vector<std::string>;

// Each row pairs a query with the exact argument list, in query order. A switch such as play
// becomes a lone flag and drops out on 0 or false, while an empty value still counts as on. A key
// with a value becomes two arguments, with "+" and percent escapes decoded first.
TEST(QueryOptionsTest, TurnsKnownKeysIntoArguments) {
  const std::vector<std::pair<std::string, Args>> cases = {
      {"?autoplay=1&levels=3&seed=5", {"--autoplay", "--levels", "3", "--seed", "5"}},
      {"play", {"--play"}},
      {"play=true&autoplay=", {"--play", "--autoplay"}},
      {"autoplay=0&play=false", {}},
      {"utm_source=x&seed=7&ref=%41", {"--seed", "7"}},  // a shared link's tracking tags are ignored
      {"autoplay&skill=0%2E5", {"--autoplay", "--skill", "0.5"}},
      {"seed=1+2", {"--seed", "1 2"}},
      {"seed=%zz", {"--seed", "%zz"}},  // left as it was, for the parser to refuse
      {"", {}},
      {"&&=&", {}},
  };
  for (const auto& [query, expected] : cases) EXPECT_EQ(argumentsFromQuery(query), expected) << query;
}

TEST(QueryOptionsTest, ValuesGoThroughTheSameChecksAsTheCommandLine) {
  auto good = app::parseOptions(argumentsFromQuery("?autoplay=1&levels=3&seed=5"));
  ASSERT_EQ(good.error, "");
  EXPECT_TRUE(good.options.autoplay);
  EXPECT_EQ(good.options.levels, 3);
  EXPECT_EQ(good.options.seed, 5u);
  // levels=3 passed above beside autoplay and fails here alone, so it depends on that switch.
  for (const char* bad : {"?levels=3", "?autoplay=1&levels=zero", "?seed=-1", "?seed=%zz", "?autoplay&skill=2"})
    EXPECT_NE(app::parseOptions(argumentsFromQuery(bad)).error, "") << bad;
}
