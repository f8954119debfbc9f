#include "app/bring_forward.h"

#include <QGuiApplication>
#include <QWidget>

namespace pelorin::app {

void BringWindowForward(QWidget& window, const std::string& activationToken) {
    const bool wayland = QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
    if (wayland && activationToken.empty()) {
        const Qt::WindowStates state = window.windowState() & ~Qt::WindowMinimized;
        const QSize size = window.size();
        window.hide();
        window.setWindowState(state);
        if (!(state & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            window.resize(size);
        window.show();
        return;
    }
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    // Qt's Wayland plugin takes the token from here and clears it.
    if (wayland)
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(activationToken));
    window.activateWindow();
}

} // namespace pelorin::app
