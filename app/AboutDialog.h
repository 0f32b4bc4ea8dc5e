#pragma once

#include "framework/ModalDialog.h"

namespace platform {
class LanguageResources;
}

// Dialog 100: the program's icon, its name, its version and OK.
class CAboutDlg : public framework::ModalDialog {
public:
    static constexpr int kDialogId = 100;
    static constexpr const char* kVersionText = "Version 1.30";

    CAboutDlg(const platform::LanguageResources& resources, QWidget* parent = nullptr);
};
