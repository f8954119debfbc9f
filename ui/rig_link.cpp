#include "ui/rig_link.h"

#include "rig/failure_text.h"
#include "rig/frequency_text.h"
#include "spot/mode_alias.h"
#include "spot/spot_rules.h"
#include "ui/cp932_text.h"
#include "ui/field_colour.h"
#include "ui/main_window.h"
#include "ui/note_bar.h"
#include "ui/rig_button.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <mutex>

namespace pelorin::ui {
namespace {

constexpr int kNoteSeconds = 6;

rig::RigConfig ConfigOf(const settings::RigSettings& rig) {
    return rig::RigConfig{rig.model, rig.port, rig.speed, rig.timeoutMs};
}

} // namespace

// The worker's way back to the window's thread. Cleared before the link
// goes, so a read left running at shutdown delivers to nobody.
struct RigLink::Inbox {
    std::mutex mutex;
    RigLink* link = nullptr;

    void Deliver(Purpose purpose, rig::RigResult result) {
        std::lock_guard lock(mutex);
        if (!link)
            return;
        RigLink* to = link;
        // Queued: dropped by Qt should the link be gone when it is due.
        QMetaObject::invokeMethod(
            to, [to, purpose, result = std::move(result)] { to->Handle(purpose, result); },
            Qt::QueuedConnection);
    }
};

RigLink::RigLink(TForm1& form1, rig::RigWorker::PortFactory makePort)
    : QObject(&form1), form1_(form1), inbox_(std::make_shared<Inbox>()),
      worker_(std::move(makePort)), settings_(form1.Settings().rig) {
    inbox_->link = this;
    poll_.setInterval(std::chrono::seconds(1));
    connect(&poll_, &QTimer::timeout, this, &RigLink::PollTick);
    if (settings_.follow)
        poll_.start();

    // Anything but this link writing a field ends following it: the user's
    // typing, a pick from its list, a Hamlog pick.
    connect(form1.combo_Freq, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!writing_ && text != writtenFrequency_)
            followFrequency_ = false;
    });
    connect(form1.combo_MODE, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!writing_ && index != writtenMode_)
            followMode_ = false;
    });
    // Connected after the window's own Clear, so this runs once it emptied the fields.
    connect(form1.Button3, &QPushButton::clicked, this, &RigLink::ResumeFollowing);
    connect(&form1, &TForm1::SettingsChanged, this, &RigLink::TakeSettings);
    connect(&form1, &TForm1::Closed, this, &RigLink::Shutdown);
}

RigLink::~RigLink() {
    Shutdown();
}

void RigLink::SetPollInterval(std::chrono::milliseconds interval) {
    poll_.setInterval(interval);
}

void RigLink::Press() {
    Request(Purpose::kPress);
}

void RigLink::Shutdown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    poll_.stop();
    {
        std::lock_guard lock(inbox_->mutex);
        inbox_->link = nullptr;
    }
    worker_.Shutdown(std::chrono::milliseconds(settings_.timeoutMs));
}

void RigLink::Request(Purpose purpose) {
    if (shutDown_)
        return;
    // One read of each kind at a time: a slow rig must not pile them up.
    if (purpose == Purpose::kPress) {
        if (pressPending_)
            return;
        pressPending_ = true;
    } else {
        if (pollPending_ || pressPending_)
            return;
        pollPending_ = true;
    }
    worker_.Post([inbox = inbox_, config = ConfigOf(settings_), purpose](rig::RigSession& session,
                                                                         std::stop_token stop) {
        rig::RigResult result = session.Read(config);
        if (!stop.stop_requested())
            inbox->Deliver(purpose, std::move(result));
    });
}

void RigLink::PollTick() {
    if (Polling() && (followFrequency_ || followMode_))
        Request(Purpose::kPoll);
}

void RigLink::Handle(Purpose purpose, const rig::RigResult& result) {
    (purpose == Purpose::kPress ? pressPending_ : pollPending_) = false;
    const auto* reading = std::get_if<rig::RigReading>(&result);
    if (reading) {
        ClearOwnNote();
        if (purpose == Purpose::kPress) {
            TakeReading(*reading);
            pollPaused_ = false; // the rig is back
        } else if (Polling()) {
            FollowReading(*reading);
        }
    } else if (purpose == Purpose::kPress) {
        ShowFailure(std::get<rig::RigFailure>(result));
    } else if (Polling()) {
        // A rig that stops answering is told once; polling waits for Clear,
        // a press or new settings.
        pollPaused_ = true;
        ShowFailure(std::get<rig::RigFailure>(result));
    }
    emit ReadHandled(reading != nullptr);
}

void RigLink::WriteFrequency(const QString& text) {
    writtenFrequency_ = text;
    form1_.combo_Freq->setEditText(text);
}

void RigLink::WriteMode(int index) {
    writtenMode_ = index;
    form1_.combo_MODE->setCurrentIndex(index);
}

void RigLink::TakeReading(const rig::RigReading& reading) {
    const QPointer<QWidget> focus = form1_.focusWidget();
    const std::optional<int> mode = spot::ModeIndexFor(reading.mode);
    writing_ = true;
    WriteFrequency(QString::fromStdString(rig::KilohertzText(reading.frequencyHz)));
    // PKTUSB and its kind cannot tell PSK from FT8: the list stays as it is.
    if (mode)
        WriteMode(*mode);
    // The frequency is the rig's now, not Hamlog's.
    form1_.State().HamlogPicked = false;
    char key = '\r';
    form1_.combo_FreqKeyPress(form1_.combo_Freq, key);
    if (mode)
        form1_.combo_MODEKeyPress(form1_.combo_MODE, key);
    writing_ = false;
    lastTaken_ = reading;

    // The Enter actions moved the focus on; the user was elsewhere.
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    else if (QWidget* moved = form1_.focusWidget())
        moved->clearFocus();
}

void RigLink::FollowReading(const rig::RigReading& reading) {
    // A Hamlog pick filled the fields: they are the record's now.
    if (form1_.State().HamlogPicked) {
        followFrequency_ = followMode_ = false;
        return;
    }
    // Only the colours of the Enter actions: a tuning rig would otherwise
    // fill the frequency history and pull the focus along.
    writing_ = true;
    if (followFrequency_ && (!lastTaken_ || lastTaken_->frequencyHz != reading.frequencyHz)) {
        const std::string text = rig::KilohertzText(reading.frequencyHz);
        WriteFrequency(QString::fromStdString(text));
        SetConfirmed(form1_.combo_Freq, spot::InAmateurBand(text));
    }
    if (followMode_ && (!lastTaken_ || lastTaken_->mode != reading.mode)) {
        if (const std::optional<int> mode = spot::ModeIndexFor(reading.mode)) {
            WriteMode(*mode);
            SetConfirmed(form1_.combo_MODE, true);
        }
    }
    writing_ = false;
    lastTaken_ = reading;
}

void RigLink::ShowFailure(const rig::RigFailure& failure) {
    const std::string port = FromCp932(settings_.port).toStdString();
    ownNote_ = QString::fromStdString(rig::FailureText(failure, port));
    form1_.Notes()->Show(NoteBar::Level::kError, ownNote_, kNoteSeconds);
}

void RigLink::ClearOwnNote() {
    NoteBar* notes = form1_.Notes();
    if (!ownNote_.isEmpty() && notes->Showing() && notes->Text() == ownNote_)
        notes->Clear();
    ownNote_.clear();
}

void RigLink::ResumeFollowing() {
    followFrequency_ = followMode_ = true;
    pollPaused_ = false;
    lastTaken_.reset(); // the emptied fields take the rig's values again
}

void RigLink::TakeSettings() {
    const settings::RigSettings& now = form1_.Settings().rig;
    if (now == settings_)
        return;
    const bool followTurnedOn = now.follow && !settings_.follow;
    settings_ = now;
    pollPaused_ = false;
    lastTaken_.reset();
    if (followTurnedOn)
        ResumeFollowing();
    if (settings_.follow && !shutDown_)
        poll_.start();
    else
        poll_.stop();
}

RigConnection ConnectRig(TForm1& form1, rig::RigWorker::PortFactory makePort) {
    auto* link = new RigLink(form1, std::move(makePort));
    QPushButton* button = AddRigButton(form1, [link] { link->Press(); });
    return {link, button};
}

} // namespace pelorin::ui
