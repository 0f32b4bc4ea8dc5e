#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "platform/LanguageResources.h"
#include "platform/SingleInstanceLock.h"

class CAddrConfigDoc;
class CMainFrame;

// The application: one copy per computer, its language resources, and the document and the main
// window it creates at start-up.
class CAddrConfigApp {
public:
    // `programFolder` is where the language file, the catalogue and the help lie (the executable's
    // folder, unless a test says otherwise).
    // Makes the view of the document in the main window and runs its start-up; the layer above
    // supplies it, since the view is built on this one.
    using ViewFactory = std::function<void(CAddrConfigDoc& document, CMainFrame& frame)>;

    explicit CAddrConfigApp(QString programFolder, ViewFactory viewFactory = {});
    ~CAddrConfigApp();

    // False when another copy runs (its window is raised) or the lock cannot be had.
    bool InitApplication();
    // Loads the resources and creates the document and the main window; false when the window
    // could not be made.
    bool InitInstance();
    int ExitInstance();

    // The About box (command 57664).
    void OnAppAbout();

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CAddrConfigDoc* Document() const { return m_doc.get(); }
    const platform::LanguageResources& Resources() const { return m_resources; }

    // The name of the single-instance lock, and the title a second copy looks for.
    static constexpr const char* kMutexName = "Brevia Edit";
    static QString InstanceWindowTitle(std::uint32_t languageId);
    // The main window's title in the language.
    QString MainWindowTitle(std::uint32_t languageId) const;

private:
    QString m_programFolder;
    ViewFactory m_viewFactory;
    platform::SingleInstanceLock m_hMutex;
    platform::LanguageResources m_resources;
    std::unique_ptr<CAddrConfigDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
};
