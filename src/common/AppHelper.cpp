#include "common/AppHelper.h"

#include "common/CommonHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

QString TAppHelper::CalcMac(qint64 FactoryNum)
{
    // Negative numbers show as their 64-bit two's complement.
    const QString hex = QString::number(static_cast<quint64>(FactoryNum), 16).toUpper().rightJustified(6, QLatin1Char('0'));
    return QStringLiteral("70:B3:D5:") + hex.mid(hex.size() - 6, 2) + QLatin1Char(':') + hex.mid(hex.size() - 4, 2)
           + QLatin1Char(':') + hex.right(2);
}

QString TAppHelper::GetProductVersion()
{
    const QStringList parts = QStringLiteral(ZORV_PROJECT_VERSION).split(QLatin1Char('.'));
    const auto number = [&](qsizetype i) { return i < parts.size() ? parts[i].toInt() : 0; };
    return QString::number(number(0)) + QLatin1Char('.') + QString::number(number(1));
}

bool TAppHelper::CheckAccessWriteToDir(const QString &DirName)
{
    if (DirName.isEmpty() || !QFileInfo(DirName).isDir())
        return false;
    // A file of our own: a "temp.txt" someone keeps there is not ours to
    // truncate and delete.
    QTemporaryFile probe(QDir(DirName).filePath(QStringLiteral("temp.XXXXXX.txt")));
    return probe.open(); // removed again when the probe goes
}

bool TAppHelper::RSDelay(QSerialPort *Hand, int Par, int interval)
{
    return TCommonHelper::RSDelay(Hand, Par, interval);
}
