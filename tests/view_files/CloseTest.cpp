#include <cstdint>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "ViewFileTest.h"
#include "framework/CommandIds.h"
#include "framework/MessageBox.h"
#include "platform/SharedMemoryBlock.h"

namespace filetest {
namespace {

using platform::SharedMemoryBlock;

// Words the program never writes, put into the block while the window is open.
constexpr std::uint32_t kMarker = 0x5A5A0000;

class CloseTest : public ViewFileTest {};

TEST_F(CloseTest, CloseQuestionDecidesWhetherTheWindowCloses) {
    struct Case {
        const char* what;
        bool changed;
        std::optional<int> answer;  // nothing: no question
        bool applyFails;
        bool closes;
        bool applied;
    } const cases[] = {
        {"no changes", false, std::nullopt, false, true, false},
        {"Yes", true, framework::IDYES, false, true, true},
        {"No", true, framework::IDNO, false, true, false},
        {"Cancel", true, framework::IDCANCEL, false, false, false},
        // Closing would lose the changes that could not be written.
        {"Yes, Apply fails", true, framework::IDYES, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopEditor();
        WriteBytes(DataFile(), kBook);
        StartEditor();
        ShowWindow();
        if (c.changed) {
            AddMailRow("Zoe", "003");
        }
        if (c.applyFails) {
            ASSERT_TRUE(QFile::remove(DataFile()));
            ASSERT_TRUE(QDir().mkdir(DataFile()));
        }
        if (c.answer) {
            m_boxes.QueueAnswer(*c.answer);
        }
        if (c.applyFails) {
            m_boxes.QueueAnswer(framework::IDOK);
        }

        EXPECT_EQ(m_frame->close(), c.closes);
        EXPECT_EQ(m_frame->isVisible(), !c.closes);
        std::vector<std::uint32_t> boxes;
        if (c.answer) {
            boxes.push_back(1021);
        }
        if (c.applyFails) {
            boxes.push_back(1101);
        }
        ExpectBoxes(boxes);
        if (c.applyFails) {
            ASSERT_TRUE(QDir().rmdir(DataFile()));
        } else if (c.applied) {
            EXPECT_EQ(ReadBytes(DataFile()), JoinedCopies());
            EXPECT_TRUE(ReadBytes(DataFile()).contains(",Zoe,"));
        } else {
            EXPECT_EQ(ReadBytes(DataFile()), kBook);
        }
        EXPECT_EQ(m_view->IsDirty(), c.changed && !c.applied ? 1 : 0);
    }
}

// The stand-in's answer to "words".
QByteArray WordsLine(const std::vector<std::uint32_t>& words) {
    QByteArray line = "words";
    for (std::uint32_t word : words) {
        line += " " + QByteArray::number(word);
    }
    return line;
}

// One line of the stand-in's output, without its line end.
std::optional<QByteArray> ReadLine(QProcess& process) {
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(10000)) {
            return std::nullopt;
        }
    }
    return process.readLine().trimmed();
}

TEST_F(CloseTest, ClosingTellsTheCompanionAndClearsTheBlockItReads) {
    struct Case {
        const char* what;
        std::optional<QString> companion;  // the stand-in's block access; nothing: not running
    } const cases[] = {
        {"companion reading the block", QStringLiteral("read")},
        {"companion with write access", QStringLiteral("write")},
        {"no companion", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopEditor();
        StartEditor();
        ShowWindow();
        SharedMemoryBlock block;
        ASSERT_TRUE(block.Open(kSharedMemoryName));
        const std::uint32_t window = block.ReadWord(1).value_or(0);
        ASSERT_EQ(window, static_cast<std::uint32_t>(m_frame->winId()));
        ASSERT_NE(window, 0u);
        std::vector<std::uint32_t> words;
        for (std::uint32_t i = 0; i < SharedMemoryBlock::kWordCount; ++i) {
            words.push_back(i == 1 ? window : kMarker + i);
            ASSERT_TRUE(block.WriteWord(i, words.back()));
        }

        QProcess standIn;
        if (c.companion) {
            standIn.setProcessEnvironment(ChildEnvironment());
            standIn.start(QStringLiteral(BREVIA_COMPANION_STANDIN),
                          {QStringLiteral("--block"), *c.companion});
            ASSERT_TRUE(standIn.waitForStarted());
            ASSERT_EQ(ReadLine(standIn), QByteArray("ready"));
            standIn.write("words\n");
            EXPECT_EQ(ReadLine(standIn), WordsLine(words));
        }

        EXPECT_TRUE(m_frame->close());
        ExpectBoxes({});
        words[0] = 0;
        words[1] = 0;
        for (std::size_t i = 0; i < SharedMemoryBlock::kWordCount; ++i) {
            EXPECT_EQ(block.ReadWord(i), words[i]) << "word " << i;
        }

        if (c.companion) {
            EXPECT_EQ(ReadLine(standIn), QByteArray("message 1027 0 0"));
            standIn.write("words\n");
            EXPECT_EQ(ReadLine(standIn), WordsLine(words));
            standIn.write("quit\n");
            EXPECT_TRUE(standIn.waitForFinished());
            EXPECT_EQ(standIn.exitCode(), 0);
            EXPECT_EQ(standIn.readAllStandardError(), QByteArray());
        }
        block.Close();
    }
}

}  // namespace
}  // namespace filetest
