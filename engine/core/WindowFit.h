#pragma once

namespace Engine {

// A window's place on the desktop in screen points.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

// How a window first opens on a screen: the largest size of the wanted shape (the default
// size's aspect) that fits the usable area (the screen less its panels) with room for the title
// bar, never larger than the default, centred in that area.
WindowRect FitWindowToArea(const WindowRect& usableArea, int defaultWidth, int defaultHeight);

// A remembered window is used again only when it still lies on the area, at least for the
// most part (the screen may have changed since).
bool WindowMostlyInside(const WindowRect& window, const WindowRect& area);

}  // namespace Engine
