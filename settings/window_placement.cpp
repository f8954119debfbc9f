#include "settings/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pelorin::settings {
namespace {

// Stored values may be anything a hand typed: compute in 64 bits.
using Wide = std::int64_t;

// Before the window manager has told us its frame, the title bar is taken to
// be this high, so that "reachable" still means something.
constexpr Wide kAssumedTitleHeight = 20;
// How much of the title bar must lie on a screen to grab it with the mouse.
constexpr Wide kGripWidth = 80;

struct Box {
    Wide left, top, width, height;
    Wide Right() const { return left + width; }
    Wide Bottom() const { return top + height; }
};

Box ToBox(const ScreenRect& r) {
    return {r.left, r.top, r.width, r.height};
}

Box FrameOf(const WindowPlacement& p, const FrameMargins& f) {
    return {p.left, p.top, Wide{p.width} + f.left + f.right, Wide{p.height} + f.top + f.bottom};
}

Wide Overlap(Wide a0, Wide a1, Wide b0, Wide b1) {
    return std::max<Wide>(0, std::min(a1, b1) - std::max(a0, b0));
}

Wide OverlapArea(const Box& a, const Box& b) {
    return Overlap(a.left, a.Right(), b.left, b.Right()) *
           Overlap(a.top, a.Bottom(), b.top, b.Bottom());
}

// The screen holding the largest part of the frame, if any part at all.
std::optional<Box> HomeScreen(const Box& frame, std::span<const ScreenRect> areas) {
    std::optional<Box> home;
    Wide best = 0;
    for (const ScreenRect& area : areas) {
        const Wide overlap = OverlapArea(frame, ToBox(area));
        if (overlap > best) {
            best = overlap;
            home = ToBox(area);
        }
    }
    return home;
}

bool TitleBarReachable(const Box& frame, const FrameMargins& f, std::span<const ScreenRect> areas) {
    const Wide title = f.top > 0 ? f.top : kAssumedTitleHeight;
    const Wide grip = std::min(kGripWidth, frame.width);
    return std::any_of(areas.begin(), areas.end(), [&](const ScreenRect& r) {
        const Box area = ToBox(r);
        return frame.top >= area.top && frame.top + title <= area.Bottom() &&
               Overlap(frame.left, frame.Right(), area.left, area.Right()) >= grip;
    });
}

// At most `room`, at least the minimum (unless the room is smaller still),
// and never below one pixel.
int FitLength(int wanted, Wide room, int minimum) {
    room = std::max<Wide>(room, 1);
    return static_cast<int>(std::clamp<Wide>(wanted, std::min<Wide>(minimum, room), room));
}

// Moves the frame's start into [start, start + room) as far as it fits.
int FitStart(Wide wanted, Wide length, Wide areaStart, Wide areaLength) {
    return static_cast<int>(std::max(areaStart, std::min(wanted, areaStart + areaLength - length)));
}

WindowPlacement FitSize(const WindowPlacement& p, const Box& area, const FrameMargins& f) {
    WindowPlacement fitted = p;
    fitted.width = FitLength(p.width, area.width - f.left - f.right, kMinimumWindowWidth);
    fitted.height = FitLength(p.height, area.height - f.top - f.bottom, kMinimumWindowHeight);
    return fitted;
}

std::optional<WindowPlacement> FitOnScreens(const WindowPlacement& wanted,
                                            std::span<const ScreenRect> areas,
                                            const FrameMargins& f) {
    if (wanted.width <= 0 || wanted.height <= 0)
        return std::nullopt;
    const std::optional<Box> home = HomeScreen(FrameOf(wanted, f), areas);
    if (!home)
        return std::nullopt;
    WindowPlacement fitted = FitSize(wanted, *home, f);
    if (fitted == wanted && TitleBarReachable(FrameOf(wanted, f), f, areas))
        return wanted;
    const Box frame = FrameOf(fitted, f);
    fitted.left = FitStart(fitted.left, frame.width, home->left, home->width);
    fitted.top = FitStart(fitted.top, frame.height, home->top, home->height);
    return fitted;
}

} // namespace

WindowPlacement FitWindowPlacement(const WindowPlacement& wanted, const WindowPlacement& design,
                                   std::span<const ScreenRect> availableAreas,
                                   const FrameMargins& frame) {
    if (availableAreas.empty())
        return wanted;
    if (std::optional<WindowPlacement> fitted = FitOnScreens(wanted, availableAreas, frame))
        return *fitted;
    if (std::optional<WindowPlacement> fitted = FitOnScreens(design, availableAreas, frame))
        return *fitted;
    // The design position lies on no screen either: its size, on the first.
    WindowPlacement onFirst = design;
    onFirst.left = availableAreas.front().left;
    onFirst.top = availableAreas.front().top;
    return FitOnScreens(onFirst, availableAreas.first(1), frame).value_or(onFirst);
}

WindowPlacement FitWindowSize(const WindowPlacement& wanted, const WindowPlacement& design,
                              const ScreenRect& availableArea, const FrameMargins& frame) {
    const WindowPlacement& size = wanted.width > 0 && wanted.height > 0 ? wanted : design;
    WindowPlacement fitted = FitSize(size, ToBox(availableArea), frame);
    fitted.left = wanted.left;
    fitted.top = wanted.top;
    return fitted;
}

} // namespace pelorin::settings
