// JSON text from files and replies: every failure is an error naming where it
// happened, nesting is bounded while parsing, and no message quotes more than
// a short excerpt of a bad value.
#include <gtest/gtest.h>

#include "engine/assets/json_mapper.h"
#include "engine/assets/json_text.h"

using namespace engine;

namespace {

// One record of the table that readJsonText fills in the mapper test. The "id" value also serves
// in error text: a bad "problem" in the second record is reported as traps[1] (id 2).
struct Trap {
  int32_t id = 0;
  std::string problem;
  template <class Table>
  static void describeFields(Table& t) {
    t.field("id", &Trap::id);
    t.field("problem", &Trap::problem);
  }
};
struct TrapTable {
  std::vector<Trap> traps;
  template <class Table>
  static void describeFields(Table& t) {
    t.field("traps", &TrapTable::traps);
  }
};

// Builds depth opening brackets, then inner, then as many closing ones, so nested(2, "7") is
// [[7]]. The depth must not be negative, since the cast to size_t would turn it into a huge
// length.
std::string nested(int depth, std::string_view inner = "") {
  return std::string(static_cast<size_t>(depth), '[') + std::string(inner) + std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonText, EveryKindOfBrokenTextIsAnErrorNamingTheFileAndWhere) {
  // Byte positions count from 1 and point at the last byte read. In the first case 1e999 fills
  // bytes 13 to 17, hence 17. In the "trailing" case the parser takes the t at byte 10 for the
  // start of true and gives up at the a, byte 12.
  struct Case {
    std::string text;
    const char* expected;
  } cases[] = {
      {R"({"ImgMain": 1e999})", "reply: number out of range (1e999) at byte 17, in ImgMain"},
      {R"({"traps": [{"id": 1}, {"id": -1e400}]})", "in traps[1].id"},
      {R"([1, 2, 1e309])", "number out of range (1e309) at byte 12, in [2]"},
      {R"({"a": 1,, })", "reply: JSON syntax error at byte 9, in a"},
      {R"({"a": 1} trailing)", "JSON syntax error at byte 12"},
      {"", "JSON syntax error at byte 1"},
      {nested(200000), "reply: nested deeper than 64 levels"},
      {R"({"a": )" + nested(65) + "}", "nested deeper than 64 levels, in a"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Only the first 60 characters are printed, because one case is 400,000 brackets long.
    EXPECT_FALSE(parseJsonText(c.text, "reply", &error)) << c.text.substr(0, 60);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "wanted: " << c.expected << "\n   got: " << error;
    EXPECT_LT(error.size(), 200u) << error;
  }
}

TEST(JsonText, ParsesValuesUpToTheDepthLimitUnchanged) {
  auto deepest = parseJsonText(nested(kMaxJsonDepth, "7"), "f", nullptr);
  ASSERT_TRUE(deepest);
  const nlohmann::json* v = &*deepest;
  // Each step enters the single element of the current array, so after kMaxJsonDepth steps v is on
  // the 7. The number itself doesn't count as a level. v points into deepest, which must outlive
  // it.
  for (int i = 0; i < kMaxJsonDepth; ++i) v = &(*v)[0];
  EXPECT_EQ(*v, 7);
  // 18446744073709551615 is the largest unsigned 64-bit integer; read as a double it would lose
  // its last digits.
  auto record = parseJsonText(R"({"a": [1, 2.5, "x", null, true, {"b": {}}], "c": 18446744073709551615})", "f", nullptr);
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, nlohmann::json::parse(R"({"a": [1, 2.5, "x", null, true, {"b": {}}], "c": 18446744073709551615})"));
}

TEST(JsonText, ExcerptsStayShortWhateverTheValue) {
  // Deep, but not so deep that nlohmann's own (recursive) copy overflows a sanitised stack.
  nlohmann::json deep = 1;
  // Moving the old value into the new array avoids copying the whole chain again at every wrap.
  for (int i = 0; i < 1000; ++i) deep = nlohmann::json::array({std::move(deep)});
  // The cut comes after 80 bytes of JSON text, and the opening quote counts: one quote and 79 x's,
  // then the ellipsis.
  struct Case {
    nlohmann::json value;
    std::string expected;
  } cases[] = {
      {nlohmann::json::array({1, 2}), "[1,2]"},
      {"short", "\"short\""},
      {std::string(1 << 20, 'x'), "\"" + std::string(79, 'x') + "…"},
      {std::move(deep), std::string(80, '[') + "…"},
      {nlohmann::json::parse(R"({"k": "v"})"), R"({"k":"v"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(jsonExcerpt(c.value), c.expected);
}

TEST(JsonMapper, AWrongKindOfValueIsNamedWithAShortExcerpt) {
  // The folder need not exist, because an int and a string field load no resource.
  Resources resources("/nonexistent");
  struct Case {
    std::string text;
    const char* expected;
  } cases[] = {
      {R"({"traps": [{"id": 1}, {"id": 2, "problem": 5}]})",
       R"(Config/TrapConfig: record traps[1] (id 2), field "problem": expected a string, found 5)"},
      {R"({"traps": [{"id": ")" + std::string(1 << 20, '9') + R"("}]})", R"(field "id": expected a number, found "999)"},
      {R"({"traps": [{"id": )" + nested(60) + "}]}", R"(field "id": expected a number, found [[[[)"},
      {R"({"traps": [{"id": 1e999}]})", "Config/TrapConfig: number out of range (1e999) at byte 23, in traps[0].id"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(readJsonText<TrapTable>(c.text, resources, "Config/TrapConfig", &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << "wanted: " << c.expected << "\n   got: " << error;
    // The expected texts stop early in the excerpt, so this bound is what catches a message that
    // quotes the whole megabyte of nines.
    EXPECT_LT(error.size(), 200u) << error;
  }
}

}  // namespace
