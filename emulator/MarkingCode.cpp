#include "emulator/MarkingCode.h"

#include <QList>

namespace {

constexpr char GroupSeparator = 0x1D;

bool AllDigits(const QByteArray &text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return !text.isEmpty();
}

bool Forged(const QByteArray &tail)
{
    return tail.count(tail.at(0)) == tail.size();
}

// The debug drive holds no verification keys for goods of this GTIN range.
bool KeylessGtin(const QByteArray &gtin)
{
    return gtin.startsWith("099");
}

} // namespace

int TMarkingCodeAnalysis::FnRaw() const
{
    if (CheckResult != 0)
        return 0;
    return Valid ? 3 : 1;
}

int TMarkingCodeAnalysis::OnlineRaw() const
{
    // The operator checks the code and the planned status itself, also for
    // codes the drive cannot check.
    const bool valid = CheckResult == 0 ? Valid : McType != 0;
    return 1 | (valid ? 2 : 0) | 4 | 8;
}

TMarkingCodeAnalysis TMarkingCodeAnalysis::Analyse(const QByteArray &code)
{
    TMarkingCodeAnalysis result;
    const QList<QByteArray> groups = code.split(GroupSeparator);
    const QByteArray &first = groups.first();
    if (!first.startsWith("01") || first.size() < 19 || !AllDigits(first.mid(2, 14)) || first.mid(16, 2) != "21")
        return result;
    result.GoodsId = QString::fromLatin1(first);
    QByteArray tail91, tail92, tail93;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        const QByteArray &group = groups[i];
        if (group.startsWith("91"))
            tail91 = group.mid(2);
        else if (group.startsWith("92"))
            tail92 = group.mid(2);
        else if (group.startsWith("93"))
            tail93 = group.mid(2);
    }
    if (tail92.size() == 44 && tail91.isEmpty()) {
        // A crypto tail the drive could check, but without its key number.
        result.McType = 3;
        result.CheckResult = 3;
    } else if (!tail92.isEmpty() && (tail92.size() == 44 || tail92.size() == 88) && !tail91.isEmpty()) {
        result.McType = tail92.size() == 88 ? 2 : 4;
        result.CheckResult = KeylessGtin(first.mid(2, 14)) ? 2 : 0;
        result.Valid = result.CheckResult == 0 && !Forged(tail92);
    } else if (tail93.size() == 4) {
        result.McType = 5;
        result.CheckResult = 1;
    } else {
        result.McType = 1;
        result.CheckResult = 3;
    }
    return result;
}
