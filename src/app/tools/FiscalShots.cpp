#include "app/tools/Shots.h"

#include "app/MainForm.h"
#include "fiscal/ui/RegReasonCombo.h"

using namespace Qt::Literals::StringLiterals;

QList<TShot> FiscalShots()
{
    return {
        {u"shift"_s, ptShift, [](TShotRig &rig) { ClickButton(rig.Form, u"ReadShiftStateButton"_s); return nullptr; }},
        {u"reg"_s, ptReg, nullptr},
        {u"fnreports"_s, ptFnReports, nullptr},
        {u"reg_rereg"_s, ptReg,
         [](TShotRig &rig) {
             ClickButton(rig.Form, u"RegReadFromKktButton"_s);
             if (auto *reasons = dynamic_cast<TRegReasonCombo *>(rig.Form.findChild<QWidget *>(u"RegReasonCombo"_s)))
                 reasons->SetCheckedBits({3, 21});
             return nullptr;
         }},
    };
}
