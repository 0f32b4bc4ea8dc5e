#include "framework/FileDialogHook.h"

#include <utility>

namespace framework {
namespace {}  // namespace

void FileDialogHook::QueuePath(const QString& path, int filterIndex) {
    m_answers.push_back({false, path, filterIndex});
}

void FileDialogHook::QueueCancel() {
    m_answers.push_back({true, QString()});
}

std::optional<FileDialogChoice> FileDialogHook::Answer(QWidget* owner,
                                                       const FileDialogRequest& request) {
    ShownFileDialog shown{owner, request, !m_answers.empty()};
    m_shown.push_back(shown);
    if (m_answers.empty()) {
        AddProblem(std::string("unanswered ") +
                   (request.kind == FileDialogKind::Save ? "save" : "open") +
                   " file dialog with filter \"" + request.filter.toStdString() + "\"");
        return std::nullopt;
    }
    const QueuedAnswer answer = m_answers.front();
    m_answers.pop_front();
    if (answer.cancel) {
        return std::nullopt;
    }
    return FileDialogChoice{answer.path, answer.filterIndex};
}

}  // namespace framework
