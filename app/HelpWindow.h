#pragma once

#include <QTextBrowser>
#include <QUrl>

class QWidget;

namespace app {

// The program's own help window: the HTML help shown in a text browser, so that help needs no
// browser on the machine. One per main window; showing a topic raises it at the topic's section.
class HelpWindow : public QTextBrowser {
public:
    explicit HelpWindow(QWidget* owner);

    // Loads the page (again only when it is another one) and scrolls to the URL's section; false
    // when the page could not be read.
    bool ShowTopic(const QUrl& url);
};

// The help window of `owner`, made on first use as its child.
HelpWindow& HelpWindowOf(QWidget& owner);

}  // namespace app
