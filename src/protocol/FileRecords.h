#pragma once

#include <QList>
#include <QString>

// One entry of a folder on the register.
struct TFileInfo
{
    QString Tipe; // "file" for a file
    int Size = 0;
    QString Name;
};

using TFileInfoArray = QList<TFileInfo>;
