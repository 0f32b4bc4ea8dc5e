#pragma once

#include <QUrl>
#include <QWidget>

class QAction;
class QLineEdit;
class QTextBrowser;

namespace platform {
class LanguageResources;
}

namespace app {

// The program's own help window: the HTML help shown in a text browser, so that help needs no
// browser on the machine. One per main window; showing a topic raises it at the topic's section.
// Back, Forward and Home walk the pages shown as the text browser keeps them; the find field
// (Ctrl+F) finds a text in the page, Enter the next place and Shift+Enter the one before, F3
// and Shift+F3 as well, both round the end. Escape closes the window.
class HelpWindow : public QWidget {
public:
    // The texts of the buttons and the find field are the language resources' "help/..." keys.
    HelpWindow(QWidget* owner, const platform::LanguageResources& texts);

    // Loads the page (again only when it is another one) at the URL's section, or at its top;
    // false when the page could not be read.
    bool ShowTopic(const QUrl& url);

    // The top of the page shown.
    void GoHome();

    // Finds the find field's text from the cursor on (or back), round the end of the page; false
    // when the page does not hold it, which the field shows.
    bool FindNext(bool backward = false);

    QTextBrowser& Browser() const { return *m_browser; }
    QLineEdit& FindField() const { return *m_find; }
    QAction& BackAction() const { return *m_back; }
    QAction& ForwardAction() const { return *m_forward; }
    QAction& HomeAction() const { return *m_home; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFound(bool found);

    QTextBrowser* m_browser = nullptr;
    QLineEdit* m_find = nullptr;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_home = nullptr;
};

// The help window of `owner`, made on first use as its child.
HelpWindow& HelpWindowOf(QWidget& owner, const platform::LanguageResources& texts);
// The one `owner` has, or none.
HelpWindow* FindHelpWindow(const QWidget& owner);

}  // namespace app
