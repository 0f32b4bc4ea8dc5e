#include "ui/RowIcons.h"

#include <array>

#include <QIcon>

#include "platform/LanguageResources.h"

namespace ui {

const QIcon& RowIcon(int index) {
    // In the order of the icon indexes: mail, mail group, PC, PC group.
    static const std::array<QIcon, 4> icons = {
        QIcon(platform::IconPath(143)), QIcon(platform::IconPath(139)),
        QIcon(platform::IconPath(144)), QIcon(platform::IconPath(137))};
    static const QIcon none;
    if (index < 0 || index >= static_cast<int>(icons.size())) {
        return none;
    }
    return icons[static_cast<std::size_t>(index)];
}

}  // namespace ui
