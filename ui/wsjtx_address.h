#pragma once

#include <QHostAddress>
#include <QString>
#include <optional>

namespace pelorin::ui {

// The address WSJT-X's messages are received on: an IPv4 or IPv6 address
// (a multicast group is joined), or "localhost". Nothing for other texts.
std::optional<QHostAddress> WsjtxListenAddress(const QString& text);

} // namespace pelorin::ui
