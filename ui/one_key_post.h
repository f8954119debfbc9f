#pragma once

#include "spot/post_record.h"
#include "spot/post_record_file.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QShortcut;

namespace pelorin::browser {
class FormSubmissionWatch;
}

namespace pelorin::ui {

class PostedListWindow;
class TForm1;

// Posting with one key, the record of every spot posted and the warning
// before a duplicate, for the main window:
// - Ctrl+Enter anywhere in the main window submits the pre-filled posting
//   page that the browser shows, as the page's own button would;
// - each submission of the page's spot form becomes a line of the record
//   file, with the answer's status once it comes;
// - the cluster button's context menu lists the latest posts; a pick fills
//   the spot fields;
// - the same station on the same band within [Spotting] DupMinutes gets a
//   note from the cluster button and from Ctrl+Enter, which then posts only
//   when pressed again while the note shows.
class OneKeyPost : public QObject {
    Q_OBJECT

public:
    OneKeyPost(TForm1& form1, std::filesystem::path recordPath);
    ~OneKeyPost() override;

    // Ctrl+Enter.
    void PostReviewedPage();
    // The cluster button, before it opens the posting page.
    void WarnOfDuplicate();
    // The list of posts from the cluster button's context menu.
    void ShowPostedList();

    const std::vector<spot::PostedSpot>& Posts() const { return posts_; }
    const std::filesystem::path& RecordPath() const { return file_.Path(); }
    PostedListWindow* PostedList() const { return list_; }
    // Whether the browser shows a posting page the program pre-filled.
    bool PrefilledPageShown() const;
    // Seconds since 1970 in UTC; tests put their own clock in.
    std::function<std::int64_t()> Now;

signals:
    // A post went into the record (the file, or memory alone when the file
    // cannot be written).
    void Recorded();
    // The answer's status of a post is in the record.
    void AnswerRecorded();
    // Ctrl+Enter sent the page, or decided not to.
    void OneKeyHandled(bool sent);

private:
    void OnSubmitted(quint64 id, const QVariantMap& fields);
    void OnAnswered(quint64 id, std::optional<int> status);
    void CheckAndSubmit(const QString& callsign, const QString& frequency);
    void Submit();
    // Runs `script` in the page's isolated world; a Ctrl+Enter waits for
    // its answer.
    void AskPage(const QString& script, std::function<void(OneKeyPost&, const QVariant&)> answered);
    void NothingSent(const QString& why);
    std::optional<QString> Duplicate(const QString& callsign, const QString& frequency) const;

    TForm1& form1_;
    spot::PostRecordFile file_;
    std::vector<spot::PostedSpot> posts_;
    browser::FormSubmissionWatch* watch_ = nullptr;
    PostedListWindow* list_ = nullptr;
    QHash<quint64, std::size_t> postOf_; // submission → index in posts_
    QHash<quint64, std::uint64_t> statusPlace_;
    // The pre-filled page: the document the browser handled last, while no
    // other load has started since.
    QUrl prefilledUrl_;
    bool prefilled_ = false;
    bool loading_ = false;
    QElapsedTimer busySince_; // valid while the page answers a Ctrl+Enter
    QString armedWarning_;    // the duplicate note a second press confirms
};

// Sets it all up for the main window, with the record file beside the
// settings file.
OneKeyPost* ConnectOneKeyPost(TForm1& form1);

} // namespace pelorin::ui
