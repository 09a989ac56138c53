// "Маркировка" of the receipt page against the stand-in register.
#include "support/MainFormFixture.h"

#include "emulator/RegisterState.h"
#include "protocol/Json.h"
#include "receipts/ui/CheckMarkCodeForm.h"
#include "receipts/ui/MarkingOperations.h"
#include "receipts/ui/ReceiptPage.h"
#include "shell/ui/Memo.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>

namespace {

using namespace Qt::Literals::StringLiterals;

// Group separators are written as the text <0x1D>. GoodsId, the part before the first separator,
// is what the memo reports as the goods identifier.
const QString Gs = u"<0x1D>"_s;
const QString GoodsId = u"0104600000000000215ABCDEFGHIJKLM"_s;
// Code44 has a 44-character part after 92 (40 x's plus ab12), which the drive reports as type 4.
// Code4 has only a short 93 part, and the drive does not check it.
const QString Code44 = GoodsId + Gs + u"91EE10"_s + Gs + u"92"_s + QString(40, u'x') + u"ab12"_s;
const QString Code4 = u"0104600000000001215NOPQRSTUVW"_s + Gs + u"93Ab1c"_s;

// Each test starts on a new main form with the receipt page and its memo. Dialogs are answered
// from the queues in Dialogs, and the register state is read and changed through Host.
class MarkingPageTest : public TMainFormTest
{
protected:
    void SetUp() override
    {
        TMainFormTest::SetUp();
        NewForm();
        Page = PageOf<TReceiptPage>(ptReceipt);
        Memo = Find<TMemo>(u"ReceiptMemo"_s);
    }

    // The user types the code and presses OK.
    void EnterCode(const QString &code)
    {
        // Scripts run in order, one per dialog shown. This one fills the code and presses OK, so
        // the form's own field checks run too.
        Dialogs.DialogScripts.push_back([code](QDialog &dialog) {
            auto &form = dynamic_cast<TCheckMarkCodeForm &>(dialog);
            form.MarkCodeMemo()->setPlainText(code);
            form.OkButtonClick();
        });
    }

    // The decision answers the confirmation question, and it is only used if the flow reaches that
    // question.
    void Check(const QString &code, TDialogAnswer decision)
    {
        EnterCode(code);
        Dialogs.Answers.push_back(decision);
        Page->Marking().CheckMarkingCodeButtonClick();
    }

    void SetOffline()
    {
        // Marks the drive's latest registration as offline, so the page skips the marking-system
        // step.
        Host.WithState([](TRegisterState &state) {
            TJson::Set(state.FiscalDrive.Registrations.last(), u"kkt.mode.offline", true);
        });
    }

    // Tells whether a marking check is still open on the register once the flow has ended.
    bool CheckActive()
    {
        bool active = false;
        Host.WithState([&](TRegisterState &state) { active = state.Marking.Active; });
        return active;
    }

    TReceiptPage *Page = nullptr;
    TMemo *Memo = nullptr;
};

TEST_F(MarkingPageTest, OnlineCheckShowsBothBlocksAndAccepts)
{
    Check(Code44, daYes);
    // A blank line comes first, then the drive block and, since the register is online, the
    // marking-system block, then the outcome after Yes.
    const QStringList expected{
        QString(),
        u"Проверка марки в ФН:"_s,
        u"--------------------"_s,
        u"Код результата проверки :  0, КМ проверен в ФН"_s,
        u"Результат проверки      :  Положительный"_s,
        u"Значение тега 2004      :  3"_s,
        u"Код типа КМ             :  4, Код маркировки с кодом проверки 44 символа, подлежащим проверке в ФН"_s,
        u"Идентификатор товара    :  "_s + GoodsId,
        u"ККТ в Offline режиме    :  Нет"_s,
        QString(),
        u"Проверка марки в ИСМ:"_s,
        u"--------------------"_s,
        u"Код завершения проверки в ИСМ      :  0, Проверка выполнена"_s,
        u"Код обработки запроса (2105)       :  0, Запрос имеет корректный формат, в том числе корректный формат кода маркировки"_s,
        u"Результат проверки КП КМ (2005)    :  Положительный"_s,
        u"Результат проверки планируемого"_s,
        u"статуса товара (2109)              :  1, Планируемый статус товара корректен"_s,
        u"Итоговый результат проверки (2106) :  15"_s,
        u"Код типа КМ (2100)                 :  4"_s,
        u"Идентификатор товара в КМ (2101)   :  "_s + GoodsId,
        u"Режим обработки КМ (2102)          :  0"_s,
        QString(),
        u"Реализация марки подтверждена"_s,
    };
    EXPECT_EQ(Memo->Lines(), expected);
    ASSERT_FALSE(Dialogs.Messages.isEmpty());
    EXPECT_EQ(Dialogs.Messages.last().Caption, u"Проверка марки"_s);
    EXPECT_EQ(Dialogs.Messages.last().Text, u"Подтвердить реализацию марки?"_s);
    // Two polls answered "not completed": a pause after each, none between
    // the first call and a completed one.
    EXPECT_EQ(Waiter.Pauses, (QList<int>{350, 500, TMarkingOperations::DefaultPollPauseMs,
                                          TMarkingOperations::DefaultPollPauseMs}));
    // Accepting the mark adds one entry to the drive's table of checked marks.
    Host.WithState([](TRegisterState &state) { EXPECT_EQ(state.FiscalDrive.ValidationTable.size(), 1); });
}

TEST_F(MarkingPageTest, OfflineRegisterGoesStraightToTheQuestionAndNoStillRejects)
{
    SetOffline();
    // Offline, the question follows the drive block directly. No then sends RejectMarkingCode and
    // closes the check on the register.
    Check(Code44, daNo);
    const QStringList lines = Memo->Lines();
    EXPECT_FALSE(lines.contains(u"Проверка марки в ИСМ:"_s));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{u"ККТ в Offline режиме    :  Да"_s, QString(), u"Реализация марки отклонена"_s}));
    EXPECT_TRUE(Host.Faults().Commands().contains(u"RejectMarkingCode"_s));
    EXPECT_FALSE(CheckActive());
}

// What the fiscal drive and the marking system answered decides which
// lines appear.
TEST_F(MarkingPageTest, ResultLinesFollowTheAnswers)
{
    struct TCase
    {
        const char *Name;
        QString Code;
        QByteArray FnPatch;
        QByteArray OnlinePatch;
        QStringList Present;
        QStringList Absent;
    };
    // Each case patches the answer of CheckMarkingCode, GetMarkingCodeCheckResult or neither; an
    // empty patch keeps the default answer. Absent lines must not appear at all. For example,
    // mcType -1 hides the type line, while 9 prints it with Unknown. A refusal by the marking
    // system hides the lines that depend on its data, and null members hide only their own lines.
    const QList<TCase> cases{
        {"not checked by the drive", Code4, {}, {},
         {u"Код результата проверки :  1, КМ данного типа не подлежит проверке в ФН"_s},
         {u"Результат проверки      :  "_s, u"Значение тега 2004      :  "_s}},
        {"type unknown to the register", Code44, R"({"mcInfo": {"mcType": -1}})", {},
         {u"ККТ в Offline режиме    :  Нет"_s}, {u"Код типа КМ             :  "_s}},
        {"type unknown to the program", Code44, R"({"mcInfo": {"mcType": 9}})", {},
         {u"Код типа КМ             :  9, Unknown"_s}, {}},
        {"forged code", u"0104600000000000215ABC"_s + Gs + u"91EE10"_s + Gs + u"92"_s + QString(44, u'A'), {}, {},
         {u"Результат проверки      :  Отрицательный "_s, u"Результат проверки КП КМ (2005)    :  Отрицательный"_s}, {}},
        {"marking system refused", Code44, {}, R"({"onlineCheck": {"result": 3, "description": "Нет связи с ИСМ"}})",
         {u"Код завершения проверки в ИСМ      :  3, Нет связи с ИСМ"_s},
         {u"Код обработки запроса (2105)       :  "_s, u"Итоговый результат проверки (2106) :  "_s}},
        {"optional members absent", Code44, {},
         R"({"onlineCheck": {"processingResult": null, "plannedStatusCheckResult": null, "correctedData": null}})",
         {u"Итоговый результат проверки (2106) :  15"_s},
         {u"Код обработки запроса (2105)       :  "_s, u"Результат проверки планируемого"_s,
          u"Код типа КМ (2100)                 :  "_s}},
    };
    // No "not completed" answers are queued, so every case gets its marking-system result at once.
    Host.Settings().SetOnlineCheckPolls(0);
    for (const TCase &c : cases) {
        Host.Settings().SetMarkingAnswerPatch(u"CheckMarkingCode"_s, c.FnPatch);
        Host.Settings().SetMarkingAnswerPatch(u"GetMarkingCodeCheckResult"_s, c.OnlinePatch);
        // Every case answers No, so each run must end with the rejection line.
        Check(c.Code, daNo);
        const QString text = Memo->Lines().join(u'\n');
        for (const QString &line : c.Present)
            EXPECT_TRUE(text.contains(line)) << c.Name << ": " << line.toStdString() << "\n" << text.toStdString();
        for (const QString &line : c.Absent)
            EXPECT_FALSE(text.contains(line)) << c.Name << ": " << line.toStdString();
        EXPECT_EQ(Memo->Lines().last(), u"Реализация марки отклонена"_s) << c.Name;
    }
}

TEST_F(MarkingPageTest, StoppedWaitAbortsTheCheckOnTheRegister)
{
    // 1000 "not completed" answers keep the polling going until the user presses stop.
    Host.Settings().SetOnlineCheckPolls(1000);
    Form->show();
    auto *stop = Find<QPushButton>(u"StopMarkingCheckButton"_s);
    int polls = 0;
    Waiter.OnPause = [&](int ms) {
        // Pauses of any other length are not counted as polls.
        if (ms != TMarkingOperations::DefaultPollPauseMs)
            return;
        // The stop button must be visible during every poll pause, not only the first.
        EXPECT_TRUE(stop->isVisibleTo(Page));
        if (++polls == 3) // the pause before the first poll, then two between polls
            QTest::mouseClick(stop, Qt::LeftButton);
    };
    EnterCode(Code44);
    Page->Marking().CheckMarkingCodeButtonClick();
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(Memo->Lines().mid(Memo->Lines().size() - 2),
              (QStringList{QString(), u"Проверка марки в ИСМ прервана пользователем"_s}));
    // Stopping sends AbortMarkingCodeChecking, closes the check, asks no question and hides the
    // button again.
    EXPECT_TRUE(Host.Faults().Commands().contains(u"AbortMarkingCodeChecking"_s));
    EXPECT_FALSE(CheckActive());
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << "no decision after a stopped check";
    EXPECT_FALSE(stop->isVisibleTo(Page));
}

TEST_F(MarkingPageTest, WaitEndsAfterTheBoundWithAMessage)
{
    Host.Settings().SetOnlineCheckPolls(1000);
    // A 500 ms poll pause with at most 4 pauses gives 4 × 500 ms, which is the 2 s named in the
    // message below.
    Page->Marking().SetPolling(500, 4);
    EnterCode(Code44);
    Page->Marking().CheckMarkingCodeButtonClick();
    EXPECT_EQ(Waiter.Pauses.count(500), 4); // the pause before the marking system and three between polls
    const QString reason = u"Нет ответа ИСМ за 2 с: проверка марки прервана"_s;
    EXPECT_EQ(Memo->Lines().last(), reason);
    // The reason is shown both in the memo and in exactly one message box.
    EXPECT_EQ(Dialogs.Texts(), QStringList{reason});
    EXPECT_FALSE(CheckActive());
}

TEST_F(MarkingPageTest, FailuresBeforeTheDecisionAskNothingFailuresInItAreShownTwice)
{
    // A refused drive check stops the flow before the question, so only the code and text appear
    // in the memo and no box is shown.
    Host.Faults().RefuseCommand(u"CheckMarkingCode"_s, 673, u"Некорректный код маркировки"_s);
    EnterCode(Code44);
    Page->Marking().CheckMarkingCodeButtonClick();
    EXPECT_EQ(Memo->Lines(), (QStringList{QString(), u"(673) Некорректный код маркировки"_s}));
    EXPECT_TRUE(Dialogs.Messages.isEmpty());

    Host.Faults().Reset();
    Host.Settings().SetOnlineCheckPolls(0);
    // A refusal of AcceptMarkingCode after Yes appears in the memo and in exactly one error box.
    Host.Faults().RefuseCommand(u"AcceptMarkingCode"_s, 672, u"Проверка не завершена"_s);
    Check(Code44, daYes);
    const QString error = u"(672) Проверка не завершена"_s;
    EXPECT_EQ(Memo->Lines().last(), error);
    EXPECT_EQ(Dialogs.Messages.last().Text, error);
    EXPECT_EQ(Dialogs.Messages.last().Icon, miError);
    const auto boxes = std::count_if(Dialogs.Messages.begin(), Dialogs.Messages.end(),
                                     [](const TShownMessage &message) { return message.Icon == miError; });
    EXPECT_EQ(boxes, 1) << "one message box, not a second one from the operation";
}

TEST_F(MarkingPageTest, CancelledDialogClearsTheMemo)
{
    // Rejecting the code dialog sends nothing to the register and leaves the memo empty.
    Dialogs.DialogScripts.push_back([](QDialog &dialog) { dialog.reject(); });
    Page->Marking().CheckMarkingCodeButtonClick();
    EXPECT_TRUE(Memo->toPlainText().isEmpty());
    EXPECT_FALSE(Host.Faults().Commands().contains(u"CheckMarkingCode"_s));
}

TEST_F(MarkingPageTest, DialogChecksItsFieldsAndKeepsEnterOutOfTheCode)
{
    TCheckMarkCodeForm &form = Page->Marking().CheckMarkCodeForm();
    // Prepare resets the form. OK with no code shows a message and does not accept the dialog.
    form.Prepare();
    form.show();
    form.OkButtonClick();
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Не введен код марки"_s});
    EXPECT_EQ(form.result(), QDialog::Rejected);

    // Index 1 is status 2. With unit 11 the quantity is required, so 0 is refused.
    form.PlannedStatusCombo()->setCurrentIndex(1); // (2) measured goods
    form.PlannedStatusComboChange();
    form.MeasureUnitCombo()->setCurrentIndex(form.MeasureUnitCombo()->findData(11));
    form.MeasureUnitComboChange();
    form.QtyCalcEdit()->setValue(0);
    form.MarkCodeMemo()->setPlainText(Code4);
    form.OkButtonClick();
    EXPECT_EQ(Dialogs.Texts().last(), u"Не введено количество"_s);

    form.QtyCalcEdit()->setValue(1.5);
    form.MarkCodeMemo()->setFocus();
    // Return in the code field moves focus to OK instead of adding a line, and Return on OK then
    // accepts the dialog.
    QTest::keyClick(form.MarkCodeMemo(), Qt::Key_Return);
    EXPECT_EQ(form.MarkCodeMemo()->toPlainText(), Code4) << "Enter makes no new line";
    EXPECT_EQ(form.focusWidget(), form.OkButton());
    QTest::keyClick(form.OkButton(), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const TMarkingCodeInfo info = form.MarkingCodeInfo();
    EXPECT_EQ(info.PlannedStatus, 2);
    EXPECT_EQ(info.MeasureUnit, 11);
    EXPECT_EQ(info.Qty, TCurrency::FromDouble(1.5));
    // The form leaves Timeout at -1.
    EXPECT_EQ(info.Timeout, -1);
    form.hide();
}

TEST_F(MarkingPageTest, PlannedStatusAndUnitDecideWhatCanBeEdited)
{
    TCheckMarkCodeForm &form = Page->Marking().CheckMarkCodeForm();
    form.Prepare();
    EXPECT_EQ(form.PlannedStatusCombo()->count(), 5);
    EXPECT_EQ(form.MeasureUnitCombo()->count(), 24);
    // Prepare starts on status 1, which locks the unit, quantity and part fields.
    EXPECT_FALSE(form.MeasureUnitCombo()->isEnabled()) << "status 1";
    EXPECT_TRUE(form.QtyCalcEdit()->isReadOnly());
    EXPECT_TRUE(form.NumeratorSpin()->isReadOnly());

    // Index 3 is status 4. With unit 0 this opens the part fields and keeps the quantity
    // read-only, matching FieldRule.
    form.PlannedStatusCombo()->setCurrentIndex(3); // (4) part of measured goods returned
    form.PlannedStatusComboChange();
    EXPECT_TRUE(form.MeasureUnitCombo()->isEnabled());
    EXPECT_FALSE(form.NumeratorSpin()->isReadOnly());
    EXPECT_FALSE(form.DenominatorSpin()->isReadOnly());
    EXPECT_TRUE(form.QtyCalcEdit()->isReadOnly());
    form.NumeratorSpin()->setValue(2);
    form.DenominatorSpin()->setValue(5);

    // Unit 11 swaps the fields: the quantity opens, and the part locks and resets to 1/1, dropping
    // the 2/5 entered above.
    form.MeasureUnitCombo()->setCurrentIndex(form.MeasureUnitCombo()->findData(11));
    form.MeasureUnitComboChange();
    EXPECT_FALSE(form.QtyCalcEdit()->isReadOnly());
    EXPECT_TRUE(form.NumeratorSpin()->isReadOnly());
    EXPECT_EQ(form.NumeratorSpin()->value(), 1);
    EXPECT_EQ(form.DenominatorSpin()->value(), 1);
}

TEST_F(MarkingPageTest, ClearingTheTableAsksFirst)
{
    Host.WithState([](TRegisterState &state) { state.FiscalDrive.ValidationTable = {"code"}; });
    // Cancel on the confirmation sends nothing. The later OK sends the clear command and reports
    // success.
    Dialogs.Answers.push_back(daCancel);
    Page->Marking().ClearMarkingCodeValidationTableButtonClick();
    EXPECT_FALSE(Host.Faults().Commands().contains(u"ClearMarkingCodeValidationTable"_s));

    Dialogs.Answers.push_back(daOk);
    Page->Marking().ClearMarkingCodeValidationTableButtonClick();
    EXPECT_EQ(Dialogs.Messages.last().Text, u"Очистить в ФН таблицу проверенных марок?"_s);
    EXPECT_EQ(Memo->Lines(), (QStringList{QString(), u"Таблица проверенных марок успешно очищена"_s}));
    Host.WithState([](TRegisterState &state) { EXPECT_TRUE(state.FiscalDrive.ValidationTable.isEmpty()); });
}

} // namespace
