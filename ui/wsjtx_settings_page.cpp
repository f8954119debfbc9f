/*
 * One page of the settings dialog, for receiving WSJT-X and JTDX messages. Load copies the program
 * settings into the check box, address field and port box. Store checks the address with the same
 * parser the listener uses before writing anything, so a refused store leaves the settings
 * untouched and the dialog gets the reason.
 */
#include "ui/wsjtx_settings_page.h"

#include "ui/cp932_text.h"
#include "ui/wsjtx_address.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace pelorin::ui {

WsjtxSettingsPage::WsjtxSettingsPage(QWidget* parent) : SettingsPage(parent) {
    setObjectName(QStringLiteral("WsjtxSettingsPage"));
    enabled_ = new QCheckBox(QStringLiteral("WSJT-X / JTDX の UDP メッセージを受信する(&W)"), this);
    enabled_->setObjectName(QStringLiteral("WsjtxEnabled"));
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("WsjtxAddress"));
    address_->setPlaceholderText(QStringLiteral("127.0.0.1"));
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("WsjtxPort"));
    // The box offers 1 to 65535, so port 0 cannot be chosen.
    port_->setRange(1, 65535);
    auto* hint = new QLabel(
        QStringLiteral("WSJT-X / JTDX の Settings → Reporting → UDP Server と同じアドレスとポートに"
                       "します。ほかのロガーと分け合うときは 239.255.0.1 のようなマルチキャスト"
                       "アドレスを両方に設定してください。"),
        this);
    hint->setWordWrap(true);

    auto* form = new QFormLayout(this);
    form->addRow(enabled_);
    form->addRow(QStringLiteral("アドレス(&A)"), address_);
    form->addRow(QStringLiteral("ポート(&P)"), port_);
    form->addRow(hint);
}

QString WsjtxSettingsPage::Title() const {
    return QStringLiteral("WSJT-X");
}

void WsjtxSettingsPage::Load(const settings::ProgramSettings& settings) {
    enabled_->setChecked(settings.wsjtx.enabled);
    // The address is kept as CP932 bytes in the settings and shown as Unicode here.
    address_->setText(FromCp932(settings.wsjtx.address));
    port_->setValue(settings.wsjtx.port);
}

bool WsjtxSettingsPage::Store(settings::ProgramSettings& settings, QString& reason) {
    // The address is trimmed here, so the stored text carries no surrounding spaces.
    const QString address = address_->text().trimmed();
    if (!WsjtxListenAddress(address)) {
        reason = QStringLiteral("WSJT-X のアドレスは 127.0.0.1 や 239.255.0.1 のような IP "
                                "アドレスで入力してください。");
        // Focus goes to the field at fault so the user can correct it.
        address_->setFocus();
        return false;
    }
    // All three fields are written only after the address has passed.
    settings.wsjtx.enabled = enabled_->isChecked();
    settings.wsjtx.address = ToCp932(address);
    settings.wsjtx.port = port_->value();
    return true;
}

} // namespace pelorin::ui
