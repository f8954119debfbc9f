#pragma once

#include "tools/kumovi_standin/form_decoding.h"

#include <string>
#include <string_view>

namespace pelorin::standin {

// The pages of the stand-in service, as UTF-8 HTML; the server sends them
// in Shift_JIS. The option values of the two lists are the item indexes.
std::string PostingPage();
std::string ThanksPage(const FormFields& submitted);
std::string SearchPage(const FormFields& query);
std::string NotFoundPage();
// The service's own message for an HTTP error status.
std::string ErrorPage(int status);
// Pages that send the browser on to `target` by a script or by a refresh.
std::string ScriptRedirectPage(std::string_view target);
std::string RefreshRedirectPage(std::string_view target);

} // namespace pelorin::standin
