#pragma once

#include "web/prefill.h"
#include "web/qt/redirect_trust.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QWebEnginePage>
#include <filesystem>
#include <functional>
#include <optional>

class QAbstractButton;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace pelorin::browser {

class BrowserNote;

// What the browser needs from the main window, asked at the moment it is
// needed, on the window's thread.
struct PostingBrowserHooks {
    std::function<QString()> postingPageAddress;     // its origin is pre-filled
    std::function<web::SpotSnapshot()> takeSnapshot; // values as UTF-8
    // Where each page read is dumped; none: no dump.
    std::function<std::optional<std::filesystem::path>()> dumpFolder;
    std::function<int()> allowNewWindow; // 0 refuses new windows
};

// The longest body the pre-fill takes, in UTF-16 code units: far above any
// posting page. A longer body is left as the engine shows it.
inline constexpr qsizetype kPrefillBodyLimit = 4 * 1024 * 1024;

// Same scheme, host and port (the scheme's default port when none is given).
bool SameOrigin(const QUrl& a, const QUrl& b);
std::optional<Origin> OriginOf(const QUrl& url);

// Gives the main window's web view its behaviour: Stop button states from the
// engine's load signals, the new-window policy, no error pages of the engine
// but a note of the program's own for a failed load, the dump of each
// completed document and the pre-fill of those of a trusted origin. Page
// texts are converted and rewritten off the window's thread.
class PostingBrowser : public QObject {
    Q_OBJECT
public:
    PostingBrowser(QWebEngineView* view, QAbstractButton* stopButton, PostingBrowserHooks hooks,
                   QObject* parent = nullptr);
    ~PostingBrowser() override;

    // Starts loading the posting address (or another the program chose) and
    // returns at once.
    void Navigate(const QString& address);
    // The Stop button's action.
    void Stop();

    // A note of the program's own over the browser area, until the next
    // navigation or ClearNote.
    void ShowNote(const QString& title, const QString& body);
    void ClearNote();
    // The note's title and body, or empty.
    QString NoteText() const;

    // The page shown is a posting page with the spot filled in, and nothing
    // has navigated since.
    bool ShowsPrefilledPostingPage() const;

signals:
    // A navigation of the main frame started.
    void navigationStarted(const QUrl& url);
    // A navigation of the main frame failed; `reason` is for the user.
    void loadFailed(const QUrl& url, const QString& reason);
    // The service answered with an HTTP error status; its own page is shown.
    void httpErrorShown(const QUrl& url, int status);
    // A top-level document completed, failed or stopped, and the handling of
    // it is over: `prefilled` says whether its body was rewritten.
    void documentHandled(const QUrl& url, bool prefilled);

private:
    void LoadStarted();
    void LoadingChanged(const QWebEngineLoadingInfo& info);
    void RendererEnded(QWebEnginePage::RenderProcessTerminationStatus status);
    void ReadDocument(const QUrl& url, bool mayPrefill);
    void DocumentRead(const QUrl& url, const QVariant& answer, quint64 pass, bool mayPrefill,
                      const std::optional<std::filesystem::path>& dumpFolder);
    void DumpLongBody(const QUrl& url, quint64 pass, qint64 length,
                      const std::filesystem::path& folder);
    void WriteBack(const QUrl& url, quint64 load, const QString& script);
    bool IsCurrent(quint64 load) const { return load == loads_; }

    QPointer<QWebEngineView> view_;
    QPointer<QAbstractButton> stop_;
    PostingBrowserHooks hooks_;
    BrowserNote* note_ = nullptr;
    RedirectTrust trust_;
    QThreadPool work_;          // one thread: page texts in the order read
    quint64 loads_ = 0;         // counts loads started, so a late answer is dropped
    quint64 passes_ = 0;        // tags each document read, so the write finds the same one
    quint64 prefilledLoad_ = 0; // the load whose document was filled, 0 for none
};

} // namespace pelorin::browser
