#include "app/tools/Shots.h"

#include "app/MainForm.h"

using namespace Qt::Literals::StringLiterals;

QList<TShot> ServiceShots()
{
    return {{u"service"_s, ptService, nullptr}};
}
