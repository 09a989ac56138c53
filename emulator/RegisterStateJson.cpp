/*
 * Converts a TRegisterState to JSON and back with one set of Map functions that run in both
 * directions. A TStateMapper made for writing copies each member into its JSON key, and one made
 * for reading fills the member from that key. MapState fixes the key of every part, nesting
 * objects for identity, shift, receipt, fiscal drive, marking, storage and file system, and arrays
 * for users, journal and device log. File contents stay inline or go to blob files named by
 * BlobName. FromJson rejects a state when the mapper reports an error and gives default files to
 * states without a file system.
 */
#include "emulator/RegisterStateJson.h"

#include "emulator/RegisterFiles.h"
#include "emulator/StateMapper.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

void MapTotals(TStateMapper &m, TCheckTotals &totals)
{
    m.Field("cash", totals.Cash);
    m.Field("ecash", totals.ECash);
    m.Field("prepayment", totals.Prepayment);
    m.Field("credit", totals.Credit);
    m.Field("consideration", totals.Consideration);
    m.Field("qty", totals.Qty);
}

void MapQueue(TStateMapper &m, TDocQueue &queue)
{
    m.Field("qty", queue.Qty);
    m.Field("firstNum", queue.FirstNum);
    m.Field("firstDateTime", queue.FirstDateTime);
}

void MapStorage(TStateMapper &m, TStorageState &storage)
{
    m.Field("total", storage.Total);
}

void MapIdentity(TStateMapper &o, TRegisterIdentity &id)
{
    o.Field("model", id.Model);
    o.Field("kktNum", id.KktNum);
    o.Field("mac", id.Mac);
    o.Field("programVer", id.ProgramVer);
    o.Field("programDate", id.ProgramDate);
    o.Field("protocolVer", id.ProtocolVer);
    o.Field("crc", id.Crc);
    o.Field("ffdKktVer", id.FfdKktVer);
    o.Field("ffdTotalVer", id.FfdTotalVer);
    o.Field("cpl", id.Cpl);
    o.Field("dpl", id.Dpl);
    o.Field("maxGoodsSum", id.MaxGoodsSum);
    o.Field("maxCheckSum", id.MaxCheckSum);
    o.Field("maxGoodsQty", id.MaxGoodsQty);
}

void MapShift(TStateMapper &o, TShiftState &shift)
{
    o.Field("isOpen", shift.IsOpen);
    o.Field("num", shift.Num);
    o.Field("lastOpen", shift.LastOpen);
    o.Field("cash", shift.Cash);
    o.Field("bring", shift.Bring);
    o.Field("withdraw", shift.Withdraw);
    o.Field("receiptCount", shift.ReceiptCount);
    // One object per entry of Shift.Check, keyed "check0", "check1" and so on by index, so the
    // number of keys follows the array's size.
    for (std::size_t i = 0; i < shift.Check.size(); ++i) {
        const std::string key = "check" + std::to_string(i);
        o.Object(key.c_str(), [&](TStateMapper &t) { MapTotals(t, shift.Check[i]); });
    }
}

void MapReceipt(TStateMapper &o, TReceiptState &receipt)
{
    o.Field("status", receipt.Status);
    o.Field("num", receipt.Num);
    o.Field("checkType", receipt.CheckType);
    o.Field("checkID", receipt.CheckID);
    o.Field("taxSystem", receipt.TaxSystem);
    o.Field("printDoc", receipt.PrintDoc);
    o.Field("cashierName", receipt.CashierName);
    o.Field("cashierInn", receipt.CashierInn);
    o.Field("pendingDocNum", receipt.PendingDocNum);
    o.Objects("positions", receipt.Positions, [](TStateMapper &p, TReceiptPosition &position) {
        p.Field("name", position.Name);
        p.Field("qty", position.Qty);
        p.Field("price", position.Price);
        p.Field("sum", position.Sum);
        p.Field("taxCode", position.TaxCode);
        p.Field("taxSum", position.TaxSum);
        p.Field("paymentFormCode", position.PaymentFormCode);
        p.Field("productTypeCode", position.ProductTypeCode);
        p.Field("markingCode", position.MarkingCode);
        p.Field("plannedStatus", position.PlannedStatus);
    });
}

void MapJournalRecord(TStateMapper &r, TReceiptRecord &record)
{
    r.Field("checkID", record.CheckID);
    r.Field("statusCode", record.StatusCode);
    r.Field("shiftNum", record.ShiftNum);
    r.Field("checkNum", record.CheckNum);
    r.Field("fiscalDocNum", record.FiscalDocNum);
    r.Field("fiscalSign", record.FiscalSign);
    r.Field("dateTime", record.DateTime);
    r.Field("checkUrl", record.CheckUrl);
    r.Field("checkSum", record.CheckSum);
    r.Field("changeSum", record.ChangeSum);
}

void MapFiscalDrive(TStateMapper &o, TFiscalDriveState &fn)
{
    o.Field("state", fn.State);
    o.Field("fnNum", fn.FnNum);
    o.Field("fnVer", fn.FnVer);
    o.Field("ffdVer", fn.FfdVer);
    o.Field("expiryDate", fn.ExpiryDate);
    o.Field("flags", fn.Flags);
    o.Field("lastDocNum", fn.LastDocNum);
    o.Field("lastDocDateTime", fn.LastDocDateTime);
    o.Object("unsignedDocs", [&](TStateMapper &q) { MapQueue(q, fn.UnsignedDocs); });
    o.Field("registrationCount", fn.RegistrationCount);
    o.Field("registrations", fn.Registrations);
    // The archive is keyed by document number, so it goes through a list of its values; on
    // reading, the list is filled and the map rebuilt from each document's Num, and a repeated
    // number keeps the last one.
    QList<TFnDocument> archive = fn.Archive.values();
    o.Objects("archive", archive, [](TStateMapper &d, TFnDocument &doc) {
        d.Field("num", doc.Num);
        d.Field("type", doc.Type);
        d.Field("dateTime", doc.DateTime);
        d.Field("fiscalSign", doc.FiscalSign);
        d.Field("text", doc.Text);
    });
    if (!o.Writing()) {
        fn.Archive.clear();
        for (const TFnDocument &doc : archive)
            fn.Archive.insert(doc.Num, doc);
    }
    o.Objects("notifications", fn.Notifications, [](TStateMapper &n, TMarkingNotification &notification) {
        n.Field("num", notification.Num);
        n.Field("dateTime", notification.DateTime);
        n.Field("code", notification.Code);
        n.Field("plannedStatus", notification.PlannedStatus);
        n.Field("qty", notification.Qty);
    });
    o.Field("lastNotificationNum", fn.LastNotificationNum);
    o.Field("validationTable", fn.ValidationTable);
}

void MapMarking(TStateMapper &o, TMarkingCheck &check)
{
    o.Field("active", check.Active);
    o.Field("code", check.Code);
    o.Field("plannedStatus", check.PlannedStatus);
    o.Field("qty", check.Qty);
    o.Field("measureUnit", check.MeasureUnit);
    o.Field("processingMode", check.ProcessingMode);
    o.Field("mcType", check.McType);
    o.Field("goodsId", check.GoodsId);
    o.Field("fnCheckResult", check.FnCheckResult);
    o.Field("fnValid", check.FnValid);
    o.Field("offline", check.Offline);
    o.Field("pollsLeft", check.PollsLeft);
}

// Contents inline ("data") or in the blob folder ("blob": its name there). A
// file of an older state keeps its inline contents even with a blob folder.
void MapFiles(TStateMapper &m, TRegisterFileSystem &files, const QString &blobFolder)
{
    // Files go through a list of their values; on reading, the list is filled from JSON and the
    // file system is rebuilt afterwards.
    QList<TRegisterFile> list = files.Files().values();
    m.Objects("files", list, [&](TStateMapper &f, TRegisterFile &file) {
        f.Field("path", file.Path);
        // Without a blob folder the contents are always inline; with one, writing leaves "data"
        // out while reading still takes it, so an older state's inline contents survive.
        if (blobFolder.isEmpty() || !f.Writing())
            f.Field("data", file.Data);
        if (blobFolder.isEmpty())
            return;
        // The name follows from the path; a stored name is never trusted.
        const QString name = TRegisterStateJson::BlobName(file.Path);
        // On writing the computed name is stored; on reading the stored name only has to be
        // present, and an empty one keeps the inline data read above.
        QString stored = f.Writing() ? name : QString();
        f.Field("blob", stored);
        if (f.Writing() || stored.isEmpty())
            return;
        // The blob is looked up under the name computed from the path; an unreadable file is
        // reported through Fail with its path and error text, and the data stays as read.
        QFile blob(blobFolder + QLatin1Char('/') + name);
        if (blob.open(QIODevice::ReadOnly))
            file.Data = blob.readAll();
        else
            f.Fail("blob", QStringLiteral("%1: %2").arg(blob.fileName(), blob.errorString()));
    });
    if (m.Writing())
        return;
    // Clearing and writing again stores every file under the key the file system computes from its
    // path, whatever case the JSON had.
    files.Clear();
    for (const TRegisterFile &file : list)
        files.Write(file.Path, file.Data);
}

void MapState(TStateMapper &m, TRegisterState &s, const QString &blobFolder)
{
    m.Object("identity", [&](TStateMapper &o) { MapIdentity(o, s.Identity); });
    m.Object("wifi", [&](TStateMapper &o) {
        o.Field("status", s.WiFi.Status);
        o.Field("build", s.WiFi.Build);
        o.Field("ver", s.WiFi.Ver);
        o.Field("mac", s.WiFi.Mac);
    });
    m.Field("connectionPassword", s.ConnectionPassword);
    m.Objects("users", s.Users, [](TStateMapper &o, TRegisterUser &user) {
        o.Field("login", user.Login);
        o.Field("password", user.Password);
    });
    m.Object("config", [&](TStateMapper &o) {
        o.Field("head", s.Config.Head);
        o.Field("tile", s.Config.Tile);
        o.Field("paperWidth", s.Config.PaperWidth);
        o.Field("cashMode", s.Config.CashMode);
    });
    m.Field("clockOffsetSecs", s.ClockOffsetSecs);
    m.Field("paperPresence", s.PaperPresence);
    m.Field("lidIsClosed", s.LidIsClosed);
    m.Object("shift", [&](TStateMapper &o) { MapShift(o, s.Shift); });
    m.Object("receipt", [&](TStateMapper &o) { MapReceipt(o, s.Receipt); });
    m.Objects("journal", s.Journal, MapJournalRecord);
    m.Object("fiscalDrive", [&](TStateMapper &o) { MapFiscalDrive(o, s.FiscalDrive); });
    m.Object("marking", [&](TStateMapper &o) { MapMarking(o, s.Marking); });
    m.Object("flashBase", [&](TStateMapper &o) { MapStorage(o, s.FlashBase); });
    m.Object("extBase", [&](TStateMapper &o) { MapStorage(o, s.ExtBase); });
    m.Object("fileSystem", [&](TStateMapper &o) { MapFiles(o, s.Files, blobFolder); });
    m.Objects("deviceLog", s.DeviceLog, [](TStateMapper &o, TDeviceEvent &event) {
        o.Field("kind", event.Kind);
        o.Field("text", event.Text);
        o.Field("dateTime", event.DateTime);
    });
}

} // namespace

QString TRegisterStateJson::BlobName(const QString &path)
{
    // The file system's own key (lower case, no trailing "/"), hashed to a
    // short name that is safe in any folder.
    QString key = path.toLower();
    // Trailing slashes are dropped but a lone "/" stays, so "/EXT/Doc/" and "/ext/doc" share one
    // name; the SHA-1 digest gives 40 hex digits.
    while (key.size() > 1 && key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

TJsonValue TRegisterStateJson::ToJson(const TRegisterState &state, const QString &blobFolder)
{
    TJsonValue json = TJsonValue::object();
    // The mapper takes members by non-const reference in both directions, so a copy is mapped and
    // the caller's state stays untouched.
    TRegisterState copy = state;
    TStateMapper mapper(json, true);
    MapState(mapper, copy, blobFolder);
    return json;
}

std::optional<TRegisterState> TRegisterStateJson::FromJson(const TJsonValue &json, QString *error,
                                                          const QString &blobFolder)
{
    // A non-object is refused before any mapping, with its own message.
    if (!json.is_object()) {
        if (error)
            *error = QStringLiteral("the state is not a JSON object");
        return std::nullopt;
    }
    TJsonValue source = json;
    // Mapping starts from a default-constructed state, which already holds a register's default
    // files and configuration.
    TRegisterState state;
    TStateMapper mapper(source, false);
    MapState(mapper, state, blobFolder);
    // Any mapping error, such as an unreadable blob, rejects the whole state, so nothing partly
    // loaded is returned.
    if (!mapper.Error().isEmpty()) {
        if (error)
            *error = mapper.Error();
        return std::nullopt;
    }
    // A state without its file system (an older or hand-written file) gets
    // the files of a new register, made from its own users and passwords.
    if (!json.contains("fileSystem")) {
        // Clearing drops the constructor's files, so only files derived from the loaded users,
        // password and identity remain.
        state.Files.Clear();
        TRegisterFiles::WriteDefaults(state);
    }
    return state;
}
