// The JSON layer: parse, serialise, parse again and get the same value.
#include "protocol/Json.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<TJsonValue> value = TJson::Parse(bytes);
    if (!value)
        return 0;
    for (const TJsonStyle style : {TJsonStyle::Indented, TJsonStyle::Compact}) {
        const QString text = TJson::Serialize(*value, style);
        const std::optional<TJsonValue> again = TJson::Parse(text);
        if (!again || *again != *value)
            std::abort();
    }
    // The conversions must not throw anything but EConvertError.
    try {
        TJson::AsText(*value);
        TJson::AsFlag(*value);
        TJson::AsInt64(*value);
        TJson::AsInt(*value);
    } catch (const EConvertError &) {
    }
    return 0;
}
