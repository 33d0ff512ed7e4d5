/*
 * Stamps the inherited transform, clip, mask and sort keys onto each command before it joins the
 * list, and supplies the default touch test.
 */
#include "engine/scene/Graphic.h"

#include "engine/scene/Node.h"

namespace Engine {

DrawCommand& DrawContext::Emit(DrawCommand command) const {
    command.layer = layer;
    command.order = order;
    command.sequence = sequence ? (*sequence)++ : 0;
    command.transform = transform;
    // Opacity multiplies: a colour alpha of 0.5 under groups totalling 0.5 draws at 0.25.
    command.color.a *= opacity;
    command.hasClip = hasClip;
    command.clip = clip;
    command.maskIndex = maskIndex;
    if (node) {
        command.nodeId = node->InstanceId();
        command.nodeName = node->Name();
    }
    list->commands.push_back(std::move(command));
    return list->commands.back();
}

bool Graphic::HitTest(Vec2 canvasPoint, const Affine& canvasMatrix) const {
    Vec2 local = canvasMatrix.Inverse().Apply(canvasPoint);
    return GetNode()->LocalRect().Contains(local);
}

}  // namespace Engine
