#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QFont>
#include <QIcon>
#include <QMainWindow>
#include <QString>
#include <QUrl>

#include "app/HelpRouting.h"
#include "framework/CommandSet.h"
#include "platform/SharedMemoryBlock.h"
#include "platform/WindowDirectory.h"
#include "ui/MainView.h"
#include "ui/UiContext.h"

class QLabel;
class QMimeData;
class QStatusBar;
class QToolBar;

namespace app {
class SearchField;
}

namespace platform {
class LanguageResources;
}

// The program's main window: menu, accelerators, toolbar and status bar, the help, and the host
// of the view. It owns the message boxes of the context it is made with.
class CMainFrame : public QMainWindow, public MainWindowHost {
public:
    // `programFolder` holds the help. The context's resources give the menu and bar texts.
    CMainFrame(ui::UiContext& context, QString programFolder);
    ~CMainFrame() override;

    // Builds the menu, the bars and the help path.
    void OnCreate();

    std::string m_helpPath;

    ui::UiContext& Context() const { return m_context; }
    QString GetMessageText(std::uint32_t number) const { return m_context.GetMessageText(number); }
    QString FormatMessageText(std::uint32_t number, std::int32_t argument) const {
        return m_context.FormatMessageText(number, argument);
    }

    // Presses the toolbar button of a side and grays its menu item (32771 or 32772).
    void SelectSideButton(int commandId);
    // Enables or grays the Apply menu item and, with it, the Apply toolbar button.
    void EnableApply(bool enable) override;
    // Commands 32771 and 32772: store the rows shown, then show the other side.
    void ShowMailSide();
    void ShowPcSide();

    // Help requests of the window and its dialogs: `dwData` is the help context (0x10000 + a
    // command id, 0x20000 + a resource id, 0 for the help finder), `nCmd` the help command.
    void WinHelp(std::uint32_t dwData, std::uint32_t nCmd = app::HELP_CONTEXT);
    // Commands 57667 and 57671 (help topics), 57670 (help on the window), 57669 (context help).
    void OnHelpFinder();
    void OnHelp();
    void OnContextHelp();
    // Context help on a command chosen in the what's-this mode (toolbar button or menu item).
    void OnCommandHelp(int commandId);

    framework::CommandSet& Commands() override { return m_commands; }
    QToolBar* ToolBar() const { return m_wndToolBar; }
    app::SearchField* SearchBox() const { return m_searchField; }
    QStatusBar* StatusBar() const { return m_wndStatusBar; }
    // The pane the view writes its row count into.
    void SetRowCountText(const QString& text) override;
    // What the message pane shows while idle instead of the idle text; empty for the idle text.
    void SetStatusText(const QString& text) override;
    QString RowCountText() const;
    const platform::LanguageResources& Resources() const { return m_resources; }

    // Asked before the window closes (the view's question about unapplied changes); the window
    // stays open when it returns false.
    void SetCloseQuestion(std::function<bool()> question) { m_confirmClose = std::move(question); }

    // The view the side commands and the closing question go to.
    void SetView(MainView* view) override { m_view = view; }
    MainView* View() const { return m_view; }
    QString WindowTitle() const override { return windowTitle(); }

    // Registers the window under the title that other programs and a second start look for.
    void RegisterWindowTitle(const QString& title);

    // The close question alone, as a desktop logout asks it; true when the window may close.
    bool AskBeforeClosing();
    // Closes the window through the close sequence without the question (a signal, the end of
    // the session): unapplied changes are lost, as after a crash, but nothing is left behind.
    // Harmless once the window has closed.
    void CloseWithoutQuestion();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A .csv or .dat file dropped on the window (MainFrameDrops.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenu();
    void BuildAccelerators();
    void BuildToolBar();
    void BuildStatusBar();
    void OpenSharedMemory();
    void SetUpHelpPath();
    void ReplaceMenuTexts();
    void WireFrameworkCommands();
    void NotifyCompanionAndClearSharedMemory();
    void ShowSide(int commandId);
    // The framework's own help, which knows only the help beside the program.
    void FrameworkWinHelp(std::uint32_t dwData, std::uint32_t nCmd);
    std::string DefaultHelpPath() const;
    // The page in the help window, or the report that it is missing.
    void ShowHelpPage(const QUrl& url);
    QString PopupHelpText(int commandId) const;
    QString IdleText() const;
    // The one local file of a drop that the view takes, if that is what the drop holds.
    std::optional<QString> DroppedFile(const QMimeData* dropped) const;

    ui::UiContext& m_context;
    const platform::LanguageResources& m_resources;
    QString m_programFolder;
    framework::CommandSet m_commands;
    QToolBar* m_wndToolBar = nullptr;
    app::SearchField* m_searchField = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;
    QLabel* m_rowCountPane = nullptr;
    QString m_idleText;
    QString m_statusText;
    platform::SharedMemoryBlock m_sharedMemory;
    platform::WindowRegistration m_registration;
    platform::WindowRegistration m_instanceRegistration;
    std::function<bool()> m_confirmClose;
    bool m_skipCloseQuestion = false;
    bool m_closed = false;
    MainView* m_view = nullptr;
};

// The shared memory block the companion program reads, and its title.
inline constexpr const char* kSharedMemoryName = "HvScannerAddrBook";
inline constexpr const char* kCompanionTitle = "Brevia Scanner";
inline constexpr unsigned kCompanionCloseMessage = 1027;
