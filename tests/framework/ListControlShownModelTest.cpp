// A list showing another owner's table: it reads, selects and scrolls the rows as that table
// shows them, changes none of them, and goes back to its own rows.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QWidget>

#include "framework/GuiTestSupport.h"
#include "framework/ListControl.h"
#include "framework/ListRoles.h"

namespace framework {
namespace {

// Two columns of code-page bytes; each row's key is its place, its icon its place times ten.
class ByteTable : public QAbstractTableModel {
public:
    std::vector<std::string> names;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(names.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const std::string text = index.column() == 0 ? names[static_cast<std::size_t>(index.row())]
                                                     : std::to_string(index.row());
        switch (role) {
            case Qt::DisplayRole:
                return QString::fromLatin1(text.c_str());
            case ListBytesRole:
                return QByteArray::fromStdString(text);
            case ListIconRole:
                return index.row() * 10;
            case ListKeyRole:
                return static_cast<uint>(index.row());
            default:
                return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override {
        return role == Qt::DisplayRole ? QVariant(section == 0 ? "Name" : "Place") : QVariant();
    }
    void Remove(int row) {
        beginRemoveRows({}, row, row);
        names.erase(names.begin() + row);
        endRemoveRows();
    }
};

class ListControlShownModelTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        m_table.names = {"b\xE9", "Alpha", "c"};
        m_sorted.setSourceModel(&m_table);
        m_list = new ListControl(&m_window);
        m_list->InsertColumn(0, "Own", 80);
        m_list->InsertItem(0, "own row", 0, 7);
        m_list->setGeometry(0, 0, 300, 200);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_list->ShowModel(&m_sorted);
    }

    QWidget m_window;
    ByteTable m_table;
    QSortFilterProxyModel m_sorted;
    ListControl* m_list = nullptr;
};

TEST_F(ListControlShownModelTest, ReadsTheRowsAsShown) {
    EXPECT_FALSE(m_list->ShowsOwnRows());
    EXPECT_EQ(m_list->GetColumnCount(), 2);
    EXPECT_EQ(m_list->GetColumnTitle(1), QStringLiteral("Place"));
    EXPECT_EQ(m_list->GetItemCount(), 3);
    m_sorted.sort(0);
    EXPECT_EQ(m_list->GetItemText(0, 0), "Alpha");
    EXPECT_EQ(m_list->GetItemText(1, 0), "b\xE9") << "the bytes, not a decoding of them";
    EXPECT_EQ(m_list->GetItemData(0), 1u);
    EXPECT_EQ(m_list->GetIconIndex(0), 10);
    EXPECT_EQ(m_list->GetItemText(5, 0), "") << "no such row";
    EXPECT_EQ(m_list->GetIconIndex(5), -1);
    EXPECT_EQ(m_list->FindItemByKey(2), 2);
    EXPECT_EQ(m_list->FindItemString("ALPHA"), 0) << "letter case ignored";
    EXPECT_EQ(m_list->FindItemString("Alpha", 0), -1);
    EXPECT_GT(m_list->GetRowHeight(), 0);
    m_list->doItemsLayout();
    EXPECT_EQ(m_list->visualRect(m_sorted.index(0, 0)).height(), m_list->GetRowHeight());
}

TEST_F(ListControlShownModelTest, ChangesNothingOfTheTableAndComesBackToItsOwnRows) {
    EXPECT_EQ(m_list->InsertItem(0, "x", 0, 1), -1);
    EXPECT_EQ(m_list->InsertColumn(0, "x", 10), -1);
    EXPECT_FALSE(m_list->SetItemText(0, 0, "x"));
    EXPECT_FALSE(m_list->DeleteItem(0));
    EXPECT_FALSE(m_list->DeleteColumn(0));
    m_list->DeleteAllItems();
    EXPECT_EQ(m_table.names.size(), 3u);

    m_list->ShowModel(nullptr);
    EXPECT_TRUE(m_list->ShowsOwnRows());
    ASSERT_EQ(m_list->GetItemCount(), 1);
    EXPECT_EQ(m_list->GetItemText(0, 0), "own row");
    EXPECT_EQ(m_list->GetItemData(0), 7u);
}

TEST_F(ListControlShownModelTest, SelectionStaysWithItsRowThroughASortAndARemoval) {
    m_list->SetSingleSelection(true);
    ASSERT_TRUE(
        m_list->SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(m_list->GetItemText(m_list->GetNextItem(-1, LVNI_SELECTED), 0), "c");
    m_sorted.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(m_list->GetSelectedRows(), std::vector<int>{0});
    EXPECT_EQ(m_list->GetItemText(m_list->GetNextItem(-1, LVNI_FOCUSED), 0), "c");
    m_table.Remove(1);
    EXPECT_EQ(m_list->GetSelectedCount(), 1);
    EXPECT_EQ(m_list->GetItemText(m_list->GetNextItem(-1, LVNI_SELECTED), 0), "c");
    EXPECT_TRUE(m_list->EnsureVisible(1));
}

}  // namespace
}  // namespace framework
