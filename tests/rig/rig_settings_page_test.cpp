/*
 * Tests the rig settings page by loading ProgramSettings into its widgets, editing them as a user
 * would, and checking what Store writes back or why it refuses. The fixture builds the page with
 * MakeRigSettingsPage and finds the model combo by object name. Stored wraps Store, checks its
 * return against the expected outcome, and keeps any refusal text in reason_. Model numbers come
 * from HamlibRigModels, so no test hard-codes the number of a named rig.
 */
#include "rig/hamlib_rig.h"
#include "ui/rig_settings_page.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace pelorin::ui {
namespace {

class RigSettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory's result is cast to RigSettingsPage to reach Load and Store. page_ owns it,
        // since it has no parent.
        page_.reset(static_cast<RigSettingsPage*>(MakeRigSettingsPage(nullptr)));
        page_->show();
        model_ = page_->findChild<QComboBox*>("RigModel");
        ASSERT_NE(model_, nullptr);
    }
    // Gives -1 when the installed Hamlib lists no such maker and name, which makes the caller's
    // ASSERT_GT fail instead of storing a bogus number.
    static int ModelNumberOf(std::string_view maker, std::string_view name) {
        const auto models = rig::HamlibRigModels();
        const auto it = std::ranges::find_if(
            models, [&](const rig::RigModelInfo& m) { return m.maker == maker && m.name == name; });
        return it == models.end() ? -1 : it->model;
    }
    // Each call starts from default ProgramSettings, so any field that differs from the defaults
    // was written by the page.
    settings::ProgramSettings Stored(bool expectTaken = true) {
        settings::ProgramSettings s;
        QString reason;
        EXPECT_EQ(page_->Store(s, reason), expectTaken) << reason.toStdString();
        reason_ = reason;
        return s;
    }

    std::unique_ptr<RigSettingsPage> page_;
    QComboBox* model_ = nullptr;
    QString reason_;
};

TEST_F(RigSettingsPageTest, ShowsTheDefaultsAsMakerAndModelAndStoresThemUnchanged) {
    page_->Load(settings::ProgramSettings{});
    // The combo shows a model as maker, name and number in parentheses.
    EXPECT_EQ(model_->currentText(), "Hamlib NET rigctl (2)");
    EXPECT_EQ(page_->findChild<QLineEdit*>("RigPort")->text(), "localhost:4532");
    EXPECT_EQ(page_->findChild<QSpinBox*>("RigSpeed")->text(), QString::fromUtf8("機種の既定"));
    EXPECT_EQ(page_->findChild<QSpinBox*>("RigTimeout")->value(), 1000);
    EXPECT_FALSE(page_->findChild<QCheckBox*>("RigFollow")->isChecked());
    // Storing freshly loaded defaults must give the defaults back, field for field.
    EXPECT_EQ(Stored().rig, settings::RigSettings{});
}

TEST_F(RigSettingsPageTest, TypingPartOfAModelFindsItAndStoresItsNumber) {
    const int ic7300 = ModelNumberOf("Icom", "IC-7300");
    ASSERT_GT(ic7300, 0);
    page_->Load(settings::ProgramSettings{});
    model_->setFocus();
    model_->lineEdit()->selectAll();
    // The text is typed in lower case, yet the popup must still offer the model, so the
    // completer's matching does not depend on case.
    QTest::keyClicks(model_->lineEdit(), "ic-7300");
    QAbstractItemView* popup = model_->completer()->popup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
    QStringList offered;
    for (int i = 0; i < popup->model()->rowCount(); ++i)
        offered << popup->model()->index(i, 0).data().toString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Icom IC-7300 (%1)").arg(ic7300)))
        << offered.join(", ").toStdString();
    // Taken even without picking from the list, as it names one model only.
    QTest::keyClick(popup, Qt::Key_Escape);
    // The text has no number in parentheses, so Store has to resolve the name on its own.
    model_->setEditText("Icom IC-7300");
    page_->findChild<QLineEdit*>("RigPort")->setText("/dev/ttyUSB0");
    page_->findChild<QSpinBox*>("RigSpeed")->setValue(19200);
    page_->findChild<QCheckBox*>("RigFollow")->setChecked(true);
    const settings::RigSettings rig = Stored().rig;
    EXPECT_EQ(rig.model, ic7300);
    EXPECT_EQ(rig.port, "/dev/ttyUSB0");
    EXPECT_EQ(rig.speed, 19200);
    EXPECT_TRUE(rig.follow);
}

TEST_F(RigSettingsPageTest, AnAmbiguousOrUnknownNameIsRefusedWithTheFocusOnTheModel) {
    page_->Load(settings::ProgramSettings{});
    // "Yaesu" matches more than one model, "no such rig" matches none, and the empty text matches
    // nothing.
    for (const char* text : {"Yaesu", "no such rig", ""}) {
        model_->setEditText(QString::fromUtf8(text));
        // The focus is moved away first, so the check below proves that the refusal moved it back
        // to the model.
        page_->findChild<QLineEdit*>("RigPort")->setFocus();
        Stored(false);
        EXPECT_FALSE(reason_.isEmpty()) << text;
        // The focus may land on the combo or on its line edit, depending on how the combo takes
        // focus.
        EXPECT_TRUE(page_->focusWidget() == model_ || page_->focusWidget() == model_->lineEdit())
            << text;
    }
}

TEST_F(RigSettingsPageTest, AModelThisHamlibLacksIsKeptAsItsNumber) {
    settings::ProgramSettings s;
    // A number the model list lacks is shown as plain digits and stored unchanged, so loading and
    // storing settings from another Hamlib loses nothing.
    s.rig.model = 12345678;
    page_->Load(s);
    EXPECT_EQ(model_->currentText(), "12345678");
    EXPECT_EQ(Stored().rig.model, 12345678);
}

} // namespace
} // namespace pelorin::ui
