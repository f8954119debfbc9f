#pragma once

namespace pelorin::text {

// A full-width form of an ASCII character (U+FF01 to U+FF5E, such as Ｊ, １
// or ．) as that character; every other UTF-16 unit unchanged. The ideographic
// space is not one of them: blanks are not taken in the ASCII fields anyway.
constexpr char16_t AsciiForFullWidth(char16_t c) {
    return c >= u'\uFF01' && c <= u'\uFF5E' ? static_cast<char16_t>(c - 0xFEE0) : c;
}

} // namespace pelorin::text
