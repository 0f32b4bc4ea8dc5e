#include "app/HelpWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/LanguageResources.h"

namespace app {
namespace {

constexpr char kHelpWindowName[] = "helpWindow";

QString HelpText(const platform::LanguageResources& texts, const char* name) {
    return texts.Text(QStringLiteral("help/") + QLatin1String(name));
}

}  // namespace

HelpWindow::HelpWindow(QWidget* owner, const platform::LanguageResources& texts) : QWidget(owner) {
    setObjectName(QString::fromLatin1(kHelpWindowName));
    // A window of its own that stays with the main window, never inside it.
    setWindowFlag(Qt::Window, true);
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    // Links that leave the page go nowhere: the help is read, never a way out to the network.
    m_browser->setOpenExternalLinks(false);
    m_browser->setOpenLinks(true);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setFocusPolicy(Qt::NoFocus);
    m_back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), HelpText(texts, "back"));
    m_back->setShortcut(QKeySequence::Back);
    m_back->setEnabled(false);
    m_forward =
        bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), HelpText(texts, "forward"));
    m_forward->setShortcut(QKeySequence::Forward);
    m_forward->setEnabled(false);
    m_home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), HelpText(texts, "home"));
    m_home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    bar->addSeparator();
    m_find = new QLineEdit(bar);
    m_find->setObjectName(QStringLiteral("helpFind"));
    m_find->setPlaceholderText(HelpText(texts, "find"));
    m_find->setClearButtonEnabled(true);
    m_find->setMaximumWidth(m_find->fontMetrics().averageCharWidth() * 32);
    bar->addWidget(m_find);

    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_home, &QAction::triggered, this, &HelpWindow::GoHome);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_browser->documentTitle()); });
    connect(m_find, &QLineEdit::textEdited, this, [this] { ShowFound(true); });
    m_find->installEventFilter(this);

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        m_find->setFocus(Qt::ShortcutFocusReason);
        m_find->selectAll();
    });
    connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this,
            [this] { FindNext(false); });
    connect(new QShortcut(QKeySequence::FindPrevious, this), &QShortcut::activated, this,
            [this] { FindNext(true); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser);
    resize(680, 600);
}

bool HelpWindow::ShowTopic(const QUrl& url) {
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isReadable()) {
        return false;
    }
    show();
    raise();
    activateWindow();
    // The browser keeps each topic shown in its history, for Back and Forward; a section of the
    // page shown only scrolls.
    if (m_browser->source() != url) {
        m_browser->setSource(url);
    }
    if (url.hasFragment()) {
        m_browser->scrollToAnchor(url.fragment());
    } else {
        m_browser->verticalScrollBar()->setValue(0);
    }
    return true;
}

void HelpWindow::GoHome() {
    const QUrl page = m_browser->source().adjusted(QUrl::RemoveFragment);
    if (page.isEmpty()) {
        return;
    }
    if (m_browser->source() != page) {
        m_browser->setSource(page);
    }
    m_browser->verticalScrollBar()->setValue(0);
}

bool HelpWindow::FindNext(bool backward) {
    const QString text = m_find->text();
    if (text.isEmpty()) {
        ShowFound(true);
        return false;
    }
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = m_browser->find(text, flags);
    if (!found) {
        // Round the end of the page, as a reader expects.
        QTextCursor cursor = m_browser->textCursor();
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        m_browser->setTextCursor(cursor);
        found = m_browser->find(text, flags);
    }
    ShowFound(found);
    return found;
}

void HelpWindow::ShowFound(bool found) {
    // The field's own colours again, or a pale red that says the page does not hold the text.
    QPalette palette;
    if (!found) {
        palette.setColor(QPalette::Base, QColor(0xff, 0xdd, 0xdd));
    }
    m_find->setPalette(palette);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_find && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FindNext(key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

HelpWindow* FindHelpWindow(const QWidget& owner) {
    // Found by its name and its C++ type: the class has no meta-object of its own.
    for (QObject* child : owner.children()) {
        if (auto* window = dynamic_cast<HelpWindow*>(child);
            window != nullptr && window->objectName() == QLatin1String(kHelpWindowName)) {
            return window;
        }
    }
    return nullptr;
}

HelpWindow& HelpWindowOf(QWidget& owner, const platform::LanguageResources& texts) {
    if (HelpWindow* window = FindHelpWindow(owner)) {
        return *window;
    }
    return *new HelpWindow(&owner, texts);
}

}  // namespace app
