#include "framework/ColumnWidth.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QObject>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeView>

namespace framework {

int ScaleListWidth(int windowsWidth, const QFont& listFont) {
    const int charWidth = std::max(QFontMetrics(listFont).averageCharWidth(), 1);
    // Never narrower than designed: a small font still leaves the titles their room.
    const int scaled = static_cast<int>(
        std::lround(static_cast<double>(windowsWidth) * charWidth / kWindowsListFontCharWidth));
    return std::max(windowsWidth, scaled);
}

int TitleWidth(const QHeaderView& header, const QString& title) {
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.text = title;
    option.orientation = Qt::Horizontal;
    option.fontMetrics = header.fontMetrics();
    const QSize size = header.style()->sizeFromContents(
        QStyle::CT_HeaderSection, &option, option.fontMetrics.size(Qt::TextSingleLine, title),
        &header);
    // The sort indicator, when a style draws one, takes room beside the text.
    const int indicator =
        header.isSortIndicatorShown()
            ? header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, &option, &header)
            : 0;
    return size.width() + indicator;
}

int ColumnWidth(int windowsWidth, const QString& title, const QFont& listFont,
                const QHeaderView& header) {
    return std::max(ScaleListWidth(windowsWidth, listFont), TitleWidth(header, title));
}

namespace {

// Lives as a child of the view, so the fitting ends with it.
class ViewportColumnFit : public QObject {
public:
    ViewportColumnFit(QTreeView& view, int column, int minimumWidth)
        : QObject(&view),
          m_view(view),
          m_viewport(view.viewport()),
          m_column(column),
          m_minimumWidth(minimumWidth) {
        m_viewport->installEventFilter(this);
        connect(view.header(), &QHeaderView::sectionResized, this, [this](int section) {
            if (section != m_column) {
                Fit();
            }
        });
        connect(view.header(), &QHeaderView::sectionCountChanged, this, [this] { Fit(); });
        Fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Compared with the viewport kept: while the view is taken down, asking it for its
        // viewport would call into a half-destroyed object.
        if (watched == m_viewport && event->type() == QEvent::Resize) {
            Fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Fit() {
        QHeaderView& header = *m_view.header();
        if (m_column < 0 || m_column >= header.count()) {
            return;
        }
        int others = 0;
        for (int section = 0; section < header.count(); ++section) {
            if (section != m_column && !header.isSectionHidden(section)) {
                others += header.sectionSize(section);
            }
        }
        const int width = std::max(m_minimumWidth, m_view.viewport()->width() - others);
        if (header.sectionSize(m_column) != width) {
            header.resizeSection(m_column, width);
        }
    }

    QTreeView& m_view;
    QObject* m_viewport;
    int m_column;
    int m_minimumWidth;
};

}  // namespace

void KeepColumnFittingViewport(QTreeView& view, int column, int minimumWidth) {
    new ViewportColumnFit(view, column, minimumWidth);
}

}  // namespace framework
