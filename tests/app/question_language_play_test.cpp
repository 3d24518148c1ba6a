// Questions in the player's language through the real game scene: choosing a
// language in the settings asks the next gate in that language, and the duel
// and runner stages of every language ask that language's questions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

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
#include "modes/runner/qrn_mode_2.h"
#include "modes/runner/qrn_mode_2_problem.h"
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
  // The process id in the name keeps test processes running side by side out of each other's
  // folders.
  fs::path root = fs::temp_directory_path() / ("aa_lang_play_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Language" / "Questions");
  // Language is made as a real folder and not linked, because a file written below a link would
  // land in the source assets.
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().filename() != "Language") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  // Only plain files are linked, so the shipped Questions folder stays out and Spain.json is the
  // only question file under this root.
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
      // One option that is not a number makes the whole question a word question, and then its
      // numeric options are marked too.
      words = words || !ContentText::ParseDouble(o);
      // The pieces are joined again with the "/" they were split on, so "red/blue" becomes "ES
      // red/ES blue".
      options += (options.empty() ? "ES " : "/ES ") + o;
    }
    for (const std::string& a : ContentText::Split(trap["answers"].get<std::string>()))
      answers += (answers.empty() ? "ES " : "/ES ") + a;
    // A question with only numeric options, such as "7/8", gets a marked problem and no option
    // fields, so the test must not expect the mark on numbers.
    if (words) {
      entry["options"] = options;
      entry["answers"] = answers;
    }
    questions[std::to_string(trap["id"].get<int>())] = entry;
  }
  // The temporary stream closes at the end of this statement, so the file is fully written before
  // the caller loads assets from the root.
  std::ofstream(root / "Language" / "Questions" / "Spain.json") << nlohmann::json{{"questions", questions}}.dump();
  return root;
}

// Boots the real scene on the marked asset root. The store is a member declared before the scene,
// so it outlives the scene that uses it.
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
    // The scene goes first, while the store is still bound and its asset root still exists.
    scene.reset();
    MatchHooks::Reset();
    UserData::Bind(nullptr);
    // The shared root outlives this fixture, so it is pointed back at the shipped assets before
    // the temporary folder is deleted.
    engine::Resources::setSharedRoot(fs::path(AA_SOURCE_DIR) / "assets");
    // remove_all deletes symbolic links without following them, so the source assets stay
    // untouched.
    fs::remove_all(root);
  }
  template <class Done>
  bool RunUntil(Done done, float limit) {
    // The limit is in simulated seconds, so 4 means about 240 steps. The condition is tested
    // before each step, and a condition that already holds costs no step.
    for (float t = 0; t < limit && !done(); t += 1 / 60.0f) scene->step(1 / 60.0f);
    return done();
  }
  // Returns null unless the running mode is a duel whose first gate exists and has a child. Call
  // it again after anything that rebuilds the stage and do not keep the old pointer.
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
  // rfind with position 0 can match only at the start, so it returns 0 for a text with the mark in
  // front and npos otherwise.
  EXPECT_NE(gate->problem.rfind("ES ", 0), 0u) << "English before the choice";

  UI_Main* main = UIManager::GetUi(UIID::UI_Main)->getComponent<UI_Main>();
  main->m_Setting_Btn_Obj->getComponent<engine::Button>()->click();
  UI_Setting* setting = UIManager::GetUi(UIID::UI_Setting)->getComponent<UI_Setting>();
  // The dropdown is set by the numeric value of the Lang enum, so its entries have to stay in enum
  // order.
  setting->m_Language_Dropdown->setValue(static_cast<int>(UI_Config::Lang::Spain));
  setting->m_Close_Btn_Obj->getComponent<engine::Button>()->click();
  scene->step(1 / 60.0f);

  gate = FirstGate();
  ASSERT_NE(gate, nullptr);
  ASSERT_EQ(UserData::GetLang(), static_cast<int32_t>(UI_Config::Lang::Spain));
  // Checked before the gate's text, so a question file that failed to load shows up as that and
  // not as a missing mark.
  ASSERT_FALSE(UI_Config::questionLanguage.empty());
  EXPECT_EQ(gate->problem.rfind("ES ", 0), 0u) << gate->problem;
  ASSERT_FALSE(gate->options.empty());
  for (const std::string& o : gate->options) {
    if (!ContentText::ParseDouble(o)) {
      EXPECT_EQ(o.rfind("ES ", 0), 0u) << o;
    }
  }
  // Problem, options and answers are separate fields of the question file, so this checks that
  // each answer still equals one of the options offered.
  for (const std::string& a : gate->answers) EXPECT_NE(std::find(gate->options.begin(), gate->options.end(), a), gate->options.end());

  // Back to English: the gate follows again.
  main->m_Setting_Btn_Obj->getComponent<engine::Button>()->click();
  setting->m_Language_Dropdown->setValue(static_cast<int>(UI_Config::Lang::English));
  setting->m_Close_Btn_Obj->getComponent<engine::Button>()->click();
  // No step runs after the close this time, so the gate must already be English when the click
  // returns.
  gate = FirstGate();
  ASSERT_NE(gate, nullptr);
  EXPECT_NE(gate->problem.rfind("ES ", 0), 0u) << gate->problem;
  // Kept as a copy, because the text is compared after the start press and two seconds of play.
  std::string asked = gate->problem;

  // The rebuilt stage plays: start keeps the gates the player was shown.
  main->m_StartGame_Btn_Obj->getComponent<engine::Button>()->click();
  ASSERT_TRUE(RunUntil([] { return Qrn_Game::instance->gameState == GameState::Playing; }, 1));
  for (int i = 0; i < 120; ++i) scene->step(1 / 60.0f);
  ASSERT_NE(FirstGate(), nullptr);
  EXPECT_EQ(FirstGate()->problem, asked);
}

// The shipped assets: each language's stages as a player of that language sees them.
class ShippedLanguagesPlayTest : public ::testing::Test {
 protected:
  void TearDown() override {
    scene.reset();
    MatchHooks::Reset();
    UserData::Bind(nullptr);
  }
  // The game booted in `lang` with `stage` built behind the main screen.
  void BootAt(int32_t lang, int32_t stage) {
    scene.reset();
    MatchHooks::Reset();
    // A fresh store for each boot keeps one language's or stage's progress from leaking into the
    // next.
    store = std::make_unique<engine::SettingsStore>();
    engine::Resources::setSharedRoot(fs::path(AA_SOURCE_DIR) / "assets");
    app::registerAllComponents();
    UserData::Bind(store.get());
    // The player's state is written before the scene loads, so that the game boots straight into
    // this language and stage.
    UserData::SetFirstLoginGame(1);
    UserData::SetIsNewPlayer(1);
    UserData::SetLang(lang);
    UserData::SetGameStage(stage);
    UserData::SetRecentLevel(UI_Config::GetLevelMode(stage), stage);
    scene = std::make_unique<engine::Scene>(7);
    app::WorldServices services;
    services.unattended = true;
    app::installSystems(*scene, nullptr, services);
    std::string error;
    ASSERT_NE(app::loadGameScene(*scene, &error), nullptr) << error;
    // Steps for up to four simulated seconds and stops as soon as the stage's mode exists; start
    // is never pressed.
    for (int i = 0; i < 240 && !(Qrn_Game::instance && Qrn_Game::instance->GetMode()); ++i) scene->step(1 / 60.0f);
    ASSERT_TRUE(Qrn_Game::instance && Qrn_Game::instance->GetMode()) << "stage " << stage;
  }
  // What every gate of the built stage asks: its question and options.
  static std::vector<std::pair<std::string, std::vector<std::string>>> Gates() {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    // Needs a successful BootAt first, since the game instance is used without a check.
    Qrn_Mode* mode = Qrn_Game::instance->GetMode();
    // Duel and runner gates carry different problem components, so each mode is read in its own
    // branch. Another mode would give an empty list, which the caller reports as a failure.
    if (auto* duel = dynamic_cast<Qrn_DuelMode*>(mode)) {
      for (const auto& gate : duel->PlayerProblems()) {
        if (auto* p = gate && gate->child(0) ? gate->child(0)->getComponent<Qrn_Problem>() : nullptr)
          out.push_back({p->problem, p->options});
      }
    } else if (auto* runner = dynamic_cast<Qrn_Mode_2*>(mode)) {
      for (const auto& gate : runner->Problems()) {
        if (auto* p = gate && gate->child(0) ? gate->child(0)->getComponent<Qrn_Mode_2_Problem>() : nullptr)
          out.push_back({p->problem, p->options});
      }
    }
    return out;
  }

  std::unique_ptr<engine::SettingsStore> store;
  std::unique_ptr<engine::Scene> scene;
};

TEST_F(ShippedLanguagesPlayTest, EveryLanguageAsksItsOwnQuestionsInDuelAndRunnerStages) {
  // Stage 1: a duel of colour, shape, flag and fruit pictures; stage 3: a duel
  // of nature questions; stage 7: a runner of general knowledge; stage 19: a
  // duel of word questions.
  const int32_t stages[] = {1, 3, 7, 19};
  for (int32_t lang = 0; lang <= 6; ++lang) {
    const std::string name = UI_Config::LanguageName(lang);
    for (int32_t stage : stages) {
      BootAt(lang, stage);
      // An ASSERT inside BootAt returns only from BootAt, so the test has to stop here itself
      // before it reads a stage that was not built.
      if (HasFatalFailure()) return;
      const TrapConfig& english = UI_Config::trapConfig;
      const QuestionLanguage& language = UI_Config::questionLanguage;
      EXPECT_EQ(language.empty(), name == "English") << name;
      // The options are a set because the same question text can occur in several records with
      // different options.
      std::map<std::string, std::set<std::string>> shown;  // question → its options, as the language has them
      std::set<std::string> englishProblems;
      for (const TrapData& q : english.traps) {
        englishProblems.insert(q.problem);
        // Question types the language replaces are left out here, and its own wordQuestions are
        // added below. An English question of such a type therefore counts as foreign to the
        // language.
        if (language.Replaces(q.type)) continue;
        TrapData local = language.Localized(q);
        shown[local.problem].insert(local.options);
      }
      for (const TrapData& q : language.wordQuestions) shown[q.problem].insert(q.options);

      auto gates = Gates();
      EXPECT_FALSE(gates.empty()) << name << " stage " << stage;
      for (const auto& [problem, options] : gates) {
        auto found = shown.find(problem);
        ASSERT_NE(found, shown.end()) << name << " stage " << stage << ": \"" << problem << "\" is no question of the language";
        std::string joined;
        // Rebuilds the packed form, so {"a", "b"} becomes "a/b" and must equal a stored option
        // list exactly, order included.
        for (const std::string& o : options) joined += (joined.empty() ? "" : "/") + o;
        EXPECT_EQ(found->second.count(joined), 1u) << name << " stage " << stage << ": " << problem << " with " << joined;
        // A record that localizing left in English would pass the lookup above, so the problem is
        // also compared with the English bank.
        if (name != "English") {
          EXPECT_EQ(englishProblems.count(problem), 0u) << name << " stage " << stage << " asks in English: " << problem;
        }
      }
    }
  }
}

}  // namespace
