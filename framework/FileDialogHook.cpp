#include "framework/FileDialogHook.h"

#include <utility>

namespace framework {
namespace {

FileDialogHook* g_current = nullptr;

}  // namespace

FileDialogHook::FileDialogHook() : m_previous(g_current) {
    g_current = this;
}

FileDialogHook::~FileDialogHook() {
    g_current = m_previous;
}

void FileDialogHook::QueuePath(const QString& path) {
    m_answers.push_back({false, path});
}

void FileDialogHook::QueueCancel() {
    m_answers.push_back({true, QString()});
}

void FileDialogHook::ReportProblemsTo(std::function<void(const std::string&)> report) {
    m_report = std::move(report);
}

FileDialogHook* FileDialogHook::Current() {
    return g_current;
}

FileDialogHook::Paused::Paused() : m_saved(g_current) {
    g_current = nullptr;
}

FileDialogHook::Paused::~Paused() {
    g_current = m_saved;
}

std::optional<QString> FileDialogHook::Answer(QWidget* owner, const FileDialogRequest& request) {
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
    return answer.path;
}

void FileDialogHook::AddProblem(std::string problem) {
    m_problems.push_back(problem);
    if (m_report) {
        m_report(problem);
    }
}

}  // namespace framework
