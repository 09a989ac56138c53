/*
 * Numbers, signs and files fiscal documents for the drive. NextHead only proposes the next head
 * and changes nothing; Store must then be called with that head to advance LastDocNum, archive the
 * text and queue it for the data operator. DocumentText reads texts back and rebuilds what the
 * archive no longer holds. DeliverToOfd empties the unsigned queue.
 */
#include "emulator/FnArchive.h"

#include "emulator/RegisterDateTexts.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace {

// The sign is the first four digest bytes read as a big-endian unsigned number, written as ten
// zero-padded decimal digits, so the same drive number, document number, time and sum always give
// the same sign.
QString FiscalSign(const QString &fnNum, int num, TDateTime dateTime, qint64 sum)
{
    const QByteArray input =
        QStringLiteral("%1|%2|%3|%4").arg(fnNum).arg(num).arg(TRegisterDateTexts::DateTimeText(dateTime)).arg(sum).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(input, QCryptographicHash::Sha256);
    const quint32 value = qFromBigEndian<quint32>(digest.constData());
    return QStringLiteral("%1").arg(value, 10, 10, QLatin1Char('0'));
}

} // namespace

TFiscalDocHead TFnArchive::NextHead(const TRegisterState &state, qint64 sum)
{
    TFiscalDocHead head;
    head.Num = state.FiscalDrive.LastDocNum + 1;
    head.DateTime = state.NowDateTime();
    head.FiscalSign = FiscalSign(state.FiscalDrive.FnNum, head.Num, head.DateTime, sum);
    return head;
}

void TFnArchive::Store(TRegisterState &state, const TFiscalDocHead &head, int type, const QString &text)
{
    TFiscalDriveState &fn = state.FiscalDrive;
    fn.LastDocNum = head.Num;
    fn.LastDocDateTime = head.DateTime;
    fn.Archive.insert(head.Num, {head.Num, type, head.DateTime, head.FiscalSign, text});
    // QMap keeps numbers ascending, so begin() is the oldest document; once over the limit, the
    // oldest texts are dropped first.
    while (fn.Archive.size() > TFiscalDriveState::ArchiveTextLimit)
        fn.Archive.erase(fn.Archive.begin());
    if (fn.IsOffline())
        return;
    // The queue's first number and time are set only when it was empty; later documents only raise
    // the count.
    if (fn.UnsignedDocs.Qty == 0)
        fn.UnsignedDocs = {0, head.Num, head.DateTime};
    ++fn.UnsignedDocs.Qty;
}

std::optional<QString> TFnArchive::DocumentText(const TRegisterState &state, int num)
{
    const TFiscalDriveState &fn = state.FiscalDrive;
    if (num == 0)
        num = fn.LastDocNum;
    if (num < 1 || num > fn.LastDocNum)
        return std::nullopt;
    if (const auto it = fn.Archive.constFind(num); it != fn.Archive.constEnd())
        return it->Text;
    // Registrations keep their own data, so their reports are rebuilt even after their text left
    // the archive; the first in the list is reported as a registration, later ones as
    // re-registrations.
    for (qsizetype i = 0; i < fn.Registrations.size(); ++i) {
        const TJsonValue &registration = fn.Registrations[i];
        if (TJson::ReadInt(registration, u"fiscalDocNum") != num)
            continue;
        const std::optional<TDateTime> dateTime =
            TRegisterDateTexts::ParseDateTime(TJson::ReadText(registration, u"dateTime"));
        const TFiscalDocHead head{num, TJson::ReadText(registration, u"fiscalSign"), dateTime.value_or(TDateTime())};
        return TFiscalDocuments::RegistrationReport(state, registration, head, i > 0);
    }
    return TFiscalDocuments::ArchiveDocument(state, num);
}

void TFnArchive::DeliverToOfd(TRegisterState &state)
{
    TFiscalDriveState &fn = state.FiscalDrive;
    if (fn.IsOffline())
        return;
    fn.UnsignedDocs = {};
    // A closed drive waits in post-fiscal mode until the data operator has
    // everything.
    if (fn.State == fnsPostFiscalMode)
        fn.State = fnsClosed;
}
