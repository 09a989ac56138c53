/*
 * Handles a document's output in two steps. Check runs before the command changes state: it
 * validates the file named by the command's "filename" field and the paper. Deliver then records
 * the printed text on the device, writes the text to that file as UTF-8 and marks the state
 * changed.
 */
#include "emulator/DocumentOutput.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/FileWriteRules.h"

namespace {

const QString FileNameKey = QStringLiteral("filename");

QString FileName(const TCommandContext &context)
{
    return context.Text(FileNameKey);
}

} // namespace

bool TDocumentOutput::Check(TCommandContext &context, bool print)
{
    // An empty name means no file is wanted, so no file rule is applied.
    if (const QString fileName = FileName(context); !fileName.isEmpty()) {
        if (!TFileWriteRules::WritableName(context, fileName, FileNameKey))
            return false;
        // A document is never a configuration object or a system file: where
        // the path alone decides, even an empty text is refused.
        if (const std::optional<TRefusal> refusal = TFileWriteRules::ContentRefusal(context.State, fileName, {})) {
            context.Refuse(*refusal);
            return false;
        }
    }
    // File refusals come first: a bad name with no paper reports the name.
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
    // The name is read again from the command rather than passed from Check, so both steps see the
    // same field.
    if (!FileName(context).isEmpty())
        WriteFile(context, text.toUtf8());
    // Marked changed whether the document was printed, written or both; the result of WriteFile is
    // not consulted.
    context.StateChanged = true;
}

bool TDocumentOutput::WriteFile(TCommandContext &context, const QByteArray &contents)
{
    return TFileWriteRules::Write(context, FileName(context), contents);
}

bool TDocumentOutput::PrintRequested(const TCommandContext &context)
{
    return context.Flag(u"printDoc");
}
