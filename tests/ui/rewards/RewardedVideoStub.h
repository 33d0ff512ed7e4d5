#pragma once

#include <memory>

#include "core/ads/AdsManager.h"
#include "core/ads/ScriptedAdvertisingService.h"
#include "engine/scene/Node.h"

namespace UiTests {

// The ads manager on a scripted service, so a test decides whether a sponsor video is ready.
struct RewardedVideoStub {
    Core::Ads::ScriptedAdvertisingService* service = nullptr;

    void Create(Engine::Node* scene, bool ready) {
        auto scripted = std::make_unique<Core::Ads::ScriptedAdvertisingService>();
        service = scripted.get();
        Core::Ads::AdsManager::Create(scene, std::move(scripted));
        SetReady(ready);
    }
    void SetReady(bool ready) {
        if (service) service->SetReady(ready);
    }
};

}  // namespace UiTests
