#pragma once

#include <QString>

// The cashier a document is issued by.
struct TCashierInfo
{
    QString Name;
    QString INN;
};
