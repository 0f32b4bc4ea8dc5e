#pragma once

class QIcon;
class QString;

// Icon indexes of the list's rows, by the kind of their records.
enum RowImage : int {
    ImgMailAddress = 0,
    ImgMailGroup = 1,
    ImgPcAddress = 2,
    ImgPcGroup = 3,
};

namespace ui {

// The row icon of an index; an empty icon for any other index.
const QIcon& RowIcon(int index);
// Where icon resource `iconId` (a row's, or the program's) lies in the Qt resources.
QString IconPath(int iconId);

}  // namespace ui
