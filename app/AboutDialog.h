#pragma once

#include "framework/ModalDialog.h"

namespace platform {
class LanguageResources;
}

// Dialog 100: the program's icon, its name, its version, the Qt it runs on, its copyright and
// licence, and OK.
class CAboutDlg : public framework::ModalDialog {
public:
    static constexpr int kDialogId = 100;
    static constexpr const char* kVersionText = "Version 1.30";
    // Names and a licence's name, the same in every language.
    static constexpr const char* kCopyrightText =
        "Copyright \u00A9 2026-2027 the Brevia developers";
    static constexpr const char* kLicenceText = "MIT License";

    CAboutDlg(const platform::LanguageResources& resources, QWidget* parent = nullptr);
};
