/*
 * Builds the sys.cfg text and its check value: the MD5 of the colon-less MAC followed by the
 * number, with each 4-byte group reversed, goes into the file's "md5" line.
 */
#include "service/SysCfgCheck.h"

#include "common/CommonHelper.h"

#include <QCryptographicHash>

QString TSysCfgCheck::CalcSysCfgMd5(const QString &mac, const QString &kktNum)
{
    QString macDigits = mac;
    macDigits.remove(QLatin1Char(':'));
    const QByteArray digest =
        QCryptographicHash::hash(TCommonHelper::TextToWin1251(macDigits + kktNum), QCryptographicHash::Md5);
    QByteArray ordered;
    ordered.reserve(digest.size());
    // Reverses each 4-byte group: bytes 0,1,2,3 are appended as 3,2,1,0, then 7,6,5,4, and so on.
    // An MD5 digest is always 16 bytes, so word + i stays inside it.
    for (qsizetype word = 0; word < digest.size(); word += 4)
        for (qsizetype i = 3; i >= 0; --i)
            ordered.append(digest.at(word + i));
    return QString::fromLatin1(ordered.toHex());
}

QByteArray TSysCfgCheck::SysCfgText(const QString &mac, const QString &kktNum)
{
    const QString text = QStringLiteral("{\r\n\"mac\":\"%1\",\r\n\"num\":\"%2\",\r\n\"md5\":\"%3\"\r\n}\r\n")
                             .arg(mac, kktNum, CalcSysCfgMd5(mac, kktNum));
    return TCommonHelper::TextToWin1251(text);
}
