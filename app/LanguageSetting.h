#pragma once

#include <cstdint>
#include <string>

// The interface language chosen at start-up: the "Language" value of the machine settings, or the
// user's own language when the settings are missing altogether.

// Sets `languageId` and returns 1 when a language name was found (always for missing settings),
// 0 when the settings exist without a "Language" value (which gives English).
int GetLanguageSetting(std::uint32_t& languageId);

// The ANSI code page of the machine: the "CodePage" value of the machine settings when it names
// a Windows ANSI code page the system can convert (874, 932, 936, 949, 950, 1250 to 1258), else
// the code page a system in the interface language runs with (932 Japanese, 950 Traditional
// Chinese, 1252 otherwise).
std::uint32_t GetCodePageSetting(std::uint32_t languageId);

// Whether a code page is one of the Windows ANSI code pages and can be converted here.
bool IsAnsiCodePage(std::uint32_t codePage);

// Reads the "InstallPath" value; 1 when it was read.
int GetInstallPath(std::string& path);

// The id of a language name, compared without regard to case; unknown names give 1033.
std::uint32_t LanguageIdFromName(const std::string& name);

// The language name chosen for a primary language id of the user's locale.
std::string LanguageNameForPrimary(unsigned primaryLanguage);
