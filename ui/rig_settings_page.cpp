/*
 * Builds the [Rig] settings page and moves its values between the form and the settings. The
 * constructor lays out an editable model combo box filled from the given model list, with each
 * item carrying its model number as item data. It also adds the port field, the speed and
 * time-limit spin boxes and the follow check box. Load copies the settings into these fields, and
 * Store writes them back. Store first resolves the model through ChosenModel and refuses with a
 * reason and the focus on the combo box when no single model can be found. MakeRigSettingsPage
 * builds the page from Hamlib's own model list.
 */
#include "ui/rig_settings_page.h"

#include "ui/cp932_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>

namespace pelorin::ui {
namespace {

constexpr int kLargestModel = 99999999; // as the settings file takes it

// The first arg call fills %1 and %2 and the second fills %3, so maker "A", name "B" and model 42
// give "A B (42)".
QString ItemText(const rig::RigModelInfo& info) {
    return QStringLiteral("%1 %2 (%3)")
        .arg(QString::fromStdString(info.maker), QString::fromStdString(info.name))
        .arg(info.model);
}

} // namespace

QString RigSettingsPage::TitleText() {
    return QStringLiteral("リグ");
}

RigSettingsPage::RigSettingsPage(const std::vector<rig::RigModelInfo>& models, QWidget* parent)
    : SettingsPage(parent) {
    setObjectName(QStringLiteral("RigSettingsPage"));
    auto* form = new QFormLayout(this);

    model_ = new QComboBox(this);
    model_->setObjectName(QStringLiteral("RigModel"));
    model_->setEditable(true);
    // Typed text never becomes an item, so the list holds only the given models and ChosenModel
    // has to resolve whatever was typed.
    model_->setInsertPolicy(QComboBox::NoInsert);
    model_->setMaxVisibleItems(20);
    for (const rig::RigModelInfo& info : models)
        model_->addItem(ItemText(info), info.model);
    // Typing "7300" or "yaesu" lists every model that contains it.
    model_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    model_->completer()->setFilterMode(Qt::MatchContains);
    model_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    form->addRow(QStringLiteral("機種(&M)"), model_);

    port_ = new QLineEdit(this);
    port_->setObjectName(QStringLiteral("RigPort"));
    port_->setPlaceholderText(QStringLiteral("localhost:4532 または /dev/ttyUSB0"));
    form->addRow(QStringLiteral("ポート(&P)"), port_);

    speed_ = new QSpinBox(this);
    speed_->setObjectName(QStringLiteral("RigSpeed"));
    speed_->setRange(0, 10000000);
    // At 0 the box shows this text instead of a number, so a stored speed of 0 stands for the
    // model's default.
    speed_->setSpecialValueText(QStringLiteral("機種の既定"));
    speed_->setSuffix(QStringLiteral(" bps"));
    form->addRow(QStringLiteral("通信速度(&B)"), speed_);

    timeout_ = new QSpinBox(this);
    timeout_->setObjectName(QStringLiteral("RigTimeout"));
    timeout_->setRange(50, 60000);
    timeout_->setSingleStep(100);
    timeout_->setSuffix(QStringLiteral(" ms"));
    form->addRow(QStringLiteral("応答の待ち時間(&T)"), timeout_);

    follow_ = new QCheckBox(QStringLiteral("リグに追従する（約 1 秒ごとに読み込む）(&F)"), this);
    follow_->setObjectName(QStringLiteral("RigFollow"));
    form->addRow(follow_);

    auto* note = new QLabel(
        QStringLiteral(
            "ポートはシリアル接続ならデバイス、ネットワークの機種（rigctld など）なら "
            "ホスト:ポートです。rigctld を使うと WSJT-X やロガーと 1 台のリグを共有できます。"),
        this);
    note->setWordWrap(true);
    form->addRow(note);
}

void RigSettingsPage::Load(const settings::ProgramSettings& settings) {
    const settings::RigSettings& rig = settings.rig;
    // The lookup is by the model number stored as item data, not by the item's text.
    const int index = model_->findData(rig.model);
    if (index >= 0)
        model_->setCurrentIndex(index);
    else
        model_->setEditText(QString::number(rig.model)); // a model this Hamlib lacks
    port_->setText(FromCp932(rig.port));
    speed_->setValue(rig.speed);
    timeout_->setValue(rig.timeoutMs);
    follow_->setChecked(rig.follow);
}

std::optional<int> RigSettingsPage::ChosenModel() const {
    const QString text = model_->currentText().trimmed();
    // MatchFixedString compares the whole text without regard to case, so a full item text chosen
    // or typed in any case wins first.
    const int exact = model_->findText(text, Qt::MatchFixedString);
    if (exact >= 0)
        return model_->itemData(exact).toInt();
    bool number = false;
    const int model = text.toInt(&number);
    // "123" gives 123 even when no item has it, while "0" or "-5" gives nothing and never falls
    // through to the text search.
    if (number)
        return model >= 1 && model <= kLargestModel ? std::optional<int>(model) : std::nullopt;
    if (text.isEmpty())
        return std::nullopt;
    std::optional<int> only;
    // Matching is by substring without regard to case, so "7300" gives a model only when exactly
    // one item contains it; no item leaves `only` empty.
    for (int i = 0; i < model_->count(); ++i) {
        if (!model_->itemText(i).contains(text, Qt::CaseInsensitive))
            continue;
        if (only)
            return std::nullopt; // more than one: the user must choose
        only = model_->itemData(i).toInt();
    }
    return only;
}

bool RigSettingsPage::Store(settings::ProgramSettings& settings, QString& reason) {
    const std::optional<int> model = ChosenModel();
    if (!model) {
        reason = QStringLiteral("リグの機種を一覧から選んでください");
        model_->setFocus();
        return false;
    }
    settings.rig.model = *model;
    // The text is trimmed first and then converted, because the settings keep the port in code
    // page 932.
    settings.rig.port = ToCp932(port_->text().trimmed());
    settings.rig.speed = speed_->value();
    settings.rig.timeoutMs = timeout_->value();
    settings.rig.follow = follow_->isChecked();
    return true;
}

SettingsPage* MakeRigSettingsPage(QWidget* parent) {
    return new RigSettingsPage(rig::HamlibRigModels(), parent);
}

} // namespace pelorin::ui
