#include "app/HelpWindow.h"

#include <QFileInfo>
#include <QScrollBar>

namespace app {
namespace {

constexpr char kHelpWindowName[] = "helpWindow";

}  // namespace

HelpWindow::HelpWindow(QWidget* owner) : QTextBrowser(owner) {
    setObjectName(QString::fromLatin1(kHelpWindowName));
    // A window of its own that stays with the main window, never inside it.
    setWindowFlag(Qt::Window, true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Links that leave the page go nowhere: the help is read, never a way out to the network.
    setOpenExternalLinks(false);
    setOpenLinks(true);
    resize(640, 560);
}

bool HelpWindow::ShowTopic(const QUrl& url) {
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isReadable()) {
        return false;
    }
    QUrl page = url;
    page.setFragment(QString());
    if (source().adjusted(QUrl::RemoveFragment) != page) {
        setSource(page);
        setWindowTitle(documentTitle());
    }
    if (url.hasFragment()) {
        scrollToAnchor(url.fragment());
    } else {
        verticalScrollBar()->setValue(0);
    }
    show();
    raise();
    activateWindow();
    return true;
}

HelpWindow& HelpWindowOf(QWidget& owner) {
    if (auto* window = owner.findChild<HelpWindow*>(QString::fromLatin1(kHelpWindowName),
                                                    Qt::FindDirectChildrenOnly)) {
        return *window;
    }
    return *new HelpWindow(&owner);
}

}  // namespace app
