#pragma once

#include <QByteArrayView>
#include <QString>

// The encoding of a text file from outside the program. What the program
// writes is UTF-8; the Windows tools of the register write Windows-1251; a
// UTF-8 file edited by hand may have picked up a few stray bytes.
//
// The decision is taken for the whole file, never byte by byte: a file is
// UTF-8 when more than half of its bytes above 0x7F belong to well-formed
// UTF-8 sequences (two to four bytes, no overlong forms, no surrogates,
// nothing above U+10FFFF), and Windows-1251 otherwise. Russian text in
// Windows-1251 almost never forms such sequences (a capital letter would
// have to be followed by "ё", "№" or a quotation mark), while a UTF-8 file
// with a few stray bytes still has nearly all of them in sequences. A file
// of ASCII only is UTF-8.
class TTextEncoding
{
public:
    enum class TKind
    {
        Utf8,
        Win1251,
    };

    static TKind Detect(QByteArrayView bytes);
    // Whether every byte above 0x7F belongs to a well-formed UTF-8 sequence.
    static bool IsUtf8(QByteArrayView bytes);
    // UTF-8 with each stray byte replaced by U+FFFD, or Windows-1251.
    static QString Decode(QByteArrayView bytes, TKind kind);
};
