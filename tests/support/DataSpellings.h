#pragma once

#include <QByteArray>
#include <QList>

// One message carrying file contents in a "Data" member, spelt each way a
// JSON writer may spell it: the solidus escaped or not, the members in any
// order, any whitespace, characters of the value as \u escapes, a decoy
// "Data" deeper down. Each spelling's value decodes to the same bytes;
// those with a line break in the value are no exact Base64.
struct TDataSpelling
{
    const char *Name;
    QByteArray Text;
    bool LineBreak = false;
};

// members: the other members as JSON text ("\"result\":0,\"x\":[1]").
QList<TDataSpelling> DataSpellings(const QByteArray &members, const QByteArray &contents);

// Contents of size bytes holding every Base64 character, '/' above all, and
// padded at the end.
QByteArray SpellingContents(qsizetype size);
