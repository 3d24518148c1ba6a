/*
 * Measures how far a question bank can be guessed from the look of its options, and turns the
 * figures into faults or a summary line. MeasureAnswerTells sorts the questions into numeric ones,
 * counted by the rank of the answer, and text ones, counted by whether the single longest option
 * is right. AnswerTellFaults and DescribeAnswerTells only read the resulting counts, so one
 * measurement serves both.
 */
#include "tools/content_validator/answer_tells.h"

#include <algorithm>
#include <cmath>

#include "data/content_text.h"
#include "engine/text/utf8.h"

namespace {

// One option that does not parse makes the whole question a text question. On false, values holds
// just the options before it and must not be used.
bool AllNumbers(const std::vector<std::string>& options, std::vector<double>& values) {
  values.clear();
  for (const std::string& o : options) {
    auto v = ContentText::ParseDouble(o);
    if (!v) return false;
    values.push_back(*v);
  }
  return true;
}

// Counts code points, not bytes, so that accented or Cyrillic options do not look longer than they
// are.
size_t Characters(const std::string& text) { return engine::decodeUtf8(text).size(); }

int Percent(int part, int whole) { return whole ? static_cast<int>(std::lround(100.0 * part / whole)) : 0; }

}  // namespace

AnswerTells MeasureAnswerTells(const std::vector<TrapData>& bank) {
  AnswerTells tells;
  for (const TrapData& q : bank) {
    std::vector<std::string> options = ContentText::Split(q.options);
    std::vector<std::string> answers = ContentText::Split(q.answers);
    if (options.size() < 2) continue;
    std::vector<double> values;
    if (AllNumbers(options, values)) {
      // A numeric question without exactly one listed answer is left out altogether; it does not
      // fall through to the text count.
      if (answers.size() != 1) continue;
      auto at = std::find(options.begin(), options.end(), answers[0]);
      if (at == options.end()) continue;
      double answer = values[static_cast<size_t>(at - options.begin())];
      // The rank is the number of smaller options: for 4/9/7 with answer 7 it is 1. The answer is
      // not below itself, so the rank stays under the option count.
      int rank = static_cast<int>(std::count_if(values.begin(), values.end(), [&](double v) { return v < answer; }));
      std::vector<int>& ranks = tells.numericRanks[options.size()];
      ranks.resize(options.size());
      ++ranks[static_cast<size_t>(rank)];
      continue;
    }
    size_t longest = 0, longestCount = 0, longestAt = 0;
    for (size_t k = 0; k < options.size(); ++k) {
      size_t n = Characters(options[k]);
      if (n > longest) {
        longest = n;
        longestCount = 1;
        longestAt = k;
      } else if (n == longest) {
        ++longestCount;
      }
    }
    // A tie gives no hint: lengths 3, 5, 5 are skipped, while 3, 5, 4 count for the second option.
    if (longestCount != 1) continue;
    ++tells.longestTotal;
    if (std::find(answers.begin(), answers.end(), options[longestAt]) != answers.end()) ++tells.longestRight;
  }
  return tells;
}

std::vector<std::string> AnswerTellFaults(const AnswerTells& tells) {
  std::vector<std::string> faults;
  for (const auto& [count, ranks] : tells.numericRanks) {
    int total = 0;
    for (int r : ranks) total += r;
    if (total < kTellMinimumGroup) continue;
    double uniform = 100.0 / static_cast<double>(count);
    for (size_t r = 0; r < ranks.size(); ++r) {
      double share = 100.0 * ranks[r] / total;
      // Too rare is as telling as too common. With 3 options and 20 questions, uniform is 33.3 %:
      // 8 hits (40 %) pass, 9 (45 %) and 4 (20 %) do not.
      if (std::abs(share - uniform) > kRankSlackPoints)
        faults.push_back("with " + std::to_string(count) + " numeric options the answer has rank " + std::to_string(r + 1) +
                         " (1 = smallest) in " + std::to_string(ranks[r]) + " of " + std::to_string(total) + " questions (" +
                         std::to_string(Percent(ranks[r], total)) + " %, uniform " +
                         std::to_string(static_cast<int>(std::lround(uniform))) + " %)");
    }
  }
  if (tells.longestTotal >= kTellMinimumGroup && tells.longestRight > kLongestRightShare * tells.longestTotal)
    faults.push_back("the single longest option is right in " + std::to_string(tells.longestRight) + " of " +
                     std::to_string(tells.longestTotal) + " text questions (" +
                     std::to_string(Percent(tells.longestRight, tells.longestTotal)) + " %, at most " +
                     std::to_string(static_cast<int>(std::lround(100 * kLongestRightShare))) + " %)");
  return faults;
}

std::string DescribeAnswerTells(const AnswerTells& tells) {
  std::string out;
  for (const auto& [count, ranks] : tells.numericRanks) {
    int total = 0;
    for (int r : ranks) total += r;
    out += std::to_string(count) + " numeric options, answer smallest→largest:";
    // Groups of any size are shown here. Each share is rounded alone, so three equal thirds print
    // as 33% and add up to 99.
    for (int r : ranks) out += " " + std::to_string(Percent(r, total)) + "%";
    out += " of " + std::to_string(total) + "; ";
  }
  out += "longest option right " + std::to_string(Percent(tells.longestRight, tells.longestTotal)) + "% (" +
         std::to_string(tells.longestRight) + " of " + std::to_string(tells.longestTotal) + ")";
  return out;
}
