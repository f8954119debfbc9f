/*
 * Tests the settings page for the message link, alone and inside the settings dialog. A fixture
 * builds the page and finds its three editors by object name. Each test then sets the editors and
 * checks what Load shows, what Store writes, or the reason Store gives when it refuses.
 */
#include "ui/settings_dialog.h"
#include "ui/wsjtx_settings_page.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace pelorin::ui {
namespace {

class WsjtxSettingsPageTest : public ::testing::Test {
protected:
    // Declared before the three pointers: members initialize in declaration order, so findChild
    // runs on a page that is already built.
    WsjtxSettingsPage page;
    QCheckBox* enabled = page.findChild<QCheckBox*>("WsjtxEnabled");
    QLineEdit* address = page.findChild<QLineEdit*>("WsjtxAddress");
    QSpinBox* port = page.findChild<QSpinBox*>("WsjtxPort");

    // An ASSERT in SetUp ends the test before its body can dereference a missing editor.
    void SetUp() override { ASSERT_TRUE(enabled && address && port); }
};

TEST_F(WsjtxSettingsPageTest, ShowsTheSettingsAndTakesTheEntries) {
    settings::ProgramSettings s;
    page.Load(s);
    EXPECT_FALSE(enabled->isChecked());
    EXPECT_EQ(address->text(), "127.0.0.1");
    EXPECT_EQ(port->value(), 2237);

    enabled->setChecked(true);
    address->setText(" 239.255.0.1 ");
    port->setValue(2238);
    QString reason;
    ASSERT_TRUE(page.Store(s, reason));
    EXPECT_EQ(s.wsjtx, (settings::WsjtxSettings{true, "239.255.0.1", 2238}));
    EXPECT_EQ(s.rig, settings::RigSettings{}); // other sections untouched
}

TEST_F(WsjtxSettingsPageTest, AcceptsAddressesTheLinkCanBindAndRefusesOthers) {
    const struct {
        const char* address;
        bool taken;
    } cases[] = {
        {"127.0.0.1", true},     {"224.0.0.1", true},  {"::1", true},
        {"ff02::1", true},       {"localhost", true},  {"", false},
        {"host.example", false}, {"256.1.1.1", false}, {"1.2.3.4:2237", false},
    };
    for (const auto& c : cases) {
        settings::ProgramSettings s;
        address->setText(c.address);
        QString reason;
        // Store answers true exactly when reason stays empty; an unknown host name, an octet over
        // 255 or an appended port is refused.
        EXPECT_EQ(page.Store(s, reason), c.taken) << c.address;
        EXPECT_EQ(reason.isEmpty(), c.taken) << c.address;
    }
}

TEST_F(WsjtxSettingsPageTest, PortStaysInRange) {
    // The spin box clamps, so 0 becomes 1 and 70000 becomes 65535.
    port->setValue(0);
    EXPECT_EQ(port->value(), 1);
    port->setValue(70000);
    EXPECT_EQ(port->value(), 65535);
}

TEST(WsjtxSettingsDialogTest, TheDialogOffersThePageAndKeepsABadEntryOut) {
    settings::ProgramSettings s;
    SettingsDialog dialog(s, SettingsPages());
    dialog.ShowPage("WSJT-X");
    auto* address = dialog.findChild<QLineEdit*>("WsjtxAddress");
    ASSERT_TRUE(address);
    address->setText("nowhere");
    dialog.accept();
    EXPECT_FALSE(dialog.Problem().isEmpty());
    // A refused entry leaves the result equal to the settings the dialog was built with.
    EXPECT_EQ(dialog.Result(), s);
    address->setText("127.0.0.2");
    dialog.findChild<QCheckBox*>("WsjtxEnabled")->setChecked(true);
    dialog.accept();
    // The port was never touched, so it keeps the default 2237.
    EXPECT_EQ(dialog.Result().wsjtx, (settings::WsjtxSettings{true, "127.0.0.2", 2237}));
}

} // namespace
} // namespace pelorin::ui
