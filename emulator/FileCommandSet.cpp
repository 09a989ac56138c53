#include "emulator/FileCommandSet.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/RegisterFiles.h"
#include "emulator/UploadNames.h"

namespace {

bool IsSystemFile(const QString &path)
{
    const QString folder = TRegisterFileSystem::FolderOf(path).toLower();
    return folder == QLatin1String("/base/cfg") || folder == QLatin1String("/base/sys");
}

// The path of a file in an existing folder; refused otherwise.
std::optional<QString> FilePath(TCommandContext &context)
{
    const QString path = context.Text(u"Path");
    if (path.isEmpty()) {
        context.Refuse(TRefusals::MissingParameter(QStringLiteral("Path")));
        return std::nullopt;
    }
    const QString folder = TRegisterFileSystem::FolderOf(path);
    if (!context.State.Files.FolderExists(folder)) {
        context.Refuse(TRefusals::FolderNotFound(folder.isEmpty() ? path : folder));
        return std::nullopt;
    }
    if (TRegisterFileSystem::NameOf(path).isEmpty() || context.State.Files.FolderExists(path)) {
        context.Refuse(TRefusals::BadParameter(QStringLiteral("Path")));
        return std::nullopt;
    }
    return path;
}

void ListFolder(TCommandContext &context)
{
    const QString path = context.Text(u"Path");
    if (path.isEmpty())
        return context.Refuse(TRefusals::MissingParameter(QStringLiteral("Path")));
    if (!context.State.Files.FolderExists(path))
        return context.Refuse(TRefusals::FolderNotFound(path));
    TJsonValue data = TJsonValue::array();
    for (const TFolderEntry &entry : context.State.Files.List(path))
        data.push_back({{"Type", entry.Type.toStdString()}, {"Size", entry.Size}, {"Name", entry.Name.toStdString()}});
    context.Answer["Data"] = std::move(data);
}

void ReadFile(TCommandContext &context)
{
    const std::optional<QString> path = FilePath(context);
    if (!path)
        return;
    const QByteArray *data = context.State.Files.Read(*path);
    if (!data)
        return context.Refuse(TRefusals::FileNotFound(*path));
    context.Answer["Data"] = data->toBase64().toStdString();
}

// The system file takes effect at once: the register reports the number and
// MAC it carries from now on, the MAC in capitals as it always writes it.
bool AcceptSysCfg(TCommandContext &context, const QByteArray &data)
{
    QString mac;
    QString kktNum;
    if (!TRegisterFiles::ReadSysCfg(data, mac, kktNum)) {
        context.Refuse(TRefusals::SysCfgRejected());
        return false;
    }
    context.State.Identity.Mac = mac.toUpper();
    context.State.Identity.KktNum = kktNum;
    return true;
}

// "Data" decoded straight from the request: a large file is not copied
// through text on its way.
QByteArray Content(const TCommandContext &context)
{
    const TJsonValue *data = context.Find(u"Data");
    if (!data)
        return {};
    if (!data->is_string())
        return QByteArray::fromBase64(TJson::AsText(*data).toLatin1());
    const std::string &text = data->get_ref<const std::string &>();
    return QByteArray::fromBase64(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
}

void WriteFile(TCommandContext &context)
{
    const std::optional<QString> path = FilePath(context);
    if (!path)
        return;
    if (const std::optional<TRefusal> refusal = UploadNameRefusal(*path))
        return context.Refuse(*refusal);
    const QByteArray data = Content(context);
    // A file replaced gives its own space back.
    const QByteArray *existing = context.State.Files.Read(*path);
    const qint64 neededKiB = TRegisterFileSystem::KiB(data.size()) - TRegisterFileSystem::KiB(existing ? existing->size() : 0);
    if (neededKiB > context.State.FreeKiB(TRegisterFileSystem::VolumeOf(*path)))
        return context.Refuse(TRefusals::NoSpace(*path));
    if (path->compare(TRegisterFiles::SysCfgPath(), Qt::CaseInsensitive) == 0) {
        if (!AcceptSysCfg(context, data))
            return;
    } else if (TRegisterFileSystem::FolderOf(*path).compare(QLatin1String("/base/cfg"), Qt::CaseInsensitive) == 0) {
        const std::optional<TJsonValue> json = TJson::Parse(data);
        if (!json || !json->is_object())
            return context.Refuse(TRefusals::BadConfigFile(*path));
    }
    context.State.Files.Write(*path, data);
    context.StateChanged = true;
}

void RemoveFile(TCommandContext &context)
{
    const std::optional<QString> path = FilePath(context);
    if (!path)
        return;
    if (!context.State.Files.Read(*path))
        return context.Refuse(TRefusals::FileNotFound(*path));
    if (IsSystemFile(*path))
        return context.Refuse(TRefusals::FileProtected(*path));
    context.State.Files.Remove(*path);
    context.StateChanged = true;
}

} // namespace

void TFileCommandSet::Register(TCommandDispatcher &dispatcher)
{
    dispatcher.Register(QStringLiteral("ListFolder"), ListFolder);
    dispatcher.Register(QStringLiteral("ReadFile"), ReadFile);
    dispatcher.Register(QStringLiteral("WriteFile"), WriteFile);
    dispatcher.Register(QStringLiteral("RemoveFile"), RemoveFile);
}
