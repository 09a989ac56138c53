#pragma once

class TCommandDispatcher;

// Identity, status, counters and the clock: "GetCommonInfo", "GetStatus",
// "GetCounters", "GetDateTime", "SetDateTime".
class TInfoCommandSet
{
public:
    static void Register(TCommandDispatcher &dispatcher);
};
