// Test helper for the durability test: writes keys to a store in a loop and
// prints each write once it has returned, so the parent knows what must
// survive being killed. Usage: store_writer <folder> <first index>
//
// Index i writes "n<i>" = i, then "counter" = i, and every third index also
// "s<i>" = a string with non-ASCII text. Each line is "<key> <value>".
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: store_writer <folder> <first index>\n");
    return 2;
  }
  engine::log::setMinLevel(engine::LogLevel::Warning);
  engine::SettingsStore store;
  if (!store.openFolder(argv[1])) return 1;
  for (long i = std::atol(argv[2]);; ++i) {
    // snprintf, not "n" + to_string: g++ 12 warns falsely on the latter.
    char key[32];
    std::snprintf(key, sizeof key, "n%ld", i);
    store.setInt(key, static_cast<int32_t>(i));
    std::printf("%s %ld\n", key, i);
    std::fflush(stdout);
    store.setInt("counter", static_cast<int32_t>(i));
    std::printf("counter %ld\n", i);
    std::fflush(stdout);
    if (i % 3 == 0) {
      char value[32];
      std::snprintf(key, sizeof key, "s%ld", i);
      std::snprintf(value, sizeof value, "ü-%ld", i);
      store.setString(key, value);
      std::printf("%s %s\n", key, value);
      std::fflush(stdout);
    }
    if (store.pendingWrites() > 0) return 3;
  }
}
