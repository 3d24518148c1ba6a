// Registers the advert and analytics components for object templates
// (GameAdvert, StatisticData, UIAds, HxManager) with the widgets and the
// animator the banner template uses, and connects the match's advert and
// analytics calls to them. Safe to call more than once.
#pragma once

void RegisterAdsComponents();
// The match's level start and fail reports and its interstitial pressure go
// to StatisticData.instance and GameAdvert.instance (nothing while absent).
void ConnectAdsMatchHooks();
