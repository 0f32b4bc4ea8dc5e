#include "framework/ControlColors.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace framework {

QColor ColorFromColorRef(std::uint32_t colorRef) {
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                  static_cast<int>((colorRef >> 16) & 0xFF));
}

void ApplyControlColors(QWidget* control, const QColor& text, const QColor& background) {
    if (control == nullptr) {
        return;
    }
    QPalette palette = QApplication::palette(control);
    if (text.isValid()) {
        // Edits draw with Text, labels with WindowText, buttons with ButtonText.
        for (QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            palette.setColor(role, text);
        }
    }
    if (background.isValid()) {
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
            palette.setColor(role, background);
        }
    }
    control->setAutoFillBackground(background.isValid());
    control->setPalette(palette);
}

}  // namespace framework
