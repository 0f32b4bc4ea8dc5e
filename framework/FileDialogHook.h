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

// Test hook for the file dialogs: while an instance lives, each dialog takes the next queued answer
// (a path or a cancel) and is recorded. A dialog with no queued answer is cancelled and recorded as
// a problem. Hooks nest; the newest one answers.
namespace framework {

struct ShownFileDialog {
    QWidget* owner = nullptr;  // for identity checks only: it may be gone when a test reads it
    FileDialogRequest request;
    bool answered = false;
};

class FileDialogHook {
public:
    FileDialogHook();
    ~FileDialogHook();
    FileDialogHook(const FileDialogHook&) = delete;
    FileDialogHook& operator=(const FileDialogHook&) = delete;

    void QueuePath(const QString& path);
    void QueueCancel();

    const std::vector<ShownFileDialog>& Shown() const { return m_shown; }
    std::size_t PendingAnswers() const { return m_answers.size(); }
    const std::vector<std::string>& Problems() const { return m_problems; }
    void ReportProblemsTo(std::function<void(const std::string&)> report);

    static FileDialogHook* Current();

    // Lets a test reach the real dialog for a while; the test must close it itself.
    class Paused {
    public:
        Paused();
        ~Paused();
        Paused(const Paused&) = delete;
        Paused& operator=(const Paused&) = delete;

    private:
        FileDialogHook* m_saved;
    };

    // For ShowFileDialog.
    std::optional<QString> Answer(QWidget* owner, const FileDialogRequest& request);

private:
    void AddProblem(std::string problem);

    FileDialogHook* m_previous = nullptr;
    struct QueuedAnswer {
        bool cancel = false;
        QString path;
    };

    std::deque<QueuedAnswer> m_answers;
    std::vector<ShownFileDialog> m_shown;
    std::vector<std::string> m_problems;
    std::function<void(const std::string&)> m_report;
};

}  // namespace framework
