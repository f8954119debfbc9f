#pragma once

#include <QString>

namespace pelorin::browser {

// Script for the isolated world, run right after the pre-fill has written
// the body: each closed drop-down whose options carry colours of their own
// shows the colour of its selected option, and follows the user's later
// choices. Its other options keep the list's own background, so the open
// list still shows which option is coloured. It works through a style sheet
// adopted by the document, so the body's text stays exactly as written.
QString SelectColourScript();

} // namespace pelorin::browser
