/*
 * Turns one selected Hamlog record row into the values for the spot fields. It trims the call and
 * reads the MHz frequency back as kHz text. It finds the mode's item by comparing names with ASCII
 * case folded, falling back to the alias table. QTH and comment come from the chosen remark
 * together with the record's code field. With no row the result keeps its defaults and stays
 * untaken.
 */
#include "hamlog/record_mapping.h"

#include "hamlog/half_width.h"
#include "spot/mode_alias.h"
#include "text/number_text.h"
#include "text/search.h"
#include "text/trim.h"

namespace pelorin::hamlog {

namespace {

// Only a to z change; every other byte, including bytes of double-byte characters, comes back as
// given.
char FoldAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The second byte of a double-byte character can fall in the ASCII letter range, so
        // folding it would match characters that differ. A lead byte in the last position has no
        // partner and is folded as a single byte. Sizes are equal and `i` steps both strings
        // together, so `b` is paired by `a`'s lead bytes.
        if (text::IsCp932LeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            // A double-byte character compares exactly, both of its bytes.
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string TrimmedField(const RecordFields& row, RecordField field) {
    return std::string(text::Trim(row[field]));
}

} // namespace

std::string FrequencyKhzText(std::string_view mhz) {
    // Example: "7.00325" times 1000 is 7003.25, which as a double may land just below the half;
    // the small addition lifts it past, so one decimal gives 7003.3.
    return text::FormatFixed1(text::ReadDouble(mhz) * 1000 + 0.00001);
}

int FindModeIndex(std::string_view mode, std::span<const std::string> modeItems) {
    for (std::size_t i = 0; i < modeItems.size(); ++i)
        if (EqualIgnoringAsciiCase(mode, modeItems[i]))
            return static_cast<int>(i);
    // No match gives 0, the same as a match on item 0.
    return 0;
}

PickedRecord MapPickedRecord(const std::optional<RecordFields>& row, RemarkChoice remarkChoice,
                             std::span<const std::string> modeItems) {
    PickedRecord picked;
    if (!row)
        return picked;
    picked.taken = true;
    picked.callsign = TrimmedField(*row, kFieldCall);
    picked.hamlogFreqText = TrimmedField(*row, kFieldFreq);
    picked.hamlogModeText = TrimmedField(*row, kFieldMode);
    picked.frequencyText = FrequencyKhzText(picked.hamlogFreqText);
    picked.modeIndex = FindModeIndex(picked.hamlogModeText, modeItems);
    // A direct match on item 0 also reaches this alias lookup.
    if (picked.modeIndex == 0) {
        // A mode without an item of its own, such as FT8, takes the item it
        // belongs to.
        const std::optional<int> alias = spot::ModeIndexFor(picked.hamlogModeText);
        // The alias is taken only when it lies inside the item list; a negative alias turns into a
        // huge size here and is rejected too.
        if (alias && static_cast<std::size_t>(*alias) < modeItems.size())
            picked.modeIndex = *alias;
    }

    // With kNone the remark stays empty, so the code field alone drives the derivation.
    std::string remark;
    if (remarkChoice == RemarkChoice::kRemarks1)
        remark = TrimmedField(*row, kFieldRemarks1);
    else if (remarkChoice == RemarkChoice::kRemarks2)
        remark = TrimmedField(*row, kFieldRemarks2);
    // The remark is made half-width before QTH and comment are split out of it.
    PlaceAndComment derived =
        DerivePlaceAndComment(ToHalfWidth(remark), TrimmedField(*row, kFieldCode));
    picked.qth = std::move(derived.qth);
    picked.comment = std::move(derived.comment);
    picked.outcome = derived.outcome;
    return picked;
}

} // namespace pelorin::hamlog
