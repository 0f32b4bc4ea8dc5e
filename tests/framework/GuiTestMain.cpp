#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include "framework/FileDialogHook.h"
#include "framework/MessageBoxHook.h"
#include "framework/ModalDialogHook.h"

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform says so for every window it shows; nothing to act on.
void DropPlatformChatter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("does not support propagateSizeHints"))) {
        return;
    }
    if (g_defaultHandler != nullptr) {
        g_defaultHandler(type, context, text);
    }
}

}  // namespace

// Main of the GUI test programs: an offscreen QApplication, and hooks under every test's own so
// that a box or dialog that no test answers fails the running test instead of waiting for a click.
int main(int argc, char** argv) {
    // Never a real display, also when CTest's environment is not in effect (test discovery).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test does reaches the settings of the user who runs it; a test that keeps
    // settings points them at its sandbox.
    QTemporaryDir userConfig;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(userConfig.path()));
    g_defaultHandler = qInstallMessageHandler(DropPlatformChatter);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);

    const auto fail = [](const std::string& problem) {
        ADD_FAILURE() << problem << " (no hook of the test answered it)";
    };
    framework::MessageBoxHook boxes;
    boxes.ReportProblemsTo(fail);
    framework::ModalDialogHook dialogs;
    dialogs.ReportProblemsTo(fail);
    framework::FileDialogHook fileDialogs;
    fileDialogs.ReportProblemsTo(fail);

    return RUN_ALL_TESTS();
}
