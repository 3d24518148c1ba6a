// Questions in the player's language through the real game scene: choosing a
// language in the settings asks the next gate in that language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/game_world.h"
#include "data/content_text.h"
#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/resources.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "match/match_hooks.h"
#include "match/qrn_game.h"
#include "match/qrn_problem.h"
#include "modes/duel/qrn_duel_mode.h"
#include "ui/ui_main.h"
#include "ui/ui_manager.h"
#include "ui/ui_setting.h"

namespace {

namespace fs = std::filesystem;
using UIID = UI_Config::UIID;

// The shipped assets seen through links, with a Spanish question file of the
// test's own that marks every text: "ES " before each question and word option.
fs::path AssetsWithMarkedSpanish() {
  fs::path source = fs::path(AA_SOURCE_DIR) / "assets";
  fs::path root = fs::temp_directory_path() / ("aa_lang_play_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Language" / "Questions");
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().filename() != "Language") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(source / "Language"))
    if (entry.is_regular_file()) fs::create_symlink(entry.path(), root / "Language" / entry.path().filename());

  std::ifstream in(source / "Config" / "TrapConfig.json");
  nlohmann::json bank = nlohmann::json::parse(in);
  nlohmann::json questions = nlohmann::json::object();
  for (const auto& trap : bank["traps"]) {
    nlohmann::json entry = {{"problem", "ES " + trap["problem"].get<std::string>()}};
    std::string options, answers;
    bool words = false;
    for (const std::string& o : ContentText::Split(trap["options"].get<std::string>())) {
      words = words || !ContentText::ParseDouble(o);
      options += (options.empty() ? "ES " : "/ES ") + o;
    }
    for (const std::string& a : ContentText::Split(trap["answers"].get<std::string>()))
      answers += (answers.empty() ? "ES " : "/ES ") + a;
    if (words) {
      entry["options"] = options;
      entry["answers"] = answers;
    }
    questions[std::to_string(trap["id"].get<int>())] = entry;
  }
  std::ofstream(root / "Language" / "Questions" / "Spain.json") << nlohmann::json{{"questions", questions}}.dump();
  return root;
}

class QuestionLanguagePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = AssetsWithMarkedSpanish();
    engine::Resources::setSharedRoot(root);
    app::registerAllComponents();
    UserData::Bind(&store);
    scene = std::make_unique<engine::Scene>(7);
    app::WorldServices services;
    services.unattended = true;
    app::installSystems(*scene, nullptr, services);
    std::string error;
    ASSERT_NE(app::loadGameScene(*scene, &error), nullptr) << error;
  }
  void TearDown() override {
    scene.reset();
    MatchHooks::Reset();
    UserData::Bind(nullptr);
    engine::Resources::setSharedRoot(fs::path(AA_SOURCE_DIR) / "assets");
    fs::remove_all(root);
  }
  template <class Done>
  bool RunUntil(Done done, float limit) {
    for (float t = 0; t < limit && !done(); t += 1 / 60.0f) scene->step(1 / 60.0f);
    return done();
  }
  static Qrn_Problem* FirstGate() {
    auto* duel = Qrn_Game::instance ? dynamic_cast<Qrn_DuelMode*>(Qrn_Game::instance->GetMode()) : nullptr;
    if (!duel || duel->PlayerProblems().empty() || !duel->PlayerProblems()[0]) return nullptr;
    engine::Node* first = duel->PlayerProblems()[0]->child(0);
    return first ? first->getComponent<Qrn_Problem>() : nullptr;
  }

  fs::path root;
  engine::SettingsStore store;
  std::unique_ptr<engine::Scene> scene;
};

TEST_F(QuestionLanguagePlayTest, ChoosingALanguageInTheSettingsAsksTheNextGateInIt) {
  ASSERT_TRUE(RunUntil([] { return UIManager::instance && UIManager::GetUi(UIID::UI_Main) &&
                                    UIManager::GetUi(UIID::UI_Main)->activeInHierarchy(); }, 4));
  ASSERT_EQ(UserData::GetLang(), static_cast<int32_t>(UI_Config::Lang::English));
  Qrn_Problem* gate = FirstGate();
  ASSERT_NE(gate, nullptr) << "stage 1 is a duel";
  EXPECT_NE(gate->problem.rfind("ES ", 0), 0u) << "English before the choice";

  UI_Main* main = UIManager::GetUi(UIID::UI_Main)->getComponent<UI_Main>();
  main->m_Setting_Btn_Obj->getComponent<engine::Button>()->click();
  UI_Setting* setting = UIManager::GetUi(UIID::UI_Setting)->getComponent<UI_Setting>();
  setting->m_Language_Dropdown->setValue(static_cast<int>(UI_Config::Lang::Spain));
  setting->m_Close_Btn_Obj->getComponent<engine::Button>()->click();
  scene->step(1 / 60.0f);

  gate = FirstGate();
  ASSERT_NE(gate, nullptr);
  ASSERT_EQ(UserData::GetLang(), static_cast<int32_t>(UI_Config::Lang::Spain));
  ASSERT_FALSE(UI_Config::questionLanguage.empty());
  EXPECT_EQ(gate->problem.rfind("ES ", 0), 0u) << gate->problem;
  ASSERT_FALSE(gate->options.empty());
  for (const std::string& o : gate->options) {
    if (!ContentText::ParseDouble(o)) EXPECT_EQ(o.rfind("ES ", 0), 0u) << o;
  }
  for (const std::string& a : gate->answers) EXPECT_NE(std::find(gate->options.begin(), gate->options.end(), a), gate->options.end());

  // Back to English: the gate follows again.
  main->m_Setting_Btn_Obj->getComponent<engine::Button>()->click();
  setting->m_Language_Dropdown->setValue(static_cast<int>(UI_Config::Lang::English));
  setting->m_Close_Btn_Obj->getComponent<engine::Button>()->click();
  gate = FirstGate();
  ASSERT_NE(gate, nullptr);
  EXPECT_NE(gate->problem.rfind("ES ", 0), 0u) << gate->problem;
  std::string asked = gate->problem;

  // The rebuilt stage plays: start keeps the gates the player was shown.
  main->m_StartGame_Btn_Obj->getComponent<engine::Button>()->click();
  ASSERT_TRUE(RunUntil([] { return Qrn_Game::instance->gameState == GameState::Playing; }, 1));
  for (int i = 0; i < 120; ++i) scene->step(1 / 60.0f);
  ASSERT_NE(FirstGate(), nullptr);
  EXPECT_EQ(FirstGate()->problem, asked);
}

}  // namespace
