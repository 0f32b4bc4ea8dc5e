#pragma once

#include <functional>
#include <map>

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

class QAction;

// The main window's commands: for each command id, a menu item, a toolbar button and accelerator
// keys, each its own QAction, and one handler that all three run. Menu items keep the Windows menu
// states; toolbar buttons are not grayed with them (the side commands the window grays in its menu
// stay available on the toolbar); a window that wants a button grayed too says so itself.
namespace framework {

// Menu item state bits, as GetMenuState returns them.
constexpr unsigned MF_GRAYED = 0x1;
constexpr unsigned MF_DISABLED = 0x2;
constexpr unsigned MF_BITMAP = 0x4;
constexpr unsigned MF_CHECKED = 0x8;
// GetMenuState of a command that has no menu item.
constexpr unsigned kNoMenuItem = 0xFFFFFFFF;

class CommandSet : public QObject {
public:
    explicit CommandSet(QObject* parent = nullptr);
    ~CommandSet() override;

    // Created on first use, enabled and without text; the caller puts them into its menu, toolbar
    // and window.
    QAction* MenuAction(int id);
    QAction* ButtonAction(int id);
    QAction* AcceleratorAction(int id);

    // Keys that issue the command. As with Windows accelerators, they do nothing while the
    // command's menu item is grayed or disabled.
    void AddAccelerator(int id, const QKeySequence& keys);
    QList<QAction*> AcceleratorActions() const;

    void SetHandler(int id, std::function<void()> handler);
    bool HasHandler(int id) const;
    // Runs the command's handler; a command without one does nothing.
    void Execute(int id);

    // Menu item states; each creates the item when it does not exist yet.
    void EnableMenuItem(int id, bool enable);  // disabled means grayed
    void CheckMenuItem(int id, bool check);
    void ModifyMenuText(int id, const QString& text);
    // MF_ bits of the item, or kNoMenuItem.
    unsigned GetMenuState(int id) const;
    // Whether the command may run from keys or a context menu: neither grayed nor disabled in
    // the menu (a command without a menu item may).
    bool IsCommandEnabled(int id) const;
    QString MenuText(int id) const;

    // The pressed look of a toolbar button (the side buttons); clicking does not change it.
    void PressButton(int id, bool pressed);
    bool IsButtonPressed(int id) const;

private:
    struct Command {
        QAction* menu = nullptr;
        QAction* button = nullptr;
        QAction* accelerator = nullptr;
        std::function<void()> handler;
        bool checked = false;
        bool pressed = false;
    };

    Command& Get(int id) { return m_commands[id]; }
    const Command* Find(int id) const;

    std::map<int, Command> m_commands;
};

}  // namespace framework
