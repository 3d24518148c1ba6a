// Shared by the fuzz targets: log lines go nowhere (a fuzzer runs millions of
// inputs, and the lines are what the targets provoke on purpose).
#pragma once
#include <string_view>

#include "engine/core/log.h"

inline void silenceLog() {
  static const bool silenced = [] {
    engine::log::setSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)silenced;
}
