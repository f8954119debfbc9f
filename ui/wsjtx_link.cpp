/*
 * Receives WSJT-X and JTDX UDP datagrams and turns them into rows of the reference list. Apply
 * decides whether to rebind, Listen opens the socket, and ReadDatagrams decodes each datagram into
 * the instance list. A one-second timer ages that list through CheckSilence. Both paths call
 * Publish only when the list reports a change; Publish hands the WSJT-X rows to the list and emits
 * RowsChanged. A failed bind or join goes to the note bar through Fail and leaves no socket, so
 * the next Apply retries.
 */
#include "ui/wsjtx_link.h"

#include "ui/cp932_text.h"
#include "ui/main_window.h"
#include "ui/note_bar.h"
#include "ui/reference_list_window.h"
#include "ui/wsjtx_address.h"
#include "wsjtx/message_decoder.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

namespace pelorin::ui {
namespace {

// The station being worked is dropped within this much of its time limit.
constexpr int kSilenceCheckMs = 1000;

// Wall-clock time in whole milliseconds; it is the default clock for stamping and ageing rows, and
// SetClock replaces it.
wsjtx::UtcTime SystemUtc() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now());
}

// Builds the address and port for the failure note. An address with a colon is IPv6 and gets
// brackets, so "::1" with port 2237 reads "[::1]:2237".
QString Where(const settings::WsjtxSettings& settings) {
    const QString address = FromCp932(settings.address);
    return (address.contains(':') ? "[" + address + "]" : address) + ":" +
           QString::number(settings.port);
}

} // namespace

WsjtxLink::WsjtxLink(TForm2& list, NoteBar* notes, QObject* parent)
    : QObject(parent), list_(list), notes_(notes), clock_(SystemUtc) {
    // The timer runs from construction whether or not a socket is bound, so rows still age out
    // after listening stops.
    silenceTimer_.setInterval(kSilenceCheckMs);
    connect(&silenceTimer_, &QTimer::timeout, this, &WsjtxLink::CheckSilence);
    silenceTimer_.start();
}

WsjtxLink::~WsjtxLink() = default;

bool WsjtxLink::Listening() const {
    return socket_ && socket_->state() == QAbstractSocket::BoundState;
}

void WsjtxLink::Apply(const settings::WsjtxSettings& settings) {
    // A failed bind is tried again, as the port may have been freed since.
    if (applied_ == settings && (!settings.enabled || Listening()))
        return;
    // applied_ starts empty, so the first call never returns early. The settings are kept even
    // when the bind below fails.
    applied_ = settings;
    // The old socket is closed before the new bind, so rebinding the same port does not collide
    // with it.
    socket_.reset();
    if (settings.enabled)
        Listen(settings);
}

void WsjtxLink::Listen(const settings::WsjtxSettings& settings) {
    // The address is stored as CP932 bytes and is converted first. Text the parser rejects ends
    // here with a note.
    const std::optional<QHostAddress> address = WsjtxListenAddress(FromCp932(settings.address));
    if (!address) {
        Fail(settings, QStringLiteral("アドレスが読めません"));
        return;
    }
    // The settings page keeps the port within 1 to 65535, which fits quint16.
    const auto port = static_cast<quint16>(settings.port);
    auto socket = std::make_unique<QUdpSocket>();
    if (address->isMulticast()) {
        // Shared, so a logger can take the same group and port.
        const QHostAddress any = address->protocol() == QAbstractSocket::IPv6Protocol
                                     ? QHostAddress(QHostAddress::AnyIPv6)
                                     : QHostAddress(QHostAddress::AnyIPv4);
        if (!socket->bind(any, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
            Fail(settings, socket->errorString());
            return;
        }
        // WSJT-X sends on the interfaces chosen in its settings, the
        // loopback one by default: join the group on all of them.
        int joined = 0;
        // Only interfaces that are up are tried, and a join that fails on one does not stop the
        // others.
        for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces())
            if (nic.flags().testFlag(QNetworkInterface::IsUp) &&
                socket->joinMulticastGroup(*address, nic))
                ++joined;
        // When no interface took the join, one join on the system's default interface is tried
        // before giving up.
        if (joined == 0 && !socket->joinMulticastGroup(*address)) {
            Fail(settings, socket->errorString());
            return;
        }
    } else if (!socket->bind(*address, port, QUdpSocket::DontShareAddress)) {
        // Not shared: a logger listening here already must show as a failure.
        Fail(settings, socket->errorString());
        return;
    }
    // socket.get() stays valid after the move below, because only ownership passes to socket_.
    connect(socket.get(), &QUdpSocket::readyRead, this, &WsjtxLink::ReadDatagrams);
    // socket_ is set only on success, so Listening stays false after any failure above.
    socket_ = std::move(socket);
}

void WsjtxLink::Fail(const settings::WsjtxSettings& settings, const QString& reason) {
    // Without a note bar the failure is silent.
    if (notes_)
        notes_->Show(NoteBar::Level::kWarning,
                     QStringLiteral("WSJT-X 連携: %1 で受信できません（%2）。設定の WSJT-X "
                                    "ページでアドレスとポートを確かめてください。")
                         .arg(Where(settings), reason),
                     20);
}

void WsjtxLink::ReadDatagrams() {
    bool changed = false;
    // Drains every queued datagram, then publishes once for the whole batch.
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        const QByteArray bytes = datagram.data();
        const wsjtx::DecodeResult decoded = wsjtx::DecodeDatagram(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        // Each message is stamped with the clock read at its own turn. Datagrams that do not
        // decode to a message are skipped.
        if (decoded.message && instances_.Apply(*decoded.message, clock_()))
            changed = true;
    }
    if (changed)
        Publish();
}

void WsjtxLink::CheckSilence() {
    // Called every second by silenceTimer_; it publishes only when Expire reports that rows were
    // dropped.
    if (instances_.Expire(clock_()))
        Publish();
}

void WsjtxLink::Publish() {
    // Hands over the full current row set under the WSJT-X origin, then tells listeners.
    list_.ReplaceRows(RowOrigin::kWsjtx, instances_.Rows());
    emit RowsChanged();
}

WsjtxLink* ConnectWsjtx(TForm1& form1, TForm2& form2) {
    // The link is parented to form1, so form1 deletes it. It starts listening at once with the
    // current settings.
    auto* link = new WsjtxLink(form2, form1.Notes(), &form1);
    link->Apply(form1.Settings().wsjtx);
    // Every settings change re-applies, and unchanged WSJT-X settings return early in Apply. The
    // connection ends with link, its receiver.
    QObject::connect(&form1, &TForm1::SettingsChanged, link,
                     [link, &form1] { link->Apply(form1.Settings().wsjtx); });
    return link;
}

} // namespace pelorin::ui
