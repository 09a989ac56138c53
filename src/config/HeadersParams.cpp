/*
 * Describes the receipt-settings page: header and footer texts from the Headers member, and print
 * mode, total font, scales and QR size from the Options member. It also gives the default page
 * values and chooses the confirmation shown before a write.
 */
#include "config/HeadersParams.h"

using namespace Qt::Literals::StringLiterals;

namespace HeadersParams {

namespace {

const QString HeaderField = u"ParamCheckHeaderEdit"_s;
const QString FooterField = u"ParamCheckBottomEdit"_s;
const QString ModeField = u"ParamCheckModeCombo"_s;
const QString FontField = u"ParamCheckItogFontNumSpin"_s;
const QString XScaleField = u"ParamCheckItogXScaleSpin"_s;
const QString YScaleField = u"ParamCheckItogYScaleSpin"_s;
const QString QrSizeField = u"ParamCheckQRCodeSizeSpin"_s;

} // namespace

TParamFields Fields()
{
    using H = TConfigHeaders;
    using O = TConfigOptions;
    constexpr auto headers = &TConfigParams::Headers;
    constexpr auto options = &TConfigParams::Options;
    // Print mode has no offset, so the stored value is the item index: 0 only required data, 1 all
    // data. The default mode 1 is therefore all data.
    return {
        TextField(HeaderField, headers, &H::Head),
        TextField(FooterField, headers, &H::Tile),
        ListField(ModeField, options, &O::PrintCheckMode, {u"Только обязательные данные"_s, u"Все данные"_s}),
        NumberField(FontField, options, &O::ItogFontNum, 1, 9),
        NumberField(XScaleField, options, &O::ItogXScale, 1, 3),
        NumberField(YScaleField, options, &O::ItogYScale, 1, 3),
        NumberField(QrSizeField, options, &O::QRCodeSize, 3, 8),
    };
}

TParamValues Defaults()
{
    return {{HeaderField, u"#P/base/pic/ilogo.bmp#"_s},
            {FooterField, u"#F8#    Спасибо за покупку!"_s},
            {ModeField, 1},
            {FontField, 6},
            {XScaleField, 2},
            {YScaleField, 2},
            {QrSizeField, 5}};
}

std::optional<TParamIssue> WriteWarning(const TParamValues &values)
{
    // The header is checked before the footer, so with both empty only the header warning is
    // returned. A text of spaces is not empty here.
    if (values.value(HeaderField).toString().isEmpty())
        return TParamIssue{u"Не указан текст заголовка чека\r\n\r\nВсе равно записать?"_s, HeaderField};
    if (values.value(FooterField).toString().isEmpty())
        return TParamIssue{u"Не указан текст окончания чека\r\n\r\nВсе равно записать?"_s, FooterField};
    return std::nullopt;
}

QString ConfirmText(const std::optional<TParamIssue> &warning)
{
    return warning ? warning->Text : u"Записать в ККТ параметры чека ?"_s;
}

} // namespace HeadersParams
