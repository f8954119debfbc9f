/*
 * Wraps the start of the Qt application. PrepareDisplay checks the display before Qt is created.
 * RunApplication installs a message handler only while the QApplication is being constructed, so
 * that a fatal platform error ends in one readable line. PelorinApplication catches exceptions
 * from event handlers and shows them through ShowException. Once construction returns, the
 * previous handler is restored, so later messages go wherever they went before.
 */
#include "app/pelorin_application.h"

#include "app/display_check.h"
#include "app/run_guarded.h"

#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace pelorin::app {
namespace {

// The handler StartupMessage replaces; every non-fatal message is passed on to it.
QtMessageHandler previousHandler = nullptr;

// Qt ends with abort() when its platform plugin cannot start, for causes the
// check before cannot see (a refused X connection, say): say it in our line.
void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    // The environment is read again at the moment of failure, to name the variables as Qt saw
    // them.
    const DisplayEnvironment env = ReadDisplayEnvironment();
    const auto named = [](const char* name, const std::optional<std::string>& value) {
        return std::string(name) + (value ? "=" + *value : " is not set");
    };
    std::fprintf(stderr, "pelorin: no display can be opened: %s, %s, %s (Qt: %s)\n",
                 named("QT_QPA_PLATFORM", env.qpaPlatform).c_str(),
                 named("WAYLAND_DISPLAY", env.waylandDisplay).c_str(),
                 named("DISPLAY", env.x11Display).c_str(),
                 qPrintable(message.section(QLatin1Char('\n'), 0, 0)));
    // _Exit skips abort() and exit handlers, so after the flushed line the exit code is 1.
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

bool PrepareDisplay() {
#ifdef _WIN32
    // The Windows build skips the check, and Qt's own choice stands.
    return true;
#endif
    const DisplayChoice choice = ChooseDisplay(ReadDisplayEnvironment(), SystemDisplayProbe());
    if (choice.failure) {
        std::fprintf(stderr, "%s\n", choice.failure->c_str());
        return false;
    }
    // Set before QApplication exists, so Qt reads it when it picks its platform plugin.
    if (choice.platform)
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*choice.platform));
    return true;
}

PelorinApplication::PelorinApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// An exception is reported, and the event then counts as not handled by returning false.
bool PelorinApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException(std::string());
    }
    return false;
}

void ShowException(const std::string& message) {
    std::fprintf(stderr, "pelorin: %s\n", message.c_str());
    // Without an application object there is no box, only the stderr line.
    if (qApp)
        QMessageBox::critical(nullptr, QStringLiteral("Pelorin"), QString::fromStdString(message));
}

int RunApplication(int& argc, char** argv, const std::function<int()>& body,
                   const std::function<void(const std::string&)>& report) {
    // Only the constructor runs under StartupMessage, which is where Qt loads its platform plugin.
    previousHandler = qInstallMessageHandler(StartupMessage);
    PelorinApplication application(argc, argv);
    qInstallMessageHandler(previousHandler);
    return RunGuarded(body, report);
}

} // namespace pelorin::app
