#pragma once

#include "settings/KktList.h"

#include <QString>

#include <optional>

// The fields of a register entry, in the order of the connection dialog.
enum TKktField { kfName, kfIP, kfPort, kfConnPass, kfLogin, kfPass };

// What an entry must have before it is used; each use checks its own set.
enum TKktEntryUse {
    euAccept,         // OK of the connection dialog: everything
    euConnectionTest, // everything but the name
    euSearch,         // no name, no port; the address must be a dotted IPv4 address
};

struct TKktEntryFault
{
    TKktField Field;
    QString Message;
};

class TKktEntryCheck
{
public:
    TKktEntryCheck() = delete;

    // Leading and trailing blanks removed from the texts the use checks
    // (the name only on accept).
    static void Trim(TKktEntry &entry, TKktEntryUse use);
    // The first failing check in dialog order, or nothing.
    static std::optional<TKktEntryFault> Check(const TKktEntry &entry, TKktEntryUse use);
};
