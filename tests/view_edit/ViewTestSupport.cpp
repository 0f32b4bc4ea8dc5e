#include "ViewTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "app/CMainFrame.h"
#include "book/CAddrConfigDoc.h"
#include "framework/CodePageLineEdit.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "framework/MessageBoxHook.h"
#include "framework/ModalDialog.h"
#include "platform/SharedMemoryBlock.h"
#include "support/ByteFiles.h"
#include "support/ViewStart.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

// Every edit field of the two destination editors.
constexpr int kEditorFields[] = {1005, 1006, 1028, 1010, 1017, 1030, 1036, 1012};

std::string Join(std::string header, const std::vector<std::string>& lines) {
    std::string text = header + "\r\n";
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

}  // namespace

std::string Book(const std::vector<std::string>& lines) {
    return Join("// This is Halvorn Brevia Utility Data.", lines);
}

std::string BookJa(const std::vector<std::string>& lines) {
    return Join("// This is Halvorn Brevia Utility Data.(v103)\r\n[VERSION]=103", lines);
}

ViewTest::ViewTest() : m_sandbox("brv-viewedit", {.splitSharedRoots = false, .ownTmp = true}) {}

void ViewTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(m_sandbox.Enter());
    ASSERT_TRUE(QFile::copy(testsupport::BinFile(QStringLiteral("BrevMsg")),
                            m_sandbox.ProgramFolder() + QStringLiteral("/BrevMsg")));
}

void ViewTest::PutLanguageFiles() {
    ASSERT_TRUE(QDir(m_sandbox.ProgramFolder()).mkpath(QStringLiteral("lang")));
    for (const char* code : {"en", "de", "fr", "es", "it", "zh_TW"}) {
        const QString name = QStringLiteral("lang/brevLC.%1.txt").arg(code);
        const QString target = m_sandbox.ProgramFolder() + QLatin1Char('/') + name;
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(testsupport::BinFile(name), target));
    }
}

void ViewTest::TearDown() {
    GuiTest::TearDown();
    if (m_app != nullptr) {
        m_app->ExitInstance();
        m_app.reset();
    }
    platform::RemoveSharedMemoryBlock(kSharedMemoryName);
    m_sandbox.Leave();
}

void ViewTest::Start(const std::string& book, const QString& language,
                     const QStringList& moreSettings) {
    if (m_app != nullptr) {
        m_app->ExitInstance();
        m_app.reset();
        m_view = nullptr;
    }
    ASSERT_NO_FATAL_FAILURE(m_sandbox.WriteSettings(
        QStringList{QStringLiteral("Language=") + language} + moreSettings));
    ASSERT_NO_FATAL_FAILURE(testsupport::WriteBytes(QString::fromStdString(DataPath()),
                                                    QByteArray::fromStdString(book)));
    m_resources = platform::LanguageResources();
    m_resources.LoadBaseFile(QString::fromLatin1(platform::kBaseTextsResource));
    m_resources.LoadLanguageFileFrom(m_sandbox.ProgramFolder());
    m_setup = std::make_unique<app::UiSetup>(m_resources, m_sandbox.ProgramFolder());
    m_app = std::make_unique<CAddrConfigApp>(m_sandbox.ProgramFolder(), m_setup->Context(),
                                             [this](CAddrConfigDoc& document, CMainFrame& frame) {
                                                 m_view = testsupport::AttachView(document, frame);
                                             });
    ASSERT_TRUE(m_app->InitApplication());
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_NE(m_view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
}

CMainFrame& ViewTest::Frame() const {
    return *m_app->MainFrame();
}

CAddrConfigDoc& ViewTest::Document() const {
    return *m_app->Document();
}

framework::ListControl& ViewTest::List() const {
    return m_view->List();
}

void ViewTest::RunCommand(int id) {
    Frame().Commands().Execute(id);
}

void ViewTest::ActivateWindow() {
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
}

std::vector<std::string> ViewTest::Rows() const {
    std::vector<std::string> rows;
    const framework::ListControl& list = List();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::string text;
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            text += (column == 0 ? "" : "|") + list.GetItemText(row, column);
        }
        rows.push_back(text);
    }
    return rows;
}

int ViewTest::FindRow(const std::string& name) const {
    for (int row = 0; row < List().GetItemCount(); ++row) {
        if (List().GetItemText(row, 0) == name) {
            return row;
        }
    }
    return -1;
}

void ViewTest::Select(int row) {
    ASSERT_GE(row, 0);
    List().SetItemState(-1, 0, framework::LVIS_SELECTED);
    List().SetItemState(row, framework::LVIS_SELECTED | framework::LVIS_FOCUSED,
                        framework::LVIS_SELECTED | framework::LVIS_FOCUSED);
}

std::vector<book::GroupMember> ViewTest::Members(std::int32_t groupRegNo) const {
    std::vector<book::GroupMember> members(static_cast<std::size_t>(book::kMaxMembers));
    members.resize(static_cast<std::size_t>(
        Document().GetGroupMembers(groupRegNo, static_cast<int>(members.size()), members)));
    return members;
}

void ViewTest::QueueEditor(const Fields& typed, bool pressOk, EditorRun* run) {
    m_dialogs.QueueStep([typed, pressOk, run](framework::ModalDialog& dialog) {
        if (run != nullptr) {
            run->title = dialog.windowTitle();
            for (const int id : kEditorFields) {
                if (dialog.GetEdit(id) != nullptr) {
                    run->opened[id] = dialog.GetDlgItemText(id);
                }
            }
        }
        for (const auto& [id, text] : typed) {
            dialog.SetDlgItemText(id, std::string_view(text));
        }
        if (pressOk) {
            framework::PressOk(dialog);
        } else {
            framework::PressCancel(dialog);
        }
        if (run != nullptr) {
            run->closed = !dialog.IsOpen() && dialog.Result() == framework::IDOK;
        }
    });
}

void ViewTest::QueueAnswer(int answer) {
    m_boxes.QueueAnswer(answer);
}

int ViewTest::MessageNumberOf(const framework::ShownMessageBox& box) const {
    for (std::uint32_t number = 1000; number <= 1021; ++number) {
        const QString text = number == 1001 || number == 1002
                                 ? Frame().FormatMessageText(number, number == 1001 ? 100 : 30)
                                 : Frame().GetMessageText(number);
        if (!text.isEmpty() && text == box.text) {
            return static_cast<int>(number);
        }
    }
    return 0;
}

std::vector<int> ViewTest::ShownMessages() const {
    std::vector<int> numbers;
    for (const framework::ShownMessageBox& box : m_boxes.Shown()) {
        numbers.push_back(MessageNumberOf(box));
    }
    return numbers;
}

std::string ViewTest::DataPath() const {
    return (m_sandbox.AppDataRoot() + QStringLiteral("/Halvorn/Brevia/address.dat")).toStdString();
}

std::string ViewTest::ReadDataFile() const {
    return testsupport::ReadBytes(DataPath());
}

}  // namespace viewtest
