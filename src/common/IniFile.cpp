#include "common/IniFile.h"

#include "common/CommonHelper.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>
#include <utility>

namespace {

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
    return !section.isEmpty() && !section.contains(QLatin1Char(']')) && !HasLineBreak(section);
}

QString OneLine(QString value)
{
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
    QFile file(FFileName);
    if (!file.exists()) {
        FSections.clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        FErrorText = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FErrorText = file.errorString();
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    // Files written by the Windows tools of the register are in the ANSI
    // code page; they are read as such and saved as UTF-8.
    if (decoder.hasError())
        text = TCommonHelper::Win1251ToText(bytes);
    SetText(text);
    return true;
}

bool TIniFile::Save()
{
    FErrorText.clear();
    if (FFileName.isEmpty()) {
        FErrorText = QStringLiteral("No file name");
        return false;
    }
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly)) {
        FErrorText = file.errorString();
        return false;
    }
    const QByteArray bytes = Text().toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        FErrorText = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

QString TIniFile::Text() const
{
    QString text;
    for (const TSection &section : FSections) {
        if (section.HasHeader)
            text += (section.HeaderRaw.isEmpty() ? QLatin1Char('[') + section.Name + QLatin1Char(']')
                                                 : section.HeaderRaw)
                    + FLineBreak;
        for (const TLine &line : section.Lines) {
            if (line.IsEntry && line.Raw.isEmpty())
                text += line.Name + QLatin1Char('=') + line.Value;
            else
                text += line.Raw;
            text += FLineBreak;
        }
    }
    return text;
}

void TIniFile::SetText(const QString &text)
{
    FSections.clear();
    FLineBreak = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");

    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the break after the last line ends it, it starts no new one

    FSections.append(TSection());
    for (const QString &raw : lines) {
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            if (close > 0) {
                TSection section;
                section.HasHeader = true;
                section.Name = trimmed.mid(1, close - 1).trimmed();
                section.HeaderRaw = raw;
                FSections.append(section);
                continue;
            }
        }
        TLine line;
        line.Raw = raw;
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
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
    return !line.IsEntry && line.Raw.trimmed().isEmpty();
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
    return const_cast<TSection *>(std::as_const(*this).FindSection(section));
}

const TIniFile::TLine *TIniFile::FindEntry(const QString &section, const QString &key) const
{
    const TSection *found = FindSection(section);
    if (!found)
        return nullptr;
    const QString name = key.trimmed();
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
    const int number = value ? value->toInt(&ok) : 0;
    return ok ? number : defaultValue;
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
    const qint64 number = value ? value->toLongLong(&ok) : 0;
    return ok ? number != 0 : defaultValue;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    std::optional<QString> value = ReadValue(section, key);
    if (!value)
        return defaultValue;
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
            if (line.Value != stored) {
                line.Value = stored;
                line.Raw.clear();
            }
            return true;
        }
    }

    // New keys go after the last non-blank line, so the blank lines that
    // separate this section from the next one stay where they are.
    qsizetype at = target->Lines.size();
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
    return WriteString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    TSection *found = FindSection(section);
    if (!found)
        return;
    const QString name = key.trimmed();
    found->Lines.removeIf([&](const TLine &line) { return line.IsEntry && SameName(line.Name, name); });
}

void TIniFile::EraseSection(const QString &section)
{
    const QString name = section.trimmed();
    FSections.removeIf([&](const TSection &candidate) { return candidate.HasHeader && SameName(candidate.Name, name); });
}
