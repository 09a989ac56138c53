/*
 * Tests for the three read views, information, state and shift. Each one clicks a button, takes
 * the memo's lines and compares them with the text the emulator host's state produces, then checks
 * that the window is idle again. SetUp fixes the firmware version, its date and the register clock
 * before the form is made. It then clears the recorded pauses, so assertions see only the test's
 * own read. Read masks the clock's seconds. The error tests rewrite the register list and reselect
 * entry 1 before each failing read.
 */
#include "support/MainFormFixture.h"

#include "common/CommonHelper.h"
#include "shell/ui/Memo.h"

#include <QApplication>

#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

using namespace Qt::Literals::StringLiterals;

// Expected amounts are written with a dot and converted to the program's decimal separator, so
// "1000000.00" becomes "1000000,00" where the separator is a comma.
QString Money(QString text)
{
    return text.replace(u'.', TCommonHelper::DecimalSeparator());
}

// The three views against the stand-in register's default state, with its
// firmware pinned and its clock set so that the date line is known to the
// minute.
class InfoViewsTest : public TMainFormTest
{
protected:
    void SetUp() override
    {
        TMainFormTest::SetUp();
        // The state is changed before NewForm, so the form and every later read see the pinned
        // values.
        Host.WithState([](TRegisterState &state) {
            state.Identity.ProgramVer = u"4.2.118"_s;
            state.Identity.ProgramDate = TDateTime::FromDate(QDate(2025, 10, 14));
            state.SetNow(QDateTime(QDate(2025, 12, 1), QTime(10, 20, 0)));
        });
        NewForm();
        // Clearing here lets InformationView assert that its read alone recorded exactly one 350
        // ms pause.
        Waiter.Pauses.clear();
    }

    // Clicks the button and returns the memo's lines, with the register's
    // clock (which runs on) replaced by a mark.
    QStringList Read(const QString &button, const QString &memo)
    {
        Find<QPushButton>(button)->click();
        QStringList lines = Find<TMemo>(memo)->Lines();
        // Only date, hour and minute are pinned; the seconds match any two digits, and the match
        // must end the line. For example, "…:  01.12.2025 10:20:07" becomes "…:  <clock>". The
        // expression is static, so it is built once.
        static const QRegularExpression clock(u"01\\.12\\.2025 10:20:\\d\\d$"_s);
        lines.replaceInStrings(clock, u"<clock>"_s);
        return lines;
    }

    // After any read, the activity panel (index 3) must be empty again, the tree re-enabled and no
    // override cursor left.
    void ExpectIdleWindow()
    {
        EXPECT_EQ(Panel(3), QString());
        EXPECT_TRUE(Find<QTreeWidget>(u"TreeView"_s)->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
};

TEST_F(InfoViewsTest, InformationView)
{
    const QStringList expected = {
        QString(),
        u"Модель              :  Зорвик-740Ф"_s,
        u"Заводской номер     :  07400012345678"_s,
        u"Номер ФН            :  7380440800123456"_s,
        u"Версия ФН           :  1.2"_s,
        u"Версия ФФД ККТ      :  1.2"_s,
        u"Версия ФФД          :  1.2"_s,
        u"MAC-адрес           :  70:B3:D5:1B:71:4E"_s,
        u"Версия ПО ККТ       :  4.2.118"_s,
        u"Дата ПО ККТ         :  14.10.2025"_s,
        u"Версия протокола    :  1.4"_s,
        u"Дата/время в ККТ    :  <clock>"_s,
        u"Контр. сумма ПО     :  8F3A61C2"_s,
        u"CPL                 :  [48,57,64]"_s,
        u"DPL                 :  576"_s,
        u"Макс. сумма покупки :  "_s + Money(u"1000000.00"_s),
        u"Макс. сумма чека    :  "_s + Money(u"10000000.00"_s),
        u"Макс. размер чека   :  100"_s,
    };
    // The first expected line is empty: each view starts its text with a blank line.
    EXPECT_EQ(Read(u"ReadInfoButton"_s, u"InfoMemo"_s), expected);
    EXPECT_EQ(Waiter.Pauses, QList<int>{350});
    // On success the memo scrolls as needed; after a refused command,
    // ARefusedReadCommandUsesTheSessionHeadline expects AlwaysOff.
    EXPECT_EQ(Find<TMemo>(u"InfoMemo"_s)->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(Find<QPushButton>(u"ReadInfoButton"_s)->isEnabled());
    EXPECT_EQ(Panel(2), u"  ЗН ККТ:  07400012345678"_s);
    // The last three commands show the read wrapped in its own session: opened, GetCommonInfo,
    // closed.
    EXPECT_EQ(Host.Faults().Commands().mid(Host.Faults().Commands().size() - 3),
              (QStringList{u"OpenSession"_s, u"GetCommonInfo"_s, u"CloseSession"_s}));
    ExpectIdleWindow();
}

// The shift block is shared by the state and shift views. Each dash run is as long as the heading
// above it, for example 28 for "Итоги по документам «Приход»" and 37 for "Итоги по документам
// «Возврат прихода»".
const QStringList DefaultShift = {
    u"Смена открыта              :  Нет"_s,
    u"Смена истекла (24ч)        :  Нет"_s,
    u"Номер посл. открытой смены :  42"_s,
    u"Дата посл. открытия смены  :  27.11.2025 09:02"_s,
    u"Наличные в денежном ящике  :  "_s + Money(u"11080.50"_s),
    u"Сумма внесенных наличных   :  "_s + Money(u"5000.00"_s),
    u"Cумма снятых наличных      :  "_s + Money(u"12000.00"_s),
    QString(),
    u"Итоги по документам «Приход»"_s,
    QString(28, u'-'),
    u"Сумма наличными            :  "_s + Money(u"18530.50"_s),
    u"Сумма безналичными         :  "_s + Money(u"24178.00"_s),
    u"Сумма предоплатой          :  "_s + Money(u"0.00"_s),
    u"Сумма постоплатой          :  "_s + Money(u"0.00"_s),
    u"Сумма встр. предост.       :  "_s + Money(u"0.00"_s),
    u"Количество документов      :  37"_s,
    QString(),
    u"Итоги по документам «Возврат прихода»"_s,
    QString(37, u'-'),
    u"Сумма наличными            :  "_s + Money(u"450.00"_s),
    u"Сумма безналичными         :  "_s + Money(u"1299.00"_s),
    u"Сумма предоплатой          :  "_s + Money(u"0.00"_s),
    u"Сумма постоплатой          :  "_s + Money(u"0.00"_s),
    u"Сумма встр. предост.       :  "_s + Money(u"0.00"_s),
    u"Количество документов      :  2"_s,
};

TEST_F(InfoViewsTest, StateView)
{
    QStringList expected = {
        QString(),
        u"Заводской номер            :  07400012345678"_s,
        u"Дата ПО ККТ                :  14.10.2025"_s,
        u"Дата/время в ККТ           :  <clock>"_s,
        u"Бумага в ККТ               :  Есть"_s,
        u"Крышка лотка бумаги        :  Закрыта"_s,
        u"Текущий чек                :  Нет открытого чека"_s,
        QString(),
        u"Текущая кассовая смена"_s,
        QString(22, u'-'),
    };
    // The state view is its header block, then the shift block, then the fiscal storage and
    // unsent-document blocks.
    expected << DefaultShift;
    expected << QStringList{
        QString(),
        u"Состояние ФН"_s,
        QString(12, u'-'),
        u"Номер ФН                   :  7380440800123456"_s,
        u"Версия ФН                  :  fn v 2.41"_s,
        u"Срока действия ФН          :  15.03.2027"_s,
        u"Количество регистраций     :  1"_s,
        u"Cтатус                     :  Фискальный режим"_s,
        u"Флаги                      :  0"_s,
        u"Номер последнего документа :  1287"_s,
        u"Дата последнего документа  :  27.11.2025"_s,
        QString(),
        u"Неотправленные ОФД документы"_s,
        QString(28, u'-'),
        u"Количество                 :  3"_s,
        u"Номер первого неотправл.   :  1285"_s,
        u"Дата первого неотправл.    :  27.11.2025 21:40"_s,
        u"Неотправ. уведомлений ОИСМ :  0"_s,
    };
    EXPECT_EQ(Read(u"ReadStateButton"_s, u"StateMemo"_s), expected);
    ExpectIdleWindow();
}

TEST_F(InfoViewsTest, ShiftView)
{
    // The shift view is just the shift block after one empty line.
    QStringList expected = {QString()};
    expected << DefaultShift;
    EXPECT_EQ(Read(u"ReadShiftStateButton"_s, u"ShiftMemo"_s), expected);
    ExpectIdleWindow();
}

// For every view, three failures are checked in turn: an unreachable register, a wrong user
// password and a wrong connection password. Each one ends as four memo lines: blank, headline,
// blank, then the error with its code in brackets.
TEST_F(InfoViewsTest, ErrorForms)
{
    const struct
    {
        QString Button;
        QString Memo;
    } views[] = {{u"ReadInfoButton"_s, u"InfoMemo"_s},
                 {u"ReadStateButton"_s, u"StateMemo"_s},
                 {u"ReadShiftStateButton"_s, u"ShiftMemo"_s}};
    for (const auto &view : views) {
        const QString &button = view.Button;
        const QString &memo = view.Memo;

        // Rewriting the list and reselecting entry 1 makes the form take up the changed entry
        // before the read.
        ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(u"Касса"_s, RefusedPort())}));
        Form->SelectKkt(1);
        QStringList lines = Read(button, memo);
        // The size is asserted first so that lines[3] exists for the next check.
        ASSERT_EQ(lines.size(), 4) << button.toStdString();
        EXPECT_EQ(lines.mid(0, 3), (QStringList{QString(), u"Нет связи с ККТ"_s, QString()}));
        // Only the code is pinned, because the text after "(-1) " comes from the socket error.
        EXPECT_TRUE(lines[3].startsWith(u"(-1) "_s)) << lines[3].toStdString();
        EXPECT_FALSE(Find<QLabel>(u"NoConnectionImage"_s)->isHidden());
        ExpectIdleWindow();

        TKktEntry wrongPassword = Register(u"Касса"_s);
        // The fixture's user password is "30", so "31" is refused by the register with code 21.
        wrongPassword.Pass = u"31"_s;
        ASSERT_TRUE(TKktList::WriteAll(Settings, {wrongPassword}));
        Form->SelectKkt(1);
        lines = Read(button, memo);
        EXPECT_EQ(lines, (QStringList{QString(), u"Ошибка связи с ККТ"_s, QString(),
                                      u"(21) Ошибка аутентификации: неверный хэш"_s}))
            << button.toStdString();
        // The connected image stays visible: the register answered, even though it rejected the
        // password.
        EXPECT_FALSE(Find<QLabel>(u"ConnectedImage"_s)->isHidden());
        ExpectIdleWindow();

        TKktEntry wrongConnPass = Register(u"Касса"_s);
        wrongConnPass.ConnPass = u"Чужой"_s;
        ASSERT_TRUE(TKktList::WriteAll(Settings, {wrongConnPass}));
        Form->SelectKkt(1);
        EXPECT_EQ(Read(button, memo), (QStringList{QString(), u"Ошибка связи с ККТ"_s, QString(),
                                                   u"(22) Неверный пароль подключения"_s}))
            << button.toStdString();
    }
    // Across all nine failures nothing went to a message box; the errors appear only in the memos.
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(InfoViewsTest, ARefusedReadCommandUsesTheSessionHeadline)
{
    // Only GetStatus is refused, so the session still opens and the failure happens in the middle
    // of the read.
    Host.Faults().RefuseCommand(u"GetStatus"_s, 211, u"Принтер не готов"_s);
    EXPECT_EQ(Read(u"ReadStateButton"_s, u"StateMemo"_s),
              (QStringList{QString(), u"Ошибка связи с ККТ"_s, QString(), u"(211) Принтер не готов"_s}));
    // Even after the refused command, the session is still closed.
    EXPECT_EQ(Host.Faults().Commands().last(), u"CloseSession"_s);
    EXPECT_EQ(Find<TMemo>(u"StateMemo"_s)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

} // namespace
