/*
 * Pairs two views of one spot-form submission. A script injected into the page's application world
 * reports the form data built for each submission through a web channel. The page's request
 * listener reports main-frame form submissions from the posting page's origin. Pair matches the
 * two by target address, ignoring query and fragment, when both came within three seconds. A match
 * emits submitted with a new id; the next load that is not the submission's own start then emits
 * answered for that id. Unpaired halves expire: sent_ through pairTimer_, data_ through its age
 * when Pair next runs.
 */
#include "web/qt/form_submission.h"

#include "web/qt/page_requests.h"
#include "web/qt/posting_browser.h"
#include "web/qt/submit_script.h"

#include <QFile>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInfo>

namespace pelorin::browser {
namespace {

constexpr const char* kChannelObject = "pelorinSpotForm";
// The form data comes a moment before the engine's request; either may come
// first, but both belong to one press.
constexpr qint64 kPairMilliseconds = 3000;

// A GET form puts its values in the query, so the sent address is compared to the form's action
// without query or fragment.
QUrl WithoutQuery(QUrl url) {
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QString WebChannelScript() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    // The QWebChannel client library from Qt's resources, placed before the watch script so that
    // script can use it. It is empty if the resource cannot be read.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

QStringList RecordedSpotFormFields() {
    return {QString::fromLatin1(kCallsignFieldName),
            QString::fromLatin1(kFrequencyFieldName),
            QStringLiteral("OperationMode"),
            QStringLiteral("Mode"),
            QStringLiteral("QTH"),
            QStringLiteral("Comments")};
}

// The object the page's script world reports form data to.
class SpotFormChannel : public QObject {
    Q_OBJECT
public:
    explicit SpotFormChannel(FormSubmissionWatch* watch) : QObject(watch), watch_(watch) {}

public slots:
    void formData(const QVariantMap& message) { watch_->OnFormData(message); }

private:
    FormSubmissionWatch* watch_;
};

FormSubmissionWatch::FormSubmissionWatch(QWebEnginePage* page,
                                         std::function<QString()> postingPageAddress,
                                         QObject* parent)
    : QObject(parent), page_(page), postingPageAddress_(std::move(postingPageAddress)) {
    channelObject_ = new SpotFormChannel(this);
    channel_ = new QWebChannel(this);
    channel_->registerObject(QString::fromLatin1(kChannelObject), channelObject_);
    // The application world is kept apart from the page's own scripts, which therefore cannot
    // reach the channel object.
    page->setWebChannel(channel_, QWebEngineScript::ApplicationWorld);

    QWebEngineScript watch;
    watch.setName(QStringLiteral("pelorin-spot-form-watch"));
    watch.setSourceCode(
        WebChannelScript() +
        SpotFormWatchScript(QString::fromLatin1(kChannelObject), RecordedSpotFormFields()));
    watch.setWorldId(QWebEngineScript::ApplicationWorld);
    // Injected at document creation, before the page's scripts run, and in the main frame only.
    watch.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watch.setRunsOnSubFrames(false);
    page->scripts().insert(watch);

    // Sees each request of the page before it leaves, on the window's thread.
    PageRequests::Of(page)->AddListener(this, [this](QWebEngineUrlRequestInfo& info) {
        if (info.navigationType() == QWebEngineUrlRequestInfo::NavigationTypeFormSubmitted &&
            info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            OnEngineSubmission(info.requestUrl(), info.initiator());
    });

    pairTimer_ = new QTimer(this);
    pairTimer_->setSingleShot(true);
    // An engine submission whose data has not come within three seconds is dropped.
    connect(pairTimer_, &QTimer::timeout, this, [this] { sent_.reset(); });
    connect(page, &QWebEnginePage::loadingChanged, this, &FormSubmissionWatch::OnLoading);
}

FormSubmissionWatch::~FormSubmissionWatch() = default;

void FormSubmissionWatch::OnFormData(const QVariantMap& message) {
    FormData data;
    data.action = QUrl(message.value(QStringLiteral("action")).toString());
    const QVariantMap fields = message.value(QStringLiteral("fields")).toMap();
    for (const QString& name : RecordedSpotFormFields())
        data.fields.insert(name, fields.value(name).toString());
    data.age.start();
    data_ = std::move(data); // the engine builds it more than once per submission
    Pair();
}

void FormSubmissionWatch::OnEngineSubmission(const QUrl& target, const QUrl& initiator) {
    // Without a posting page address, no submission counts.
    if (!postingPageAddress_ || !SameOrigin(initiator, QUrl(postingPageAddress_())))
        return;
    // A later submission replaces one still waiting for its data, and the pairing window restarts.
    sent_ = Sent{target, {}};
    sent_->age.start();
    pairTimer_->start(kPairMilliseconds);
    Pair();
}

void FormSubmissionWatch::Pair() {
    if (!sent_ || !data_)
        return;
    // Data older than three seconds is dropped; for example, data 3500 ms old is discarded at
    // once. Fresh data for another action is kept, and sent_ waits for the timer.
    if (data_->age.elapsed() > kPairMilliseconds ||
        WithoutQuery(data_->action) != WithoutQuery(sent_->target)) {
        if (data_->age.elapsed() > kPairMilliseconds)
            data_.reset();
        return;
    }
    // Copied before both halves are cleared, so a second Pair call finds nothing to match.
    const QVariantMap fields = data_->fields;
    const QUrl target = sent_->target;
    data_.reset();
    sent_.reset();
    pairTimer_->stop();

    if (awaiting_)
        emit answered(*awaiting_, std::nullopt); // a newer submission replaced it
    // Ids start at 1 and grow by one for each paired submission.
    const quint64 id = ++lastId_;
    awaiting_ = id;
    awaitingUrl_ = target;
    emit submitted(id, fields);
}

void FormSubmissionWatch::OnLoading(const QWebEngineLoadingInfo& info) {
    // Loads matter only while a paired submission awaits its answer.
    if (!awaiting_)
        return;
    std::optional<int> status;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // The submission's own start may come after its request was seen.
        if (WithoutQuery(info.url()) == WithoutQuery(awaitingUrl_))
            return;
        break; // another page replaced the answer
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // A status is reported only when the engine gives the HTTP status code domain with a code
        // from 100 to 999. Anything else answers with nothing.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
            info.errorCode() >= 100 && info.errorCode() <= 999)
            status = info.errorCode();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // A stopped load answers with no status.
        break;
    }
    const quint64 id = *awaiting_;
    // Cleared before the signal, so each id is answered once, even if a handler starts another
    // load.
    awaiting_.reset();
    emit answered(id, status);
}

} // namespace pelorin::browser

#include "form_submission.moc"
