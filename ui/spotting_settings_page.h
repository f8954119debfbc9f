#pragma once

#include "ui/settings_dialog.h"

class QSpinBox;

namespace pelorin::ui {

// [Spotting]: the minutes within which a post of the same station on the
// same band is warned of; 0 turns the warning off.
class SpottingSettingsPage : public SettingsPage {
    Q_OBJECT

public:
    explicit SpottingSettingsPage(QWidget* parent = nullptr);

    QString Title() const override;
    void Load(const settings::ProgramSettings& settings) override;
    bool Store(settings::ProgramSettings& settings, QString& reason) override;

    QSpinBox* DupMinutes() const { return dupMinutes_; }

private:
    QSpinBox* dupMinutes_ = nullptr;
};

} // namespace pelorin::ui
