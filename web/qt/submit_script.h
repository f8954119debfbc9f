#pragma once

#include <QString>
#include <QStringList>

namespace pelorin::browser {

// Scripts about the posting page's spot form: the form that holds the
// callsign input. They run in the program's own script world, apart from
// the page's scripts, so the page can neither see nor forge them.

// The name of the callsign input that marks the spot form.
inline constexpr const char* kCallsignFieldName = "CallSignTo";
inline constexpr const char* kFrequencyFieldName = "Frequency";

// Injected into each main-frame document at its creation (after the web
// channel's own script): reports the data of every spot form submission,
// only the fields named in `fields`, never a password input, to the channel
// object `channelObject` through its slot `formData`.
QString SpotFormWatchScript(const QString& channelObject, const QStringList& fields);

// Answers [callsign, frequency] of the spot form, or null without one.
QString SpotFormValuesScript();

// Submits the spot form as its own default button would (the page's own
// checks and handlers run); answers "submitted", or "noform" without one.
QString SubmitSpotFormScript();

} // namespace pelorin::browser
