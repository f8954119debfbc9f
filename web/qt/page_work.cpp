/*
 * Turns a body read from the page into its older serialisation, then dumps it as code page 932
 * when a folder is given, and for a trusted document builds the script that writes a pre-filled
 * copy back into the page.
 */
#include "web/qt/page_work.h"

#include "text/cp932_codec.h"
#include "web/page_dump.h"
#include "web/qt/older_serialisation.h"
#include "web/qt/script_literal.h"
#include "web/qt/select_colour_script.h"

namespace pelorin::browser {

QString PreparePage(const PageWork& work) {
    const std::string page = ToOlderSerialisation(work.body.toStdString());
    if (work.dumpFolder)
        web::DumpPageText(text::Utf8ToCp932(page), *work.dumpFolder);
    if (!work.spot)
        return {};
    // The pre-fill works on the older form, not the engine's text. The pass check in the script
    // makes the write do nothing and return false when the page was read again or replaced since.
    const std::string filled = web::PrefillPostingPage(page, *work.spot, text::Encoding::Utf8);
    // The same document that was read, even if another started meanwhile.
    return QStringLiteral("(function () {"
                          "  if (window.pelorinPass !== %1 || !document.body)"
                          "    return false;"
                          "  document.body.innerHTML = %2;"
                          "  %3;"
                          "  return true;"
                          "})()")
        .arg(QString::number(work.pass), ScriptStringLiteral(QString::fromStdString(filled)),
             SelectColourScript());
}

void DumpBody(const std::string& utf8Body, const std::filesystem::path& folder) {
    web::DumpPageText(text::Utf8ToCp932(ToOlderSerialisation(utf8Body)), folder);
}

} // namespace pelorin::browser
