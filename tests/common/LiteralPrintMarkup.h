#pragma once

#include <QString>

// The print-markup conversion done literally: search the whole text for the
// tag of highest rank, remove it, start again. Quadratic; the yardstick the
// linear ConvertPrintMarkup is compared with (tests and benchmark).
QString LiteralConvertPrintMarkup(QString text);
