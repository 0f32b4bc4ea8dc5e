// Ctrl+C, a logout or a shutdown end the editor through its close path: its working copies, its
// shared block and its window's socket are gone afterwards, as after a normal close.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>

#include <QDir>

#include "AppTestSupport.h"
#include "EditorProcess.h"
#include "app/CMainFrame.h"
#include "platform/SharedMemoryBlock.h"
#include "platform/WindowDirectory.h"

namespace {

using namespace std::chrono_literals;
using apptest::AppTest;
using apptest::EditorProcess;

const QString kBookTitle = QStringLiteral("Address Book");

class SignalEndingTest : public AppTest {
protected:
    // Whatever the editor leaves in the book's folder besides the book.
    QStringList Leftovers() const {
        QStringList found;
        const QDir folder(SharedFolder() + QStringLiteral("/Halvorn/Brevia"));
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
            if (name != QStringLiteral("address.dat") &&
                name != QStringLiteral(".brevia-edit.lock")) {
                found << name;
            }
        }
        return found;
    }
    static bool BlockExists() {
        const int fd =
            ::shm_open(platform::SharedMemoryObjectName(kSharedMemoryName).c_str(), O_RDONLY, 0);
        if (fd >= 0) {
            ::close(fd);
        }
        return fd >= 0;
    }
};

TEST_F(SignalEndingTest, SignalEndsThroughTheClosePathAndLeavesNothingBehind) {
    SetLanguage(QStringLiteral("English"));
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        EditorProcess editor(ChildEnvironment());
        ASSERT_TRUE(
            QTest::qWaitFor([] { return platform::FindWindowByTitle(kBookTitle, 500ms); }, 30000));
        ASSERT_EQ(Leftovers().size(), 2) << Leftovers().join(' ').toStdString();
        ASSERT_TRUE(BlockExists());

        editor.Signal(signalNumber);
        EXPECT_EQ(editor.WaitForExit(), 128 + signalNumber);
        EXPECT_EQ(Leftovers(), QStringList{});
        EXPECT_FALSE(BlockExists());
        EXPECT_FALSE(
            QFileInfo::exists(QString::fromStdString(platform::WindowSocketPath(kBookTitle))));
    }
}

}  // namespace
