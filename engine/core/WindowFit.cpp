/*
 * Computes where a window of a default size goes on a desktop area, and tests whether a given
 * window rectangle still suits an area. Both functions work on plain rectangles in the same
 * coordinates and keep no state, so the caller supplies the area each time.
 */
#include "engine/core/WindowFit.h"

#include <algorithm>

namespace Engine {

namespace {
// Height left over for the title bar and frame that the window manager adds around the window.
constexpr int kDecorationAllowance = 40;
// Floor for the room and for each side of the result, so a tiny area can get a window larger than
// itself.
constexpr int kSmallest = 64;
}  // namespace

WindowRect FitWindowToArea(const WindowRect& area, int defaultWidth, int defaultHeight) {
    WindowRect fit{0, 0, defaultWidth, defaultHeight};
    // Also keeps the divisions below away from zero; the default size comes back at 0,0.
    if (defaultWidth <= 0 || defaultHeight <= 0 || area.width <= 0 || area.height <= 0) return fit;
    const int roomHeight = std::max(kSmallest, area.height - kDecorationAllowance);
    const int roomWidth = std::max(kSmallest, area.width);
    // One factor for both sides keeps the shape, and 1.0 prevents enlarging. A 1000x2000 default
    // in a 1920x1040 area has 1000 points of height, so the scale is 0.5 and the window 500x1000.
    const double scale =
        std::min({1.0, static_cast<double>(roomWidth) / defaultWidth, static_cast<double>(roomHeight) / defaultHeight});
    fit.width = std::max(kSmallest, static_cast<int>(defaultWidth * scale));
    fit.height = std::max(kSmallest, static_cast<int>(defaultHeight * scale));
    fit.x = area.x + (area.width - fit.width) / 2;
    // Plain centring would split the spare height evenly; this moves up to 20 points more above
    // the window for the title bar. With 40 spare, y is 20 + 20, so all of it lies above.
    fit.y = area.y + (area.height - fit.height) / 2 +
            std::min(kDecorationAllowance, std::max(0, area.height - fit.height)) / 2;
    return fit;
}

bool WindowMostlyInside(const WindowRect& window, const WindowRect& area) {
    if (window.width <= 0 || window.height <= 0) return false;
    const int left = std::max(window.x, area.x);
    const int right = std::min(window.x + window.width, area.x + area.width);
    const int top = std::max(window.y, area.y);
    const int bottom = std::min(window.y + window.height, area.y + area.height);
    if (right <= left || bottom <= top) return false;
    // Widened before multiplying, since an area in points can overflow int. An 800x600 window with
    // 200 columns outside keeps 360000 of 480000, exactly the three quarters still accepted.
    const long long inside = static_cast<long long>(right - left) * (bottom - top);
    const long long whole = static_cast<long long>(window.width) * window.height;
    // The window must also not be taller or wider than the area.
    return inside * 4 >= whole * 3 && window.width <= area.width && window.height <= area.height;
}

}  // namespace Engine
