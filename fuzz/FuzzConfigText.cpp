// Configuration files: reading any text, building every section into it, and
// reading the built text back gives the section's values again.
#include "protocol/ConfigText.h"
#include "protocol/Json.h"

#include <cstdlib>

namespace {

// The administrator is written as user 0 whatever number the record holds.
TConfigParams AsWritten(TConfigParams params)
{
    for (TConfigUserParams &user : params.Users)
        if (user.Login == QLatin1String("admin"))
            user.Num = 0;
    return params;
}

bool SameSection(int section, const TConfigParams &a, const TConfigParams &b)
{
    switch (section) {
    case csHeaders: return a.Headers == b.Headers;
    case csNet: return a.Net == b.Net;
    case csOFD: return a.OFD == b.OFD;
    case csOptions: return a.Options == b.Options;
    case csServers: return a.Servers == b.Servers;
    case csUsers: return AsWritten(a).Users == b.Users;
    default: return true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = TJson::DecodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    TConfigParams params;
    ParseConfigText(text, params);
    for (const int section : ConfigSections(csAll)) {
        const std::optional<QByteArray> built = BuildConfigText(section, params, text);
        if (!built)
            continue;
        TConfigParams again;
        ParseConfigText(TJson::DecodeText(*built), again);
        if (!SameSection(section, params, again))
            std::abort();
    }
    return 0;
}
