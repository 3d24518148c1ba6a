// The configuration service: boots the game's data when it is created (the
// content tables, the first-start rules, the language, the starting items)
// and then serves it for the whole run: look-ups into the tables, a few game
// formulas, resources by path, the language texts, pausing sound and game
// time around adverts, number and time formatting, sounds and vibration.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/content_records.h"
#include "data/language_text.h"
#include "data/question_language.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

class StageCache;
class TextNode;
namespace engine {
struct Sprite;
class Template;
class Text;
class AudioSource;
class Node;
}  // namespace engine

class UI_Config : public engine::Component {
 public:
  enum class Lang : int32_t { Chinese = 0, English = 1, TraditionalChinese = 2, Spain = 3, Portugal = 4, Russian = 5, Japanese = 6 };
  enum class UIID : int32_t {
    UI_Main = 0, UI_Top, UI_Win, UI_Fail, UI_Setting, UI_Loading, UI_CutTo, UI_Shop,
    UI_PassAward, UI_Prompt, UI_OpenGift, UI_Play, UI_Rank, UI_None
  };

  UI_Config();
  ~UI_Config() override;

  static UI_Config* instance;
  static UI_Config* Instance() { return instance; }

  // The content tables, filled by the boot and never changed afterwards.
  static std::map<int32_t, LevelConfig> levelConfigDic;
  static TrapConfig trapConfig;
  static EnemyConfig enemyConfig;
  static BallConfig ballConfig;
  static HatConfig hatConfig;
  static NameConfig nameConfig;
  static HandConfig handConfig;
  static std::vector<engine::Handle<TextNode>> textnodes;
  // The chosen language's questions over the English bank; empty for English
  // and for a language whose question file is missing or broken.
  static QuestionLanguage questionLanguage;

  LanguageText::Table langtxt;
  std::unique_ptr<StageCache> stageCache;
  bool isloadeddone = false;

  // Set in the object template; while true the sound operations play nothing.
  bool isPauseSound = false;
  int32_t shakeNum = 0;
  float shakeTime = 0.5f;
  bool isShake = false;

  template <class Table>
  static void describeFields(Table& t) {
    t.field("isPauseSound", &UI_Config::isPauseSound);
  }

  bool IsLoadedDone() const { return isloadeddone; }
  // Why the boot stopped ("" when it did not): a content file that could not
  // be read, naming the file, the record and the field.
  static const std::string& BootError();

  // Look-ups: linear scans in file order, the first match wins; nullptr when none.
  static const LevelData* GetLevelData(int32_t mode, int32_t level);
  static size_t LevelCount(int32_t mode);
  static const BallData* GetBallData(int32_t id);
  static const HatData* GetHatData(int32_t id);
  // `num` questions drawn without repeats from the types named in `types`
  // (decimal strings), as the chosen language shows them; fewer when the
  // candidates run out.
  static void GetTrapDataList(const std::vector<std::string>& types, int32_t num, std::vector<TrapData>& dataList);
  // Every stage plays from level list 4.
  static int32_t GetLevelMode(int32_t stage);

  static int32_t GetLottoPrice(int32_t type);
  static int32_t GetADsAddGoldNum(int32_t type);
  static int32_t GetPlayerAddScore(float time);
  // The id of the first entry whose running total is above `num`; -1 when none.
  static int32_t GetDicKey(int32_t num, const std::vector<std::pair<int32_t, int32_t>>& dic);

  // Resources by path; nothing (and a log line) when there is no such resource.
  static std::shared_ptr<const engine::Sprite> LoadSprite(std::string_view path);
  static std::shared_ptr<const engine::Template> LoadObj(std::string_view path);

  // Around adverts: sound and game time stop, then come back.
  void IsPauseSound_True();
  void IsPauseSound_False();

  void SetLang(Lang lang);
  void LoadLang();
  // Reads "Language/Questions/<name>" into `questionLanguage` (English has none).
  static void LoadQuestionLanguage(int32_t lang);
  std::string GetTxt(std::string_view key) const;
  void GetText(engine::Text& text, std::string_view data) const;

  static std::string GetToday();
  static std::string GetTodayTime();
  static int64_t GetTimeDifference_Days(std::string_view time);
  static int64_t GetTimeDifference_Seconds(std::string_view time);
  static int64_t GetTimeDifference(std::string_view time);

  // Gold with unit letters ("1.23K"); `decimal` fraction digits, truncated.
  static std::string OnNumConversions(double num, int decimal);
  static std::string OnNumConversions(std::string_view num, int decimal);
  static std::string OnNumConversions(uint64_t num, int decimal);
  std::string OnTimeText(int32_t t) const;
  std::string OnTimeText_1(int32_t t) const;
  std::string OnTimeText_2(int32_t t) const;
  std::string OnTimeText_3(int32_t t) const;
  std::string OnTimeText_4(int32_t t) const;
  static std::string GetTimeText_Second(float t);
  static std::string GetTimeText_Minute(float t);
  static std::string GetTimeText_Hour(float t);
  static std::string GetLevelText(int32_t level);

  void OnPlayShake_Init(int32_t num);
  void PlayShake();
  engine::AudioSource* PlaySound(std::string_view path, engine::Node& obj, float volume);
  engine::AudioSource* PlaySound_1(std::string_view path, engine::Node& obj, float volume);
  engine::AudioSource* PlayMusic(std::string_view path, engine::Node& obj, bool isLoop, float volume);

  // The language file name of a stored language value; English outside 0..6.
  static const char* LanguageName(int32_t lang);

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onPause(bool paused) override;
  void onDestroy() override;

 private:
  bool Boot();
  bool LoadContent();
  void KeepStoredItemsInTables();
  // Device and screen services (ui_config_services.cpp).
  void KeepScreenAwake();
  bool SystemLanguageIsEnglish() const;
  void VibrateOnce();
  void CollectTextNodes();
  void RefreshTextNodes();
  engine::AudioSource* AddSound(std::string_view path, engine::Node& obj, float volume, bool loop);
};
