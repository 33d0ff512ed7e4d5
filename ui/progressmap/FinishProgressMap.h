#pragma once

namespace Engine {
class Node;
}
class FinishCanvasManager;
class NewProgressMapUi;

// The finish screen's map: built in the middle of the finish view from the catalogue and the level
// count, with its hooks pointed at the finish screen, the dialogs and the header.
namespace FinishProgressMap {

inline constexpr float kCentreY = 225.0f;
inline constexpr float kViewportWidth = 1040.0f;
inline constexpr float kViewportHeight = 640.0f;
// Between the board (5) and the greeting (25): the greeting's cubes stand on the map's sky.
inline constexpr int kMapOrder = 20;
// The map slides up and fades in over this long before its node moves.
inline constexpr float kAppearSeconds = 0.4f;

// Built before the finish screen's own component exists, so that the map sits under the greeting.
NewProgressMapUi* Build(Engine::Node* finishRoot);
// Points the map's hooks at the finish screen once it is there.
void AttachTo(NewProgressMapUi* map, FinishCanvasManager* finish);

}  // namespace FinishProgressMap
