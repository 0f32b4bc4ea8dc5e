#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "platform/SingleInstanceLock.h"
#include "ui/UiContext.h"

class CAddrConfigDoc;
class CMainFrame;
class LogoutRequest;

// The application: one copy per computer, and the document and the main window it creates at
// start-up with the interface context start-up settled (app/UiSetup.h).
class CAddrConfigApp {
public:
    // Makes the view of the document in the main window and runs its start-up; the program's main
    // supplies it, since this layer knows the view only as the window's MainView.
    using ViewFactory = std::function<void(CAddrConfigDoc& document, CMainFrame& frame)>;

    // `programFolder` is where the help lies (the executable's folder, unless a test says
    // otherwise); `context` must outlive the application.
    CAddrConfigApp(QString programFolder, ui::UiContext& context, ViewFactory viewFactory = {});
    ~CAddrConfigApp();

    // False when another copy of this user runs (its window is raised) or the lock cannot be
    // had; in the second case StartRefused() is true, and the reason is shown in a message box
    // (who edits the book and since when, or why this user may not) and on standard error.
    bool InitApplication();
    bool StartRefused() const { return m_startRefused; }
    // Creates the document, the main window and its view, and shows the window; true.
    bool InitInstance();
    // Ends the window, its view and the document, then lets another copy start.
    int ExitInstance();
    // Ends the program without the close question, with `exitCode` (a signal, the session's
    // end); the working copies go with the window as at every end.
    void EndWithoutQuestion(int exitCode);
    // A desktop logout asks the close question first, as a close does, so that it never loses an
    // edit unasked; No or Cancel stops the logout. The session then ends the program through the
    // signal path.
    void OnLogoutRequest(LogoutRequest& request);

    // The About box (command 57664).
    void OnAppAbout();

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CAddrConfigDoc* Document() const { return m_doc.get(); }

    // The name of the single-instance lock, and the title a second copy looks for.
    static constexpr const char* kMutexName = "Brevia Edit";
    static QString InstanceWindowTitle(std::uint32_t languageId);
    // The main window's title in the language.
    QString MainWindowTitle(std::uint32_t languageId) const;

private:
    QString m_programFolder;
    ui::UiContext& m_context;
    ViewFactory m_viewFactory;
    platform::SingleInstanceLock m_hMutex;
    bool m_startRefused = false;
    std::unique_ptr<CAddrConfigDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
};
