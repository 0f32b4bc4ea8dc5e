#pragma once

#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

// Files read and written byte for byte, as the book's own code sees them.
namespace testsupport {

// A file that cannot be read reads as empty; the caller decides whether that fails the test.
std::string ReadBytes(const std::string& path);
// Replaces the file's contents; false when it could not be written whole.
bool WriteBytes(const std::string& path, std::string_view bytes);

// The same for Qt paths, where a file that cannot be opened or written fails the running test.
QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// Replaces `to` with a copy of `from`.
void CopyFile(const QString& from, const QString& to);

// The permission bits of a file (links followed), or -1 when it cannot be stat'ed.
int ModeOf(const std::string& path);
int ModeOf(const QString& path);

}  // namespace testsupport
