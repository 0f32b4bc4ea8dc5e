#pragma once

#include <QString>

// What a file dropped on the main window is to the editor, by its name alone: a CSV file to
// import into the mail side (the extension the CSV import takes), a data file to import in place
// of the book ("dat" or "DAT"), or nothing the editor takes.
enum class DroppedFileKind { None, Csv, DataFile };

DroppedFileKind KindOfDroppedFile(const QString& path);
