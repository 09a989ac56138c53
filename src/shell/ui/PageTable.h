#pragma once

#include "common/ByName.h"

#include <QList>
#include <QString>

#include <functional>

class TPageFrame;
class TShell;

// A page as the window's navigation knows it, written once, in the page's
// folder: its tag, its caption and place in the tree, and how it is made.
// The window builds its tree and its page stack from the folders' lists.
struct TPageEntry
{
    TByName ByName = TByName();
    int Tag = -1;         // TPageTag
    QString Caption = {}; // in the tree; empty: reached from another page only
    // The tree's order among siblings, smaller first; the folders' numbers
    // interleave, by tens (10 "Обзор касс" ... 120 "Параметры ККТ").
    int Place = 0;
    int Parent = -1; // the tag of the page it stands under in the tree; -1: top level
    std::function<TPageFrame *(TShell &shell)> Create = {};
};
