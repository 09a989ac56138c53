#include "app/tools/Shots.h"

#include "app/MainForm.h"

using namespace Qt::Literals::StringLiterals;

QList<TShot> AppShots()
{
    return {
        {u"info"_s, ptInfo, [](TShotRig &rig) { ClickButton(rig.Form, u"ReadInfoButton"_s); return nullptr; }},
        {u"state"_s, ptState, [](TShotRig &rig) { ClickButton(rig.Form, u"ReadStateButton"_s); return nullptr; }},
    };
}
