// The list's order over a side's records: stable over the order the rows stood in, rows added
// since the last sort on top, the newest first, and the records never moved.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>

#include "ui/SideModel.h"
#include "ui/SideProxy.h"

namespace {

using ui::SideModel;
using ui::SideProxy;
using ui::SideRecord;

SideRecord Mail(int regNo, std::string name) {
    SideRecord record;
    record.entry.kind = book::MailAddress;
    record.entry.regNo = regNo;
    record.entry.name = std::move(name);
    return record;
}

class SideProxyTest : public ::testing::Test {
protected:
    SideProxyTest() : m_model(ui::Describe(book::Side::Mail), false, 1252) {
        m_proxy.setSourceModel(&m_model);
    }

    // The numbers of the rows as shown.
    std::vector<int> Shown() const {
        std::vector<int> numbers;
        for (int row = 0; row < m_proxy.rowCount(); ++row) {
            numbers.push_back(m_model.Record(m_proxy.SourceRow(row)).entry.regNo);
        }
        return numbers;
    }

    // By the first letter of the name only, so that names that start alike tie.
    void SortByInitial(bool descending) {
        m_proxy.SortRows(
            [this](int a, int b) {
                const char x = m_model.Record(a).entry.name.front();
                const char y = m_model.Record(b).entry.name.front();
                return x < y ? -1 : (x > y ? 1 : 0);
            },
            descending);
    }

    SideModel m_model;
    SideProxy m_proxy;
    QAbstractItemModelTester m_tester{&m_proxy,
                                      QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(SideProxyTest, TiesKeepTheOrderTheRowsStoodInBothWays) {
    m_model.ResetRecords({Mail(1, "a1"), Mail(2, "b1"), Mail(3, "a2"), Mail(4, "b2")});
    SortByInitial(false);
    EXPECT_EQ(Shown(), (std::vector<int>{3, 1, 4, 2})) << "loaded rows stand last one first";
    SortByInitial(true);
    EXPECT_EQ(Shown(), (std::vector<int>{4, 2, 3, 1})) << "descending keeps the ties' order";
    SortByInitial(false);
    EXPECT_EQ(Shown(), (std::vector<int>{3, 1, 4, 2}));
    EXPECT_EQ(m_proxy.SortedSourceRows(), (std::vector<int>{2, 0, 3, 1}));
    EXPECT_EQ(m_model.Record(0).entry.regNo, 1) << "the records never move";
}

TEST_F(SideProxyTest, AddedRowsComeFirstAmongTheirTiesAndRemovedOnesLeaveTheRestInPlace) {
    m_model.ResetRecords({Mail(1, "a1"), Mail(2, "b1")});
    SortByInitial(false);
    m_model.AddRecord(Mail(5, "a5"));
    m_model.AddRecord(Mail(6, "a6"));
    EXPECT_EQ(m_proxy.ShownRow(3) >= 0, true) << "an added row is shown before any sort";
    SortByInitial(false);
    EXPECT_EQ(Shown(), (std::vector<int>{6, 5, 1, 2}));

    m_model.RemoveRecord(2);  // number 5
    EXPECT_EQ(m_proxy.SortedSourceRows(), (std::vector<int>{2, 0, 1}));
    SortByInitial(false);
    EXPECT_EQ(Shown(), (std::vector<int>{6, 1, 2}));
    EXPECT_EQ(m_proxy.SourceRow(7), -1);
    EXPECT_EQ(m_proxy.ShownRow(7), -1);
}

TEST_F(SideProxyTest, ANewSideStartsWithNoPlaces) {
    m_model.ResetRecords({Mail(1, "a"), Mail(2, "a")});
    SortByInitial(false);
    m_model.SetSide(ui::Describe(book::Side::Pc));
    EXPECT_EQ(m_proxy.rowCount(), 0);
    EXPECT_TRUE(m_proxy.SortedSourceRows().empty());
    m_model.ResetRecords({Mail(3, "a"), Mail(4, "a"), Mail(5, "a")});
    SortByInitial(false);
    EXPECT_EQ(Shown(), (std::vector<int>{5, 4, 3}));
}

}  // namespace
