#include "app/HelpRouting.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include "app/HelpWindow.h"
#include "app/InterfaceLanguage.h"
#include "app/WindowResources.h"
#include "framework/CommandIds.h"
#include "platform/HelpFile.h"

namespace app {
namespace {

using namespace framework;

// Command contexts above this get the framework's popup help.
constexpr std::uint32_t kPopupHelpFloor = 0x18000;

HelpOpener& Opener() {
    static HelpOpener opener;
    return opener;
}

HelpPopup& Popup() {
    static HelpPopup popup;
    return popup;
}

// Leaves the mode and answers once the click or key that chose the help is done.
void AnswerAfterTheMode(QObject* context, std::function<void()> answer) {
    QTimer::singleShot(0, context, [answer = std::move(answer)] {
        QWhatsThis::leaveWhatsThisMode();
        answer();
    });
}

// The command a menu item or toolbar button stands for; 0 for a separator, a submenu or none.
int CommandOf(const QAction* action) {
    if (action == nullptr || action->isSeparator() || action->menu() != nullptr ||
        !action->data().isValid()) {
        return 0;
    }
    return action->data().toInt();
}

class ToolBarHelpFilter : public QObject {
public:
    ToolBarHelpFilter(QToolBar* toolBar, std::function<void(int)> onHelp)
        : QObject(toolBar), m_toolBar(toolBar), m_onHelp(std::move(onHelp)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_toolBar ||
            (event->type() != QEvent::WhatsThis && event->type() != QEvent::QueryWhatsThis)) {
            return false;
        }
        // Help events that a button leaves unanswered reach its toolbar at the toolbar's position.
        const auto* help = static_cast<QHelpEvent*>(event);
        const int commandId = CommandAt(help->pos());
        if (commandId <= 0) {
            return false;
        }
        event->accept();
        if (event->type() == QEvent::WhatsThis) {
            // The mode still holds the mouse until the click ends, so the button's release
            // cannot run the command.
            std::function<void(int)> onHelp = m_onHelp;
            AnswerAfterTheMode(this, [onHelp, commandId] { onHelp(commandId); });
        }
        return true;
    }

private:
    int CommandAt(const QPoint& position) const { return CommandOf(m_toolBar->actionAt(position)); }

    QToolBar* m_toolBar;
    std::function<void(int)> m_onHelp;
};

class MenuHelpFilter : public QObject {
public:
    MenuHelpFilter(QMenu* menu, std::function<void(int)> onHelp)
        : QObject(menu), m_menu(menu), m_onHelp(std::move(onHelp)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_menu || !QWhatsThis::inWhatsThisMode()) {
            return false;
        }
        const QAction* action = nullptr;
        if (event->type() == QEvent::MouseButtonRelease) {
            action = m_menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                action = m_menu->activeAction();
            }
        }
        const int commandId = CommandOf(action);
        if (commandId <= 0) {
            return false;
        }
        event->accept();
        // The whole open menu closes, as a chosen item closes it.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* open = qobject_cast<QMenu*>(widget); open != nullptr && open->isVisible()) {
                open->hide();
            }
        }
        std::function<void(int)> onHelp = m_onHelp;
        AnswerAfterTheMode(this, [onHelp, commandId] { onHelp(commandId); });
        return true;
    }

private:
    QMenu* m_menu;
    std::function<void(int)> m_onHelp;
};

class WindowHelpFilter : public QObject {
public:
    WindowHelpFilter(QWidget* window, std::function<void()> onHelp)
        : QObject(window), m_window(window), m_onHelp(std::move(onHelp)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WhatsThis && event->type() != QEvent::QueryWhatsThis) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != m_window || InToolBar(widget) ||
            qobject_cast<QMenu*>(widget) != nullptr) {
            return false;
        }
        event->accept();
        if (event->type() == QEvent::WhatsThis) {
            AnswerAfterTheMode(this, m_onHelp);
        }
        return true;
    }

private:
    static bool InToolBar(const QWidget* widget) {
        for (const QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
            if (qobject_cast<const QToolBar*>(w) != nullptr) {
                return true;
            }
        }
        return false;
    }

    QWidget* m_window;
    std::function<void()> m_onHelp;
};

}  // namespace

bool HasHelpEntry(int commandId) {
    if (commandId <= 0) {
        return false;
    }
    const auto inMenu =
        std::find_if(std::begin(kMainMenu), std::end(kMainMenu),
                     [commandId](const MenuEntry& entry) {
                         return entry.kind == MenuEntry::Command && entry.commandId == commandId;
                     }) != std::end(kMainMenu);
    return inMenu || std::find(std::begin(kMainToolbar), std::end(kMainToolbar), commandId) !=
                         std::end(kMainToolbar);
}

HelpRoute RouteHelp(std::uint32_t contextId) {
    if (contextId > kCommandHelpBase && contextId < kResourceHelpBase) {
        const auto commandId = static_cast<int>(contextId - kCommandHelpBase);
        if (HasHelpEntry(commandId)) {
            return {HelpTarget::Topic, contextId, kMainWindowCommandsTopic};
        }
        if (contextId > kPopupHelpFloor) {
            return {HelpTarget::Popup, contextId};
        }
        return {HelpTarget::None, contextId};
    }
    if (contextId > kResourceHelpBase && contextId < 0x30000) {
        return {HelpTarget::Topic, contextId};
    }
    return {HelpTarget::Default, contextId};
}

QUrl HelpPageUrl(const std::string& helpPath, std::uint32_t languageId, const HelpRoute& route) {
    return platform::HelpTopicUrl(helpPath, route.contextId, LanguageCode(languageId).toStdString(),
                                  route.fallbackContextId);
}

bool OpenHelpPage(const QUrl& url, QWidget& owner, const platform::LanguageResources& texts) {
    if (!url.isValid()) {
        return false;
    }
    if (Opener()) {
        return Opener()(url);
    }
    return HelpWindowOf(owner, texts).ShowTopic(url);
}

HelpOpener SetHelpOpener(HelpOpener opener) {
    return std::exchange(Opener(), std::move(opener));
}

void ShowHelpPopup(const QPoint& position, const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    if (Popup()) {
        Popup()(position, text);
        return;
    }
    QWhatsThis::showText(position, text);
}

HelpPopup SetHelpPopup(HelpPopup popup) {
    return std::exchange(Popup(), std::move(popup));
}

void WatchToolBarForContextHelp(QToolBar* toolBar, std::function<void(int commandId)> onHelp) {
    toolBar->installEventFilter(new ToolBarHelpFilter(toolBar, std::move(onHelp)));
}

void WatchMenuForContextHelp(QMenu* menu, std::function<void(int commandId)> onHelp) {
    menu->installEventFilter(new MenuHelpFilter(menu, std::move(onHelp)));
}

void WatchWindowForContextHelp(QWidget* window, std::function<void()> onHelp) {
    // Help events reach the widget under the mouse first, and the list answers them itself (with
    // an empty text): the window hears of them before any of its widgets does.
    QCoreApplication::instance()->installEventFilter(
        new WindowHelpFilter(window, std::move(onHelp)));
}

}  // namespace app
