#pragma once

// The application's override cursor for the life of a scope.

// The busy cursor while it exists.
class TBusyCursor
{
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;

    // The normal cursor again, before a message is shown.
    void Restore();

private:
    bool FActive = true;
};

// The normal cursor while the user decides something in the middle of an
// operation; the busy cursors lifted come back afterwards.
class TNormalCursor
{
public:
    TNormalCursor();
    ~TNormalCursor();
    TNormalCursor(const TNormalCursor &) = delete;
    TNormalCursor &operator=(const TNormalCursor &) = delete;

private:
    int FDepth = 0;
};
