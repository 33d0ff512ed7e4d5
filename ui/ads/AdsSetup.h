#pragma once

namespace Engine {
class Node;
}

namespace Core::Ads {

class AdsManager;

// The game's rewarded videos: the "AdsManager" node under parent with its retry companion and the
// desktop sponsor-card service. In a scene built again the live manager is kept and returned.
AdsManager* CreateAdsManager(Engine::Node* parent);

}  // namespace Core::Ads
