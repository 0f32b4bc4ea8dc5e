#include "framework/ColumnWidth.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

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

}  // namespace framework
