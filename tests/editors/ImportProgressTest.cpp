#include <atomic>

#include <gtest/gtest.h>
#include <QPushButton>
#include <QTest>

#include "EditorTestSupport.h"
#include "editors/ImportProgress.h"

namespace editortest {
namespace {

class ImportProgressTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        UseLanguage("English");
    }
};

// While a step runs, a click or a key on another window (the mapping's OK, say) does nothing;
// afterwards it does again.
TEST_F(ImportProgressTest, InputReachesOnlyTheProgressWhileAStepRuns) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    window.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });

    ImportProgress progress(Context(), &window);
    int slices = 0;
    const ImportProgress::Outcome outcome = progress.RunSlices([&] {
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        return ++slices == 3;
    });
    EXPECT_EQ(outcome, ImportProgress::Outcome::Done);
    EXPECT_EQ(slices, 3);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// The worker's hand-over is drained on the interface thread until both are done; a worker that
// runs out of memory fails the step instead of ending the editor.
TEST_F(ImportProgressTest, AWorkersHandOverIsDrainedAndItsFailureReported) {
    QWidget window;
    std::atomic<int> handed{0};
    int drained = 0;
    {
        ImportProgress progress(Context(), &window);
        const ImportProgress::Outcome outcome = progress.Run(
            [&handed] {
                for (int i = 0; i < 100; ++i) {
                    handed.fetch_add(1);
                }
            },
            [&] {
                drained = handed.load();
                return true;
            });
        EXPECT_EQ(outcome, ImportProgress::Outcome::Done);
        EXPECT_EQ(drained, 100);
    }
    ImportProgress progress(Context(), &window);
    EXPECT_EQ(progress.Run([] { throw std::bad_alloc(); }), ImportProgress::Outcome::Failed);
}

}  // namespace
}  // namespace editortest
