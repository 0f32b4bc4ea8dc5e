#pragma once

#include <cstdint>

#include <QString>

class QTranslator;

namespace platform {
class LanguageResources;
}

// The files that put the whole interface into one language: the program's language resource file
// and Qt's own translations (the standard buttons, the file and print dialogs).
namespace app {

// Folder below the program's data folder that holds one language resource file per language.
inline constexpr const char* kLanguageFilesFolder = "lang";

// The short name of a language as its files are named ("en", "zh_TW", "ja").
QString LanguageCode(std::uint32_t languageId);

// The language resource file start-up loads for the interface language: a "brevLC" in `folder`
// when there is one (an administrator's choice wins), else lang/brevLC.<code>.txt; empty for the
// Japanese edition without a brevLC, which runs on the built-in texts.
QString LanguageFileFor(const QString& folder, std::uint32_t languageId);

// Loads that file into `resources` (dropping the language texts they held); false when there was
// none to load.
bool LoadLanguageFileFor(platform::LanguageResources& resources, const QString& folder,
                         std::uint32_t languageId);

// Loads Qt's translations of the language from the system's Qt translations into `translator`;
// false when they are missing, and then Qt's own English texts serve.
bool LoadQtTranslations(QTranslator& translator, std::uint32_t languageId);

}  // namespace app
