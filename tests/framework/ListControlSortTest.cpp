#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/GuiTestSupport.h"
#include "framework/ListControl.h"
#include "platform/MultiByte.h"

namespace framework {
namespace {

std::vector<std::string> ColumnTexts(const ListControl& list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        texts.push_back(list.GetItemText(row, column));
    }
    return texts;
}

std::vector<std::uint32_t> Keys(const ListControl& list) {
    std::vector<std::uint32_t> keys;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        keys.push_back(list.GetItemData(row));
    }
    return keys;
}

// Every row is found by its key, unless an earlier row has the same key.
void ExpectKeysFindTheirRows(const ListControl& list) {
    std::set<std::uint32_t> seen;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const std::uint32_t key = list.GetItemData(row);
        if (seen.insert(key).second) {
            EXPECT_EQ(list.FindItemByKey(key), row) << "key " << key;
        } else {
            EXPECT_LT(list.FindItemByKey(key), row) << "key " << key;
        }
    }
}

// The main view's way: both rows found by key, then their texts in one column compared.
std::function<int(std::uint32_t, std::uint32_t)> ByColumn(const ListControl& list, int column,
                                                          bool descending = false) {
    return [&list, column, descending](std::uint32_t key1, std::uint32_t key2) {
        const int row1 = list.FindItemByKey(key1);
        const int row2 = list.FindItemByKey(key2);
        if (row2 < 0) {
            return 0;
        }
        const int result = list.GetItemText(row1, column).compare(list.GetItemText(row2, column));
        const int sign = result < 0 ? -1 : result > 0 ? 1 : 0;
        return descending ? -sign : sign;
    };
}

class ListControlSortTest : public guitest::GuiTest {
protected:
    // Rows keyed 0, 1, 2, ... with the texts of column 0 and, when given, column 1.
    void AddRows(const std::vector<std::string>& names,
                 const std::vector<std::string>& numbers = {}) {
        if (m_list.GetColumnCount() == 0) {
            m_list.InsertColumn(0, "Name", 120);
            m_list.InsertColumn(1, "Number", 60);
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int row = m_list.InsertItem(m_list.GetItemCount(), names[i], 0,
                                              static_cast<std::uint32_t>(m_list.GetItemCount()));
            if (i < numbers.size()) {
                m_list.SetItemText(row, 1, numbers[i]);
            }
        }
    }

    ListControl m_list;
};

TEST_F(ListControlSortTest, SortIsStableAndKeepsSelectionAndFocusWithTheirRows) {
    AddRows({"a", "b", "c", "d", "e", "f"}, {"2", "1", "2", "1", "3", "1"});
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);  // a
    m_list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);  // e
    m_list.SetItemState(3, LVIS_FOCUSED, LVIS_FOCUSED);    // d

    m_list.SortItems(ByColumn(m_list, 1));
    EXPECT_EQ(ColumnTexts(m_list, 0), (std::vector<std::string>{"b", "d", "f", "a", "c", "e"}))
        << "rows with equal numbers keep their order";
    EXPECT_EQ(ColumnTexts(m_list, 1), (std::vector<std::string>{"1", "1", "1", "2", "2", "3"}));
    EXPECT_EQ(m_list.GetSelectedRows(), (std::vector<int>{3, 5}));  // a, e
    EXPECT_EQ(m_list.GetItemText(m_list.GetNextItem(-1, LVNI_FOCUSED), 0), "d");
    ExpectKeysFindTheirRows(m_list);

    m_list.SortItems(ByColumn(m_list, 1, true));
    EXPECT_EQ(ColumnTexts(m_list, 0), (std::vector<std::string>{"e", "a", "c", "b", "d", "f"}));
    EXPECT_EQ(m_list.GetSelectedRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(m_list.GetItemText(m_list.GetNextItem(-1, LVNI_FOCUSED), 0), "d");

    m_list.SetSingleSelection(true);
    m_list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // b
    m_list.SortItems(ByColumn(m_list, 0));
    EXPECT_EQ(m_list.GetSelectedRows(), (std::vector<int>{1}));
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 1);
}

TEST_F(ListControlSortTest, KeysFindTheirRowsAfterEveryChange) {
    AddRows({"c", "a", "b"});
    ExpectKeysFindTheirRows(m_list);
    m_list.InsertItem(0, "top", 0, 100);
    ExpectKeysFindTheirRows(m_list);
    m_list.InsertItem(2, "middle", 0, 101);
    ExpectKeysFindTheirRows(m_list);
    m_list.InsertItem(99, "end", 0, 102);
    ExpectKeysFindTheirRows(m_list);
    m_list.SortItems(ByColumn(m_list, 0));
    ExpectKeysFindTheirRows(m_list);
    m_list.DeleteItem(1);
    ExpectKeysFindTheirRows(m_list);
    m_list.DeleteItem(m_list.GetItemCount() - 1);
    ExpectKeysFindTheirRows(m_list);
    EXPECT_EQ(m_list.FindItemByKey(7777), -1);

    // A key given twice finds the first of its rows, also once the first moved.
    m_list.InsertItem(99, "twin", 0, 101);  // the key of "middle"
    ExpectKeysFindTheirRows(m_list);
    const int first = m_list.FindItemByKey(101);
    EXPECT_EQ(m_list.GetItemText(first, 0), "middle");
    m_list.DeleteItem(first);
    EXPECT_EQ(m_list.GetItemText(m_list.FindItemByKey(101), 0), "twin");

    m_list.DeleteAllItems();
    EXPECT_EQ(m_list.FindItemByKey(101), -1);
    AddRows({"x"});
    EXPECT_EQ(m_list.FindItemByKey(0), 0);
}

TEST_F(ListControlSortTest, SortCallsTheCallbackOnTheOrderOfNLogN) {
    std::mt19937 random(7);
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) {
        names.push_back(std::to_string(random() % 100000));
    }
    AddRows(names);
    long calls = 0;
    const auto byName = ByColumn(m_list, 0);
    m_list.SortItems([&](std::uint32_t a, std::uint32_t b) {
        ++calls;
        return byName(a, b);
    });
    const double n = static_cast<double>(names.size());
    EXPECT_LE(calls, static_cast<long>(1.5 * n * std::log2(n)));
    for (int row = 1; row < m_list.GetItemCount(); ++row) {
        ASSERT_LE(m_list.GetItemText(row - 1, 0), m_list.GetItemText(row, 0));
    }

    calls = 0;
    m_list.SortItems([&](std::uint32_t a, std::uint32_t b) {
        ++calls;
        return byName(a, b);
    });
    EXPECT_LE(calls, static_cast<long>(2 * n)) << "a sorted list sorts in linear time";
}

TEST_F(ListControlSortTest, ABadCallbackCannotLoseRowsOrChangeTheList) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        names.push_back(std::to_string(i));
    }
    AddRows(names);
    const std::vector<std::uint32_t> start = Keys(m_list);
    const std::set<std::uint32_t> before(start.begin(), start.end());

    std::mt19937 random(11);
    m_list.SortItems(
        [&](std::uint32_t, std::uint32_t) { return static_cast<int>(random() % 3) - 1; });
    std::vector<std::uint32_t> keys = Keys(m_list);
    EXPECT_EQ(std::set<std::uint32_t>(keys.begin(), keys.end()), before);
    EXPECT_EQ(keys.size(), before.size());

    // Changes from inside the callback are refused; the sort completes.
    bool refused = true;
    m_list.SortItems([&](std::uint32_t a, std::uint32_t b) {
        refused = refused && m_list.InsertItem(0, "x", 0, 999) == -1 && !m_list.DeleteItem(0) &&
                  !m_list.SetItemText(0, 0, "x");
        return a < b ? -1 : a > b ? 1 : 0;
    });
    EXPECT_TRUE(refused);
    keys = Keys(m_list);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(keys.size(), before.size());
}

// An owner's own order is taken only when it names every row once; the rows, their keys and the
// selection then move together.
TEST_F(ListControlSortTest, ReorderTakesOnlyAnOrderOfEveryRowOnce) {
    AddRows({"a", "b", "c", "d"});
    const std::vector<std::uint32_t> start = Keys(m_list);
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);  // a
    const std::vector<std::vector<std::uint32_t>> refused = {
        {}, {0, 1, 2}, {0, 1, 2, 3, 0}, {0, 1, 1, 3}, {0, 1, 2, 4}};
    for (const auto& order : refused) {
        EXPECT_FALSE(m_list.ReorderItems(order));
        EXPECT_EQ(Keys(m_list), start);
    }
    ASSERT_TRUE(m_list.ReorderItems({3, 1, 0, 2}));
    EXPECT_EQ(Keys(m_list), (std::vector<std::uint32_t>{start[3], start[1], start[0], start[2]}));
    EXPECT_EQ(m_list.GetItemText(0, 0), "d");
    EXPECT_EQ(m_list.FindItemByKey(start[2]), 3);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 2);
}

TEST_F(ListControlSortTest, AWholeSelectionOfALongListSurvivesTheSort) {
    std::vector<std::string> names;
    for (int i = 0; i < 20000; ++i) {
        names.push_back(std::to_string(i * 7919 % 20000));
    }
    AddRows(names);
    m_list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    m_list.SortItems(ByColumn(m_list, 0));
    EXPECT_EQ(m_list.GetSelectedCount(), 20000);

    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    m_list.SetItemState(123, LVIS_SELECTED, LVIS_SELECTED);
    const std::uint32_t key = m_list.GetItemData(123);
    m_list.SortItems(ByColumn(m_list, 0, true));
    EXPECT_EQ(m_list.GetSelectedRows(), (std::vector<int>{m_list.FindItemByKey(key)}));
}

struct FindCase {
    const char* name;
    std::uint32_t codePage;
    std::vector<std::string> rows;
    std::string text;
    int start;
    int expected;
};

TEST_F(ListControlSortTest, FindItemStringMatchesColumnZeroWholeIgnoringCase) {
    const std::vector<std::string> alphas = {"Alpha", "beta", "ALPHA", "alphabet", ""};
    const FindCase cases[] = {
        {"letter case ignored", 1252, alphas, "alpha", -1, 0},
        {"the start row itself is skipped", 1252, alphas, "alpha", 0, 2},
        {"nothing after the last match", 1252, alphas, "alpha", 2, -1},
        {"a prefix does not match", 1252, alphas, "alph", -1, -1},
        {"an empty text finds an empty row", 1252, alphas, "", -1, 4},
        {"a start past the end", 1252, alphas, "beta", 9, -1},
        {"the largest start", 1252, alphas, "beta", INT_MAX, -1},
        // ア (83 41) and ャ (83 61): the trail bytes look like A and a, but are no letters.
        {"932: trail bytes do not fold", 932, {"\x83\x41", "\x83\x61"}, "\x83\x61", -1, 1},
        {"932: letters fold around a double-byte character",
         932,
         {"x\x83\x41Y"},
         "X\x83\x41y",
         -1,
         0},
        {"1252: the same bytes are two letters that fold",
         1252,
         {"\x83\x41", "\x83\x61"},
         "\x83\x61",
         -1,
         0},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        guitest::ScopedCodePage codePage(c.codePage);
        m_list.DeleteAllItems();
        AddRows(c.rows);
        EXPECT_EQ(m_list.FindItemString(c.text, c.start), c.expected);
    }

    // Column 0 only.
    m_list.DeleteAllItems();
    AddRows({"name"}, {"alpha"});
    EXPECT_EQ(m_list.FindItemString("alpha"), -1);
}

}  // namespace
}  // namespace framework
