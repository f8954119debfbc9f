/*
 * Builds a dialog with one tab per page factory, in the factories' order. Each page is loaded from
 * the given settings and also kept in pages_ so that accept can visit them in that same order. A
 * red problem label stays hidden until a page refuses its entries. OpenSettingsDialog runs the
 * dialog modally over the window and hands Result to the window only when the dialog ends
 * Accepted.
 */
#include "ui/settings_dialog.h"

#include "ui/main_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pelorin::ui {

SettingsDialog::SettingsDialog(const settings::ProgramSettings& settings,
                               const std::vector<SettingsPageFactory>& pages, QWidget* parent)
    : QDialog(parent), result_(settings) {
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Pelorin の設定"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);
    for (const SettingsPageFactory& make : pages) {
        SettingsPage* page = make(tabs_);
        page->Load(settings);
        tabs_->addTab(page, page->Title());
        pages_.push_back(page);
    }
    problemLabel_ = new QLabel(this);
    problemLabel_->setObjectName(QStringLiteral("SettingsProblem"));
    problemLabel_->setStyleSheet(QStringLiteral("color: #b00020"));
    problemLabel_->hide();
    layout->addWidget(problemLabel_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    layout->addWidget(buttons);
}

void SettingsDialog::ShowPage(const QString& title) {
    // The loop does not stop at a match, so with two tabs of the same title the last one is shown.
    // When no title matches, the current tab stays.
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->tabText(i) == title)
            tabs_->setCurrentIndex(i);
}

void SettingsDialog::accept() {
    // Pages write into this copy, so a refusal partway through leaves result_ as it was, even for
    // pages that had already stored.
    settings::ProgramSettings edited = result_;
    for (SettingsPage* page : pages_) {
        QString reason;
        if (!page->Store(edited, reason)) {
            // The refusing page is brought to the front, so its field, focused by Store, is the
            // one the user sees.
            tabs_->setCurrentWidget(page);
            problem_ = reason;
            problemLabel_->setText(reason);
            problemLabel_->show();
            return; // nothing is taken
        }
    }
    problem_.clear();
    result_ = edited;
    QDialog::accept();
}

void OpenSettingsDialog(TForm1& form1, const QString& page) {
    SettingsDialog dialog(form1.Settings(), SettingsPages(), &form1);
    if (!page.isEmpty())
        dialog.ShowPage(page);
    if (dialog.exec() == QDialog::Accepted)
        form1.ApplySettings(dialog.Result());
}

} // namespace pelorin::ui
