#pragma once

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
// Reading is tolerant: UTF-8 with or without a byte order mark (a file that
// is no valid UTF-8 is read as Windows-1251), CR LF or LF
// line ends, blank lines, comments starting with ';' or '#', lines without
// '=', white space around names and values. Of repeated sections or keys the
// first one wins. A missing file is an empty document.
//
// Save() replaces the file atomically (a temporary file in the same directory
// renamed over the old one), so a failed or interrupted write leaves the old
// file as it was.
class TIniFile
{
public:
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
    struct TLine
    {
        bool IsEntry = false;
        QString Name;
        QString Value;
        QString Raw; // the line as read; empty for a line written by us
    };
    struct TSection
    {
        bool HasHeader = false; // false only for the lines before the first header
        QString Name;
        QString HeaderRaw;
        QList<TLine> Lines;
    };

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
