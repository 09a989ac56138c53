// The print-markup conversion agrees with the literal algorithm it replaces.
#include "LiteralPrintMarkup.h"
#include "common/PrintMarkup.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The literal algorithm is quadratic: keep inputs where it stays quick.
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (ConvertPrintMarkup(text) != LiteralConvertPrintMarkup(text))
        std::abort();
    return 0;
}
