#pragma once

#include "settings/program_settings.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTabWidget;

namespace pelorin::ui {

class TForm1;

// One page of the settings dialog: it shows its part of a copy of the
// settings and checks the user's entries before they are taken.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    virtual QString Title() const = 0;
    virtual void Load(const settings::ProgramSettings& settings) = 0;
    // Writes the page's entries into `settings`; false with a short reason
    // (and the focus on the field at fault) when an entry cannot be taken.
    virtual bool Store(settings::ProgramSettings& settings, QString& reason) = 0;
};

using SettingsPageFactory = std::function<SettingsPage*(QWidget* parent)>;

// The pages of the program's settings dialog, in the order they show.
std::vector<SettingsPageFactory> SettingsPages();

// Edits a copy of the settings; OK hands it back only when every page took
// its entries, Cancel leaves everything as it was.
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    SettingsDialog(const settings::ProgramSettings& settings,
                   const std::vector<SettingsPageFactory>& pages, QWidget* parent = nullptr);

    const settings::ProgramSettings& Result() const { return result_; }
    // Shows the page with this title, when there is one.
    void ShowPage(const QString& title);
    QString Problem() const { return problem_; }

    void accept() override;

private:
    QTabWidget* tabs_ = nullptr;
    std::vector<SettingsPage*> pages_;
    settings::ProgramSettings result_;
    QString problem_;
    QLabel* problemLabel_ = nullptr;
};

// Opens the dialog over `form1` (at `page` when given) and, on OK, gives the
// window the new settings.
void OpenSettingsDialog(TForm1& form1, const QString& page = QString());

} // namespace pelorin::ui
