#pragma once

#include "config/ParamFields.h"

// "Опции": printing, cutter, cash drawer, cash handling, fiscal-drive speed
// and time zone, section 4. The options the page does not show keep the
// register's values: the page writes over a fresh read of the section.
namespace OptionsParams {

extern const QString TimeZoneField;

TParamFields Fields();
TParamValues Defaults();
// No time zone chosen: the write is refused.
std::optional<TParamIssue> WriteRefusal(const TParamValues &values);
QString ConfirmText();

} // namespace OptionsParams
