#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

class QTimer;
class QWebChannel;
class QWebEngineLoadingInfo;
class QWebEnginePage;

namespace pelorin::browser {

class SpotFormChannel;

// The spot form's fields that a record of the post keeps; never the password.
QStringList RecordedSpotFormFields();

// Watches the main window's page for submissions of the posting page's spot
// form, by its own button or by a script. A submission counts when the
// engine sends it: a form submission of the main frame whose initiator has
// the posting page's origin. Its values are the form data the engine sent,
// as the page's script world saw them built.
class FormSubmissionWatch : public QObject {
    Q_OBJECT
public:
    FormSubmissionWatch(QWebEnginePage* page, std::function<QString()> postingPageAddress,
                        QObject* parent = nullptr);
    ~FormSubmissionWatch() override;

signals:
    // The spot form went out; `fields` holds RecordedSpotFormFields() by name.
    void submitted(quint64 id, const QVariantMap& fields);
    // The answer to submission `id`: its HTTP status, or nothing when none
    // came (a network failure, Stop, another page opened meanwhile).
    void answered(quint64 id, std::optional<int> httpStatus);

private:
    friend class SpotFormChannel;

    struct FormData {
        QUrl action;
        QVariantMap fields;
        QElapsedTimer age;
    };
    struct Sent {
        QUrl target;
        QElapsedTimer age;
    };

    void OnFormData(const QVariantMap& message);
    void OnEngineSubmission(const QUrl& target, const QUrl& initiator);
    void Pair();
    void OnLoading(const QWebEngineLoadingInfo& info);

    QPointer<QWebEnginePage> page_;
    std::function<QString()> postingPageAddress_;
    SpotFormChannel* channelObject_ = nullptr;
    QWebChannel* channel_ = nullptr;
    std::optional<FormData> data_; // the latest form data, not yet sent
    std::optional<Sent> sent_;     // an engine submission still without its data
    QTimer* pairTimer_ = nullptr;
    quint64 lastId_ = 0;
    std::optional<quint64> awaiting_; // the submission whose answer is due
    QUrl awaitingUrl_;
};

} // namespace pelorin::browser
