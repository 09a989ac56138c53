/*
 * Moves page values between a record and a field table, each field through its own Read and Write.
 */
#include "config/ParamFields.h"

TParamValues ValuesOf(const TParamFields &fields, const TConfigParams &record)
{
    TParamValues values;
    for (const TParamFieldSpec &field : fields)
        values.insert(field.Name, field.Read(record));
    return values;
}

void ApplyValues(const TParamFields &fields, const TParamValues &values, TConfigParams &record)
{
    for (const TParamFieldSpec &field : fields)
        field.Write(record, values.value(field.Name));
}

void CopySection(int section, const TConfigParams &from, TConfigParams &into)
{
    switch (section) {
    case csHeaders: into.Headers = from.Headers; break;
    case csNet: into.Net = from.Net; break;
    case csOFD: into.OFD = from.OFD; break;
    case csOptions: into.Options = from.Options; break;
    case csServers: into.Servers = from.Servers; break;
    case csUsers: into.Users = from.Users; break;
    default: into = from; break;
    }
}
