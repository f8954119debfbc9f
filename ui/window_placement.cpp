#include "ui/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace pelorin::ui {
namespace {

using settings::FrameMargins;
using settings::ScreenRect;
using settings::WindowPlacement;

// A frame for a window that has none yet, large enough for the usual
// title bars, so that a window that has to be fitted opens fitted.
constexpr FrameMargins kLikelyFrame{3, 30, 3, 5};
// How long the window manager may take to tell us its frame.
constexpr int kFrameWaitMs = 1500;
constexpr int kFramePollMs = 50;

std::vector<ScreenRect> AvailableAreas() {
    std::vector<ScreenRect> areas;
    // The primary screen first: a placement that fits nowhere goes there.
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    for (const QScreen* screen : screens) {
        const QRect r = screen->availableGeometry();
        areas.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    return areas;
}

ScreenRect AvailableAreaOf(const QWidget& window) {
    const QScreen* screen = window.screen();
    const QRect r = screen ? screen->availableGeometry() : QRect();
    return {r.x(), r.y(), r.width(), r.height()};
}

// The real frame, or nothing before the window manager has reported one.
std::optional<FrameMargins> KnownFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (!handle || !window.isVisible())
        return std::nullopt;
    const QMargins m = handle->frameMargins();
    if (m.isNull())
        return std::nullopt;
    return FrameMargins{m.left(), m.top(), m.right(), m.bottom()};
}

WindowPlacement Current(const QWidget& window) {
    return {window.x(), window.y(), window.width(), window.height()};
}

void Apply(QWidget& window, const WindowPlacement& p) {
    if (!OnWayland() && (p.left != window.x() || p.top != window.y()))
        window.move(p.left, p.top);
    if (p.width != window.width() || p.height != window.height())
        window.resize(p.width, p.height);
}

WindowPlacement Fit(const QWidget& window, const WindowPlacement& wanted,
                    const FrameMargins& frame) {
    if (OnWayland())
        return settings::FitWindowSize(wanted, kDesignPlacement, AvailableAreaOf(window), frame);
    return settings::FitWindowPlacement(wanted, kDesignPlacement, AvailableAreas(), frame);
}

// Once the window is shown, fits it again with the frame it really got.
class FrameCheck : public QObject {
public:
    // `wanted` was fitted for a guessed frame and gave `applied`.
    FrameCheck(QWidget& window, const WindowPlacement& wanted, const WindowPlacement& applied)
        : QObject(&window), window_(&window), wanted_(wanted), applied_(applied) {
        setObjectName(QStringLiteral("windowPlacementFrameCheck"));
        window.installEventFilter(this);
        if (window.isVisible())
            Start();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            Start();
        return false;
    }

private:
    void Start() {
        if (started_)
            return;
        started_ = true;
        waited_ = 0;
        Poll();
    }
    void Poll() {
        if (!window_)
            return;
        const std::optional<FrameMargins> frame = KnownFrame(*window_);
        if (!frame && waited_ < kFrameWaitMs && window_->isVisible()) {
            waited_ += kFramePollMs;
            QTimer::singleShot(kFramePollMs, this, [this] { Poll(); });
            return;
        }
        if (window_->isVisible() && !window_->isMaximized() && !window_->isFullScreen()) {
            // Untouched since: fit what was wanted again, now for the real
            // frame, so a guess too large costs nothing.
            const WindowPlacement now = Current(*window_);
            const bool untouched =
                now.width == applied_.width && now.height == applied_.height &&
                (OnWayland() || (now.left == applied_.left && now.top == applied_.top));
            Apply(*window_,
                  Fit(*window_, untouched ? wanted_ : now, frame.value_or(FrameMargins{})));
        }
        deleteLater();
    }

    QPointer<QWidget> window_;
    WindowPlacement wanted_;
    WindowPlacement applied_;
    bool started_ = false;
    int waited_ = 0;
};

} // namespace

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

void RestoreWindowPlacement(QWidget& window, const settings::IniDocument& ini, bool reset) {
    const WindowPlacement wanted =
        reset ? kDesignPlacement
              : WindowPlacement{ini.ReadInteger("Window", "Left", 25),
                                ini.ReadInteger("Window", "Top", 25),
                                ini.ReadInteger("Window", "Width", kDesignPlacement.width),
                                ini.ReadInteger("Window", "Height", kDesignPlacement.height)};
    const std::optional<FrameMargins> frame = KnownFrame(window);
    // Stored values that fit are kept exactly, whatever the frame turns out
    // to be; one that had to be fitted is fitted for a likely frame at once.
    WindowPlacement placement = Fit(window, wanted, frame.value_or(FrameMargins{}));
    if (placement != wanted && !frame)
        placement = Fit(window, wanted, kLikelyFrame);
    Apply(window, placement);
    new FrameCheck(window, wanted, placement);
}

void SaveWindowPlacement(const QWidget& window, settings::IniDocument& ini) {
    if (!OnWayland()) {
        ini.WriteInteger("Window", "Top", window.y());
        ini.WriteInteger("Window", "Left", window.x());
    }
    ini.WriteInteger("Window", "Height", window.height());
    ini.WriteInteger("Window", "Width", window.width());
}

} // namespace pelorin::ui
