#include "ViewTestSupport.h"

#include <QHeaderView>
#include <QTest>

#include "framework/ColumnWidth.h"
#include "platform/SharedMemoryBlock.h"
#include "support/ViewStart.h"

namespace viewtest {

using testsupport::BinFile;
using testsupport::CopyFile;

std::string BookText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// The sandbox clears TMP, which would take the working copies out of the shared folder.
ViewTest::ViewTest() : m_sandbox("brv-view") {}

void ViewTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(m_sandbox.Enter());
    CopyFile(BinFile(QStringLiteral("BrevMsg")), ProgramFolder() + QStringLiteral("/BrevMsg"));
    ASSERT_TRUE(m_resources.LoadBaseFile(QString::fromLatin1(platform::kBaseTextsResource)));
}

void ViewTest::TearDown() {
    GuiTest::TearDown();
    m_frame.reset();  // the view goes with its window, before the document
    m_view = nullptr;
    m_doc.reset();
    platform::RemoveSharedMemoryBlock(kSharedMemoryName);
    m_sandbox.Leave();
}

std::string ViewTest::DataFilePath() const {
    return SharedFolder().toStdString() + "/Halvorn/Brevia/address.dat";
}

void ViewTest::WriteDataFile(const std::string& bytes) {
    ASSERT_TRUE(WriteBytes(DataFilePath(), bytes));
}

void ViewTest::Start(const QString& language, bool show) {
    ASSERT_NO_FATAL_FAILURE(m_sandbox.WriteSettings({QStringLiteral("Language=") + language}));
    if (language == QStringLiteral("TChinese")) {
        CopyFile(BinFile(QStringLiteral("lang/brevLC.zh_TW.txt")),
                 ProgramFolder() + QStringLiteral("/brevLC"));
    }
    m_resources.LoadLanguageFileFrom(ProgramFolder());

    m_frame.reset();
    m_view = nullptr;
    m_setup = std::make_unique<app::UiSetup>(m_resources, ProgramFolder());
    m_doc = std::make_unique<CAddrConfigDoc>(book::EditionOf(m_setup->Context().languageId));
    m_frame = std::make_unique<CMainFrame>(m_setup->Context(), ProgramFolder());
    m_frame->OnCreate();
    m_frame->resize(720, 480);
    m_view = testsupport::AttachView(*m_doc, *m_frame);
    if (show) {
        ShowWindow();
    }
}

void ViewTest::ShowWindow() {
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
}

void ViewTest::ShowSide(book::Side side) {
    ASSERT_TRUE(View().ShowSide(side));
}

std::vector<Row> ViewTest::Rows() const {
    std::vector<Row> rows;
    const int columns = List().GetColumnCount();
    for (int row = 0; row < List().GetItemCount(); ++row) {
        Row shown;
        for (int column = 0; column < columns; ++column) {
            shown.texts.push_back(List().GetItemText(row, column));
        }
        shown.icon = List().GetIconIndex(row);
        shown.key = List().GetItemData(row);
        rows.push_back(std::move(shown));
    }
    return rows;
}

std::vector<std::string> ViewTest::Column(int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < List().GetItemCount(); ++row) {
        texts.push_back(List().GetItemText(row, column));
    }
    return texts;
}

std::vector<int> ViewTest::ColumnWidths() const {
    std::vector<int> widths;
    for (int column = 0; column < List().GetColumnCount(); ++column) {
        widths.push_back(List().GetColumnWidth(column));
    }
    return widths;
}

int ViewTest::FullLastWidth() const {
    int used = 0;
    for (int column = 0; column + 1 < List().GetColumnCount(); ++column) {
        used += List().GetColumnWidth(column);
    }
    return List().GetWindowWidth() - used - 4;
}

std::vector<int> ViewTest::LaidOutWidths(const std::vector<int>& designed) const {
    std::vector<int> widths;
    for (std::size_t column = 0; column < designed.size(); ++column) {
        widths.push_back(framework::ColumnWidth(designed[column],
                                                List().GetColumnTitle(static_cast<int>(column)),
                                                List().font(), *List().header()));
    }
    widths.push_back(FullLastWidth());
    return widths;
}

}  // namespace viewtest
