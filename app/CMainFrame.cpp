#include "app/CMainFrame.h"

#include <array>
#include <cstdio>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <QWhatsThis>
#include "app/SearchField.h"

#include "app/HelpRouting.h"
#include "app/LanguageSetting.h"
#include "app/WindowPlacement.h"
#include "app/WindowResources.h"
#include "book/AddressEntry.h"
#include "framework/CommandIds.h"
#include "framework/MessageBox.h"
#include "platform/LanguageResources.h"
#include "platform/ProcessLocale.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"

using namespace framework;

namespace {

struct Accelerator {
    int commandId;
    QKeySequence keys;
};

const Accelerator kAccelerators[] = {
    {ID_EDIT_COPY, QKeySequence(Qt::CTRL | Qt::Key_C)},
    {ID_EDIT_PASTE, QKeySequence(Qt::CTRL | Qt::Key_V)},
    {ID_FILE_IMPORT, QKeySequence(Qt::CTRL | Qt::Key_O)},
    {ID_FILE_APPLY, QKeySequence(Qt::CTRL | Qt::Key_S)},
    {ID_FILE_PRINT, QKeySequence(Qt::CTRL | Qt::Key_P)},
    {ID_EDIT_NEW_ADDRESS, QKeySequence(Qt::Key_Insert)},
    {ID_EDIT_NEW_GROUP, QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
    {ID_CONTEXT_HELP, QKeySequence(Qt::SHIFT | Qt::Key_F1)},
    // F1 is the help everyone knows; Shift+F1 stays the context help.
    {ID_HELP, QKeySequence(Qt::Key_F1)},
    {ID_FILE_NEW, QKeySequence(Qt::CTRL | Qt::Key_N)},
    {ID_EDIT_CUT, QKeySequence(Qt::CTRL | Qt::Key_X)},
    {ID_EDIT_CUT, QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
    {ID_EDIT_UNDO, QKeySequence(Qt::CTRL | Qt::Key_Z)},
    {ID_EDIT_UNDO, QKeySequence(Qt::ALT | Qt::Key_Backspace)},
    {ID_EDIT_REDO, QKeySequence(Qt::CTRL | Qt::Key_Y)},
    {ID_EDIT_REDO, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
    {ID_NEXT_PANE, QKeySequence(Qt::Key_F6)},
    {ID_PREV_PANE, QKeySequence(Qt::SHIFT | Qt::Key_F6)},
    // Not in the Windows table, but what every user tries first: the toolbar's Delete, with its
    // confirmation.
    {ID_DELETE_ENTRY, QKeySequence(Qt::Key_Delete)},
};

// Indicator panes after the message pane, with their string resources.
constexpr std::array<int, 4> kIndicatorStrings = {59142, 59137, 59138, 59139};
constexpr int kRowCountPaneString = 101;
constexpr int kIdleMessageString = 57345;
// The search field's placeholder.
constexpr int kSearchFieldString = 2100;

QString PopupKey(const std::vector<int>& positions) {
    QString key = QStringLiteral("menu/128");
    for (int position : positions) {
        key += QLatin1Char('/') + QString::number(position);
    }
    return key;
}

}  // namespace

CMainFrame::CMainFrame(ui::UiContext& context, QString programFolder)
    : m_context(context),
      m_resources(*context.resources),
      m_programFolder(std::move(programFolder)) {
    setObjectName(QStringLiteral("mainFrame"));
    m_context.owner = this;
    setAcceptDrops(true);
}

CMainFrame::~CMainFrame() {
    if (m_context.owner == this) {
        m_context.owner = nullptr;
    }
}

void CMainFrame::OnCreate() {
    BuildMenu();
    BuildAccelerators();
    BuildToolBar();
    EnableApply(false);
    BuildStatusBar();
    WireFrameworkCommands();

    OpenSharedMemory();
    SetUpHelpPath();
    app::WatchWindowForContextHelp(this, [this] { OnHelp(); });
    ReplaceMenuTexts();
    SelectSideButton(ID_VIEW_MAIL_SIDE);
}

void CMainFrame::BuildMenu() {
    std::vector<QMenu*> open;
    std::vector<int> positions;  // position of each open popup within its parent
    std::vector<int> next{0};    // next position within the menu bar and each open popup
    for (const app::MenuEntry& entry : app::kMainMenu) {
        switch (entry.kind) {
            case app::MenuEntry::Popup: {
                positions.push_back(next.back()++);
                const QString title = m_resources.Text(PopupKey(positions));
                QMenu* menu =
                    open.empty() ? menuBar()->addMenu(title) : open.back()->addMenu(title);
                app::WatchMenuForContextHelp(menu,
                                             [this](int commandId) { OnCommandHelp(commandId); });
                open.push_back(menu);
                next.push_back(0);
                break;
            }
            case app::MenuEntry::End:
                open.pop_back();
                positions.pop_back();
                next.pop_back();
                break;
            case app::MenuEntry::Command: {
                QAction* action = m_commands.MenuAction(entry.commandId);
                action->setText(m_resources.CommandText(entry.commandId));
                open.back()->addAction(action);
                ++next.back();
                break;
            }
            case app::MenuEntry::Separator:
                open.back()->addSeparator();
                ++next.back();
                break;
        }
    }
}

void CMainFrame::BuildAccelerators() {
    for (const Accelerator& accelerator : kAccelerators) {
        m_commands.AddAccelerator(accelerator.commandId, accelerator.keys);
    }
    addActions(m_commands.AcceleratorActions());
}

void CMainFrame::BuildToolBar() {
    m_wndToolBar = new QToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("toolBar"));
    m_wndToolBar->setIconSize(QSize(32, 32));
    m_wndToolBar->setMovable(true);
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : app::kMainToolbar) {
        if (id == app::kToolbarSeparator) {
            m_wndToolBar->addSeparator();
            continue;
        }
        QAction* action = m_commands.ButtonAction(id);
        action->setIcon(QIcon(app::ToolbarImagePath(id)));
        action->setToolTip(m_resources.ToolTip(id));
        action->setStatusTip(m_resources.ToolTip(id));
        m_wndToolBar->addAction(action);
    }
    m_searchField = new app::SearchField(*m_wndToolBar, m_resources.StringText(kSearchFieldString));
    m_searchField->SetOnText([this](const QString& text) {
        if (m_view != nullptr) {
            m_view->SetFilterText(text);
        }
    });
    m_searchField->SetOnLeave([this] {
        if (m_view != nullptr) {
            m_view->FocusList();
        }
    });
    auto* find = new QAction(this);
    find->setObjectName(QStringLiteral("findAction"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, this, [this] {
        // A hidden toolbar comes back as its menu item brings it, so the item's mark stays true.
        if (!m_wndToolBar->isVisible()) {
            m_commands.Execute(ID_VIEW_TOOLBAR);
        }
        m_searchField->Enter();
    });
    addAction(find);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    app::WatchToolBarForContextHelp(m_wndToolBar,
                                    [this](int commandId) { OnCommandHelp(commandId); });
}

void CMainFrame::BuildStatusBar() {
    m_wndStatusBar = new QStatusBar(this);
    m_wndStatusBar->setObjectName(QStringLiteral("statusBar"));
    setStatusBar(m_wndStatusBar);
    const QFontMetrics metrics(m_wndStatusBar->font());
    // Lock-key states are not known to a Linux desktop program, so the indicators stay blank
    // while keeping their places, as the panes of an inactive key do.
    for (int stringId : kIndicatorStrings) {
        auto* pane = new QLabel(m_wndStatusBar);
        pane->setObjectName(QStringLiteral("pane%1").arg(stringId));
        pane->setMinimumWidth(metrics.horizontalAdvance(m_resources.StringText(stringId)) + 8);
        m_wndStatusBar->addPermanentWidget(pane);
    }
    m_rowCountPane = new QLabel(m_wndStatusBar);
    m_rowCountPane->setObjectName(QStringLiteral("pane%1").arg(kRowCountPaneString));
    m_rowCountPane->setMinimumWidth(
        metrics.horizontalAdvance(m_resources.StringText(kRowCountPaneString)) + 8);
    m_wndStatusBar->addPermanentWidget(m_rowCountPane);
    // The idle text comes back whenever a menu or button tip goes away, as the framework's does.
    m_idleText = m_resources.StringText(kIdleMessageString);
    connect(m_wndStatusBar, &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty()) {
            m_wndStatusBar->showMessage(IdleText());
        }
    });
    m_wndStatusBar->showMessage(IdleText());
    // A button's tip shown when a dialog opened stays, as the mouse left the button inside the
    // dialog: the idle text returns once a dialog closes.
    QCoreApplication::instance()->installEventFilter(this);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && m_wndStatusBar != nullptr &&
        qobject_cast<QDialog*>(watched) != nullptr) {
        m_wndStatusBar->clearMessage();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::OnCommandHelp(int commandId) {
    WinHelp(app::kCommandHelpBase + static_cast<std::uint32_t>(commandId), app::HELP_CONTEXT);
}

void CMainFrame::WireFrameworkCommands() {
    m_commands.SetHandler(ID_VIEW_TOOLBAR, [this] {
        m_wndToolBar->setVisible(!m_wndToolBar->isVisible());
        m_commands.CheckMenuItem(ID_VIEW_TOOLBAR, m_wndToolBar->isVisible());
    });
    m_commands.SetHandler(ID_VIEW_STATUS_BAR, [this] {
        m_wndStatusBar->setVisible(!m_wndStatusBar->isVisible());
        m_commands.CheckMenuItem(ID_VIEW_STATUS_BAR, m_wndStatusBar->isVisible());
    });
    m_commands.CheckMenuItem(ID_VIEW_TOOLBAR, true);
    m_commands.CheckMenuItem(ID_VIEW_STATUS_BAR, true);
    m_commands.SetHandler(ID_APP_EXIT, [this] { close(); });
    m_commands.SetHandler(ID_VIEW_MAIL_SIDE, [this] { ShowMailSide(); });
    m_commands.SetHandler(ID_VIEW_PC_SIDE, [this] { ShowPcSide(); });
    m_commands.SetHandler(ID_HELP_FINDER, [this] { OnHelpFinder(); });
    m_commands.SetHandler(ID_DEFAULT_HELP, [this] { OnHelpFinder(); });
    m_commands.SetHandler(ID_HELP, [this] { OnHelp(); });
    m_commands.SetHandler(ID_CONTEXT_HELP, [this] { OnContextHelp(); });
}

void CMainFrame::OpenSharedMemory() {
    if (!m_sharedMemory.Open(kSharedMemoryName)) {
        // The companion then finds no block; nothing else depends on it, so the program runs on.
        if (!m_sharedMemory.Problem().empty()) {
            std::fprintf(stderr, "brevia: %s\n", m_sharedMemory.Problem().c_str());
        }
        return;
    }
    m_sharedMemory.WriteWord(1, static_cast<std::uint32_t>(winId()));
}

void CMainFrame::SetUpHelpPath() {
    std::string folder;
    if (GetInstallPath(folder) == 1) {
        m_helpPath = folder + "/BREVIA.hlp>BrevM";
    } else {
        m_helpPath = m_programFolder.toStdString() + "/BREVIA.hlp>BrevM";
    }
}

void CMainFrame::ReplaceMenuTexts() {
    if (m_context.UsesBuiltInTexts()) {
        return;
    }
    m_commands.ModifyMenuText(ID_FILE_CSV_IMPORT, GetMessageText(ui::message::kCsvFileCommand));
    m_commands.ModifyMenuText(ID_VIEW_MAIL_SIDE, GetMessageText(ui::message::kMailSideCommand));
    m_commands.ModifyMenuText(ID_VIEW_PC_SIDE, GetMessageText(ui::message::kPcSideCommand));
}

void CMainFrame::SelectSideButton(int commandId) {
    if (commandId == ID_VIEW_MAIL_SIDE) {
        m_commands.PressButton(ID_VIEW_MAIL_SIDE, true);
        m_commands.PressButton(ID_VIEW_PC_SIDE, false);
        m_commands.EnableMenuItem(ID_VIEW_MAIL_SIDE, false);
    } else if (commandId == ID_VIEW_PC_SIDE) {
        m_commands.PressButton(ID_VIEW_MAIL_SIDE, false);
        m_commands.PressButton(ID_VIEW_PC_SIDE, true);
    }
}

void CMainFrame::ShowMailSide() {
    ShowSide(ID_VIEW_MAIL_SIDE);
}

void CMainFrame::ShowPcSide() {
    ShowSide(ID_VIEW_PC_SIDE);
}

void CMainFrame::ShowSide(int commandId) {
    // Rows that could not be stored would be lost with the switch: the side shown stays. Without
    // a book nothing could be changed, so nothing is lost.
    if (m_view != nullptr && !m_view->StoreList() && m_view->IsBookReadable()) {
        ui::ShowCatalogueMessage(m_context, ui::message::kStoreFailed, ui::MessageKind::Error,
                                 framework::MB_OK, this);
        return;
    }
    SelectSideButton(commandId);
    if (m_view == nullptr) {
        return;
    }
    m_view->ShowSide(commandId == ID_VIEW_MAIL_SIDE ? book::Side::Mail : book::Side::Pc);
}

void CMainFrame::EnableApply(bool enable) {
    m_commands.EnableMenuItem(ID_FILE_APPLY, enable);
    // A grayed item beside a live button would only confuse the operator: the button follows.
    m_commands.ButtonAction(ID_FILE_APPLY)->setEnabled(enable);
}

void CMainFrame::WinHelp(std::uint32_t dwData, std::uint32_t nCmd) {
    const app::HelpRoute route = app::RouteHelp(dwData);
    switch (route.target) {
        case app::HelpTarget::None:
            return;
        case app::HelpTarget::Topic:
            ShowHelpPage(app::HelpPageUrl(m_helpPath, m_context.languageId, route));
            return;
        case app::HelpTarget::Popup:
            FrameworkWinHelp(route.contextId, app::HELP_CONTEXTPOPUP);
            return;
        case app::HelpTarget::Default:
            FrameworkWinHelp(dwData, nCmd);
            return;
    }
}

void CMainFrame::FrameworkWinHelp(std::uint32_t dwData, std::uint32_t nCmd) {
    if (nCmd == app::HELP_CONTEXTPOPUP) {
        // A popup names the command in a line; the pages are for the topics of the program.
        app::ShowHelpPopup(QCursor::pos(),
                           PopupHelpText(static_cast<int>(dwData - app::kCommandHelpBase)));
        return;
    }
    ShowHelpPage(app::HelpPageUrl(DefaultHelpPath(), m_context.languageId, {}));
}

void CMainFrame::ShowHelpPage(const QUrl& url) {
    if (!app::OpenHelpPage(url, *this, m_resources)) {
        // Help asked for and nothing shown would look like a dead command.
        ui::ShowCatalogueMessage(m_context, ui::message::kHelpMissing, ui::MessageKind::Error,
                                 framework::MB_OK, this);
    }
}

std::string CMainFrame::DefaultHelpPath() const {
    return m_programFolder.toStdString() + "/BREVIA.hlp";
}

QString CMainFrame::PopupHelpText(int commandId) const {
    QString text = m_resources.ToolTip(commandId);
    if (text.isEmpty()) {
        // A menu-only command: its item's text without the accelerator and the mnemonic marks.
        text = m_commands.MenuText(commandId).section(QLatin1Char('\t'), 0, 0);
        text.remove(QLatin1Char('&'));
    }
    return text.trimmed();
}

void CMainFrame::OnHelpFinder() {
    WinHelp(0, app::HELP_FINDER);
}

void CMainFrame::OnHelp() {
    WinHelp(app::kMainWindowHelpContext, app::HELP_CONTEXT);
}

void CMainFrame::OnContextHelp() {
    QWhatsThis::enterWhatsThisMode();
}

void CMainFrame::SetStatusText(const QString& text) {
    m_statusText = text;
    if (m_wndStatusBar != nullptr) {
        m_wndStatusBar->showMessage(IdleText());
    }
}

QString CMainFrame::IdleText() const {
    return m_statusText.isEmpty() ? m_idleText : m_statusText;
}

void CMainFrame::SetRowCountText(const QString& text) {
    if (m_rowCountPane != nullptr) {
        m_rowCountPane->setText(text);
    }
}

QString CMainFrame::RowCountText() const {
    return m_rowCountPane != nullptr ? m_rowCountPane->text() : QString();
}

void CMainFrame::RegisterWindowTitle(const QString& title) {
    const QString shown = windowTitle();
    m_registration.Register(shown);
    if (title != shown) {
        m_instanceRegistration.Register(title);
    }
    for (platform::WindowRegistration* registration : {&m_registration, &m_instanceRegistration}) {
        QObject::connect(registration, &platform::WindowRegistration::raiseRequested, this, [this] {
            if (isMinimized()) {
                showNormal();
            }
            raise();
            activateWindow();
        });
    }
}

void CMainFrame::NotifyCompanionAndClearSharedMemory() {
    platform::SendWindowMessage(QString::fromLatin1(kCompanionTitle), kCompanionCloseMessage, 0, 0);
    if (m_sharedMemory.IsOpen()) {
        m_sharedMemory.ZeroWords(0, 2);
        // The block goes with the program, as a mapping goes with its last handle; the next start
        // makes a fresh one, whoever starts it.
        m_sharedMemory.Remove();
    }
}

bool CMainFrame::AskBeforeClosing() {
    return m_confirmClose ? m_confirmClose() : (m_view == nullptr || m_view->ConfirmSaveOnClose());
}

void CMainFrame::CloseWithoutQuestion() {
    if (m_closed) {
        return;
    }
    m_skipCloseQuestion = true;
    close();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_closed) {
        event->accept();
        return;
    }
    if (!m_skipCloseQuestion && !AskBeforeClosing()) {
        event->ignore();
        return;
    }
    m_closed = true;
    app::KeepWindowPlacement(*this);
    NotifyCompanionAndClearSharedMemory();
    m_registration.Unregister();
    m_instanceRegistration.Unregister();
    event->accept();
}
