/*
 * Holds the checks every file write goes through, whichever command asks. The path checks refuse
 * on the command context and return false. ContentRefusal only returns the refusal without acting,
 * so other callers can decide what to do with it. Write runs ContentRefusal, takes over the
 * identity when the system file is written, and stores the data. The path check must come before
 * Write, as WriteFile does it; Write does not repeat it.
 */
#include "emulator/FileWriteRules.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/RegisterFiles.h"
#include "emulator/UploadNames.h"

namespace {

bool IsSysCfg(const QString &path)
{
    return path.compare(TRegisterFiles::SysCfgPath(), Qt::CaseInsensitive) == 0;
}

bool IsConfigFile(const QString &path)
{
    // Folder compared without case, so "/BASE/CFG/a.json" is a configuration file too.
    return TRegisterFileSystem::FolderOf(path).compare(QLatin1String("/base/cfg"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool TFileWriteRules::InExistingFolder(TCommandContext &context, const QString &path, const QString &key)
{
    const TRegisterFileSystem &files = context.State.Files;
    const QString folder = TRegisterFileSystem::FolderOf(path);
    if (!files.FolderExists(folder)) {
        // When FolderOf yields no folder, the refusal names the whole path instead.
        context.Refuse(TRefusals::FolderNotFound(folder.isEmpty() ? path : folder));
        return false;
    }
    // A path whose last part is empty, or that names an existing folder, is refused as a bad
    // parameter named after `key`.
    if (TRegisterFileSystem::NameOf(path).isEmpty() || files.FolderExists(path)) {
        context.Refuse(TRefusals::BadParameter(key));
        return false;
    }
    return true;
}

bool TFileWriteRules::WritableName(TCommandContext &context, const QString &path, const QString &key)
{
    if (!InExistingFolder(context, path, key))
        return false;
    if (const std::optional<TRefusal> refusal = UploadNameRefusal(path)) {
        context.Refuse(*refusal);
        return false;
    }
    return true;
}

std::optional<TRefusal> TFileWriteRules::ContentRefusal(const TRegisterState &state, const QString &path,
                                                        const QByteArray &data)
{
    const QByteArray *existing = state.Files.Read(path);
    // The need is the difference in KiB. If the old file counts 3 and the new one 5, 2 KiB must be
    // free. A shrinking file gives a negative need.
    const qint64 neededKiB =
        TRegisterFileSystem::KiB(data.size()) - TRegisterFileSystem::KiB(existing ? existing->size() : 0);
    // Space is checked first, so an oversized sys.cfg is refused for space before its contents are
    // looked at.
    if (neededKiB > state.FreeKiB(TRegisterFileSystem::VolumeOf(path)))
        return TRefusals::NoSpace(path);
    // sys.cfg must parse with ReadSysCfg. Other files in /base/cfg must be JSON objects. Files
    // elsewhere get no content check.
    if (IsSysCfg(path)) {
        QString mac;
        QString kktNum;
        if (!TRegisterFiles::ReadSysCfg(data, mac, kktNum))
            return TRefusals::SysCfgRejected();
    } else if (IsConfigFile(path)) {
        const std::optional<TJsonValue> json = TJson::Parse(data);
        if (!json || !json->is_object())
            return TRefusals::BadConfigFile(path);
    }
    return std::nullopt;
}

bool TFileWriteRules::Write(TCommandContext &context, const QString &path, const QByteArray &data)
{
    if (const std::optional<TRefusal> refusal = ContentRefusal(context.State, path, data)) {
        context.Refuse(*refusal);
        return false;
    }
    TRegisterState &state = context.State;
    // The register reports the number and MAC the system file carries from
    // now on, the MAC in capitals as it always writes it.
    if (QString mac, kktNum; IsSysCfg(path) && TRegisterFiles::ReadSysCfg(data, mac, kktNum)) {
        state.Identity.Mac = mac.toUpper();
        state.Identity.KktNum = kktNum;
    }
    state.Files.Write(path, data);
    context.StateChanged = true;
    return true;
}
