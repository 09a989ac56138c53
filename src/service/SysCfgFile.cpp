/*
 * Owns one local sys.cfg. Build writes the text and reads it back into FData, so Data holds the
 * bytes that are on disk. The destructor removes the file.
 */
#include "service/SysCfgFile.h"

#include "service/SysCfgCheck.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

TSysCfgFile::TSysCfgFile(QString path) : FPath(std::move(path)) {}

TSysCfgFile::~TSysCfgFile()
{
    // Removed however the write ended, so no number or MAC file stays on the computer.
    QFile::remove(FPath);
}

QString TSysCfgFile::Build(const QString &mac, const QString &kktNum)
{
    // Cleared first, so after a failed Build, Data is empty rather than holding an earlier file.
    FData.clear();
    QFile::remove(FPath);
    QFile out(FPath);
    const QByteArray text = TSysCfgCheck::SysCfgText(mac, kktNum);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size() || !out.flush())
        return u"Не удается создать файл "_s + FPath + u"\r\n\r\n"_s + out.errorString();
    out.close();
    QFile in(FPath);
    if (!in.open(QIODevice::ReadOnly))
        return u"Не удается открыть файл "_s + FPath + u"\r\n\r\n"_s + in.errorString();
    FData = in.readAll();
    return {};
}

QString TSysCfgFile::TargetPath()
{
    return u"/base/sys/sys.cfg"_s;
}
