#pragma once

#include "ui/settings_dialog.h"

class QLineEdit;

namespace pelorin::ui {

// The Kumovi service's address: scheme, host and an optional port.
class ServiceSettingsPage : public SettingsPage {
    Q_OBJECT

public:
    explicit ServiceSettingsPage(QWidget* parent = nullptr);

    static QString PageTitle();
    QString Title() const override { return PageTitle(); }
    void Load(const settings::ProgramSettings& settings) override;
    bool Store(settings::ProgramSettings& settings, QString& reason) override;

    QLineEdit* Address() const { return address_; }

private:
    QLineEdit* address_ = nullptr;
};

} // namespace pelorin::ui
