#include "ui/rig_button.h"

#include "ui/main_window.h"
#include "ui/rig_settings_page.h"
#include "ui/settings_dialog.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

namespace pelorin::ui {

QPushButton* AddRigButton(TForm1& form1, std::function<void()> press) {
    auto* button = new QPushButton(QStringLiteral("リグ(&R)"), form1.Panel1);
    button->setObjectName(QStringLiteral("ButtonRig"));
    button->setGeometry(441, 51, 68, 20);
    // A click leaves the focus in the field the user was in; Tab still
    // reaches the button.
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolTip(
        QStringLiteral("リグ（無線機）から運用周波数と運用モードを読み込みます （ "
                       "右クリックまたはアプリケーションキーで設定を開きます ）"));
    button->setToolTipDuration(5000);
    QWidget::setTabOrder(form1.Button3, button);
    QObject::connect(button, &QPushButton::clicked, button, [press] { press(); });

    // The window-wide Alt+R, instead of the button's own mnemonic, which
    // would take the focus and delay the press.
    button->setShortcut(QKeySequence());
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_R), &form1);
    shortcut->setObjectName(QStringLiteral("RigShortcut"));
    QObject::connect(shortcut, &QShortcut::activated, button, [press] { press(); });

    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("RigMenu"));
    QAction* open = menu->addAction(QStringLiteral("設定(&S)..."));
    open->setObjectName(QStringLiteral("RigSettingsAction"));
    QObject::connect(open, &QAction::triggered, &form1,
                     [&form1] { OpenSettingsDialog(form1, RigSettingsPage::TitleText()); });
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(button, &QWidget::customContextMenuRequested, menu,
                     [button, menu](const QPoint& at) { menu->popup(button->mapToGlobal(at)); });
    button->show();
    return button;
}

} // namespace pelorin::ui
