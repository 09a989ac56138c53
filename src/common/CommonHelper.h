#pragma once

#include "common/DateTime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;
class QSerialPort;

// Stateless helpers. Text is QString; 8-bit strings (code-page data, digests,
// Base64) are QByteArray, where Russian text is in Windows-1251.
class TCommonHelper
{
public:
    TCommonHelper() = delete;

    // --- Splitting, joining, counting (CommonHelperText.cpp) ---------------
    static QStringList StrToArrays(const QString &str, const QString &r);
    static QString ArrayToStr(const QStringList &str, const QString &r);
    static int SubStrCount(const QString &Str, const QString &SubStr);
    static QString DeleteExtraSpace(const QString &S);
    static void Delete_CRLF_Suffix(QString &S);
    static QString TrimLeadingZeros(const QString &str);
    static QString ClonChar(QChar Symb, int Count);

    // --- Receipt-style layout on a line of PaperWidth characters -----------
    // Mode: "{L}", "{R}", "{C}", "{WL}", "{WR}", "{W}"; others leave S as is.
    static QString AlignStr(const QString &S, const QString &Mode, int PaperWidth);
    static QStringList WrapStr(const QString &Str, int PaperWidth);
    static QStringList WrapAndAlignStr(const QString &Str, const QString &Mode, int PaperWidth);

    // --- Numbers, versions, date and time ----------------------------------
    // Half away from zero, immune to representation noise (2.675 -> 2.68).
    static double ClassicRound(double Value, int Digits);
    // "a.b.c.d" -> a*10^12 + b*10^8 + c*10^4 + d; 0 when malformed.
    static qint64 VerToInt(const QString &VerStr);
    static qint64 DateTimeToUnix(TDateTime dtDate);
    static TDateTime UnixToDateTime(qint64 USec);
    static qint64 DateTimeMsToUnix(TDateTime dtDate);
    static TDateTime UnixToDateTimeMs(qint64 MSec);
    static TDateTime ParseDateTimeISO8601(const QByteArray &DateTimeStr);
    static int GetCurrentTimeZone();
    static TDateTime GetCurrentDateTimeUTC();
    static QString DecimalSeparator();
    static QString DateSeparator();
    static QString TimeSeparator();

    // --- Code pages (CommonHelperCodePages.cpp) ----------------------------
    static QString Win1251ToText(const QByteArray &bytes);
    // Characters Windows-1251 lacks become '?'.
    static QByteArray TextToWin1251(const QString &text);
    static QByteArray ASCIItoANSI(const QByteArray &S); // 866 -> 1251 letters
    static QByteArray ANSItoASCII(const QByteArray &S); // 1251 -> 866 letters
    static void AnsiToAMC100(QByteArray &s);
    static void AMC100ToAnsi(QByteArray &s);
    static QByteArray TranslitRus2Lat(const QByteArray &Str);
    static bool CheckRusSymb(const QByteArray &Str);

    // --- Encodings and digests (CommonHelperEncodings.cpp) ------------------
    static QByteArray EncodeBase64(const QByteArray &Str);
    // Reads the whole device from its start; empty for a missing device.
    static QByteArray EncodeBase64(QIODevice *Data);
    // Lenient: skips foreign characters, stops at padding, drops a final
    // incomplete group.
    static QByteArray DecodeBase64(const QByteArray &Str);
    static void DecodeBase64(const QByteArray &Base64Str, QIODevice *DecodedDataStream);
    static QString EncodeBase64Ex(const QString &S);
    static QString DecodeBase64Ex(const QString &S);
    static QString EncodeBase36(qint64 Value); // empty for a negative value
    static qint64 DecodeBase36(const QString &Value);
    static QString URLEncode(const QString &s); // UTF-8 bytes, percent-encoded
    // SHA-256; empty input gives an empty result.
    static QByteArray CreateHash(const QByteArray &S); // lower-case hex
    static QByteArray CreateHashAsHexStr(const QByteArray &S);
    static QByteArray CreateHashAsBinStr(const QByteArray &S); // 32 bytes
    static bool SaveStrToFile(const QByteArray &S, const QString &FileName, QString *ErrorText = nullptr);

    // --- Check digits and validators (CommonHelperValidators.cpp) ----------
    static QString CreateEan13CRCSym(const QString &BC);
    static void CreateEan13CRC(QString &BC);
    static bool CheckEan13CRC(const QString &BC);
    static bool IsEan13(const QString &BC);
    static QString CreateEan8CRCSym(const QString &BC);
    static void CreateEan8CRC(QString &BC);
    static bool CheckEan8CRC(const QString &BC);
    static bool IsEan8(const QString &BC);
    static QString CreateItf14CRCSym(const QString &BC);
    static void CreateItf14CRC(QString &BC);
    static bool CheckItf14CRC(const QString &BC);
    static bool CheckINN(const QString &inn);
    static bool CheckIP(const QString &IP);
    static bool CheckMAC(const QString &MAC);
    static bool IsInteger(const QString &Str);
    static bool IsInt64(const QString &Str);
    static bool IsCurrency(const QString &Str);
    static bool StrIsOnlyDigits(const QString &S);
    static bool StrIsOnlyHex(const QString &S);

    // --- Scanned and received codes (CommonHelperCodes.cpp) -----------------
    static QString CorrectEgaisMarkLayout(const QString &Mark);
    static QString CorrectMarkLayout(const QString &Mark);
    static long double ConvertBase80toBase10(const QString &Base80Value);
    static void ConvertUTF8Chars(QString &Str);
    static void ConvertUTF8Chars(QStringList &StrLst);
    static QByteArray CryptStr(const QByteArray &Str, const QByteArray &Password, bool Decode);
    static QString CryptStrEx(const QString &Str, const QString &Pass);

    // --- Operating system (CommonHelperSystem.cpp) -------------------------
    static QStringList GetComPortList();
    static QString FindFileInDirectory(const QString &DirName, const QString &FileName);
    // A named per-user lock: true when another holder has it.
    static bool CheckMutex(const QString &MutexName);
    // Takes the lock and returns its handle, 0 when someone holds it already.
    static qintptr SetMutex(const QString &MutexName);
    static void ReleaseMutex(qintptr Handle);
    static QString GetGUID();
    static QString GetComputerNetName();
    // Waits until Par bytes wait in the port's input queue or interval ms
    // have passed; true when they are there.
    static bool RSDelay(QSerialPort *Hand, int Par, int interval);
};
