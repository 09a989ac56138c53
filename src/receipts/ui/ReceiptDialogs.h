/*
 * Declares the receipt header, position and closing dialogs. Each owns a public info record that
 * its Load, Store and LoadDefaults overrides move to and from the grid model through the matching
 * rules class. The open and position dialogs also hold a reference to an industry attribute form,
 * reached through the count row's ellipsis, and their own copy of the attribute list.
 */
#pragma once

#include "protocol/ReceiptRecords.h"
#include "receipts/CloseCheckRules.h"
#include "receipts/GoodsRules.h"
#include "receipts/OpenCheckRules.h"
#include "receipts/ui/PropertyDialog.h"

class TIndAttrPropForm;

// "Открыть кассовый чек": the receipt header and the print flag.
class TOpenCheckPropForm final : public TPropertyDialog
{
public:
    TOpenCheckPropForm(TShell &shell, TIndAttrPropForm &industryForm);

    // Read by Load when the dialog is prepared and written by Store; LoadFromInfo and SaveToInfo
    // can work on other records.
    TOpenCheckInfo OpenCheckInfo;
    // Loaded together with OpenCheckInfo and written back by Store alongside it.
    bool PrintDoc = true;

    void LoadFromInfo(const TOpenCheckInfo &info, bool printDoc);
    bool SaveToInfo(TOpenCheckInfo &info, bool &printDoc);
    const QList<TIndustryAttribute> &Industry() const { return FIndustry; }

protected:
    void Load() override { LoadFromInfo(OpenCheckInfo, PrintDoc); }
    std::optional<TPropError> Validate() const override { return TOpenCheckRules::Validate(Model()); }
    void Store() override;
    // Defaults always set the print flag to true.
    void LoadDefaults() override { LoadFromInfo(TOpenCheckRules::DefaultInfo(), true); }
    void EllipsisClicked(const QString &field) override;

private:
    TIndAttrPropForm &FIndustryForm;
    QList<TIndustryAttribute> FIndustry;
};

// "Добавление в чек предмета расчета": one position.
class TAddCheckPosForm final : public TPropertyDialog
{
public:
    TAddCheckPosForm(TShell &shell, TIndAttrPropForm &industryForm);

    TGoodsInfo GoodsInfo;

    void LoadFromInfo(const TGoodsInfo &info);
    bool SaveToInfo(TGoodsInfo &info);
    // A code scanned or pasted from outside while the dialog is open.
    void TakeScannedCode(const QString &code);

protected:
    void Load() override { LoadFromInfo(GoodsInfo); }
    std::optional<TPropError> Validate() const override { return TGoodsRules::Validate(Model()); }
    void Store() override;
    void LoadDefaults() override { LoadFromInfo(TGoodsRules::DefaultInfo()); }
    void EllipsisClicked(const QString &field) override;

private:
    TIndAttrPropForm &FIndustryForm;
    QList<TIndustryAttribute> FIndustry;
};

// "Закрыть кассовый чек": payments and the texts around the receipt.
class TCloseCheckPropForm final : public TPropertyDialog
{
public:
    explicit TCloseCheckPropForm(TShell &shell);

    TCloseCheckInfo CloseCheckInfo;

    void LoadFromInfo(const TCloseCheckInfo &info);
    bool SaveToInfo(TCloseCheckInfo &info);

protected:
    void Load() override { LoadFromInfo(CloseCheckInfo); }
    std::optional<TPropError> Validate() const override { return TCloseCheckRules::Validate(Model()); }
    void Store() override { CloseCheckInfo = TCloseCheckRules::SaveToInfo(Model()); }
    // Defaults here are a value-initialised record, not a rules default.
    void LoadDefaults() override { LoadFromInfo(TCloseCheckInfo()); }
};
