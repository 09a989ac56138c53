#pragma once

#include "config/ParamFields.h"

// "Параметры чека": header and footer (section 1) and the print mode, total
// font and QR size among the options (section 4).
namespace HeadersParams {

TParamFields Fields();
// The header with the logo, the footer "Спасибо за покупку!", all data,
// font 6 at 2 x 2, QR size 5.
TParamValues Defaults();
// An empty header or footer chooses the confirmation; none: the plain
// question. The texts are taken as typed.
std::optional<TParamIssue> WriteWarning(const TParamValues &values);
QString ConfirmText(const std::optional<TParamIssue> &warning);

} // namespace HeadersParams
