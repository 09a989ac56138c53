#pragma once

#include "protocol/TransferLimits.h"

#include <QByteArray>
#include <QString>

// The files the service page uploads into the register: their fixed names,
// where they go, and reading them whole before anything is sent.
class TUploadFiles
{
public:
    static inline const QString FirmwareName = QStringLiteral("740RU300.bin");
    static inline const QString WiFiName1 = QStringLiteral("8266WFB1.bin");
    static inline const QString WiFiName2 = QStringLiteral("8266WFB2.bin");
    // One request carries the whole file in Base64; anything larger than
    // the link's frames take is refused before sending.
    static constexpr qint64 MaxFileSize = TTransferLimits::MaxFileSize;

    // A file field as typed: trimmed, without double quotes.
    static QString CleanPath(const QString &text);
    // The name part of a local path.
    static QString FileName(const QString &path);
    // Whether the name part is the fixed name (case ignored).
    static bool HasName(const QString &path, const QString &fixedName);

    // Firmware and Wi-Fi images: "/ext/bin/" + the name as written.
    static QString BinTarget(const QString &path);
    // Logo: "/base/pic/" + the name in lower case.
    static QString LogoTarget(const QString &path);
    // Empty when the logo's name is acceptable: 8.3 and ".bmp".
    static QString LogoNameError(const QString &path);

    // "Не найден файл" with the path when there is no such file; empty otherwise.
    static QString MissingFileError(const QString &path);
    // Reads the whole file. Empty result: data holds every byte of it.
    // Otherwise the reason, for a missing, unreadable or empty file, or one
    // that is too large or no regular file (TWholeFile); openError starts
    // the text of an unreadable one.
    static QString ReadWhole(const QString &path, const QString &openError, QByteArray &data);
};
