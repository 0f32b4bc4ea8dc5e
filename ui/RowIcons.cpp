#include "ui/RowIcons.h"

#include <array>

#include <QIcon>
#include <QString>

#include "ui/SideDescription.h"

namespace ui {

const QIcon& RowIcon(int index) {
    // In the order of the icon indexes: mail, mail group, PC, PC group.
    static const std::array<QIcon, 4> icons = [] {
        std::array<QIcon, 4> made;
        for (const book::Side side : {book::Side::Mail, book::Side::Pc}) {
            for (const RowKind* kind : {&Describe(side).address, &Describe(side).group}) {
                made[static_cast<std::size_t>(kind->image)] = QIcon(IconPath(kind->iconId));
            }
        }
        return made;
    }();
    static const QIcon none;
    if (index < 0 || index >= static_cast<int>(icons.size())) {
        return none;
    }
    return icons[static_cast<std::size_t>(index)];
}

QString IconPath(int iconId) {
    return QStringLiteral(":/brevia/icons/icon-%1.svg").arg(iconId);
}

}  // namespace ui
