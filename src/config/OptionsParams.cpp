/*
 * Maps the options page to the Options member of a record: number fields with their ranges, lists
 * whose item index is stored, and a time-zone list built from eleven zones. Defaults holds page
 * values, so the list entries there are item indexes, not stored values.
 */
#include "config/OptionsParams.h"

using namespace Qt::Literals::StringLiterals;

namespace OptionsParams {

const QString TimeZoneField = u"ParamOptionsTimeZoneCombo"_s;

namespace {

QStringList TimeZones()
{
    QStringList zones;
    for (int zone = 1; zone <= 11; ++zone) {
        // Zone n is МСК+(n-2) and UTC+(n+1). Zone 1 gives "МСК-1, UTC+2", zone 2 gives "МСК,
        // UTC+3", and zone 11 gives "МСК+9, UTC+12".
        const int msk = zone - 2;
        const QString offset = msk == 0 ? u"МСК"_s : msk < 0 ? u"МСК%1"_s.arg(msk) : u"МСК+%1"_s.arg(msk);
        zones.append(u"%1-я часовая зона (%2, UTC+%3)"_s.arg(zone).arg(offset).arg(zone + 1));
    }
    return zones;
}

} // namespace

TParamFields Fields()
{
    using O = TConfigOptions;
    constexpr auto options = &TConfigParams::Options;
    // Every list but the time zone stores the item index itself. The time zone uses offset 1, so
    // item 0 is stored as zone 1 and a stored 0 shows no selection.
    return {
        NumberField(u"ParamOptionsPrintBrightnessSpin"_s, options, &O::PrintBrightness, 1, 9),
        NumberField(u"ParamOptionsSysFontNumSpin"_s, options, &O::SysFontNum, 1, 9),
        NumberField(u"ParamOptionsExtFontNumSpin"_s, options, &O::ExtFontNum, 1, 9),
        ListField(u"ParamOptionsPaperWidthCombo"_s, options, &O::PaperWidth,
                  {u"80 мм"_s, u"57 мм"_s, u"57 мм + ограничитель"_s}),
        ListField(u"ParamOptionsCutModeCombo"_s, options, &O::PaperCutMode, {u"Без отрезчика"_s, u"С отрезчиком"_s}),
        NumberField(u"ParamOptionsStepCountBeforeCutSpin"_s, options, &O::StepCountBeforeCut, 0, 250),
        ListField(u"ParamOptionsMoneyBoxOpeningControlCombo"_s, options, &O::MoneyBoxOpeningControl,
                  {u"Не использовать"_s, u"Использовать"_s}),
        NumberField(u"ParamOptionsMoneyBoxPulseDurationSpin"_s, options, &O::MoneyBoxPulseDuration, 1, 500),
        NumberField(u"ParamOptionsMoneyBoxPauseDurationSpin"_s, options, &O::MoneyBoxPauseDuration, 0, 500),
        NumberField(u"ParamOptionsMoneyBoxRepeatCountSpin"_s, options, &O::MoneyBoxRepeatCount, 1, 10),
        ListField(u"ParamOptionsCashModeCombo"_s, options, &O::CashMode,
                  {u"Снимать наличность при закрытии смены"_s, u"Не снимать наличность при закрытии смены"_s}),
        ListField(u"ParamOptionsFNBaudRateCombo"_s, options, &O::FNBaudRate,
                  {u"Обычная, 115200 бит/с"_s, u"Повышенная, 921600 бит/с"_s}),
        ListField(TimeZoneField, options, &O::TimeZone, TimeZones(), 1),
    };
}

TParamValues Defaults()
{
    // The time-zone default 1 is an item index, so it is written as zone 2.
    return {
        {u"ParamOptionsPrintBrightnessSpin"_s, 5},
        {u"ParamOptionsSysFontNumSpin"_s, 5},
        {u"ParamOptionsExtFontNumSpin"_s, 2},
        {u"ParamOptionsPaperWidthCombo"_s, 0},
        {u"ParamOptionsCutModeCombo"_s, 1},
        {u"ParamOptionsStepCountBeforeCutSpin"_s, 200},
        {u"ParamOptionsMoneyBoxOpeningControlCombo"_s, 1},
        {u"ParamOptionsMoneyBoxPulseDurationSpin"_s, 200},
        {u"ParamOptionsMoneyBoxPauseDurationSpin"_s, 0},
        {u"ParamOptionsMoneyBoxRepeatCountSpin"_s, 1},
        {u"ParamOptionsCashModeCombo"_s, 0},
        {u"ParamOptionsFNBaudRateCombo"_s, 0},
        {TimeZoneField, 1},
    };
}

std::optional<TParamIssue> WriteRefusal(const TParamValues &values)
{
    // A missing field reads as -1, and any negative index, including the -1 of no selection,
    // refuses the write.
    if (values.value(TimeZoneField, -1).toInt() < 0)
        return TParamIssue{u"Не указана часовая зона"_s, TimeZoneField};
    return std::nullopt;
}

QString ConfirmText()
{
    return u"Записать опции в ККТ?"_s;
}

} // namespace OptionsParams
