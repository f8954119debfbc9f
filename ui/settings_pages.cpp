#include "ui/rig_settings_page.h"
#include "ui/settings_dialog.h"

namespace pelorin::ui {

// Each link adds the factory of its own page here.
std::vector<SettingsPageFactory> SettingsPages() {
    return {
        MakeRigSettingsPage,
    };
}

} // namespace pelorin::ui
