#pragma once

#include "fiscal/RegPageData.h"

#include <QString>

// A registration file: the record's own file form plus the page's operation
// type ("RegistrationInfo"/"RegOperType"). Both are written in one go and
// the file is replaced atomically, so a failed save leaves the old file;
// a load changes the caller's values only when the whole file was read.
class TRegFile
{
public:
    // The name proposed when saving: "RegInfo", with "_" and the factory
    // number when it is known.
    static QString ProposedName(const QString &kktNum);

    static bool Save(const QString &fileName, const TKKTRegistrationInfo &record, TRegOperType operType,
                     QString &errorText);
    // Reads over a copy of the record (the values the file does not carry
    // stay); an unknown operation type is a registration.
    static bool Load(const QString &fileName, TKKTRegistrationInfo &record, TRegOperType &operType,
                     QString &errorText);
};
