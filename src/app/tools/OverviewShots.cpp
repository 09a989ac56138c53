#include "app/tools/Shots.h"

#include "app/MainForm.h"
#include "emulator/EmulatorHost.h"
#include "overview/ui/OverviewPage.h"
#include "settings/KktList.h"

#include <QApplication>
#include <QPushButton>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// The shop's other registers, living as long as the window that shows them.
class TShopRegisters final : public QObject
{
public:
    explicit TShopRegisters(QObject *parent) : QObject(parent) {}
    std::array<TEmulatorHost, 6> Hosts;
};

void AwaitRefresh(TOverviewPage &page)
{
    while (page.Refresh().Running())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    page.Refresh().Wait();
    QApplication::processEvents();
}

// Eight registers of a shop in mixed states: the first one healthy, a drive
// that ends in 10 days, documents 27 days on their way to the ОФД, a shift
// open 30 hours, a clock 2 minutes slow, one switched off, one whose
// password was changed, one with a shift open since the morning.
QWidget *ShopOverview(TShotRig &rig)
{
    auto *shop = new TShopRegisters(&rig.Form);
    std::array<TEmulatorHost, 6> &hosts = shop->Hosts;
    // Every register starts healthy: nothing waits for the ОФД, the servers answer.
    const auto healthy = [](TEmulatorHost &host) {
        host.WithState([](TRegisterState &state) { state.FiscalDrive.UnsignedDocs = {}; });
        host.WithState([](TRegisterState &state) { state.FiscalDrive.Notifications.clear(); });
    };
    healthy(rig.Host);
    for (TEmulatorHost &host : hosts) {
        host.Start();
        healthy(host);
    }
    hosts[0].WithState([](TRegisterState &state) {
        state.FiscalDrive.ExpiryDate = TDateTime::FromDate(QDate::currentDate().addDays(10));
    });
    hosts[1].WithState([](TRegisterState &state) {
        state.FiscalDrive.UnsignedDocs = {.Qty = 4, .FirstNum = 117,
                                          .FirstDateTime = TDateTime::FromQDateTime(state.Now().addDays(-27))};
    });
    hosts[2].WithState([](TRegisterState &state) {
        state.Shift.IsOpen = true;
        state.Shift.Num = 41;
        state.Shift.LastOpen = TDateTime::FromQDateTime(state.Now().addSecs(-30 * 3600));
    });
    hosts[3].WithState([](TRegisterState &state) { state.SetNow(QDateTime::currentDateTime().addSecs(-120)); });
    hosts[5].WithState([](TRegisterState &state) {
        state.Shift.IsOpen = true;
        state.Shift.Num = 12;
        state.Shift.LastOpen = TDateTime::FromQDateTime(state.Now().addSecs(-3 * 3600));
    });
    const auto entry = [](const QString &name, quint16 port, const QString &pass = u"30"_s) {
        return TKktEntry{name, u"127.0.0.1"_s, port, u"Talvoni"_s, u"admin"_s, pass};
    };
    const quint16 switchedOff = hosts[4].Port();
    hosts[4].Stop(); // nothing listens on its port any more
    TKktList::WriteAll(rig.Form.Settings(),
                       {entry(u"Касса 1 (стенд)"_s, rig.Host.Port()), entry(u"Касса 2"_s, hosts[0].Port()),
                        entry(u"Касса 3"_s, hosts[1].Port()), entry(u"Касса 4"_s, hosts[2].Port()),
                        entry(u"Касса 5"_s, hosts[3].Port()), entry(u"Касса 6 (склад)"_s, switchedOff),
                        entry(u"Касса 7"_s, hosts[5].Port(), u"31"_s), entry(u"Касса 8"_s, hosts[5].Port())});
    auto &page = dynamic_cast<TOverviewPage &>(*rig.Form.Page(ptOverview));
    AwaitRefresh(page); // the first showing's read of the list as it was
    ClickButton(rig.Form, u"OverviewRefreshButton"_s);
    AwaitRefresh(page);
    return nullptr;
}

} // namespace

QList<TShot> OverviewShots()
{
    return {{u"overview"_s, ptOverview, ShopOverview}};
}
