#include "DataSpellings.h"

namespace {

QByteArray Escaped(const QByteArray &base64)
{
    return QByteArray(base64).replace("/", "\\/");
}

// Every member on a line of its own, spaces around the colons, tabs and
// CR LF between.
QByteArray Indented(const QByteArray &members)
{
    QByteArray text;
    bool inString = false;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const char ch = members[i];
        if (ch == '"' && (i == 0 || members[i - 1] != '\\'))
            inString = !inString;
        if (!inString && ch == ',')
            text += ",\r\n\t";
        else if (!inString && ch == ':')
            text += " :  ";
        else
            text += ch;
    }
    return text;
}

} // namespace

QList<TDataSpelling> DataSpellings(const QByteArray &members, const QByteArray &contents)
{
    const QByteArray plain = contents.toBase64();
    // The first letter and the padding as \u escapes, the first solidus
    // escaped, the rest as they are.
    QByteArray rare = plain;
    rare.replace(0, 1, "\\u00" + QByteArray::number(uchar(plain[0]), 16).rightJustified(2, '0'));
    if (rare.endsWith('='))
        rare.replace(rare.size() - 1, 1, "\\u003D");
    if (const qsizetype slash = rare.indexOf('/'); slash >= 0)
        rare.replace(slash, 1, "\\/");
    // Lines of 76 characters as MIME writes them, short contents broken once.
    const qsizetype line = qMin<qsizetype>(76, plain.size() / 2);
    QByteArray wrapped;
    for (qsizetype at = 0; at < plain.size(); at += line)
        wrapped += plain.mid(at, line) + (at + line < plain.size() ? "\\n" : "");
    return {
        {"solidus escaped, compact, Data last", "{" + members + ",\"Data\":\"" + Escaped(plain) + "\"}"},
        {"solidus as it is, compact", "{" + members + ",\"Data\":\"" + plain + "\"}"},
        {"Data first, indented", "{\r\n\t\"Data\" :  \"" + plain + "\",\r\n\t" + Indented(members) + "\r\n}"},
        {"Data in the middle, a decoy Data nested",
         "{\"nested\":{\"Data\":\"QUJD\"}, \"Data\": \"" + Escaped(plain) + "\" ,\n  " + members + "}"},
        {"characters as \\u escapes", "{" + members + ",\"Data\":\"" + rare + "\"}"},
        {"line breaks in the value", "{" + members + ",\"Data\":\"" + wrapped + "\"}", true},
    };
}

QByteArray SpellingContents(qsizetype size)
{
    QByteArray contents(size, Qt::Uninitialized);
    quint32 state = 740;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Every fourth byte 0xFF: Base64 full of '/'.
        contents[i] = i % 4 == 0 ? char(0xFF) : char(state >> 16);
    }
    return contents;
}
