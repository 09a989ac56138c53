#pragma once

#include "protocol/Json.h"

#include <QByteArray>
#include <QString>

// A request or answer as the trace shows it: passwords and the
// authentication hash hidden at any depth, file contents ("Data") replaced by
// their length. Written straight from the document, which stays as it is.
QString TraceText(const TJsonValue &message, TJsonStyle style = TJsonStyle::Indented);

// The trace's view of a file about to be written: JSON text with its
// passwords hidden, other text with the values after password names hidden,
// and of binary content (a picture) only its size.
QString FileContentForTrace(const QByteArray &content);
