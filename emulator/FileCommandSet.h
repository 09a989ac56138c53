#pragma once

class TCommandDispatcher;

// The register's file system: "ListFolder", "ReadFile", "WriteFile",
// "RemoveFile" (keys with a capital: "Path", "Mode", "Data").
class TFileCommandSet
{
public:
    static void Register(TCommandDispatcher &dispatcher);
};
