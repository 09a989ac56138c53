/*
 * Exercises the three field tables for opening a receipt, adding a goods position and closing a
 * receipt, together with the rules objects that drive a TPropertyModel built over each table. A
 * test builds a model from a table and a rules object, fills it with the static LoadFromInfo, then
 * changes rows. It uses SetByUser, which may refuse a value and makes dependent rows follow, or
 * SetValue, which writes without the locks seen on user input. It then checks row state, the first
 * error Validate returns, or the info struct SaveToInfo builds back from the model.
 */
#include "receipts/CloseCheckRules.h"
#include "receipts/GoodsRules.h"
#include "receipts/OpenCheckRules.h"
#include "receipts/ReceiptFields.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using namespace Qt::Literals::StringLiterals;

// Identification numbers the validators below accept, one of ten digits and one of twelve; the
// tests use them wherever a well-formed INN is needed.
const QString ValidInn10 = u"7701234560"_s;
const QString ValidInn12 = u"500100732259"_s;

// Dereferences the result of FromText without a check, so every literal passed here must parse as
// an amount.
TCurrency Money(const char *text)
{
    return *TCurrency::FromText(QString::fromLatin1(text));
}

// For each table, every field must name a category the table declares, be unique by name within
// that table, have a caption indented by two spaces, carry a hint, and have pick keys and texts of
// equal length.
TEST(ReceiptFieldTables, EveryFieldBelongsToADeclaredCategoryOnce)
{
    for (const TPropTable *table : {&OpenCheckFields(), &GoodsFields(), &CloseCheckFields()}) {
        QSet<QString> names;
        for (const TPropField &field : table->Fields) {
            // Category answers null for a category the table does not declare, which is how an
            // undeclared one shows up here.
            EXPECT_NE(table->Category(field.Category), nullptr) << field.Name.toStdString();
            EXPECT_FALSE(names.contains(field.Name)) << field.Name.toStdString();
            EXPECT_TRUE(field.Caption.startsWith(u"  "_s)) << field.Name.toStdString();
            EXPECT_FALSE(field.Hint.isEmpty()) << field.Name.toStdString();
            // Keys and Texts are read as parallel lists, the i-th key being shown with the i-th
            // text, so a length mismatch would pair keys with the wrong texts.
            EXPECT_EQ(field.Pick.Keys.size(), field.Pick.Texts.size());
            names.insert(field.Name);
        }
    }
    // The row counts are pinned, so a field added to or removed from a table must be reflected
    // here.
    EXPECT_EQ(OpenCheckFields().Fields.size(), 28);
    EXPECT_EQ(GoodsFields().Fields.size(), 33);
    EXPECT_EQ(CloseCheckFields().Fields.size(), 8);
    // The lists from the reference data, with their "none" entries first.
    EXPECT_EQ(OpenCheckFields().Field(u"BuyerCitizenship"_s)->Pick.Texts.first(), u"Не указано"_s);
    EXPECT_EQ(OpenCheckFields().Field(u"BuyerDocType"_s)->Pick.Texts.first(), u"Не указан"_s);
}

// SetByUser returns false when it refuses a value. An accepted price is stored in canonical form,
// as "1 234,5" with a space group and a comma becoming "1234.5000", with a dot and four decimals.
TEST(PropertyModel, UserValuesAreCheckedAndKeptInCanonicalForm)
{
    TGoodsRules rules;
    TPropertyModel model(GoodsFields(), rules);
    // Loading the default info first gives every row its starting value before any user edit.
    TGoodsRules::LoadFromInfo(model, TGoodsRules::DefaultInfo());
    EXPECT_FALSE(model.SetByUser(u"Price"_s, u"abc"_s));
    EXPECT_TRUE(model.SetByUser(u"Price"_s, u"1 234,5"_s));
    EXPECT_EQ(model.Value(u"Price"_s), u"1234.5000"_s);
    EXPECT_FALSE(model.SetByUser(u"Sum"_s, u"5"_s)) << "the cost is computed, never typed";
    EXPECT_FALSE(model.SetByUser(u"MCInfo.PartNumerator"_s, u"x"_s));
    // SetValue skips the user check but still applies the row's length limit: 300 characters are
    // cut to 256.
    model.SetValue(u"ProductName"_s, QString(300, u'я'));
    EXPECT_EQ(model.Value(u"ProductName"_s).size(), 256);
    // A pick row shows its text and steps round its list.
    model.SetInt(u"PaymentFormCode"_s, 7);
    // A pick row is displayed as its key in parentheses followed by its text; StepPick then moves
    // the value to another key of the list, here from 7 to 1.
    EXPECT_EQ(model.DisplayText(u"PaymentFormCode"_s), u"(7) Оплата кредита"_s);
    model.StepPick(u"PaymentFormCode"_s);
    EXPECT_EQ(model.Int(u"PaymentFormCode"_s), 1);
}

// Check types 0 to 7 split into a kind and a calculation sign, and JoinCheckType must reverse
// every split. Types 8 and -1 give no result, and loading such a type leaves both rows empty.
TEST(OpenCheckRules, CheckTypeSplitsIntoKindAndSignBothWays)
{
    // Rows are indexed by check type as {kind, sign}. Types 0 to 3 are kind 0 with the sign equal
    // to the type. Types 4 to 7 are kind 1, but 5 and 6 cross over: 5 gives sign 2 and 6 gives
    // sign 1.
    const int expected[8][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 1}, {1, 3}};
    for (int type = 0; type < 8; ++type) {
        const auto split = SplitCheckType(type);
        ASSERT_TRUE(split);
        EXPECT_EQ(split->CheckKind, expected[type][0]) << type;
        EXPECT_EQ(split->CalcSign, expected[type][1]) << type;
        EXPECT_EQ(JoinCheckType(*split), type);
    }
    EXPECT_FALSE(SplitCheckType(8));
    EXPECT_FALSE(SplitCheckType(-1));

    TOpenCheckRules rules;
    TPropertyModel model(OpenCheckFields(), rules);
    TOpenCheckInfo info;
    info.CheckType = 5;
    // Check type 5 splits into kind 1 and sign 2, which the two pick rows display as their texts.
    TOpenCheckRules::LoadFromInfo(model, info, true);
    EXPECT_EQ(model.DisplayText(u"CheckKind"_s), u"Чек коррекции"_s);
    EXPECT_EQ(model.DisplayText(u"CalcSign"_s), u"Расход"_s);
    info.CheckType = 9;
    // Reloading over the same model with an unsplittable type clears the values type 5 left behind
    // rather than keeping them.
    TOpenCheckRules::LoadFromInfo(model, info, true);
    EXPECT_TRUE(model.IsEmpty(u"CheckKind"_s));
    EXPECT_TRUE(model.IsEmpty(u"CalcSign"_s));
}

// Correction rows are hidden for kind 0 and appear when the user picks kind 1; the document number
// also needs correction type 1. Kind 1 with sign 1 saves as check type 6, matching the table
// above.
TEST(OpenCheckRules, CorrectionRowsFollowTheKindAndType)
{
    TOpenCheckRules rules;
    TPropertyModel model(OpenCheckFields(), rules);
    TOpenCheckRules::LoadFromInfo(model, TOpenCheckInfo(), true);
    // The group is collapsed first so the test can see that choosing a correction kind expands it
    // again.
    model.SetExpanded(u"CorrectionParams"_s, false);
    EXPECT_FALSE(model.State(u"CorrectionType"_s).Visible);
    model.SetByUser(u"CheckKind"_s, u"1"_s);
    EXPECT_TRUE(model.State(u"CorrectionType"_s).Visible);
    EXPECT_TRUE(model.State(u"CorrectionDocDate"_s).Visible);
    EXPECT_FALSE(model.State(u"CorrectionDocNum"_s).Visible);
    EXPECT_TRUE(model.IsExpanded(u"CorrectionParams"_s));
    model.SetByUser(u"CorrectionType"_s, u"1"_s);
    EXPECT_TRUE(model.State(u"CorrectionDocNum"_s).Visible);
    model.SetByUser(u"CalcSign"_s, u"1"_s);
    bool printDoc = false;
    // SaveToInfo also reports the print flag through its out parameter; the default loaded here
    // leaves it true.
    EXPECT_EQ(TOpenCheckRules::SaveToInfo(model, {}, printDoc).CheckType, 6);
    EXPECT_TRUE(printDoc);
}

// Validate reports only the first failing check, as a field and a message. Each case therefore
// fills just enough rows for one check to fail, or for all checks to pass when Field is empty.
TEST(OpenCheckRules, ChecksOnOkInTheirOrder)
{
    struct TCase
    {
        QList<std::pair<QString, QString>> Values;
        QString Field; // empty: accepted
        QString Message;
    };
    const QList<TCase> cases = {
        {{{u"CheckKind"_s, u"1"_s}}, u"CorrectionDocDate"_s,
         u"В параметрах чека коррекции не указана дата совершения корректируемого расчёта"_s},
        {{{u"CheckKind"_s, u"1"_s}, {u"CorrectionDocDate"_s, u"2026-12-01"_s}, {u"CorrectionType"_s, u"1"_s}},
         u"CorrectionDocNum"_s, u"В параметрах чека коррекции не указан номер предписания налогового органа"_s},
        {{{u"CheckKind"_s, u"1"_s}, {u"CorrectionDocDate"_s, u"2026-12-01"_s}}, QString(), QString()},
        {{{u"PrintDoc"_s, u"0"_s}}, u"SendCheckTo"_s,
         u"Для отправки чека в электронном виде необходимо указать E-mail или телефон покупателя"_s},
        {{{u"PrintDoc"_s, u"0"_s}, {u"SendCheckTo"_s, u"+79001234567"_s}}, QString(), QString()},
        {{{u"CashierName"_s, u"Иванов"_s}, {u"CashierInn"_s, u"7701234561"_s}}, u"CashierInn"_s,
         u"Указан некорректный ИНН кассира"_s},
        {{{u"CashierInn"_s, ValidInn12}}, u"CashierName"_s,
         u"ИНН кассира можно использовать только совместно с именем кассира"_s},
        {{{u"CashierName"_s, u"Иванов"_s}}, QString(), QString()},
        {{{u"BuyerInn"_s, u"123"_s}}, u"BuyerInn"_s, u"Указан некорректный ИНН покупателя"_s},
        {{{u"BuyerInn"_s, ValidInn10}}, QString(), QString()},
    };
    TOpenCheckRules rules;
    // Each case gets a fresh model loaded with empty info, so no value from an earlier case
    // remains.
    for (const TCase &test : cases) {
        TPropertyModel model(OpenCheckFields(), rules);
        TOpenCheckRules::LoadFromInfo(model, TOpenCheckInfo(), true);
        // SetValue is used so that the locks SetByUser honours do not stop a value before Validate
        // sees it.
        for (const auto &[field, value] : test.Values)
            model.SetValue(field, value);
        const auto error = TOpenCheckRules::Validate(model);
        EXPECT_EQ(error ? error->Field : QString(), test.Field) << test.Message.toStdString();
        EXPECT_EQ(error ? error->Message : QString(), test.Message);
    }
}

// With both an INN and a name loaded, both rows are locked and display blank, and saving keeps
// only the INN. The name's value stays in the model: once the INN is cleared, the name row unlocks
// and the name is saved again.
TEST(OpenCheckRules, BuyerIsGivenByInnAloneOrByTheOtherDetails)
{
    TOpenCheckRules rules;
    TPropertyModel model(OpenCheckFields(), rules);
    TOpenCheckInfo info;
    info.Buyer.INN = ValidInn12;
    info.Buyer.Name = u"Петров П.П."_s;
    TOpenCheckRules::LoadFromInfo(model, info, true);
    for (const QString &field : {u"BuyerInn"_s, u"BuyerName"_s}) {
        EXPECT_TRUE(model.State(field).Locked);
        EXPECT_TRUE(model.DisplayText(field).isEmpty());
    }
    bool printDoc = false;
    const TOpenCheckInfo saved = TOpenCheckRules::SaveToInfo(model, {}, printDoc);
    EXPECT_EQ(saved.Buyer.INN, ValidInn12);
    EXPECT_TRUE(saved.Buyer.Name.isEmpty());

    model.SetValue(u"BuyerInn"_s, QString());
    EXPECT_FALSE(model.State(u"BuyerName"_s).Locked);
    EXPECT_EQ(TOpenCheckRules::SaveToInfo(model, {}, printDoc).Buyer.Name, u"Петров П.П."_s);
    // The INN row is now locked because the name is present, so the user cannot enter an INN.
    EXPECT_FALSE(model.SetByUser(u"BuyerInn"_s, ValidInn10)) << "locked while a detail is given";
    // The buyer's address is red while the receipt is not printed.
    EXPECT_FALSE(model.State(u"SendCheckTo"_s).Red);
    model.SetByUser(u"PrintDoc"_s, u"0"_s);
    EXPECT_TRUE(model.State(u"SendCheckTo"_s).Red);
}

// Each test gets a model loaded with the default goods info. Set asserts that SetByUser accepts;
// an ASSERT inside a helper returns only from the helper, so the test continues with the failure
// already recorded.
class GoodsRulesTest : public ::testing::Test
{
protected:
    GoodsRulesTest() { TGoodsRules::LoadFromInfo(Model, TGoodsRules::DefaultInfo()); }

    void Set(const QString &field, const QString &value) { ASSERT_TRUE(Model.SetByUser(field, value)) << field.toStdString(); }

    // Rules is declared before Model, so it is constructed before Model's initializer passes it
    // in; reordering these members would hand the model an unconstructed object.
    TGoodsRules Rules;
    TPropertyModel Model{GoodsFields(), Rules};
};

// A price is taken to the kopeck and a quantity to the ten-thousandth, as
// the register takes them; a price of three decimals is no amount (it may
// be a thousands group) and is refused, never rounded. The quantity is then
// rounded to three decimals and the cost follows.
TEST_F(GoodsRulesTest, PriceAndQuantityAreRoundedAndTheCostFollows)
{
    // Three decimals in a price are refused outright, while two decimals with a comma are
    // accepted.
    EXPECT_FALSE(Model.SetByUser(u"Price"_s, u"10.555"_s));
    Set(u"Price"_s, u"10,56"_s);
    EXPECT_EQ(Model.Money(u"Price"_s), Money("10.56"));
    EXPECT_FALSE(Model.SetByUser(u"Qty"_s, u"1.23456"_s));
    // Four decimals in a quantity are accepted, and 1.2345 rounds to 1.235; five decimals are
    // refused.
    Set(u"Qty"_s, u"1.2345"_s);
    EXPECT_EQ(Model.Money(u"Qty"_s), Money("1.235"));
    // The cost is 10.56 × 1.235 = 13.0416, which is kept to the kopeck as 13.04.
    EXPECT_EQ(Model.Money(u"Sum"_s), Money("13.04"));
    // The display uses the system locale's decimal point, so the expected text is built from it
    // rather than written with a fixed separator.
    EXPECT_EQ(Model.DisplayText(u"Qty"_s), u"1"_s + QLocale::system().decimalPoint() + u"235"_s);
}

// Turning marking on forces product type 33, resets the quantity to one, expands the Marking
// group, shows the code row, and locks the quantity and unit. Turning it off sets type 1 and hides
// the code row. Choosing type 31 turns marking back on, so the flag and the type code drive each
// other.
TEST_F(GoodsRulesTest, MarkedGoodsAreSoldOneWholeItemOfAMarkedType)
{
    Set(u"Price"_s, u"99.9"_s);
    Set(u"Qty"_s, u"3"_s);
    Set(u"MCInfo.Exists"_s, u"1"_s);
    EXPECT_EQ(Model.Int(u"ProductTypeCode"_s), 33);
    EXPECT_EQ(Model.Money(u"Qty"_s), Money("1"));
    // With the quantity of 3 replaced by 1, the cost is the price alone, 99.9 rather than 299.7.
    EXPECT_EQ(Model.Money(u"Sum"_s), Money("99.9"));
    EXPECT_TRUE(Model.IsExpanded(u"Marking"_s));
    EXPECT_TRUE(Model.State(u"MCInfo.MC"_s).Visible);
    EXPECT_TRUE(Model.State(u"Qty"_s).Locked);
    EXPECT_TRUE(Model.State(u"MeasureUnit"_s).Locked);
    Set(u"MCInfo.Exists"_s, u"0"_s);
    EXPECT_EQ(Model.Int(u"ProductTypeCode"_s), 1);
    EXPECT_FALSE(Model.State(u"MCInfo.MC"_s).Visible);
    Set(u"ProductTypeCode"_s, u"31"_s);
    EXPECT_EQ(Model.Int(u"MCInfo.Exists"_s), 1);
}

// Planned status 2 opens the fraction rows and marks the numerator red. Validate then wants, in
// this order, a positive numerator, a positive denominator, and a numerator no greater than the
// denominator; 3/2 fails the last check and 3/4 passes.
TEST_F(GoodsRulesTest, PartsOfAMeasuredItemNeedAProperFraction)
{
    Set(u"Price"_s, u"100"_s);
    Set(u"MCInfo.Exists"_s, u"1"_s);
    Model.SetValue(u"MCInfo.MC"_s, u"0104600000000000215ABC"_s);
    Set(u"MCInfo.PlannedStatus"_s, u"2"_s);
    EXPECT_FALSE(Model.State(u"MCInfo.PartNumerator"_s).Locked);
    EXPECT_TRUE(Model.State(u"MCInfo.PartNumerator"_s).Red);
    EXPECT_EQ(TGoodsRules::Validate(Model)->Message, u"Числитель дроби должен быть больше 0"_s);
    Set(u"MCInfo.PartNumerator"_s, u"3"_s);
    EXPECT_EQ(TGoodsRules::Validate(Model)->Message, u"Знаменатель дроби должен быть больше 0"_s);
    Set(u"MCInfo.PartDenominator"_s, u"2"_s);
    EXPECT_EQ(TGoodsRules::Validate(Model)->Message, u"Числитель дроби не может быть больше знаменателя"_s);
    Set(u"MCInfo.PartDenominator"_s, u"4"_s);
    EXPECT_FALSE(TGoodsRules::Validate(Model));

    // In kilograms the fraction goes and the quantity is free.
    Set(u"MeasureUnit"_s, u"11"_s);
    // Changing the unit clears the numerator to 0 and locks it, and unlocks the quantity so a part
    // such as 0.5 can be entered.
    EXPECT_EQ(Model.Int(u"MCInfo.PartNumerator"_s), 0);
    EXPECT_TRUE(Model.State(u"MCInfo.PartNumerator"_s).Locked);
    EXPECT_FALSE(Model.State(u"Qty"_s).Locked);
    Set(u"Qty"_s, u"0.5"_s);
    EXPECT_FALSE(TGoodsRules::Validate(Model));
    // Back to a whole item: one piece again.
    Set(u"MCInfo.PlannedStatus"_s, u"1"_s);
    EXPECT_EQ(Model.Money(u"Qty"_s), Money("1"));
    // Returning to status 1 restores one piece and unit 0, undoing the unit chosen above.
    EXPECT_EQ(Model.Int(u"MeasureUnit"_s), 0);
}

// Only the message is compared. Each case reloads the default info into the fixture's single
// model, so values set by one case do not reach the next.
TEST_F(GoodsRulesTest, ChecksOnOkInTheirOrder)
{
    struct TCase
    {
        QList<std::pair<QString, QString>> Values;
        QString Message; // empty: accepted
    };
    // A present agent of code 0 with a supplier INN, shared by two cases. They show that this code
    // next needs a transfer operator INN and then an operation name.
    const QList<std::pair<QString, QString>> agent0 = {{u"PayAgent.Present"_s, u"1"_s},
                                                       {u"PayAgent.Code"_s, u"0"_s},
                                                       {u"PayAgent.SupplierINN"_s, ValidInn10}};
    // The order of checks is name (spaces alone count as missing), quantity, price, marking code,
    // supplier INN present and then well formed, then the rows the agent code requires.
    const QList<TCase> cases = {
        {{{u"ProductName"_s, u"  "_s}}, u"Не указано наименование товара"_s},
        {{{u"Price"_s, u"1"_s}}, u"Не указано количество"_s},
        {{{u"Qty"_s, u"1"_s}}, u"Не указана цена"_s},
        {{{u"Qty"_s, u"1"_s}, {u"Price"_s, u"1"_s}, {u"MCInfo.Exists"_s, u"1"_s}}, u"Не указан код марки"_s},
        {{{u"Qty"_s, u"1"_s}, {u"Price"_s, u"1"_s}, {u"PayAgent.Present"_s, u"1"_s}, {u"PayAgent.Code"_s, u"4"_s}},
         u"В параметрах платежного агента не указан ИНН поставщика"_s},
        {{{u"Qty"_s, u"1"_s}, {u"Price"_s, u"1"_s}, {u"PayAgent.Present"_s, u"1"_s}, {u"PayAgent.Code"_s, u"4"_s},
          {u"PayAgent.SupplierINN"_s, u"7701234561"_s}},
         u"В параметрах платежного агента указан некорректный ИНН поставщика"_s},
        {{{u"Qty"_s, u"1"_s}, {u"Price"_s, u"1"_s}, {u"PayAgent.Present"_s, u"1"_s}, {u"PayAgent.Code"_s, u"4"_s},
          {u"PayAgent.SupplierINN"_s, ValidInn10}},
         QString()},
        {QList{std::pair{u"Qty"_s, u"1"_s}, std::pair{u"Price"_s, u"1"_s}} + agent0,
         u"В параметрах платежного агента не указан ИНН оператора перевода"_s},
        {QList{std::pair{u"Qty"_s, u"1"_s}, std::pair{u"Price"_s, u"1"_s}, std::pair{u"PayAgent.TransfINN"_s, ValidInn12}} +
             agent0,
         u"В параметрах платежного агента не указано наименование операции"_s},
        {{{u"Qty"_s, u"1"_s}, {u"Price"_s, u"1"_s}, {u"PayAgent.Present"_s, u"1"_s}, {u"PayAgent.Code"_s, u"2"_s},
          {u"PayAgent.SupplierINN"_s, ValidInn10}, {u"PayAgent.PayingPhone"_s, u"+79001234567"_s}},
         u"В параметрах платежного агента не указаны телефоны оператора по приему платежей"_s},
    };
    for (const TCase &test : cases) {
        TGoodsRules::LoadFromInfo(Model, TGoodsRules::DefaultInfo());
        for (const auto &[field, value] : test.Values)
            Model.SetValue(field, value);
        const auto error = TGoodsRules::Validate(Model);
        EXPECT_EQ(error ? error->Message : QString(), test.Message);
    }
}

// Setting the agent flag expands the Agent group. The agent code decides which rows are editable:
// code 5 opens the supplier INN and locks and blanks the transfer name, and code 2 opens the
// operator phone and locks the operation name.
TEST_F(GoodsRulesTest, AgentRowsAreEditableOnlyForTheirKinds)
{
    Set(u"PayAgent.Present"_s, u"1"_s);
    EXPECT_TRUE(Model.IsExpanded(u"Agent"_s));
    Model.SetValue(u"PayAgent.TransfName"_s, u"Банк"_s);
    Set(u"PayAgent.Code"_s, u"5"_s);
    EXPECT_FALSE(Model.State(u"PayAgent.SupplierINN"_s).Locked);
    EXPECT_TRUE(Model.State(u"PayAgent.TransfName"_s).Locked);
    EXPECT_TRUE(Model.DisplayText(u"PayAgent.TransfName"_s).isEmpty());
    // A locked row's hidden value still goes into the saved info.
    EXPECT_EQ(TGoodsRules::SaveToInfo(Model, {}).PayAgent.TransfName, u"Банк"_s) << "kept, the client decides";
    Set(u"PayAgent.Code"_s, u"2"_s);
    EXPECT_FALSE(Model.State(u"PayAgent.OperatorPhone"_s).Locked);
    EXPECT_TRUE(Model.State(u"PayAgent.PayingOp"_s).Locked);
}

// TakeScannedCode refuses and writes nothing unless the position is marked. It writes into the
// selected marking row. When the selection is outside the marking rows, it writes to the code row,
// selects that row and expands the collapsed Marking group.
TEST_F(GoodsRulesTest, AScannedCodeGoesToTheSelectedMarkingRow)
{
    const QString code = u"0104600000000000215ABC"_s + QChar(0x1D) + u"93XYZ"_s;
    EXPECT_FALSE(TGoodsRules::TakeScannedCode(Model, code)) << "not a marked position";
    EXPECT_TRUE(Model.IsEmpty(u"MCInfo.MC"_s));
    Set(u"MCInfo.Exists"_s, u"1"_s);
    Model.Select(u"MCInfo.EAN"_s);
    EXPECT_TRUE(TGoodsRules::TakeScannedCode(Model, u"4600000000008"_s));
    EXPECT_EQ(Model.Value(u"MCInfo.EAN"_s), u"4600000000008"_s);
    EXPECT_TRUE(Model.IsEmpty(u"MCInfo.MC"_s));
    Model.Select(u"Price"_s);
    Model.SetExpanded(u"Marking"_s, false);
    EXPECT_TRUE(TGoodsRules::TakeScannedCode(Model, code));
    // The control character 0x1D in the scan is stored as the text "<0x1D>".
    EXPECT_EQ(Model.Value(u"MCInfo.MC"_s), u"0104600000000000215ABC<0x1D>93XYZ"_s);
    EXPECT_EQ(Model.Selected(), u"MCInfo.MC"_s);
    EXPECT_TRUE(Model.IsExpanded(u"Marking"_s));
}

// Values below one, including a negative one and zero, are accepted; 1.00 and 5.50 are refused
// with the error on the RoundingSum row. Loading and saving keep the cash amount but cut the extra
// text from 600 to 512 characters.
TEST(CloseCheckRules, RoundingSumHoldsOnlyKopecks)
{
    const QList<std::pair<const char *, bool>> cases = {
        {"0.99", true}, {"1.00", false}, {"5.50", false}, {"-3", true}, {"0", true}};
    TCloseCheckRules rules;
    for (const auto &[sum, accepted] : cases) {
        TPropertyModel model(CloseCheckFields(), rules);
        TCloseCheckRules::LoadFromInfo(model, TCloseCheckInfo());
        // SetByUser accepts every value here, so any refusal comes from Validate alone.
        ASSERT_TRUE(model.SetByUser(u"RoundingSum"_s, QString::fromLatin1(sum)));
        const auto error = TCloseCheckRules::Validate(model);
        EXPECT_EQ(!error, accepted) << sum;
        if (error) {
            EXPECT_EQ(error->Field, u"RoundingSum"_s);
        }
    }
    TCloseCheckInfo info;
    info.Cash = Money("150");
    info.AddInfo = QString(600, u'x');
    TPropertyModel model(CloseCheckFields(), rules);
    TCloseCheckRules::LoadFromInfo(model, info);
    const TCloseCheckInfo saved = TCloseCheckRules::SaveToInfo(model);
    EXPECT_EQ(saved.Cash, Money("150"));
    EXPECT_EQ(saved.AddInfo.size(), 512);
    // An amount not loaded shows as zero with two decimals and the current locale's decimal point.
    EXPECT_EQ(model.DisplayText(u"ECash"_s), u"0"_s + QLocale().decimalPoint() + u"00"_s);
}

} // namespace
