#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include "app/CMainFrame.h"
#include "app/UiSetup.h"
#include "book/CAddrConfigDoc.h"
#include "framework/GuiTestSupport.h"
#include "platform/LanguageResources.h"
#include "support/ByteFiles.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSandbox.h"
#include "view/CAddrConfigView.h"

// The fixture of the whole-book commands: a main window, a document and a view made as the
// editor's start-up makes them, over shared folders, settings, a runtime folder and a shared
// memory name of the test's own.
namespace filetest {

using testsupport::ModeOf;
using testsupport::ReadBytes;
using testsupport::ScopedEnvironment;
using testsupport::WriteBytes;

// The book every test starts from, in the writer's own form, and the two parts Apply joins.
extern const QByteArray kBook;
extern const QByteArray kMailCopy;  // the mail working copy after the list is stored
extern const QByteArray kPcLines;   // the PC working copy's lines after its header
// Another book, for the imports: two mail destinations and two PC destinations of its own.
extern const QByteArray kOtherBook;

class ViewFileTest : public guitest::GuiTest {
protected:
    ViewFileTest();
    void SetUp() override;
    void TearDown() override;

    // Starts the editor on the book of the system version (5: the documents folder, 6: the
    // application-data folder, others: the install folder of the settings) as its start-up does:
    // window, size, view, initial update, commands. The window is not shown.
    void StartEditor(int osVersion = 6);
    void StopEditor();
    void ShowWindow();

    QString DataFile() const;
    QString ProductFolder(int osVersion) const;
    QString TempFolder() const { return m_sandbox.Path(QStringLiteral("work")); }
    QString RuntimeFolder() const { return m_sandbox.RuntimeFolder(); }
    QProcessEnvironment ChildEnvironment() const;

    void Run(int command) { m_frame->Commands().Execute(command); }
    // The menu state of Apply: 0 enabled, MF_GRAYED grayed.
    unsigned ApplyState() const;
    // An edit of the rows shown, as the editors make one.
    void AddMailRow(const std::string& name, const std::string& number);
    std::vector<std::string> Column(int column) const;

    // The joined book of the view's working copies as they are now on disk.
    QByteArray JoinedCopies() const;

    // Checks the boxes shown since the last call: catalogue message numbers in order, with the
    // error caption for the 11xx reports and the notice caption for questions. Then forgets them.
    void ExpectBoxes(const std::vector<std::uint32_t>& numbers);

    // The window's interface context; made before the window and kept until after it.
    std::unique_ptr<app::UiSetup> m_setup;
    std::unique_ptr<CAddrConfigDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    CAddrConfigView* m_view = nullptr;  // owned by the window
    platform::LanguageResources m_resources;

private:
    testsupport::TestSandbox m_sandbox;
    int m_osVersion = 6;
};

}  // namespace filetest
