/*
 * Registers four file commands on the dispatcher. Each reads "Path" from the request, refuses on
 * the context when it is missing or not allowed, and otherwise answers or changes the register's
 * file system. Reading and removing go through FilePath with the existing-folder check. Writing
 * uses the stricter name check and then the content rules of TFileWriteRules. Only a completed
 * change sets StateChanged.
 */
#include "emulator/FileCommandSet.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/FileWriteRules.h"

namespace {

// The folder is lowercased, so "/BASE/SYS/x" counts as a system file too.
bool IsSystemFile(const QString &path)
{
    const QString folder = TRegisterFileSystem::FolderOf(path).toLower();
    return folder == QLatin1String("/base/cfg") || folder == QLatin1String("/base/sys");
}

const QString PathKey = QStringLiteral("Path");

using TPathCheck = bool (*)(TCommandContext &, const QString &, const QString &);

// The path of a file the check lets through; refused otherwise.
std::optional<QString> FilePath(TCommandContext &context, TPathCheck check = TFileWriteRules::InExistingFolder)
{
    const QString path = context.Text(PathKey);
    if (path.isEmpty()) {
        context.Refuse(TRefusals::MissingParameter(PathKey));
        return std::nullopt;
    }
    // The check has already put its refusal on the context, so this just stops.
    if (!check(context, path, PathKey))
        return std::nullopt;
    return path;
}

void ListFolder(TCommandContext &context)
{
    const QString path = context.Text(PathKey);
    // ListFolder reads the path itself because it names a folder, which FilePath's check would
    // refuse as a bad parameter.
    if (path.isEmpty())
        return context.Refuse(TRefusals::MissingParameter(PathKey));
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
    // Contents are sent base64-encoded; an empty file answers an empty string.
    context.Answer["Data"] = data->toBase64().toStdString();
}

void WriteFile(TCommandContext &context)
{
    const std::optional<QString> path = FilePath(context, TFileWriteRules::WritableName);
    if (!path)
        return;
    const std::optional<QByteArray> data =
        context.RequiredBase64(u"Data", TRefusals::BadParameter(QStringLiteral("Data")));
    // When RequiredBase64 yields nothing, no write happens. The refusal handed to it names "Data".
    if (data)
        TFileWriteRules::Write(context, *path, *data);
}

void RemoveFile(TCommandContext &context)
{
    const std::optional<QString> path = FilePath(context);
    if (!path)
        return;
    // Existence is checked before protection, so a missing system file is refused as not found,
    // not as protected.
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
