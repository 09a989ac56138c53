#pragma once

class TCommandDispatcher;

// Marking codes: "CheckMarkingCode", "GetMarkingCodeCheckResult",
// "AcceptMarkingCode", "RejectMarkingCode", "AbortMarkingCodeChecking",
// "ClearMarkingCodeValidationTable" and the offline report "FnOfflineConfirm".
class TMarkingCommandSet
{
public:
    static void Register(TCommandDispatcher &dispatcher);
};
