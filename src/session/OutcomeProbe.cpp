/*
 * Learns how a command ended after its answer was lost. Probe reconnects and opens a session, and
 * Learn checks that the same register answers before passing its fresh readings to the operation's
 * judge. Every failure along the way becomes okUnknown with a line naming the reason.
 */
#include "session/OutcomeProbe.h"

#include "protocol/ConnectionParams.h"
#include "protocol/QZFRZorv740Protocol.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString NotPolled = u"ККТ не удалось опросить"_s;

// The outcome from a session opened on the client.
TOutcome Learn(const TOutcomeProbe &probe, TQZFRZorv740Protocol &client)
{
    const auto unknown = [&probe](const QString &reason) {
        return TOutcome{okUnknown, TOutcomeTexts::Unknown(reason, probe.CheckFirst)};
    };
    const auto unread = [&](const TOutcomeReads &reads) {
        return reads.Missing().isEmpty() ? unknown(NotPolled)
                                         : unknown(u"в ответе ККТ нет значения «"_s + reads.Missing() + u"»"_s);
    };
    // Without a factory number from before the command there is nothing to compare against, so
    // nothing is read.
    if (probe.KktNum.isEmpty())
        return unknown(u"заводской номер ККТ перед операцией не был получен"_s);
    TOutcomeReads reads(client);
    // kktNum is always demanded on top of the probe's own status members, so the comparison below
    // never rests on a default value.
    if (!reads.Read([](TQZFRZorv740Protocol &c) { return c.GetStatusInfo(TSessionEnd::Keep); },
                    QStringList{u"kktNum"_s} + probe.StatusMembers))
        return unread(reads);
    if (const QString answered = client.StatusInfo().KktNum; answered != probe.KktNum)
        return unknown(u"по адресу ККТ отвечает другая ККТ (заводской № "_s + answered + u" вместо "_s + probe.KktNum
                       + u")"_s);
    if (probe.Read && !probe.Read(reads))
        return unread(reads);
    TOutcome outcome = probe.Judge(client);
    // A judge that returns okUnknown with its own line keeps that line; only an empty line gets
    // the general reason.
    if (outcome.Kind == okUnknown && outcome.Line.isEmpty())
        outcome = unknown(u"состояние ККТ не подтверждает ни выполнения операции, ни её невыполнения"_s);
    return outcome;
}

} // namespace

bool TOutcomeReads::Read(const std::function<bool(TQZFRZorv740Protocol &)> &read, const QStringList &members)
{
    // Cleared first, so a failed read leaves Missing empty, and unread then reports "ККТ не
    // удалось опросить".
    FMissing.clear();
    if (!read(FClient))
        return false;
    for (const QString &member : members) {
        if (!FClient.AnswerHolds(member)) {
            FMissing = member;
            return false;
        }
    }
    return true;
}

TOutcome TOutcomeProbe::Probe(TQZFRZorv740Protocol &client, const TConnectionParams &params, bool &reached) const
{
    reached = client.Connect(params);
    // The session is closed only when one was opened; a failed connect or open gives the generic
    // unknown line.
    if (!reached || !client.OpenSession(params))
        return {okUnknown, UnknownLine()};
    const TOutcome outcome = Learn(*this, client);
    client.CloseSession();
    return outcome;
}

QString TOutcomeProbe::UnknownLine() const
{
    return TOutcomeTexts::Unknown(NotPolled, CheckFirst);
}

bool ReadKktNum(TQZFRZorv740Protocol &client, QString &kktNum)
{
    if (!client.GetStatusInfo(TSessionEnd::Keep))
        return false;
    kktNum = client.StatusInfo().KktNum;
    return true;
}

QString TOutcomeTexts::Unknown(const QString &reason, const QString &checkFirst)
{
    return u"Результат операции неизвестен: "_s + reason + u". Не повторяйте операцию, пока не проверите "_s
        + checkFirst + u"."_s;
}
