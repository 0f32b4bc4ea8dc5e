#pragma once

#include <QString>

namespace book {
enum class Side;
}

namespace ui {

struct UiContext;
struct Column;
enum class Field;

// Where a title stands. The CSV mapping dialog's field boxes keep the texts of their dialog
// resource, which differ from the list headers in spacing: the built-in mail-address text ends
// with a blank, and the second name's part follows the name without one.
enum class TitlePlace {
    ListHeader,
    MappingBox,
};

// The part of the name a title of the Japanese edition's CSV dialogs names.
enum class NamePart {
    Roman,
    Japanese,
};

// The title of a column: the catalogue text of its title message, or in the Traditional Chinese
// edition the built-in text (the comment's from string resource 2000, which has none built in).
QString ColumnTitle(const UiContext& context, const Column& column,
                    TitlePlace place = TitlePlace::ListHeader);
// The title of a side's column of `field`; empty when the side has none.
QString ColumnTitle(const UiContext& context, book::Side side, Field field,
                    TitlePlace place = TitlePlace::ListHeader);
// The name's title followed by the part it names, for the Japanese edition's two names.
QString NamePartTitle(const UiContext& context, NamePart part, TitlePlace place);

}  // namespace ui
