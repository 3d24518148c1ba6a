// content-validator [--figures] [assets folder]: prints every problem of the
// content, one per line with file, record and field (warnings marked), and
// exits 1 when there is an error. --figures adds what it measured of each
// language's questions (translated records, word questions, answer tells).
// content-validator --labels [assets folder]: prints the option labels of the
// English bank from the smallest, with the smallest scale and the count below
// the readable floor.
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "match/option_label.h"
#include "tools/content_validator/content_validator.h"

namespace {

int PrintLabels(const std::filesystem::path& root) {
  std::vector<LabelFit> labels = ReplayLabels(root);
  size_t below = 0;
  for (const LabelFit& l : labels) below += l.scale < OptionLabel::kFloor;
  for (size_t i = 0; i < labels.size() && (i < 40 || labels[i].scale < OptionLabel::kFloor); ++i)
    std::printf("%.3f  mode %d  question %d  %s\n", static_cast<double>(labels[i].scale), labels[i].mode, labels[i].id,
                labels[i].option.c_str());
  std::printf("%zu option labels, smallest %.3f, %zu below %.2f\n", labels.size(),
              labels.empty() ? 1.0 : static_cast<double>(labels.front().scale), below,
              static_cast<double>(OptionLabel::kFloor));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--labels") {
    engine::log::setMinLevel(engine::LogLevel::Error);
    return PrintLabels(argc == 3 ? std::filesystem::path(argv[2]) : std::filesystem::path(AA_SOURCE_DIR) / "assets");
  }
  bool figures = false;
  std::filesystem::path root = std::filesystem::path(AA_SOURCE_DIR) / "assets";
  int paths = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("usage: content-validator [--figures] [assets folder, default: the source tree's assets]\n");
      return 0;
    }
    if (arg == "--figures") figures = true;
    else if (++paths == 1) root = arg;
    else {
      std::printf("usage: content-validator [--figures] [assets folder]\n");
      return 2;
    }
  }
  engine::log::setMinLevel(engine::LogLevel::Error);  // the problems below say it all
  ContentReport report = CheckContent(root, GameFontOptions());
  for (const ContentProblem& p : report.problems) std::printf("%s\n", p.text().c_str());
  if (figures) {
    std::printf("English: %s\n", report.englishTells.c_str());
    for (const QuestionFileFigures& f : report.languages) {
      if (!f.present) {
        std::printf("%s: no question file\n", f.language.c_str());
        continue;
      }
      std::printf("%s: %d translated, %d in English, %d word questions; %s\n", f.language.c_str(), f.translated,
                  f.untranslated, f.wordQuestions, f.tells.c_str());
    }
  }
  size_t warnings = 0;
  for (const ContentProblem& p : report.problems) warnings += p.warning;
  if (!report.failed()) {
    std::printf("content OK: %s (%zu warning(s))\n", root.string().c_str(), warnings);
    return 0;
  }
  std::printf("%zu problem(s), %zu of them warnings, in %s\n", report.problems.size(), warnings, root.string().c_str());
  return 1;
}
