/*
 * Checks the pure rules behind the fiscal-drive report page: which captions and buttons each
 * report entry gets, how the document-number dialog is set up from the drive's last document
 * number, and the heading, title and file-path strings the page builds. No device or widget is
 * involved. Each test calls the free functions and compares the returned values.
 */
#include "fiscal/FnReportRules.h"
#include "session/DocumentFetch.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TEST(FnReportRulesTest, EachEntryShowsItsButtons)
{
    // The entry list has exactly five items, and the fre* constants index into it.
    ASSERT_EQ(FnReportEntries().size(), 5);
    EXPECT_EQ(FnReportEntries().at(freCrpt), u"Отчет для ЦРПТ"_s);
    // Registration, settlements and X-report share one pair of report captions and set neither the
    // Copy nor the Crpt flag.
    for (int entry : {freRegistration, freSettlements, freXReport}) {
        const TFnReportButtons buttons = FnReportButtons(entry);
        EXPECT_EQ(buttons.Request, u"Запрос отчета"_s);
        EXPECT_EQ(buttons.Print, u"Печать отчета"_s);
        EXPECT_FALSE(buttons.Copy || buttons.Crpt);
    }
    const TFnReportButtons document = FnReportButtons(freFiscalDocument);
    EXPECT_EQ(document.Request, u"Запрос документа"_s);
    EXPECT_EQ(document.Print, u"Печать документа"_s);
    EXPECT_TRUE(document.Copy);
    // The Crpt entry leaves both captions empty and sets only the Crpt flag.
    const TFnReportButtons crpt = FnReportButtons(freCrpt);
    EXPECT_TRUE(crpt.Request.isEmpty() && crpt.Print.isEmpty() && !crpt.Copy && crpt.Crpt);
}

TEST(FnReportRulesTest, DocumentDialogFollowsTheDrivesLastDocument)
{
    // With a last document number of 0 the dialog is read-only, with maximum and range minimum
    // both 0. With 1287 it becomes editable over 1..1287 and starts at value 0.
    const TFdDialogFields none = FdDialogFields(0);
    EXPECT_EQ(none.Title, u"Номер  (0)"_s);
    EXPECT_TRUE(none.ReadOnly);
    EXPECT_EQ(none.Maximum, 0);
    EXPECT_EQ(none.RangeMinimum, 0);
    EXPECT_EQ(FdDialogHint(1, 0), u"Нет документов"_s);

    const TFdDialogFields some = FdDialogFields(1287);
    EXPECT_EQ(some.Title, u"Номер  (1..1287)"_s);
    EXPECT_FALSE(some.ReadOnly);
    EXPECT_EQ(some.Maximum, 1287);
    EXPECT_EQ(some.RangeMinimum, 1);
    EXPECT_EQ(some.Value, 0);
    // The first argument selects the hint. With 1 it gives the document count, or the no-documents
    // text when the count is 0. With 0 it gives the text saying 0 means the last document.
    EXPECT_EQ(FdDialogHint(1, 1287), u"Всего документов: 1287"_s);
    EXPECT_EQ(FdDialogHint(0, 1287), u"0 - последний документ"_s);
}

TEST(FnReportRulesTest, HeadingsAndTitles)
{
    // A number of 0 means the current registration or last document and drops the number line. Any
    // other number is printed first, followed by a blank line, before the action text.
    EXPECT_EQ(RegistrationReportHeading(0, false), u"Запрос отчета о текущей регистрации ..."_s);
    EXPECT_EQ(RegistrationReportHeading(2, true), u"Номер регистрации: 2\n\nПечать отчета о регистрации ..."_s);
    EXPECT_EQ(DocumentHeading(0, false, false), u"Запрос последнего документа ..."_s);
    EXPECT_EQ(DocumentHeading(15, false, false), u"Номер ФД: 15\n\nЗапрос документа ..."_s);
    EXPECT_EQ(DocumentHeading(15, false, true), u"Номер ФД: 15\n\nПечать документа ..."_s);
    EXPECT_EQ(DocumentHeading(0, true, true), u"Печать копии последнего документа ..."_s);
    // Titles omit the range when the upper bound is 0. FdNumberTitle puts two spaces before the
    // parenthesis, while RegistrationNumberTitle puts one.
    EXPECT_EQ(RegistrationNumberTitle(0), u"Введите номер регистрации"_s);
    EXPECT_EQ(RegistrationNumberTitle(3), u"Введите номер регистрации (1 - 3)"_s);
    EXPECT_EQ(FdNumberTitle(0), u"Введите номер ФД"_s);
    EXPECT_EQ(FdNumberTitle(1287), u"Введите номер ФД  (1 - 1287)"_s);
    // Document file names embed the number directly with no padding, so 42 gives qd42.pr.
    EXPECT_EQ(TDocFiles::FiscalDocument(0), u"/ext/doc/qd0.pr"_s);
    EXPECT_EQ(TDocFiles::FiscalDocument(42), u"/ext/doc/qd42.pr"_s);
}

} // namespace
