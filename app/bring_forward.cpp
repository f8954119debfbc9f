#include "app/bring_forward.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace pelorin::app {
namespace {

// How long a compositor may take to act on a token before we try otherwise.
constexpr int kTokenWaitMs = 500;

// A newly mapped window gets the focus from GNOME's and KDE's compositors.
void ShowAfresh(QWidget& window) {
    const Qt::WindowStates state = window.windowState() & ~Qt::WindowMinimized;
    const QSize size = window.size();
    window.hide();
    window.setWindowState(state);
    if (!(state & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        window.resize(size);
    window.show();
}

} // namespace

void BringWindowForward(QWidget& window, const std::string& activationToken) {
    const bool wayland = QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
    if (wayland && activationToken.empty()) {
        ShowAfresh(window);
        return;
    }
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    if (!wayland) {
        window.activateWindow();
        return;
    }
    // Qt's Wayland plugin takes the token from here and clears it.
    qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(activationToken));
    window.activateWindow();
    // A token the compositor refuses (stale, or from a launcher that had no
    // focus) changes nothing: the user still asked for the window.
    QTimer::singleShot(kTokenWaitMs, &window, [target = QPointer<QWidget>(&window)] {
        if (target && !target->isActiveWindow())
            ShowAfresh(*target);
    });
}

} // namespace pelorin::app
