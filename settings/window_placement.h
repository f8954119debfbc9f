#pragma once

#include <span>

namespace pelorin::settings {

// A rectangle in screen coordinates (logical pixels).
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// What the window manager adds around the window's own area.
struct FrameMargins {
    int left = 0;
    int top = 0; // the title bar
    int right = 0;
    int bottom = 0;
    bool operator==(const FrameMargins&) const = default;
};

// The [Window] values: the frame's top-left corner and the size of the
// window's own area, as Top, Left, Width and Height keep them.
struct WindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

// The smallest window area a restored placement is given; the panel scrolls
// sideways below its own width.
inline constexpr int kMinimumWindowWidth = 400;
inline constexpr int kMinimumWindowHeight = 240;

// Fits `wanted` to the screens' available areas: the size at most the area of
// the screen its title bar is on and at least the minimum, the frame moved
// into that area when the size had to change or the title bar was not
// wholly reachable. A placement that already fits comes back unchanged. One
// whose size is not positive, or whose title bar is on no screen at all,
// gives `design` fitted the same way on the first screen (the primary).
// Without screens `wanted` comes back as it is.
WindowPlacement FitWindowPlacement(const WindowPlacement& wanted, const WindowPlacement& design,
                                   std::span<const ScreenRect> availableAreas,
                                   const FrameMargins& frame);

// The same for the size alone, where the position is not ours to set (it
// comes back as given): at most `availableArea`, at least the minimum, and
// the design size when it is not positive.
WindowPlacement FitWindowSize(const WindowPlacement& wanted, const WindowPlacement& design,
                              const ScreenRect& availableArea, const FrameMargins& frame);

} // namespace pelorin::settings
