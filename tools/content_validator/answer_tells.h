// How much a question bank gives its answers away without the player knowing
// them: where the right number sits among numeric options (smallest, middle,
// largest), and how often the single longest text option is the right one.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "data/content_records.h"

struct AnswerTells {
  // Questions whose options are all numbers and that have one answer, by
  // option count: how often the answer has rank r (0 = smallest).
  std::map<size_t, std::vector<int>> numericRanks;
  // Questions with text options and a single longest option (in characters):
  // how many there are, and in how many that option is right.
  int longestTotal = 0;
  int longestRight = 0;
};

// Limits past which a bank fails: a rank share more than this many points from
// uniform, or the longest option right in more than this share.
constexpr double kRankSlackPoints = 10.0;
constexpr double kLongestRightShare = 0.40;
// Fewer questions than this in a group say too little to judge.
constexpr int kTellMinimumGroup = 20;

AnswerTells MeasureAnswerTells(const std::vector<TrapData>& bank);

// One line per limit the bank breaks; empty when it keeps them all.
std::vector<std::string> AnswerTellFaults(const AnswerTells& tells);

// The figures as one line: "3 numeric options: 33/34/33 % of 133; longest right 38 % of 269".
std::string DescribeAnswerTells(const AnswerTells& tells);
