#pragma once

#include <QString>

class CAddrConfigView;

// The CSV import (command 32791): asks for a file, checks its extension and runs the field
// mapping, whose confirmation adds the chosen rows to the mail side.
void ImportCsvFile(CAddrConfigView& view);

// Whether the file's extension (after the last "." of its name) is exactly "csv" or "CSV".
bool HasCsvExtension(const QString& path);
