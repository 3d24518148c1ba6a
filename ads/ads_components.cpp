/*
 * Makes the advert and analytics components known to the component registry and routes the match's
 * hooks to their live instances. The two functions do not depend on each other's order, since the
 * hooks look up the instance when they are called.
 */
#include "ads/ads_components.h"

#include "ads/game_advert.h"
#include "ads/hx_manager.h"
#include "ads/statistic_data.h"
#include "ads/ui_ads.h"
#include "engine/anim/anim_registry.h"
#include "engine/assets/component_registry.h"
#include "engine/render/picture_loader.h"
#include "engine/ui/ui_components.h"
#include "match/match_hooks.h"

void RegisterAdsComponents() {
  // The initialiser of a function-local static runs once, so repeated calls register nothing
  // twice.
  static const bool registered = [] {
    engine::registerUiComponents();
    engine::registerAnimModule();
    engine::registerPictureLoaders();
    auto& registry = engine::ComponentRegistry::global();
    registry.add<GameAdvert>("GameAdvert");
    registry.add<StatisticData>("StatisticData");
    registry.add<HxAds::UIAds>("UIAds");
    registry.add<HxAds::HxManager>("HxManager");
    return true;
  }();
  (void)registered;
}

void ConnectAdsMatchHooks() {
  MatchHooks& hooks = MatchHooks::Get();
  // Assigning replaces the former hook, so connecting again does not report an event twice.
  hooks.levelStart = [](int32_t stage) {
    if (StatisticData::instance) StatisticData::instance->OnStatistic_LevelStart(stage);
  };
  hooks.levelFail = [](int32_t stage) {
    if (StatisticData::instance) StatisticData::instance->OnStatistic_LevelFail(stage);
  };
  hooks.showInterstitial = [](float value) {
    if (GameAdvert::instance) GameAdvert::instance->IsShowInterstitial(value);
  };
}
