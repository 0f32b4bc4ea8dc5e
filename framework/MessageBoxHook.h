#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "framework/TestHook.h"

class QWidget;

// Test hook for ShowMessageBox: while an instance lives, boxes are not shown; each one takes the
// next queued answer and is recorded. Hooks nest; the newest one answers. Its problems are boxes
// that found no queued answer (answered IDCANCEL) and answers that the box shown does not offer.
namespace framework {

struct ShownMessageBox {
    QWidget* owner = nullptr;  // for identity checks only: it may be gone when a test reads it
    QString caption;
    QString text;
    unsigned flags = 0;
    int answer = 0;
    bool answered = false;  // false when no answer was queued
};

class MessageBoxHook : public TestHook<MessageBoxHook> {
public:
    // The answer for the next box that appears (IDOK, IDCANCEL, IDYES, IDNO).
    void QueueAnswer(int answer);

    const std::vector<ShownMessageBox>& Shown() const { return m_shown; }
    std::size_t PendingAnswers() const { return m_answers.size(); }
    void ClearShown() { m_shown.clear(); }

    // For ShowMessageBox.
    int Answer(QWidget* owner, const QString& text, const QString& caption, unsigned flags);

private:
    std::deque<int> m_answers;
    std::vector<ShownMessageBox> m_shown;
};

}  // namespace framework
