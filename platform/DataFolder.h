#pragma once

#include <string>

// Where the program's data files lie: the message catalogue, the language files and the help.
// In the build tree they sit beside the program; an installed program finds them under its prefix
// (<prefix>/share/brevia for <prefix>/bin/brevia), wherever that prefix was unpacked.
namespace platform {

// The folder that holds the catalogue "BrevMsg": `programFolder` itself when the catalogue lies
// there, else the data folder of the prefix above it when the catalogue lies there, else
// `programFolder` (the program then runs without its files, as it would beside them).
std::string DataFolderFor(const std::string& programFolder);

// DataFolderFor the running program's folder.
std::string ProgramDataFolder();

}  // namespace platform
