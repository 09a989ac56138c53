// Base64, Base36, URL encoding, SHA-256 digests and writing bytes to a file.
#include "common/CommonHelper.h"

#include <QCryptographicHash>
#include <QFile>
#include <QIODevice>

namespace {

// Negative sentinels keep padding and skipped characters apart from the digit values 0..63.
constexpr int Base64Padding = -1;
constexpr int Base64Foreign = -2;

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return c == '=' ? Base64Padding : Base64Foreign;
}

const char Base36Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

} // namespace

QByteArray TCommonHelper::EncodeBase64(const QByteArray &Str)
{
    return Str.toBase64();
}

// A sequential device cannot seek, so it is read from its current position onwards. A seekable
// device that fails to seek gives an empty result.
QByteArray TCommonHelper::EncodeBase64(QIODevice *Data)
{
    if (!Data || (!Data->isSequential() && !Data->seek(0)))
        return {};
    return Data->readAll().toBase64();
}

QByteArray TCommonHelper::DecodeBase64(const QByteArray &Str)
{
    QByteArray decoded;
    decoded.reserve(Str.size() / 4 * 3);
    int group[4];
    int filled = 0;
    for (const char c : Str) {
        const int value = Base64Value(c);
        if (value == Base64Foreign)
            continue;
        group[filled++] = value;
        if (filled < 4)
            continue;
        // A full group yields up to three bytes, and a '=' in the third or fourth slot ends
        // decoding after one or two of them. For "TWE=", the values 19, 22 and 4 give 19<<2 |
        // 22>>4 = 77 and (22&15)<<4 | 4>>2 = 97; then the padding stops the loop, and nothing
        // after it is read.
        filled = 0;
        if (group[0] == Base64Padding || group[1] == Base64Padding)
            break; // padding this early carries nothing
        decoded += char((group[0] << 2) | (group[1] >> 4));
        if (group[2] == Base64Padding)
            break;
        decoded += char(((group[1] & 0x0F) << 4) | (group[2] >> 2));
        if (group[3] == Base64Padding)
            break;
        decoded += char(((group[2] & 0x03) << 6) | group[3]);
    }
    return decoded;
}

void TCommonHelper::DecodeBase64(const QByteArray &Base64Str, QIODevice *DecodedDataStream)
{
    // A null stream makes this do nothing. Otherwise the decoded bytes are written at the stream's
    // current position.
    if (DecodedDataStream)
        DecodedDataStream->write(DecodeBase64(Base64Str));
}

// Text goes through UTF-8 and is broken into lines of 76 characters, joined by CRLF with none
// after the last line: 100 encoded characters give 76, then CRLF, then 24.
QString TCommonHelper::EncodeBase64Ex(const QString &S)
{
    const QByteArray encoded = S.toUtf8().toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        if (at > 0)
            lines += "\r\n";
        lines += encoded.mid(at, 76);
    }
    return QString::fromLatin1(lines);
}

QString TCommonHelper::DecodeBase64Ex(const QString &S)
{
    // The lenient decoder skips CR and LF as foreign characters, so the line breaks added by
    // EncodeBase64Ex read back without harm.
    return QString::fromUtf8(DecodeBase64(S.toLatin1()));
}

QString TCommonHelper::EncodeBase36(qint64 Value)
{
    if (Value < 0)
        return {};
    QString digits;
    // The do-while emits a digit for 0 too, giving "0". For 71, the loop gives 71 % 36 = 35 ('Z')
    // and then 1, so the result is "1Z".
    do {
        digits.prepend(QLatin1Char(Base36Digits[Value % 36]));
        Value /= 36;
    } while (Value > 0);
    return digits;
}

qint64 TCommonHelper::DecodeBase36(const QString &Value)
{
    // Horner's scheme gives every character its weight 36^position; a
    // character outside the digits counts as 0.
    qint64 result = 0;
    for (const QChar ch : Value) {
        const char16_t c = ch.unicode();
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'Z')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 10;
        // Overflow in either step yields 0; thirteen 'Z' characters already exceed the qint64
        // range. Lower-case letters read the same as capitals, although EncodeBase36 only writes
        // capitals.
        if (__builtin_mul_overflow(result, qint64(36), &result) || __builtin_add_overflow(result, qint64(digit), &result))
            return 0;
    }
    return result;
}

QString TCommonHelper::URLEncode(const QString &s)
{
    static const char Hex[] = "0123456789ABCDEF";
    QString encoded;
    for (const char byte : s.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        // Letters, digits and - . / : _ ~ pass through. Every other UTF-8 byte, space included,
        // becomes %XX with upper-case hex, so a space is %20 and '+' is %2B.
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                          || c == '.' || c == '/' || c == ':' || c == '_' || c == '~';
        if (kept) {
            encoded += QLatin1Char(char(c));
        } else {
            encoded += QLatin1Char('%');
            encoded += QLatin1Char(Hex[c >> 4]);
            encoded += QLatin1Char(Hex[c & 0x0F]);
        }
    }
    return encoded;
}

QByteArray TCommonHelper::CreateHash(const QByteArray &S)
{
    // All three digest forms go through CreateHashAsBinStr, so an empty input gives an empty
    // result in each of them.
    return CreateHashAsHexStr(S);
}

QByteArray TCommonHelper::CreateHashAsHexStr(const QByteArray &S)
{
    return CreateHashAsBinStr(S).toHex();
}

QByteArray TCommonHelper::CreateHashAsBinStr(const QByteArray &S)
{
    if (S.isEmpty())
        return {};
    return QCryptographicHash::hash(S, QCryptographicHash::Sha256);
}

bool TCommonHelper::SaveStrToFile(const QByteArray &S, const QString &FileName, QString *ErrorText)
{
    QFile file(FileName);
    // The file is truncated before writing. Success needs a full write, a flush and a close
    // without error; on failure, whatever was written stays on disk.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(S) == S.size() && file.flush()) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    if (ErrorText)
        *ErrorText = file.errorString();
    return false;
}
