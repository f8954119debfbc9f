#include "ui/one_key_post.h"

#include "settings/settings_file.h"
#include "spot/duplicate.h"
#include "ui/main_window.h"
#include "ui/note_bar.h"
#include "ui/posted_list.h"
#include "web/qt/form_submission.h"
#include "web/qt/posting_browser.h"
#include "web/qt/submit_script.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <chrono>
#include <cstdio>

namespace pelorin::ui {
namespace {

constexpr int kNoteSeconds = 10;
constexpr qint64 kBusyMilliseconds = 5000;

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

OneKeyPost::OneKeyPost(TForm1& form1, std::filesystem::path recordPath)
    : QObject(&form1), Now(SystemNow), form1_(form1), file_(std::move(recordPath)) {
    const spot::RecordText record = file_.Read();
    posts_ = record.posts;
    if (record.damagedLines > 0)
        std::fprintf(stderr, "pelorin: %zu damaged lines in %s skipped\n", record.damagedLines,
                     file_.Path().c_str());

    QWebEnginePage* page = form1.CppWebBrowser1->page();
    watch_ = new browser::FormSubmissionWatch(
        page, [&form1] { return form1.edt_URL->text(); }, this);
    connect(watch_, &browser::FormSubmissionWatch::submitted, this, &OneKeyPost::OnSubmitted);
    connect(watch_, &browser::FormSubmissionWatch::answered, this, &OneKeyPost::OnAnswered);

    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        loading_ = true;
        prefilled_ = false;
    });
    // The document's handling ends after its load, and a late answer about
    // the one before must not count for it.
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        loading_ = false;
        prefilled_ = false;
    });
    connect(form1.Browser(), &browser::PostingBrowser::documentHandled, this,
            [this](const QUrl& url, bool prefilled) {
                prefilledUrl_ = url;
                prefilled_ = prefilled;
            });

    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut =
            new QShortcut(keys, &form1, this, &OneKeyPost::PostReviewedPage, Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
    }

    form1.BeforeButton1Click = [this] { WarnOfDuplicate(); };

    list_ = new PostedListWindow(&form1);
    list_->SetPickHandler([this](const spot::PostedSpot& post) { ApplyPostedSpot(form1_, post); });
    form1.Button1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form1.Button1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(form1_.Button1);
        menu.setObjectName(QStringLiteral("ClusterButtonMenu"));
        menu.addAction(QStringLiteral("投稿の記録 (最新の投稿)..."), this,
                       &OneKeyPost::ShowPostedList);
        menu.exec(form1_.Button1->mapToGlobal(at));
    });
}

OneKeyPost::~OneKeyPost() {
    form1_.BeforeButton1Click = nullptr;
}

bool OneKeyPost::PrefilledPageShown() const {
    return prefilled_ && !loading_ && prefilledUrl_ == form1_.CppWebBrowser1->page()->url();
}

void OneKeyPost::ShowPostedList() {
    list_->ShowPosts(posts_);
}

std::optional<QString> OneKeyPost::Duplicate(const QString& callsign,
                                             const QString& frequency) const {
    const int window = form1_.Settings().spotting.dupMinutes;
    const std::string call = Utf8(callsign);
    const auto found = spot::FindDuplicate(posts_, call, Utf8(frequency), Now(), window);
    if (!found)
        return std::nullopt;
    return FromUtf8(spot::DuplicateWarning(call, *found));
}

void OneKeyPost::WarnOfDuplicate() {
    armedWarning_.clear();
    if (const auto warning =
            Duplicate(form1_.combo_CALL->currentText(), form1_.combo_Freq->currentText()))
        form1_.Notes()->Show(NoteBar::Level::kWarning, *warning, kNoteSeconds);
}

void OneKeyPost::PostReviewedPage() {
    // A press while the page answers the last one is the same press; an
    // answer that never came does not block the key for good.
    if (busySince_.isValid() && busySince_.elapsed() < kBusyMilliseconds)
        return;
    if (!PrefilledPageShown()) {
        NothingSent(QStringLiteral(
            "送信しませんでした: 入力済みの投稿画面が表示されていません (「Kumovi」で開きます)"));
        return;
    }
    // The values as the page holds them now: the user may have edited it.
    AskPage(browser::SpotFormValuesScript(), [](OneKeyPost& self, const QVariant& answer) {
        const QStringList values = answer.toStringList();
        if (answer.typeId() != QMetaType::QVariantList || values.size() != 2 ||
            !self.PrefilledPageShown()) {
            self.NothingSent(
                QStringLiteral("送信しませんでした: 表示中のページに投稿フォームがありません"));
            return;
        }
        self.CheckAndSubmit(values[0], values[1]);
    });
}

void OneKeyPost::CheckAndSubmit(const QString& callsign, const QString& frequency) {
    const std::optional<QString> warning = Duplicate(callsign, frequency);
    if (warning) {
        const QString note = *warning + QStringLiteral("。もう一度 Ctrl+Enter で送信します");
        NoteBar* notes = form1_.Notes();
        if (armedWarning_ != note || notes->Text() != note) {
            armedWarning_ = note;
            notes->Show(NoteBar::Level::kWarning, note, kNoteSeconds);
            emit OneKeyHandled(false);
            return;
        }
        notes->Clear();
    }
    armedWarning_.clear();
    Submit();
}

void OneKeyPost::Submit() {
    AskPage(browser::SubmitSpotFormScript(), [](OneKeyPost& self, const QVariant& answer) {
        if (answer.toString() != QLatin1String("submitted")) {
            self.NothingSent(
                QStringLiteral("送信しませんでした: 表示中のページに投稿フォームがありません"));
            return;
        }
        emit self.OneKeyHandled(true);
    });
}

void OneKeyPost::AskPage(const QString& script,
                         std::function<void(OneKeyPost&, const QVariant&)> answered) {
    busySince_.start();
    QPointer<OneKeyPost> self(this);
    form1_.CppWebBrowser1->page()->runJavaScript(
        script, QWebEngineScript::ApplicationWorld,
        [self, answered = std::move(answered)](const QVariant& answer) {
            if (!self)
                return;
            self->busySince_.invalidate();
            answered(*self, answer);
        });
}

void OneKeyPost::NothingSent(const QString& why) {
    form1_.Notes()->Show(NoteBar::Level::kInfo, why, kNoteSeconds);
    emit OneKeyHandled(false);
}

void OneKeyPost::OnSubmitted(quint64 id, const QVariantMap& fields) {
    const auto field = [&fields](const char* name) {
        return Utf8(fields.value(QString::fromLatin1(name)).toString());
    };
    spot::PostedSpot post;
    post.utcSeconds = Now();
    post.callsign = field("CallSignTo");
    post.frequencyKhz = field("Frequency");
    post.style = spot::StyleText(field("OperationMode"));
    post.mode = spot::ModeText(field("Mode"));
    post.qth = field("QTH");
    post.comment = field("Comments");
    posts_.push_back(post);
    postOf_.insert(id, posts_.size() - 1);

    std::string error;
    if (const std::optional<std::uint64_t> place = file_.Append(post, error)) {
        statusPlace_.insert(id, *place);
    } else {
        form1_.Notes()->Show(
            NoteBar::Level::kError,
            QStringLiteral("投稿の記録 %1 に書き込めません (%2)。投稿はできます")
                .arg(QString::fromStdString(file_.Path().string()), QString::fromStdString(error)),
            kNoteSeconds);
    }
    emit Recorded();
}

void OneKeyPost::OnAnswered(quint64 id, std::optional<int> status) {
    const auto post = postOf_.find(id);
    const auto place = statusPlace_.find(id);
    if (status && post != postOf_.end()) {
        posts_[*post].httpStatus = status;
        std::string error;
        if (place != statusPlace_.end() && !file_.SetStatus(*place, *status, error))
            std::fprintf(stderr, "pelorin: status of a post not recorded: %s\n", error.c_str());
    }
    postOf_.remove(id);
    statusPlace_.remove(id);
    if (status)
        emit AnswerRecorded();
}

OneKeyPost* ConnectOneKeyPost(TForm1& form1) {
    const QString settings =
        QString::fromStdString(settings::FullPath(form1.SettingsPath().toStdString()));
    const QString folder = QFileInfo(settings).absolutePath();
    return new OneKeyPost(form1,
                          std::filesystem::path(folder.toStdString()) / spot::kRecordFileName);
}

} // namespace pelorin::ui
