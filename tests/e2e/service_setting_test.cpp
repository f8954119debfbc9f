// The service address from the settings file, the dialog and a build
// without a default, on the real window, engine and stand-in service.
#include "ui/main_window.h"
#include "ui/note_bar.h"
#include "ui/service_settings_page.h"
#include "ui/settings_dialog.h"
#include "web/qt/posting_browser.h"
#include "web_test_support.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace pelorin {
namespace {

using testing::kLightGreen;
using testing::Standin;

// Unlike the posting fixture, no window is opened in set-up: each test writes its settings file
// first and then calls Open with the address sources it needs.
class ServiceSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        state_.shiftAndCtrlHeld = [] { return false; };
    }

    QString IniPath() const { return dir_.filePath("pelorin.ini"); }
    // WriteOnly truncates, so the file holds exactly `content` afterwards.
    void WriteIni(const QByteArray& content) {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A missing or unreadable file reads as empty.
    QByteArray ReadIni() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The window as main() sets it up: `commandLine` stands for --service.
    ui::TForm1& Open(std::optional<std::string> commandLine, std::string buildDefault) {
        // A new window replaces any earlier one; the earlier one is closed first by the tests,
        // since close() is what writes the settings file they read.
        form_ = std::make_unique<ui::TForm1>(state_, IniPath());
        // A nullopt `commandLine` means no --service was given; an empty `buildDefault` means the
        // build has no default.
        form_->SetServiceSources(std::move(commandLine), std::move(buildDefault));
        form_->show();
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        return *form_;
    }

    void Enter(QWidget* field, const QString& text) {
        ASSERT_TRUE(form_->HoldsFocus(field)) << field->objectName().toStdString();
        // Only ASCII works here, via toLatin1, so this fixture's texts are plain ASCII, e.g.
        // "TOKYO".
        for (const QChar ch : text)
            QTest::keyClick(field, ch.toLatin1());
        QTest::keyClick(field, Qt::Key_Return);
    }

    void Pick(QComboBox* list, int index) {
        ASSERT_TRUE(form_->HoldsFocus(list));
        // Moves down only from the current row; a list already past `index` is confirmed where it
        // stands.
        while (list->currentIndex() < index)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    }

    QTemporaryDir dir_;
    ui::ProgramState state_;
    std::unique_ptr<ui::TForm1> form_;
};

TEST_F(ServiceSettingTest, CommandLineOverSettingOverDefaultAndOnlyTheSettingIsSaved) {
    WriteIni("[Main]\r\nCall=JA1ABC\r\n[Service]\r\nURL=https://set.example\r\n");
    // All three sources are given; the command line wins, and the address field shows that base
    // followed by /kumovi/submit.asp.
    Open(std::string("http://cmd.example:8080"), "http://def.example");
    EXPECT_EQ(form_->ServiceBase(), "http://cmd.example:8080");
    EXPECT_EQ(form_->edt_URL->text(), "http://cmd.example:8080/kumovi/submit.asp");
    form_->close();
    // Closing keeps the setting's own value in the file and writes nothing of the command line.
    EXPECT_TRUE(ReadIni().contains("[Service]\r\nURL=https://set.example\r\n"));
    EXPECT_FALSE(ReadIni().contains("cmd.example"));

    Open(std::nullopt, "http://def.example");
    EXPECT_EQ(form_->ServiceBase(), "https://set.example");
    form_->close();

    // Without a [Service] section the build default is used.
    WriteIni("[Main]\r\nCall=JA1ABC\r\n");
    Open(std::nullopt, "http://def.example");
    EXPECT_EQ(form_->ServiceBase(), "http://def.example");
}

TEST_F(ServiceSettingTest, AnOlderFileWithoutTheSectionComesBackWithoutIt) {
    WriteIni("[Window]\r\nTop=25\r\n[Main]\r\nCall=JA1ABC\r\n");
    Open(std::nullopt, "http://def.example");
    form_->close();
    // A file that had no [Service] section gets none added on close.
    EXPECT_FALSE(ReadIni().contains("[Service]"));
}

TEST_F(ServiceSettingTest, DialogRefusesABadAddressAndSavesNothing) {
    Open(std::nullopt, "");
    ui::SettingsDialog dialog(form_->Settings(), ui::SettingsPages(), form_.get());
    dialog.ShowPage(ui::ServiceSettingsPage::PageTitle());
    auto* address = dialog.findChild<QLineEdit*>("ServiceAddress");
    ASSERT_NE(address, nullptr);

    // A full posting address is refused: a problem is reported and the dialog keeps a result of 0.
    address->setText("http://kumovi.example/kumovi/submit.asp");
    dialog.accept();
    EXPECT_FALSE(dialog.Problem().isEmpty());
    EXPECT_EQ(dialog.result(), 0); // still open

    address->setText("kumovi.example:8631/");
    dialog.accept();
    EXPECT_TRUE(dialog.Problem().isEmpty());
    EXPECT_EQ(dialog.Result().service.url, "http://kumovi.example:8631");

    // Applying the result changes the live base, and closing saves it under [Service].
    form_->ApplySettings(dialog.Result());
    EXPECT_EQ(form_->ServiceBase(), "http://kumovi.example:8631");
    form_->close();
    EXPECT_TRUE(ReadIni().contains("[Service]\r\nURL=http://kumovi.example:8631\r\n"));
}

TEST_F(ServiceSettingTest, TheSettingLeadsATypedSpotToTheService) {
    Standin standin;
    ASSERT_FALSE(standin.Base().isEmpty());
    WriteIni("[Service]\r\nURL=" + standin.Base().toUtf8() + "/\r\n");
    Open(std::nullopt, ""); // no --service, and no default to fall back on

    form_->combo_CALL->setFocus();
    Enter(form_->combo_CALL, "ja1abc");
    Enter(form_->combo_Freq, "7012.5");
    Pick(form_->combo_OperationMode, 5);
    Pick(form_->combo_MODE, 2);
    Enter(form_->combo_QTH, "TOKYO");
    Enter(form_->combo_Comments, "599");
    Enter(form_->edt_Password, "secret");
    bool prefilled = false;
    ASSERT_TRUE(testing::HandledAfter(
        form_->Browser(), [&] { QTest::keyClick(form_->Button1, Qt::Key_Space); }, &prefilled));
    EXPECT_TRUE(prefilled);
    EXPECT_EQ(testing::FieldValueAndColour(form_->CppWebBrowser1->page(), "CallSignTo"),
              QStringList({"JA1ABC", kLightGreen}));

    ASSERT_TRUE(testing::HandledAfter(form_->Browser(), [&] {
        testing::RunScript(form_->CppWebBrowser1->page(),
                           "document.getElementsByName('Submit')[0].click()");
    }));
    const QJsonArray received = QJsonDocument::fromJson(standin.Submissions()).array();
    ASSERT_EQ(received.size(), 1);
    const QJsonObject fields = received[0].toObject()["fields"].toObject();
    EXPECT_EQ(fields["CallSignTo"].toString(), "JA1ABC");
    EXPECT_EQ(fields["Frequency"].toString(), "7012.5");
    EXPECT_EQ(fields["Password"].toString(), "secret");
}

TEST_F(ServiceSettingTest, WithNoAddressKnownNothingLoadsAndTheNoteSaysHowToSetOne) {
    Open(std::nullopt, "");
    std::vector<QUrl> opened;
    form_->OpenInDefaultBrowser = [&](const QUrl& url) { opened.push_back(url); };
    bool started = false;
    // Records whether any load started at all after the press.
    QObject::connect(form_->CppWebBrowser1, &QWebEngineView::loadStarted, [&] { started = true; });

    form_->combo_CALL->setEditText("JA1ABC");
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    // The wait gives a load time to start before the check that none did.
    QTest::qWait(200);
    EXPECT_FALSE(started);
    EXPECT_TRUE(form_->CppWebBrowser1->url().isEmpty());
    // The browser area says it, with the way to set an address.
    EXPECT_TRUE(form_->Browser()->NoteText().contains(ui::NoServiceAddressNote()))
        << form_->Browser()->NoteText().toStdString();

    form_->Browser()->ClearNote();
    // The search button also opens nothing and puts the same note back after it was cleared.
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(form_->Browser()->NoteText().contains(ui::NoServiceAddressNote()));

    // Setting an address takes the note away and lets the button load.
    settings::ProgramSettings edited = form_->Settings();
    // Any address set through the settings clears the note and becomes the live base.
    edited.service.url = "http://127.0.0.1:9";
    form_->ApplySettings(edited);
    EXPECT_TRUE(form_->Browser()->NoteText().isEmpty());
    EXPECT_EQ(form_->ServiceBase(), "http://127.0.0.1:9");
}

} // namespace
} // namespace pelorin

int main(int argc, char* argv[]) {
    return pelorin::testing::RunWebEngineTests(argc, argv);
}
