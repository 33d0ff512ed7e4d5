/*
 * Turns a picture or plain rectangle into one draw command built from its fields, and can size its
 * node from the picture's file.
 */
#include "engine/scene/Image.h"

#include "engine/scene/Mask.h"
#include "engine/scene/Node.h"
#include "engine/scene/PictureSize.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/Resources.h"

namespace Engine {

std::optional<Vec2> Image::ReadPictureSize(const std::filesystem::path& file) {
    return Engine::ReadPictureSize(file);
}

bool Image::SetNativeSize() {
    Node* node = GetNode();
    if (!node || sprite.empty()) return false;
    Runtime* runtime = Runtime::Current();
    // The current Runtime's resources come first; the shared instance serves when there is no
    // Runtime or it has none.
    const Resources& resources = runtime && runtime->GetResources() ? *runtime->GetResources() : Resources::Instance();
    auto file = resources.FindFile(sprite, {".svg", ".png"});
    if (!file) return false;
    auto size = ReadPictureSize(*file);
    if (!size) return false;
    node->SetSize(*size);
    return true;
}

void Image::Draw(const DrawContext& context) {
    Node* node = GetNode();
    if (!node) return;
    // Hides only this picture: the mask still shapes the children, since its Apply does not read
    // showMaskGraphic.
    if (const Mask* mask = node->GetComponent<Mask>(); mask && mask->Enabled() && !mask->showMaskGraphic) return;
    DrawCommand command;
    command.kind = sprite.empty() ? DrawKind::Shape : DrawKind::Sprite;
    command.localRect = node->LocalRect();
    command.color = color;
    command.cornerRadius = cornerRadius;
    command.sprite = sprite;
    command.preserveAspect = preserveAspect;
    if (type == ImageType::Filled) {
        command.fillMethod = fillMethod;
        // fillAmount is public and can be written past the clamp in SetFillAmount, so 1.4 is
        // brought back to 1 here.
        command.fillAmount = Clamp01(fillAmount);
        command.fillOrigin = fillOrigin;
        command.fillClockwise = fillClockwise;
    }
    context.Emit(std::move(command));
}

}  // namespace Engine
