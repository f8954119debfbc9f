#include "ui/settings_dialog.h"
#include "ui/wsjtx_settings_page.h"

namespace pelorin::ui {

// Each link adds the factory of its own page here.
std::vector<SettingsPageFactory> SettingsPages() {
    return {
        [](QWidget* parent) { return new WsjtxSettingsPage(parent); },
    };
}

} // namespace pelorin::ui
