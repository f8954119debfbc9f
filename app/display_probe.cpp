/*
 * Supplies the real environment and probes for the display check: variables read with getenv, a
 * connect attempt on a Unix socket, and a search of Qt's plugin folders. An unset variable becomes
 * nullopt, while one that is set but empty stays an empty string.
 */
#include "app/display_check.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace pelorin::app {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

bool SocketAnswers(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that would not fit together with its terminating zero is reported as not answering.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    // For "@name" the '@' is overwritten by the leading zero of an abstract address, and the
    // length excludes any terminator; a file path's length counts its zero.
    if (path.starts_with('@'))
        address.sun_path[0] = '\0'; // abstract: no terminating zero either
    else
        ++length;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Only whether connect succeeds matters; the socket is closed at once.
    const bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(fd);
    return answers;
}

bool PluginInstalled(const std::string& platform) {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    const QString extra = qEnvironmentVariable("QT_PLUGIN_PATH");
    folders += extra.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Plugins are matched by file name: "wayland" looks for libqwayland* in each folder's
    // platforms subfolder.
    const QString pattern = QStringLiteral("libq%1*").arg(QString::fromStdString(platform));
    for (const QString& folder : folders)
        if (!QDir(folder + QStringLiteral("/platforms"))
                 .entryList({pattern}, QDir::Files)
                 .isEmpty())
            return true;
    return false;
}

} // namespace

DisplayEnvironment ReadDisplayEnvironment() {
    return {Variable("QT_QPA_PLATFORM"), Variable("WAYLAND_DISPLAY"), Variable("WAYLAND_SOCKET"),
            Variable("DISPLAY"), Variable("XDG_RUNTIME_DIR")};
}

DisplayProbe SystemDisplayProbe() {
    return {SocketAnswers, PluginInstalled};
}

} // namespace pelorin::app
