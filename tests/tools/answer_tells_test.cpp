// Answer tells: where the right number ranks among numeric options, and how
// often the single longest text option is right, measured and judged.
#include <gtest/gtest.h>

#include "tools/content_validator/answer_tells.h"

namespace {

TrapData Q(std::string options, std::string answers) {
  TrapData t;
  t.options = std::move(options);
  t.answers = std::move(answers);
  return t;
}

TEST(AnswerTellsTest, RanksAndLongestOptionsAreCountedPerQuestion) {
  std::vector<TrapData> bank = {
      Q("5/3/4", "3"),          // smallest of three
      Q("10/12/11", "11"),      // middle, whatever the slot
      Q("2.5/1/0.5", "2.5"),    // largest, decimals count as numbers
      Q("6/7", "7"),            // largest of two
      Q("Rome/Oslo/Bern", "Rome"),  // three longest, no single one: not counted
      Q("Cold/Warm/Lukewarm", "Lukewarm"),  // longest right
      Q("Мышь/Кот/Собака", "Кот"),    // longest by characters, not bytes: Собака
      Q("一/二十/三", "二十"),           // CJK counted by characters too: right
      Q("7/seven", "7"),         // mixed: a text question, "seven" longest and wrong
      Q("1/2/3", "1/2"),         // two answers: no rank
  };
  AnswerTells tells = MeasureAnswerTells(bank);
  EXPECT_EQ(tells.numericRanks[3], (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(tells.numericRanks[2], (std::vector<int>{0, 1}));
  EXPECT_EQ(tells.longestTotal, 4);
  EXPECT_EQ(tells.longestRight, 2);
}

TEST(AnswerTellsTest, ABankFailsPastTheLimitsAndSmallGroupsAreNotJudged) {
  auto bank = [](int middle, int smallest, int largest, int longestRight, int longestWrong) {
    std::vector<TrapData> out;
    for (int i = 0; i < middle; ++i) out.push_back(Q("1/2/3", "2"));
    for (int i = 0; i < smallest; ++i) out.push_back(Q("1/2/3", "1"));
    for (int i = 0; i < largest; ++i) out.push_back(Q("1/2/3", "3"));
    for (int i = 0; i < longestRight; ++i) out.push_back(Q("Lukewarm/Cold", "Lukewarm"));
    for (int i = 0; i < longestWrong; ++i) out.push_back(Q("Lukewarm/Cold", "Cold"));
    return AnswerTellFaults(MeasureAnswerTells(out));
  };
  EXPECT_TRUE(bank(10, 10, 10, 40, 60).empty()) << "uniform ranks, longest right 40 %";
  EXPECT_TRUE(bank(13, 9, 8, 0, 0).empty()) << "43 % middle is within 10 points of 33 %";
  auto faults = bank(85, 24, 24, 139, 130);
  ASSERT_EQ(faults.size(), 4u) << "every rank strays, and the longest option";
  EXPECT_EQ(faults[1], "with 3 numeric options the answer has rank 2 (1 = smallest) in 85 of 133 questions (64 %, uniform 33 %)");
  EXPECT_EQ(faults[3], "the single longest option is right in 139 of 269 text questions (52 %, at most 40 %)");
  EXPECT_EQ(bank(0, 0, 20, 0, 0).size(), 3u) << "every rank strays";
  EXPECT_TRUE(bank(19, 0, 0, 19, 0).empty()) << "fewer than 20 say too little";
}

}  // namespace
