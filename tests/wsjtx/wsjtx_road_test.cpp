// The WSJT-X road on the real main window, reference list and engine, with
// datagrams over loopback UDP, a fake Hamlog behind the Hamlog button and the
// stand-in service: see the rows, pick a logged QSO, get the posting page.
#include "fake_hamlog.h"
#include "text/cp932_codec.h"
#include "tools/wsjtx_encoder/wsjtx_encoder.h"
#include "ui/hamlog_button.h"
#include "ui/hamlog_link.h"
#include "ui/main_window.h"
#include "ui/reference_list_window.h"
#include "ui/wsjtx_link.h"
#include "web/qt/posting_browser.h"
#include "web_test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

namespace pelorin {
namespace {

namespace enc = tools::wsjtx;
using hamlog::testing::FakeHamlog;
using testing::kLightGreen;

class WsjtxRoadTest : public ::testing::Test {
protected:
    // Builds the main window with its settings file in a temporary directory, a Hamlog port
    // factory holding one window with a record, the list and button that ConnectHamlog returns,
    // and the link on that list; the window must be exposed before tests click in it.
    void SetUp() override {
        ASSERT_FALSE(standin_.Base().isEmpty());
        ASSERT_TRUE(dir_.isValid());
        // The modifier query always answers that the keys are not held.
        state_.shiftAndCtrlHeld = [] { return false; };
        form1_ = std::make_unique<ui::TForm1>(state_, dir_.filePath("pelorin.ini"));
        form1_->SetServiceBase(standin_.Base());
        // One Hamlog window with a record in its input window.
        const ui::HamlogLink hamlog = ui::ConnectHamlog(*form1_, [] {
            // The factory hands the new port over by unique_ptr to ConnectHamlog.
            auto port = std::make_unique<FakeHamlog>();
            FakeHamlog::Window window;
            window.handle = 1;
            window.input = hamlog::testing::MakeRecord("JA1HAM");
            port->AddWindow(window);
            return port;
        });
        form2_ = hamlog.form2;
        button_ = hamlog.button;
        link_ = ui::ConnectWsjtx(*form1_, *form2_);
        form1_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1_.get()));
    }

    // Turns the link on through the settings, as the settings dialog does.
    void EnableLink() {
        // The probe finds a free port and is closed before ApplySettings binds it.
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        port_ = probe.localPort();
        probe.close();
        settings::ProgramSettings settings = form1_->Settings();
        settings.wsjtx = {true, "127.0.0.1", port_};
        form1_->ApplySettings(settings);
        // ApplySettings must leave the link listening at once, without an event loop turn.
        ASSERT_TRUE(link_->Listening());
    }

    void Send(const QByteArray& datagram) {
        ASSERT_EQ(sender_.writeDatagram(datagram, QHostAddress::LocalHost, port_), datagram.size());
    }

    // Presses the Hamlog button and waits for Hamlog's rows.
    bool OpenList() {
        // The spy exists before the click so a QueryApplied emitted during it is caught; wait
        // gives false after 10 s without one.
        QSignalSpy applied(button_, &ui::HamlogButton::QueryApplied);
        QTest::mouseClick(form1_->Button4, Qt::LeftButton);
        return applied.wait(10000);
    }

    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (int i = 0; i < form2_->RowCount(); ++i)
            captions.push_back(text::Cp932ToUtf8(form2_->RowCaption(i)));
        return captions;
    }

    // Moves the list's selection with the arrow keys to `row`, then Enter.
    void PickWithKeys(int row) {
        form2_->ListView1->setFocus();
        // Presses Down until SelectedRow reaches row; if the selection already sits at or past
        // row, Return acts on it as it is.
        while (form2_->SelectedRow() < row)
            QTest::keyClick(form2_->ListView1, Qt::Key_Down);
        QTest::keyClick(form2_->ListView1, Qt::Key_Return);
    }

    QStringList Field(const QString& name) {
        // Returns the named field's value and colour as read from the posting page.
        return testing::FieldValueAndColour(form1_->CppWebBrowser1->page(), name);
    }

    testing::Standin standin_;
    QTemporaryDir dir_;
    ui::ProgramState state_;
    std::unique_ptr<ui::TForm1> form1_;
    ui::TForm2* form2_ = nullptr;
    ui::HamlogButton* button_ = nullptr;
    ui::WsjtxLink* link_ = nullptr;
    quint16 port_ = 0;
    QUdpSocket sender_;
};

TEST_F(WsjtxRoadTest, LoggedQsoIsPickedFromTheListIntoTheSpotAndThePostingPage) {
    EnableLink();
    Send(enc::EncodeHeartbeat({"WSJT-X"}));
    enc::StatusFields status;
    status.dxCall = "JA1ABC";
    status.dxGrid = "PM95";
    status.dialHz = 7074000;
    status.txOffsetHz = 1500;
    Send(enc::EncodeStatus(status));
    enc::QsoLoggedFields qso;
    qso.timeOn = QDateTime(QDate(2026, 12, 11), QTime(9, 30), Qt::UTC);
    qso.timeOff = qso.timeOn.addSecs(90);
    qso.dxCall = "JA1XYZ";
    qso.dxGrid = "PM96";
    qso.txHz = 14075500;
    qso.mode = "FT8";
    qso.comments = "tnx FB QSO";
    qso.name = "Hanako";
    Send(enc::EncodeQsoLogged(qso, 3));
    // Two rows, the Status and the QSO; the heartbeat adds none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form2_->RowCount() == 2; }, 5000));

    ASSERT_TRUE(OpenList());
    ASSERT_TRUE(form2_->isVisible());
    // The Hamlog row comes first, then the station being worked, then the logged QSO.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1-入力", "WSJT-X-入力", "WSJT-X-1"}));
    EXPECT_EQ(form2_->ListView1->item(1, 1)->text(), "JA1ABC");
    // Dial 7074000 Hz plus Tx offset 1500 Hz is 7075500 Hz, shown in MHz as 7.0755; the QSO's
    // 14075500 Hz shows as 14.0755 and its 09:30 UTC time on as 0930U.
    EXPECT_EQ(form2_->ListView1->item(1, 6)->text(), "7.0755");
    EXPECT_EQ(form2_->ListView1->item(2, 1)->text(), "JA1XYZ");
    EXPECT_EQ(form2_->ListView1->item(2, 3)->text(), "0930U");
    EXPECT_EQ(form2_->ListView1->item(2, 6)->text(), "14.0755");
    EXPECT_EQ(form2_->ListView1->item(2, 7)->text(), "FT8");
    EXPECT_EQ(form2_->ListView1->item(2, 13)->text(), "tnx FB QSO");

    // The password and the handled spy are set before the pick, so the page is filled with the
    // password and its signal is not missed.
    form1_->edt_Password->setText("secret");
    QSignalSpy handled(form1_->Browser(), &browser::PostingBrowser::documentHandled);
    PickWithKeys(2);
    EXPECT_FALSE(form2_->isVisible());
    EXPECT_EQ(form1_->combo_CALL->currentText(), "JA1XYZ");
    // The spot takes the frequency in kHz, 14075.5 for 14075500 Hz, and WS as the mode text.
    EXPECT_EQ(form1_->combo_Freq->currentText(), "14075.5");
    EXPECT_EQ(form1_->combo_MODE->currentText(), "WS");
    EXPECT_EQ(form1_->combo_Comments->currentText(), "tnx FB QSO");

    ASSERT_TRUE(handled.wait(15000));
    // The second argument of documentHandled must be true for the filled page.
    EXPECT_TRUE(handled.first().at(1).toBool());
    EXPECT_EQ(Field("CallSignTo"), QStringList({"JA1XYZ", kLightGreen}));
    EXPECT_EQ(Field("Frequency"), QStringList({"14075.5", kLightGreen}));
    // Only the Mode value is checked, not its colour.
    EXPECT_EQ(Field("Mode").value(0), "8");
    EXPECT_EQ(Field("Password"), QStringList({"secret", kLightGreen}));
}

TEST_F(WsjtxRoadTest, StationBeingWorkedGoesWithTheCloseAndTheLogStays) {
    EnableLink();
    enc::StatusFields status;
    status.id = "JTDX";
    status.dxCall = "JA1ABC";
    Send(enc::EncodeStatus(status));
    enc::QsoLoggedFields qso;
    qso.id = "JTDX";
    qso.dxCall = "JA1ABC";
    Send(enc::EncodeQsoLogged(qso));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form2_->RowCount() == 2; }, 5000));
    // A Close from JTDX removes only its station row; the logged QSO stays and follows the Hamlog
    // row once the list opens.
    Send(enc::EncodeClose("JTDX"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form2_->RowCount() == 1; }, 5000));
    ASSERT_TRUE(OpenList());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1-入力", "JTDX-1"}));

    // Turned off in the settings: the port is given back.
    settings::ProgramSettings settings = form1_->Settings();
    settings.wsjtx.enabled = false;
    // Turning the link off through the settings must release the port at once, so another socket
    // can bind it.
    form1_->ApplySettings(settings);
    EXPECT_FALSE(link_->Listening());
    QUdpSocket logger;
    EXPECT_TRUE(logger.bind(QHostAddress::LocalHost, port_));
}

} // namespace
} // namespace pelorin

int main(int argc, char* argv[]) {
    // Every test in this file runs through RunWebEngineTests with the command line.
    return pelorin::testing::RunWebEngineTests(argc, argv);
}
