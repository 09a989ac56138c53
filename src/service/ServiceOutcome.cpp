#include "service/ServiceOutcome.h"

#include "protocol/QZFRZorv740Protocol.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

TOutcome TServiceOutcome::FnClosed(const TFNInfo &after)
{
    switch (after.Status) {
    case fsPostFiscalMode:
    case fsClosed:
        return {okDone, u"ФН закрыт: ФД № "_s + QString::number(after.LastDoc_Num)};
    case fsFiscalMode:
        return {okNotDone, u"ФН не закрыт: он остаётся в фискальном режиме"_s};
    default:
        return {okUnknown, {}};
    }
}

TOutcome TServiceOutcome::FirmwareWritten(const QString &name, qint64 size, const TFileInfoArray &files)
{
    for (const TFileInfo &file : files)
        if (file.Name.compare(name, Qt::CaseInsensitive) == 0 && file.Size == size)
            return {okDone, u"Файл прошивки записан в ККТ полностью, но обновление ПО не запускалось"_s};
    return {okNotDone, u"Файл прошивки не записан в ККТ: ПО не обновлялось"_s};
}

TOutcomeProbe TServiceOutcome::CloseFnProbe()
{
    return {.Read = [](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(false); },
            .Judge = [](const TQZFRZorv740Protocol &client) { return FnClosed(client.StatusInfo().FNInfo); },
            .CheckFirst = u"состояние ФН на странице «Состояние ККТ»"_s};
}

TOutcomeProbe TServiceOutcome::FirmwareProbe(const QString &target, qint64 size)
{
    const qsizetype slash = target.lastIndexOf(u'/');
    const QString folder = target.left(slash);
    const QString name = target.mid(slash + 1);
    auto files = std::make_shared<TFileInfoArray>();
    return {.Read = [folder, files](TQZFRZorv740Protocol &client) { return client.ListFolder(folder, *files); },
            .Judge = [name, size, files](const TQZFRZorv740Protocol &) {
                return FirmwareWritten(name, size, *files);
            },
            .CheckFirst = u"версию ПО на странице «Информация о ККТ»: ККТ может перезапускаться 1–2 минуты"_s};
}
