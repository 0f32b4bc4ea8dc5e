#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QPoint>
#include <QString>
#include <QUrl>

class QMenu;
class QToolBar;
class QWidget;

namespace platform {
class LanguageResources;
}

// Where a help request of the main window goes. Help context ids carry their kind in their range:
// 0x10000 + a command id, 0x20000 + a dialog or window resource id; the rest (0 for the help
// finder, 0x20000 itself, 0x30000 and up) is the framework's default help.
namespace app {

// Help commands, as the help engine numbers them.
constexpr std::uint32_t HELP_CONTEXT = 1;
constexpr std::uint32_t HELP_INDEX = 3;
constexpr std::uint32_t HELP_CONTEXTPOPUP = 8;
constexpr std::uint32_t HELP_FINDER = 11;

constexpr std::uint32_t kCommandHelpBase = 0x10000;
constexpr std::uint32_t kResourceHelpBase = 0x20000;
// The section of the help that holds an entry for every command of the main window; a page
// without a command's own entry opens there.
constexpr std::uint32_t kMainWindowCommandsTopic = 0x18100;
// Context help of the main window itself: its resource id, 128.
constexpr std::uint32_t kMainWindowHelpContext = kResourceHelpBase + 128;

enum class HelpTarget {
    None,     // no help for this context
    Topic,    // the topic `contextId` of the program's help (m_helpPath)
    Popup,    // the framework's popup help for the command `contextId - kCommandHelpBase`
    Default,  // the framework's default help: its index page
};

struct HelpRoute {
    HelpTarget target = HelpTarget::None;
    std::uint32_t contextId = 0;
    // A Topic's section where the page has none for `contextId`; 0 for none.
    std::uint32_t fallbackContextId = 0;

    bool operator==(const HelpRoute&) const = default;
};

// The main window's routing of a help context. Every command of the menu and the toolbar has an
// entry of its own in the help, at the topic of its context (0x10000 + the command id).
HelpRoute RouteHelp(std::uint32_t contextId);

// The commands that have an entry in the help: those of the main window's menu and toolbar.
bool HasHelpEntry(int commandId);

// The URL of a topic in the help page of the interface language `languageId` beside the help
// path (platform/HelpFile.h); not valid when there is no page.
QUrl HelpPageUrl(const std::string& helpPath, std::uint32_t languageId, const HelpRoute& route);

// Every help page the program shows goes through here, into the help window of `owner`
// (HelpWindow.h), whose own texts come from `texts`; false when there was none to show (the page is
// missing) or it could not be read. Tests replace the opener to read which page was asked for; an
// empty function puts back the help window.
using HelpOpener = std::function<bool(const QUrl& url)>;
bool OpenHelpPage(const QUrl& url, QWidget& owner, const platform::LanguageResources& texts);
HelpOpener SetHelpOpener(HelpOpener opener);  // returns the one it replaces

// The popup help: a short what's-this text at a screen position, replaceable as the opener is.
using HelpPopup = std::function<void(const QPoint& position, const QString& text)>;
void ShowHelpPopup(const QPoint& position, const QString& text);
HelpPopup SetHelpPopup(HelpPopup popup);

// While the what's-this mode is on, a click on a button of the toolbar asks for help on the
// button's command instead of running it; the mode ends with that click (or Escape).
void WatchToolBarForContextHelp(QToolBar* toolBar, std::function<void(int commandId)> onHelp);

// The same for the items of a menu, chosen with the mouse or Enter, grayed ones included.
void WatchMenuForContextHelp(QMenu* menu, std::function<void(int commandId)> onHelp);

// The same for every other part of `window` (the list, the status bar, the window's frame): a
// click there asks for the window's own help. The toolbar and the menus answer for themselves.
void WatchWindowForContextHelp(QWidget* window, std::function<void()> onHelp);

}  // namespace app
