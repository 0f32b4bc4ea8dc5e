#pragma once

// The two halves of the main window's talk with its view. Neither includes the other: the window
// holds a MainView, the view a MainWindowHost, and start-up joins them.
namespace framework {
class CommandSet;
}
namespace book {
enum class Side;
}

class QString;

// What the main window asks of its view.
class MainView {
public:
    virtual ~MainView() = default;

    // The rows shown back into their side's working copy; false when the copy was not written.
    virtual bool StoreList() = 0;
    // Shows the side's columns and rows from its working copy; false, with nothing changed, when
    // the side is shown already.
    virtual bool ShowSide(book::Side side) = 0;
    // Asked before the window closes; false keeps it open.
    virtual bool ConfirmSaveOnClose() = 0;
    // False while no book could be read: nothing shown can be stored, and nothing was changed.
    virtual bool IsBookReadable() const { return true; }
    // The search field's text: only the rows holding it are shown, on either side; empty shows
    // every row.
    virtual void SetFilterText(const QString& text) { static_cast<void>(text); }
    // The keyboard back to the list.
    virtual void FocusList() {}
    // A file dropped on the window: whether the view takes a file of this name, and taking it
    // (after the drop has ended, so that no dialog holds up the program it came from).
    virtual bool CanOpenDroppedFile(const QString& path) const {
        static_cast<void>(path);
        return false;
    }
    virtual void OpenDroppedFile(const QString& path) { static_cast<void>(path); }
};

// What the view asks of the main window.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // The menu, toolbar and accelerator commands the view handles.
    virtual framework::CommandSet& Commands() = 0;
    // The view the side commands and the closing question go to.
    virtual void SetView(MainView* view) = 0;
    // Enables or grays Apply in the menu and on the toolbar.
    virtual void EnableApply(bool enable) = 0;
    // The pane the view writes its row count into.
    virtual void SetRowCountText(const QString& text) = 0;
    // A state of the book the message pane shows while the window is idle, in place of the idle
    // text; empty brings the idle text back.
    virtual void SetStatusText(const QString& text) { static_cast<void>(text); }
    // The window's title, as a printed page names its program.
    virtual QString WindowTitle() const = 0;
};
