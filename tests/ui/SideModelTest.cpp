// A side's records as the list's table: the cells each kind of record shows on each side, in both
// editions, and a model that stays consistent for Qt's views through every change.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>

#include "ui/SideModel.h"

namespace {

using ui::Field;
using ui::SideModel;
using ui::SideRecord;

SideRecord Record(std::uint16_t kind, int regNo, std::string name, std::string address = {},
                  std::uint16_t folderNo = 0, std::string comment = {}, std::string name2 = {}) {
    SideRecord record;
    record.entry.kind = kind;
    record.entry.regNo = regNo;
    record.entry.name = std::move(name);
    record.entry.address = std::move(address);
    record.entry.folderNo = folderNo;
    record.entry.comment = std::move(comment);
    record.entry.name2 = std::move(name2);
    return record;
}

// Every warning the model tester gives is a fault of the model.
class ModelWarnings {
public:
    ModelWarnings() {
        s_warnings.clear();
        m_previous = qInstallMessageHandler(&ModelWarnings::Record);
    }
    ~ModelWarnings() { qInstallMessageHandler(m_previous); }
    const QStringList& Warnings() const { return s_warnings; }

private:
    static void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
        s_warnings << text;
    }
    static inline QStringList s_warnings;
    QtMessageHandler m_previous = nullptr;
};

QStringList DisplayRow(const SideModel& model, int row) {
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column) {
        texts << model.data(model.index(row, column)).toString();
    }
    return texts;
}

TEST(SideModelTest, ShowsEachKindAsTheListShowsIt) {
    struct Case {
        const char* label;
        book::Side side;
        bool japanese;
        SideRecord record;
        QStringList cells;
        int image;
    };
    const Case cases[] = {
        {"mail destination",
         book::Side::Mail,
         false,
         Record(book::MailAddress, 7, "Office", "office@example.com", 0, "desk"),
         {"Office", "007", "office@example.com", "desk"},
         ImgMailAddress},
        {"mail group keeps its address column",
         book::Side::Mail,
         false,
         Record(book::MailGroup, 12, "Team", "team@example.com"),
         {"Team", "012", "team@example.com", ""},
         ImgMailGroup},
        {"PC destination",
         book::Side::Pc,
         false,
         Record(book::PcAddress, 21, "Scans", "10.0.0.5", 3, "2nd floor"),
         {"Scans", "021", "10.0.0.5", "003", "2nd floor"},
         ImgPcAddress},
        {"PC group shows no address or folder",
         book::Side::Pc,
         false,
         Record(book::PcGroup, 30, "Floor", "10.0.0.9", 4),
         {"Floor", "030", "", "", ""},
         ImgPcGroup},
        {"both names in the Japanese edition",
         book::Side::Mail,
         true,
         Record(book::MailAddress, 1, "Desk", "d@example.com", 0, "", "\xC3\xDE\xBD\xB8"),
         {QString::fromUtf8("ﾃﾞｽｸ <Desk>"), "001", "d@example.com", ""},
         ImgMailAddress},
        {"a record of no kind of the side takes the destination's icon",
         book::Side::Pc,
         false,
         Record(book::MailAddress, 2, "Stray", "s@example.com"),
         {"Stray", "002", "s@example.com", "000", ""},
         ImgPcAddress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SideModel model(ui::Describe(c.side), c.japanese, c.japanese ? 932u : 1252u);
        model.ResetRecords({c.record});
        ASSERT_EQ(model.rowCount(), 1);
        EXPECT_EQ(DisplayRow(model, 0), c.cells);
        EXPECT_EQ(model.data(model.index(0, 0), SideModel::ImageRole).toInt(), c.image);
        EXPECT_EQ(model.data(model.index(0, 0), SideModel::KindRole).toInt(), c.record.entry.kind);
        EXPECT_EQ(model.IsGroup(0), c.record.entry.kind == ui::Describe(c.side).group.record);
    }
}

TEST(SideModelTest, GivesTheCellsBytesAndDecodesThemInItsCodePage) {
    const std::string name =
        "M\xFC"
        "ller";  // Müller in 1252
    SideModel model(ui::Describe(book::Side::Mail), false, 1252);
    model.ResetRecords({Record(book::MailAddress, 5, name, "m@example.com")});
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString::fromUtf8("Müller"));
    const QByteArray bytes = model.data(model.index(0, 0), SideModel::BytesRole).toByteArray();
    EXPECT_EQ(bytes.toStdString(), name);
    EXPECT_EQ(model.FieldText(0, Field::Number), "005");
    // A byte the code page has no character for shows as a replacement, never as nothing.
    SideModel japanese(ui::Describe(book::Side::Mail), false, 932);
    japanese.ResetRecords({Record(book::MailAddress, 5, "Bad\x81", "m@example.com")});
    EXPECT_EQ(japanese.data(japanese.index(0, 0)).toString(), QString::fromUtf8("Bad\uFFFD"));
}

TEST(SideModelTest, StaysConsistentThroughEveryChange) {
    ModelWarnings warnings;
    SideModel model(ui::Describe(book::Side::Pc), false, 1252);
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    model.SetColumnTitles({"Name", "No.", "PC", "Folder", "Comment"});
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Folder");
    EXPECT_FALSE(model.headerData(5, Qt::Horizontal).isValid());

    model.ResetRecords({Record(book::PcAddress, 1, "A", "10.0.0.1", 1),
                        Record(book::PcAddress, 2, "B", "10.0.0.2", 2)});
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    SideRecord group = Record(book::PcGroup, 3, "G");
    group.entry.password = "1234";
    EXPECT_EQ(model.AddRecord(group), 2);
    EXPECT_EQ(model.Record(2), group);
    model.ReplaceRecord(0, Record(book::PcAddress, 1, "A2", "10.0.0.1", 1));
    EXPECT_EQ(model.FieldText(0, Field::Name), "A2");
    model.RemoveRecord(1);
    model.RemoveRecord(7);  // no such row: nothing happens
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(removed.count(), 1);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.FieldText(1, Field::Name), "G");
    // The record stays whole through the removal of the row before it.
    EXPECT_EQ(model.Record(1), group);
    model.ResetRecords({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(warnings.Warnings().isEmpty()) << warnings.Warnings().join('\n').toStdString();
}

}  // namespace
