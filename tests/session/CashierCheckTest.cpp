/*
 * Checks CashierSettingsError on pairs of cashier name and INN: an empty INN is accepted with or
 * without a name, and an INN must be valid and come with a name.
 */
#include "session/CashierCheck.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TEST(CashierCheckTest, InnNeedsToBeValidAndToComeWithAName)
{
    const QString badInn = u"В настройке программы указан некорректный ИНН кассира"_s;
    const QString noName = u"В настройке программы указан ИНН кассира, но не указано имя кассира. "
                           u"ИНН кассира можно использовать только совместно с именем кассира."_s;
    const struct
    {
        QString Name;
        QString Inn;
        QString Error;
    } cases[] = {
        {QString(), QString(), QString()},
        {u"Иванов"_s, QString(), QString()},
        {u"Иванов"_s, u"500100732259"_s, QString()},
        {u"Иванов"_s, u"500100732258"_s, badInn},
        {QString(), u"12345"_s, badInn},
        {QString(), u"500100732259"_s, noName},
    };
    // Each case prints its name and INN on failure, so the failing row can be found.
    for (const auto &c : cases)
        EXPECT_EQ(CashierSettingsError(c.Name, c.Inn), c.Error) << c.Name.toStdString() << "/" << c.Inn.toStdString();
}

} // namespace
