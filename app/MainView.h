#pragma once

// What the main window asks of its view: the view is built on this layer, so the window knows it
// only through this.
// The view's display modes, as the window passes them.
inline constexpr int kModeAll = 0;
inline constexpr int kModeMail = 1;
inline constexpr int kModePc = 2;

class MainView {
public:
    virtual ~MainView() = default;

    // The rows shown back into their side's working copy; false when the copy was not written.
    virtual bool StoreList() = 0;
    // 1 when the columns were rebuilt for the mode, 0 when it was shown already.
    virtual int SetDisplayMode(int mode) = 0;
    virtual void ReloadSide(int mode) = 0;
    virtual void SetDisplayModeShown(int mode) = 0;
    // Asked before the window closes; false keeps it open.
    virtual bool ConfirmSaveOnClose() = 0;
};
