#pragma once

#include "common/ByName.h"
#include "settings/SettingKeys.h"

#include <QList>
#include <QString>

// One threshold of "Проверка ККТ" as the settings dialog shows it.
struct THealthLimitKey
{
    TByName ByName = TByName();
    const TIntKey *Key = nullptr;
    QString Caption = {};
    int Maximum = 0;
};

// The thresholds in the order the settings dialog shows them.
const QList<THealthLimitKey> &HealthLimitKeys();
