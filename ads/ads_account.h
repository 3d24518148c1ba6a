// The advert, attribution and house-ad account settings in one place: the
// advert unit identifiers, the attribution developer key and application
// identifier, the house-ad server's base address and the publisher
// identifier. Each starts at its development value; a release reads its own
// from a JSON object with these members (any subset):
//   {"advert_And_1": "...", "advert_And_2": "...", "advert_And_3": "...",
//    "appKey": "...", "appID_Android": "...",
//    "houseAdBaseAddress": "https://...", "publisherId": "1234567"}
// A bad value is logged, naming the source and the member, and the current
// value stays.
//
// At start the game reads them from a file: the one given (`--account FILE`),
// else "account.json" in the data folder when it is there; with neither the
// development values stay.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

struct AdsAccount {
  static constexpr const char* kFileName = "account.json";

  // Applies `file` when given, else <dataFolder>/account.json when it exists.
  // False, with `error` saying why, when the file named cannot be read, is
  // not a JSON object or has a member refused; the development values are
  // back in place then. Never logs a key unmasked.
  static bool LoadAtStart(const std::filesystem::path& file, const std::filesystem::path& dataFolder,
                          std::string* error);
  // False when the text is not a JSON object or some member was refused.
  static bool ApplyJson(std::string_view text, std::string_view source);
  // The development values again (tests, and a restart of the app).
  static void Reset();
};
