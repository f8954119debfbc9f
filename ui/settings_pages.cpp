#include "ui/rig_settings_page.h"
#include "ui/service_settings_page.h"
#include "ui/settings_dialog.h"
#include "ui/spotting_settings_page.h"
#include "ui/wsjtx_settings_page.h"

namespace pelorin::ui {

// Each link adds the factory of its own page here.
std::vector<SettingsPageFactory> SettingsPages() {
    return {
        MakeRigSettingsPage,
        [](QWidget* parent) -> SettingsPage* { return new WsjtxSettingsPage(parent); },
        [](QWidget* parent) -> SettingsPage* { return new ServiceSettingsPage(parent); },
        [](QWidget* parent) -> SettingsPage* { return new SpottingSettingsPage(parent); },
    };
}

} // namespace pelorin::ui
