/*
 * Tests the setup logic without widgets: the check and trimming of a register entry, the list
 * model behind the register grid, and TSetupValues, which loads, stores and picks the current
 * register. The entry check is tested through a table in which each case spoils a complete entry,
 * trims it for one use and expects either no fault or the first faulty field with its message.
 * SetupValuesTest keeps its settings file and secret key in a temporary directory, so each test
 * starts empty.
 */
#include "support/QStringPrinter.h"
#include "settings/AesGcmSecretProtector.h"
#include "settings/KktEntryCheck.h"
#include "settings/KktListModel.h"
#include "settings/SetupValues.h"
#include "settings/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// Passes every check for every use; each table case spoils one part of it.
TKktEntry Complete()
{
    return {u"Касса 1"_s, u"10.0.0.5"_s, 49152, u"Talvoni"_s, u"admin"_s, u"30"_s};
}

// One row of the check table.
struct TCheckCase
{
    const char *Title;
    TKktEntryUse Use;
    // Turns a complete entry into the faulty one.
    std::function<void(TKktEntry &)> Spoil;
    std::optional<TKktField> Field; // nothing: the entry passes
    // Empty when no fault is expected.
    QString Message;
};

TEST(KktEntryCheckTest, FirstFailureInDialogOrder)
{
    // Returns a spoiler that sets one string member to spaces, which trimming turns into empty;
    // for example blank(&TKktEntry::Name) blanks only the name.
    const auto blank = [](QString TKktEntry::*field) { return [field](TKktEntry &e) { e.*field = u"   "_s; }; };
    // Read together, the rows fix the order of checks (name, IP, port, connection password, login,
    // password) and the uses that skip one: a blank name passes a connection test, port 0 passes a
    // search, and a malformed IP fails on search but passes on accept.
    const TCheckCase cases[] = {
        {"complete", euAccept, [](TKktEntry &) {}, std::nullopt, {}},
        {"blank name", euAccept, blank(&TKktEntry::Name), kfName, u"Не указано наименование ККТ"_s},
        {"blank name, test", euConnectionTest, blank(&TKktEntry::Name), std::nullopt, {}},
        {"everything empty", euAccept,
         [](TKktEntry &e) { e = {u""_s, u""_s, 0, u""_s, u""_s, u""_s}; }, kfName, u"Не указано наименование ККТ"_s},
        {"no IP before port", euConnectionTest, [](TKktEntry &e) { e.IP.clear(); e.Port = 0; }, kfIP,
         u"Не указан IP адрес"_s},
        {"port 0", euAccept, [](TKktEntry &e) { e.Port = 0; }, kfPort, u"Не указан порт"_s},
        {"port 0, test", euConnectionTest, [](TKktEntry &e) { e.Port = 0; }, kfPort, u"Не указан порт"_s},
        {"port 0, search", euSearch, [](TKktEntry &e) { e.Port = 0; }, std::nullopt, {}},
        {"connection password", euAccept, blank(&TKktEntry::ConnPass), kfConnPass, u"Не указан пароль на связь"_s},
        {"login before password", euAccept, [](TKktEntry &e) { e.Login.clear(); e.Pass.clear(); }, kfLogin,
         u"Не указан логин пользователя"_s},
        {"password", euSearch, blank(&TKktEntry::Pass), kfPass, u"Не указан пароль пользователя"_s},
        {"malformed IP, search", euSearch, [](TKktEntry &e) { e.IP = u"10.0.0"_s; }, kfIP,
         u"Указан некорректный IP адрес"_s},
        {"malformed IP, accept", euAccept, [](TKktEntry &e) { e.IP = u"kassa.local"_s; }, std::nullopt, {}},
        {"IP before password, search", euSearch, [](TKktEntry &e) { e.IP = u"300.1.1.1"_s; e.ConnPass.clear(); },
         kfIP, u"Указан некорректный IP адрес"_s},
    };
    for (const TCheckCase &c : cases) {
        TKktEntry entry = Complete();
        c.Spoil(entry);
        // Trimmed first, as the form does, so a field of spaces counts as empty.
        TKktEntryCheck::Trim(entry, c.Use);
        const auto fault = TKktEntryCheck::Check(entry, c.Use);
        // ASSERT, so *c.Field below is dereferenced only when a fault was expected.
        ASSERT_EQ(fault.has_value(), c.Field.has_value()) << c.Title;
        if (fault) {
            EXPECT_EQ(fault->Field, *c.Field) << c.Title;
            EXPECT_EQ(fault->Message, c.Message) << c.Title;
        }
    }
}

TEST(KktEntryCheckTest, TrimLeavesTheNameAloneExceptOnAccept)
{
    TKktEntry entry{u" Касса "_s, u" 10.0.0.5 "_s, 1, u" Talvoni "_s, u" admin "_s, u" 30 "_s};
    // A connection test trims every text field except the name.
    TKktEntryCheck::Trim(entry, euConnectionTest);
    EXPECT_EQ(entry, (TKktEntry{u" Касса "_s, u"10.0.0.5"_s, 1, u"Talvoni"_s, u"admin"_s, u"30"_s}));
    // On accept the name is trimmed too.
    TKktEntryCheck::Trim(entry, euAccept);
    EXPECT_EQ(entry.Name, u"Касса"_s);
}

TEST(KktListModelTest, AddingProposesTheNextNumberAndDeletingKeepsTheLastOne)
{
    TKktListModel model;
    // An empty model has nothing to delete.
    EXPECT_EQ(model.DeleteRule(), TKktListModel::drNothing);
    model.Load({Complete(), Complete()});
    // The number in the proposed name follows the count: two registers give 3. The other fields
    // come from the template passed in.
    const TKktEntry added = model.NewEntry(Complete());
    EXPECT_EQ(added.Name, u"Касса 3"_s);
    EXPECT_EQ(added.IP, Complete().IP);
    EXPECT_EQ(model.DeleteRule(), TKktListModel::drAsk);

    // One register remains, so deleting it is refused as the last one, and the next proposal
    // becomes 2.
    model.Remove(0);
    EXPECT_EQ(model.Count(), 1);
    EXPECT_EQ(model.DeleteRule(), TKktListModel::drLastOne);
    EXPECT_EQ(model.NewEntry(Complete()).Name, u"Касса 2"_s);
}

TEST(KktListModelTest, GridShowsNameAddressPortAndRowNumbers)
{
    TKktListModel model;
    model.Load({Complete()});
    model.Append({u"Склад"_s, u"10.0.0.9"_s, 5000, u"p"_s, u"l"_s, u"x"_s});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, TKktListModel::kcName), Qt::DisplayRole).toString(), u"Склад"_s);
    EXPECT_EQ(model.data(model.index(1, TKktListModel::kcIP), Qt::DisplayRole).toString(), u"10.0.0.9"_s);
    EXPECT_EQ(model.data(model.index(1, TKktListModel::kcPort), Qt::DisplayRole).toInt(), 5000);
    // The IP header has two leading spaces.
    EXPECT_EQ(model.headerData(TKktListModel::kcIP, Qt::Horizontal, Qt::DisplayRole).toString(), u"  IP адрес"_s);
    // Row headers count from 1, so row 1 shows 2.
    EXPECT_EQ(model.headerData(1, Qt::Vertical, Qt::DisplayRole).toInt(), 2);

    model.Replace(1, Complete());
    EXPECT_EQ(model.Entry(1), Complete());
}

class SetupValuesTest : public ::testing::Test
{
protected:
    // The settings file and the key file both live in the temporary directory.
    SetupValuesTest()
        : Settings(Dir.filePath(u"zorv740svc.ini"_s),
                   std::make_shared<TAesGcmSecretProtector>(Dir.filePath(u"key/secret.key"_s)))
    {
    }

    // The same distinct entries the form tests use; n changes every field.
    static TKktEntry Entry(int n)
    {
        return {u"Касса %1"_s.arg(n), u"10.0.0.%1"_s.arg(n), 49152 + n, u"c%1"_s.arg(n), u"l%1"_s.arg(n),
                u"p%1"_s.arg(n)};
    }

    // Declared before Settings, so the directory exists when Settings is built from its paths.
    QTemporaryDir Dir;
    TSettings Settings;
};

TEST_F(SetupValuesTest, StoreRenumbersTheListAndTrimsTheCashier)
{
    ASSERT_TRUE(TKktList::WriteAll(Settings, {Entry(1), Entry(2), Entry(3)}));
    TSetupValues values = TSetupValues::Load(Settings);
    ASSERT_EQ(values.Entries.size(), 3);
    // Removes the second of three registers.
    values.Entries.removeAt(1);
    values.Timeout = 17;
    values.LogEnabled = true;
    values.CashierName = u"  Иванова А.А. "_s;
    values.CashierInn = u" 500100732259 "_s;
    values.ScannerEnabled = true;
    values.ScannerPort = 7;
    QString error;
    ASSERT_TRUE(values.Store(Settings, error)) << error.toStdString();

    // The list is renumbered from 1, so Entry(3) is stored as number 2.
    EXPECT_EQ(Settings.ReadInteger(TKktList::Section, u"Count"_s, 0), 2);
    EXPECT_EQ(TKktList::ReadEntry(Settings, 2), Entry(3));
    // The fallback comes back only if the old third slot's key was removed.
    EXPECT_EQ(Settings.ReadString(TKktList::Section, TKktList::KeyName(3, u"Name"_s), u"gone"_s), u"gone"_s);
    const TSetupValues read = TSetupValues::Load(Settings);
    EXPECT_EQ(read.Entries, (QList<TKktEntry>{Entry(1), Entry(3)}));
    EXPECT_EQ(read.Timeout, 17);
    EXPECT_TRUE(read.LogEnabled);
    EXPECT_EQ(read.CashierName, u"Иванова А.А."_s);
    EXPECT_EQ(read.CashierInn, u"500100732259"_s);
    EXPECT_TRUE(read.ScannerEnabled);
    EXPECT_EQ(read.ScannerPort, 7);
}

TEST_F(SetupValuesTest, SelectedIndexFallsBackToOneWhenTheListShrank)
{
    const QList<TKktEntry> before{Entry(1), Entry(2)};
    ASSERT_TRUE(TKktList::WriteAll(Settings, before));
    ASSERT_TRUE(Settings.Write(SettingKeys::KktSelectedIndex, 2));
    // With two registers before and after, the stored choice of 2 is kept.
    EXPECT_EQ(TSetupValues::SelectedIndexAfterSetup(Settings, 2, before), 2);
    EXPECT_EQ(Settings.Read(SettingKeys::KktSelectedIndex), 2);

    ASSERT_TRUE(TKktList::WriteAll(Settings, {Entry(1)}));
    // The list shrank to one, so choice 2 falls back to 1, and 1 is also stored.
    EXPECT_EQ(TSetupValues::SelectedIndexAfterSetup(Settings, 2, before), 1);
    EXPECT_EQ(Settings.Read(SettingKeys::KktSelectedIndex), 1);
}

TEST_F(SetupValuesTest, ANewcomersFirstRegisterBecomesCurrent)
{
    // A list holding only the unchanged default entry.
    const QList<TKktEntry> untouched{TKktList::DefaultEntry(Settings)};
    ASSERT_TRUE(TKktList::WriteAll(Settings, {untouched.first(), Entry(2)}));
    // The default stays at number 1, and the register the user added becomes current.
    EXPECT_EQ(TSetupValues::SelectedIndexAfterSetup(Settings, 1, untouched), 2);
    EXPECT_EQ(Settings.Read(SettingKeys::KktSelectedIndex), 2);

    // A default the user has changed, or a list that was more than the
    // default, keeps the user's choice.
    TKktEntry edited = untouched.first();
    edited.IP = u"127.0.0.1"_s;
    ASSERT_TRUE(Settings.Write(SettingKeys::KktSelectedIndex, 1));
    // Both lists start from a stored choice of 1 and must leave it unchanged.
    for (const QList<TKktEntry> &before : {QList<TKktEntry>{edited}, QList<TKktEntry>{untouched.first(), Entry(2)}}) {
        EXPECT_EQ(TSetupValues::SelectedIndexAfterSetup(Settings, 1, before), 1);
        EXPECT_EQ(Settings.Read(SettingKeys::KktSelectedIndex), 1);
    }
}

TEST_F(SetupValuesTest, StoreReportsAFileThatCannotBeWritten)
{
    ASSERT_TRUE(TKktList::WriteAll(Settings, {Entry(1)}));
    // A read-only file makes the store fail.
    QFile::setPermissions(Settings.FileName(), QFile::ReadOwner);
    TSetupValues values = TSetupValues::Load(Settings);
    values.Entries.append(Entry(2));
    QString error;
    EXPECT_FALSE(values.Store(Settings, error));
    EXPECT_FALSE(error.isEmpty());
    // After the failed store, reading the list back still gives one entry.
    EXPECT_EQ(TKktList::ReadAll(Settings).size(), 1);
}

} // namespace
