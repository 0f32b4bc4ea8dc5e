#pragma once

#include <functional>
#include <string_view>

#include <QColor>
#include <QStyledItemDelegate>

#include "framework/ListItemDelegate.h"

class QFontMetrics;

namespace framework {
class ListControl;
}

// Draws the lines of the import confirmation in the colour of their mark, the whole line alike:
// "?" (minor faults) blue, "!" (a grave fault) red, a clean line in the window's text colour.
// A text too wide for its cell is cut from its end and ends with "...".
class ImportLineDelegate : public framework::ListItemDelegate {
public:
    // The window's text and background colours, taken when the dialog opened; `list` shows the
    // lines.
    ImportLineDelegate(QColor textColor, QColor backColor, framework::ListControl* list);

    // The colour of a line's texts by its mark and whether it is highlighted.
    QColor LineColor(std::string_view mark, bool highlighted) const;

    // What a line's mark and colour mean for it, shown as the line's tool tip; none when empty.
    void SetToolTips(std::function<QString(int row)> toolTip) { m_toolTip = std::move(toolTip); }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QColor m_textColor;
    QColor m_backColor;
    std::function<QString(int row)> m_toolTip;
};

// The text as it fits `cellWidth` pixels with `margin` to spare: whole, or cut from its end so
// that the rest and "..." fit. The cut falls between characters (never inside one, nor inside a
// pair of UTF-16 units); nothing is left but "..." when not even one character fits.
QString CutToFit(const QString& text, const QFontMetrics& metrics, int cellWidth, int margin);
