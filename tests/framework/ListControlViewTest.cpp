#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include "framework/GuiTestSupport.h"
#include "framework/ListControl.h"
#include "framework/ListModel.h"

namespace framework {
namespace {

// Takes the keys that its child list leaves alone, as a main window's accelerators would.
class KeyCatcher : public QWidget {
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++presses;
        event->accept();
    }
};

class ListControlViewTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        m_list = new ListControl(&m_window);
        m_list->setGeometry(0, 0, 400, 240);
        m_list->InsertColumn(0, "Name", 120);
        m_list->InsertColumn(1, "Number", 60);
        m_list->InsertColumn(2, "Comment", 200);
        m_window.resize(400, 240);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void AddRows(int count) {
        for (int i = 0; i < count; ++i) {
            const int row = m_list->GetItemCount();
            m_list->InsertItem(row, "row " + std::to_string(row), 0,
                               static_cast<std::uint32_t>(row));
        }
    }
    QRect RowRect(int row) const { return m_list->visualRect(m_list->Model().index(row, 0)); }
    bool FullyVisible(int row) const { return m_list->viewport()->rect().contains(RowRect(row)); }

    KeyCatcher m_window;
    ListControl* m_list = nullptr;
};

TEST_F(ListControlViewTest, ScrollFactsTellWhetherTheRowsFit) {
    const int perPage = m_list->GetCountPerPage();
    ASSERT_GT(perPage, 2);
    EXPECT_EQ(perPage, m_list->viewport()->height() / m_list->GetRowHeight());
    EXPECT_FALSE(m_list->HasVerticalScrollBar());
    EXPECT_EQ(m_list->GetVerticalScrollMax(), 0);

    AddRows(perPage);
    EXPECT_EQ(m_list->GetCountPerPage(), perPage) << "the page does not depend on the rows";
    EXPECT_FALSE(m_list->HasVerticalScrollBar()) << "a full page still fits";
    EXPECT_EQ(m_list->GetVerticalScrollMax(), 0);
    m_list->doItemsLayout();
    EXPECT_EQ(RowRect(0).height(), m_list->GetRowHeight()) << "the rows are as high as counted";
    EXPECT_FALSE(m_list->verticalScrollBar()->isVisible());

    AddRows(1);
    EXPECT_TRUE(m_list->HasVerticalScrollBar()) << "known at once, before any layout";
    EXPECT_EQ(m_list->GetVerticalScrollMax(), perPage);
    m_list->doItemsLayout();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_list->verticalScrollBar()->isVisible());

    AddRows(100);
    EXPECT_EQ(m_list->GetVerticalScrollMax(), perPage + 100);
    while (m_list->GetItemCount() > perPage) {
        m_list->DeleteItem(0);
    }
    EXPECT_FALSE(m_list->HasVerticalScrollBar());
    EXPECT_EQ(m_list->GetWindowWidth(), 400);
}

TEST_F(ListControlViewTest, TheListFontSetsTheRowHeight) {
    AddRows(3);
    const int before = m_list->GetRowHeight();
    const int perPage = m_list->GetCountPerPage();
    QFont large = m_list->font();
    large.setPointSizeF(large.pointSizeF() * 3);
    m_list->SetListFont(large);
    EXPECT_EQ(m_list->font(), large);
    EXPECT_EQ(m_list->header()->font(), large) << "the titles take the font too";
    EXPECT_GT(m_list->GetRowHeight(), before);
    QCoreApplication::processEvents();
    m_list->doItemsLayout();
    EXPECT_EQ(RowRect(0).height(), m_list->GetRowHeight());
    EXPECT_LT(m_list->GetCountPerPage(), perPage);
}

TEST_F(ListControlViewTest, EnsureVisibleScrollsButStateChangesDoNot) {
    AddRows(500);
    m_list->SetItemState(450, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_list->verticalScrollBar()->value(), 0) << "states change without scrolling";
    EXPECT_TRUE(FullyVisible(0));

    EXPECT_TRUE(m_list->EnsureVisible(450));
    EXPECT_TRUE(FullyVisible(450));
    EXPECT_FALSE(FullyVisible(0));
    EXPECT_TRUE(m_list->EnsureVisible(3));
    EXPECT_TRUE(FullyVisible(3));
    EXPECT_FALSE(m_list->EnsureVisible(500));
}

TEST_F(ListControlViewTest, WithoutFullRowSelectOnlyColumnZeroShowsTheSelection) {
    AddRows(3);
    m_list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Points clear of the short texts: the end of column 0 and the end of column 2.
    const auto colours = [this](int row) {
        const QImage image = m_list->viewport()->grab().toImage();
        const int y = RowRect(row).center().y();
        return std::pair(image.pixelColor(110, y), image.pixelColor(370, y));
    };
    for (const bool fullRow : {true, false}) {
        SCOPED_TRACE(fullRow ? "full row" : "column 0");
        m_list->SetFullRowSelect(fullRow);
        EXPECT_EQ(m_list->IsFullRowSelect(), fullRow);
        const auto [selected0, selected2] = colours(1);
        const auto [plain0, plain2] = colours(0);
        EXPECT_NE(selected0, plain0);
        EXPECT_EQ(selected2 == selected0, fullRow);
        EXPECT_EQ(selected2 == plain2, !fullRow);
    }
}

TEST_F(ListControlViewTest, HeaderClicksAndDoubleClicksReachTheirHandlers) {
    AddRows(3);
    m_list->SetFullRowSelect(true);
    std::vector<int> columns;
    std::vector<int> rows;
    m_list->SetOnHeaderClick([&columns](int column) { columns.push_back(column); });
    m_list->SetOnDoubleClick([&rows](int row) { rows.push_back(row); });

    QHeaderView* header = m_list->header();
    for (int column : {2, 0}) {
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x, header->height() / 2));
    }
    EXPECT_EQ(columns, (std::vector<int>{2, 0}));
    EXPECT_EQ(m_list->GetItemText(0, 0), "row 0") << "a header click does not sort by itself";

    const QPoint onRow1(RowRect(1).center().x() + 150, RowRect(1).center().y());  // column 2
    QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, Qt::NoModifier, onRow1);
    const QPoint belowTheRows(20, RowRect(2).bottom() + 30);
    QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, Qt::NoModifier, belowTheRows);
    EXPECT_EQ(rows, (std::vector<int>{1, -1}));
}

TEST_F(ListControlViewTest, TheKeyHookTakesKeysBeforeTheList) {
    AddRows(5);
    m_list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    std::vector<int> seen;
    m_list->SetKeyPressHook([&seen](QKeyEvent& event) {
        seen.push_back(event.key());
        return event.key() == Qt::Key_Insert;
    });

    QTest::keyClick(m_list, Qt::Key_Insert);
    EXPECT_EQ(m_window.presses, 0) << "a key the hook takes goes no further";
    QTest::keyClick(m_list, Qt::Key_Down);
    EXPECT_EQ(m_list->GetNextItem(-1, LVNI_FOCUSED), 1) << "keys the hook leaves work as usual";
    QTest::keyClick(m_list, Qt::Key_F5);
    EXPECT_EQ(m_window.presses, 1) << "a key neither wants reaches the window";
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_Insert, Qt::Key_Down, Qt::Key_F5}));
}

}  // namespace
}  // namespace framework
