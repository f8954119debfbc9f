#pragma once

#include "rig/hamlib_rig.h"
#include "ui/settings_dialog.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace pelorin::ui {

// The [Rig] settings: the model from Hamlib's list (maker and model,
// found by typing any part), the port, the serial speed, the time limit
// per command and follow mode.
class RigSettingsPage : public SettingsPage {
    Q_OBJECT

public:
    static QString TitleText();

    RigSettingsPage(const std::vector<rig::RigModelInfo>& models, QWidget* parent = nullptr);

    QString Title() const override { return TitleText(); }
    void Load(const settings::ProgramSettings& settings) override;
    bool Store(settings::ProgramSettings& settings, QString& reason) override;

private:
    // The model the user named: an item, the one item containing the text,
    // or a bare model number.
    std::optional<int> ChosenModel() const;

    QComboBox* model_ = nullptr;
    QLineEdit* port_ = nullptr;
    QSpinBox* speed_ = nullptr;
    QSpinBox* timeout_ = nullptr;
    QCheckBox* follow_ = nullptr;
};

// The page with Hamlib's list of backends.
SettingsPage* MakeRigSettingsPage(QWidget* parent);

} // namespace pelorin::ui
