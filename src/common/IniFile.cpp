/*
 * Keeps an INI file as a list of sections, each holding its lines in file order. Saving therefore
 * reproduces comments, blank lines and untouched entries as they were read. Load reads the whole
 * file, strips a UTF-8 byte order mark and passes the bytes to Parse. Save and Text rebuild the
 * output through Lines, which reuses a line's raw text unless a write cleared it. Section and key
 * lookups ignore case and take the first match, and writes change only the in-memory model until
 * Save is called.
 */
#include "common/IniFile.h"

#include "common/WholeFile.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Section names and key names are both compared without regard to case.
bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A key name must read back as the same key: no '=', no line break, and no
// first character that would make the line a comment or a section header.
bool IsStorableKey(const QString &key)
{
    if (key.isEmpty() || key.contains(QLatin1Char('=')) || HasLineBreak(key))
        return false;
    const QChar first = key.front();
    return first != QLatin1Char(';') && first != QLatin1Char('#') && first != QLatin1Char('[');
}

bool IsStorableSection(const QString &section)
{
    // ']' is forbidden because Parse ends a section name at the first ']'.
    return !section.isEmpty() && !section.contains(QLatin1Char(']')) && !HasLineBreak(section);
}

QString OneLine(QString value)
{
    // CRLF is replaced first so that the pair becomes one space rather than two.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

TIniFile::TIniFile(QString fileName) : FFileName(std::move(fileName)) {}

bool TIniFile::Load()
{
    FErrorText.clear();
    // A missing file is not an error: the model becomes empty and Load returns true.
    if (!QFile::exists(FFileName)) {
        FSections.clear();
        return true;
    }
    QByteArray bytes;
    // Any status other than Read fails the load before Parse runs, so the sections already loaded
    // stay as they were.
    if (TWholeFile::Read(FFileName, MaxFileSize, bytes, FErrorText) != TWholeFile::TStatus::Read)
        return false;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Files written by the Windows tools of the register are in the ANSI
    // code page; they are read as such and saved as UTF-8.
    Parse(bytes, TTextEncoding::Detect(bytes));
    return true;
}

bool TIniFile::Save()
{
    FErrorText.clear();
    if (FFileName.isEmpty()) {
        FErrorText = QStringLiteral("No file name");
        return false;
    }
    if (QFile::exists(FFileName)) {
        // A non-empty refusal for the existing file stops the save before anything is written.
        FErrorText = TWholeFile::Refusal(FFileName, MaxFileSize);
        if (!FErrorText.isEmpty())
            return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly)) {
        FErrorText = file.errorString();
        return false;
    }
    const QByteArray lineBreak = FLineBreak.toLatin1();
    QByteArray bytes;
    for (const TRawLine &line : Lines())
        bytes += (line.Bytes.isEmpty() ? line.Text.toUtf8() : line.Bytes) + lineBreak;
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        FErrorText = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

QList<TIniFile::TRawLine> TIniFile::Lines() const
{
    QList<TRawLine> lines;
    for (const TSection &section : FSections) {
        // A header created by WriteString has no raw text and is rebuilt as "[Name]".
        if (section.HasHeader)
            lines.append(section.HeaderRaw.Text.isEmpty()
                             ? TRawLine{.Text = QLatin1Char('[') + section.Name + QLatin1Char(']'), .Bytes = {}}
                             : section.HeaderRaw);
        for (const TLine &line : section.Lines)
            lines.append(line.IsEntry && line.Raw.Text.isEmpty()
                             ? TRawLine{.Text = line.Name + QLatin1Char('=') + line.Value, .Bytes = {}}
                             : line.Raw);
    }
    return lines;
}

QString TIniFile::Text() const
{
    QString text;
    for (const TRawLine &line : Lines())
        text += line.Text + FLineBreak;
    return text;
}

void TIniFile::SetText(const QString &text)
{
    // SetText replaces the whole model, and the line break is detected again from the given text.
    Parse(text.toUtf8(), TTextEncoding::TKind::Utf8);
}

void TIniFile::Parse(const QByteArray &bytes, TTextEncoding::TKind encoding)
{
    FSections.clear();
    // A single CRLF anywhere makes the whole file save with CRLF, so mixed line breaks come out
    // uniform.
    FLineBreak = bytes.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");

    QByteArray normalized = bytes;
    normalized.replace("\r\n", "\n");
    normalized.replace('\r', '\n');
    QList<QByteArray> lines = normalized.split('\n');
    // Example: "a\nb\n" splits into "a", "b", "" and loses the empty last item. Empty input splits
    // into one empty item, which is removed, leaving no lines.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the break after the last line ends it, it starts no new one

    // This unnamed leading section holds the lines before the first header; it is dropped at the
    // end if it stays empty.
    FSections.append(TSection());
    for (const QByteArray &lineBytes : lines) {
        // Each line decoded on its own: a stray byte cannot take a line
        // break with it, and the line keeps the bytes it cannot give back.
        const bool kept = encoding == TTextEncoding::TKind::Utf8 && !TTextEncoding::IsUtf8(lineBytes);
        const TRawLine rawLine{.Text = TTextEncoding::Decode(lineBytes, encoding),
                               .Bytes = kept ? lineBytes : QByteArray()};
        const QString &raw = rawLine.Text;
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            // Any '[' ... ']' line is a header; text after the ']' is ignored, and "[]" makes a
            // section with an empty name. A '[' with no ']' falls through as an ordinary line.
            if (close > 0) {
                TSection section;
                section.HasHeader = true;
                section.Name = trimmed.mid(1, close - 1).trimmed();
                section.HeaderRaw = rawLine;
                FSections.append(section);
                continue;
            }
        }
        TLine line;
        line.Raw = rawLine;
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        // A line starting with '=', ';' or '#' is never an entry; it is kept only as raw text.
        if (equals > 0 && !trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('#'))) {
            line.Name = trimmed.left(equals).trimmed();
            line.Value = trimmed.mid(equals + 1).trimmed();
            line.IsEntry = !line.Name.isEmpty();
        }
        FSections.back().Lines.append(line);
    }
    if (FSections.front().Lines.isEmpty())
        FSections.removeFirst();
}

bool TIniFile::IsBlank(const TLine &line)
{
    // Comments do not count as blank; only non-entry lines that are empty or whitespace-only do.
    return !line.IsEntry && line.Raw.Text.trimmed().isEmpty();
}

const TIniFile::TSection *TIniFile::FindSection(const QString &section) const
{
    const QString name = section.trimmed();
    for (const TSection &candidate : FSections)
        if (candidate.HasHeader && SameName(candidate.Name, name))
            return &candidate;
    return nullptr;
}

TIniFile::TSection *TIniFile::FindSection(const QString &section)
{
    // The const_cast is sound because this overload runs only on a non-const object.
    return const_cast<TSection *>(std::as_const(*this).FindSection(section));
}

const TIniFile::TLine *TIniFile::FindEntry(const QString &section, const QString &key) const
{
    const TSection *found = FindSection(section);
    if (!found)
        return nullptr;
    const QString name = key.trimmed();
    // Only the first matching key is seen, so later duplicates are invisible to every read.
    for (const TLine &line : found->Lines)
        if (line.IsEntry && SameName(line.Name, name))
            return &line;
    return nullptr;
}

std::optional<QString> TIniFile::ReadValue(const QString &section, const QString &key) const
{
    const TLine *line = FindEntry(section, key);
    if (!line)
        return std::nullopt;
    return line->Value;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return FindEntry(section, key) != nullptr;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    for (const TSection &section : FSections)
        if (section.HasHeader && !names.contains(section.Name, Qt::CaseInsensitive))
            names.append(section.Name);
    return names;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList names;
    if (const TSection *found = FindSection(section))
        for (const TLine &line : found->Lines)
            if (line.IsEntry && !names.contains(line.Name, Qt::CaseInsensitive))
                names.append(line.Name);
    return names;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return ReadValue(section, key).value_or(defaultValue);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<QString> value = ReadValue(section, key);
    bool ok = false;
    // An empty, non-numeric or out-of-range value gives the default.
    const int number = value ? value->toInt(&ok) : 0;
    return ok ? number : defaultValue;
}

int TIniFile::ReadCount(const QString &section, const QString &key, int defaultValue) const
{
    const int count = ReadInteger(section, key, defaultValue);
    // A missing key returns the default without any cap.
    if (!ValueExists(section, key))
        return count;
    const TSection *found = FindSection(section);
    // FindSection cannot return null here, because ValueExists has just found the key in that
    // section.
    const auto keys = std::count_if(found->Lines.cbegin(), found->Lines.cend(),
                                    [](const TLine &line) { return line.IsEntry; });
    // The count is capped by the number of entries in the section, the count key included.
    // Example: Count=10 in a section of 4 entries gives 4.
    return int(std::min<qsizetype>(count, keys));
}

qint64 TIniFile::ReadInt64(const QString &section, const QString &key, qint64 defaultValue) const
{
    const std::optional<QString> value = ReadValue(section, key);
    bool ok = false;
    const qint64 number = value ? value->toLongLong(&ok) : 0;
    return ok ? number : defaultValue;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    const std::optional<QString> value = ReadValue(section, key);
    bool ok = false;
    // Only integers are accepted: "true" gives the default, while "2" gives true.
    const qint64 number = value ? value->toLongLong(&ok) : 0;
    return ok ? number != 0 : defaultValue;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    std::optional<QString> value = ReadValue(section, key);
    if (!value)
        return defaultValue;
    // A comma is read as the decimal point. Text that does not parse, or a non-finite number,
    // gives the default.
    value->replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = value->toDouble(&ok);
    return ok && std::isfinite(number) ? number : defaultValue;
}

bool TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (!IsStorableSection(sectionName) || !IsStorableKey(keyName))
        return false;
    // Line breaks become spaces and the value is trimmed, because Parse would trim it on reading
    // anyway.
    const QString stored = OneLine(value).trimmed();

    TSection *target = FindSection(sectionName);
    if (!target) {
        // A blank line between sections, as people write them by hand.
        if (!FSections.isEmpty()
            && (FSections.back().Lines.isEmpty() || !IsBlank(FSections.back().Lines.back())))
            FSections.back().Lines.append(TLine());
        TSection created;
        created.HasHeader = true;
        created.Name = sectionName;
        FSections.append(created);
        target = &FSections.back();
    }

    for (TLine &line : target->Lines) {
        if (line.IsEntry && SameName(line.Name, keyName)) {
            // The raw text is cleared only when the value changes, so rewriting an unchanged value
            // keeps its original line.
            if (line.Value != stored) {
                line.Value = stored;
                line.Raw = TRawLine();
            }
            return true;
        }
    }

    // New keys go after the last non-blank line, so the blank lines that
    // separate this section from the next one stay where they are.
    qsizetype at = target->Lines.size();
    // Example: for lines [a=1, blank, blank], at stops at 1 and the new entry goes right after
    // a=1.
    while (at > 0 && IsBlank(target->Lines[at - 1]))
        --at;
    TLine line;
    line.IsEntry = true;
    line.Name = keyName;
    line.Value = stored;
    target->Lines.insert(at, line);
    return true;
}

bool TIniFile::WriteInteger(const QString &section, const QString &key, qint64 value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    // FloatingPointShortest gives the shortest text that reads back as the same double, with '.'
    // as the separator, which ReadFloat accepts.
    return WriteString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    TSection *found = FindSection(section);
    if (!found)
        return;
    const QString name = key.trimmed();
    // Unlike the reads, this removes every matching entry, duplicates included.
    found->Lines.removeIf([&](const TLine &line) { return line.IsEntry && SameName(line.Name, name); });
}

void TIniFile::EraseSection(const QString &section)
{
    const QString name = section.trimmed();
    // Every section with that name is removed, duplicates included. The unnamed leading lines are
    // never touched, because they have no header.
    FSections.removeIf([&](const TSection &candidate) { return candidate.HasHeader && SameName(candidate.Name, name); });
}
