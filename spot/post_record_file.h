#pragma once

#include "spot/post_record.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace pelorin::spot {

// The record of posted spots on disk: UTF-8, readable by its owner alone.
// Each post is one write of a whole line straight to the system, so a crash
// of the program right after it loses nothing.
class PostRecordFile {
public:
    explicit PostRecordFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& Path() const { return path_; }

    // Every readable post; a missing file reads as none.
    RecordText Read() const;

    // Appends the post (after the header, in a new or empty file). Gives the
    // place of its status field for SetStatus, or nothing with the reason
    // in `error`.
    std::optional<std::uint64_t> Append(const PostedSpot& spot, std::string& error);

    // Writes the answer's status into the line appended earlier; false when
    // that line is no longer where it was, or still unknown there.
    bool SetStatus(std::uint64_t place, int httpStatus, std::string& error);

private:
    std::filesystem::path path_;
};

// The record's name beside the settings file.
inline constexpr const char* kRecordFileName = "pelorin-spots.tsv";

} // namespace pelorin::spot
