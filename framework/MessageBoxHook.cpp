#include "framework/MessageBoxHook.h"

#include <algorithm>
#include <utility>

#include "framework/MessageBox.h"

namespace framework {
namespace {

std::string Describe(const QString& caption, const QString& text, unsigned flags) {
    return "message box \"" + caption.toStdString() + "\": \"" + text.toStdString() +
           "\" (flags 0x" + QString::number(flags, 16).toStdString() + ")";
}

}  // namespace

void MessageBoxHook::QueueAnswer(int answer) {
    m_answers.push_back(answer);
}

int MessageBoxHook::Answer(QWidget* owner, const QString& text, const QString& caption,
                           unsigned flags) {
    ShownMessageBox box;
    box.owner = owner;
    box.caption = caption;
    box.text = text;
    box.flags = flags;
    if (m_answers.empty()) {
        box.answer = IDCANCEL;
        m_shown.push_back(box);
        AddProblem("unanswered " + Describe(caption, text, flags));
        return box.answer;
    }
    box.answer = m_answers.front();
    box.answered = true;
    m_answers.pop_front();
    m_shown.push_back(box);
    const std::vector<int> offered = MessageBoxAnswers(flags);
    if (std::find(offered.begin(), offered.end(), box.answer) == offered.end()) {
        AddProblem("answer " + std::to_string(box.answer) + " is not a button of " +
                   Describe(caption, text, flags));
    }
    return box.answer;
}

}  // namespace framework
