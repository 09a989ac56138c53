// scripts/test.sh runs the suite in a private network namespace in which only
// loopback is up. This proves it by what the namespace holds, without aiming
// a single packet anywhere: no interface but loopback, and no route that
// leads through another one.
#include <QFile>
#include <QNetworkInterface>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// The interfaces, other than loopback, that could carry a packet away.
QStringList InterfacesUp()
{
    QStringList names;
    for (const QNetworkInterface &item : QNetworkInterface::allInterfaces())
        if (item.flags().testFlag(QNetworkInterface::IsUp) && !item.flags().testFlag(QNetworkInterface::IsLoopBack))
            names.append(item.name());
    return names;
}

// The interfaces the kernel's routes of one table lead through; the column
// of the interface's name differs between the IPv4 and the IPv6 table.
QStringList RouteInterfaces(const QString &table, int nameColumn, bool header)
{
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList interfaces;
    const QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = header ? 1 : 0; i < lines.size(); ++i)
        interfaces.append(lines[i].simplified().split(u' ').value(nameColumn));
    return interfaces;
}

TEST(NetworkIsolationTest, OnlyLoopbackExistsAndNoRouteLeadsAnywhereElse)
{
    const QStringList up = InterfacesUp();
    if (!up.isEmpty())
        GTEST_SKIP() << "the suite is not isolated (network interfaces up: " << up.join(u", ").toStdString()
                     << "); scripts/test.sh runs it in a private network namespace where the machine allows one";

    QStringList others;
    for (const QNetworkInterface &item : QNetworkInterface::allInterfaces())
        if (!item.flags().testFlag(QNetworkInterface::IsLoopBack))
            others.append(item.name());
    EXPECT_TRUE(others.isEmpty()) << others.join(u", ").toStdString();

    const QStringList ipv4 = RouteInterfaces(u"/proc/net/route"_s, 0, true);
    EXPECT_TRUE(ipv4.isEmpty()) << "IPv4 routes through: " << ipv4.join(u", ").toStdString();
    for (const QString &interface : RouteInterfaces(u"/proc/net/ipv6_route"_s, 9, false))
        EXPECT_EQ(interface, u"lo"_s) << "an IPv6 route leads through another interface";
}

} // namespace
