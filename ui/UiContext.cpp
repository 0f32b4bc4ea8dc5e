#include "ui/UiContext.h"

namespace ui {

MessageTexts UiContext::Texts() const {
    // Looked up in the language as it stands now: tests may change it.
    MessageTexts texts;
    texts.SetCatalogue(catalogue);
    texts.SetLanguageId(languageId);
    return texts;
}

}  // namespace ui
