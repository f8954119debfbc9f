// Posting with one key, the record of posts and the duplicate warning, on
// the real main window, the real engine and the stand-in service.
#include "hamlog/list_columns.h"
#include "spot/post_record.h"
#include "spot/post_record_file.h"
#include "ui/main_window.h"
#include "ui/note_bar.h"
#include "ui/one_key_post.h"
#include "ui/posted_list.h"
#include "ui/reference_list_window.h"
#include "web/qt/posting_browser.h"
#include "web_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace pelorin {
namespace {

using testing::RunScript;
using testing::Standin;

class OneKeyPostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(standin_.Base().isEmpty());
        ASSERT_TRUE(dir_.isValid());
        // Whatever the real keyboard holds, the program is told Shift and Ctrl are not both down.
        state_.shiftAndCtrlHeld = [] { return false; };
        form_ = std::make_unique<ui::TForm1>(state_, dir_.filePath("pelorin.ini"));
        form_->SetServiceBase(standin_.Base());
        post_ = ui::ConnectOneKeyPost(*form_);
        form_->show();
        form_->activateWindow();
        // Key clicks below go to the focused widget, so the window must be exposed before any
        // typing starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    // Fills the spot the way a user does, relying on each Enter to move the focus on; the
    // HoldsFocus checks fail the test if that order changes. It ends in the password field, so the
    // page can be prefilled from these values.
    void TypeSpot(const QString& call, const QString& freq) {
        form_->combo_CALL->setFocus();
        for (const auto& [field, text] :
             {std::pair<QWidget*, QString>{form_->combo_CALL, call}, {form_->combo_Freq, freq}}) {
            ASSERT_TRUE(form_->HoldsFocus(field));
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // Index 5 and index 2 are what later tests expect back: the record shows them as 移動運用 and
        // CW, and a pick from the list of posts restores these indexes.
        Pick(form_->combo_OperationMode, 5); // portable
        Pick(form_->combo_MODE, 2);          // CW
        // The QTH is set directly, then its Enter moves the focus to the comment field, which
        // takes the typed 599 TNX.
        form_->combo_QTH->setEditText("東京都港区");
        QTest::keyClick(form_->combo_QTH, Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), "599 TNX");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(form_->HoldsFocus(form_->edt_Password));
        QTest::keyClicks(form_->edt_Password, "secret");
        QTest::keyClick(form_->edt_Password, Qt::Key_Return);
    }

    // Steps a drop-down list to `index` with the arrow keys, then Enter.
    void Pick(QComboBox* list, int index) {
        // Moving one arrow key at a time sends each step through the list's own key handling, as a
        // user's would.
        ASSERT_TRUE(form_->HoldsFocus(list));
        while (list->currentIndex() < index)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > index)
            QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
    }

    // True only when the browser handled the page opened by the cluster button and reported it
    // prefilled.
    bool OpenPostingPage() {
        bool prefilled = false;
        return testing::HandledAfter(
                   form_->Browser(), [&] { form_->Button1Click(); }, &prefilled) &&
               prefilled;
    }

    // Ctrl+Enter as the keyboard gives it to the focused widget; true when
    // the program decided to send.
    bool CtrlEnter(QWidget* target = nullptr, bool keypad = false) {
        // The spy exists before the key press, so a decision signalled during keyClick itself is
        // caught and no wait is needed.
        QSignalSpy handled(post_, &ui::OneKeyPost::OneKeyHandled);
        QWidget* to = target ? target : QApplication::focusWidget();
        // With no widget focused, the key goes to the main window.
        if (!to)
            to = form_.get();
        // The keypad's Enter arrives as Key_Enter with KeypadModifier, the main one as Key_Return;
        // both must count as the send key.
        if (keypad)
            QTest::keyClick(to, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        else
            QTest::keyClick(to, Qt::Key_Return, Qt::ControlModifier);
        if (handled.isEmpty() && !handled.wait(5000))
            return false;
        // The first argument of the first OneKeyHandled tells whether the program sent.
        return handled.first().at(0).toBool();
    }

    // Runs `action`, then waits until the answer's status is recorded and
    // the browser is done with the answer page.
    bool WaitForAnswer(const std::function<void()>& action) {
        // The spy is set before the action so a fast answer is not missed; the wait is only for an
        // answer not yet recorded.
        QSignalSpy answered(post_, &ui::OneKeyPost::AnswerRecorded);
        const bool handled = testing::HandledAfter(form_->Browser(), action);
        return handled && (!answered.isEmpty() || answered.wait(15000));
    }

    // An answer that is not a JSON array gives an empty array, which reads as nothing received.
    QJsonArray Received() { return QJsonDocument::fromJson(standin_.Submissions()).array(); }
    QVariant Js(const QString& script) { return RunScript(form_->CppWebBrowser1->page(), script); }

    std::string RecordText() const {
        // Read as bytes, so the header and the absence of the password are checked on exactly what
        // is on disk.
        std::ifstream in(post_->RecordPath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Parsed with the same file class the program writes with, so fields are compared after its
    // own decoding.
    std::vector<spot::PostedSpot> RecordedPosts() const {
        return spot::PostRecordFile(post_->RecordPath()).Read().posts;
    }
    QString Note() const { return form_->Notes()->Text(); }

    Standin standin_;
    QTemporaryDir dir_;
    ui::ProgramState state_;
    std::unique_ptr<ui::TForm1> form_;
    ui::OneKeyPost* post_ = nullptr;
};

// The caret sits in the page's Comments input, where the page's own Enter could also submit; the
// test requires exactly one submission, sent as the page's button would send it, and a record with
// every spot field but not the password.
TEST_F(OneKeyPostTest, CtrlEnterPostsTheReviewedPageAndRecordsItWithoutThePassword) {
    TypeSpot("ja1abc/1", "7012.5");
    ASSERT_TRUE(OpenPostingPage());
    // The caret in one of the page's own inputs, as after reviewing it.
    Js("document.getElementsByName('Comments')[0].focus()");
    ASSERT_EQ(Js("document.activeElement.name"), "Comments");
    ASSERT_TRUE(WaitForAnswer([&] { EXPECT_TRUE(CtrlEnter()); }));

    QTest::qWait(300);
    const QJsonArray received = Received();
    ASSERT_EQ(received.size(), 1) << "sent once, not also by the page's own Enter";
    const QJsonObject fields = received[0].toObject()["fields"].toObject();
    EXPECT_EQ(fields["CallSignTo"].toString(), "JA1ABC/1");
    EXPECT_EQ(fields["Password"].toString(), "secret");
    // The Submit value shows the form went with its button's name and value.
    EXPECT_EQ(fields["Submit"].toString(), "投稿する") << "sent as by the page's own button";

    const std::string text = RecordText();
    EXPECT_TRUE(text.starts_with(spot::RecordHeader()));
    // The password reaches the service but must never be written to the record.
    EXPECT_EQ(text.find("secret"), std::string::npos);
    const std::vector<spot::PostedSpot> posts = RecordedPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].callsign, "JA1ABC/1");
    EXPECT_EQ(posts[0].frequencyKhz, "7012.5");
    EXPECT_EQ(posts[0].style, "移動運用");
    EXPECT_EQ(posts[0].mode, "CW");
    EXPECT_EQ(posts[0].qth, "東京都港区");
    EXPECT_EQ(posts[0].comment, "599 TNX");
    EXPECT_EQ(posts[0].httpStatus, 200);
    // The time is recorded in UTC seconds; a minute of slack covers the post and the check.
    EXPECT_LE(std::abs(posts[0].utcSeconds - QDateTime::currentSecsSinceEpoch()), 60);
    // The record must be readable and writable by its owner only.
    struct stat info {};
    ASSERT_EQ(::stat(post_->RecordPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Ctrl+Enter in a spot field must send without running that field's Enter action: the half-typed
// JA1 keeps its text, its colour and the focus.
TEST_F(OneKeyPostTest, CtrlEnterInASpotFieldPostsAndRunsNoEnterAction) {
    TypeSpot("JA1ABC", "7012.5");
    ASSERT_TRUE(OpenPostingPage());
    form_->combo_CALL->setFocus();
    form_->combo_CALL->setEditText("JA1"); // an Enter action would now refuse it
    // Any change to the field's base colour would show that an Enter action had run.
    const QColor before = form_->combo_CALL->palette().color(QPalette::Base);
    ASSERT_TRUE(WaitForAnswer([&] { EXPECT_TRUE(CtrlEnter(form_->combo_CALL)); }));
    EXPECT_EQ(Received().size(), 1);
    EXPECT_TRUE(form_->HoldsFocus(form_->combo_CALL));
    EXPECT_EQ(form_->combo_CALL->palette().color(QPalette::Base), before);
    EXPECT_EQ(form_->combo_CALL->currentText(), "JA1");
}

// The record takes the values the page actually sent, not the spot fields: the frequency and
// comment edited in the page, and Mode value 1, which is recorded as SSB.
TEST_F(OneKeyPostTest, PageButtonPostIsRecordedWithTheValuesAsEditedInThePage) {
    TypeSpot("JA1ABC", "7012.5");
    ASSERT_TRUE(OpenPostingPage());
    // In the script the comment holds a real tab, which must survive into the record.
    Js("document.getElementsByName('Frequency')[0].value = '7013.2';"
       "document.getElementsByName('Comments')[0].value = 'QSB\\tnow';"
       "document.getElementsByName('Mode')[0].value = '1';");
    // A real click on the page's own button.
    const QVariantList box =
        Js("(function(){ var r = document.getElementsByName('Submit')[0]"
           ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
            .toList();
    ASSERT_EQ(box.size(), 2);
    // The mouse click goes to the view's focus proxy at the button's centre in page coordinates.
    QWidget* surface = form_->CppWebBrowser1->focusProxy();
    ASSERT_NE(surface, nullptr);
    const QPoint at(box[0].toInt(), box[1].toInt());
    ASSERT_TRUE(WaitForAnswer([&] { QTest::mouseClick(surface, Qt::LeftButton, {}, at); }));

    ASSERT_EQ(Received().size(), 1);
    const std::vector<spot::PostedSpot> posts = RecordedPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].frequencyKhz, "7013.2");
    EXPECT_EQ(posts[0].comment, "QSB\tnow");
    EXPECT_EQ(posts[0].mode, "SSB");
    EXPECT_EQ(posts[0].httpStatus, 200);
}

// The page builds its form data and cancels the submission, so the engine sends nothing. Then no
// post is kept and no record file is created.
TEST_F(OneKeyPostTest, OnlyWhatTheEngineSendsIsRecorded) {
    TypeSpot("JA1ABC", "7012.5");
    ASSERT_TRUE(OpenPostingPage());
    // The page reads its own form data and refuses the submission.
    Js("var form = document.getElementsByName('CallSignTo')[0].form;"
       "new FormData(form);"
       "form.addEventListener('submit', function (e) { e.preventDefault(); });");
    EXPECT_TRUE(CtrlEnter());
    QTest::qWait(500);
    EXPECT_EQ(Received().size(), 0);
    EXPECT_TRUE(post_->Posts().empty());
    EXPECT_FALSE(std::filesystem::exists(post_->RecordPath()));

    // Once the page lets it go, the post is recorded, and only once.
    ASSERT_TRUE(testing::HandledAfter(form_->Browser(), [&] { Js("location.reload()"); }));
    ASSERT_TRUE(WaitForAnswer([&] { EXPECT_TRUE(CtrlEnter()); }));
    EXPECT_EQ(Received().size(), 1);
    EXPECT_EQ(RecordedPosts().size(), 1u);
}

TEST_F(OneKeyPostTest, CtrlEnterWithoutAPrefilledPostingPageSendsNothing) {
    Standin other;
    ASSERT_FALSE(other.Base().isEmpty());
    TypeSpot("JA1ABC", "7012.5");
    const std::pair<const char*, std::function<void()>> pages[] = {
        {"no page yet", [] {}},
        {"the service's search page",
         [&] {
             testing::HandledAfter(form_->Browser(), [&] {
                 form_->CppWebBrowser1->load(QUrl(standin_.Base() + "/kumovi/search.asp"));
             });
         }},
        {"a posting page of another origin",
         [&] {
             testing::HandledAfter(form_->Browser(),
                                   [&] { form_->CppWebBrowser1->load(QUrl(other.PostingPage())); });
         }},
        {"a failed load",
         [&] {
             testing::HandledAfter(form_->Browser(), [&] {
                 form_->CppWebBrowser1->load(QUrl(standin_.Base() + "/kumovi/gone.asp"));
             });
         }},
    };
    for (const auto& [what, open] : pages) {
        open();
        for (const bool keypad : {false, true}) {
            // Cleared each time so the note checked is the one this press produced.
            form_->Notes()->Clear();
            EXPECT_FALSE(CtrlEnter(form_.get(), keypad)) << what;
            EXPECT_TRUE(Note().startsWith("送信しませんでした")) << what;
        }
    }
    QTest::qWait(300);
    EXPECT_EQ(Received().size(), 0);
    EXPECT_EQ(QJsonDocument::fromJson(other.Submissions()).array().size(), 0);
    EXPECT_TRUE(post_->Posts().empty());
}

// After a first post of JA1ABC on 7012.5, JA1ABC/P on 7030.5 counts as the same station on the 7
// MHz band. The first Ctrl+Enter only adds the prompt to the warning; the second one sends.
TEST_F(OneKeyPostTest, SameStationOnTheSameBandIsWarnedAndPostsOnTheSecondPress) {
    TypeSpot("JA1ABC", "7012.5");
    ASSERT_TRUE(OpenPostingPage());
    ASSERT_TRUE(WaitForAnswer([&] { EXPECT_TRUE(CtrlEnter()); }));

    // The cluster button warns and still opens the page.
    form_->combo_CALL->setEditText("JA1ABC/P");
    form_->combo_Freq->setEditText("7030.5");
    ASSERT_TRUE(OpenPostingPage());
    EXPECT_EQ(Note(), "JA1ABC/P は 0 分前に 7 MHz 帯で投稿済みです");

    EXPECT_FALSE(CtrlEnter());
    EXPECT_EQ(Note(),
              "JA1ABC/P は 0 分前に 7 MHz 帯で投稿済みです。もう一度 Ctrl+Enter で送信します");
    QTest::qWait(300);
    EXPECT_EQ(Received().size(), 1) << "the first press sends nothing";
    ASSERT_TRUE(WaitForAnswer([&] { EXPECT_TRUE(CtrlEnter()); }));
    EXPECT_EQ(Received().size(), 2);
    EXPECT_EQ(RecordedPosts().size(), 2u);

    // Another band: no warning; and with the warning turned off, none either.
    form_->combo_Freq->setEditText("14025.5");
    form_->Notes()->Clear();
    ASSERT_TRUE(OpenPostingPage());
    EXPECT_FALSE(form_->Notes()->Showing());
    form_->combo_Freq->setEditText("7040.5");
    settings::ProgramSettings off = form_->Settings();
    off.spotting.dupMinutes = 0;
    form_->ApplySettings(off);
    ASSERT_TRUE(OpenPostingPage());
    EXPECT_FALSE(form_->Notes()->Showing());
    ASSERT_TRUE(WaitForAnswer([&] { EXPECT_TRUE(CtrlEnter()); }));
    EXPECT_EQ(Received().size(), 3);
}

TEST_F(OneKeyPostTest, WarningOnlyCoversTheWindow) {
    TypeSpot("JA1ABC", "7012.5");
    ASSERT_TRUE(OpenPostingPage());
    ASSERT_TRUE(WaitForAnswer([&] { EXPECT_TRUE(CtrlEnter()); }));
    // The clock is replaced so the last post looks 11 minutes old, beyond the window; the page
    // then opens without a note and the post goes through.
    const std::int64_t posted = post_->Posts().back().utcSeconds;
    post_->Now = [posted] { return posted + 11 * 60; }; // default window: 10 minutes
    form_->Notes()->Clear();
    ASSERT_TRUE(OpenPostingPage());
    EXPECT_FALSE(form_->Notes()->Showing());
    ASSERT_TRUE(WaitForAnswer([&] { EXPECT_TRUE(CtrlEnter()); }));
    EXPECT_EQ(Received().size(), 2);
}

TEST_F(OneKeyPostTest, PickFromTheListOfPostsFillsTheSpotFields) {
    TypeSpot("JA1ABC/1", "7012.5");
    ASSERT_TRUE(OpenPostingPage());
    ASSERT_TRUE(WaitForAnswer([&] { EXPECT_TRUE(CtrlEnter()); }));
    // The list is empty of spot values before the pick, so the values seen after it come from the
    // post.
    form_->Button3Click(); // clears all but the password

    // The context menu of the cluster button, from the keyboard.
    form_->Button1->setFocus();
    // Queued before the menu event is sent, so the Down and Return reach the popup once it is
    // open.
    QTimer::singleShot(200, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              form_->Button1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form_->Button1, &menuKey);
    ui::PostedListWindow* list = post_->PostedList();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->List()->rowCount(), 1);
    // Column 1 holds the call and column 7 the HTTP status of the answer.
    EXPECT_EQ(list->List()->item(0, 1)->text(), "JA1ABC/1");
    EXPECT_EQ(list->List()->item(0, 7)->text(), "200");

    bool prefilled = false;
    ASSERT_TRUE(testing::HandledAfter(
        form_->Browser(), [&] { QTest::keyClick(list->List(), Qt::Key_Return); }, &prefilled));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(form_->combo_CALL->currentText(), "JA1ABC/1");
    EXPECT_EQ(form_->combo_Freq->currentText(), "7012.5");
    EXPECT_EQ(form_->combo_OperationMode->currentIndex(), 5);
    EXPECT_EQ(form_->combo_MODE->currentIndex(), 2);
    EXPECT_EQ(form_->combo_QTH->currentText(), "東京都港区");
    EXPECT_EQ(form_->combo_Comments->currentText(), "599 TNX");
    // With the password kept, the pick goes on to the page, which warns.
    EXPECT_TRUE(prefilled);
    EXPECT_TRUE(Note().startsWith("JA1ABC/1 は 0 分前に 7 MHz 帯"));
}

TEST_F(OneKeyPostTest, ListShowsTheLatestPostsNewestFirst) {
    // 105 posts are written straight to the record file, and the window is then rebuilt so it
    // reads them. Of those, only the latest 100 are listed, newest first: row 0 is JA1A104 and row
    // 99 is 104-99 = JA1A5.
    spot::PostRecordFile file(post_->RecordPath());
    std::string error;
    for (int i = 0; i < 105; ++i)
        file.Append({1797249600 + i, "JA1A" + std::to_string(i), "7012", "", "CW", "", "", 200},
                    error);
    // The old window goes before the new one is made on the same settings file.
    form_.reset();
    form_ = std::make_unique<ui::TForm1>(state_, dir_.filePath("pelorin.ini"));
    post_ = ui::ConnectOneKeyPost(*form_);
    ASSERT_EQ(post_->Posts().size(), 105u);
    post_->ShowPostedList();
    QTableWidget* list = post_->PostedList()->List();
    ASSERT_EQ(list->rowCount(), 100);
    EXPECT_EQ(list->item(0, 1)->text(), "JA1A104");
    EXPECT_EQ(list->item(99, 1)->text(), "JA1A5");
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// A directory where the record file goes makes writing fail; the post must still be sent and kept
// in memory with status 200, with an error note naming the file.
TEST_F(OneKeyPostTest, UnwritableRecordGivesANoteAndPostingGoesOn) {
    form_.reset();
    // Made while no window exists, so the next window finds the path already taken.
    std::filesystem::create_directory(
        std::filesystem::path(dir_.filePath("pelorin-spots.tsv").toStdString()));
    form_ = std::make_unique<ui::TForm1>(state_, dir_.filePath("pelorin.ini"));
    form_->SetServiceBase(standin_.Base());
    post_ = ui::ConnectOneKeyPost(*form_);
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    TypeSpot("JA1ABC", "7012.5");
    ASSERT_TRUE(OpenPostingPage());
    ASSERT_TRUE(WaitForAnswer([&] { EXPECT_TRUE(CtrlEnter()); }));
    EXPECT_EQ(Received().size(), 1);
    EXPECT_EQ(form_->Notes()->CurrentLevel(), ui::NoteBar::Level::kError);
    EXPECT_TRUE(Note().contains("pelorin-spots.tsv")) << Note().toStdString();
    ASSERT_EQ(post_->Posts().size(), 1u);
    EXPECT_EQ(post_->Posts()[0].httpStatus, 200);
}

// In the reference list, Ctrl+Enter picks the selected row as Enter would. One-key posting must
// not react, so nothing is sent.
TEST_F(OneKeyPostTest, CtrlEnterInTheReferenceListStillPicksARow) {
    TypeSpot("JA1ABC", "7012.5");
    ASSERT_TRUE(OpenPostingPage());
    hamlog::ListColumnTable columns;
    ui::TForm2 list(columns, form_.get());
    int picks = 0;
    list.SetPickHandler([&] { ++picks; });
    list.AddRow("Hamlog", hamlog::RecordFields{});
    list.show();
    list.activateWindow();
    // Offscreen, the platform activates the window before the application
    // follows it.
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    // The key click below goes to the active window, so the list must be it.
    ASSERT_EQ(QApplication::activeWindow(), &list);
    list.SelectRow(0);
    QSignalSpy handled(post_, &ui::OneKeyPost::OneKeyHandled);
    QTest::keyClick(list.ListView1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(picks, 1);
    QTest::qWait(300);
    // No OneKeyHandled at all means one-key posting never saw the key, not merely that it declined
    // to send.
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(Received().size(), 0);
}

} // namespace
} // namespace pelorin

int main(int argc, char* argv[]) {
    return pelorin::testing::RunWebEngineTests(argc, argv);
}
