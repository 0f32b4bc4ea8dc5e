#include "app/CAddrConfigApp.h"

#include <cstdio>
#include <ctime>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QSessionManager>
#include <QWidget>

#include "app/AboutDialog.h"
#include "app/CMainFrame.h"
#include "app/EditLock.h"
#include "app/LogoutRequest.h"
#include "app/StartRefusal.h"
#include "app/WindowPlacement.h"
#include "app/WindowResources.h"
#include "book/CAddrConfigDoc.h"
#include "book/SharedDataFile.h"
#include "framework/CommandIds.h"
#include "platform/AtomicFile.h"
#include "platform/LanguageResources.h"
#include "platform/ProcessLocale.h"
#include "platform/WindowDirectory.h"
#include "ui/MessageIds.h"
#include "ui/RowIcons.h"

using framework::ID_APP_ABOUT;

CAddrConfigApp::CAddrConfigApp(QString programFolder, ui::UiContext& context,
                               ViewFactory viewFactory)
    : m_programFolder(std::move(programFolder)),
      m_context(context),
      m_viewFactory(std::move(viewFactory)) {}

CAddrConfigApp::~CAddrConfigApp() {
    // The window goes first: its view holds the document.
    m_frame.reset();
    m_doc.reset();
}

QString CAddrConfigApp::InstanceWindowTitle(std::uint32_t languageId) {
    return languageId == platform::kLanguageJapanese ? QStringLiteral("Brevia Scanner  ")
                                                     : QStringLiteral("Address Book");
}

QString CAddrConfigApp::MainWindowTitle(std::uint32_t languageId) const {
    if (languageId == platform::kLanguageTChinese || languageId == platform::kLanguageJapanese) {
        return InstanceWindowTitle(languageId);
    }
    return m_frame != nullptr ? m_frame->GetMessageText(ui::message::kAppTitle) : QString();
}

bool CAddrConfigApp::InitApplication() {
    m_startRefused = false;
    app::EditLockRefusal refusal;
    if (app::AcquireEditLock(m_hMutex, &refusal)) {
        // Replacements of the book that a killed copy left half made are of no use to anyone.
        if (const std::optional<std::string> book = book::GetBookPath()) {
            platform::RemoveLeftoverReplacements(*book, std::time(nullptr));
        }
        return true;
    }
    // A copy of this user with a window is brought to the front; any other holder is named.
    if (refusal.reason == app::EditLockRefusal::Reason::Held &&
        platform::BringWindowToTop(InstanceWindowTitle(m_context.languageId))) {
        return false;
    }
    // Ending silently would look like a start that never happened, and a start from the desktop
    // menu has no terminal.
    std::fprintf(stderr, "brevia: %s\n", refusal.line.c_str());
    app::ShowStartRefusal(m_context, refusal);
    m_startRefused = true;
    return false;
}

bool CAddrConfigApp::InitInstance() {
    m_doc = std::make_unique<CAddrConfigDoc>(book::EditionOf(m_context.languageId));
    m_frame = std::make_unique<CMainFrame>(m_context, m_programFolder);
    m_frame->OnCreate();
    m_frame->Commands().SetHandler(ID_APP_ABOUT, [this] { OnAppAbout(); });
    // The view lays out its list from the window's size, so the size comes first.
    m_frame->resize(720, 480);
    app::RestoreWindowPlacement(*m_frame);
    if (m_viewFactory) {
        m_viewFactory(*m_doc, *m_frame);
    }
    m_frame->setWindowIcon(QIcon(ui::IconPath(app::kProgramIconId)));
    QGuiApplication::setWindowIcon(m_frame->windowIcon());

    const std::uint32_t languageId = m_context.languageId;
    m_frame->setWindowTitle(MainWindowTitle(languageId));
    m_frame->RegisterWindowTitle(InstanceWindowTitle(languageId));
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, m_frame.get(),
                     [this](QSessionManager& manager) {
                         SessionLogoutRequest request(manager);
                         OnLogoutRequest(request);
                     });
    m_frame->show();
    return true;
}

void CAddrConfigApp::OnLogoutRequest(LogoutRequest& request) {
    // A session that lets nobody ask ends the program through the signal path, as a crash would.
    if (m_frame == nullptr || !request.AllowsInteraction()) {
        return;
    }
    const bool mayEnd = m_frame->AskBeforeClosing();
    request.Release();
    if (!mayEnd) {
        request.Cancel();
    }
}

void CAddrConfigApp::EndWithoutQuestion(int exitCode) {
    if (m_frame != nullptr) {
        m_frame->CloseWithoutQuestion();
    }
    // Every event loop ends, a dialog's included.
    QCoreApplication::exit(exitCode);
}

int CAddrConfigApp::ExitInstance() {
    // An end that came without a close (the session quit the loop) still tells the companion.
    if (m_frame != nullptr) {
        m_frame->CloseWithoutQuestion();
    }
    // The view deletes the working copies as it goes; another copy may start only after that.
    m_frame.reset();
    m_doc.reset();
    m_hMutex.Release();
    return 0;
}

void CAddrConfigApp::OnAppAbout() {
    CAboutDlg dialog(*m_context.resources, m_frame.get());
    dialog.DoModal();
}
