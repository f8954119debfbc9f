#pragma once

#include "web/prefill.h"

#include <QString>
#include <QtGlobal>
#include <filesystem>
#include <optional>
#include <string>

namespace pelorin::browser {

// One document's body as read from the engine, with what is to be done with
// it. Runs off the window's thread: a body may be megabytes long.
struct PageWork {
    QString body;                                    // the body's HTML as the engine serialises it
    std::optional<web::SpotSnapshot> spot;           // only for a trusted document
    std::optional<std::filesystem::path> dumpFolder; // none: no dump
    quint64 pass = 0;                                // the tag the read left in the document
};

// Brings the body into the older form, dumps it when asked, and for a spot
// returns the script that writes the filled body back into the same
// document and colours its lists. Empty when there is nothing to write.
QString PreparePage(const PageWork& work);

// Dumps a body given as UTF-8 in the older form, as code page 932.
void DumpBody(const std::string& utf8Body, const std::filesystem::path& folder);

} // namespace pelorin::browser
