/*
 * Tests the DupMinutes spin box on the settings page named 投稿: typed minutes reach ProgramSettings
 * only through SettingsDialog::accept and Result(), other sections stay unchanged, and reject
 * keeps the starting value.
 */
#include "settings/program_settings.h"
#include "ui/settings_dialog.h"
#include "ui/spotting_settings_page.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace pelorin::ui {
namespace {

struct TypedCase {
    const char* typed;
    int minutes;
};

TEST(SpottingSettingsPage, TypedMinutesReachTheSettingsThroughTheDialog) {
    // The range ends 0 and 1440 are typed as well as a middle value.
    const TypedCase cases[] = {{"0", 0}, {"30", 30}, {"1440", 1440}};
    for (const TypedCase& c : cases) {
        settings::ProgramSettings start;
        start.spotting.dupMinutes = 25;
        SettingsDialog dialog(start, SettingsPages());
        auto* minutes = dialog.findChild<QSpinBox*>(QStringLiteral("DupMinutes"));
        ASSERT_NE(minutes, nullptr);
        EXPECT_EQ(minutes->value(), 25);
        dialog.ShowPage(QStringLiteral("投稿"));
        dialog.show();
        minutes->setFocus();
        // Selecting all first makes the typed digits replace the 25 instead of being appended to
        // it.
        minutes->selectAll();
        QTest::keyClicks(minutes, c.typed);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_EQ(dialog.Result().spotting.dupMinutes, c.minutes) << c.typed;
        EXPECT_EQ(dialog.Result().rig, start.rig) << "other sections stay";
    }
}

TEST(SpottingSettingsPage, CancelKeepsTheMinutes) {
    settings::ProgramSettings start;
    SettingsDialog dialog(start, SettingsPages());
    auto* minutes = dialog.findChild<QSpinBox*>(QStringLiteral("DupMinutes"));
    ASSERT_NE(minutes, nullptr);
    minutes->setValue(0);
    dialog.reject();
    // A default ProgramSettings is expected to hold 10 minutes; the 0 set on the spin box is
    // dropped by reject.
    EXPECT_EQ(dialog.Result().spotting.dupMinutes, 10);
}

} // namespace
} // namespace pelorin::ui
