#include "editors/ImportLineDelegate.h"

#include <algorithm>
#include <vector>

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTextBoundaryFinder>
#include <QToolTip>

namespace {

const QColor kMinorFault(0, 0, 255);
const QColor kMinorFaultHighlighted(0, 192, 255);
const QColor kGraveFault(255, 0, 0);
// Column 0 (the mark) is narrowed by 2 pixels a side, the others by 6.
constexpr int kMarkMargin = 4;
constexpr int kTextMargin = 12;
const QString kEllipsis = QStringLiteral("...");

}  // namespace

ImportLineDelegate::ImportLineDelegate(QColor textColor, QColor backColor,
                                       framework::ListControl* list)
    : ListItemDelegate(list), m_textColor(textColor), m_backColor(backColor) {}

QColor ImportLineDelegate::LineColor(std::string_view mark, bool highlighted) const {
    if (mark == "?") {
        return highlighted ? kMinorFaultHighlighted : kMinorFault;
    }
    if (mark == "!") {
        return kGraveFault;
    }
    return highlighted ? m_backColor : m_textColor;
}

bool ImportLineDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr || event->type() != QEvent::ToolTip || !m_toolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QString text = m_toolTip(index.row());
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    QToolTip::showText(event->globalPos(), text, view, option.rect);
    return true;
}

void ImportLineDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
    ListItemDelegate::initStyleOption(option, index);
    const QString mark = index.sibling(index.row(), 0).data().toString();
    const bool highlighted = (option->state & QStyle::State_Selected) != 0;
    const QColor color = LineColor(mark.toStdString(), highlighted);
    option->palette.setColor(QPalette::Text, color);
    option->palette.setColor(QPalette::HighlightedText, color);
    // The selection stays visible while the list has no focus.
    option->palette.setColor(QPalette::Inactive, QPalette::Highlight,
                             option->palette.color(QPalette::Active, QPalette::Highlight));
    option->textElideMode = Qt::ElideNone;
    option->text = CutToFit(option->text, option->fontMetrics, option->rect.width(),
                            index.column() == 0 ? kMarkMargin : kTextMargin);
}

QString CutToFit(const QString& text, const QFontMetrics& metrics, int cellWidth, int margin) {
    if (metrics.horizontalAdvance(text) + margin <= cellWidth) {
        return text;
    }
    // Character boundaries of the start that could fit at all: no character is narrower than
    // a pixel, so a cell of w pixels holds fewer than w + 1 of them.
    const qsizetype most = std::max(cellWidth, 0) + 1;
    std::vector<qsizetype> ends;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    boundaries.toStart();
    while (static_cast<qsizetype>(ends.size()) < most) {
        const qsizetype next = boundaries.toNextBoundary();
        if (next < 0) {
            break;
        }
        ends.push_back(next);
    }
    // The longest start that fits with "...", by halving.
    qsizetype low = 0;
    qsizetype high = static_cast<qsizetype>(ends.size());
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        const QString candidate = text.left(ends[static_cast<std::size_t>(middle - 1)]) + kEllipsis;
        if (metrics.horizontalAdvance(candidate) + margin <= cellWidth) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const qsizetype keep = low == 0 ? 0 : ends[static_cast<std::size_t>(low - 1)];
    return text.left(keep) + kEllipsis;
}
