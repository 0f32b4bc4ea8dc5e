#pragma once

#include <optional>

#include <QString>

class CAddrConfigView;

// The CSV import (command 32791): asks for a file, checks its extension and runs the field
// mapping, whose confirmation adds the chosen rows to the mail side. `chosen` skips the file
// dialog.
void ImportCsvFile(CAddrConfigView& view, const std::optional<QString>& chosen = std::nullopt);

// The text after the last "." of the file's name; none without a ".".
std::optional<QString> ExtensionOf(const QString& path);
// Whether the file's extension (after the last "." of its name) is exactly "csv" or "CSV".
bool HasCsvExtension(const QString& path);
