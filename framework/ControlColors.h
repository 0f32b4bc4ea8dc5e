#pragma once

#include <cstdint>

#include <QColor>

class QWidget;

// Per-control text and background colours, standing in for the colour handler of a dialog.
namespace framework {

// A COLORREF (0x00BBGGRR), the form in which the dialogs' colour marks are given.
QColor ColorFromColorRef(std::uint32_t colorRef);

// An invalid colour keeps the style's default for that part, so both invalid restores the control.
void ApplyControlColors(QWidget* control, const QColor& text, const QColor& background);

}  // namespace framework
