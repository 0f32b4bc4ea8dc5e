#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

#include <QSignalSpy>
#include <QTest>

#include "AppTestSupport.h"
#include "platform/SharedMemoryBlock.h"
#include "platform/WindowDirectory.h"

namespace {

using apptest::AppTest;
using apptest::Catalogue;
using platform::SharedMemoryBlock;

// Words the program never writes, put into the block before the window opens.
constexpr std::uint32_t kMarker = 0xA5A50000;

class ClosingTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        OpenAndMark();
    }
    // The block as the companion finds it: made before the window opens, marked in every word.
    void OpenAndMark() {
        ASSERT_TRUE(m_block.Open(kSharedMemoryName));
        for (std::size_t i = 0; i < SharedMemoryBlock::kWordCount; ++i) {
            ASSERT_TRUE(m_block.WriteWord(i, kMarker + static_cast<std::uint32_t>(i)));
        }
    }
    static bool BlockExists() {
        const int fd =
            ::shm_open(platform::SharedMemoryObjectName(kSharedMemoryName).c_str(), O_RDONLY, 0);
        if (fd >= 0) {
            ::close(fd);
        }
        return fd >= 0;
    }
    void TearDown() override {
        m_block.Close();
        AppTest::TearDown();
    }

    std::uint32_t Word(std::size_t index) const { return m_block.ReadWord(index).value_or(~0u); }

    void ExpectOtherWordsUntouched() const {
        for (std::size_t i = 2; i < SharedMemoryBlock::kWordCount; ++i) {
            EXPECT_EQ(Word(i), kMarker + i) << "word " << i;
        }
    }

    std::unique_ptr<CMainFrame> OpenFrame() {
        auto frame = CreateFrameIn(QStringLiteral("English"), Catalogue::Shipped);
        if (frame != nullptr) {
            frame->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        }
        return frame;
    }

    // The test's view of the block, as the companion program has it.
    SharedMemoryBlock m_block;
};

TEST_F(ClosingTest, BlockHoldsTheWindowWhileItRunsAndIsClearedOnClose) {
    for (bool companion : {true, false}) {
        SCOPED_TRACE(companion ? "companion running" : "no companion");
        OpenAndMark();
        platform::WindowRegistration scanner;
        if (companion) {
            ASSERT_TRUE(scanner.Register(QString::fromLatin1(kCompanionTitle)));
        }
        QSignalSpy messages(&scanner, &platform::WindowRegistration::messageReceived);

        auto frame = OpenFrame();
        ASSERT_NE(frame, nullptr);
        const auto windowId = static_cast<std::uint32_t>(frame->winId());
        EXPECT_NE(windowId, 0u);
        EXPECT_EQ(Word(1), windowId);
        EXPECT_EQ(Word(0), kMarker);  // only the second word is the program's at start-up
        ExpectOtherWordsUntouched();

        EXPECT_TRUE(frame->close());
        EXPECT_FALSE(frame->isVisible());
        // Zeroed for whoever still holds it, then gone with the program.
        EXPECT_EQ(Word(0), 0u);
        EXPECT_EQ(Word(1), 0u);
        ExpectOtherWordsUntouched();
        EXPECT_FALSE(BlockExists());
        if (companion) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages[0][0].value<quint32>(), kCompanionCloseMessage);
            EXPECT_EQ(messages[0][1].value<quint64>(), 0u);
            EXPECT_EQ(messages[0][2].value<qint64>(), 0);
        }
    }
}

TEST_F(ClosingTest, CompanionLooksForItsExactTitle) {
    // The Japanese main window's own title is close to the companion's; neither is taken for the
    // other.
    platform::WindowRegistration nearly;
    ASSERT_TRUE(nearly.Register(QStringLiteral("Brevia Scanner  ")));
    QSignalSpy messages(&nearly, &platform::WindowRegistration::messageReceived);
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(Word(1), 0u);
}

TEST_F(ClosingTest, CloseQuestionAnsweredNoKeepsTheWindowAndTheBlock) {
    platform::WindowRegistration scanner;
    ASSERT_TRUE(scanner.Register(QString::fromLatin1(kCompanionTitle)));
    QSignalSpy messages(&scanner, &platform::WindowRegistration::messageReceived);
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    const auto windowId = static_cast<std::uint32_t>(frame->winId());
    int asked = 0;
    bool answer = false;
    frame->SetCloseQuestion([&] {
        ++asked;
        return answer;
    });

    EXPECT_FALSE(frame->close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(Word(1), windowId);
    EXPECT_EQ(messages.count(), 0);

    answer = true;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(Word(1), 0u);
    EXPECT_EQ(messages.count(), 1);
}

}  // namespace
