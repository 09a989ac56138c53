#include "app/tools/Shots.h"

#include "app/MainForm.h"

using namespace Qt::Literals::StringLiterals;

QList<TShot> FiscalShots()
{
    return {
        {u"shift"_s, ptShift, [](TShotRig &rig) { ClickButton(rig.Form, u"ReadShiftStateButton"_s); return nullptr; }},
        {u"reg"_s, ptReg, nullptr},
        {u"fnreports"_s, ptFnReports, nullptr},
    };
}
