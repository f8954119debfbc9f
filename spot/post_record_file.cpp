/*
 * Keeps the record of posted spots on disk with plain POSIX calls. Read loads the whole file and
 * hands it to ParseRecord. Append writes the header or a separating line feed, then the formatted
 * line, all from one buffer, and returns the byte offset of the line's three-character status
 * field. SetStatus later overwrites that field in place, but only when the bytes around the offset
 * still read as an unknown status. That offset is the only link between the two calls, and
 * Descriptor closes every descriptor opened along the way.
 */
#include "spot/post_record_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin::spot {
namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    // A negative value, as from a failed open, is kept but never closed; copying is deleted so
    // that only one object ever closes a given descriptor.
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

// Reads errno when it is called, so it must come straight after the failing call; for example,
// "open: " followed by the system's text for the error.
std::string Reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// write may take fewer bytes than asked, so the loop drops what was written and sends the rest.
// EINTR retries; any other error stops with part of the line possibly written.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

RecordText PostRecordFile::Read() const {
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRecord(text.str());
}

std::optional<std::uint64_t> PostRecordFile::Append(const PostedSpot& spot, std::string& error) {
    const Descriptor file(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (file.fd < 0) {
        error = Reason("open");
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        error = Reason("stat");
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    if ((info.st_mode & 0777) != 0600)
        ::fchmod(file.fd, 0600);

    std::string bytes;
    if (info.st_size == 0) {
        bytes = RecordHeader();
    } else {
        // A line cut short by an earlier crash keeps to itself.
        char last = '\n';
        // The append descriptor is write-only, so a second read-only one looks at the last byte.
        // If that read fails, last stays '\n' and no separator is added.
        const Descriptor reader(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
        if (reader.fd >= 0 && ::pread(reader.fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
            bytes = "\n";
    }
    bytes += FormatRecordLine(spot);
    if (!WriteAll(file.fd, bytes)) {
        error = Reason("write");
        return std::nullopt;
    }
    // With O_APPEND the offset after the write is the end of this line; if it is 200, the status
    // field "---" starts at 196, which is returned. A failed seek gives -1, which is caught here.
    const off_t end = ::lseek(file.fd, 0, SEEK_CUR);
    if (end < 4) {
        error = Reason("seek");
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(end) - 4; // "---\n"
}

bool PostRecordFile::SetStatus(std::uint64_t place, int httpStatus, std::string& error) {
    // Only 100 to 999 keep the field at three characters, so the line's length never changes.
    // Place 0 is refused because the check also reads the byte before it.
    if (httpStatus < 100 || httpStatus > 999 || place == 0) {
        error = "no status";
        return false;
    }
    const Descriptor file(::open(path_.c_str(), O_RDWR | O_CLOEXEC));
    if (file.fd < 0) {
        error = Reason("open");
        return false;
    }
    char found[5] = {};
    const off_t at = static_cast<off_t>(place) - 1;
    // Five bytes from place - 1 must be the tab, "---" and the line feed. A status already set, a
    // short read at the end of the file, or shifted content all give "the line has moved".
    if (::pread(file.fd, found, sizeof found, at) != static_cast<ssize_t>(sizeof found) ||
        std::string_view(found, sizeof found) != "\t---\n") {
        error = "the line has moved";
        return false;
    }
    const std::string digits = std::to_string(httpStatus);
    if (::pwrite(file.fd, digits.data(), digits.size(), at + 1) !=
        static_cast<ssize_t>(digits.size())) {
        error = Reason("write");
        return false;
    }
    return true;
}

} // namespace pelorin::spot
