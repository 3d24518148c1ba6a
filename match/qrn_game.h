// The match controller: owns the state of the current match, builds the mode
// that plays the current stage (keeping the mode object across stages of the
// same mode), relays start, win and fail to it, and reports them to analytics
// and the advert manager (through MatchHooks). One in the game scene.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/award_data.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "match/game_state.h"

namespace engine {
class Template;
struct Sprite;
}  // namespace engine
class Qrn_Mode;
class StageCache;

class Qrn_Game : public engine::Component {
 public:
  static Qrn_Game* instance;
  // A match is under way (not before the start, nor once won or lost).
  static bool IsPlaying() { return instance && instance->gameState == GameState::Playing; }
  // Heard once at the end of a match, as it is won or lost.
  static constexpr const char* kWinSound = "Audio/win";
  static constexpr const char* kFailSound = "Audio/fail";

  GameState gameState = GameState::Start;
  engine::Handle<engine::Node> m_Camera_Obj;  // carries the camera rig
  std::vector<std::shared_ptr<const engine::Template>> m_UIAddAnim_Prefabs;
  std::vector<std::shared_ptr<const engine::Sprite>> m_Country_Sprites;
  std::shared_ptr<const engine::Template> m_Glass_Prefab;
  std::shared_ptr<const engine::Template> m_Effect_Prefab;
  engine::Handle<engine::Node> modeObj;
  bool isMoveEndPos = false;
  int32_t curAwardID = 0;  // index into awardObj_List of the target the final throw watches
  std::vector<engine::Handle<engine::Node>> awardObj_List;  // reward targets in row order
  engine::Handle<engine::Node> endAwardObj;

  // Builds the current stage; only the first call since boot or since the
  // last start of play builds.
  void Init();
  void OnCreateMode();
  void OnStartGame();
  void OnGame_Win();
  void OnGame_Fail();
  void OnGame_Next() {}
  // Rebuilds the current stage without resolving it again.
  void OnGame_Restart();
  // After a language change: a stage built and not yet started is built again,
  // so its gates ask in the new language; a match under way keeps its gates.
  void OnLanguageChanged();

  // The reward display, served by whoever connects MatchHooks.
  void OnShowAward(engine::Node* _awardImgObj, engine::Node* _awardTextObj, const AwardData& _data);
  void OnShowAward(engine::Component* _awardImg, engine::Component* _awardText, const AwardData& _data);
  void OnAddAwardAnim(const AwardData& data, engine::Vec3 startPos);

  // A flag drawn from m_Country_Sprites; nullptr (with a log line) when there are none.
  std::shared_ptr<const engine::Sprite> GetRandomCountrySprite() const;
  // Entry `index` of awardObj_List, or nullptr when the row is shorter.
  engine::Node* GetAwardObj(int32_t index) const;

  bool IsCurCreate() const { return isCurCreate; }
  // The mode component of modeObj, or nullptr.
  Qrn_Mode* GetMode() const;
  static std::string ModeName(int32_t modeid) { return "Mode_" + std::to_string(modeid); }

  template <class Table>
  static void describeFields(Table& t) {
    t.field("gameState", &Qrn_Game::gameState);
    t.field("m_Camera_Obj", &Qrn_Game::m_Camera_Obj);
    t.field("m_UIAddAnim_Prefabs", &Qrn_Game::m_UIAddAnim_Prefabs);
    t.field("m_Country_Sprites", &Qrn_Game::m_Country_Sprites);
    t.field("m_Glass_Prefab", &Qrn_Game::m_Glass_Prefab);
    t.field("m_Effect_Prefab", &Qrn_Game::m_Effect_Prefab);
    t.field("isMoveEndPos", &Qrn_Game::isMoveEndPos);
    t.field("curAwardID", &Qrn_Game::curAwardID);
  }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  static StageCache* Cache();
  // Instantiates "Prefabs/Mode/Mode_<modeid>" under the mode anchor at the origin.
  engine::Node* CreateModeObj(int32_t modeid);
  void PlayEndSound(const char* path);

  bool isCurCreate = false;  // a build happened and play has not started since
  bool isWinRelayed = false;  // the mode heard this match's win already
};
