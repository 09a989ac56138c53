/*
 * Defines the three receipt dialogs as thin layers over TPropertyDialog. Each pairs a field list
 * with a stateless rules object and loads an info record into the grid's model through the rules,
 * then redraws. On save it commits the open editor, validates, and builds the record back. The
 * industry attribute list lives on the dialog beside the model; the count row's ellipsis opens the
 * industry form on it, and the row then shows the list's new length.
 */
#include "receipts/ui/ReceiptDialogs.h"

#include "receipts/ReceiptFields.h"
#include "receipts/ReceiptSettings.h"
#include "receipts/ui/IndAttrPropForm.h"
#include "receipts/ui/PropertyGrid.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The rules hold no state: one instance serves every dialog.
TOpenCheckRules OpenCheckRules;
TGoodsRules GoodsRules;
TCloseCheckRules CloseCheckRules;

// The count row shows the list's length after the list dialog closed.
void EditIndustry(TPropertyDialog &dialog, TIndAttrPropForm &form, QList<TIndustryAttribute> &list)
{
    // The count row is set only after Edit returns, from whatever the list then holds.
    form.Edit(list);
    dialog.Model().SetInt(u"IndAttrList"_s, int(list.size()));
    // The grid shows model changes only on Refresh, and the selection is put back on the count row
    // afterwards.
    dialog.Grid().Refresh();
    dialog.Grid().SelectField(u"IndAttrList"_s);
}

} // namespace

TOpenCheckPropForm::TOpenCheckPropForm(TShell &shell, TIndAttrPropForm &industryForm)
    : TPropertyDialog(shell,
                      {.ObjectName = u"OpenCheckPropForm"_s,
                       .Caption = u"Открыть кассовый чек"_s,
                       .Section = ReceiptKeys::OpenCheckPropForm,
                       .DefaultSize = {640, 640},
                       .MinimumSize = {520, 400}},
                      OpenCheckFields(), OpenCheckRules),
      FIndustryForm(industryForm)
{
}

void TOpenCheckPropForm::LoadFromInfo(const TOpenCheckInfo &info, bool printDoc)
{
    // The rules fill the model and the industry list is copied to the dialog separately; Refresh
    // comes last so the grid shows both.
    TOpenCheckRules::LoadFromInfo(Model(), info, printDoc);
    FIndustry = info.IndustryAttributes;
    Grid().Refresh();
}

bool TOpenCheckPropForm::SaveToInfo(TOpenCheckInfo &info, bool &printDoc)
{
    // A pending edit that isn't a valid value, or any error from Validate (an engaged optional),
    // ends the save with false and leaves info untouched.
    if (!Grid().CommitPending() || TOpenCheckRules::Validate(Model()))
        return false;
    info = TOpenCheckRules::SaveToInfo(Model(), FIndustry, printDoc);
    return true;
}

void TOpenCheckPropForm::Store()
{
    // Unlike SaveToInfo, no pending edit is committed and no validation runs here.
    OpenCheckInfo = TOpenCheckRules::SaveToInfo(Model(), FIndustry, PrintDoc);
}

void TOpenCheckPropForm::EllipsisClicked(const QString &)
{
    EditIndustry(*this, FIndustryForm, FIndustry);
}

TAddCheckPosForm::TAddCheckPosForm(TShell &shell, TIndAttrPropForm &industryForm)
    : TPropertyDialog(shell,
                      {.ObjectName = u"AddCheckPosForm"_s,
                       .Caption = u"Добавление в чек предмета расчета"_s,
                       .Section = ReceiptKeys::AddCheckPosForm,
                       .DefaultSize = {640, 640},
                       .MinimumSize = {520, 400}},
                      GoodsFields(), GoodsRules),
      FIndustryForm(industryForm)
{
}

void TAddCheckPosForm::LoadFromInfo(const TGoodsInfo &info)
{
    TGoodsRules::LoadFromInfo(Model(), info);
    // Categories with loaded data open expanded; this goes into the model before Refresh draws it.
    if (info.PayAgentPresent)
        Model().SetExpanded(u"Agent"_s, true);
    if (info.MCInfoExists)
        Model().SetExpanded(u"Marking"_s, true);
    FIndustry = info.IndustryAttributes;
    Grid().Refresh();
}

bool TAddCheckPosForm::SaveToInfo(TGoodsInfo &info)
{
    if (!Grid().CommitPending() || TGoodsRules::Validate(Model()))
        return false;
    info = TGoodsRules::SaveToInfo(Model(), FIndustry);
    return true;
}

void TAddCheckPosForm::TakeScannedCode(const QString &code)
{
    // The cell being edited is committed first so the scanned code works on current values; its
    // result is not checked.
    Grid().CommitPending();
    // The grid is redrawn only when the rules report that the code was taken.
    if (TGoodsRules::TakeScannedCode(Model(), code))
        Grid().Refresh();
}

void TAddCheckPosForm::Store()
{
    GoodsInfo = TGoodsRules::SaveToInfo(Model(), FIndustry);
}

void TAddCheckPosForm::EllipsisClicked(const QString &)
{
    EditIndustry(*this, FIndustryForm, FIndustry);
}

TCloseCheckPropForm::TCloseCheckPropForm(TShell &shell)
    : TPropertyDialog(shell,
                      {.ObjectName = u"CloseCheckPropForm"_s,
                       .Caption = u"Закрыть кассовый чек"_s,
                       .Section = ReceiptKeys::CloseCheckPropForm,
                       .DefaultSize = {550, 400},
                       .MinimumSize = {550, 400}},
                      CloseCheckFields(), CloseCheckRules)
{
}

void TCloseCheckPropForm::LoadFromInfo(const TCloseCheckInfo &info)
{
    TCloseCheckRules::LoadFromInfo(Model(), info);
    Grid().Refresh();
}

bool TCloseCheckPropForm::SaveToInfo(TCloseCheckInfo &info)
{
    if (!Grid().CommitPending() || TCloseCheckRules::Validate(Model()))
        return false;
    info = TCloseCheckRules::SaveToInfo(Model());
    return true;
}
