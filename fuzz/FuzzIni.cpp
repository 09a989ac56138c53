// The INI loader: any text loads, and what it saves loads to the same text.
#include "common/IniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TIniFile ini{QString()};
    ini.SetText(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QString saved = ini.Text();
    TIniFile again{QString()};
    again.SetText(saved);
    if (again.Text() != saved)
        std::abort();
    return 0;
}
