/*
 * Drives PostingBrowser in a real QWebEngineView against a Standin server process. The tests check
 * that it fills the posting page with the spot from the takeSnapshot hook, colours each field,
 * dumps the page it read and shows its own notes when something fails. The fixture builds the
 * adapter with hooks that count snapshots, give a dump folder and decide whether a new window may
 * open. Load navigates and waits for documentHandled, whose second argument says whether the page
 * was prefilled. Further tests cover origin comparison, redirect trust, page-size limits and
 * script literals.
 */
#include "text/cp932_codec.h"
#include "web/qt/posting_browser.h"
#include "web/qt/script_literal.h"
#include "web_test_support.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace pelorin::browser {
namespace {

using pelorin::testing::kLightGreen;
using pelorin::testing::kYellow;
using pelorin::testing::RunScript;
using pelorin::testing::Standin;

TEST(SameOrigin, ComparesSchemeHostAndPort) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8631/kumovi/submit.asp", "http://127.0.0.1:8631/other?x", true},
        {"http://Example.COM/a", "http://example.com:80/b", true},
        {"http://127.0.0.1:8632/kumovi/submit.asp", "http://127.0.0.1:8631/kumovi/submit.asp",
         false},
        {"https://127.0.0.1:8631/", "http://127.0.0.1:8631/", false},
        {"http://localhost:8631/", "http://127.0.0.1:8631/", false},
        {"about:blank", "about:blank", false},
        {"", "http://127.0.0.1:8631/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameOrigin(QUrl(c.a), QUrl(c.b)), c.same) << c.a << " " << c.b;
}

// A web view with the adapter, as the main window holds it.
class PostingBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A Standin that failed to start or to report its address has an empty Base, and every
        // load in the test would fail.
        ASSERT_FALSE(standin_.Base().isEmpty());
        // Each spot field is a value with a flag. In the filled page a true flag shows as
        // kLightGreen and a false one as kYellow, as the colour checks in
        // FillsThePostingPageWithTheSpot and ClosedListsShowTheColourOfTheirSelectedOption show.
        spot_.callsign = {"JA1ABC", true};
        spot_.frequency = {"7012.5", true};
        spot_.operatingStyle = {"移動運用", false};
        spot_.mode = {"CW", true};
        spot_.location = {"東京都港区", false};
        // The comment holds quotes, angle brackets and an ampersand to show that they reach the
        // field as text and not as markup.
        spot_.comment = {"599 \"QRP\" <5W> & more", true};
        spot_.password = {"secret", true};
        PostingBrowserHooks hooks;
        // The adapter compares loaded pages against this address;
        // LeavesPagesOfAnotherOriginUntouched shows that a page from another port is not filled.
        hooks.postingPageAddress = [this] { return standin_.PostingPage(); };
        // snapshots_ counts how often the adapter reads the spot; tests use it to show that no
        // spot was read for a page left alone.
        hooks.takeSnapshot = [this] {
            ++snapshots_;
            return spot_;
        };
        // Returning nullopt would turn dumping off. Nothing here clears dumping_, so every handled
        // page is dumped into dumpDir_.
        hooks.dumpFolder = [this]() -> std::optional<std::filesystem::path> {
            if (!dumping_)
                return std::nullopt;
            return dumpDir_.path().toStdString();
        };
        // The hook's answer is allowNewWindow_. Per NewWindowsOnlyWhenAllowed, 0 refuses, and 1 or
        // -1 opens a window.
        hooks.allowNewWindow = [this] {
            ++newWindowRequests_;
            return allowNewWindow_;
        };
        view_.resize(900, 700);
        // The adapter gets the view and the stop button as pointers, and keeps the button enabled
        // only while a load runs.
        browser_ = std::make_unique<PostingBrowser>(&view_, &stop_, hooks);
    }

    void TearDown() override {
        // Windows opened for new-window requests are top-level widgets named NewBrowserWindow.
        // Deleting them keeps them from piling up and from counting in a later test's newWindows.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "NewBrowserWindow")
                delete w;
        }
    }

    // Loads an address and waits until the adapter is done with the document.
    bool Load(const QString& address, bool* prefilled = nullptr) {
        // HandledAfter sets up its spy before running the action, so a documentHandled emitted
        // during Navigate is still caught.
        return testing::HandledAfter(
            browser_.get(), [&] { browser_->Navigate(address); }, prefilled);
    }

    QVariant Js(const QString& script) { return RunScript(view_.page(), script); }
    // The latest dump, back in UTF-8.
    std::string Dump() const {
        // The dump is written in CP932 and converted here so that tests can search it for UTF-8
        // literals. A missing or unreadable file gives an empty string.
        QFile file(dumpDir_.filePath("PeloDbg.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return text::Cp932ToUtf8(file.readAll().toStdString());
    }
    QStringList Field(const QString& name) {
        // Returns the field's value and then its computed background colour, so tests compare it
        // against {value, colour}.
        return testing::FieldValueAndColour(view_.page(), name);
    }

    Standin standin_;
    QWebEngineView view_;
    QPushButton stop_;
    web::SpotSnapshot spot_;
    // Declared after view_ and stop_, so it is destroyed before the widgets it points to.
    std::unique_ptr<PostingBrowser> browser_;
    int snapshots_ = 0;
    bool dumping_ = true;
    QTemporaryDir dumpDir_;
    // Zero refuses new windows unless a test sets another value.
    int allowNewWindow_ = 0;
    int newWindowRequests_ = 0;
};

TEST_F(PostingBrowserTest, FillsThePostingPageWithTheSpot) {
    bool prefilled = false;
    ASSERT_TRUE(Load(standin_.PostingPage(), &prefilled));
    EXPECT_TRUE(prefilled);
    // The stop button is off again once the document has been handled.
    EXPECT_FALSE(stop_.isEnabled());

    EXPECT_EQ(Field("CallSignTo"), QStringList({"JA1ABC", kLightGreen}));
    EXPECT_EQ(Field("Frequency"), QStringList({"7012.5", kLightGreen}));
    EXPECT_EQ(Field("QTH"), QStringList({"東京都港区", kYellow}));
    EXPECT_EQ(Field("Comments"), QStringList({"599 \"QRP\" <5W> & more", kLightGreen}));
    EXPECT_EQ(Field("Password"), QStringList({"secret", kLightGreen}));
    EXPECT_EQ(Field("QTHFrom").value(0), ""); // the reporter's own field is left alone
    // The select lists are checked by the text of the selected option, not by its value.
    EXPECT_EQ(Js("document.getElementsByName('OperationMode')[0].selectedOptions[0].text"),
              "移動運用");
    EXPECT_EQ(Js("document.getElementsByName('Mode')[0].selectedOptions[0].text"), "CW");

    EXPECT_TRUE(browser_->ShowsPrefilledPostingPage());

    // The dump holds the page as read, in the older form, before any value.
    const std::string dumped = Dump();
    EXPECT_NE(dumped.find("<input type=text name=QTH size=40 maxlength=80>"), std::string::npos);
    EXPECT_EQ(dumped.find("JA1ABC"), std::string::npos);
    // One load gives exactly one snapshot; the spot is read when the page completes and not again.
    EXPECT_EQ(snapshots_, 1);
}

// Changing spot_ between two loads and seeing the new value shows that the snapshot is taken on
// each load and not kept from the first.
TEST_F(PostingBrowserTest, TakesTheSpotWhenThePageCompletes) {
    ASSERT_TRUE(Load(standin_.PostingPage()));
    spot_.callsign = {"JA2XYZ", false};
    ASSERT_TRUE(Load(standin_.PostingPage()));
    EXPECT_EQ(Field("CallSignTo"), QStringList({"JA2XYZ", kYellow}));
}

TEST_F(PostingBrowserTest, LeavesPagesOfAnotherOriginUntouched) {
    // A second Standin listens on a port the system chose for it. Its page has the same markup but
    // another origin.
    Standin other;
    ASSERT_FALSE(other.Base().isEmpty());
    bool prefilled = true;
    ASSERT_TRUE(Load(other.PostingPage(), &prefilled));
    EXPECT_FALSE(prefilled);
    for (const char* name : {"CallSignTo", "QTH", "Comments", "Password"})
        EXPECT_EQ(Field(name).value(0), "") << name;
    // The search returns -1 when neither of the rewrite's marking patterns appears in the body.
    EXPECT_EQ(Js("document.body.innerHTML.search(/3fff3f|background:yellow/)"), -1);
    EXPECT_EQ(snapshots_, 0);
    EXPECT_FALSE(browser_->ShowsPrefilledPostingPage());
    // The dump still shows what was loaded: the way to see why nothing was filled.
    EXPECT_NE(Dump().find("name=Password"), std::string::npos);
}

TEST_F(PostingBrowserTest, FailedNavigationShowsTheProgramsNoteNotTheEngines) {
    QSignalSpy failed(browser_.get(), &PostingBrowser::loadFailed);
    // ClosedPort gives a port with no listener, so the load fails with a refused connection.
    const QString address =
        QString("http://127.0.0.1:%1/kumovi/submit.asp").arg(testing::ClosedPort());
    bool prefilled = true;
    ASSERT_TRUE(Load(address, &prefilled));
    EXPECT_FALSE(prefilled);
    EXPECT_FALSE(stop_.isEnabled());
    // An empty body shows that the engine's own error page was not shown.
    EXPECT_EQ(Js("document.body ? document.body.innerText : ''"), "");
    ASSERT_EQ(failed.size(), 1);
    // failed[0][1] is the signal's second argument, the reason text. It starts with the reason for
    // a refused connection.
    EXPECT_TRUE(failed[0][1].toString().startsWith("接続を拒否されました"));
    EXPECT_TRUE(browser_->NoteText().contains(address));
    auto* note = view_.findChild<QWidget*>("BrowserNote");
    ASSERT_NE(note, nullptr);
    // The note covers the whole view.
    EXPECT_EQ(note->geometry(), view_.rect());

    // The next navigation takes the note away.
    ASSERT_TRUE(Load(standin_.PostingPage()));
    EXPECT_EQ(browser_->NoteText(), "");
    // The count is still one, because the later successful load emitted no failure.
    EXPECT_EQ(failed.size(), 1);
}

// The out-of-memory killer ends a renderer this way: the view goes blank,
// and the note says why and how to get the page back.
TEST_F(PostingBrowserTest, AKilledRendererLeavesANoteAndKumoviBringsThePageBack) {
    ASSERT_TRUE(Load(standin_.PostingPage()));
    // The renderer's process id is only known once a page is loaded, and it must be positive
    // before it can be killed.
    const qint64 renderer = view_.page()->renderProcessPid();
    ASSERT_GT(renderer, 0);
    QSignalSpy ended(view_.page(), &QWebEnginePage::renderProcessTerminated);
    // SIGKILL cannot be caught, so the renderer dies at once, and the page reports it through
    // renderProcessTerminated.
    ASSERT_EQ(::kill(static_cast<pid_t>(renderer), SIGKILL), 0);
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_TRUE(browser_->NoteText().startsWith("ページを表示できなくなりました\n"));
    EXPECT_TRUE(browser_->NoteText().contains(standin_.PostingPage()));
    EXPECT_TRUE(browser_->NoteText().contains("メモリ不足"));

    bool prefilled = false;
    // A new navigation brings the page back filled and clears the note.
    ASSERT_TRUE(Load(standin_.PostingPage(), &prefilled));
    EXPECT_TRUE(prefilled);
    EXPECT_EQ(browser_->NoteText(), "");
}

TEST_F(PostingBrowserTest, NoteOfTheCallerGoesWithTheNextNavigation) {
    browser_->ShowNote("投稿先が設定されていません",
                       "設定画面で投稿先のアドレスを入れてください。");
    // NoteText is the title and the body joined by one newline.
    EXPECT_EQ(browser_->NoteText(),
              "投稿先が設定されていません\n設定画面で投稿先のアドレスを入れてください。");
    ASSERT_TRUE(Load(standin_.PostingPage()));
    EXPECT_EQ(browser_->NoteText(), "");
}

TEST_F(PostingBrowserTest, StopStateFollowsTheLoad) {
    EXPECT_FALSE(stop_.isEnabled());
    bool enabledWhileLoading = false;
    // The button state is recorded inside loadStarted, while the load is still running; a check
    // made after Load returns would only ever see it disabled.
    QObject::connect(view_.page(), &QWebEnginePage::loadStarted, &stop_,
                     [&] { enabledWhileLoading = stop_.isEnabled(); });
    ASSERT_TRUE(Load(standin_.PostingPage()));
    EXPECT_TRUE(enabledWhileLoading);
    EXPECT_FALSE(stop_.isEnabled());
}

TEST_F(PostingBrowserTest, StopEndsTheLoadBeforeItFillsAndSaysNothing) {
    QSignalSpy failed(browser_.get(), &PostingBrowser::loadFailed);
    // Stopping from inside loadStarted ends the load before the page can complete, so no snapshot
    // is taken.
    QObject::connect(view_.page(), &QWebEnginePage::loadStarted, browser_.get(),
                     [&] { browser_->Stop(); });
    bool prefilled = true;
    ASSERT_TRUE(Load(standin_.PostingPage(), &prefilled));
    EXPECT_FALSE(prefilled);
    EXPECT_FALSE(stop_.isEnabled());
    EXPECT_EQ(snapshots_, 0);
    // A load ended through Stop emits no loadFailed and leaves no note.
    EXPECT_EQ(failed.size(), 0);
    EXPECT_EQ(browser_->NoteText(), "");
}

TEST_F(PostingBrowserTest, NewWindowsOnlyWhenAllowed) {
    // Counts only the visible top-level windows named NewBrowserWindow.
    const auto newWindows = [] {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            count += w->objectName() == "NewBrowserWindow" && w->isVisible();
        return count;
    };
    ASSERT_TRUE(Load(standin_.PostingPage()));
    // Clicking a _blank link from script makes the page ask for a new window, and that request
    // goes through the allowNewWindow hook.
    const QString openLink =
        "var a = document.createElement('a'); a.href = 'search.asp?CallSignTo=JA1ABC';"
        "a.target = '_blank'; document.body.appendChild(a); a.click();";

    // Allowed windows stay open until TearDown, so each round compares against the counts taken
    // just before it.
    for (const int allow : {0, 1, -1}) {
        allowNewWindow_ = allow;
        const int requestsBefore = newWindowRequests_;
        const int windowsBefore = newWindows();
        Js(openLink);
        // First waits until the hook has been asked, then pauses briefly so that an allowed window
        // can appear before the windows are counted.
        QTRY_VERIFY_WITH_TIMEOUT(newWindowRequests_ > requestsBefore, 10000);
        QTest::qWait(50);
        EXPECT_EQ(newWindows() - windowsBefore, allow == 0 ? 0 : 1) << allow;
    }
}

TEST_F(PostingBrowserTest, ClosedListsShowTheColourOfTheirSelectedOption) {
    ASSERT_TRUE(Load(standin_.PostingPage()));
    const auto listColour = [&](const char* name) {
        return Js(QString("getComputedStyle(document.getElementsByName('%1')[0]).backgroundColor")
                      .arg(name))
            .toString();
    };
    const auto optionColour = [&](const char* name, int index) {
        return Js(QString("getComputedStyle(document.getElementsByName('%1')[0].options[%2])"
                          ".backgroundColor")
                      .arg(name)
                      .arg(index))
            .toString();
    };
    // Option 0 serves as the reference for an unmarked option's colour.
    const QString plain = optionColour("Mode", 0);
    EXPECT_NE(plain, kLightGreen);
    // A closed list takes the colour of its selected option: the operating style's flag is false,
    // so yellow; the mode's is true, so light green.
    EXPECT_EQ(listColour("OperationMode"), kYellow);
    EXPECT_EQ(listColour("Mode"), kLightGreen);
    // The open list still shows which option carries the colour.
    EXPECT_EQ(optionColour("Mode", 2), kLightGreen);
    EXPECT_EQ(optionColour("Mode", 3), plain);
    // The page's text is the rewrite's alone.
    EXPECT_EQ(Js("document.body.innerHTML.indexOf('background-color')"), -1);

    // A choice made on the page shows as well.
    Js("var m = document.getElementsByName('Mode')[0]; m.selectedIndex = 1;"
       "m.dispatchEvent(new Event('change', {bubbles: true}));");
    // Selecting option 1 and firing a change event gives the list the unmarked option's colour.
    EXPECT_EQ(listColour("Mode"), plain);
}

// option is the Standin switch that makes the old address redirect to moved's page in a given way.
// trusted says whether the landing page should be filled.
struct RedirectCase {
    const char* name;
    const char* option;
    bool trusted;
};

class PostingBrowserRedirectTest : public PostingBrowserTest,
                                   public ::testing::WithParamInterface<RedirectCase> {};

// The posting address moved: only a redirect of the server carries the trust.
TEST_P(PostingBrowserRedirectTest, OnlyAServerRedirectIsFollowed) {
    Standin moved;
    ASSERT_FALSE(moved.Base().isEmpty());
    // old redirects to moved's posting page, which is on another port and so has another origin.
    Standin old({GetParam().option, moved.PostingPage()});
    ASSERT_FALSE(old.Base().isEmpty());
    QString posting = old.PostingPage();
    // The fixture's adapter is destroyed before a new one is built, whose posting address is old's
    // page. dumpFolder and allowNewWindow are not set here.
    browser_ = nullptr;
    PostingBrowserHooks hooks;
    // The hook captures posting by reference, so it reads the variable as it is when called.
    hooks.postingPageAddress = [&] { return posting; };
    hooks.takeSnapshot = [this] {
        ++snapshots_;
        return spot_;
    };
    browser_ = std::make_unique<PostingBrowser>(&view_, &stop_, hooks);

    const auto loadLanded = [&] {
        // A script or refresh redirect completes its own page first.
        return QTest::qWaitFor(
            [&] {
                // The page has landed once the view shows moved's page and its document has
                // finished loading.
                return view_.url().toString() == moved.PostingPage() &&
                       Js("document.readyState") == "complete";
            },
            15000);
    };
    bool prefilled = false;
    ASSERT_TRUE(Load(posting, &prefilled));
    ASSERT_TRUE(loadLanded());
    // A short wait after landing gives the adapter time to fill a trusted page before the checks
    // run.
    QTest::qWait(300);
    const QString password = GetParam().trusted ? "secret" : "";
    EXPECT_EQ(Field("Password").value(0), password);
    EXPECT_EQ(browser_->ShowsPrefilledPostingPage(), GetParam().trusted);
    // The untrusted cases must hold the password nowhere in the markup, not just leave it out of
    // the field.
    EXPECT_EQ(Js("document.body.innerHTML.indexOf('secret')") != -1, GetParam().trusted);

    // Later loads in the same view keep the trust, or the lack of it.
    const auto follow = [&](const QString& address) {
        // filled starts as the opposite of the expected answer, so a handler that never wrote it
        // makes the check fail.
        bool filled = !GetParam().trusted;
        EXPECT_TRUE(testing::HandledAfter(
            browser_.get(), [&] { Js(QString("location.href = '%1'").arg(address)); }, &filled));
        return filled;
    };
    EXPECT_EQ(follow(moved.PostingPage() + "?again=1"), GetParam().trusted);
    // The program's next navigation starts afresh: no redirect, no trust.
    ASSERT_TRUE(Load(moved.PostingPage(), &prefilled));
    EXPECT_FALSE(prefilled);
    EXPECT_FALSE(follow(moved.PostingPage() + "?again=2"));
}

// Each test is named after RedirectCase::name.
INSTANTIATE_TEST_SUITE_P(
    Redirects, PostingBrowserRedirectTest,
    ::testing::Values(RedirectCase{"ServerRedirect", "--posting-redirect", true},
                      RedirectCase{"ScriptRedirect", "--posting-script-redirect", false},
                      RedirectCase{"RefreshRedirect", "--posting-refresh-redirect", false}),
    [](const ::testing::TestParamInfo<RedirectCase>& param) { return param.param.name; });

// Posting pages far larger than a real one, served by the stand-in.
class LargePostingPageTest : public PostingBrowserTest {
protected:
    // The stand-in's posting form, then `copies` of the markers' inputs and
    // filler up to `bodyLength` characters. Both lie in a comment, which the
    // rewrite reads like any text but the engine need not lay out.
    std::unique_ptr<Standin> ServePage(int copies, qsizetype bodyLength) {
        Standin plain;
        QNetworkAccessManager manager;
        QEventLoop loop;
        // Fetches the normal posting page from a plain Standin by running a local event loop until
        // the reply finishes.
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(plain.PostingPage())));
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        std::string page = text::Cp932ToUtf8(reply->readAll().toStdString());
        delete reply;
        const std::string block =
            "<p><input name=QTH size=4><input name=Comments size=4><input type=password "
            "name=Password size=4>　kHz</p>\n";
        std::string extra = "<!--\n";
        for (int i = 0; i < copies; ++i)
            extra += block;
        const std::string filler = "0123456789 abcdefghij ABCDEFGHIJ 0123456789 東京都港区\n";
        // page.size() counts UTF-8 bytes. Each filler line is 60 bytes: 44 ASCII characters, 5
        // Japanese characters at 3 bytes each, and the newline. A bodyLength of 0 adds no filler.
        while (static_cast<qsizetype>(page.size() + extra.size()) < bodyLength)
            extra += filler;
        extra += "-->\n";
        extra += "<p id=last>END</p>\n";
        // Inserted before the last </body>, so the extra stays inside the body and p#last is its
        // final element.
        page.insert(page.rfind("</body>"), extra);
        QFile file(pages_.filePath("page.html"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(text::Utf8ToCp932(page)));
        file.close();
        auto standin =
            std::make_unique<Standin>(QStringList{"--posting-page-file", file.fileName()});
        posting_ = standin->PostingPage();
        // The fixture's adapter is destroyed before a new one is built. Its dump folder hook
        // always returns dumpDir_, so a page left unfilled is still dumped.
        browser_ = nullptr;
        PostingBrowserHooks hooks;
        hooks.postingPageAddress = [this] { return posting_; };
        hooks.takeSnapshot = [this] {
            ++snapshots_;
            return spot_;
        };
        hooks.dumpFolder = [this]() -> std::optional<std::filesystem::path> {
            return dumpDir_.path().toStdString();
        };
        browser_ = std::make_unique<PostingBrowser>(&view_, &stop_, hooks);
        // The caller must keep the returned Standin alive while the page is loaded.
        return standin;
    }

    // This is a JavaScript string length, so it counts UTF-16 units of the body as the engine
    // serialises it.
    qsizetype BodyLength() { return Js("document.body.innerHTML.length").toLongLong(); }

    QTemporaryDir pages_;
    QString posting_;
};

TEST_F(LargePostingPageTest, PageOverTheLimitIsLeftAsShownAndStillDumped) {
    // The page is padded to 5/4 of kPrefillBodyLimit, so it is over the limit.
    const auto standin = ServePage(1000, kPrefillBodyLimit * 5 / 4);
    bool prefilled = true;
    ASSERT_TRUE(Load(posting_, &prefilled));
    EXPECT_FALSE(prefilled);
    EXPECT_FALSE(browser_->ShowsPrefilledPostingPage());
    EXPECT_EQ(snapshots_, 0);
    EXPECT_EQ(Field("Password").value(0), "");
    EXPECT_EQ(Js("document.body.innerHTML.search(/3fff3f|background:yellow/)"), -1);

    // The dump holds the whole body, in the older form, in one piece.
    const qsizetype length = BodyLength();
    EXPECT_GT(length, kPrefillBodyLimit);
    const std::string dumped = Dump();
    EXPECT_GT(static_cast<qsizetype>(dumped.size()), kPrefillBodyLimit);
    EXPECT_NE(dumped.find("<input type=password name=Password size=12 maxlength=16>"),
              std::string::npos);
    EXPECT_NE(dumped.find("<p id=last>END</p>"), std::string::npos);
    // Two filler lines meet in this string, which shows the filler reached the dump uncut.
    EXPECT_NE(dumped.find("ABCDEFGHIJ 0123456789 東京都港区\n0123456789"), std::string::npos);
}

TEST_F(LargePostingPageTest, PageUnderTheLimitWithManyMarkersIsFilled) {
    // 20000 marker copies with no filler keep the body under the limit while putting a great many
    // Password inputs inside the comment.
    const auto standin = ServePage(20000, 0);
    bool prefilled = false;
    ASSERT_TRUE(Load(posting_, &prefilled));
    EXPECT_TRUE(prefilled);
    EXPECT_LE(BodyLength(), kPrefillBodyLimit * 2); // still grown by the rewrite
    EXPECT_EQ(Field("Password").value(0), "secret");
    // The form's own Password input is filled once and serialised with quotes by the engine.
    EXPECT_EQ(Js("document.body.innerHTML.split('name=\"Password\" value=\"secret\"').length - 1"),
              1);
    // Inside the comment the engine keeps the text as it was written. Finding value="secret" in
    // each of the 20000 copies shows that the rewrite adds it to every marker in the text,
    // including those in the comment.
    EXPECT_EQ(Js("document.body.innerHTML.split('name=Password value=\"secret\"').length - 1"),
              20000);
}

// Each text, with its quotes, backslashes, closing script tag, line and paragraph separators and
// NUL, must come back unchanged when its literal is evaluated.
TEST(ScriptStringLiteral, ReachesTheScriptUnchanged) {
    QWebEnginePage page;
    const QString texts[] = {
        "plain",
        "quote \" apostrophe ' backslash \\ slash </script>",
        QString("line\nfeed\r\ttab") + QChar(0x2028) + QChar(0x2029) + QChar(0),
        "東京都　港区 ＪＡ",
    };
    for (const QString& text : texts) {
        const QString literal = ScriptStringLiteral(text);
        // A raw U+2028 is not allowed to appear in the literal.
        EXPECT_FALSE(literal.contains(QChar(0x2028)));
        // The literal alone is run as the script, so the script's result is the string's value.
        EXPECT_EQ(RunScript(&page, literal).toString(), text);
    }
}

} // namespace
} // namespace pelorin::browser

int main(int argc, char* argv[]) {
    // RunWebEngineTests sets up googletest, then the engine, then QApplication.
    return pelorin::testing::RunWebEngineTests(argc, argv);
}
