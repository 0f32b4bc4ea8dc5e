#pragma once

#include <QString>
#include <QStringList>

// File-dialog filters written the Windows way: "Title (*.dat)|*.dat|Other|*.a;*.b||", pairs of a
// description and its patterns; an empty part ends the list.
namespace framework {

// One Qt name filter per pair: "Title (*.dat)", "Other (*.a *.b)". Qt reads the patterns from the
// last parentheses of a filter, so a description that does not end in its own patterns gets them
// appended. A pair whose patterns are only separators is dropped.
QStringList ConvertFileFilter(const QString& windowsFilter);

}  // namespace framework
