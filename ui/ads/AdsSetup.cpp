/*
 * Returns the live ads manager if there is one, leaving parent unused; otherwise creates one that
 * runs on sponsor cards.
 */
#include "ui/ads/AdsSetup.h"

#include <memory>

#include "core/ads/AdsManager.h"
#include "core/ads/IAdvertisingService.h"
#include "ui/ads/SponsorCardAdService.h"

namespace Core::Ads {

AdsManager* CreateAdsManager(Engine::Node* parent) {
    if (AdsManager* live = AdsManager::Instance()) return live;
    return AdsManager::Create(parent, std::make_unique<Ui::SponsorCardAdService>());
}

}  // namespace Core::Ads
