#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::spot {

// One spot as it was posted, with the values of the submitted form. Texts
// are UTF-8. The password is never part of it.
struct PostedSpot {
    std::int64_t utcSeconds = 0; // since 1970-01-01T00:00:00Z
    std::string callsign;
    std::string frequencyKhz;
    std::string style; // the operating style item's text, or the raw value
    std::string mode;  // the mode item's text, or the raw value
    std::string qth;
    std::string comment;
    std::optional<int> httpStatus; // of the service's answer, once known
    bool operator==(const PostedSpot&) const = default;
};

// The record file: a header line, then one tab-separated line per post.
// Tab, line feed, carriage return and backslash inside a field are written
// as \t, \n, \r and \\. The status is the last field and always three
// characters wide ("---" while unknown), so it can be set in place later.
std::string_view RecordHeader();                      // with its line feed
std::string FormatRecordLine(const PostedSpot& spot); // with its line feed

// Reads one line (without its line feed); nothing when it is damaged.
std::optional<PostedSpot> ParseRecordLine(std::string_view line);

struct RecordText {
    std::vector<PostedSpot> posts; // in file order
    std::size_t damagedLines = 0;
};

// Reads a whole record file; header lines and damaged lines are skipped.
RecordText ParseRecord(std::string_view text);

// "2026-12-12T14:49:11Z"; nothing for a text of another shape.
std::string FormatUtc(std::int64_t utcSeconds);
std::optional<std::int64_t> ParseUtc(std::string_view text);

// The form's option value of the operating style or the mode as the item's
// text ("" for the first item, which selects nothing), and back to an index
// (0 when the text names no item).
std::string StyleText(std::string_view optionValue);
std::string ModeText(std::string_view optionValue);
int StyleIndexOf(std::string_view text);
int ModeIndexOf(std::string_view text);

} // namespace pelorin::spot
