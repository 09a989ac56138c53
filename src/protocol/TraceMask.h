#pragma once

#include "protocol/Json.h"

// A copy of a request or answer fit for the trace: passwords and the
// authentication hash hidden at any depth, file contents ("Data") replaced by
// their length.
TJsonValue MaskSecrets(const TJsonValue &message);
