#include "framework/CommandSet.h"

#include <utility>

#include <QAction>

namespace framework {

CommandSet::CommandSet(QObject* parent) : QObject(parent) {}

CommandSet::~CommandSet() = default;

const CommandSet::Command* CommandSet::Find(int id) const {
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : &it->second;
}

QAction* CommandSet::MenuAction(int id) {
    Command& command = Get(id);
    if (command.menu == nullptr) {
        command.menu = new QAction(this);
        command.menu->setData(id);
        connect(command.menu, &QAction::triggered, this, [this, id] {
            // Choosing a checked item leaves it checked, as in a Windows menu.
            Command& c = Get(id);
            if (c.menu->isCheckable()) {
                c.menu->setChecked(c.checked);
            }
            Execute(id);
        });
    }
    return command.menu;
}

QAction* CommandSet::ButtonAction(int id) {
    Command& command = Get(id);
    if (command.button == nullptr) {
        command.button = new QAction(this);
        command.button->setData(id);
        connect(command.button, &QAction::triggered, this, [this, id] {
            Command& c = Get(id);
            if (c.button->isCheckable()) {
                c.button->setChecked(c.pressed);
            }
            Execute(id);
        });
    }
    return command.button;
}

QAction* CommandSet::AcceleratorAction(int id) {
    Command& command = Get(id);
    if (command.accelerator == nullptr) {
        command.accelerator = new QAction(this);
        command.accelerator->setData(id);
        command.accelerator->setShortcutContext(Qt::WindowShortcut);
        connect(command.accelerator, &QAction::triggered, this, [this, id] {
            if (IsCommandEnabled(id)) {
                Execute(id);
            }
        });
    }
    return command.accelerator;
}

void CommandSet::AddAccelerator(int id, const QKeySequence& keys) {
    QAction* action = AcceleratorAction(id);
    QList<QKeySequence> all = action->shortcuts();
    all.append(keys);
    action->setShortcuts(all);
}

QList<QAction*> CommandSet::AcceleratorActions() const {
    QList<QAction*> actions;
    for (const auto& [id, command] : m_commands) {
        if (command.accelerator != nullptr) {
            actions.append(command.accelerator);
        }
    }
    return actions;
}

void CommandSet::SetHandler(int id, std::function<void()> handler) {
    Get(id).handler = std::move(handler);
}

bool CommandSet::HasHandler(int id) const {
    const Command* command = Find(id);
    return command != nullptr && static_cast<bool>(command->handler);
}

void CommandSet::Execute(int id) {
    const Command* command = Find(id);
    if (command == nullptr || !command->handler) {
        return;
    }
    // A copy: the handler may replace itself.
    const std::function<void()> handler = command->handler;
    handler();
}

void CommandSet::EnableMenuItem(int id, bool enable) {
    MenuAction(id)->setEnabled(enable);
}

void CommandSet::CheckMenuItem(int id, bool check) {
    QAction* action = MenuAction(id);
    Get(id).checked = check;
    action->setCheckable(true);
    action->setChecked(check);
}

void CommandSet::ModifyMenuText(int id, const QString& text) {
    MenuAction(id)->setText(text);
}

unsigned CommandSet::GetMenuState(int id) const {
    const Command* command = Find(id);
    if (command == nullptr || command->menu == nullptr) {
        return kNoMenuItem;
    }
    unsigned state = 0;
    if (!command->menu->isEnabled()) {
        state |= MF_GRAYED;
    }
    if (command->checked) {
        state |= MF_CHECKED;
    }
    return state;
}

bool CommandSet::IsCommandEnabled(int id) const {
    const unsigned state = GetMenuState(id);
    return state == kNoMenuItem || (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

QString CommandSet::MenuText(int id) const {
    const Command* command = Find(id);
    return command != nullptr && command->menu != nullptr ? command->menu->text() : QString();
}

void CommandSet::PressButton(int id, bool pressed) {
    QAction* action = ButtonAction(id);
    Get(id).pressed = pressed;
    action->setCheckable(true);
    action->setChecked(pressed);
}

bool CommandSet::IsButtonPressed(int id) const {
    const Command* command = Find(id);
    return command != nullptr && command->pressed;
}

}  // namespace framework
