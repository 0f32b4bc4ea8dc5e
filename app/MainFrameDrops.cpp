// Files dropped on the main window go to the view, one regular name at a time.
#include <optional>

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app/CMainFrame.h"

std::optional<QString> CMainFrame::DroppedFile(const QMimeData* dropped) const {
    if (m_view == nullptr || dropped == nullptr || !dropped->hasUrls() ||
        dropped->urls().size() != 1) {
        return std::nullopt;  // several files at once are refused rather than half taken
    }
    const QUrl url = dropped->urls().front();
    if (!url.isLocalFile()) {
        return std::nullopt;
    }
    const QString path = url.toLocalFile();
    return m_view->CanOpenDroppedFile(path) ? std::optional<QString>(path) : std::nullopt;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFile(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedFile(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const std::optional<QString> path = DroppedFile(event->mimeData());
    if (!path) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The dialogs of the import wait for the operator: the program the file came from is told
    // that the drop is over first.
    QTimer::singleShot(0, this, [this, file = *path] {
        if (m_view != nullptr) {
            m_view->OpenDroppedFile(file);
        }
    });
}
