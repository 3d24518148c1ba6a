// Language files from arbitrary bytes: the key=value reader and the text
// helpers the screens apply to what it reads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/language_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceLog();
  LanguageText::Table table;
  LanguageText::Load(std::string_view(reinterpret_cast<const char*>(data), size), table);
  for (const auto& [key, value] : table) {
    (void)LanguageText::WithLineBreaks(value);
    (void)LanguageText::ReplaceAll(value, "%n", key);
  }
  return 0;
}
