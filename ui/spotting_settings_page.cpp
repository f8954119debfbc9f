/*
 * Builds the spotting page, a single spin box for the duplicate-post warning time. At 0 it shows a
 * "no warning" text instead of a number. Load and Store copy the value to and from the settings,
 * and Store never refuses.
 */
#include "ui/spotting_settings_page.h"

#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace pelorin::ui {

SpottingSettingsPage::SpottingSettingsPage(QWidget* parent) : SettingsPage(parent) {
    setObjectName(QStringLiteral("SpottingSettingsPage"));
    auto* layout = new QFormLayout(this);
    dupMinutes_ = new QSpinBox(this);
    dupMinutes_->setObjectName(QStringLiteral("DupMinutes"));
    // The limit is 1440 minutes, one day.
    dupMinutes_->setRange(0, 24 * 60); // as the settings file takes it
    dupMinutes_->setSuffix(QStringLiteral(" 分"));
    dupMinutes_->setSpecialValueText(QStringLiteral("警告しない"));
    auto* label = new QLabel(QStringLiteral("重複投稿の警告 (&D)"), this);
    label->setBuddy(dupMinutes_);
    layout->addRow(label, dupMinutes_);
    layout->addRow(new QLabel(QStringLiteral("同じ局を同じバンドでこの時間内に投稿していると、"
                                             "「Kumovi」と Ctrl+Enter で知らせます。"),
                              this));
}

QString SpottingSettingsPage::Title() const {
    return QStringLiteral("投稿");
}

void SpottingSettingsPage::Load(const settings::ProgramSettings& settings) {
    dupMinutes_->setValue(settings.spotting.dupMinutes);
}

bool SpottingSettingsPage::Store(settings::ProgramSettings& settings, QString& /*reason*/) {
    // Without this, pressing OK while the box is still being edited could store the previous
    // value.
    dupMinutes_->interpretText(); // a value typed but not yet taken
    settings.spotting.dupMinutes = dupMinutes_->value();
    return true;
}

} // namespace pelorin::ui
