#pragma once

#include "protocol/Json.h"

#include <QByteArray>
#include <QString>

// A copy of a request or answer fit for the trace: passwords and the
// authentication hash hidden at any depth, file contents ("Data") replaced by
// their length.
TJsonValue MaskSecrets(const TJsonValue &message);

// The trace's view of a file about to be written: JSON text with its
// passwords hidden, other text with the values after password names hidden,
// and of binary content (a picture) only its size.
QString FileContentForTrace(const QByteArray &content);
