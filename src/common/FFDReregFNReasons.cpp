/*
 * Builds and tests reason codes for re-registration and holds the list of named reasons.
 * GetReasonCode and SetReasonEnabled fold any bit number into 0..31 through a 32-bit mask, while
 * ReasonIsEnabled reads all 64 bits of the code. The collection's constructor fills in the fixed
 * reasons in display order. GetReasonName builds a fresh collection on every call to look one name
 * up.
 */
#include "common/FFDReregFNReasons.h"

#include <iterator>
#include <utility>

TFFDReregFNReason::TFFDReregFNReason(int BitNum, QString Name) : FBitNum(BitNum), FName(std::move(Name)) {}

qint64 TFFDReregFNReason::GetReasonCode(const QList<int> &BitNums)
{
    quint32 code = 0;
    for (const int bit : BitNums)
        if (bit >= 0)
            code |= quint32(1) << (bit % 32);
    return code;
}

bool TFFDReregFNReason::ReasonIsEnabled(int BitNum, qint64 Code)
{
    // The cast to unsigned keeps the shift well defined when bit 63 of a negative code is tested.
    return BitNum >= 0 && BitNum < 64 && ((static_cast<quint64>(Code) >> BitNum) & 1) != 0;
}

void TFFDReregFNReason::SetReasonEnabled(int BitNum, bool Enabled, qint64 &Code)
{
    if (BitNum < 0)
        return;
    const quint32 mask = quint32(1) << (BitNum % 32);
    if (Enabled)
        Code |= mask;
    else
        Code &= static_cast<qint64>(quint64(quint32(~mask)));
}

TFFDReregFNReasonCollection::TFFDReregFNReasonCollection()
{
    // Bits 22..30 have no reason.
    static const struct
    {
        int BitNum;
        const char *Name;
    } Reasons[] = {
        {0, "Замена фискального накопителя"},
        {1, "Замена оператора фискальных данных"},
        {2, "Изменение наименования пользователя ККТ"},
        {3, "Изменение адреса и(или) места установки ККТ"},
        {4, "Перевод ККТ из автономного режима в режим передачи данных"},
        {5, "Перевод ККТ из режима передачи данных в автономный режим"},
        {6, "Изменение версии модели ККТ"},
        {7, "Изменение перечня систем налогообложения"},
        {8, "Изменение номера автоматического устройства"},
        {9, "Перевод ККТ из автоматического режима в неавтоматический режим"},
        {10, "Перевод ККТ из неавтоматического режима в автоматический режим"},
        {11, "Перевод ККТ в режим, позволяющий формировать БСО"},
        {12, "Перевод ККТ в режим, не позволяющий формировать БСО"},
        {13, "Перевод ККТ из режима расчетов в сети Интернет"},
        {14, "Перевод ККТ в режим расчетов в сети Интернет"},
        {15, "Перевод ККТ в режим, не позволяющий оказывать услуги платежного агента"},
        {16, "Перевод ККТ в режим, позволяющий оказывать услуги платежного агента"},
        {17, "Перевод ККТ в режим, не позволяющий применять ККТ для азартных игр"},
        {18, "Перевод ККТ в режим, позволяющий применять ККТ для азартных игр"},
        {19, "Перевод ККТ в режим, не позволяющий применять ККТ для лотерей"},
        {20, "Перевод ККТ в режим, позволяющий применять ККТ для лотерей"},
        {21, "Изменение версии ФФД"},
        {31, "Иные причины"},
    };
    FItems.reserve(std::size(Reasons));
    for (const auto &reason : Reasons)
        FItems.append(TFFDReregFNReason(reason.BitNum, QString::fromUtf8(reason.Name)));
}

qsizetype TFFDReregFNReasonCollection::Add(TFFDReregFNReason Reason)
{
    FItems.append(std::move(Reason));
    // Returns the new item's index. A duplicate bit number is accepted, but GetName keeps
    // returning the earlier reason for it.
    return FItems.size() - 1;
}

QString TFFDReregFNReasonCollection::GetName(int BitNum) const
{
    for (const TFFDReregFNReason &reason : FItems)
        if (reason.BitNum() == BitNum)
            return reason.Name();
    return {};
}

QString TFFDReregFNReasonCollection::GetReasonName(int BitNum)
{
    // Reasons added to some other collection with Add are not seen here, because each call starts
    // from the built-in list.
    return TFFDReregFNReasonCollection().GetName(BitNum);
}
