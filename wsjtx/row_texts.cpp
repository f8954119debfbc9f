/*
 * Formats WSJT-X values as reference-list texts. Frequency, date and time are formatted from
 * numbers, and network text is blanked, converted and trimmed.
 */
#include "wsjtx/row_texts.h"

#include "text/cp932_codec.h"
#include "text/trim.h"

#include <cstdio>

namespace pelorin::wsjtx {

std::string FrequencyMhzText(std::uint64_t hz) {
    char fraction[8];
    // The remainder is below one million, so six digits and the terminator fit. For 7000000 the
    // digits are "000", kept by the three-digit floor, giving "7.000".
    std::snprintf(fraction, sizeof fraction, "%06u", static_cast<unsigned>(hz % 1'000'000));
    std::string_view digits(fraction, 6);
    while (digits.size() > 3 && digits.back() == '0')
        digits.remove_suffix(1);
    return std::to_string(hz / 1'000'000) + "." + std::string(digits);
}

std::string DateText(UtcTime time) {
    const std::chrono::year_month_day date(std::chrono::floor<std::chrono::days>(time));
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string TimeText(UtcTime time) {
    const auto ofDay = time - std::chrono::floor<std::chrono::days>(time);
    // Minutes are truncated, not rounded: 09:30:59 gives "0930U".
    const std::chrono::hh_mm_ss clock(std::chrono::floor<std::chrono::minutes>(ofDay));
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02dU", static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()));
    return text;
}

std::string FieldText(std::string_view utf8) {
    std::string line(utf8);
    bool ascii = true;
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
        // Tested after blanking, so only bytes of 0x80 and up send the line through the code page
        // conversion.
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    // Calls, grids, modes and reports are ASCII, which both encodings share.
    return std::string(text::Trim(ascii ? line : text::Utf8ToCp932(line)));
}

} // namespace pelorin::wsjtx
