#include "ui/reward_display.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "data/ui_config.h"
#include "data/user_data.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/sequence.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "match/match_hooks.h"
#include "match/qrn_game.h"
#include "ui/add_item_anim.h"
#include "ui/ui_top.h"

namespace RewardDisplay {
namespace {

// The amount of a gold reward: a decimal integer, capped at the int range.
std::optional<int32_t> Amount(const std::string& num) {
  int64_t value = 0;
  const char* end = num.data() + num.size();
  auto [ptr, ec] = std::from_chars(num.data(), end, value);
  if (ec == std::errc::result_out_of_range && !num.empty() && num[0] != '-') return std::numeric_limits<int32_t>::max();
  if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

// The outermost canvas above `node`: coins drawn there fly over every screen.
engine::Node* TopCanvas(engine::Node* node) {
  engine::Node* found = nullptr;
  for (engine::Node* n = node; n; n = n->parent())
    if (n->getComponent<engine::Canvas>()) found = n;
  return found;
}

void SpawnCoins(Qrn_Game& game, engine::Vec3 startPos) {
  engine::Node* gold = UI_Top::instance ? UI_Top::instance->m_Gold_Obj.get() : nullptr;
  if (!gold) {
    engine::log::warn("coin flight: the top bar or its gold icon is not there; no coins fly");
    return;
  }
  if (game.m_UIAddAnim_Prefabs.empty() || !game.m_UIAddAnim_Prefabs[0]) {
    engine::log::warn("coin flight: Qrn_Game.m_UIAddAnim_Prefabs has no coin template; no coins fly");
    return;
  }
  // The coins are decoration: their number draws from the effects stream.
  int32_t count = game.scene().random().stream("effects").range(5, 10);
  // The coin template is a UI element: it flies inside the screens' canvas,
  // above every screen, so that it is drawn at all.
  engine::Node* parent = TopCanvas(gold);
  engine::Vec3 endPos = gold->position();
  for (int32_t i = 0; i < count; ++i) {
    engine::Node* coin = engine::instantiate(game.scene(), game.m_UIAddAnim_Prefabs[0].get());
    if (!coin) return;
    auto* anim = coin->getComponent<AddItem_Anim>();
    if (!anim) {
      engine::log::warn("coin flight: the coin template %s has no AddItem_Anim; no coins fly", coin->name().c_str());
      game.scene().destroy(coin);
      return;
    }
    anim->OnAnimInit(startPos, endPos, parent);
  }
}

void Credit(int32_t amount) {
  if (UI_Top::instance) {
    UI_Top::instance->OnAddGold(amount);
  } else {
    engine::log::warn("coin flight: no top bar; %d gold credited without showing it", amount);
    UserData::AddGold(amount);
  }
}

// Owned by the match controller: it ends, crediting nothing, if the controller goes.
engine::Sequence IOnAddAwardAnim(engine::Handle<Qrn_Game> owner, AwardData data, engine::Vec3 startPos) {
  if (Qrn_Game* game = owner.get()) SpawnCoins(*game, startPos);
  co_await engine::waitSeconds(kCreditDelay);
  std::optional<int32_t> amount = Amount(data.num);
  if (!amount) {
    engine::log::warn("coin flight: the reward amount \"%s\" is not a whole number; nothing credited", data.num.c_str());
    co_return;
  }
  // The coins land on the counter now: one chime for the whole flight.
  if (Qrn_Game* game = owner.get(); game && UI_Config::instance)
    UI_Config::instance->PlaySound(kCoinSound, game->node(), 0.8f);
  Credit(*amount);
}

}  // namespace

void Connect() {
  MatchHooks& hooks = MatchHooks::Get();
  hooks.showAward = [](engine::Node* img, engine::Node* text, const AwardData& data) { ShowAward(img, text, data); };
  hooks.addAwardAnim = [](const AwardData& data, engine::Vec3 startPos) { AddAwardAnim(data, startPos); };
}

void ShowAward(engine::Node* /*awardImgObj*/, engine::Node* awardTextObj, const AwardData& data) {
  engine::Text* text = awardTextObj ? awardTextObj->getComponent<engine::Text>() : nullptr;
  if (!text) {
    engine::log::warn("reward display: no text widget to show %s in", data.num.c_str());
    return;
  }
  text->setText(UI_Config::OnNumConversions(std::string_view(data.num), 2));
}

void FlyCoins(engine::Vec3 startPos) {
  if (Qrn_Game* game = Qrn_Game::instance) SpawnCoins(*game, startPos);
}

void AddAwardAnim(const AwardData& data, engine::Vec3 startPos) {
  Qrn_Game* game = Qrn_Game::instance;
  if (!game) {
    // Without a controller there is nothing to fly from; the gold is still the player's.
    engine::log::warn("coin flight: no match controller; the reward is credited without coins");
    if (std::optional<int32_t> amount = Amount(data.num)) Credit(*amount);
    return;
  }
  game->startSequence(IOnAddAwardAnim(engine::Handle<Qrn_Game>(game), data, startPos));
}

}  // namespace RewardDisplay
