#include "app/bring_forward.h"
#include "app/close_request.h"
#include "app/executable_path.h"
#include "app/guard_name.h"
#include "app/instance_guard.h"
#include "app/launch_options.h"
#include "app/pelorin_application.h"
#include "app/raise_channel.h"
#include "pelorin/build_config.h"
#include "settings/private_folder.h"
#include "settings/settings_file.h"
#include "settings/settings_path.h"
#include "ui/font_check.h"
#include "ui/hamlog_link.h"
#include "ui/hamlog_platform_port.h"
#include "ui/main_window.h"
#include "ui/one_key_post.h"
#include "ui/program_state.h"
#include "ui/rig_link.h"
#include "ui/wsjtx_link.h"
#include "web/qt/engine_environment.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using namespace pelorin;

bool FolderWritable(const std::string& executablePath) {
    const QString folder = QFileInfo(QString::fromStdString(executablePath)).absolutePath();
#ifndef _WIN32
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
#else
    return QFileInfo(folder).isWritable();
#endif
}

// An installed program keeps its settings in the user's folder even when it
// could write beside itself (as root, in /usr/bin).
QString SettingsPathFor(const std::string& executablePath) {
    const std::string configHome =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    if (!PELORIN_PORTABLE)
        return QString::fromStdString(settings::UserSettingsPath(configHome));
    return QString::fromStdString(
        settings::ChooseSettingsPath(executablePath, FolderWritable(executablePath), configHome));
}

// The desktop entry's drawing, in every size built into the program.
QIcon WindowIcon() {
    QIcon icon;
    for (QDirIterator it(QStringLiteral(":/icons"), QDirIterator::Subdirectories); it.hasNext();)
        icon.addFile(it.next());
    return icon;
}

// "--version": what it is and which files it would use, without starting.
void PrintVersion(const std::string& executablePath) {
    std::printf("Pelorin %s\nSettings: %s\n", PELORIN_VERSION,
                SettingsPathFor(executablePath).toLocal8Bit().constData());
    if (const std::string bridge = ui::PlatformBridgePath(); !bridge.empty())
        std::printf("Hamlog bridge: %s\n", bridge.c_str());
}

// Runs inside the application that RunApplication holds.
int RunProgram(const std::vector<std::string>& arguments, const std::string& executablePath,
               const std::string& guardName) {
    const app::LaunchOptions options = app::ReadLaunchOptions(arguments);
    QCoreApplication::setApplicationName(QStringLiteral("Pelorin"));
    if (const std::string warning = ui::JapaneseFontWarning(); !warning.empty())
        std::fprintf(stderr, "%s\n", warning.c_str());
    // Lets the desktop match the window to its entry (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(PELORIN_APP_ID));
    QApplication::setWindowIcon(WindowIcon());

    const QString settingsPath = SettingsPathFor(executablePath);
    settings::MakePrivateFolder(
        QFile::encodeName(QFileInfo(settingsPath).absolutePath()).toStdString());
    ui::ProgramState state;
    // Settings left beside a portable program whose folder cannot be
    // written start the user's own file.
    if (PELORIN_PORTABLE && !FolderWritable(executablePath))
        settings::SeedSettingsFile(settingsPath.toStdString(),
                                   settings::IniPathBesideExecutable(executablePath));
    // --reset-window answers the start's question for held Shift and Ctrl.
    const auto keysHeld = state.shiftAndCtrlHeld;
    if (options.resetWindow)
        state.shiftAndCtrlHeld = [] { return true; };
    ui::TForm1 form1(state, settingsPath);
    state.shiftAndCtrlHeld = keysHeld;
    form1.SetServiceSources(options.serviceBase, PELORIN_DEFAULT_SERVICE_URL);
    // Page dumps go where the settings are: beside a portable program, never
    // into an installed program's folder.
    if (options.dumpPages)
        form1.SetPageDumpFolder(QFileInfo(settingsPath).absolutePath().toStdString());

    // The reference list window (TForm2), after Form1; hidden until the Hamlog button.
    const ui::HamlogLink hamlog = ui::ConnectHamlog(form1, ui::MakePlatformHamlogPort);
    // WSJT-X's and JTDX's rows in the same list, after Hamlog's.
    ui::ConnectWsjtx(form1, *hamlog.form2);
    // Ctrl+Enter, the record of posted spots and the duplicate warning.
    ui::ConnectOneKeyPost(form1);
    // The rig button and follow mode, through Hamlib.
    ui::ConnectRig(form1);

    // Closing Form1 ends the program even while other windows are open.
    QObject::connect(&form1, &ui::TForm1::Closed, qApp, &QCoreApplication::quit);
    // A signal ends the program even when the settings cannot be written.
    // Taken before the raise channel opens, which tells others we run.
    app::CloseOnTerminationSignals(&form1, [&form1] {
        QCoreApplication::exit(form1.CloseForSignal() ? 0 : app::kExitUnsaved);
    });
    app::RaiseListener raise(
        QString::fromStdString(app::RaiseChannelName(guardName)),
        [&form1](const std::string& token) { app::BringWindowForward(form1, token); });

    form1.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    const std::string executablePath = app::ExecutablePath();
    if (std::find(argv + 1, argv + argc, std::string_view("--version")) != argv + argc) {
        PrintVersion(executablePath);
        return 0;
    }
    app::IgnoreBrokenPipes();
    // A portable program: one instance per executable path. An installed
    // one: one per user (the guard lives in the user's runtime folder).
    const std::string guardName =
        app::GuardName(PELORIN_PORTABLE ? executablePath : std::string(PELORIN_APP_ID));

    if (app::TakeInstanceGuard(guardName) == app::GuardOutcome::HeldByAnother) {
        // No window, no settings: only ask the running one to come forward.
        QCoreApplication core(argc, argv);
        return app::ForwardToRunningInstance(
            QString::fromStdString(app::RaiseChannelName(guardName)));
    }
    if (!app::PrepareDisplay())
        return 1;

    // Read before the application object takes its own options out of argv.
    const std::vector<std::string> arguments(argv, argv + argc);
    browser::PrepareWebEngine();
    return app::RunApplication(argc, argv,
                               [&] { return RunProgram(arguments, executablePath, guardName); });
}
