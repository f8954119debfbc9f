#pragma once

#include "ui/settings_dialog.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace pelorin::ui {

// The [WSJTX] settings: whether to listen, and on which address and port.
class WsjtxSettingsPage : public SettingsPage {
    Q_OBJECT

public:
    explicit WsjtxSettingsPage(QWidget* parent = nullptr);

    QString Title() const override;
    void Load(const settings::ProgramSettings& settings) override;
    bool Store(settings::ProgramSettings& settings, QString& reason) override;

private:
    QCheckBox* enabled_ = nullptr;
    QLineEdit* address_ = nullptr;
    QSpinBox* port_ = nullptr;
};

} // namespace pelorin::ui
