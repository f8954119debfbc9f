// The rig button in the real main window against a real rigctld.
#include "fake_hamlog.h"
#include "tests/rig/rigctld_process.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/hamlog_link.h"
#include "ui/note_bar.h"
#include "ui/reference_list_window.h"
#include "ui/rig_link.h"
#include "ui/settings_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <chrono>

namespace pelorin::ui {
namespace {

using rig::testing::RigctldProcess;
using rig::testing::SilentListener;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Each test gets its own rigctld through daemon_, started when the fixture is constructed and
// ended when it is destroyed.
class RigButtonTest : public testing::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // daemon_ tried five ports in its constructor; if none worked, the test stops here instead
        // of timing out later.
        ASSERT_TRUE(daemon_.Running());
    }

    // The window with the rig link, set to `address` (the test's daemon by default).
    TForm1& OpenWithRig(const std::string& address = {}, int timeoutMs = 1000,
                        bool follow = false) {
        TForm1& form = Open();
        // Settings() returns a copy, and ApplySettings takes the whole copy back, so only the rig
        // fields change.
        settings::ProgramSettings settings = form.Settings();
        // An empty address means the fixture's daemon; tests pass a refused port or a silent
        // listener instead.
        settings.rig.port = address.empty() ? daemon_.Address() : address;
        settings.rig.timeoutMs = timeoutMs;
        settings.rig.follow = follow;
        form.ApplySettings(settings);
        const RigConnection rig = ConnectRig(form);
        link_ = rig.link;
        button_ = rig.button;
        // A 100 ms interval gives follow mode several polls within the short waits below; a 500 ms
        // wait equals five polls.
        link_->SetPollInterval(100ms);
        // handled_ counts every handled read, from presses and follow polls alike. With link_ as
        // the context, the connection ends when the link goes.
        QObject::connect(link_, &RigLink::ReadHandled, link_, [this] { ++handled_; });
        return form;
    }

    // Presses the button with the mouse and waits for its result.
    bool Press() {
        // The count is taken before the click, so only a result of this press counts. Press gives
        // false after 10 s without one.
        const int before = handled_;
        QTest::mouseClick(button_, Qt::LeftButton);
        return QTest::qWaitFor([&] { return handled_ > before; }, 10000);
    }
    // Waits for `polls` more results of follow mode.
    bool WaitForPolls(int polls) {
        // With handled_ at 4 and polls at 3, this waits until handled_ reaches 7.
        const int until = handled_ + polls;
        return QTest::qWaitFor([&] { return handled_ >= until; }, 10000);
    }

    RigctldProcess daemon_;
    RigLink* link_ = nullptr;
    QPushButton* button_ = nullptr;
    int handled_ = 0;
};

// What the rig reports against what the two fields show.
struct ReadCase {
    const char* name;
    long long hz;
    const char* mode;
    // The frequency field's expected text, in kHz with one decimal.
    const char* frequency;
    // The mode list's expected entry; in the cases, USB and LSB both appear as SSB.
    const char* listedMode;
    // Whether the frequency passes the band check, which decides the frequency field's
    // confirmation and its history.
    bool inBand;
};

// Test listings show the case's name, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class RigReadTest : public RigButtonTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(RigReadTest, FillsBothFieldsRunsTheirEnterActionsAndGivesTheFocusBack) {
    const ReadCase& c = GetParam();
    TForm1& form = OpenWithRig();
    // Set gives "" on success, or else the daemon's answers, which the assertion then prints.
    ASSERT_EQ(daemon_.Set(c.hz, c.mode), "");
    // Set before the press, so the check below proves the read cleared it.
    state_.HamlogPicked = true;
    // The focus goes to another field to check that the press hands it back there.
    Focus(form.combo_QTH);

    ASSERT_TRUE(Press());
    // 7012550 Hz is 7012.55 kHz, shown to one decimal as 7012.6, as the HalfRoundsUp case expects.
    EXPECT_EQ(form.combo_Freq->currentText(), c.frequency);
    EXPECT_EQ(form.combo_MODE->currentText(), c.listedMode);
    EXPECT_EQ(IsConfirmed(form.combo_Freq), c.inBand);
    EXPECT_TRUE(IsConfirmed(form.combo_MODE));
    // The band check's history: an accepted frequency only.
    const std::vector<std::string> history = Items(form.combo_Freq);
    // An out-of-band frequency must not head the history: the list is either empty or starts with
    // something else.
    EXPECT_EQ(!history.empty() && history.front() == c.frequency, c.inBand);
    EXPECT_FALSE(state_.HamlogPicked);
    EXPECT_EQ(QApplication::focusWidget(), form.combo_QTH);
    EXPECT_FALSE(form.Notes()->Showing());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dummy, RigReadTest, ::testing::Values(
    ReadCase{"CwOnForty", 7012500, "CW", "7012.5", "CW", true},
    ReadCase{"UsbOnTwenty", 14074000, "USB", "14074.0", "SSB", true},
    ReadCase{"HalfRoundsUp", 7012550, "LSB", "7012.6", "SSB", true},
    ReadCase{"OutsideEveryBand", 7250000, "AM", "7250.0", "AM", false}),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(RigButtonTest, ADataModeLeavesTheModeListAsItWas) {
    TForm1& form = OpenWithRig();
    // RTTY is preselected so an unchanged list can be told apart from one the read set.
    form.combo_MODE->setCurrentIndex(form.combo_MODE->findText("RTTY"));
    ASSERT_EQ(daemon_.Set(14080000, "PKTUSB"), "");
    ASSERT_TRUE(Press());
    EXPECT_EQ(form.combo_Freq->currentText(), "14080.0");
    EXPECT_TRUE(IsConfirmed(form.combo_Freq));
    EXPECT_EQ(form.combo_MODE->currentText(), "RTTY");
    EXPECT_FALSE(IsConfirmed(form.combo_MODE)); // its Enter action did not run either
}

TEST_F(RigButtonTest, AltRPressesFromAFieldAndTheFocusStaysThere) {
    TForm1& form = OpenWithRig();
    ASSERT_EQ(daemon_.Set(21074000, "USB"), "");
    Focus(form.combo_CALL);
    Type("JA1");
    const int before = handled_;
    // The key goes to the focused call field. Alt+R must press the button, whose caption marks R,
    // and not type an R.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled_ > before; }, 5000));
    EXPECT_EQ(form.combo_Freq->currentText(), "21074.0");
    EXPECT_EQ(form.combo_CALL->currentText(), "JA1"); // no R typed into it
    EXPECT_EQ(QApplication::focusWidget(), form.combo_CALL);
}

TEST_F(RigButtonTest, TheButtonSitsInFreeSpaceAndMovesNoOtherControl) {
    TForm1& form = Open();
    // Geometries of the panel's direct children are noted before the button is connected, so any
    // control it moves shows up below.
    std::vector<std::pair<QString, QRect>> before;
    for (QWidget* child : form.Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        before.emplace_back(child->objectName(), child->geometry());
    const RigConnection rig = ConnectRig(form);
    EXPECT_EQ(rig.button->geometry(), QRect(441, 51, 68, 20));
    EXPECT_EQ(rig.button->text(), Utf8("リグ(&R)"));
    EXPECT_TRUE(rig.button->toolTip().contains(Utf8("右クリック")));
    // The caption fits, with room for the frame.
    EXPECT_LE(rig.button->fontMetrics().horizontalAdvance(Utf8("リグ(R)")) + 8, 68);
    for (const auto& [name, geometry] : before) {
        QWidget* child = form.Panel1->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        ASSERT_NE(child, nullptr) << name.toStdString();
        EXPECT_EQ(child->geometry(), geometry) << name.toStdString();
        // Hidden controls may overlap the button; only visible ones must stay clear of it.
        if (child->isVisible() && child != rig.button) {
            EXPECT_FALSE(child->geometry().intersects(rig.button->geometry()))
                << name.toStdString();
        }
    }
    // Tab reaches it.
    EXPECT_TRUE(rig.button->focusPolicy() & Qt::TabFocus);
}

TEST_F(RigButtonTest, NoDaemonGivesTheNoteWithinTheTimeLimitAndLeavesTheFields) {
    // The port was bound and released without listening, so the connect is refused at once.
    const std::string address = "127.0.0.1:" + std::to_string(rig::testing::UnusedLoopbackPort());
    TForm1& form = OpenWithRig(address, 1000);
    // A value set beforehand, to show that a failed read leaves the field as it was.
    form.combo_Freq->setEditText("7003.3");
    const auto start = Clock::now();
    ASSERT_TRUE(Press());
    // A refusal must arrive well inside the 1000 ms limit, not after it.
    EXPECT_LT(Clock::now() - start, 1000ms);
    ASSERT_TRUE(form.Notes()->Showing());
    EXPECT_EQ(form.Notes()->Text(), Utf8("リグに接続できません: ") +
                                        QString::fromStdString(address) +
                                        Utf8(" (接続を拒否されました)"));
    EXPECT_EQ(form.Notes()->CurrentLevel(), NoteBar::Level::kError);
    EXPECT_EQ(form.combo_Freq->currentText(), "7003.3");
    EXPECT_EQ(form.combo_MODE->currentIndex(), 0);
    // Not a modal box.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The next good read takes the note away.
    form.ApplySettings([&] {
        // The same settings with the port switched back to the running daemon.
        settings::ProgramSettings s = form.Settings();
        s.rig.port = daemon_.Address();
        return s;
    }());
    ASSERT_EQ(daemon_.Set(7012500, "CW"), "");
    ASSERT_TRUE(Press());
    EXPECT_FALSE(form.Notes()->Showing());
    EXPECT_EQ(form.combo_Freq->currentText(), "7012.5");
}

TEST_F(RigButtonTest, ASilentDaemonCostsItsTimeLimitsAndTheWindowStaysResponsive) {
    SilentListener silent;
    TForm1& form = OpenWithRig(silent.Address(), 400);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // A 20 ms timer ticks only while the GUI event loop runs, so a blocked GUI thread would stop
    // the count.
    timer.start(20);
    const auto start = Clock::now();
    ASSERT_TRUE(Press());
    const auto took = Clock::now() - start;
    // At least one full 400 ms time limit passes before the silence is reported.
    EXPECT_GE(took, 400ms);
    EXPECT_LT(took, 3s);
    // The event loop ran all along: at least half the ticks the wait allowed.
    EXPECT_GE(ticks, std::chrono::duration_cast<std::chrono::milliseconds>(took).count() / 40);
    EXPECT_EQ(form.Notes()->Text(), Utf8("リグが応答しません: ") +
                                        QString::fromStdString(silent.Address()) +
                                        Utf8(" (時間内に応答がありません)"));
}

TEST_F(RigButtonTest, ADaemonKilledBetweenTwoPressesIsReopenedOnTheNextPress) {
    TForm1& form = OpenWithRig();
    ASSERT_EQ(daemon_.Set(7012500, "CW"), "");
    ASSERT_TRUE(Press());
    ASSERT_EQ(form.combo_Freq->currentText(), "7012.5");
    // The daemon comes back on the same port, so the address in the settings still holds, but the
    // link's old connection is dead.
    ASSERT_TRUE(daemon_.Restart());
    ASSERT_EQ(daemon_.Set(10120000, "RTTY"), "");
    ASSERT_TRUE(Press());
    EXPECT_EQ(form.combo_Freq->currentText(), "10120.0");
    EXPECT_EQ(form.combo_MODE->currentText(), "RTTY");
    EXPECT_FALSE(form.Notes()->Showing());
}

TEST_F(RigButtonTest, ClosingTheWindowEndsTheWorkerWithinTheTimeLimit) {
    SilentListener silent;
    TForm1& form = OpenWithRig(silent.Address(), 1500);
    QTest::mouseClick(button_, Qt::LeftButton);
    QTest::qWait(100); // the read is inside Hamlib now, for two time limits
    const auto start = Clock::now();
    // close() must return in under 2500 ms, even though the read can block for two 1500 ms limits
    // (3000 ms).
    EXPECT_TRUE(form.close());
    EXPECT_LT(Clock::now() - start, 2500ms);
    QTest::qWait(50);
    EXPECT_EQ(handled_, 0); // nothing arrives for a closed window
}

TEST_F(RigButtonTest, FollowTracksTheRigUntilTheUserEditsAFieldAndClearResumes) {
    TForm1& form = OpenWithRig({}, 1000, true);
    ASSERT_EQ(daemon_.Set(7012500, "CW"), "");
    // No press here: follow-mode polls alone must fill the field.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.combo_Freq->currentText() == "7012.5"; }, 5000));
    EXPECT_EQ(form.combo_MODE->currentText(), "CW");
    ASSERT_EQ(daemon_.Set(7025300, "CW"), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.combo_Freq->currentText() == "7025.3"; }, 5000));
    EXPECT_TRUE(IsConfirmed(form.combo_Freq));

    Focus(form.combo_Freq);
    form.combo_Freq->lineEdit()->selectAll();
    // Typing over the frequency field is a user edit, which stops following that field.
    Type("7001.1");
    ASSERT_EQ(daemon_.Set(7030000, "USB"), "");
    // Three polls after the rig moved to 7030000 USB, enough for at least one of them to have read
    // the new values.
    ASSERT_TRUE(WaitForPolls(3));
    EXPECT_EQ(form.combo_Freq->currentText(), "7001.1");
    EXPECT_FALSE(link_->FollowingFrequency());
    // The mode still follows.
    EXPECT_EQ(form.combo_MODE->currentText(), "SSB");

    // Clicking Button3 must bring back frequency following; the next poll puts the rig's 7030.0 in
    // the field.
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.combo_Freq->currentText() == "7030.0"; }, 5000));
    EXPECT_TRUE(link_->FollowingFrequency());
}

TEST_F(RigButtonTest, AHamlogPickStopsFollowingBothFields) {
    TForm1& form = OpenWithRig({}, 1000, true);
    TForm2* form2 =
        ConnectHamlog(form, [] { return std::make_unique<hamlog::testing::FakeHamlog>(); }).form2;
    ASSERT_EQ(daemon_.Set(7012500, "CW"), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.combo_Freq->currentText() == "7012.5"; }, 5000));

    hamlog::RecordFields row;
    row[hamlog::kFieldCall] = "JA1ABC";
    row[hamlog::kFieldFreq] = "21.074";
    row[hamlog::kFieldMode] = "CW";
    // A logbook row whose frequency and mode differ from the rig's, so a pick is visible in both
    // fields.
    form2->AddRow("1-1", row);
    form2->SelectRow(0);
    form2->show();
    // Return in the list picks the selected row into the main window.
    QTest::keyClick(form2->ListView1, Qt::Key_Return);
    ASSERT_TRUE(state_.HamlogPicked) << form.combo_Freq->currentText().toStdString();
    const QString picked = form.combo_Freq->currentText();
    const QString pickedMode = form.combo_MODE->currentText();

    ASSERT_EQ(daemon_.Set(14025000, "USB"), "");
    QTest::qWait(500); // five poll intervals
    EXPECT_EQ(form.combo_Freq->currentText(), picked);
    EXPECT_EQ(form.combo_MODE->currentText(), pickedMode);
    EXPECT_FALSE(link_->FollowingFrequency());
    EXPECT_FALSE(link_->FollowingMode());
}

TEST_F(RigButtonTest, FollowingARigThatStopsAnsweringStopsWithOneNote) {
    TForm1& form = OpenWithRig({}, 500, true);
    ASSERT_EQ(daemon_.Set(7012500, "CW"), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.combo_Freq->currentText() == "7012.5"; }, 5000));
    // The daemon dies while follow mode is polling.
    daemon_.Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Notes()->Showing(); }, 5000));
    EXPECT_TRUE(form.Notes()->Text().startsWith(Utf8("リグに接続できません: ")));
    // The failed poll turned polling off, so no further polls can raise more notes.
    EXPECT_FALSE(link_->Polling());
    form.Notes()->Clear();
    const int before = handled_;
    // Four poll intervals pass with the note cleared, to show that neither a poll nor a second
    // note comes.
    QTest::qWait(400);
    EXPECT_EQ(handled_, before); // no more polls, no second note
    EXPECT_FALSE(form.Notes()->Showing());
    EXPECT_EQ(form.combo_Freq->currentText(), "7012.5");
}

TEST_F(RigButtonTest, TheContextMenuOpensTheSettingsOnTheRigPage) {
    TForm1& form = OpenWithRig();
    auto* menu = button_->findChild<QMenu*>("RigMenu");
    ASSERT_NE(menu, nullptr);
    // A right click, as the window system delivers it.
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {},
                      button_->mapTo(&form, QPoint(5, 5)));
    // The button owns a menu named RigMenu, which a right click must show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) << "right click";
    menu->hide();
    // The Menu key with the focus on the button: the platform turns it into
    // a keyboard context menu event for the focus widget.
    Focus(button_);
    const QPoint centre = button_->rect().center();
    // The Menu key is sent as a keyboard context menu event placed at the button's centre.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, centre, button_->mapToGlobal(centre));
    QApplication::sendEvent(button_, &menuKey);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) << "Menu key";

    QString shownPage;
    bool follow = false;
    // The dialog is modal, so trigger() returns only after it closes. This zero timer runs inside
    // the dialog's event loop to check its page and accept it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* tabs = dialog->findChild<QTabWidget*>();
        shownPage = tabs->tabText(tabs->currentIndex());
        auto* followBox = dialog->findChild<QCheckBox*>("RigFollow");
        followBox->setChecked(true);
        dialog->accept();
    });
    menu->findChild<QAction*>("RigSettingsAction")->trigger();
    // The stored follow flag must reflect the box ticked in the dialog.
    follow = form.Settings().rig.follow;
    EXPECT_EQ(shownPage, Utf8("リグ"));
    EXPECT_TRUE(follow);
    // Storing follow through the dialog starts polling at once.
    EXPECT_TRUE(link_->Polling());
}

} // namespace
} // namespace pelorin::ui
