// DeviceServices and DeviceId: the id made once and kept, the model and
// system texts, and the desktop stand-ins for screen and vibration.
#include "engine/device/device_services.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/device/device_id.h"
#include "engine/store/settings_store.h"
#include "tests/engine/store/temp_folder.h"

namespace engine {
namespace {

// Inputs the machine would normally supply are replaced here: settings live in a temporary folder
// or in memory, the product name comes from a test file, and a recording function stands in for
// starting programs. An id is made on first request, saved under DeviceId::kStoreKey and read back
// by later objects that share the store. Keeping the screen awake is a remembered request, which
// update() applies once SDL video is running.
TEST(DeviceId, GeneratesVersion4Uuids) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = DeviceId::generate();
    ASSERT_TRUE(DeviceId::isValid(id)) << id;
    // With groups of 8, 4, 4, 4 and 12 digits joined by dashes, index 14 starts the third group
    // and index 19 the fourth. The assertion above stops a short text before it is indexed.
    EXPECT_EQ(id[14], '4') << id;                                   // version
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;  // variant
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
  // Upper case is refused, the misplaced dash keeps the right length of 36, and the last text is
  // one digit short.
  for (const char* bad : {"", "not-an-id", "3F2B8C1E-9D4A-4E6F-8B2C-7A1D5E9F0C3B",
                          "3f2b8c1e9d4a-4e6f-8b2c-7a1d5e9f0c3b-", "3f2b8c1e-9d4a-4e6f-8b2c-7a1d5e9f0c3"}) {
    EXPECT_FALSE(DeviceId::isValid(bad)) << bad;
  }
}

TEST(DeviceId, MadeOnceAndKeptAcrossReopen) {
  test::TempFolder dir;
  std::string first;
  {
    // This store is closed by the end of the block before the second one opens the folder, so the
    // id below has to come from disk.
    SettingsStore store;
    ASSERT_TRUE(store.openFolder(dir.path()));
    DeviceServices device(&store);
    first = device.deviceId();
    EXPECT_TRUE(DeviceId::isValid(first));
    EXPECT_EQ(device.deviceId(), first);
  }
  SettingsStore store;
  ASSERT_TRUE(store.openFolder(dir.path()));
  EXPECT_EQ(store.getString(DeviceId::kStoreKey), first);
  DeviceServices device(&store);
  EXPECT_EQ(device.deviceId(), first);
}

TEST(DeviceId, MalformedStoredIdIsReplaced) {
  SettingsStore store;  // in memory is enough here
  store.setString(DeviceId::kStoreKey, "edited by hand");
  LogCapture capture;
  const std::string id = DeviceId::loadOrCreate(store);
  EXPECT_TRUE(DeviceId::isValid(id));
  EXPECT_EQ(store.getString(DeviceId::kStoreKey), id);
  EXPECT_TRUE(capture.contains("malformed"));

  store.setInt(DeviceId::kStoreKey, 5);  // the wrong kind counts as malformed too
  EXPECT_TRUE(DeviceId::isValid(DeviceId::loadOrCreate(store)));
}

TEST(DeviceServices, WithoutAStoreTheIdLastsForTheRun) {
  DeviceServices device;
  const std::string id = device.deviceId();
  EXPECT_TRUE(DeviceId::isValid(id));
  EXPECT_EQ(device.deviceId(), id);
}

TEST(DeviceServices, ModelFromProductName) {
  // Outer blanks are trimmed, placeholder texts and empty ones become Desktop, and a control
  // character turns into a space.
  const std::pair<const char*, const char*> cases[] = {
      {"ThinkPad X1 Carbon Gen 9\n", "ThinkPad X1 Carbon Gen 9"},
      {"  Standard PC (Q35 + ICH9, 2009)  \n", "Standard PC (Q35 + ICH9, 2009)"},
      {"To Be Filled By O.E.M.\n", "Desktop"},
      {"System Product Name", "Desktop"},
      {"Default string\n", "Desktop"},
      {"", "Desktop"},
      {"\n", "Desktop"},
      {"Odd\x01Name", "Odd Name"},
  };
  for (const auto& [raw, expected] : cases) {
    EXPECT_EQ(DeviceServices::modelFromProductName(raw), expected) << raw;
  }
}

TEST(DeviceServices, ModelReadsTheProductFileOrFallsBack) {
  test::TempFolder dir;
  DeviceServices device;
  test::writeBytes(dir / "product_name", "Framework Laptop 13\n");
  device.setProductNamePath(dir / "product_name");
  EXPECT_EQ(device.deviceModel(), "Framework Laptop 13");
  // Changing the path after a first read shows that the earlier model is not kept.
  device.setProductNamePath(dir / "missing");
  EXPECT_EQ(device.deviceModel(), "Desktop");
}

TEST(DeviceServices, SystemAndApplicationTexts) {
  DeviceServices device;
  EXPECT_EQ(device.operatingSystem().rfind("Linux ", 0), 0u) << device.operatingSystem();
  EXPECT_EQ(device.applicationName(), "Answer Arena");
  EXPECT_EQ(device.applicationId(), "com.answerarena.game");
  device.setAppInfo({"Answer Arena", "com.answerarena.game", "1.4.2"});
  EXPECT_EQ(device.applicationVersion(), "1.4.2");
  EXPECT_FALSE(device.systemLanguage().empty());
}

TEST(DeviceServices, DesktopStandInsWorkHeadless) {
  DeviceServices device;
  LogCapture capture;
  device.vibrate();
  EXPECT_TRUE(capture.contains("vibrate"));
  // No video system: remembered, not applied, and nothing breaks.
  device.keepScreenAwake();
  device.update();
  EXPECT_FALSE(device.screenKeptAwake());
}

TEST(DeviceServices, KeepAwakeAppliesOnceVideoIsUp) {
  DeviceServices device;
  device.keepScreenAwake();  // asked before any window, as the boot may
  // SDL reads the hint when video starts, so it has to be set before SDL_Init.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
  // Switched on first, so that finding it disabled below shows update() did it.
  SDL_EnableScreenSaver();
  device.update();
  EXPECT_TRUE(device.screenKeptAwake());
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  SDL_Quit();
}

TEST(DeviceServices, OpenUrlUsesTheInjectedSpawner) {
  std::vector<std::string> ran;
  DeviceServices device(nullptr, [&](const std::vector<std::string>& argv) {
    ran = argv;
    // Zero stands for a successful start; a negative value would be a failure.
    return pid_t{0};
  });
  LogCapture capture;
  EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(device.openUrl("https://example.com/landing"));
  EXPECT_EQ(ran, (std::vector<std::string>{"xdg-open", "https://example.com/landing"}));
}

}  // namespace
}  // namespace engine
