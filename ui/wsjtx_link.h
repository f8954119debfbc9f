#pragma once

#include "settings/program_settings.h"
#include "wsjtx/instance_list.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QUdpSocket;

namespace pelorin::ui {

class NoteBar;
class TForm1;
class TForm2;

// Listens for the UDP messages of WSJT-X and JTDX and keeps their rows in
// the reference list, after Hamlog's. A multicast group address is joined on
// every interface and the port is shared, so loggers can listen alongside.
class WsjtxLink : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<wsjtx::UtcTime()>;

    // `notes` gets the note when the port cannot be bound; may be null.
    WsjtxLink(TForm2& list, NoteBar* notes, QObject* parent = nullptr);
    ~WsjtxLink() override;

    // Listens as `settings` say, or stops listening; the same settings again
    // change nothing unless the port could not be bound before.
    void Apply(const settings::WsjtxSettings& settings);
    bool Listening() const;
    // Tests: the time the rows are stamped and aged with.
    void SetClock(Clock clock) { clock_ = std::move(clock); }

signals:
    // The link's rows in the list changed.
    void RowsChanged();

private:
    void Listen(const settings::WsjtxSettings& settings);
    void ReadDatagrams();
    void CheckSilence();
    void Publish();
    void Fail(const settings::WsjtxSettings& settings, const QString& reason);

    TForm2& list_;
    NoteBar* notes_;
    Clock clock_;
    std::unique_ptr<QUdpSocket> socket_;
    std::optional<settings::WsjtxSettings> applied_;
    wsjtx::InstanceList instances_;
    QTimer silenceTimer_;
};

// Adds the link to `form1`'s reference list `form2`: it listens as the
// settings say from now until the program ends and follows their changes.
// It belongs to `form1`.
WsjtxLink* ConnectWsjtx(TForm1& form1, TForm2& form2);

} // namespace pelorin::ui
