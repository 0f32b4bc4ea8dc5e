#include <signal.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ViewFileTest.h"

namespace filetest {
namespace {

// A working copy of one side: the header, then `lines` entry lines whose every byte tells the
// book apart from the other one.
QByteArray WorkingCopy(const char* key, int kind, int lines, char fill) {
    QByteArray text = "// This is Halvorn Brevia Utility Data.\r\n";
    for (int i = 0; i < lines; ++i) {
        text += QByteArray(key) + "=" + QByteArray::number(kind) + "," +
                QByteArray::number(i % 100 + 1) + ",Name " + QByteArray::number(i) + "," +
                QByteArray(48, fill) + "," + QByteArray(40, fill) + "\r\n";
    }
    return text;
}

QByteArray Joined(const QByteArray& mail, const QByteArray& pc) {
    return mail + pc.mid(pc.indexOf('\n') + 1);
}

std::optional<QByteArray> ReadLine(QProcess& process) {
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(30000)) {
            return std::nullopt;
        }
    }
    return process.readLine().trimmed();
}

// A book being applied when the process dies, at whatever point of its write, leaves address.dat
// as the old or the new book, never a part or a mix of the two.
TEST(ApplyFaultTest, KillAtAnyMomentLeavesTheOldOrTheNewBookWhole) {
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/brv-fault-XXXXXX"));
    ASSERT_TRUE(root.isValid());
    const QString copies = root.filePath(QStringLiteral("copies"));
    const QString shared = root.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(copies));
    ASSERT_TRUE(QDir().mkpath(shared));
    const QString mailA = copies + QStringLiteral("/mailA.tmp");
    const QString pcA = copies + QStringLiteral("/pcA.tmp");
    const QString mailB = copies + QStringLiteral("/mailB.tmp");
    const QString pcB = copies + QStringLiteral("/pcB.tmp");
    const QString target = shared + QStringLiteral("/address.dat");
    // Some megabytes, and books of different lengths, so that a short file is never whole.
    const QByteArray bookA[2] = {WorkingCopy("[MAIL_ADDR]", 1, 24000, 'a'),
                                 WorkingCopy("[PC_ADDR]", 2, 6000, 'p')};
    const QByteArray bookB[2] = {WorkingCopy("[MAIL_ADDR]", 1, 22000, 'B'),
                                 WorkingCopy("[PC_ADDR]", 2, 9000, 'Q')};
    WriteBytes(mailA, bookA[0]);
    WriteBytes(pcA, bookA[1]);
    WriteBytes(mailB, bookB[0]);
    WriteBytes(pcB, bookB[1]);
    const QByteArray joinedA = Joined(bookA[0], bookA[1]);
    const QByteArray joinedB = Joined(bookB[0], bookB[1]);
    ASSERT_NE(joinedA.size(), joinedB.size());
    WriteBytes(target, joinedA);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("BREVIA_OS_VERSION"));
    env.insert(QStringLiteral("BREVIA_COMMON_APPDATA"), root.filePath(QStringLiteral("appdata")));
    env.insert(QStringLiteral("BREVIA_COMMON_DOCUMENTS"), root.filePath(QStringLiteral("docs")));

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    constexpr int kRounds = 120;
    int foundA = 0;
    int foundB = 0;
    unsigned long long writesDone = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess writer;
        writer.setProcessEnvironment(env);
        writer.start(QStringLiteral(BREVIA_APPLY_LOOP), {mailA, pcA, mailB, pcB, target});
        ASSERT_TRUE(writer.waitForStarted());
        const std::optional<QByteArray> ready = ReadLine(writer);
        ASSERT_TRUE(ready && ready->startsWith("ready ")) << writer.readAllStandardError().data();
        // Kills spread over about three writes: before, inside and after a replacement. The last
        // round waits for two writes, so that the loop is known to have replaced the file.
        const long long write = std::max(1LL, ready->mid(6).toLongLong());
        if (round + 1 == kRounds) {
            while (true) {
                const std::optional<QByteArray> line = ReadLine(writer);
                ASSERT_TRUE(line.has_value());
                if (*line == "done 2") {
                    break;
                }
            }
        } else {
            std::uniform_int_distribution<long long> delay(0, 3 * write);
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        }
        ASSERT_EQ(::kill(static_cast<pid_t>(writer.processId()), SIGKILL), 0)
            << "the writer ended by itself: " << writer.readAllStandardError().data();
        ASSERT_TRUE(writer.waitForFinished());
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);
        for (const QByteArray& line : writer.readAllStandardOutput().split('\n')) {
            if (line.startsWith("done ")) {
                writesDone = std::max(writesDone, line.mid(5).toULongLong());
            }
        }

        const QByteArray found = ReadBytes(target);
        if (found == joinedA) {
            ++foundA;
        } else if (found == joinedB) {
            ++foundB;
        } else {
            FAIL() << "address.dat holds " << found.size() << " bytes, neither book ("
                   << joinedA.size() << " or " << joinedB.size() << ")";
        }
        // A write cut short may leave its unfinished file beside the book, never in its place.
        for (const QString& name : QDir(shared).entryList(QDir::Files | QDir::Hidden)) {
            if (name != QStringLiteral("address.dat")) {
                QFile::remove(shared + QLatin1Char('/') + name);
            }
        }
    }
    EXPECT_GE(writesDone, 2u);
    EXPECT_EQ(foundA + foundB, kRounds);
    RecordProperty("old book", foundA);
    RecordProperty("new book", foundB);
}

}  // namespace
}  // namespace filetest
