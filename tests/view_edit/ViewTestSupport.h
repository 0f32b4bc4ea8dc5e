#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/CAddrConfigApp.h"
#include "app/UiSetup.h"
#include "book/AddressEntry.h"
#include "framework/GuiTestSupport.h"
#include "framework/ModalDialogHook.h"
#include "platform/LanguageResources.h"
#include "support/TestSandbox.h"

class CAddrConfigDoc;
class CAddrConfigView;
class CMainFrame;

namespace framework {
class ListControl;
struct ShownMessageBox;
}  // namespace framework

// Fixtures of the list's command tests: the program started as its main starts it (application,
// document, window, view), on a book of the test's own in folders of its own, so that no test
// meets the machine's settings, shared folders, lock or shared memory.
namespace viewtest {

// A data file: the plain header, then the lines, each ended with CR LF as the writer ends them.
std::string Book(const std::vector<std::string>& lines);
// The Japanese edition's header and version line, then the lines.
std::string BookJa(const std::vector<std::string>& lines);

// Editor fields by control id, with the bytes typed into them.
using Fields = std::vector<std::pair<int, std::string>>;

// What an editor showed when it opened, by control id, and whether OK closed it.
struct EditorRun {
    QString title;
    std::map<int, std::string> opened;
    bool closed = false;
};

class ViewTest : public guitest::GuiTest {
protected:
    ViewTest();
    void SetUp() override;
    void TearDown() override;

    // Writes the book as address.dat and starts the program in the language of the settings
    // ("English", "Japanese"); a program started before is ended first. The list then shows the
    // mail side.
    // `moreSettings` are further lines of the machine settings ("CodePage=1250").
    void Start(const std::string& book, const QString& language = QStringLiteral("English"),
               const QStringList& moreSettings = {});

    CMainFrame& Frame() const;
    const ui::UiContext& Context() const { return m_setup->Context(); }
    CAddrConfigView& View() const { return *m_view; }
    CAddrConfigDoc& Document() const;
    framework::ListControl& List() const;

    void RunCommand(int id);
    // Makes the window the active one, as the operator's keys need it.
    void ActivateWindow();

    // The rows in list order, their column texts joined with "|".
    std::vector<std::string> Rows() const;
    // The row whose column 0 reads `name`, or -1.
    int FindRow(const std::string& name) const;
    // Selects exactly this row, as a click does.
    void Select(int row);
    std::vector<book::GroupMember> Members(std::int32_t groupRegNo) const;

    // The next editor: records what it opened with, types the fields and presses OK (or Cancel).
    void QueueEditor(const Fields& typed, bool pressOk, EditorRun* run = nullptr);
    // The next message box takes this answer.
    void QueueAnswer(int answer);

    // The catalogue number of a box's text, 0 when it is none of 1000 to 1021.
    int MessageNumberOf(const framework::ShownMessageBox& box) const;
    // The numbers of every box shown so far.
    std::vector<int> ShownMessages() const;

    // The six language files of the build laid out beside the program, as installed.
    void PutLanguageFiles();

    std::string DataPath() const;
    std::string ReadDataFile() const;

private:
    testsupport::TestSandbox m_sandbox;
    // What start-up makes before the application: the resource texts and the interface context.
    platform::LanguageResources m_resources;
    std::unique_ptr<app::UiSetup> m_setup;
    std::unique_ptr<CAddrConfigApp> m_app;
    CAddrConfigView* m_view = nullptr;
};

}  // namespace viewtest
