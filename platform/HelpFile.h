#pragma once

#include <cstdint>
#include <string>

#include <QUrl>

// The program's help. The help path names a help file and a window, "<folder>/BREVIA.hlp>BrevM";
// the help shipped is one HTML page per interface language beside it,
// "<folder>/help/index.<language code>.html", and the English page "<folder>/help/index.html",
// which also serves every language without a page of its own. A page's topics are sections with
// the id "topic-<context id in decimal>". Showing the page is the interface's work: this only
// finds it.
namespace platform {

struct HelpPathParts {
    std::string file;    // "<folder>/BREVIA.hlp"
    std::string window;  // "BrevM"; empty when the path names none
};

// The window is what follows the last '>', unless a '/' follows it (then '>' is part of a name).
HelpPathParts SplitHelpPath(const std::string& helpPath);

// The absolute path of the HTML help beside the help file, in the language of `languageCode`
// ("de", "zh_TW") when it has a page, else the English page; empty when the help path is empty.
std::string HelpIndexPath(const std::string& helpPath, const std::string& languageCode = {});

// The page's URL at the section of the context id, or else of `fallbackContextId` (when not 0).
// A topic without a section, and context 0, open the page at its top. Empty (not valid) when the
// page is missing.
QUrl HelpTopicUrl(const std::string& helpPath, std::uint32_t contextId,
                  const std::string& languageCode = {}, std::uint32_t fallbackContextId = 0);

}  // namespace platform
