#include "settings/private_folder.h"

#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace pelorin::settings {

bool MakePrivateFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
#ifndef _WIN32
    fs::path partial;
    for (const fs::path& part : fs::path(folder).lexically_normal()) {
        partial /= part;
        if (part.empty() || fs::is_directory(partial, ec))
            continue;
        // Not mkdir's mode alone: a umask could take bits, never add them.
        if (::mkdir(partial.c_str(), 0700) == 0)
            ::chmod(partial.c_str(), 0700);
    }
#else
    fs::create_directories(folder, ec);
#endif
    return fs::is_directory(folder, ec);
}

} // namespace pelorin::settings
