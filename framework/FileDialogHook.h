#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

class QWidget;

#include "framework/FileDialog.h"
#include "framework/TestHook.h"

// Test hook for the file dialogs: while an instance lives, each dialog takes the next queued answer
// (a path or a cancel) and is recorded. A dialog with no queued answer is cancelled and recorded as
// a problem. Hooks nest; the newest one answers.
namespace framework {

struct ShownFileDialog {
    QWidget* owner = nullptr;  // for identity checks only: it may be gone when a test reads it
    FileDialogRequest request;
    bool answered = false;
};

class FileDialogHook : public TestHook<FileDialogHook> {
public:
    // `filterIndex`: the file type chosen with the path, as an entry of the request's filter.
    void QueuePath(const QString& path, int filterIndex = 0);
    void QueueCancel();

    const std::vector<ShownFileDialog>& Shown() const { return m_shown; }
    std::size_t PendingAnswers() const { return m_answers.size(); }

    // For ShowFileDialog.
    std::optional<FileDialogChoice> Answer(QWidget* owner, const FileDialogRequest& request);

private:
    struct QueuedAnswer {
        bool cancel = false;
        QString path;
        int filterIndex = 0;
    };

    std::deque<QueuedAnswer> m_answers;
    std::vector<ShownFileDialog> m_shown;
};

}  // namespace framework
