/*
 * Saves and loads a registration record, together with the page's operation type, through an INI
 * file. Save loads the existing file first and fails if that load fails. It then writes the record
 * and the type, and saves. Load refuses a missing file, reads into a copy of the record and
 * commits the record and the type only after both the load and ReadFrom succeed. Each error text
 * begins with the file's name.
 */
#include "fiscal/RegFile.h"

#include "common/IniFile.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Section = u"RegistrationInfo"_s;
const QString OperTypeKey = u"RegOperType"_s;

// Only the file's own name is shown, not its folder, followed by a blank line and the error.
QString FileError(const QString &fileName, const QString &error)
{
    return QFileInfo(fileName).fileName() + u"\r\n\r\n"_s + error;
}

} // namespace

QString TRegFile::ProposedName(const QString &kktNum)
{
    // An empty factory number gives plain "RegInfo".
    return kktNum.isEmpty() ? u"RegInfo"_s : u"RegInfo_"_s + kktNum;
}

bool TRegFile::Save(const QString &fileName, const TKKTRegistrationInfo &record, TRegOperType operType,
                    QString &errorText)
{
    TIniFile ini(fileName);
    // A file that cannot be loaded stops the save before anything is written.
    if (!ini.Load()) {
        errorText = FileError(fileName, ini.ErrorText());
        return false;
    }
    record.WriteTo(ini);
    ini.WriteInteger(Section, OperTypeKey, operType);
    if (!ini.Save()) {
        errorText = FileError(fileName, ini.ErrorText());
        return false;
    }
    return true;
}

bool TRegFile::Load(const QString &fileName, TKKTRegistrationInfo &record, TRegOperType &operType,
                    QString &errorText)
{
    TIniFile ini(fileName);
    // A missing file would load as an empty one; anything else that is not
    // a regular file is refused by the loader with its own text.
    if (!QFileInfo::exists(fileName)) {
        errorText = FileError(fileName, u"Файл не найден"_s);
        return false;
    }
    // The copy keeps the caller's record whole when ReadFrom fails partway.
    TKKTRegistrationInfo loaded = record;
    if (!ini.Load() || !loaded.ReadFrom(ini, errorText)) {
        // The INI error text is preferred. When it is empty, the text set by ReadFrom is used.
        errorText = FileError(fileName, ini.ErrorText().isEmpty() ? errorText : ini.ErrorText());
        return false;
    }
    record = loaded;
    // Any stored value other than rotReregistration, and a missing key, reads as a registration.
    operType = ini.ReadInteger(Section, OperTypeKey, rotRegistration) == rotReregistration ? rotReregistration
                                                                                            : rotRegistration;
    return true;
}
