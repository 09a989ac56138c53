#pragma once

#include "common/TextEncoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An INI document kept in memory with the file's own layout: sections and keys
// stay in file order, comments and lines the program does not understand are
// written back untouched, and a key that was not changed keeps its original
// line. Section and key names are looked up ignoring case (as Windows INI
// files are); the spelling found in the file is kept.
//
// Reading is tolerant: UTF-8 with or without a byte order mark, or
// Windows-1251, decided for the whole file (TTextEncoding); CR LF or LF
// line ends, blank lines, comments starting with ';' or '#', lines without
// '=', white space around names and values. Of repeated sections or keys the
// first one wins. A missing file is an empty document. Only a regular file
// of at most MaxFileSize bytes is read (TWholeFile).
//
// Save() replaces the file atomically (a temporary file in the same directory
// renamed over the old one), so a failed or interrupted write leaves the old
// file as it was. It writes UTF-8, but a line of a UTF-8 file that held
// stray bytes goes back byte for byte as long as it is not changed, so a
// save never rewrites text it did not change. A path that exists but could
// not be loaded (not a regular file, too large) is never replaced.
class TIniFile
{
public:
    // Settings and registration files take a few kilobytes.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    explicit TIniFile(QString fileName = QString());

    const QString &FileName() const { return FFileName; }
    // The text of the last failed Load() or Save().
    const QString &ErrorText() const { return FErrorText; }

    bool Load();
    bool Save();

    // The document as text, and replacing it from text (no file involved).
    QString Text() const;
    void SetText(const QString &text);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const;

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Malformed or out-of-range numbers give the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // The length of a list kept in the same section as its items ("Count",
    // then the keys of each item). A stored count above the number of keys
    // the section holds describes items nobody wrote and is cut to that
    // number: missing items still read as defaults, but a list never grows
    // past the file that holds it.
    int ReadCount(const QString &section, const QString &key, int defaultValue) const;
    qint64 ReadInt64(const QString &section, const QString &key, qint64 defaultValue) const;
    // Any integer other than 0 is true; anything else gives the default.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // Accepts "." or "," as the decimal separator.
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;

    // A name that cannot be stored (empty, or holding '=', ']' or a line
    // break) is refused with false. Line breaks inside a value become spaces:
    // a value is always one line.
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, qint64 value);
    bool WriteBool(const QString &section, const QString &key, bool value); // "1" / "0"
    bool WriteFloat(const QString &section, const QString &key, double value);

    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);

private:
    // A line as read: its text, and its bytes when they were no valid
    // UTF-8 in a UTF-8 file (written back as they were).
    struct TRawLine
    {
        QString Text;
        QByteArray Bytes;
    };
    struct TLine
    {
        bool IsEntry = false;
        QString Name;
        QString Value;
        TRawLine Raw; // empty for a line written by us
    };
    struct TSection
    {
        bool HasHeader = false; // false only for the lines before the first header
        QString Name;
        TRawLine HeaderRaw;
        QList<TLine> Lines;
    };

    void Parse(const QByteArray &bytes, TTextEncoding::TKind encoding);
    // The document line by line, as it is written.
    QList<TRawLine> Lines() const;
    static bool IsBlank(const TLine &line);
    const TSection *FindSection(const QString &section) const;
    TSection *FindSection(const QString &section);
    const TLine *FindEntry(const QString &section, const QString &key) const;
    std::optional<QString> ReadValue(const QString &section, const QString &key) const;

    QString FFileName;
    QString FErrorText;
    QString FLineBreak = QStringLiteral("\n");
    QList<TSection> FSections;
};
