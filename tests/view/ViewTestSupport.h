#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "app/CMainFrame.h"
#include "app/UiSetup.h"
#include "book/CAddrConfigDoc.h"
#include "framework/GuiTestSupport.h"
#include "framework/ListControl.h"
#include "platform/LanguageResources.h"
#include "support/ByteFiles.h"
#include "support/TestSandbox.h"
#include "view/CAddrConfigView.h"

// Fixtures of the main view's tests: a main window, a document and a view made as the editor's
// start-up makes them, over a book, settings, shared folders and a shared memory name of the test's
// own, so that nothing reaches the machine's book or another test.
namespace viewtest {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// One row as the list holds it.
struct Row {
    std::vector<std::string> texts;  // every column's text
    int icon = -1;
    std::uint32_t key = 0;
};

// The lines of a book in the process code page, each ended with CR LF.
std::string BookText(const std::vector<std::string>& lines);

class ViewTest : public guitest::GuiTest {
protected:
    ViewTest();
    void SetUp() override;
    void TearDown() override;

    // Writes address.dat into the shared folder the view finds it in.
    void WriteDataFile(const std::string& bytes);
    std::string DataFilePath() const;

    // Starts the window and the view in a language of the settings ("English", "Japanese",
    // "TChinese") as the editor's start-up does: window, size, view, initial update, commands;
    // then shows the window unless `show` is false.
    void Start(const QString& language = QStringLiteral("English"), bool show = true);
    void ShowWindow();
    // The side switch as the main window's commands do it once the rows are stored.
    void ShowSide(book::Side side);

    CAddrConfigView& View() const { return *m_view; }
    framework::ListControl& List() const { return m_view->List(); }
    std::vector<Row> Rows() const;
    std::vector<std::string> Column(int column) const;
    std::vector<int> ColumnWidths() const;
    // The width the last column gets when the columns are inserted: the list's width less the
    // columns before it, less 4.
    // The widths the Windows layout gives each column but the last, as the list sizes them for
    // its font and titles (framework/ColumnWidth.h), followed by the full last width.
    std::vector<int> LaidOutWidths(const std::vector<int>& designed) const;
    int FullLastWidth() const;

    QString ProgramFolder() const { return m_sandbox.ProgramFolder(); }
    QString SharedFolder() const { return m_sandbox.AppDataRoot(); }

    // The window's interface context; made before the window and kept until after it.
    std::unique_ptr<app::UiSetup> m_setup;
    std::unique_ptr<CAddrConfigDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    CAddrConfigView* m_view = nullptr;  // owned by the window
    platform::LanguageResources m_resources;

private:
    testsupport::TestSandbox m_sandbox;
};

}  // namespace viewtest
