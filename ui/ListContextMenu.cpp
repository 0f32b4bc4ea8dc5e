#include "ui/ListContextMenu.h"

#include <QAction>
#include <QMenu>

#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "platform/LanguageResources.h"

namespace ui {

QMenu* MakeListContextMenu(framework::CommandSet& commands,
                           const platform::LanguageResources* texts, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("listContextMenu"));
    for (const int id : kListContextCommands) {
        if (id == framework::ID_EDIT_ENTRY || id == framework::ID_EDIT_COPY) {
            menu->addSeparator();  // the new ones, the row's own, the copy's
        }
        // What the window's menu shows; Edit and Delete, which only the toolbar carries, have
        // their texts in the resources.
        QString text = commands.MenuText(id);
        if (text.isEmpty() && texts != nullptr) {
            text = texts->CommandText(id);
        }
        QAction* action = menu->addAction(text);
        action->setData(id);
        // The state of the moment the menu opens: the menu lives only while it is shown.
        action->setEnabled(commands.IsCommandEnabled(id));
        QObject::connect(action, &QAction::triggered, &commands,
                         [&commands, id] { commands.Execute(id); });
    }
    return menu;
}

}  // namespace ui
