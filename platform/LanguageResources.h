#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// The program's resource texts: menus, dialog titles and labels, string resources and tool tips.
// The base texts (Japanese) ship inside the program as a Qt resource; a language resource file
// named "brevLC" in the program's folder, when present, replaces the base texts it holds, and keys
// that it lacks keep their base text.
//
// File format (base and language files alike):
//   - UTF-8 text; a byte order mark at the start is skipped. Lines end with LF; a CR before the LF
//     is dropped.
//   - Blank lines, and lines whose first non-blank character is '#', are ignored.
//   - Every other line is key=value. The key is the text before the first '=', with blanks around
//     it dropped; it is made of ASCII letters, digits and "/_.-". The value is everything after
//     the '=', taken as it stands (blanks included), with three escapes: "\n" a line break, "\t"
//     a tab, "\\" a backslash. Any other backslash sequence is a fault.
//   - A key given twice keeps its last value. An empty value is a text like any other.
//   - Reading stops at the first fault (bad UTF-8, a control character other than tab, a line
//     without '=', a bad key, a bad escape, a line over kMaxResourceLineBytes), and at
//     kMaxResourceFileBytes or kMaxResourceKeys: what came before is kept.
//
// Keys (ids are decimal):
//   menu/128/<i>           title of popup i of the main menu (positions from 0)
//   menu/128/<i>/<j>       title of the submenu at position j of popup i (separators count)
//   command/<id>           text of the menu item of command id, with its &-mnemonic and, after
//                          a tab, its accelerator text ("変更データの適用(&S)\tCtrl+S")
//   toolbar/<id>           tool tip of the toolbar button of command id
//   dialog/<id>/title      title of dialog template id
//   dialog/<id>/<control>  text of control id (label or button) in dialog template id; the
//                          About box (100) also has dialog/100/product and dialog/100/version
//   help/<name>            the help window's own texts: back, forward, home, and find (the find
//                          field's placeholder)
//   string/<id>            string resource id: 128 the document template string, 101 the row
//                          count pane ("PAGE"), 2000 the comment column title, 2001 the "no
//                          column" entry of the CSV mapping, 57345 the idle status text, 59137,
//                          59138, 59139, 59142 the caps, num, scroll and kana indicators
//
// The shape of menu 128 and of toolbar 128 is fixed and belongs to the main window; only texts
// vary by language.
namespace platform {

inline constexpr qsizetype kMaxResourceFileBytes = 1024 * 1024;
inline constexpr qsizetype kMaxResourceLineBytes = 16 * 1024;
inline constexpr qsizetype kMaxResourceKeys = 16 * 1024;

// Where the base texts live in the program's Qt resources, and the language file's name.
inline constexpr const char* kBaseTextsResource = ":/brevia/base/texts.ja.txt";
inline constexpr const char* kLanguageFileName = "brevLC";

// What one read of resource texts gave.
struct ResourceTextsRead {
    qsizetype keys = 0;       // key=value lines taken
    bool complete = false;    // the whole input was read without a fault
    qsizetype faultLine = 0;  // 1-based line at which reading stopped; 0 when complete
};

using ResourceTexts = QHash<QString, QString>;

// Reads resource-text bytes into `texts` (adding to and replacing what it holds).
ResourceTextsRead ParseResourceTexts(QByteArrayView bytes, ResourceTexts& texts);
// Reads a device up to kMaxResourceFileBytes; an unreadable device gives an empty, incomplete read.
ResourceTextsRead ReadResourceTexts(QIODevice& device, ResourceTexts& texts);
// Reads a regular file up to kMaxResourceFileBytes; false when it is missing or cannot be opened.
bool ReadResourceTextsFile(const QString& path, ResourceTexts& texts,
                           ResourceTextsRead* read = nullptr);

class LanguageResources {
public:
    // Replace the base texts. The result tells how far the input was read.
    ResourceTextsRead LoadBase(QByteArrayView bytes);
    ResourceTextsRead LoadBase(QIODevice& device);
    // False when the file (for example kBaseTextsResource) is missing or cannot be opened.
    bool LoadBaseFile(const QString& path, ResourceTextsRead* read = nullptr);

    // Replaces the language texts with the file at `path`. A missing file is not an error: the
    // result is false, the language texts are dropped and the base texts serve.
    bool LoadLanguageFile(const QString& path, ResourceTextsRead* read = nullptr);
    // The language file kLanguageFileName in `folder` (the program's folder).
    bool LoadLanguageFileFrom(const QString& folder, ResourceTextsRead* read = nullptr);
    // The language file beside the running program.
    bool LoadLanguageFileBesideProgram(ResourceTextsRead* read = nullptr);

    // True once a language file was found and read (even when it held a fault part way).
    bool HasLanguageFile() const { return m_hasLanguageFile; }

    // The language text of the key, else the base text, else the empty string.
    QString Text(const QString& key) const;
    bool Contains(const QString& key) const;
    // Every key of the base and of the language file, sorted.
    QStringList Keys() const;

    // Convenience for the key forms above.
    QString CommandText(int commandId) const;
    QString ToolTip(int commandId) const;
    QString DialogTitle(int dialogId) const;
    QString ControlText(int dialogId, int controlId) const;
    QString StringText(int stringId) const;
    // The control ids of a dialog that have a text, ascending, so that a dialog can set every
    // label and button it has without its own list.
    QList<int> ControlIds(int dialogId) const;

private:
    ResourceTexts m_base;
    ResourceTexts m_language;
    bool m_hasLanguageFile = false;
};

}  // namespace platform
