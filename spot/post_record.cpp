/*
 * Reads and writes the record of posted spots as tab-separated text: a header line, then one line
 * per post with its UTC time, six text fields and an HTTP status. Text fields are escaped on
 * writing, so tabs, newlines, carriage returns and backslashes cannot break the line structure,
 * and they are unescaped on reading. A line that does not parse is counted, and reading goes on.
 * The last four functions convert between an option value, which is an index into a list of items,
 * and the item's text.
 */
#include "spot/post_record.h"

#include "spot/spot_items.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace pelorin::spot {
namespace {

constexpr std::string_view kHeader =
    "time_utc\tcallsign\tfrequency_khz\tstyle\tmode\tqth\tcomment\tstatus\n";
// Must equal the number of columns in kHeader; ParseRecordLine rejects a line with more or fewer.
constexpr std::size_t kFields = 8;
// Written for a missing status or one outside 100..999, and read back as no status.
constexpr std::string_view kUnknownStatus = "---";

void AppendEscaped(std::string& out, std::string_view field) {
    for (const char c : field) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
}

// The inverse of AppendEscaped. A lone trailing backslash or an unknown escape such as "\x" makes
// the field, and so the whole line, damaged.
std::optional<std::string> Unescaped(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// A value made only of digits and below items.size() becomes the item text, with 0 meaning empty.
// Anything else, such as "7a", "-1" or an index past the list, comes back as given.
template <typename Items> std::string ItemText(const Items& items, std::string_view value) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
    if (error != std::errc() || end != value.data() + value.size() || index >= items.size())
        return std::string(value);
    return index == 0 ? std::string() : std::string(items[index]);
}

// Index 0 stands for empty text and is never searched; text that is not in the list also gives 0.
template <typename Items> int IndexOf(const Items& items, std::string_view text) {
    if (text.empty())
        return 0;
    for (std::size_t i = 1; i < items.size(); ++i)
        if (items[i] == text)
            return static_cast<int>(i);
    return 0;
}

// Succeeds only when the whole text is a number that fits in an int; from_chars accepts a leading
// minus.
bool ReadNumber(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string_view RecordHeader() {
    return kHeader;
}

std::string FormatRecordLine(const PostedSpot& spot) {
    // The field order must match kHeader and the texts array in ParseRecordLine.
    std::string line = FormatUtc(spot.utcSeconds);
    for (const std::string* field :
         {&spot.callsign, &spot.frequencyKhz, &spot.style, &spot.mode, &spot.qth, &spot.comment}) {
        line += '\t';
        AppendEscaped(line, *field);
    }
    line += '\t';
    const int status = spot.httpStatus.value_or(0);
    if (status >= 100 && status <= 999)
        line += std::to_string(status);
    else
        line += kUnknownStatus;
    line += '\n';
    return line;
}

std::optional<PostedSpot> ParseRecordLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1); // a file that passed through a Windows editor
    std::array<std::string_view, kFields> fields;
    std::size_t count = 0;
    // Each pass stores one field. A line of 8 fields has 7 tabs, stores fields[0..7] and leaves
    // with count 7, so count + 1 equals kFields. A ninth field reaches count 8 and is rejected
    // before it could be written past the array; fewer fields fail the check after the loop.
    for (std::size_t start = 0;; ++count) {
        const std::size_t tab = line.find('\t', start);
        if (count == kFields)
            return std::nullopt;
        // On the last field tab is npos, so the length is huge and substr takes the rest of the
        // line.
        fields[count] = line.substr(start, tab - start);
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    if (count + 1 != kFields)
        return std::nullopt;

    PostedSpot spot;
    const std::optional<std::int64_t> time = ParseUtc(fields[0]);
    if (!time)
        return std::nullopt;
    spot.utcSeconds = *time;
    std::string* texts[] = {&spot.callsign, &spot.frequencyKhz, &spot.style,
                            &spot.mode,     &spot.qth,          &spot.comment};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        std::optional<std::string> text = Unescaped(fields[i + 1]);
        if (!text)
            return std::nullopt;
        *texts[i] = std::move(*text);
    }
    const std::string_view status = fields[kFields - 1];
    if (status != kUnknownStatus) {
        int code = 0;
        // Exactly three characters, and code < 100 also rejects a signed value such as "-12" or a
        // leading zero such as "099".
        if (status.size() != 3 || !ReadNumber(status, code) || code < 100)
            return std::nullopt;
        spot.httpStatus = code;
    }
    return spot;
}

RecordText ParseRecord(std::string_view text) {
    RecordText record;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Without a newline, the rest of the text is the last line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The header is recognised by its first column and tab alone, so a header whose later
        // columns differ is skipped too.
        if (line.empty() || line.starts_with(kHeader.substr(0, kHeader.find('\t') + 1)))
            continue;
        if (std::optional<PostedSpot> spot = ParseRecordLine(line))
            record.posts.push_back(std::move(*spot));
        else
            ++record.damagedLines;
    }
    return record;
}

std::string FormatUtc(std::int64_t utcSeconds) {
    using namespace std::chrono;
    const sys_seconds time{seconds{utcSeconds}};
    // floor, not truncation, so a time before 1970 keeps a positive time of day: -1 gives
    // 1969-12-31T23:59:59Z.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

// Accepts only the form FormatUtc writes. Digits are checked before ReadNumber because from_chars
// would accept a minus sign.
std::optional<std::int64_t> ParseUtc(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    int parts[6];
    const std::pair<std::size_t, std::size_t> places[] = {{0, 4},  {5, 2},  {8, 2},
                                                          {11, 2}, {14, 2}, {17, 2}};
    for (std::size_t i = 0; i < std::size(places); ++i) {
        const std::string_view digits = text.substr(places[i].first, places[i].second);
        if (digits.find_first_not_of("0123456789") != std::string_view::npos ||
            !ReadNumber(digits, parts[i]))
            return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{year{parts[0]}, month{static_cast<unsigned>(parts[1])},
                              day{static_cast<unsigned>(parts[2])}};
    // ok() rejects dates such as February 30, and a seconds value of 60 is rejected as well.
    if (!date.ok() || parts[3] > 23 || parts[4] > 59 || parts[5] > 59)
        return std::nullopt;
    const sys_seconds time =
        sys_days{date} + hours{parts[3]} + minutes{parts[4]} + seconds{parts[5]};
    return time.time_since_epoch().count();
}

std::string StyleText(std::string_view optionValue) {
    return ItemText(kOperatingStyleItems, optionValue);
}

std::string ModeText(std::string_view optionValue) {
    return ItemText(kModeItems, optionValue);
}

int StyleIndexOf(std::string_view text) {
    return IndexOf(kOperatingStyleItems, text);
}

int ModeIndexOf(std::string_view text) {
    return IndexOf(kModeItems, text);
}

} // namespace pelorin::spot
