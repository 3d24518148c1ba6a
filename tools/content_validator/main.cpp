// content-validator [assets folder]: prints every problem of the content,
// one per line with file, record and field, and exits 1 when there is one.
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "tools/content_validator/content_validator.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
    std::printf("usage: content-validator [assets folder, default: the source tree's assets]\n");
    return argc > 2 ? 2 : 0;
  }
  std::filesystem::path root = argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path(AA_SOURCE_DIR) / "assets";
  engine::log::setMinLevel(engine::LogLevel::Error);  // the problems below say it all
  auto problems = ValidateContent(root, GameFontOptions());
  for (const ContentProblem& p : problems) std::printf("%s\n", p.text().c_str());
  if (problems.empty()) {
    std::printf("content OK: %s\n", root.string().c_str());
    return 0;
  }
  std::printf("%zu problem(s) in %s\n", problems.size(), root.string().c_str());
  return 1;
}
