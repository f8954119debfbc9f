/*
 * Helpers for the browser tests. Standin runs the server as a child process and reads its base
 * address. RunScript and FieldValueAndColour run JavaScript in a page and wait for the answer.
 * HandledAfter waits for the adapter's documentHandled after an action. RunWebEngineTests prepares
 * googletest, the engine and the QApplication in the order they need.
 */
#include "web_test_support.h"

#include "web/qt/engine_environment.h"
#include "web/qt/posting_browser.h"
#include "web/qt/script_literal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QWebEnginePage>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/prctl.h>

namespace pelorin::testing {

Standin::Standin(const QStringList& options) {
    process_.setProgram(QStringLiteral(KUMOVI_STANDIN_PATH));
    // Port 0 lets the system choose a free port. The first line the process prints is taken as the
    // base address.
    process_.setArguments(QStringList{"--port", "0"} + options);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // Ends with the test process even when that one aborts.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start();
    // If the process does not start within 5 s, base_ stays empty, and tests check for that with
    // Base().isEmpty().
    if (!process_.waitForStarted(5000))
        return;
    QElapsedTimer timer;
    timer.start();
    // Waits about 5 s, in 200 ms steps, for a whole line. If none comes, base_ ends up empty.
    while (!process_.canReadLine() && timer.elapsed() < 5000)
        process_.waitForReadyRead(200);
    base_ = QString::fromLatin1(process_.readLine()).trimmed();
}

Standin::~Standin() {
    if (process_.state() != QProcess::NotRunning) {
        // Asks the process to end first, and kills it if it has not finished after 3 s.
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(1000);
    }
}

QByteArray Standin::Submissions() const {
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(base_ + "/kumovi/submissions")));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Gives up after 5 s and returns whatever the reply had read by then, which may be empty.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

quint16 ClosedPort() {
    QTcpServer server;
    // Binds a free local port and then releases it, so nothing listens on the port returned; 0
    // means binding failed.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

QVariant RunScript(QWebEnginePage* page, const QString& script) {
    // Shared with the callback, which may still come after the wait gave up.
    struct Answer {
        QVariant value;
        bool done = false;
        QEventLoop loop;
    };
    // If the 5 s wait gives up, a late callback still writes into this live Answer rather than
    // into a finished frame.
    const auto answer = std::make_shared<Answer>();
    page->runJavaScript(script, [answer](const QVariant& value) {
        answer->value = value;
        answer->done = true;
        answer->loop.quit();
    });
    // On timeout the loop quits and an invalid QVariant is returned.
    QTimer::singleShot(5000, &answer->loop, &QEventLoop::quit);
    if (!answer->done)
        answer->loop.exec();
    return answer->value;
}

QStringList FieldValueAndColour(QWebEnginePage* page, const QString& name) {
    // The name goes in as a script literal, so quotes in it cannot break the script.
    return RunScript(page, QString("(function(){ var e = document.getElementsByName(%1)[0];"
                                   " return [e.value, getComputedStyle(e).backgroundColor]; })()")
                               .arg(browser::ScriptStringLiteral(name)))
        .toStringList();
}

bool HandledAfter(browser::PostingBrowser* browser, const std::function<void()>& action,
                  bool* prefilled) {
    QSignalSpy handled(browser, &browser::PostingBrowser::documentHandled);
    action();
    // Waits 15 s for the document to be handled; on timeout prefilled is left as it was.
    if (!handled.wait(15000))
        return false;
    // The signal's second argument says whether the page was filled.
    if (prefilled)
        *prefilled = handled.first().at(1).toBool();
    return true;
}

int RunWebEngineTests(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing tests needs neither the engine nor QApplication, so it runs before either is set up.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // The engine is prepared before QApplication is constructed.
    browser::PrepareWebEngine();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace pelorin::testing
