#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QTest>

#include "framework/GuiTestSupport.h"
#include "framework/ListControl.h"
#include "framework/ListModel.h"

namespace framework {
namespace {

QIcon FilledIcon(Qt::GlobalColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

std::vector<std::string> ColumnTexts(const ListControl& list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        texts.push_back(list.GetItemText(row, column));
    }
    return texts;
}

class ListControlTest : public guitest::GuiTest {
protected:
    // Three columns and the rows a to e, keyed 1 to 5.
    void AddRows(int count = 5) {
        m_list.InsertColumn(0, "Name", 120);
        m_list.InsertColumn(1, "Number", 60);
        m_list.InsertColumn(2, "Address", 200);
        for (int i = 0; i < count; ++i) {
            m_list.InsertItem(i, std::string(1, static_cast<char>('a' + i)), 0,
                              static_cast<std::uint32_t>(i + 1));
        }
    }
    void Show() {
        m_list.resize(400, 300);
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }
    void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QRect cell = m_list.visualRect(m_list.Model().index(row, 0));
        QTest::mouseClick(m_list.viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    ListControl m_list;
};

TEST_F(ListControlTest, RowsKeepTheirTextsIconsAndKeysWhereverTheyAreInserted) {
    m_list.InsertColumn(0, "Name", 120);
    m_list.InsertColumn(1, "Number", 60);
    EXPECT_EQ(m_list.InsertItem(0, "b", 1, 20), 0);
    EXPECT_EQ(m_list.InsertItem(7, "d", 3, 40), 1) << "an index past the end appends";
    EXPECT_EQ(m_list.InsertItem(0, "a", 0, 10), 0);
    EXPECT_EQ(m_list.InsertItem(2, "c", 2, 30), 2);
    EXPECT_EQ(m_list.InsertItem(-1, "x", 0, 99), -1);
    ASSERT_EQ(m_list.GetItemCount(), 4);
    EXPECT_EQ(ColumnTexts(m_list, 0), (std::vector<std::string>{"a", "b", "c", "d"}));
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(m_list.GetIconIndex(row), row);
        EXPECT_EQ(m_list.GetItemData(row), static_cast<std::uint32_t>(10 * (row + 1)));
    }

    EXPECT_TRUE(m_list.SetItemText(2, 1, "007"));
    EXPECT_EQ(m_list.GetItemText(2, 1), "007");
    EXPECT_EQ(m_list.GetItemText(1, 1), "") << "a column never set is empty";
    EXPECT_FALSE(m_list.SetItemText(2, 2, "x")) << "no column 2";
    EXPECT_FALSE(m_list.SetItemText(4, 0, "x")) << "no row 4";
    EXPECT_EQ(m_list.GetItemText(4, 0), "");
    EXPECT_EQ(m_list.GetItemText(0, 5), "");
    EXPECT_EQ(m_list.GetIconIndex(4), -1);
    EXPECT_EQ(m_list.GetItemData(-1), 0u);

    EXPECT_TRUE(m_list.DeleteItem(1));
    EXPECT_FALSE(m_list.DeleteItem(3));
    EXPECT_EQ(ColumnTexts(m_list, 0), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(ColumnTexts(m_list, 1), (std::vector<std::string>{"", "007", ""}));
    EXPECT_EQ(m_list.GetItemData(1), 30u);

    m_list.DeleteAllItems();
    EXPECT_EQ(m_list.GetItemCount(), 0);
    EXPECT_EQ(m_list.GetColumnCount(), 2) << "the columns stay";
    EXPECT_EQ(m_list.FindItemByKey(10), -1);
}

TEST_F(ListControlTest, IconsShowInColumnZeroByIconIndex) {
    const QList<QIcon> icons = {FilledIcon(Qt::red), FilledIcon(Qt::green), FilledIcon(Qt::blue)};
    AddRows(0);
    m_list.InsertItem(0, "mail", 0, 1);
    m_list.InsertItem(1, "group", 2, 2);
    m_list.InsertItem(2, "beyond the list", 3, 3);
    const ListModel& model = m_list.Model();
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isValid()) << "no image list yet";

    m_list.SetImageList(icons);
    EXPECT_EQ(model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
              icons[0].cacheKey());
    EXPECT_EQ(model.index(1, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
              icons[2].cacheKey());
    EXPECT_FALSE(model.index(2, 0).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.index(1, 1).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(m_list.iconSize(), QSize(16, 16));
}

TEST_F(ListControlTest, ColumnsKeepTitlesAndExactWidthsAndCarryTheirTexts) {
    EXPECT_EQ(m_list.InsertColumn(0, "Name", 120), 0);
    EXPECT_EQ(m_list.InsertColumn(9, "Number", 60), 1) << "an index past the end appends";
    EXPECT_EQ(m_list.InsertColumn(1, "Mark", 20), 1);
    EXPECT_EQ(m_list.InsertColumn(-1, "x", 20), -1);
    ASSERT_EQ(m_list.GetColumnCount(), 3);
    const QStringList titles = {"Name", "Mark", "Number"};
    const int widths[] = {120, 20, 60};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(m_list.GetColumnTitle(column), titles[column]);
        EXPECT_EQ(m_list.Model().headerData(column, Qt::Horizontal).toString(), titles[column]);
        EXPECT_EQ(m_list.GetColumnWidth(column), widths[column]);
        const int alignment =
            m_list.Model().headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        EXPECT_TRUE((alignment & Qt::AlignLeft) != 0);
    }
    EXPECT_TRUE(m_list.SetColumnWidth(2, 75));
    EXPECT_FALSE(m_list.SetColumnWidth(3, 75));
    EXPECT_EQ(m_list.GetColumnWidth(3), 0);

    // Shown and resized, the widths stay as given: the last column does not stretch.
    Show();
    m_list.resize(700, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_list.GetColumnWidth(0), 120);
    EXPECT_EQ(m_list.GetColumnWidth(1), 20);
    EXPECT_EQ(m_list.GetColumnWidth(2), 75);

    m_list.InsertItem(0, "name", 0, 1);
    m_list.SetItemText(0, 1, "!");
    m_list.SetItemText(0, 2, "001");
    EXPECT_TRUE(m_list.DeleteColumn(1));
    EXPECT_EQ(m_list.GetItemText(0, 1), "001") << "the texts move with their columns";
    EXPECT_EQ(m_list.GetColumnTitle(1), "Number");
    EXPECT_EQ(m_list.InsertColumn(1, "Address", 200), 1);
    EXPECT_EQ(m_list.GetItemText(0, 1), "");
    EXPECT_EQ(m_list.GetItemText(0, 2), "001");
    while (m_list.GetColumnCount() > 0) {
        ASSERT_TRUE(m_list.DeleteColumn(0));
    }
    EXPECT_FALSE(m_list.DeleteColumn(0));
}

TEST_F(ListControlTest, TextsAreCodePageBytesDecodedOnlyForDisplay) {
    guitest::ScopedCodePage codePage(932);
    AddRows(0);
    const std::string kanji = "\x93\xFA\x96\x7B";  // 日本
    const std::string broken = "a\x81";            // a lone lead byte
    m_list.InsertItem(0, kanji, 0, 1);
    m_list.InsertItem(1, broken, 0, 2);
    m_list.SetItemText(1, 2, "\x95\x5C");  // 表, trail byte 0x5C
    const ListModel& model = m_list.Model();
    EXPECT_EQ(model.index(0, 0).data().toString(), QString("日本"));
    EXPECT_EQ(model.index(1, 0).data().toString(), QString("a") + QChar(0xFFFD));
    EXPECT_EQ(model.index(1, 2).data().toString(), QString("表"));
    EXPECT_EQ(m_list.GetItemText(0, 0), kanji);
    EXPECT_EQ(m_list.GetItemText(1, 0), broken)
        << "bytes that do not decode come back as they were";
}

struct SelectionCase {
    const char* name;
    bool single;
    std::vector<std::pair<int, bool>> steps;  // row, selected
    std::vector<int> expected;
};

TEST_F(ListControlTest, SelectionFollowsTheSelectionMode) {
    const SelectionCase cases[] = {
        {"single: a second row replaces the first", true, {{1, true}, {3, true}}, {3}},
        {"multiple: rows add up", false, {{1, true}, {3, true}}, {1, 3}},
        {"multiple: a row deselected",
         false,
         {{1, true}, {2, true}, {3, true}, {2, false}},
         {1, 3}},
        {"multiple: every row", false, {{-1, true}}, {0, 1, 2, 3, 4}},
        {"single: deselecting every row", true, {{4, true}, {-1, false}}, {}},
        {"multiple: deselecting every row", false, {{0, true}, {4, true}, {-1, false}}, {}},
    };
    AddRows();
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.SetItemState(-1, 0, LVIS_SELECTED);
        m_list.SetSingleSelection(c.single);
        int notices = 0;
        m_list.SetOnSelectionChanged([&notices] { ++notices; });
        for (const auto& [row, selected] : c.steps) {
            EXPECT_TRUE(m_list.SetItemState(row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED));
        }
        m_list.SetOnSelectionChanged(nullptr);
        EXPECT_GT(notices, 0);
        EXPECT_EQ(m_list.GetSelectedRows(), c.expected);
        EXPECT_EQ(m_list.GetSelectedCount(), static_cast<int>(c.expected.size()));
        std::vector<int> walked;
        for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
             row = m_list.GetNextItem(row, LVNI_SELECTED)) {
            walked.push_back(row);
        }
        EXPECT_EQ(walked, c.expected);
        for (int row = 0; row < 5; ++row) {
            const bool expected =
                std::find(c.expected.begin(), c.expected.end(), row) != c.expected.end();
            EXPECT_EQ(m_list.GetItemState(row, LVIS_SELECTED), expected ? LVIS_SELECTED : 0u);
        }
    }
    EXPECT_FALSE(m_list.SetItemState(5, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_FALSE(m_list.SetItemState(-2, LVIS_SELECTED, LVIS_SELECTED));
}

TEST_F(ListControlTest, OneRowHasTheFocusApartFromTheSelection) {
    AddRows();
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), -1);
    m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    m_list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(m_list.GetItemState(2, LVIS_FOCUSED | LVIS_SELECTED), LVIS_FOCUSED);
    EXPECT_EQ(m_list.GetItemState(1, LVIS_FOCUSED | LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(m_list.GetItemState(1, LVIS_FOCUSED), 0u) << "the mask limits the answer";

    m_list.SetItemState(4, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    EXPECT_EQ(m_list.GetItemState(2, LVIS_FOCUSED), 0u) << "the focus moved";
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 4);
    EXPECT_EQ(m_list.GetNextItem(4, LVNI_FOCUSED), -1);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED), 4);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_ALL), 0);
    EXPECT_EQ(m_list.GetNextItem(3, LVNI_ALL), 4);
    EXPECT_EQ(m_list.GetNextItem(4, LVNI_ALL), -1);
    EXPECT_EQ(m_list.GetNextItem(INT_MAX, LVNI_ALL), -1);
    EXPECT_EQ(m_list.GetNextItem(INT_MAX, LVNI_SELECTED), -1);

    m_list.SetItemState(3, 0, LVIS_FOCUSED);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 4) << "clearing another row's focus";
    m_list.SetItemState(4, 0, LVIS_FOCUSED);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), -1);
    EXPECT_EQ(m_list.GetSelectedRows(), (std::vector<int>{1, 4}));
}

TEST_F(ListControlTest, ClicksSelectOneRowOrSeveralByMode) {
    AddRows();
    Show();
    int notices = 0;
    m_list.SetOnSelectionChanged([&notices] { ++notices; });

    m_list.SetSingleSelection(true);
    Click(1);
    Click(3, Qt::ControlModifier);
    EXPECT_EQ(m_list.GetSelectedRows(), (std::vector<int>{3}));
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 3);
    EXPECT_GE(notices, 2);

    m_list.SetSingleSelection(false);
    Click(0);
    Click(2, Qt::ControlModifier);
    Click(4, Qt::ControlModifier);
    EXPECT_EQ(m_list.GetSelectedRows(), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 4);
    Click(1);
    EXPECT_EQ(m_list.GetSelectedRows(), (std::vector<int>{1})) << "a plain click starts over";
}

TEST_F(ListControlTest, SelectionAndFocusStayWithTheirRowsAcrossInsertAndDelete) {
    AddRows();  // a b c d e
    for (int row = 1; row <= 3; ++row) {
        m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);  // b c d
    }
    m_list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);  // c

    m_list.InsertItem(2, "new", 0, 9);  // a b new c d e
    EXPECT_EQ(m_list.GetSelectedRows(), (std::vector<int>{1, 3, 4}))
        << "a row inserted inside the selection is not selected";
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 3);

    m_list.DeleteItem(0);  // b new c d e
    EXPECT_EQ(m_list.GetSelectedRows(), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(m_list.GetItemText(m_list.GetNextItem(-1, LVNI_FOCUSED), 0), "c");

    m_list.DeleteItem(2);  // b new d e: the focused row is gone
    EXPECT_EQ(m_list.GetSelectedRows(), (std::vector<int>{0, 2}));
    m_list.DeleteAllItems();
    EXPECT_EQ(m_list.GetSelectedCount(), 0);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), -1);
}

// A block of rows comes out as the same rows inserted and filled one by one would: at the top,
// inside and past the end, with texts past the last column dropped and missing ones empty, keys
// found, and the selection and focus staying with the rows that were there.
TEST_F(ListControlTest, ABlockOfRowsIsWhatInsertingThemOneByOneMakes) {
    struct Row {
        std::vector<std::string> texts;
        int icon;
        std::uint32_t key;
    };
    const std::vector<Row> block = {
        {{"x", "1", "x@example.com", "dropped"}, 1, 20},
        {{"y"}, 2, 21},
        {{}, 3, 22},
    };
    for (const int at : {0, 2, 99}) {
        SCOPED_TRACE(at);
        ListControl oneByOne;
        ListControl bulk;
        std::vector<ListRow> rows;
        for (ListControl* list : {&oneByOne, &bulk}) {
            list->InsertColumn(0, "Name", 120);
            list->InsertColumn(1, "Number", 60);
            list->InsertColumn(2, "Address", 200);
            for (int i = 0; i < 4; ++i) {
                list->InsertItem(i, std::string(1, static_cast<char>('a' + i)), 0,
                                 static_cast<std::uint32_t>(i + 1));
            }
            list->SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
        const int first = std::min(at, oneByOne.GetItemCount());
        for (std::size_t i = 0; i < block.size(); ++i) {
            const Row& row = block[i];
            const int index =
                oneByOne.InsertItem(first + static_cast<int>(i),
                                    row.texts.empty() ? "" : row.texts[0], row.icon, row.key);
            for (std::size_t column = 1; column < row.texts.size(); ++column) {
                oneByOne.SetItemText(index, static_cast<int>(column), row.texts[column]);
            }
            rows.push_back(ListRow{row.texts, row.icon, row.key});
        }
        EXPECT_EQ(bulk.InsertItems(at, rows), first);
        ASSERT_EQ(bulk.GetItemCount(), oneByOne.GetItemCount());
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(ColumnTexts(bulk, column), ColumnTexts(oneByOne, column)) << column;
        }
        for (int row = 0; row < bulk.GetItemCount(); ++row) {
            EXPECT_EQ(bulk.GetIconIndex(row), oneByOne.GetIconIndex(row)) << row;
            EXPECT_EQ(bulk.GetItemData(row), oneByOne.GetItemData(row)) << row;
            EXPECT_EQ(bulk.FindItemByKey(bulk.GetItemData(row)), row);
        }
        EXPECT_EQ(bulk.GetSelectedRows(), oneByOne.GetSelectedRows());
        EXPECT_EQ(bulk.GetItemText(bulk.GetNextItem(-1, LVNI_FOCUSED), 0), "d");
        EXPECT_EQ(bulk.InsertItems(-1, rows), -1);
        EXPECT_EQ(bulk.InsertItems(1, {}), 1);
        EXPECT_EQ(bulk.GetItemCount(), oneByOne.GetItemCount());
    }
}

}  // namespace
}  // namespace framework
