#pragma once

#include <string>

namespace pelorin::browser {

// Why a navigation failed, in words for the user (UTF-8), from the engine's
// network error code (net::ERR_*). Codes without words of their own get a
// general reason; the caller adds the engine's name for the code.
std::string LoadFailureReason(int netError);

// True for a load that was stopped or replaced by another: nothing failed
// that the user needs to hear about.
bool IsQuietFailure(int netError);

// The one-line note beside a page the service answered with an HTTP error
// status (UTF-8).
std::string HttpStatusNote(int status);

} // namespace pelorin::browser
