// The whole manual road on the real main window, the real engine and the
// stand-in service: type a spot, open the posting page, check and submit it.
#include "ui/field_colour.h"
#include "ui/main_window.h"
#include "web/qt/posting_browser.h"
#include "web_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace pelorin {
namespace {

using testing::kLightGreen;
using testing::RunScript;
using testing::Standin;

class PostingRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(standin_.Base().isEmpty());
        ASSERT_TRUE(dir_.isValid());
        // Replaces the modifier check so it always reports the keys as not held, whatever the real
        // keyboard says during the run.
        state_.shiftAndCtrlHeld = [] { return false; };
        // The settings file lives in the per-test temporary folder, so each test starts with no
        // earlier file and leaves none behind.
        form_ = std::make_unique<ui::TForm1>(state_, dir_.filePath("pelorin.ini"));
        form_->SetServiceBase(standin_.Base());
        form_->show();
        form_->activateWindow();
        // The key and mouse helpers below need the window on screen, so set-up fails here if it is
        // never exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    // Types into the focused field with real key events and confirms with Enter.
    void Enter(QWidget* field, const QString& text) {
        // No focus is set here: the previous Enter's Return must already have moved focus to this
        // field, so the focus chain is checked along with the typing.
        ASSERT_TRUE(form_->HoldsFocus(field)) << field->objectName().toStdString();
        // Keys go to the application's focus widget, which can differ from `field`; `field` itself
        // is used only when no widget has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : field;
        for (const QChar ch : text) {
            // ASCII characters go through keyClick, e.g. each of "ja1abc"; every character of
            // 東京都港区 takes the other branch.
            if (ch.unicode() < 0x80) {
                QTest::keyClick(target, ch.toLatin1());
            } else {
                // Typed text beyond ASCII: a key event that carries the character.
                QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
                // The release follows the press so the widget sees one whole keystroke per
                // character.
                QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
            }
        }
        // Return confirms the entry, and in these tests it is what moves focus on to the next
        // field.
        QTest::keyClick(target, Qt::Key_Return);
    }

    // Moves a drop-down list down `steps` rows with the arrow key, then Enter.
    void Pick(QComboBox* list, int index) {
        // Each arrow press moves one row, so going from row 0 to index 5 takes five Down presses;
        // Up covers a list that starts below the target.
        ASSERT_TRUE(form_->HoldsFocus(list));
        while (list->currentIndex() < index)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > index)
            QTest::keyClick(list, Qt::Key_Up);
        // Return confirms the picked row, which also moves focus on.
        QTest::keyClick(list, Qt::Key_Return);
    }

    // Fills the seven fields in focus order, ending with focus on Button1; `style` and `mode` are
    // list indices, and the first test expects them submitted as "5" and "2". The callsign is
    // typed in lower case, and the comment carries double quotes, so the tests can check both
    // survive as expected.
    void TypeSpot(const QString& freq, int style, int mode) {
        form_->combo_CALL->setFocus();
        Enter(form_->combo_CALL, "ja1abc");
        Enter(form_->combo_Freq, freq);
        Pick(form_->combo_OperationMode, style);
        Pick(form_->combo_MODE, mode);
        Enter(form_->combo_QTH, "東京都港区");
        Enter(form_->combo_Comments, "599 \"QRP\" TNX");
        Enter(form_->edt_Password, "secret");
    }

    // Runs `action` and waits until the browser is done with the page it loads.
    bool LoadedBy(const std::function<void()>& action, bool* prefilled = nullptr) {
        // `prefilled` is passed on unchanged; nullptr means the caller does not ask whether the
        // page was pre-filled.
        return testing::HandledAfter(form_->Browser(), action, prefilled);
    }

    QVariant Js(const QString& script) { return RunScript(form_->CppWebBrowser1->page(), script); }
    // Index 0 of the result is the field's value and index 1 its colour, compared against
    // kLightGreen.
    QStringList Field(const QString& name) {
        return testing::FieldValueAndColour(form_->CppWebBrowser1->page(), name);
    }
    // Reads the computed background of the first element with that name, i.e. the closed list as
    // drawn, not its options.
    QString ListColour(const QString& name) {
        return Js(QString("getComputedStyle(document.getElementsByName('%1')[0]).backgroundColor")
                      .arg(name))
            .toString();
    }
    // Presses Kumovi and waits until the page it leads to is handled.
    bool PressKumovi(bool* prefilled = nullptr) {
        // A real left click on Button1, unlike the Space key or the direct Button1Click call used
        // elsewhere.
        return LoadedBy([&] { QTest::mouseClick(form_->Button1, Qt::LeftButton); }, prefilled);
    }
    // May return null; the failure test asserts it is non-null before using it.
    QWidget* BrowserNote() const {
        return form_->CppWebBrowser1->findChild<QWidget*>("BrowserNote");
    }
    QString LabelText(const char* name) const {
        const auto* label = form_->findChild<QLabel*>(name);
        // A missing label yields text naming it, so a failing expectation shows which label was
        // absent instead of dereferencing null.
        return label ? label->text() : QString("(no label %1)").arg(name);
    }

    // xvfb-run -a env PELORIN_SCREENSHOT_DIR=docs/screenshots e2e_tests keeps pictures.
    void Screenshot(const char* name) {
        // Without the variable no picture is taken and the test runs the same.
        const QString folder = qEnvironmentVariable("PELORIN_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QTest::qWait(400); // let the latest body paint
        // save returns false if the file cannot be written, which fails the expectation but not
        // the test run.
        EXPECT_TRUE(form_->grab().save(folder + "/" + name));
    }

    // Declared first, so it is destroyed last, after the window that talks to it.
    Standin standin_;
    QTemporaryDir dir_;
    ui::ProgramState state_;
    std::unique_ptr<ui::TForm1> form_;
};

TEST_F(PostingRoadTest, TypedSpotReachesTheServiceAsTyped) {
    TypeSpot("7012.5", 5, 2);
    // Return in the password field leaves focus on Button1; Space then activates it as a keyboard
    // user would.
    ASSERT_TRUE(form_->HoldsFocus(form_->Button1));
    bool prefilled = false;
    ASSERT_TRUE(LoadedBy([&] { QTest::keyClick(form_->Button1, Qt::Key_Space); }, &prefilled));
    EXPECT_TRUE(prefilled);

    EXPECT_EQ(Field("CallSignTo"), QStringList({"JA1ABC", kLightGreen}));
    EXPECT_EQ(Field("Frequency"), QStringList({"7012.5", kLightGreen}));
    EXPECT_EQ(Field("QTH"), QStringList({"東京都港区", kLightGreen}));
    EXPECT_EQ(Field("Comments"), QStringList({"599 \"QRP\" TNX", kLightGreen}));
    EXPECT_EQ(Field("Password"), QStringList({"secret", kLightGreen}));
    // QTHFrom was never typed, so only its empty value is checked, not its colour.
    EXPECT_EQ(Field("QTHFrom").value(0), "");
    // For the Mode list the selected option itself must carry the colour.
    EXPECT_EQ(Js("getComputedStyle(document.getElementsByName('Mode')[0]"
                 ".selectedOptions[0]).backgroundColor"),
              kLightGreen);
    // Both closed lists show the colour of the confirmed entry.
    EXPECT_EQ(ListColour("OperationMode"), kLightGreen);
    EXPECT_EQ(ListColour("Mode"), kLightGreen);
    EXPECT_TRUE(form_->Browser()->ShowsPrefilledPostingPage());
    // Nobody takes the stand-in for the real service.
    EXPECT_EQ(Js("var b = document.getElementById('standin-banner');"
                 "b && b.offsetHeight > 0 ? b.innerText : ''"),
              "ローカルのテスト用サービスです。ここに投稿した内容は Kumovi には届きません。");
    const QString host = LabelText("ServiceHost");
    EXPECT_TRUE(host.startsWith("投稿先: " + QUrl(standin_.Base()).authority()))
        << host.toStdString();
    EXPECT_TRUE(host.contains("このパソコン内")) << host.toStdString();
    EXPECT_TRUE(form_->findChild<QLabel*>("ServiceHost")->isVisible());
    Screenshot("posting-page.png");

    // The form is submitted from inside the page, and the wait covers the page the submission
    // leads to.
    ASSERT_TRUE(LoadedBy([&] { Js("document.getElementsByName('Submit')[0].click()"); }));
    const QJsonArray received = QJsonDocument::fromJson(standin_.Submissions()).array();
    ASSERT_EQ(received.size(), 1);
    // Each entry's "fields" object holds the posted form fields by name, with the two lists sent
    // as their index strings.
    const QJsonObject fields = received[0].toObject()["fields"].toObject();
    EXPECT_EQ(fields["CallSignTo"].toString(), "JA1ABC");
    EXPECT_EQ(fields["Frequency"].toString(), "7012.5");
    EXPECT_EQ(fields["OperationMode"].toString(), "5");
    EXPECT_EQ(fields["Mode"].toString(), "2");
    EXPECT_EQ(fields["QTH"].toString(), "東京都港区");
    EXPECT_EQ(fields["Comments"].toString(), "599 \"QRP\" TNX");
    EXPECT_EQ(fields["Password"].toString(), "secret");
    EXPECT_EQ(fields["QTHFrom"].toString(), "");
}

TEST_F(PostingRoadTest, LinkedPageOfAnotherOriginIsLeftUntouched) {
    Standin other;
    ASSERT_FALSE(other.Base().isEmpty());
    TypeSpot("7012.5", 5, 2);
    ASSERT_TRUE(LoadedBy([&] { form_->Button1Click(); }));
    ASSERT_EQ(Field("Password").value(0), "secret");

    // Starts true so the later EXPECT_FALSE proves the helper wrote false for this page.
    bool prefilled = true;
    // The navigation is started by the page itself, not by a button of the program.
    ASSERT_TRUE(LoadedBy([&] { Js(QString("location.href = '%1'").arg(other.PostingPage())); },
                         &prefilled));
    EXPECT_FALSE(prefilled);
    EXPECT_EQ(form_->CppWebBrowser1->url().toString(), other.PostingPage());
    for (const char* name : {"CallSignTo", "Frequency", "QTH", "Comments", "Password"})
        EXPECT_EQ(Field(name).value(0), "") << name;
    // search returns -1 only when neither pattern occurs anywhere in the body.
    EXPECT_EQ(Js("document.body.innerHTML.search(/3fff3f|background:yellow/)"), -1);
}

// `name` labels failure messages, `base` is the service base to try, and `reason` is the text
// expected at the start of the failure signal's reason and inside the note.
struct FailureCase {
    const char* name;
    QString base;
    const char* reason;
};

TEST_F(PostingRoadTest, FailedLoadSaysWhichAddressFailedAndWhy) {
    // One address refuses on the loopback port; the other is the .invalid host that main maps to
    // "not found".
    const FailureCase cases[] = {
        {"closed port", QString("http://127.0.0.1:%1").arg(testing::ClosedPort()),
         "接続を拒否されました"},
        {"unknown host", "http://pelorin-test.invalid", "ホストが見つかりません"},
    };
    TypeSpot("7012.5", 5, 2);
    for (const FailureCase& c : cases) {
        // The base is switched per case while the typed spot stays from TypeSpot.
        form_->SetServiceBase(c.base);
        // A new spy per case counts only the failures of this press.
        QSignalSpy failed(form_->Browser(), &browser::PostingBrowser::loadFailed);
        bool prefilled = true;
        ASSERT_TRUE(PressKumovi(&prefilled)) << c.name;
        EXPECT_FALSE(prefilled);
        ASSERT_EQ(failed.size(), 1) << c.name;
        // failed[0][1] is the second argument of the first emission, the reason text.
        EXPECT_TRUE(failed[0][1].toString().startsWith(c.reason)) << c.name;
        ASSERT_NE(BrowserNote(), nullptr);
        EXPECT_TRUE(BrowserNote()->isVisible()) << c.name;
        const QString note = form_->Browser()->NoteText();
        // The note names the full posting address, the base followed by /kumovi/submit.asp.
        EXPECT_TRUE(note.contains(c.base + "/kumovi/submit.asp")) << note.toStdString();
        EXPECT_TRUE(note.contains(c.reason)) << note.toStdString();
        EXPECT_TRUE(note.contains("「Kumovi」ボタン")) << note.toStdString();
        // The program's own note bar is for the program, not for the page.
        EXPECT_FALSE(form_->findChild<QWidget*>("NoteBar")->isVisible());
        // Only the closed-port case saves a picture, so the file is written once per run.
        if (std::string(c.name) == "closed port")
            Screenshot("load-failed.png");
    }
    // Pressing Kumovi again tries again; the note goes with that navigation.
    form_->SetServiceBase(standin_.Base());
    bool prefilled = false;
    ASSERT_TRUE(PressKumovi(&prefilled));
    EXPECT_TRUE(prefilled);
    EXPECT_FALSE(BrowserNote()->isVisible());
    EXPECT_EQ(form_->Browser()->NoteText(), "");
}

TEST_F(PostingRoadTest, HttpErrorShowsTheServicesOwnMessageAndTheStatus) {
    Standin broken({"--posting-status", "500"});
    ASSERT_FALSE(broken.Base().isEmpty());
    form_->SetServiceBase(broken.Base());
    TypeSpot("7012.5", 5, 2);
    QSignalSpy failed(form_->Browser(), &browser::PostingBrowser::loadFailed);
    bool prefilled = true;
    ASSERT_TRUE(PressKumovi(&prefilled));
    EXPECT_FALSE(prefilled);
    EXPECT_FALSE(form_->Browser()->ShowsPrefilledPostingPage());
    EXPECT_EQ(Js("document.getElementById('service-message').innerText"),
              "ただいまメンテナンス中です (500)");
    EXPECT_TRUE(LabelText("PageNote").contains("500")) << LabelText("PageNote").toStdString();
    // The width after the page note is shown is checked against 833.
    EXPECT_EQ(form_->width(), 833) << "the notes never widen the window";
    EXPECT_EQ(failed.size(), 0);
    EXPECT_FALSE(BrowserNote()->isVisible());
    Screenshot("http-error.png");

    // The note belongs to that page alone.
    form_->SetServiceBase(standin_.Base());
    // `prefilled` was set false by the failed page, so true here proves this load was pre-filled.
    ASSERT_TRUE(PressKumovi(&prefilled));
    EXPECT_TRUE(prefilled);
    // Loading a working page empties the page note again.
    EXPECT_EQ(LabelText("PageNote"), "");
}

TEST_F(PostingRoadTest, ServerRedirectOfThePostingAddressIsFilledWhereItLands) {
    Standin moved;
    ASSERT_FALSE(moved.Base().isEmpty());
    // `moved` is started first so its posting address can be handed to `old` as the redirect
    // target.
    Standin old({"--posting-redirect", moved.PostingPage()});
    ASSERT_FALSE(old.Base().isEmpty());
    form_->SetServiceBase(old.Base());
    TypeSpot("7012.5", 5, 2);
    bool prefilled = false;
    ASSERT_TRUE(PressKumovi(&prefilled));
    EXPECT_TRUE(prefilled);
    // The view ends on the address it was redirected to, and that page is the one filled in.
    EXPECT_EQ(form_->CppWebBrowser1->url().toString(), moved.PostingPage());
    EXPECT_EQ(Field("Password"), QStringList({"secret", kLightGreen}));
    EXPECT_EQ(ListColour("Mode"), kLightGreen);

    ASSERT_TRUE(LoadedBy([&] { Js("document.getElementsByName('Submit')[0].click()"); }));
    // The post reaches the redirect target, not the configured base.
    const QJsonArray received = QJsonDocument::fromJson(moved.Submissions()).array();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].toObject()["fields"].toObject()["CallSignTo"].toString(), "JA1ABC");
}

TEST_F(PostingRoadTest, ScriptRedirectToAnotherOriginNeverReceivesThePassword) {
    Standin other;
    ASSERT_FALSE(other.Base().isEmpty());
    Standin old({"--posting-script-redirect", other.PostingPage()});
    ASSERT_FALSE(old.Base().isEmpty());
    form_->SetServiceBase(old.Base());
    TypeSpot("7012.5", 5, 2);
    // No prefilled flag is asked for, since the helper returns on the first page and the script
    // navigates afterwards.
    ASSERT_TRUE(PressKumovi());
    // Waits up to 15000 ms until the other origin's page is the one shown and fully loaded.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return form_->CppWebBrowser1->url().toString() == other.PostingPage() &&
                   Js("document.readyState") == "complete";
        },
        15000));
    QTest::qWait(300); // a pre-fill, if one were coming, would be written by now
    EXPECT_FALSE(form_->Browser()->ShowsPrefilledPostingPage());
    for (const char* name : {"CallSignTo", "Password"})
        EXPECT_EQ(Field(name).value(0), "") << name;
    // indexOf returns -1 only if the password text appears nowhere in the whole document.
    EXPECT_EQ(Js("document.documentElement.outerHTML.indexOf('secret')"), -1);

    ASSERT_TRUE(LoadedBy([&] { Js("document.getElementsByName('Submit')[0].click()"); }));
    const QJsonArray received = QJsonDocument::fromJson(other.Submissions()).array();
    ASSERT_EQ(received.size(), 1);
    // The other origin gets an empty Password field from its own form.
    EXPECT_EQ(received[0].toObject()["fields"].toObject()["Password"].toString(), "");
}

TEST_F(PostingRoadTest, SearchButtonOpensTheSearchPageForTheCallsign) {
    std::vector<QUrl> opened;
    // Captures URLs instead of starting a real browser, so each call can be counted and checked.
    form_->OpenInDefaultBrowser = [&](const QUrl& url) { opened.push_back(url); };
    QTest::mouseClick(form_->Button2, Qt::LeftButton); // empty field: nothing
    EXPECT_TRUE(opened.empty());

    form_->combo_CALL->setFocus();
    // The callsign is typed with spaces around it and a /1 suffix; the expected query shows it
    // becomes JA1ABC* with the spaces and suffix gone and a star added.
    QTest::keyClicks(form_->combo_CALL, "  ja1abc/1 ");
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    // FullyEncoded compares the exact encoded form; every query parameter after the callsign has a
    // fixed value.
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded),
              standin_.Base() +
                  "/kumovi/search.asp?CallSignTo=JA1ABC*&Band=ALL&OperationMode=0&Mode=0&QTH="
                  "&CallSignFrom=&DisplayLines=25&StartDate=&EndDate=&Menu=Find");
}

// One press of the cluster button: Hamlog state to set, the fields' mode index and frequency text,
// and whether the advice box must appear.
struct AdviceCase {
    bool hamlogPicked;
    const char* hamlogMode;
    const char* hamlogFreq;
    int mode;
    const char* freq;
    bool advice;
};

// Answers the advice while the cluster button waits for it.
struct AdviceWatcher {
    // Every 20 ms the timer looks for an active modal message box; when one is there it records
    // what the box shows and clicks Ok, so the press can go on without a person.
    explicit AdviceWatcher(QWidget* form) {
        QObject::connect(&timer, &QTimer::timeout, [this, form] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown = true;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->buttons().size();
            // The position is taken relative to the form, so it does not depend on where the
            // window manager put the form.
            offset = box->pos() - form->pos();
            box->button(QMessageBox::Ok)->click();
        });
        timer.start(20);
    }
    // The timer lives as long as the watcher, so polling stops when the watcher goes out of scope
    // at the end of each case.
    QTimer timer;
    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    QPoint offset;
};

TEST_F(PostingRoadTest, ClusterButtonGivesTheCwAdviceWhereDue) {
    // Without a Hamlog pick, the advice comes only for mode index 2 with a frequency without a
    // decimal part, "7012". With a pick, the Hamlog texts decide instead: "CW" with "7.012" gives
    // advice even with mode 1 and "7012.5", "7.0125" gives none, and lower-case "cw" gives none.
    const AdviceCase cases[] = {
        {false, "", "", 2, "7012", true},         {false, "", "", 2, "7012.5", false},
        {false, "", "", 1, "7012", false},        {false, "", "", 2, "", false},
        {true, "CW", "7.012", 1, "7012.5", true}, {true, "CW", "7.0125", 2, "7012", false},
        {true, "cw", "7.012", 2, "7012", false},
    };
    // A fixed window position gives a known place to measure the box offset from.
    form_->move(120, 80);
    for (const AdviceCase& c : cases) {
        form_->combo_Freq->setEditText(c.freq);
        form_->combo_MODE->setCurrentIndex(c.mode);
        // The frequency is marked confirmed before each press; a shown advice must clear that
        // mark.
        ui::SetConfirmed(form_->combo_Freq, true);
        state_.HamlogPicked = c.hamlogPicked;
        state_.HamlogModeText = c.hamlogMode;
        state_.HamlogFreqText = c.hamlogFreq;
        // Button1 is made bold before each press so the test can check that the press makes it
        // plain again.
        QFont bold = form_->Button1->font();
        bold.setBold(true);
        form_->Button1->setFont(bold);

        // A new watcher per case so `shown` and the recorded details belong to this press alone.
        AdviceWatcher watcher(form_.get());
        ASSERT_TRUE(LoadedBy([&] { form_->Button1Click(); }));
        const std::string what = std::string(c.hamlogFreq) + "/" + c.freq;
        EXPECT_EQ(watcher.shown, c.advice) << what;
        EXPECT_EQ(ui::IsConfirmed(form_->combo_Freq), !c.advice) << what;
        // Every press clears the Hamlog pick, whatever the case.
        EXPECT_FALSE(state_.HamlogPicked);
        EXPECT_FALSE(form_->Button1->font().bold());
        EXPECT_TRUE(form_->Button1->isEnabled());
        if (watcher.shown) {
            EXPECT_EQ(watcher.title, "確認");
            EXPECT_EQ(watcher.text,
                      "ＣＷモードのときは０.１ＫＨｚ単位の記述を推奨します。\n\n"
                      "変更が必要なときはKumovi投稿画面で０.１ＫＨｚ単位を追記して下さい。     \n");
            EXPECT_EQ(watcher.icon, QMessageBox::Question);
            EXPECT_EQ(watcher.buttons, 1);
            EXPECT_EQ(watcher.offset, QPoint(200, 200));
        }
    }
}

// The first press uses the Hamlog texts ("7.0125", no advice) and clears the pick; the second
// press then uses the fields, "7012" with mode index 2, and gets the advice.
TEST_F(PostingRoadTest, PressAfterAHamlogPickUsesTheFieldsNext) {
    form_->combo_Freq->setEditText("7012");
    form_->combo_MODE->setCurrentIndex(2);
    state_.HamlogPicked = true;
    state_.HamlogModeText = "CW";
    state_.HamlogFreqText = "7.0125";
    for (const bool advice : {false, true}) {
        AdviceWatcher watcher(form_.get());
        ASSERT_TRUE(LoadedBy([&] { form_->Button1Click(); }));
        EXPECT_EQ(watcher.shown, advice);
    }
}

TEST_F(PostingRoadTest, PageDumpKeepsTheLatestTwoPagesForTheOwnerOnly) {
    const std::filesystem::path folder = dir_.filePath("dump").toStdString();
    std::filesystem::create_directory(folder);
    // The dump folder is set before any page is loaded, so both pages that follow are written.
    form_->SetPageDumpFolder(folder);
    TypeSpot("7012.5", 5, 2);
    ASSERT_TRUE(LoadedBy([&] { form_->Button1Click(); }));
    ASSERT_TRUE(LoadedBy([&] { Js("document.getElementsByName('Submit')[0].click()"); }));

    const auto read = [](const std::filesystem::path& path) {
        QFile file(QString::fromStdString(path.string()));
        // An unreadable file yields an empty array, so the contains checks fail instead of the
        // test crashing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray backup = read(folder / "PeloDbg.bak");
    const QByteArray dump = read(folder / "PeloDbg.txt");
    // The backup is the posting page as read: the older form, no values yet.
    EXPECT_TRUE(backup.contains("<input type=password name=Password size=12 maxlength=16>"));
    EXPECT_FALSE(backup.contains("secret"));
    // The latest is the thank-you page, in code page 932.
    EXPECT_TRUE(dump.contains(QByteArray("\x93\x8A\x8D\x65", 4))); // 投稿
    for (const char* name : {"PeloDbg.txt", "PeloDbg.bak"}) {
        // Both files are checked; st_mode & 0777 keeps the permission bits, and 0600 means read
        // and write for the owner only.
        struct stat info {};
        ASSERT_EQ(stat((folder / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600) << name;
    }
}

} // namespace
} // namespace pelorin

int main(int argc, char* argv[]) {
    // The unknown host fails the same way on any machine, with or without a
    // name server: the engine's own resolver answers "not found" for it. The
    // engine takes its switches from the program's arguments too.
    std::vector<char*> arguments(argv, argv + argc);
    // The string must outlive the call below, since the argument list only points into it.
    std::string rule = "--host-resolver-rules=MAP pelorin-test.invalid ~NOTFOUND";
    arguments.push_back(rule.data());
    // The count excludes the trailing null that follows, as argc does for argv.
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return pelorin::testing::RunWebEngineTests(count, arguments.data());
}
