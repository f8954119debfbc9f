/*
 * Turns the typed WSJT-X address into a host address, and accepts "localhost" in any letter case.
 */
#include "ui/wsjtx_address.h"

namespace pelorin::ui {

std::optional<QHostAddress> WsjtxListenAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::LocalHost);
    QHostAddress address;
    if (trimmed.isEmpty() || !address.setAddress(trimmed))
        return std::nullopt;
    return address;
}

} // namespace pelorin::ui
