// Label fit: natural word breaks, the wrapping and shrink chosen for a box,
// and the label room each gate gives its options.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/font_atlas.h"
#include "match/option_label.h"
#include "match/text_fit.h"
#include "match/word_breaks.h"

namespace {

TEST(WordBreaksTest, SplitsWhereAWordBreaksNaturally) {
  struct Case {
    const char* word;
    std::vector<std::string> splits;  // every offered split, in order
  };
  const Case cases[] = {
      {"Photosynthesis", {"Pho-\ntosynthesis", "Photo-\nsynthesis", "Photosyn-\nthesis", "Photosynthe-\nsis"}},
      {"Breaststroke", {"Breast-\nstroke"}},
      {"Washington", {"Washing-\nton"}},
      {"Jack-in-the-box", {"Jack-\nin-the-box", "Jack-in-\nthe-box", "Jack-in-the-\nbox"}},
      {"Cat", {}},
      {"Teacher", {"Tea-\ncher"}},  // never inside "ch"
      {"Kitchen", {"Kit-\nchen"}},
      {"1234567", {}},
      {"光合作用", {"光合\n作用"}},  // two characters on each side
      {"フクロウ", {"フク\nロウ"}},
      {"チョコレート", {"チョ\nコレート", "チョコ\nレート"}},  // never before ョ or ー
      {"何色ですか？", {"何色\nですか？", "何色で\nすか？", "何色です\nか？"}},  // never before ？
      {"Пирамида", {"Пира-\nмида"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::vector<std::string> splits;
    for (const WordBreaks::Break& b : WordBreaks::Find(c.word)) splits.push_back(WordBreaks::Split(c.word, b));
    EXPECT_EQ(splits, c.splits);
  }
}

// Each character is one unit wide and each line one unit high.
engine::Vec2 Blocks(const std::string& text) {
  float width = 0, line = 0, lines = 1;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      line = 0;
    } else {
      width = std::max(width, ++line);
    }
  }
  return {width, lines};
}

TEST(TextFitTest, ChoosesTheWrappingThatLeavesTheLettersLargest) {
  struct Case {
    const char* text;
    engine::Vec2 box;
    const char* chosen;
    float scale;
  };
  const Case cases[] = {
      {"Paris", {10, 2}, "Paris", 1},                               // fits: never grown, never wrapped
      {"Florence Nightingale", {12, 2}, "Florence\nNightingale", 1},  // a blank beats shrinking
      {"Photosynthesis", {10, 2}, "Photosynthesis", 10.0f / 14},     // readable whole: not split
      {"Photosynthesis", {6, 2}, "Photosyn-\nthesis", 6.0f / 9},     // unreadable whole: split at the best seam
      {"Hummingbird", {4, 2}, "Humming-\nbird", 0.5f},              // a near-tie goes to the later seam
      {"Jack-in-the-box", {8, 2}, "Jack-in-\nthe-box", 1},            // after its own hyphen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextFit::Fitting fit = TextFit::Choose(c.text, c.box, 2, Blocks);
    EXPECT_EQ(fit.text, c.chosen);
    EXPECT_NEAR(fit.scale, c.scale, 1e-4f);
  }
}

TEST(TextFitTest, WrapsAtBlanksAndBetweenCjkCharacters) {
  struct Case {
    const char* text;
    int lines;
    const char* wrapped;
  };
  const Case cases[] = {
      {"Which planet is the largest", 2, "Which planet\nis the largest"},
      {"Photosynthesis", 2, "Photosynthesis"},  // no blank, no CJK: whole
      {"日本で一番高い山は何ですか？", 3, "日本で一\n番高い山\nは何ですか？"},
      {"光合作用", 2, "光合\n作用"},
      {"東京", 2, "東京"},  // two characters stay together
      {"iPhoneを作った会社は？", 2, "iPhoneを作っ\nた会社は？"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextFit::Wrap(c.text, c.lines), c.wrapped);
  }
}

TEST(OptionLabelTest, FewerOptionsGetWiderRoomAndLongWordsStayReadable) {
  EXPECT_FLOAT_EQ(OptionLabel::RoomOf(1, 3).box.x, OptionLabel::kDuelLabelBox.x * 4 / 3);
  EXPECT_FLOAT_EQ(OptionLabel::RoomOf(3, 4).box.x, OptionLabel::kDuelLabelBox.x);
  EXPECT_FLOAT_EQ(OptionLabel::RoomOf(2, 2).box.x, OptionLabel::kRunnerLabelBox.x * 3 / 2);
  EXPECT_FLOAT_EQ(OptionLabel::RoomOf(2, 3).characterSize, OptionLabel::kRunnerCharacterSize);
  // Measured with the game's fonts.
  EXPECT_FLOAT_EQ(OptionLabel::Scale("Cat", 1, 4), 1.0f);
  EXPECT_GE(OptionLabel::Scale("Photosynthesis", 1, 3), OptionLabel::kFloor);
  EXPECT_GE(OptionLabel::Scale("Constantinople", 2, 3), OptionLabel::kFloor);
  EXPECT_LT(OptionLabel::Scale("Pneumonoultramicroscopicsilicovolcanoconiosis", 1, 4), OptionLabel::kFloor);
  EXPECT_GT(OptionLabel::Scale("Hummingbird", 1, 3), OptionLabel::Scale("Hummingbird", 1, 4));
}

}  // namespace
