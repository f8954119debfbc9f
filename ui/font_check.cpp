/*
 * Looks in the font database for any family that supports the Japanese writing system, and builds
 * the warning text only when none is found.
 */
#include "ui/font_check.h"

#include <QFontDatabase>
#include <QStringList>

namespace pelorin::ui {

bool HaveJapaneseFont() {
    return !QFontDatabase::families(QFontDatabase::Japanese).isEmpty();
}

std::string JapaneseFontWarning() {
    if (HaveJapaneseFont())
        return {};
    return "pelorin: no font for Japanese is installed, so Japanese text shows as empty boxes; "
           "install the package fonts-noto-cjk";
}

} // namespace pelorin::ui
