// The link on real UDP sockets over the loopback interface, into the real
// reference list window.
#include "text/cp932_codec.h"
#include "tools/wsjtx_encoder/wsjtx_encoder.h"
#include "ui/note_bar.h"
#include "ui/reference_list_window.h"
#include "ui/wsjtx_link.h"

#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace pelorin::ui {
namespace {

namespace enc = tools::wsjtx;
using namespace std::chrono_literals;

// A port no one listens on right now.
quint16 FreePort() {
    // Binding port 0 lets the system pick one; the probe closes when it leaves scope, so the port
    // is free again for the fixture.
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

QByteArray WorkingStatus(const QString& id, const QString& call) {
    enc::StatusFields f;
    f.id = id;
    f.dxCall = call;
    f.dxGrid = QStringLiteral("PM95");
    return enc::EncodeStatus(f);
}

QByteArray LoggedQso(const QString& id, const QString& call) {
    enc::QsoLoggedFields f;
    f.id = id;
    f.dxCall = call;
    f.timeOn = f.timeOff = QDateTime(QDate(2026, 12, 11), QTime(9, 30), Qt::UTC);
    return enc::EncodeQsoLogged(f);
}

class WsjtxLinkTest : public ::testing::Test {
protected:
    // Members are built in declaration order: columns before form2, and form2 and notes before
    // link, which takes both.
    hamlog::ListColumnTable columns;
    TForm2 form2{columns};
    NoteBar notes;
    WsjtxLink link{form2, &notes};
    quint16 port = FreePort();
    QUdpSocket sender;

    // Enabled settings on the fixture's port; the address defaults to loopback.
    settings::WsjtxSettings On(const char* address = "127.0.0.1") const {
        return {true, address, port};
    }

    void Send(const QByteArray& datagram, const QHostAddress& to = QHostAddress::LocalHost) {
        ASSERT_EQ(sender.writeDatagram(datagram, to, port), datagram.size());
    }

    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (int i = 0; i < form2.RowCount(); ++i)
            captions.push_back(text::Cp932ToUtf8(form2.RowCaption(i)));
        return captions;
    }

    bool WaitForRows(int count) {
        return QTest::qWaitFor([&] { return form2.RowCount() == count; }, 5000);
    }
};

// The Hamlog row added first stays first; the heartbeat and the unreadable datagram add no rows,
// hence three rows awaited.
TEST_F(WsjtxLinkTest, DatagramsBecomeRowsAfterHamlogsAndHamlogLeavesThemAlone) {
    form2.AddRow("1-1", {"JA1HAM"});
    link.Apply(On());
    ASSERT_TRUE(link.Listening());
    Send(enc::EncodeHeartbeat({"WSJT-X"}));
    Send(QByteArray("not a WSJT-X datagram"));
    Send(WorkingStatus("WSJT-X", "JA1ABC"));
    Send(LoggedQso("WSJT-X", "JA1XYZ"));
    ASSERT_TRUE(WaitForRows(3));
    // Captions are the id plus -入力 for the station being worked and the id plus -1 for the first
    // logged QSO.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1-1", "WSJT-X-入力", "WSJT-X-1"}));
    EXPECT_EQ(form2.RowItems(1)[hamlog::kFieldCall], "JA1ABC");
    EXPECT_EQ(form2.RowItems(2)[hamlog::kFieldCall], "JA1XYZ");
    EXPECT_EQ(form2.RowOriginOf(2), RowOrigin::kWsjtx);

    // A new Hamlog answer replaces Hamlog's rows only.
    form2.ClearRows();
    form2.AddRow("1-2", {"JA1NEW"});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1-2", "WSJT-X-入力", "WSJT-X-1"}));
    // The bind worked, so no note is showing.
    EXPECT_FALSE(notes.Showing());
}

TEST_F(WsjtxLinkTest, PortTakenByAnotherListenerGivesANoteAndNoLink) {
    QUdpSocket logger;
    // Another socket holding the same address and port makes the link's bind fail; the warning
    // must name that address and port.
    ASSERT_TRUE(logger.bind(QHostAddress::LocalHost, port));
    link.Apply(On());
    EXPECT_FALSE(link.Listening());
    ASSERT_TRUE(notes.Showing());
    EXPECT_EQ(notes.CurrentLevel(), NoteBar::Level::kWarning);
    EXPECT_TRUE(notes.Text().contains(QStringLiteral("127.0.0.1:%1").arg(port)))
        << notes.Text().toStdString();

    // Once the port is free, the same settings take it.
    logger.close();
    // Applying the same settings after a failed bind binds, so a failure is not taken as settings
    // already in force; a host name for loopback binds as well.
    link.Apply(On());
    EXPECT_TRUE(link.Listening());
    link.Apply({true, "localhost", port});
    EXPECT_TRUE(link.Listening());
}

TEST_F(WsjtxLinkTest, UnreadableAddressGivesANote) {
    // An address that cannot be read leaves the link off, and the note quotes it.
    link.Apply(On("wsjtx.example"));
    EXPECT_FALSE(link.Listening());
    EXPECT_TRUE(notes.Text().contains("wsjtx.example")) << notes.Text().toStdString();
}

TEST_F(WsjtxLinkTest, DisabledOrUnchangedSettingsBindNothingNew) {
    // Disabled settings bind nothing, as the second socket's bind shows; applying identical
    // enabled settings twice keeps the socket, and turning off keeps rows already heard.
    link.Apply({false, "127.0.0.1", port});
    EXPECT_FALSE(link.Listening());
    QUdpSocket other;
    EXPECT_TRUE(other.bind(QHostAddress::LocalHost, port)); // the port stayed free
    other.close();
    link.Apply(On());
    ASSERT_TRUE(link.Listening());
    link.Apply(On()); // the same settings: the socket stays
    Send(WorkingStatus("JTDX", "JA1ABC"));
    EXPECT_TRUE(WaitForRows(1));
    link.Apply({false, "127.0.0.1", port});
    EXPECT_FALSE(link.Listening());
    EXPECT_EQ(form2.RowCount(), 1); // what was heard stays
}

TEST_F(WsjtxLinkTest, MulticastGroupIsSharedWithALogger) {
    const QHostAddress group(QStringLiteral("239.255.77.77"));
    // A logger that already listens on the group, as loggers do.
    QUdpSocket logger;
    // The logger binds every IPv4 address with ShareAddress and ReuseAddressHint and joins the
    // group on loopback, so the link must share the port, not take it.
    ASSERT_TRUE(logger.bind(QHostAddress::AnyIPv4, port,
                            QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
    const QNetworkInterface loopback = QNetworkInterface::interfaceFromName("lo");
    ASSERT_TRUE(loopback.isValid());
    ASSERT_TRUE(logger.joinMulticastGroup(group, loopback));

    link.Apply(On("239.255.77.77"));
    ASSERT_TRUE(link.Listening()) << notes.Text().toStdString();
    // WSJT-X's default: send on the loopback interface.
    sender.bind(QHostAddress::AnyIPv4, 0);
    // Sends the group datagram out on lo, where both listeners joined.
    sender.setMulticastInterface(loopback);
    Send(WorkingStatus("WSJT-X", "JA1ABC"), group);
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(form2.RowItems(0)[hamlog::kFieldCall], "JA1ABC");
    // The logger also receiving the datagram shows the port is shared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return logger.hasPendingDatagrams(); }, 2000));
}

TEST_F(WsjtxLinkTest, SilentInstanceLosesItsStationWithinASecondOfTheLimit) {
    wsjtx::UtcTime now = std::chrono::sys_days(std::chrono::year(2026) / 12 / 11) + 9h;
    // The link's clock reads this local, so the test moves time by hand while real time only
    // drives the link's checks.
    link.SetClock([&now] { return now; });
    link.Apply(On());
    Send(WorkingStatus("WSJT-X", "JA1ABC"));
    Send(LoggedQso("WSJT-X", "JA1XYZ"));
    ASSERT_TRUE(WaitForRows(2));
    form2.SelectRow(1);

    now += 59s;
    // At 59 s, after 1.2 s of real waiting, the station row is still there; one more second, 60 s
    // in all, removes it.
    QTest::qWait(1200);
    EXPECT_EQ(form2.RowCount(), 2);
    now += 1s;
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(Captions(), std::vector<std::string>{"WSJT-X-1"});
    // The selected QSO stays selected.
    EXPECT_EQ(form2.SelectedRow(), 0);
}

TEST_F(WsjtxLinkTest, CloseDropsTheStationAtOnce) {
    link.Apply(On());
    Send(WorkingStatus("WSJT-X", "JA1ABC"));
    ASSERT_TRUE(WaitForRows(1));
    // The spy starts after the first row arrives, so only the Close's change counts: exactly one
    // RowsChanged.
    QSignalSpy changed(&link, &WsjtxLink::RowsChanged);
    Send(enc::EncodeClose("WSJT-X", 3));
    ASSERT_TRUE(WaitForRows(0));
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace pelorin::ui
