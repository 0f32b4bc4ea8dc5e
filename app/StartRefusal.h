#pragma once

#include <cstdint>

#include <QStringList>

#include "app/EditLock.h"

namespace ui {
struct UiContext;
}

// What a start that cannot take the editor's lock tells the operator: a start from the desktop
// menu has no terminal, so the reason goes into a message box.
namespace app {

struct RefusalMessage {
    std::uint32_t number = 0;
    QStringList inserts;
};

// The catalogue message that names the reason: the book being edited (by whom and since when,
// when the lock tells), the user not allowed to write the book's folder, or a folder that is not
// safe.
RefusalMessage RefusalMessageFor(const EditLockRefusal& refusal);

// Shows it with the error caption; the catalogue's text in every language, since no built-in
// text ever existed for it.
void ShowStartRefusal(const ui::UiContext& context, const EditLockRefusal& refusal);

}  // namespace app
