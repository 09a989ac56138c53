#pragma once

#include "protocol/Json.h"

#include <QByteArrayView>

#include <string_view>
#include <vector>

// File contents travel as Base64 inside a JSON string; the protocol's writer
// escapes every solidus ("\/"), other writers need not. Documents hold such
// contents as binary values: decoded once as they come in, encoded as they
// leave, never as a second copy in text.
class TBase64Text
{
public:
    using TBytes = TJsonValue::binary_t;

    // Characters of the Base64 text of size bytes, padding included.
    static qsizetype PlainSize(qsizetype size) { return (size + 2) / 3 * 4; }
    // Bytes of the same text on the wire, escapes included.
    static qsizetype EscapedSize(const uchar *data, qsizetype size);
    // Writes the escaped text of whole groups of three bytes, or of the last
    // bytes with padding; out needs room for 8 characters per 3 bytes.
    // Returns the end of what it wrote.
    static char *EncodeEscaped(const uchar *data, qsizetype size, char *out);
    // The bytes of a JSON string's text (between its quotes) holding Base64.
    // The solidus may be escaped or not; other escapes (rare) are resolved
    // on a slower path. Nothing unless the string's value is exactly the
    // Base64 of the bytes (padded, no stray bits, no line breaks), so a
    // document read this way holds the same value.
    static bool DecodeJsonText(std::string_view text, TBytes &out);
};

// Where a long string member of the top-level object lies in JSON text: the
// characters between its quotes. Found by a scan that skips strings whole,
// much faster than parsing them. Empty when the text has no such member.
std::string_view FindTopLevelString(QByteArrayView json, std::string_view name);

// A document as the frame body it becomes: the text with its binary values
// left out, and those values encoded as the body is written out piece by
// piece, so a large file is never held as text.
class TJsonWireText
{
public:
    TJsonWireText(const TJsonValue &value, TJsonStyle style);

    qsizetype Size() const { return FSize; }
    // Whether the text is valid UTF-8 (encoded contents always are).
    bool IsValidUtf8() const { return QByteArrayView(FText).isValidUtf8(); }
    // Writes the next bytes of the body into out; 0 once all are written.
    qsizetype Fill(char *out, qsizetype capacity);

private:
    std::vector<TJsonBinarySpot> FSpots; // filled while FText is made
    std::string FText;
    qsizetype FSize = 0;
    std::size_t FTextAt = 0;
    std::size_t FSpot = 0;
    qsizetype FBinaryAt = 0;
    std::string FHeld; // a group encoded for a piece too small to take it
    std::size_t FHeldAt = 0;
};
