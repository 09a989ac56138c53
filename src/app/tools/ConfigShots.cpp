#include "app/tools/Shots.h"

#include "app/MainForm.h"

using namespace Qt::Literals::StringLiterals;

QList<TShot> ConfigShots()
{
    return {{u"params"_s, ptParams, nullptr}};
}
