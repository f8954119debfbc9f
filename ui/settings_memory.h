#pragma once

#include <QString>
#include <map>
#include <string>
#include <utility>

namespace pelorin::ui {

// What the settings file held for the values the main window edits, so a
// value nobody touched is written back byte for byte. Code page 932 does not
// convert one to one (bytes outside it, NEC-selected IBM characters), and a
// line edit cuts a text past its length limit.
struct SettingsMemory {
    using Key = std::pair<std::string, std::string>; // section, key
    // Each value's bytes in the file as last read or written.
    std::map<Key, std::string> bytes;
    // The text a field showed for it.
    std::map<Key, QString> shown;
};

} // namespace pelorin::ui
