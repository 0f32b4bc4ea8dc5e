#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <QDir>
#include <QFile>

#include "CliProcess.h"

namespace {

using SnapshotsTest = CliTest;

const QByteArray kBook =
    "// This is Halvorn Brevia Utility Data.\r\n"
    "[MAIL_ADDR]=1,1,Ann,ann@example.com,\r\n"
    "[MAIL_ADDR]=1,2,Bob,bob@example.com,\r\n"
    "[PC_ADDR]=2,3,Scans,scanpc,1,\r\n";

class SnapshotsListTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Snapshots()));
        ASSERT_EQ(::chmod(QFile::encodeName(Snapshots()).constData(), 02770), 0);
        WriteBytes(Book(), kBook);
    }
    QString Book() const { return TempPath("address.dat"); }
    QString Snapshots() const { return TempPath("snapshots"); }
    QString Snapshot(const QString& name) const { return Snapshots() + "/" + name; }
};

TEST_F(SnapshotsListTest, ListsTheNewestFirstWithTheirCountsAndRemovesNothing) {
    WriteBytes(Snapshot("address-20270103T042456Z-alice.dat"), kBook);
    WriteBytes(Snapshot("address-20270104T000000Z-bob.dat"),
               "// This is Halvorn Brevia Utility Data.\r\n[MAIL_ADDR]=1,1,Ann,a@example.com,\r\n");
    // Beyond what the editor keeps, with other files beside them: all stay.
    for (int day = 10; day < 35; ++day) {
        WriteBytes(Snapshot(QStringLiteral("address-202601%1T000000Z-carl.dat")
                                .arg(day - 9, 2, 10, QChar('0'))),
                   kBook);
    }
    WriteBytes(Snapshot("notes.txt"), "mine");
    ASSERT_TRUE(QFile::link(Book(), Snapshot("address-20300101T000000Z-link.dat")));
    const int before = static_cast<int>(QDir(Snapshots()).count());

    const ToolResult result = Run({"snapshots", Book()});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_TRUE(result.err.isEmpty());
    const QList<QByteArray> lines = result.out.split('\n');
    ASSERT_EQ(lines.size(), 2 + 25 + 1);  // the last line end leaves one empty
    EXPECT_EQ(lines[0], "2027-01-04 00:00:00\tbob\t1\t0\taddress-20270104T000000Z-bob.dat");
    EXPECT_EQ(lines[1], "2027-01-03 04:24:56\talice\t2\t1\taddress-20270103T042456Z-alice.dat");
    EXPECT_EQ(lines[26], "2026-01-01 00:00:00\tcarl\t2\t1\taddress-20260101T000000Z-carl.dat");
    EXPECT_EQ(static_cast<int>(QDir(Snapshots()).count()), before);
}

TEST_F(SnapshotsListTest, ABookWithoutSnapshotsListsNothing) {
    ASSERT_TRUE(QDir(Snapshots()).removeRecursively());
    const ToolResult result = Run({"snapshots", Book()});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_FALSE(QFile::exists(Snapshots()));  // nor is a folder made
}

TEST_F(SnapshotsListTest, ASnapshotsFolderThatIsALinkOrOpenToAllIsRefused) {
    const QString elsewhere = TempPath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    WriteBytes(elsewhere + "/address-20270103T042456Z-eve.dat", kBook);
    ASSERT_TRUE(QDir(Snapshots()).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere, Snapshots()));
    ToolResult result = Run({"snapshots", Book()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.contains("snapshots")) << result.err.constData();

    ASSERT_TRUE(QFile::remove(Snapshots()));
    ASSERT_TRUE(QDir().mkpath(Snapshots()));
    ASSERT_EQ(::chmod(QFile::encodeName(Snapshots()).constData(), 0777), 0);
    result = Run({"snapshots", Book()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
}

TEST_F(SnapshotsTest, NeedsExactlyOneBook) {
    ExpectRefused(Run({"snapshots"}));
    ExpectRefused(Run({"snapshots", TempPath("a.dat"), TempPath("b.dat")}));
    ExpectRefused(Run({"snapshots", TempPath("missing/address.dat")}));
}

}  // namespace
