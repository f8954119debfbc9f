/*
 * Builds the service page, a single address field with a help note. Load shows the stored address
 * converted from code page 932. Store normalises the typed text and stores an empty result as it
 * is. Any other result must pass the address check, or Store refuses with the message FaultText
 * gives for that fault and puts the focus back on the field.
 */
#include "ui/service_settings_page.h"

#include "ui/cp932_text.h"
#include "web/service_address.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace pelorin::ui {
namespace {

QString FaultText(web::ServiceAddressFault fault) {
    switch (fault) {
    case web::ServiceAddressFault::kScheme:
        return QStringLiteral("アドレスは http:// か https:// で始めてください。");
    case web::ServiceAddressFault::kHost:
        return QStringLiteral("アドレスのホスト名が正しくありません。");
    case web::ServiceAddressFault::kPort:
        return QStringLiteral("ポート番号は 1 から 65535 までです。");
    case web::ServiceAddressFault::kPath:
        return QStringLiteral("ホスト名とポートの後には何も付けないでください (例: "
                              "https://kumovi.example.jp)。");
    // kNone is no fault, so it gets an empty message.
    case web::ServiceAddressFault::kNone:
        break;
    }
    return {};
}

} // namespace

ServiceSettingsPage::ServiceSettingsPage(QWidget* parent) : SettingsPage(parent) {
    setObjectName(QStringLiteral("ServiceSettingsPage"));
    auto* form = new QFormLayout(this);
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("ServiceAddress"));
    address_->setPlaceholderText(QStringLiteral("https://kumovi.example.jp"));
    address_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    auto* label = new QLabel(QStringLiteral("Kumovi のアドレス(&U):"), this);
    label->setBuddy(address_);
    form->addRow(label, address_);
    auto* help = new QLabel(
        QStringLiteral("投稿画面と検索画面はこのアドレスから開きます。空にすると、ビルドの既定の"
                       "アドレス (あれば) を使います。起動時の --service URL はこの設定より"
                       "優先され、保存されません。"),
        this);
    help->setWordWrap(true);
    form->addRow(help);
}

QString ServiceSettingsPage::PageTitle() {
    return QStringLiteral("サービス");
}

void ServiceSettingsPage::Load(const settings::ProgramSettings& settings) {
    address_->setText(FromCp932(settings.service.url));
}

bool ServiceSettingsPage::Store(settings::ProgramSettings& settings, QString& reason) {
    // The text goes in as UTF-8, and the normalised form is what gets both checked and stored.
    const std::string base = web::NormaliseServiceBase(address_->text().toStdString());
    // An empty address skips the check and is stored empty, which the help text says falls back to
    // the build's default.
    if (!base.empty()) {
        const web::ServiceAddressFault fault = web::CheckServiceBase(base);
        if (fault != web::ServiceAddressFault::kNone) {
            reason = FaultText(fault);
            address_->setFocus();
            return false;
        }
    }
    settings.service.url = base; // ASCII only, once it passed the check
    return true;
}

} // namespace pelorin::ui
