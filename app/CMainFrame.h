#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QFont>
#include <QIcon>
#include <QMainWindow>
#include <QString>

#include "app/HelpRouting.h"
#include "app/MainView.h"
#include "app/MessageTexts.h"
#include "framework/CommandSet.h"
#include "platform/MessageCatalogue.h"
#include "platform/SharedMemoryBlock.h"
#include "platform/WindowDirectory.h"

class QLabel;
class QStatusBar;
class QToolBar;

namespace platform {
class LanguageResources;
}

// The program's main window: menu, accelerators, toolbar and status bar, and the environment
// every other part reads through `theFrame` (interface language, catalogue, list font, help path).
class CMainFrame : public QMainWindow {
public:
    // `programFolder` holds the catalogue, the language file and the help.
    CMainFrame(const platform::LanguageResources& resources, QString programFolder);
    ~CMainFrame() override;

    // Builds the bars and settles the environment; 0 on success, -1 when a bar could not be made.
    int OnCreate();

    // Environment values.
    std::uint32_t m_codePage = 0;
    std::optional<QFont> m_listFont;
    std::string m_helpPath;
    std::uint32_t languageId = 1033;
    platform::MessageCatalogue messageModule;

    QString GetMessageText(std::uint32_t number) const;
    QString FormatMessageText(std::uint32_t number, std::int32_t argument) const;

    // The entry font made for a code page: only the Central European one (1250) gets its own.
    static std::optional<QFont> ListFontFor(std::uint32_t codePage);

    // Presses the toolbar button of a side and grays its menu item (32771 or 32772).
    void SelectSideButton(int commandId);
    // Enables or grays the Apply menu item and, with it, the Apply toolbar button.
    void EnableApply(bool enable);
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

    framework::CommandSet& Commands() { return m_commands; }
    QToolBar* ToolBar() const { return m_wndToolBar; }
    QStatusBar* StatusBar() const { return m_wndStatusBar; }
    // The pane the view writes its row count into.
    void SetRowCountText(const QString& text);
    QString RowCountText() const;
    const platform::LanguageResources& Resources() const { return m_resources; }

    // Asked before the window closes (the view's question about unapplied changes); the window
    // stays open when it returns false.
    void SetCloseQuestion(std::function<bool()> question) { m_confirmClose = std::move(question); }

    // The view the side commands and the closing question go to.
    void SetView(MainView* view) { m_view = view; }
    MainView* View() const { return m_view; }

    // Registers the window under the title that other programs and a second start look for.
    void RegisterWindowTitle(const QString& title);

    // The row icons by the list's icon index (mail, mail group, PC, PC group).
    static const QIcon& RowIcon(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    void BuildAccelerators();
    bool BuildToolBar();
    bool BuildStatusBar();
    void LoadRowIcons();
    void OpenSharedMemory();
    void SetUpCodePageAndFont();
    void SetUpHelpPath();
    void ReplaceMenuTexts();
    void WireFrameworkCommands();
    void NotifyCompanionAndClearSharedMemory();
    MessageTexts Texts() const;
    void ShowSide(int commandId);
    // The framework's own help, which knows only the help beside the program.
    void FrameworkWinHelp(std::uint32_t dwData, std::uint32_t nCmd);
    std::string DefaultHelpPath() const;
    QString PopupHelpText(int commandId) const;

    const platform::LanguageResources& m_resources;
    QString m_programFolder;
    framework::CommandSet m_commands;
    QToolBar* m_wndToolBar = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;
    QLabel* m_rowCountPane = nullptr;
    platform::SharedMemoryBlock m_sharedMemory;
    platform::WindowRegistration m_registration;
    platform::WindowRegistration m_instanceRegistration;
    std::function<bool()> m_confirmClose;
    MainView* m_view = nullptr;
};

// The one main window, set while it is created.
extern CMainFrame* theFrame;

// The interface language as the main window holds it, or the process setting before it exists.
std::uint32_t InterfaceLanguageId();
// The Japanese edition, with its second names.
bool IsJapaneseEdition();

// The shared memory block the companion program reads, and its title.
inline constexpr const char* kSharedMemoryName = "HvScannerAddrBook";
inline constexpr const char* kCompanionTitle = "Brevia Scanner";
inline constexpr unsigned kCompanionCloseMessage = 1027;
