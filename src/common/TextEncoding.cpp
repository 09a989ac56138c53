#include "common/TextEncoding.h"

#include "common/CommonHelper.h"

#include <QByteArray>

namespace {

struct TByteCount
{
    qsizetype High = 0;        // bytes above 0x7F
    qsizetype InSequences = 0; // of these, the ones in well-formed UTF-8 sequences
};

// The length of the well-formed UTF-8 sequence that starts at bytes[at]
// (2 to 4), or 0 when none does.
int SequenceLength(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return i < bytes.size() ? uchar(bytes[i]) : uchar(0); };
    const uchar lead = byte(at);
    int length = 0;
    uchar secondLow = 0x80; // the second byte's range narrows for some leads
    uchar secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0; // overlong below
        if (lead == 0xED)
            secondHigh = 0x9F; // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90; // overlong below
        if (lead == 0xF4)
            secondHigh = 0x8F; // beyond U+10FFFF above
    } else {
        return 0;
    }
    if (byte(at + 1) < secondLow || byte(at + 1) > secondHigh)
        return 0;
    for (int i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

TByteCount CountHighBytes(QByteArrayView bytes)
{
    TByteCount count;
    for (qsizetype at = 0; at < bytes.size();) {
        if (uchar(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const int length = SequenceLength(bytes, at);
        count.High += length > 0 ? length : 1;
        count.InSequences += length;
        at += length > 0 ? length : 1;
    }
    return count;
}

} // namespace

TTextEncoding::TKind TTextEncoding::Detect(QByteArrayView bytes)
{
    const TByteCount count = CountHighBytes(bytes);
    return count.InSequences * 2 > count.High || count.High == 0 ? TKind::Utf8 : TKind::Win1251;
}

bool TTextEncoding::IsUtf8(QByteArrayView bytes)
{
    const TByteCount count = CountHighBytes(bytes);
    return count.InSequences == count.High;
}

QString TTextEncoding::Decode(QByteArrayView bytes, TKind kind)
{
    return kind == TKind::Utf8 ? QString::fromUtf8(bytes) : TCommonHelper::Win1251ToText(bytes.toByteArray());
}
