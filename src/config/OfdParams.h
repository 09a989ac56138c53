#pragma once

#include "config/ParamFields.h"

// "Серверы": the servers of the fiscal data operator (ОФД), the marking
// system (ОИСМ) and the key service (ОКП), section 3.
namespace OfdParams {

enum TServer { svOfd, svOism, svOkp };
inline constexpr TServer Servers[] = {svOfd, svOism, svOkp};

// Field names of one server's group.
QString UrlField(TServer server);
QString PortField(TServer server);
QString TimeoutField(TServer server);

TParamFields Fields();
// Empty URLs, ports 0, timeouts 12 s.
TParamValues Defaults();
// The URLs trimmed, as the page puts them back before a write.
TParamValues TrimUrls(TParamValues values);
// The first gap (URLs, then ports, then timeouts) chooses the confirmation;
// none: the plain question.
std::optional<TParamIssue> WriteWarning(const TParamValues &values);
QString ConfirmText(const std::optional<TParamIssue> &warning);

// Why the server cannot be checked as it stands (empty URL, port 0).
std::optional<TParamIssue> CheckConnectRefusal(const TParamValues &values, TServer server);

} // namespace OfdParams
