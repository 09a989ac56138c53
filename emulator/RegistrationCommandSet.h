#pragma once

class TCommandDispatcher;

// The fiscal drive's life: "GetRegistrationInfo", "RegisterKKT" (first
// registration and re-registrations), "CloseFN".
class TRegistrationCommandSet
{
public:
    static void Register(TCommandDispatcher &dispatcher);
};
