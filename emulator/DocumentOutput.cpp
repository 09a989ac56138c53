#include "emulator/DocumentOutput.h"

#include "emulator/CommandDispatcher.h"

namespace {

QString FileName(const TCommandContext &context)
{
    return context.Text(u"filename");
}

} // namespace

bool TDocumentOutput::Check(TCommandContext &context, bool print)
{
    const QString fileName = FileName(context);
    if (!fileName.isEmpty()) {
        const QString folder = TRegisterFileSystem::FolderOf(fileName);
        if (!context.State.Files.FolderExists(folder) || TRegisterFileSystem::NameOf(fileName).isEmpty()) {
            context.Refuse(TRefusals::FolderNotFound(folder));
            return false;
        }
    }
    if (print && !context.State.PaperPresence) {
        context.Refuse(TRefusals::NoPaper());
        return false;
    }
    return true;
}

void TDocumentOutput::Deliver(TCommandContext &context, const QString &text, bool print)
{
    if (print)
        context.State.RecordDevice(QStringLiteral("document"), text);
    if (const QString fileName = FileName(context); !fileName.isEmpty())
        context.State.Files.Write(fileName, text.toUtf8());
    context.StateChanged = true;
}

bool TDocumentOutput::PrintRequested(const TCommandContext &context)
{
    return context.Flag(u"printDoc");
}
