#pragma once

#include <QString>

class QFont;
class QHeaderView;
class QTreeView;

// Column widths of the program's lists. The widths the lists were laid out with are pixels of the
// Windows list font (8-point MS Sans Serif at 96 dpi); here they are scaled by the font the list
// really has, and never made narrower than the column's title needs, so that no title is cut in
// any language. The main list sizes its columns through here.
namespace framework {

// Average character width of the Windows list font the pixel widths were made for.
inline constexpr int kWindowsListFontCharWidth = 6;

// `windowsWidth` scaled by the average character width of `listFont`.
int ScaleListWidth(int windowsWidth, const QFont& listFont);

// The width the header needs to show `title` whole, margins included.
int TitleWidth(const QHeaderView& header, const QString& title);

// The width a column gets: the scaled width, or the title's when that is wider.
int ColumnWidth(int windowsWidth, const QString& title, const QFont& listFont,
                const QHeaderView& header);

// Keeps `column` of `view` as wide as the viewport leaves beside the other columns, never
// narrower than `minimumWidth`: whenever the viewport changes (a vertical scroll bar comes or
// goes, the list is resized) or another column is resized. A list whose columns were laid out for
// its whole window then shows no horizontal scroll bar just because a vertical one appeared, and
// Home and End do not scroll the first column out of sight.
void KeepColumnFittingViewport(QTreeView& view, int column, int minimumWidth);

}  // namespace framework
