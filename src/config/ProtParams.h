#pragma once

#include "config/ParamFields.h"

// "Сетевые протоколы": the register's TCP, WebSocket and HTTP servers and
// the connection password, section 5.
namespace ProtParams {

extern const QString ConnPassField;

TParamFields Fields();
// Every protocol used on its usual port; the connection password is the
// register's factory one, kept in the settings.
TParamValues Defaults(const QString &connectionPassword);
// A used protocol without a port, or no password (the caller trims it
// first): the write is refused.
std::optional<TParamIssue> WriteRefusal(const TParamValues &values);
QString ConfirmText();

} // namespace ProtParams
