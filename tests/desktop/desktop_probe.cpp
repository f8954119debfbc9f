// Runs inside a display the desktop tests set up (Xvfb with openbox, or a
// headless Wayland compositor); never on its own. Checks the real window
// there, or, with --first-instance or --cover, plays a part in a test.
#include "app/bring_forward.h"
#include "app/guard_name.h"
#include "app/instance_guard.h"
#include "app/raise_channel.h"
#include "settings/ini_document.h"
#include "settings/settings_file.h"
#include "ui/main_window.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace pelorin {
namespace {

using settings::IniDocument;

std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("pelorin_desktop_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        state_.shiftAndCtrlHeld = [this] { return reset_; };
    }
    void TearDown() override {
        form_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::string IniPath() const { return (dir_ / "pelorin.ini").string(); }
    void WriteIni(const std::string& text) const {
        std::ofstream(IniPath(), std::ios::binary) << text;
    }
    IniDocument ReadIni() const {
        return IniDocument::Parse(settings::ReadSettingsFile(IniPath()).value_or(""));
    }

    // Shown, with the frame the window manager gave it and the check that
    // follows it done.
    ui::TForm1& Open() {
        form_ = std::make_unique<ui::TForm1>(state_, QString::fromStdString(IniPath()));
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        // Offscreen and bare servers have no frame: then wait the full time.
        static_cast<void>(QTest::qWaitFor(
            [this] { return !form_->windowHandle()->frameMargins().isNull(); }, 3000));
        // The placement is checked again once the frame is known.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return !form_->findChild<QObject*>("windowPlacementFrameCheck"); }, 3000));
        QTest::qWait(100);
        return *form_;
    }

    QRect Available() const { return form_->screen()->availableGeometry(); }

    void ExpectFrameWithinAvailableArea() const {
        EXPECT_TRUE(Available().contains(form_->frameGeometry()))
            << "frame " << Describe(form_->frameGeometry()) << " available "
            << Describe(Available());
    }

    // On the screen, inside the window and not scrolled out of the panel.
    void ExpectWhollyVisible(QWidget* w) const {
        const std::string name = w->objectName().toStdString();
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_TRUE(Available().contains(global)) << name << " at " << Describe(global);
        const QRect inWindow(w->mapTo(form_.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(form_->rect().contains(inWindow)) << name << " at " << Describe(inWindow);
        const auto* area =
            qobject_cast<QScrollArea*>(form_->Panel1->parentWidget()->parentWidget());
        ASSERT_NE(area, nullptr);
        const QRect inView(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(area->viewport()->rect().contains(inView))
            << name << " at " << Describe(inView);
    }

    std::filesystem::path dir_;
    ui::ProgramState state_;
    bool reset_ = false;
    std::unique_ptr<ui::TForm1> form_;
};

TEST_F(DesktopWindowTest, FirstWindowFitsAndEveryPanelControlCanTakeTheFocus) {
    ui::TForm1& f = Open();
    ExpectFrameWithinAvailableArea();
    const int room = Available().width() - (f.frameGeometry().width() - f.width());
    EXPECT_EQ(f.width(), std::min(833, room)) << "the design width where it fits";

    // Every control of the panel, from the program (as Enter moves it)...
    for (QWidget* w : f.Panel1->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) ||
            w->focusProxy() || w->parentWidget() != f.Panel1)
            continue;
        w->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }, 1000))
            << w->objectName().toStdString();
        ExpectWhollyVisible(w);
    }
    // ...and by Tab through the spot fields.
    f.combo_CALL->setFocus(Qt::OtherFocusReason);
    ExpectWhollyVisible(f.combo_CALL);
    for (QWidget* next :
         std::initializer_list<QWidget*>{f.combo_Freq, f.combo_OperationMode, f.combo_MODE,
                                         f.combo_QTH, f.combo_Comments, f.edt_Password}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(next->hasFocus()) << next->objectName().toStdString();
        ExpectWhollyVisible(next);
    }

    if (const char* shot = std::getenv("PELORIN_SCREENSHOT")) {
        f.combo_CALL->setFocus();
        f.combo_CALL->setEditText(QStringLiteral("JA1ABC/1"));
        f.combo_Freq->setEditText(QStringLiteral("7020.5"));
        f.combo_QTH->setEditText(QString::fromUtf8("東京都"));
        QTest::qWait(300);
        EXPECT_TRUE(f.screen()->grabWindow(0).save(QString::fromLocal8Bit(shot)));
    }
}

// Hand-edited files: the window opens within the screen, and what it showed
// is saved, so the next start is sound too.
TEST_F(DesktopWindowTest, AbsurdStoredPlacementIsFittedAndWhatWasSeenIsSaved) {
    const char* const files[] = {
        "[Window]\r\nTop=25\r\nLeft=25\r\nHeight=99999999\r\nWidth=99999999\r\n",
        "[Window]\r\nTop=25\r\nLeft=25\r\nHeight=500\r\nWidth=0\r\n",
        "[Window]\r\nTop=25\r\nLeft=25\r\nHeight=500\r\nWidth=-700\r\n",
        "[Window]\r\nTop=99999999\r\nLeft=99999999\r\nHeight=500\r\nWidth=600\r\n",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        WriteIni(file);
        ui::TForm1& f = Open();
        ExpectFrameWithinAvailableArea();
        EXPECT_GE(f.width(), std::min(400, Available().width() / 2));
        EXPECT_GE(f.height(), std::min(240, Available().height() / 2));
        const QRect seen = f.geometry();
        const QPoint frame = f.pos();
        ASSERT_TRUE(f.close());
        const IniDocument ini = ReadIni();
        EXPECT_EQ(ini.ReadInteger("Window", "Top", -1), frame.y());
        EXPECT_EQ(ini.ReadInteger("Window", "Left", -1), frame.x());
        EXPECT_EQ(ini.ReadInteger("Window", "Width", -1), seen.width());
        EXPECT_EQ(ini.ReadInteger("Window", "Height", -1), seen.height());
        form_.reset();
    }
}

// On Wayland the program neither reads nor sets its position.
TEST_F(DesktopWindowTest, WaylandRestoresAndSavesTheSizeOnly) {
    ASSERT_TRUE(ui::OnWayland()) << QGuiApplication::platformName().toStdString();
    WriteIni("[Window]\r\nTop=0123\r\nLeft=45\r\nHeight=99999999\r\nWidth=700\r\n");
    ui::TForm1& f = Open();
    EXPECT_EQ(f.width(), 700);
    EXPECT_LE(f.frameGeometry().height(), Available().height());
    EXPECT_GE(f.height(), 400);
    const int height = f.height();
    f.resize(640, 480);
    QTest::qWait(200);
    ASSERT_TRUE(f.close());
    const IniDocument ini = ReadIni();
    EXPECT_EQ(ini.ReadString("Window", "Top", ""), "0123") << "kept as it was read";
    EXPECT_EQ(ini.ReadString("Window", "Left", ""), "45");
    EXPECT_EQ(ini.ReadInteger("Window", "Width", -1), 640);
    EXPECT_EQ(ini.ReadInteger("Window", "Height", -1), 480);
    EXPECT_LT(height, 99999999);
}

// --first-instance EXECUTABLE: holds that program's guard, shows the main
// window, and brings it forward as the program does; prints "active" and
// "inactive" as the window gains and loses the focus.
// --cover: a plain window that prints the same.
int ReportActivation(QWidget& window, const char* name) {
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &window, [&window, name] {
        std::printf("%s %s\n", name, window.isActiveWindow() ? "active" : "inactive");
        std::fflush(stdout);
    });
    window.show();
    return QApplication::exec();
}

} // namespace
} // namespace pelorin

int main(int argc, char** argv) {
    using namespace pelorin;
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--first-instance") {
        const std::string guard = app::GuardName(argv[2]);
        if (app::TakeInstanceGuard(guard) != app::GuardOutcome::Taken)
            return 3;
        ui::ProgramState state;
        const std::string ini = std::filesystem::temp_directory_path() /
                                ("pelorin_first_" + std::to_string(::getpid()) + ".ini");
        ui::TForm1 form(state, QString::fromStdString(ini));
        form.resize(700, 500);
        app::RaiseListener listener(
            QString::fromStdString(app::RaiseChannelName(guard)),
            [&form](const std::string& token) { app::BringWindowForward(form, token); });
        const int code = ReportActivation(form, "pelorin");
        std::filesystem::remove(ini);
        return code;
    }
    if (argc == 2 && std::string(argv[1]) == "--cover") {
        QWidget cover;
        cover.resize(900, 800);
        return ReportActivation(cover, "cover");
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
