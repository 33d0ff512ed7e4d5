/*
 * Fits a layer's "SafeArea" child to the part of the screen the device leaves free. Awake
 * registers the handler and OnDestroy removes it; Start runs ApplySafeArea, which takes the safe
 * rectangle from CurrentScreen, measures the layer in the same bottom-up window pixels, and turns
 * the difference into anchors. The registry and the two overrides are shared by the static
 * methods. Changing an override moves nothing by itself: layers follow at their next
 * ApplySafeArea.
 */
#include "device/SafeAreaHandler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

using namespace Engine;

namespace TARVO::Utils {

namespace {

std::vector<Ref<SafeAreaHandler>>& Registry() {
    static std::vector<Ref<SafeAreaHandler>> helpers;
    return helpers;
}

// Drops references that have gone null, so callers may dereference what remains.
void Prune() {
    auto& list = Registry();
    std::erase_if(list, [](const Ref<SafeAreaHandler>& r) { return !r; });
}

std::optional<DeviceScreen>& ScreenOverride() {
    static std::optional<DeviceScreen> screen;
    return screen;
}

std::optional<SafeAreaInsets>& InsetsOverride() {
    static std::optional<SafeAreaInsets> insets;
    return insets;
}

// The layer's rectangle in window pixels measured from the bottom-left corner.
Rect LayerPixelRect(const Node& layer, const Camera& camera) {
    Rect local = layer.LocalRect();
    Affine m = layer.CanvasMatrix();
    Vec2 a = camera.CanvasToScreen(m.Apply(local.Min()));
    Vec2 b = camera.CanvasToScreen(m.Apply(local.Min() + local.Size()));
    float height = camera.ScreenSize().y;
    // The flip in y, or a mirrored layer, can swap the two corners, hence min and max on both
    // axes. With a height of 1000, screen y values 200 and 900 become y0 = 100 and y1 = 800.
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    float y0 = height - std::max(a.y, b.y), y1 = height - std::min(a.y, b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void SafeAreaHandler::Awake() {
    Prune();
    auto& list = Registry();
    // A second Awake on the same handler must not add a second entry.
    bool known =
        std::any_of(list.begin(), list.end(), [this](const Ref<SafeAreaHandler>& r) { return r.Get() == this; });
    if (!known) list.emplace_back(this);
}

void SafeAreaHandler::OnDestroy() {
    auto& list = Registry();
    std::erase_if(list, [this](const Ref<SafeAreaHandler>& r) { return !r || r.Get() == this; });
}

void SafeAreaHandler::Start() {
    ApplySafeArea();
}

Node* SafeAreaHandler::SafeAreaNode() const {
    Node* layer = GetNode();
    if (!layer) return nullptr;
    // Looks at direct children only; the first one with the name wins.
    for (size_t i = 0; i < layer->ChildCount(); ++i)
        if (layer->Child(i)->Name() == kSafeAreaChildName) return layer->Child(i);
    return nullptr;
}

void SafeAreaHandler::ApplySafeArea() {
    Node* child = SafeAreaNode();
    if (!child) return;
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    DeviceScreen screen = CurrentScreen();
    Rect layer = LayerPixelRect(*GetNode(), runtime->GetCamera());
    // toAnchor divides by both sizes, so a layer without area keeps its old anchors.
    if (layer.w <= 0.0f || layer.h <= 0.0f) return;

    float bottom = static_cast<float>(DpToPixels(screen.isTablet ? kTabletBannerDp : kBannerDp, screen.dpi));
    // The banner strip is added on top of the bottom inset, not measured from the window's edge.
    Vec2 lower{screen.safeArea.x, screen.safeArea.y + bottom};
    Vec2 upper{screen.safeArea.x + screen.safeArea.w, screen.safeArea.y + screen.safeArea.h};
    // Maps window pixels to 0..1 of the layer. With window and layer both 2000 high, insets 88 and
    // 68 and a 100 px banner, lower y is 168 / 2000 = 0.084 and upper y is 1912 / 2000 = 0.956.
    // Clamping keeps the child inside a layer smaller than the safe area.
    auto toAnchor = [&](Vec2 p) {
        return Vec2{Clamp01((p.x - layer.x) / layer.w), Clamp01((p.y - layer.y) / layer.h)};
    };
    child->SetAnchors(toAnchor(lower), toAnchor(upper));
}

Vec2 SafeAreaHandler::GetSafeAreaSize() {
    Prune();
    auto& list = Registry();
    if (list.empty()) return {};
    SafeAreaHandler* first = list.front().Get();
    if (Node* area = first->SafeAreaNode()) return area->Size();
    return first->GetNode()->Size();
}

// The pointers are a snapshot and do not own the handlers; don't keep them past a handler's
// destruction.
std::vector<SafeAreaHandler*> SafeAreaHandler::Helpers() {
    Prune();
    std::vector<SafeAreaHandler*> out;
    for (auto& r : Registry()) out.push_back(r.Get());
    return out;
}

DeviceScreen SafeAreaHandler::CurrentScreen() {
    // An override is returned whole, with its own safeArea; simulated insets are not subtracted
    // from it.
    if (ScreenOverride()) return *ScreenOverride();
    DeviceScreen screen;
    Runtime* runtime = Runtime::Current();
    if (runtime) {
        const Camera& camera = runtime->GetCamera();
        screen.size = camera.ScreenSize();
        screen.dpi = camera.Dpi();
        screen.isTablet = camera.IsTablet();
    } else {
        // Without a runtime the dpi stays 160 and the shape stays phone, the defaults of
        // DeviceScreen.
        screen.size = {kReferenceWidth, kReferenceHeight};
    }
    SafeAreaInsets in = SimulatedInsets();
    float w = std::max(0.0f, screen.size.x - in.left - in.right);
    float h = std::max(0.0f, screen.size.y - in.top - in.bottom);
    screen.safeArea = {in.left, in.bottom, w, h};
    return screen;
}

void SafeAreaHandler::SetScreenOverride(std::optional<DeviceScreen> screen) {
    ScreenOverride() = std::move(screen);
}

void SafeAreaHandler::SetSimulatedInsets(std::optional<SafeAreaInsets> insets) {
    InsetsOverride() = insets;
}

// SetSimulatedInsets wins over the environment variable, which is read again on each call that
// needs it. Unset or malformed text means no insets.
SafeAreaInsets SafeAreaHandler::SimulatedInsets() {
    if (InsetsOverride()) return *InsetsOverride();
    const char* env = std::getenv(kInsetsEnvironmentVariable);
    if (!env) return {};
    return ParseInsets(env).value_or(SafeAreaInsets{});
}

std::optional<SafeAreaInsets> SafeAreaHandler::ParseInsets(std::string_view text) {
    std::vector<float> values;
    size_t pos = 0;
    // "<=" lets a trailing comma produce one more, empty part, so "88,68," is rejected, as is
    // empty text.
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        std::string_view part =
            text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        float v = 0.0f;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // from_chars also accepts "inf" and "nan", which the sign test alone would let through.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || v < 0.0f || !std::isfinite(v))
            return std::nullopt;
        values.push_back(v);
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    if (values.size() != 2 && values.size() != 4) return std::nullopt;
    SafeAreaInsets in;
    in.top = values[0];
    in.bottom = values[1];
    if (values.size() == 4) {
        in.left = values[2];
        in.right = values[3];
    }
    return in;
}

int SafeAreaHandler::DpToPixels(float dp, float dpi) {
    // At 320 dpi 50 dp gives 100 pixels; at 163 dpi it gives 50.94, cut to 50.
    return static_cast<int>(dpi / 160.0f * dp);
}

}  // namespace TARVO::Utils
