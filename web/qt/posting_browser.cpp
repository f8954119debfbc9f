/*
 * Drives the main window's web view: load signals set the Stop button and the note, and each
 * finished main-frame document is read back by script and, when its origin is trusted, pre-filled.
 * The path is LoadingChanged, ReadDocument (a script in the isolated world), DocumentRead,
 * PreparePage on the one-thread pool, then WriteBack. A body too long to come back in one answer
 * takes DumpLongBody instead. Each asynchronous answer carries the load count taken when it was
 * asked and is dropped once loads_ has moved on. Each path ends by emitting documentHandled unless
 * the object is gone.
 */
#include "web/qt/posting_browser.h"

#include "web/qt/browser_note.h"
#include "web/qt/browser_page.h"
#include "web/qt/load_failure.h"
#include "web/qt/page_requests.h"
#include "web/qt/page_work.h"

#include <QAbstractButton>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <memory>

namespace pelorin::browser {
namespace {

// A long body is fetched in pieces of this many UTF-16 code units, so that
// no single answer holds the window's thread for long.
constexpr qsizetype kPieceLength = 1024 * 1024;

int DefaultPort(const QString& scheme) {
    if (scheme == QLatin1String("http"))
        return 80;
    if (scheme == QLatin1String("https"))
        return 443;
    return -1;
}

// The body's length always; the body itself when the pre-fill may take it.
// A longer body stays in the isolated world for the dump to fetch in pieces.
QString ReadScript(quint64 pass, bool keepLongBody) {
    // Sets the pass tag, then answers null when there is no body. A body of at most
    // kPrefillBodyLimit units comes back as [url, length, html]. A longer one comes back as [url,
    // length] and is kept in window.pelorinBody only when a dump will fetch it. For example, a
    // 5,000,000-unit body with a dump folder answers [url, 5000000].
    return QStringLiteral("(function () {"
                          "  if (!document.body) return null;"
                          "  window.pelorinPass = %1;"
                          "  var html = document.body.innerHTML;"
                          "  if (html.length <= %2) return [document.URL, html.length, html];"
                          "  if (%3) window.pelorinBody = html;"
                          "  return [document.URL, html.length];"
                          "})()")
        .arg(QString::number(pass), QString::number(kPrefillBodyLimit),
             keepLongBody ? QStringLiteral("true") : QStringLiteral("false"));
}

// One piece from `from`, never ending between the two halves of a surrogate
// pair; the kept body is let go with the last piece.
QString PieceScript(quint64 pass, qint64 from) {
    // Answers null when another read has replaced the pass or the body is gone. A piece whose last
    // unit is a high surrogate is cut one unit short, and the caller starts the next piece from
    // from + piece.size(), so that piece begins with the low half. Example: with from 0 and unit
    // 1048575 a high surrogate, the piece holds 1048575 units.
    return QStringLiteral(
               "(function () {"
               "  var html = window.pelorinBody;"
               "  if (window.pelorinPass !== %1 || typeof html !== 'string') return null;"
               "  var end = Math.min(html.length, %2 + %3);"
               "  if (end < html.length) {"
               "    var c = html.charCodeAt(end - 1);"
               "    if (c >= 0xD800 && c <= 0xDBFF) end--;"
               "  }"
               "  if (end >= html.length) delete window.pelorinBody;"
               "  return html.substring(%2, end);"
               "})()")
        .arg(QString::number(pass), QString::number(from), QString::number(kPieceLength));
}

QString FailureNoteBody(const QUrl& url, const QString& reason) {
    return url.toDisplayString() + QStringLiteral("\n\n") + reason +
           QStringLiteral("\n\n「Kumovi」ボタンを押すと、もう一度読み込みます。");
}

} // namespace

std::optional<Origin> OriginOf(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    return Origin{scheme.toStdString(), url.host().toLower().toStdString(),
                  url.port(DefaultPort(scheme))};
}

// Two addresses without an origin never match, because the first must have one.
bool SameOrigin(const QUrl& a, const QUrl& b) {
    const std::optional<Origin> origin = OriginOf(a);
    return origin && origin == OriginOf(b);
}

PostingBrowser::PostingBrowser(QWebEngineView* view, QAbstractButton* stopButton,
                               PostingBrowserHooks hooks, QObject* parent)
    : QObject(parent), view_(view), stop_(stopButton), hooks_(std::move(hooks)) {
    // The program's own page takes the place of the view's page, shares the view's profile and is
    // parented to the view.
    auto* page = new BrowserPage(view->page()->profile(), hooks_.allowNewWindow, view);
    // A failed navigation shows no error page of the engine; the note says it.
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    view->setPage(page);
    stop_->setEnabled(false);
    note_ = new BrowserNote(view);
    // With one thread, work items run in the order they were started. A long body's appends and
    // its final dump, and each PreparePage, therefore never overlap.
    work_.setMaxThreadCount(1);

    // Only main-frame requests feed the trust. A request whose address has no origin counts as not
    // the program's own, so it ends the following of redirects.
    PageRequests::Of(page)->AddListener(this, [this](QWebEngineUrlRequestInfo& info) {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        if (const std::optional<Origin> origin = OriginOf(info.requestUrl()))
            trust_.MainFrameRequest(*origin, IsProgramNavigation(info));
        else
            trust_.MainFrameRequest({}, false);
    });

    connect(page, &QWebEnginePage::loadStarted, this, &PostingBrowser::LoadStarted);
    // At 100 the button is left alone; LoadingChanged disables it when the load ends.
    connect(page, &QWebEnginePage::loadProgress, this, [this](int progress) {
        if (progress < 100)
            stop_->setEnabled(true);
    });
    connect(page, &QWebEnginePage::loadingChanged, this, &PostingBrowser::LoadingChanged);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &PostingBrowser::RendererEnded);
}

PostingBrowser::~PostingBrowser() {
    // Answers of the work still running are queued to this object and go
    // with it.
    work_.clear();
    // Blocks until the item running now ends; clear has already removed the items still queued.
    work_.waitForDone();
}

void PostingBrowser::Navigate(const QString& address) {
    // Armed before the load, so that the load's first main-frame request is taken as the program's
    // own.
    trust_.ProgramNavigationStarted();
    view_->load(QUrl(address));
}

void PostingBrowser::Stop() {
    // The button's enabled state stands for "a load is running", so a stop is sent only then.
    if (stop_->isEnabled())
        view_->stop();
    stop_->setEnabled(false);
}

void PostingBrowser::ShowNote(const QString& title, const QString& body) {
    note_->Show(title, body);
}

void PostingBrowser::ClearNote() {
    note_->Clear();
}

QString PostingBrowser::NoteText() const {
    return note_->Text();
}

bool PostingBrowser::ShowsPrefilledPostingPage() const {
    // loads_ is incremented before any fill, so a filled load is at least 1 and 0 can mean none.
    // Any new load makes the two differ.
    return prefilledLoad_ != 0 && prefilledLoad_ == loads_;
}

void PostingBrowser::RendererEnded(QWebEnginePage::RenderProcessTerminationStatus status) {
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    // The view goes blank; without a note the user would not know why.
    stop_->setEnabled(false);
    const QString reason = status == QWebEnginePage::KilledTerminationStatus
                               ? QStringLiteral("ページを表示する処理が止められました"
                                                "（メモリ不足など）。")
                               : QStringLiteral("ページを表示する処理が異常終了しました。");
    note_->Show(QStringLiteral("ページを表示できなくなりました"),
                FailureNoteBody(view_->page()->url(), reason));
}

void PostingBrowser::LoadStarted() {
    // Incremented first: from here on, every answer tagged with an older load is dropped.
    ++loads_;
    stop_->setEnabled(true);
    note_->Clear();
    emit navigationStarted(view_->page()->requestedUrl());
}

void PostingBrowser::LoadingChanged(const QWebEngineLoadingInfo& info) {
    const QUrl url = info.url();
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // A stopped load neither reads its document nor ends the trust stage.
        stop_->setEnabled(false);
        emit documentHandled(url, false);
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        stop_->setEnabled(false);
        // NavigationEnded only idles the stage; the landed origin is kept, so the read that
        // follows, and later loads, can still be trusted.
        trust_.NavigationEnded();
        ReadDocument(url, true);
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        break;
    }
    stop_->setEnabled(false);
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
        // The service's own page says what went wrong; it is never filled.
        trust_.NavigationEnded();
        emit httpErrorShown(url, info.errorCode());
        // The error page is read so it can be dumped, but with mayPrefill false.
        ReadDocument(url, false);
        return;
    }
    // When IsQuietFailure holds for the code, there is no note, no loadFailed and no end of the
    // trust stage, only documentHandled.
    if (!IsQuietFailure(info.errorCode())) {
        trust_.NavigationEnded();
        const QString reason = QString::fromStdString(LoadFailureReason(info.errorCode())) +
                               QStringLiteral(" (") + info.errorString() + QStringLiteral(")");
        note_->Show(QStringLiteral("ページを開けませんでした"), FailureNoteBody(url, reason));
        emit loadFailed(url, reason);
    }
    emit documentHandled(url, false);
}

void PostingBrowser::ReadDocument(const QUrl& url, bool mayPrefill) {
    // The pass is left in the page by the read script. The load count is kept to spot a later
    // navigation.
    const quint64 pass = ++passes_;
    const quint64 load = loads_;
    // The folder is asked for once per read, and that same folder decides both whether a long body
    // is kept and where it is dumped.
    const std::optional<std::filesystem::path> dumpFolder =
        hooks_.dumpFolder ? hooks_.dumpFolder() : std::nullopt;
    QPointer<PostingBrowser> self(this);
    view_->page()->runJavaScript(
        ReadScript(pass, dumpFolder.has_value()), QWebEngineScript::ApplicationWorld,
        [self, url, pass, load, mayPrefill, dumpFolder](const QVariant& answer) {
            if (!self)
                return;
            if (!self->IsCurrent(load)) {
                emit self->documentHandled(url, false);
                return;
            }
            self->DocumentRead(url, answer, pass, mayPrefill, dumpFolder);
        });
}

void PostingBrowser::DocumentRead(const QUrl& url, const QVariant& answer, quint64 pass,
                                  bool mayPrefill,
                                  const std::optional<std::filesystem::path>& dumpFolder) {
    const QVariantList document = answer.toList();
    // A null answer (no body) or a malformed one ends as not filled.
    if (answer.typeId() != QMetaType::QVariantList || document.size() < 2) {
        emit documentHandled(url, false);
        return;
    }
    const qint64 length = document[1].toLongLong();
    // A body longer than the limit never came back inline. It is fetched in pieces only when
    // dumping, because ReadScript kept it in the page only then.
    if (length > kPrefillBodyLimit || document.size() < 3) {
        // Left as the engine shows it; only the dump still takes it.
        if (dumpFolder)
            DumpLongBody(url, pass, length, *dumpFolder);
        else
            emit documentHandled(url, false);
        return;
    }
    PageWork work{document[2].toString(), std::nullopt, dumpFolder, pass};
    // The document's own address came with its body, so the origin checked
    // is that of the very text that was read.
    const QUrl documentUrl(document[0].toString());
    const QUrl posting = hooks_.postingPageAddress ? QUrl(hooks_.postingPageAddress()) : QUrl();
    if (mayPrefill && trust_.Trusts(OriginOf(documentUrl), OriginOf(posting)))
        work.spot = hooks_.takeSnapshot ? hooks_.takeSnapshot() : web::SpotSnapshot{};

    // The same count ReadDocument took, since its callback checked IsCurrent. WriteBack uses it to
    // drop the script when a load started while the work ran.
    const quint64 load = loads_;
    // PreparePage runs on the work thread. Its script is posted back queued to this object's
    // thread, where runJavaScript is called.
    work_.start([this, work = std::move(work), url, load] {
        const QString script = PreparePage(work);
        QMetaObject::invokeMethod(
            this, [this, url, load, script] { WriteBack(url, load, script); },
            Qt::QueuedConnection);
    });
}

void PostingBrowser::DumpLongBody(const QUrl& url, quint64 pass, qint64 length,
                                  const std::filesystem::path& folder) {
    // Touched by the work thread only, in the order the pieces arrive.
    auto body = std::make_shared<std::string>();
    // The function captures its own shared pointer to reach the next piece. Each ending path sets
    // it to null so the pair is freed.
    auto fetch = std::make_shared<std::function<void(qint64)>>();
    const quint64 load = loads_;
    QPointer<PostingBrowser> self(this);
    *fetch = [self, fetch, body, url, pass, length, folder, load](qint64 from) {
        self->view_->page()->runJavaScript(
            PieceScript(pass, from), QWebEngineScript::ApplicationWorld,
            [self, fetch, body, url, length, folder, load, from](const QVariant& answer) {
                if (!self) {
                    *fetch = nullptr;
                    return;
                }
                const QString piece = answer.toString();
                // Stops when a load started, when the script answered null (pass replaced or body
                // gone), or when a piece is empty, which would not advance.
                if (!self->IsCurrent(load) || answer.isNull() || piece.isEmpty()) {
                    *fetch = nullptr; // ends the cycle through the shared function
                    emit self->documentHandled(url, false);
                    return;
                }
                // The append is queued on the one thread in arrival order; the next fetch does not
                // wait for it.
                self->work_.start([body, piece] { body->append(piece.toStdString()); });
                // Example: for length 2500000 the pieces are 1048576, 1048576 and 402848 units,
                // and next reaches length after the third.
                const qint64 next = from + piece.size();
                if (next < length) {
                    (*fetch)(next);
                    return;
                }
                *fetch = nullptr;
                // The destructor waits for running work and removes queued items, so the raw
                // pointer outlives the work item. The queued emit uses browser as its context, so
                // it is dropped if the object has gone.
                PostingBrowser* browser = self.data();
                // Queued after every append, so the whole body is there when DumpBody runs.
                browser->work_.start([browser, body, folder, url] {
                    DumpBody(*body, folder);
                    QMetaObject::invokeMethod(
                        browser, [browser, url] { emit browser->documentHandled(url, false); },
                        Qt::QueuedConnection);
                });
            });
    };
    (*fetch)(0);
}

void PostingBrowser::WriteBack(const QUrl& url, quint64 load, const QString& script) {
    // The script is empty when there was no spot to fill. view_ becomes null when the view has
    // been destroyed.
    if (script.isEmpty() || !IsCurrent(load) || !view_) {
        emit documentHandled(url, false);
        return;
    }
    QPointer<PostingBrowser> self(this);
    view_->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                 [self, url, load](const QVariant& written) {
                                     if (!self)
                                         return;
                                     // true only when the pass still matched and the body existed.
                                     // The load is checked again because a navigation may have
                                     // started while the script ran.
                                     const bool filled = written.toBool() && self->IsCurrent(load);
                                     if (filled)
                                         self->prefilledLoad_ = load;
                                     emit self->documentHandled(url, filled);
                                 });
}

} // namespace pelorin::browser
