// Texts that must never reach a log, an event or a file: the advertising
// identifier once it is known, the attribution developer key. Every event
// passes through redact() before it is kept or written.
#pragma once

#include <string>
#include <string_view>

namespace engine::never_log {

inline constexpr const char* kRemoved = "[removed]";

// Adds a text to the list (ignored when shorter than 4 characters, which
// would blank out ordinary words).
void add(std::string_view secret);
// The text with every listed secret replaced by kRemoved; `removed` says
// whether anything was.
std::string redact(std::string_view text, bool* removed = nullptr);
// For tests: forget every listed text.
void clear();

}  // namespace engine::never_log
