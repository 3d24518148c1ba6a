// Language files: the key ends at the first "=", nothing is trimmed, lines
// without "=" are skipped, and loading adds to the table without emptying it.
#include <gtest/gtest.h>

#include "data/language_text.h"

namespace {

TEST(LanguageTextTest, LinesSplitAtLineFeedsAndKeysAtTheFirstEquals) {
  LanguageText::Table table;
  int pairs = LanguageText::Load("title=Go=Now\r\nempty=\n\nno pair here\n key = spaced \nlast=1\nlast=2", table);
  EXPECT_EQ(pairs, 5);
  EXPECT_EQ(table.at("title"), "Go=Now\r");  // the carriage return stays part of the line
  EXPECT_EQ(table.at("empty"), "");
  EXPECT_EQ(table.at(" key "), " spaced ");
  EXPECT_EQ(table.at("last"), "2");  // within a file the last line wins
  EXPECT_FALSE(table.contains("no pair here"));
}

TEST(LanguageTextTest, ASecondLanguageReplacesButNeverEmpties) {
  LanguageText::Table table;
  LanguageText::Load("start=Start\nonly_english=Shop", table);
  LanguageText::Load("start=Empezar\n", table);
  EXPECT_EQ(table.at("start"), "Empezar");
  EXPECT_EQ(table.at("only_english"), "Shop");
}

TEST(LanguageTextTest, DashesBecomeLineBreaksBeforeTheValueIsPutIn) {
  EXPECT_EQ(LanguageText::WithLineBreaks("Tap-to start"), "Tap\nto start");
  // "-" inside the inserted value stays a dash, because the breaks come first.
  std::string label = LanguageText::WithLineBreaks("Win-%n gold");
  EXPECT_EQ(LanguageText::ReplaceAll(label, "%n", "1-2"), "Win\n1-2 gold");
}

}  // namespace
