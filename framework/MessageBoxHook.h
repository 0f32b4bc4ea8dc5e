#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QString>

class QWidget;

// Test hook for ShowMessageBox: while an instance lives, boxes are not shown; each one takes the
// next queued answer and is recorded. Hooks nest; the newest one answers.
namespace framework {

struct ShownMessageBox {
    QWidget* owner = nullptr;  // for identity checks only: it may be gone when a test reads it
    QString caption;
    QString text;
    unsigned flags = 0;
    int answer = 0;
    bool answered = false;  // false when no answer was queued
};

class MessageBoxHook {
public:
    MessageBoxHook();
    ~MessageBoxHook();
    MessageBoxHook(const MessageBoxHook&) = delete;
    MessageBoxHook& operator=(const MessageBoxHook&) = delete;

    // The answer for the next box that appears (IDOK, IDCANCEL, IDYES, IDNO).
    void QueueAnswer(int answer);

    const std::vector<ShownMessageBox>& Shown() const { return m_shown; }
    std::size_t PendingAnswers() const { return m_answers.size(); }
    void ClearShown() { m_shown.clear(); }

    // Boxes that found no queued answer (answered IDCANCEL), and answers that the box shown does
    // not offer. Each entry names the box.
    const std::vector<std::string>& Problems() const { return m_problems; }

    // Called at once with each problem, besides recording it; a test main uses it to fail the
    // running test when a box appears that no test expected.
    void ReportProblemsTo(std::function<void(const std::string&)> report);

    static MessageBoxHook* Current();

    // Lets a test reach the real dialog for a while; the test must close it itself.
    class Paused {
    public:
        Paused();
        ~Paused();
        Paused(const Paused&) = delete;
        Paused& operator=(const Paused&) = delete;

    private:
        MessageBoxHook* m_saved;
    };

    // For ShowMessageBox.
    int Answer(QWidget* owner, const QString& text, const QString& caption, unsigned flags);

private:
    void AddProblem(std::string problem);

    MessageBoxHook* m_previous = nullptr;
    std::deque<int> m_answers;
    std::vector<ShownMessageBox> m_shown;
    std::vector<std::string> m_problems;
    std::function<void(const std::string&)> m_report;
};

}  // namespace framework
