#pragma once

#include "rig/hamlib_rig.h"
#include "rig/rig_worker.h"
#include "settings/program_settings.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

class QPushButton;

namespace pelorin::ui {

class TForm1;

// Frequency and mode from the transceiver. Every rig call runs on the
// worker's thread; results come back here as values and fill combo_Freq and
// combo_MODE. With follow on, the rig is read about once a second and each
// field tracks it until something else writes that field; Clear resumes.
class RigLink : public QObject {
    Q_OBJECT

public:
    RigLink(TForm1& form1, rig::RigWorker::PortFactory makePort);
    ~RigLink() override;

    // The button: one read, then the Enter actions of the two fields, and
    // the focus back where it was.
    void Press();
    // Ends the worker within the rig's time limit. Called when the window
    // closes; later presses do nothing.
    void Shutdown();

    bool FollowingFrequency() const { return followFrequency_; }
    bool FollowingMode() const { return followMode_; }
    // Follow is on and not paused by a failed read.
    bool Polling() const { return settings_.follow && !pollPaused_ && !shutDown_; }
    void SetPollInterval(std::chrono::milliseconds interval);

signals:
    // A read's result has reached the window: fields filled or note shown.
    void ReadHandled(bool succeeded);

private:
    enum class Purpose { kPress, kPoll };
    struct Inbox;

    void Request(Purpose purpose);
    void Handle(Purpose purpose, const rig::RigResult& result);
    void TakeReading(const rig::RigReading& reading);
    void FollowReading(const rig::RigReading& reading);
    void ShowFailure(const rig::RigFailure& failure);
    void ClearOwnNote();
    void ResumeFollowing();
    void TakeSettings();
    void PollTick();
    void WriteFrequency(const QString& text);
    void WriteMode(int index);

    TForm1& form1_;
    std::shared_ptr<Inbox> inbox_;
    rig::RigWorker worker_;
    QTimer poll_;
    settings::RigSettings settings_;
    bool pressPending_ = false;
    bool pollPending_ = false;
    bool followFrequency_ = true;
    bool followMode_ = true;
    bool pollPaused_ = false; // after a failed poll, until a read succeeds
    bool shutDown_ = false;
    // The rig's values as last taken, so a poll only writes what changed.
    std::optional<rig::RigReading> lastTaken_;
    // What this link last wrote: a field that shows anything else was
    // written by the user or another source.
    QString writtenFrequency_;
    int writtenMode_ = -1;
    bool writing_ = false;
    QString ownNote_;
};

struct RigConnection {
    RigLink* link;
    QPushButton* button;
};

// Adds the rig button to `form1` and wires it, its settings page and follow
// mode. Both belong to `form1` from then on.
RigConnection ConnectRig(TForm1& form1, rig::RigWorker::PortFactory makePort = rig::MakeHamlibRig);

} // namespace pelorin::ui
