// The link against the real WSJT-X, run under its own Xvfb: its heartbeat and
// status decode as WSJT-X meant them, the DX call typed into it becomes the
// station being worked in the list, a logged QSO becomes a row, and the Close
// it sends when told to close drops the station.
#include "text/cp932_codec.h"
#include "tools/wsjtx_encoder/wsjtx_encoder.h"
#include "ui/reference_list_window.h"
#include "ui/wsjtx_link.h"
#include "wsjtx/message_decoder.h"

#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>

namespace pelorin::ui {
namespace {

// A child that dies with the test process, whatever happens to it.
void StartChild(QProcess& process, const QString& program, const QStringList& arguments) {
    process.setProgram(program);
    process.setArguments(arguments);
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start();
}

// Ends a child by its process id, first kindly, then for sure.
void EndChild(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

// The process ids whose parent is `parent`.
std::vector<qint64> ChildrenOf(qint64 parent) {
    std::vector<qint64> children;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, so read after ')'.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1].toLongLong() == parent)
            children.push_back(pid);
    }
    return children;
}

class RealWsjtxTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"wsjtx", "Xvfb", "xdotool"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh)";
        ASSERT_TRUE(dir_.isValid());
        StartChild(xvfb_, "Xvfb",
                   {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                    "-nolisten", "unix"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return xvfb_.canReadLine(); }, 10000));
        display_ = ":" + QString::fromLatin1(xvfb_.readLine()).trimmed();
    }

    void TearDown() override {
        // Still running after a failure: end it and its decoder child.
        if (wsjtx_.state() != QProcess::NotRunning) {
            const std::vector<qint64> children = ChildrenOf(wsjtx_.processId());
            EndChild(wsjtx_);
            for (const qint64 pid : children)
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
        EndChild(xvfb_);
    }

    // Starts WSJT-X with a settings file of its own that reports to `port`.
    void StartWsjtx(quint16 port) {
        const QString home = dir_.path();
        for (const char* sub : {"config", "data", "runtime", "tmp"})
            ASSERT_TRUE(QDir(home).mkpath(sub));
        QFile(home + "/runtime")
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        QFile ini(home + "/config/WSJT-X - PELO.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Common]\nMode=FT8\nDialFreq=14074000\n\n"
                                 "[Configuration]\nMyCall=JA1ZZZ\nMyGrid=PM95\nRig=None\n"
                                 "UDPServer=127.0.0.1\nUDPServerPort=%1\nAcceptUDPRequests=true\n\n"
                                 "[MultiSettings]\nCurrentName=Default\nSplash_v1.7=false\n")
                      .arg(port)
                      .toUtf8());
        ini.close();
        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("DISPLAY", display_);
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("XDG_DATA_HOME", home + "/data");
        env.insert("XDG_RUNTIME_DIR", home + "/runtime");
        // Else its decoder child works in /tmp.
        env.insert("TMPDIR", home + "/tmp");
        wsjtx_.setProcessEnvironment(env);
        StartChild(wsjtx_, "wsjtx", {"--rig-name=PELO"});
        ASSERT_TRUE(wsjtx_.waitForStarted(10000));
    }

    bool Xdo(const QStringList& arguments) {
        QProcess xdo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        xdo.setProcessEnvironment(env);
        xdo.start("xdotool", arguments);
        return xdo.waitForFinished(10000) && xdo.exitCode() == 0;
    }

    void ClickAndType(int x, int y, const QString& text) {
        ASSERT_TRUE(Xdo({"mousemove", QString::number(x), QString::number(y), "click", "1"}));
        ASSERT_TRUE(Xdo({"key", "ctrl+a", "BackSpace"}));
        ASSERT_TRUE(Xdo({"type", "--delay", "30", text}));
    }

    std::string Caption(int row) const { return text::Cp932ToUtf8(form2_.RowCaption(row)); }

    QTemporaryDir dir_;
    QProcess xvfb_;
    QProcess wsjtx_;
    QString display_;
    hamlog::ListColumnTable columns_;
    TForm2 form2_{columns_};
};

TEST_F(RealWsjtxTest, StationTypedAndQsoLoggedInWsjtxReachTheList) {
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 port = probe.localPort();
    StartWsjtx(port);

    // What it sends at start decodes as it meant it; a passing dial value
    // may come first.
    quint16 wsjtxPort = 0;
    bool heartbeat = false;
    bool settledStatus = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            while (probe.hasPendingDatagrams()) {
                const QNetworkDatagram d = probe.receiveDatagram();
                const wsjtx::DecodeResult r = wsjtx::DecodeDatagram(d.data().toStdString());
                if (r.status != wsjtx::DecodeStatus::kDecoded)
                    continue;
                EXPECT_EQ(r.schema, 2u);
                wsjtxPort = static_cast<quint16>(d.senderPort());
                if (const auto* h = std::get_if<wsjtx::Heartbeat>(&*r.message)) {
                    EXPECT_EQ(h->id, "WSJT-X - PELO");
                    heartbeat = true;
                }
                if (const auto* s = std::get_if<wsjtx::Status>(&*r.message))
                    settledStatus = settledStatus || (s->dialHz == 14074000 && s->mode == "FT8" &&
                                                      s->txOffsetHz == 1500);
            }
            return heartbeat && settledStatus;
        },
        60000));
    probe.close();

    WsjtxLink link(form2_, nullptr);
    link.Apply({true, "127.0.0.1", port});
    ASSERT_TRUE(link.Listening());

    // Its main window sits at the origin of the screen; the DX Call and DX
    // Grid fields are below the band activity.
    ASSERT_TRUE(Xdo({"search", "--sync", "--onlyvisible", "--name", "by K1JT"}));
    QTest::qWait(1000); // let it lay its window out
    ClickAndType(175, 527, "JA1ABC");
    ClickAndType(261, 527, "PM95");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return form2_.RowCount() == 1 && form2_.RowItems(0)[hamlog::kFieldCall] == "JA1ABC" &&
                   form2_.RowItems(0)[hamlog::kFieldGl] == "PM95";
        },
        10000))
        << form2_.RowCount() << " " << form2_.RowItems(0)[hamlog::kFieldCall] << " "
        << form2_.RowItems(0)[hamlog::kFieldGl];
    EXPECT_EQ(Caption(0), "WSJT-X - PELO-入力");
    EXPECT_EQ(form2_.RowItems(0)[hamlog::kFieldFreq], "14.0755");
    EXPECT_EQ(form2_.RowItems(0)[hamlog::kFieldMode], "FT8");

    // Log QSO (Alt+Q): the call goes in its dialog, Return confirms it.
    ASSERT_TRUE(Xdo({"key", "alt+q"}));
    ASSERT_TRUE(Xdo({"search", "--sync", "--onlyvisible", "--name", "Log QSO"}));
    ClickAndType(40, 89, "JA1ABC");
    for (int attempt = 0; attempt < 3 && form2_.RowCount() < 2; ++attempt) {
        ASSERT_TRUE(Xdo({"key", "Return"}));
        (void)QTest::qWaitFor([&] { return form2_.RowCount() == 2; }, 3000);
    }
    ASSERT_EQ(form2_.RowCount(), 2);
    EXPECT_EQ(Caption(1), "WSJT-X - PELO-1");
    EXPECT_EQ(form2_.RowItems(1)[hamlog::kFieldCall], "JA1ABC");
    EXPECT_EQ(form2_.RowItems(1)[hamlog::kFieldFreq], "14.0755");
    EXPECT_EQ(form2_.RowItems(1)[hamlog::kFieldMode], "FT8");
    EXPECT_EQ(form2_.RowItems(1)[hamlog::kFieldTime].back(), 'U');

    // Told to close, it says Close before it goes: the station goes too.
    QUdpSocket sender;
    const QByteArray close = tools::wsjtx::EncodeClose("WSJT-X - PELO");
    ASSERT_EQ(sender.writeDatagram(close, QHostAddress::LocalHost, wsjtxPort), close.size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form2_.RowCount() == 1; }, 15000));
    EXPECT_EQ(Caption(0), "WSJT-X - PELO-1");
    EXPECT_TRUE(wsjtx_.waitForFinished(30000));
}

} // namespace
} // namespace pelorin::ui
