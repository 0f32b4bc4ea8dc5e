#pragma once

class QWidget;

// The main window's size and place (and whether it was maximized), kept in the user's own
// settings from one close to the next start.
namespace app {

// Puts the window where it was closed last, fitted to the screens there are now; a window never
// closed before, or a kept value that is not one, keeps the size it has.
void RestoreWindowPlacement(QWidget& window);
void KeepWindowPlacement(const QWidget& window);

}  // namespace app
