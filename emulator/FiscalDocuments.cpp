/*
 * Builds the printable text of the register's fiscal documents and reports from its state, which
 * is only read. Most of them start from NewDocument: it picks the line width from the paper width
 * and prints the configured head and the registered owner, address and location. They end with
 * FiscalFooter's identity lines before TDocumentText::Finish. ArchiveDocument and Slip start bare,
 * without head or footer. The caller supplies the fiscal document head with number, sign and time.
 * Cash documents and X reports take the current time from the state instead.
 */
#include "emulator/FiscalDocuments.h"

#include "emulator/DocumentText.h"

namespace {

// An unregistered drive gives empty text, so registration lines print with an empty value instead
// of failing. The key is read from the drive's current registration as TJson::ReadText takes it.
QString Reg(const TRegisterState &state, QStringView key)
{
    if (!state.FiscalDrive.IsRegistered())
        return {};
    return TJson::ReadText(state.FiscalDrive.CurrentRegistration(), key);
}

TDocumentText NewDocument(const TRegisterState &state)
{
    // PaperWidth 0 selects the wide line; any other value selects the narrow one.
    TDocumentText doc(state.Config.PaperWidth == 0 ? TDocumentText::WideLine : TDocumentText::NarrowLine);
    if (!state.Config.Head.isEmpty())
        doc.Markup(state.Config.Head);
    // Only lines with text are printed, in this order: owner name, address, location.
    for (const char16_t *key : {u"owner.name", u"kkt.address", u"kkt.location"})
        if (const QString text = Reg(state, key); !text.isEmpty())
            doc.Center(text);
    return doc;
}

// Without a cashier name nothing is printed, even when an INN is given.
void Cashier(TDocumentText &doc, const TCashierData &cashier)
{
    if (cashier.Name.isEmpty())
        return;
    doc.Pair(QStringLiteral("Кассир"), cashier.Name);
    if (!cashier.Inn.isEmpty())
        doc.Pair(QStringLiteral("ИНН кассира"), cashier.Inn);
}

// Registration number and INN come from the drive's current registration, not from any
// registration passed to a report.
void FiscalFooter(TDocumentText &doc, const TRegisterState &state, const TFiscalDocHead &head)
{
    doc.Pair(QStringLiteral("ЗН ККТ"), state.Identity.KktNum);
    doc.Pair(QStringLiteral("РН ККТ"), Reg(state, u"kkt.regNum"));
    doc.Pair(QStringLiteral("ИНН"), Reg(state, u"owner.inn"));
    doc.Pair(QStringLiteral("ФН"), state.FiscalDrive.FnNum);
    doc.Pair(QStringLiteral("ФД"), QString::number(head.Num));
    doc.Pair(QStringLiteral("ФП"), head.FiscalSign);
    doc.Pair(QStringLiteral("Дата"), TDocumentText::DateTimeText(head.DateTime));
}

// The taxSystem codes are mapped to names and joined, so [0, 1] prints "ОСН, УСН доход". A missing
// or non-array member gives an empty value.
QString TaxSystems(const TJsonValue &registration)
{
    QStringList names;
    if (const TJsonValue *codes = TJson::Find(registration, u"taxSystem"); codes && codes->is_array())
        for (const TJsonValue &code : *codes)
            names.append(TFiscalDocuments::TaxSystemName(TJson::AsInt(code)));
    return names.join(QStringLiteral(", "));
}

void Totals(TDocumentText &doc, const TRegisterState &state)
{
    // The index into Check is the receipt type: index 1 prints "ВОЗВРАТ ПРИХОДА". Types without
    // receipts are skipped.
    for (std::size_t type = 0; type < state.Shift.Check.size(); ++type) {
        const TCheckTotals &totals = state.Shift.Check[type];
        if (totals.Qty == 0)
            continue;
        doc.Pair(TFiscalDocuments::ReceiptTypeName(int(type)), QStringLiteral("чеков: %1").arg(totals.Qty));
        doc.Pair(QStringLiteral("  наличными"), TDocumentText::Money(totals.Cash));
        doc.Pair(QStringLiteral("  безналичными"), TDocumentText::Money(totals.ECash));
        // Prepayment, credit and consideration share one line, printed only when their sum is not
        // zero.
        if (totals.Prepayment + totals.Credit + totals.Consideration != 0)
            doc.Pair(QStringLiteral("  иными формами"),
                     TDocumentText::Money(totals.Prepayment + totals.Credit + totals.Consideration));
    }
}

void UnsentDocuments(TDocumentText &doc, const TRegisterState &state)
{
    const TDocQueue &unsent = state.FiscalDrive.UnsignedDocs;
    doc.Pair(QStringLiteral("Непереданных ФД"), QString::number(unsent.Qty));
    // The first unsent document and its date appear only when at least one is unsent.
    if (unsent.Qty > 0) {
        doc.Pair(QStringLiteral("Первый непереданный ФД"), QString::number(unsent.FirstNum));
        doc.Pair(QStringLiteral("от"), TDocumentText::DateTimeText(unsent.FirstDateTime));
    }
}

} // namespace

QString TFiscalDocuments::ReceiptTypeName(int checkType)
{
    static const char *const Names[] = {"ПРИХОД",
                                        "ВОЗВРАТ ПРИХОДА",
                                        "РАСХОД",
                                        "ВОЗВРАТ РАСХОДА",
                                        "КОРРЕКЦИЯ ПРИХОДА",
                                        "КОРРЕКЦИЯ РАСХОДА",
                                        "КОРРЕКЦИЯ ВОЗВРАТА ПРИХОДА",
                                        "КОРРЕКЦИЯ ВОЗВРАТА РАСХОДА"};
    // Types outside 0 to 7 print as their number, so 9 gives "9".
    return checkType >= 0 && checkType < 8 ? QString::fromUtf8(Names[checkType]) : QString::number(checkType);
}

QString TFiscalDocuments::TaxSystemName(int code)
{
    static const char *const Names[] = {"ОСН", "УСН доход", "УСН доход - расход", "ЕНВД", "ЕСХН", "ПСН"};
    // Codes outside 0 to 5 print as their number.
    return code >= 0 && code < 6 ? QString::fromUtf8(Names[code]) : QString::number(code);
}

QString TFiscalDocuments::TaxRateName(int taxCode)
{
    static const char *const Names[] = {"НДС 20%", "НДС 10%", "НДС 20/120", "НДС 10/110", "НДС 0%", "БЕЗ НДС",
                                        "НДС 5%",  "НДС 7%",  "НДС 5/105",  "НДС 7/107",  "НДС 22%", "НДС 22/122"};
    // Codes count from 1: 1 gives "НДС 20%", 6 "БЕЗ НДС", 12 "НДС 22/122". Codes 0 and 13 print as
    // "0" and "13".
    return taxCode >= 1 && taxCode <= 12 ? QString::fromUtf8(Names[taxCode - 1]) : QString::number(taxCode);
}

QString TFiscalDocuments::ShiftReport(const TRegisterState &state, bool opening, const TFiscalDocHead &head,
                                      const TCashierData &cashier)
{
    TDocumentText doc = NewDocument(state);
    doc.Title(opening ? QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ") : QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ"));
    doc.Pair(QStringLiteral("Смена №"), QString::number(state.Shift.Num));
    Cashier(doc, cashier);
    doc.Separator();
    // The opening report shows versions and the drive's expiry date. The closing one shows the
    // shift's counts and totals instead.
    if (opening) {
        doc.Pair(QStringLiteral("Версия ФФД"), state.Identity.FfdTotalVer);
        doc.Pair(QStringLiteral("Версия ККТ"), state.Identity.ProgramVer);
        doc.Pair(QStringLiteral("Срок действия ФН до"), state.FiscalDrive.ExpiryDate.ToDate().toString(u"dd.MM.yyyy"));
    } else {
        doc.Pair(QStringLiteral("Чеков за смену"), QString::number(state.Shift.ReceiptCount));
        Totals(doc, state);
        doc.Pair(QStringLiteral("Внесено"), TDocumentText::Money(state.Shift.Bring));
        doc.Pair(QStringLiteral("Изъято"), TDocumentText::Money(state.Shift.Withdraw));
        doc.Pair(QStringLiteral("Наличных в кассе"), TDocumentText::Money(state.Shift.Cash));
    }
    UnsentDocuments(doc, state);
    doc.Separator();
    FiscalFooter(doc, state, head);
    return doc.Finish();
}

// No fiscal head or footer. The date is the current time, and the cash in the drawer is the
// shift's value at the moment of the call, so whether it includes this sum depends on when the
// caller builds the text.
QString TFiscalDocuments::CashDocument(const TRegisterState &state, bool bring, qint64 sum, const TCashierData &cashier)
{
    TDocumentText doc = NewDocument(state);
    doc.Title(bring ? QStringLiteral("ВНЕСЕНИЕ") : QStringLiteral("ИЗЪЯТИЕ"));
    doc.Pair(QStringLiteral("Смена №"), QString::number(state.Shift.Num));
    doc.Pair(QStringLiteral("Дата"), TDocumentText::DateTimeText(state.NowDateTime()));
    Cashier(doc, cashier);
    doc.Separator();
    doc.Pair(QStringLiteral("СУММА"), TDocumentText::Money(sum));
    doc.Pair(QStringLiteral("Наличных в кассе"), TDocumentText::Money(state.Shift.Cash));
    doc.Pair(QStringLiteral("ЗН ККТ"), state.Identity.KktNum);
    return doc.Finish();
}

QString TFiscalDocuments::Receipt(const TRegisterState &state, const TReceiptState &receipt, const TPayments &payments,
                                  const TFiscalDocHead &head, const QString &qrData, const QString &addHeadInfo,
                                  const QString &addInfo)
{
    TDocumentText doc = NewDocument(state);
    if (!addHeadInfo.isEmpty())
        doc.Markup(addHeadInfo);
    // Types 4 to 7 are corrections, as ReceiptTypeName's names show, and get the correction title.
    doc.Title(receipt.CheckType >= 4 ? QStringLiteral("ЧЕК КОРРЕКЦИИ") : QStringLiteral("КАССОВЫЙ ЧЕК"));
    doc.Pair(ReceiptTypeName(receipt.CheckType), QStringLiteral("Смена № %1").arg(state.Shift.Num));
    doc.Pair(QStringLiteral("Чек № %1").arg(receipt.Num), TDocumentText::DateTimeText(head.DateTime));
    doc.Separator();
    // Tax sums are added per tax code across positions. The map keeps the codes in ascending order
    // for the totals below.
    QMap<int, qint64> taxes;
    for (qsizetype i = 0; i < receipt.Positions.size(); ++i) {
        const TReceiptPosition &position = receipt.Positions[i];
        // Positions are numbered from 1 on the receipt.
        doc.Line(QStringLiteral("%1. %2").arg(i + 1).arg(position.Name));
        doc.Pair(QStringLiteral("   %1 x %2").arg(TDocumentText::Quantity(position.Qty), TDocumentText::Money(position.Price)),
                 QLatin1Char('=') + TDocumentText::Money(position.Sum));
        doc.Pair(QStringLiteral("   ") + TaxRateName(position.TaxCode), TDocumentText::Money(position.TaxSum));
        if (!position.MarkingCode.isEmpty())
            doc.Line(QStringLiteral("   [М+] маркированный товар"));
        taxes[position.TaxCode] += position.TaxSum;
    }
    doc.Separator();
    // The total is the receipt sum less rounding, so a sum of 10050 with rounding 50 prints 10000
    // through Money.
    doc.Pair(QStringLiteral("ИТОГ"), QLatin1Char('=') + TDocumentText::Money(receipt.Sum() - payments.Rounding));
    const std::pair<const char *, qint64> lines[] = {
        {"НАЛИЧНЫМИ", payments.Cash},          {"БЕЗНАЛИЧНЫМИ", payments.ECash},
        {"ПРЕДОПЛАТА (АВАНС)", payments.Prepayment}, {"ПОСТОПЛАТА (КРЕДИТ)", payments.Credit},
        {"ВСТРЕЧНОЕ ПРЕДОСТАВЛЕНИЕ", payments.Consideration}, {"ОКРУГЛЕНИЕ", payments.Rounding},
    };
    // Only positive payment forms are printed; zero ones leave no line.
    for (const auto &[name, sum] : lines)
        if (sum > 0)
            doc.Pair(QString::fromUtf8(name), QLatin1Char('=') + TDocumentText::Money(sum));
    // Change is printed whenever anything is paid in cash, even when it is zero.
    if (payments.Cash > 0)
        doc.Pair(QStringLiteral("СДАЧА"), QLatin1Char('=') + TDocumentText::Money(payments.Change));
    for (auto it = taxes.cbegin(); it != taxes.cend(); ++it)
        if (it.key() != 6)
            doc.Pair(QStringLiteral("СУММА ") + TaxRateName(it.key()), QLatin1Char('=') + TDocumentText::Money(it.value()));
    doc.Pair(QStringLiteral("СНО"), TaxSystemName(receipt.TaxSystem));
    // The cashier comes from the receipt's own fields, not from a parameter.
    Cashier(doc, {receipt.CashierName, receipt.CashierInn});
    if (!addInfo.isEmpty())
        doc.Markup(addInfo);
    doc.Separator();
    FiscalFooter(doc, state, head);
    // The FNS site, the QR code and then the configured tile close the receipt, in that order
    // after the footer.
    doc.Pair(QStringLiteral("Сайт ФНС"), Reg(state, u"siteFNS"));
    doc.QrCode(qrData);
    if (!state.Config.Tile.isEmpty())
        doc.Markup(state.Config.Tile);
    return doc.Finish();
}

QString TFiscalDocuments::RegistrationReport(const TRegisterState &state, const TJsonValue &registration,
                                             const TFiscalDocHead &head, bool reregistration)
{
    TDocumentText doc = NewDocument(state);
    doc.Title(reregistration ? QStringLiteral("ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ")
                             : QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ"));
    // Values come from the registration passed in, which may be the new one, while the footer
    // reads the drive's current registration.
    const auto text = [&](QStringView key) { return TJson::ReadText(registration, key); };
    doc.Line(text(u"owner.name"));
    doc.Pair(QStringLiteral("ИНН"), text(u"owner.inn"));
    doc.Line(QStringLiteral("Адрес: ") + text(u"kkt.address"));
    doc.Line(QStringLiteral("Место: ") + text(u"kkt.location"));
    doc.Pair(QStringLiteral("РН ККТ"), text(u"kkt.regNum"));
    doc.Pair(QStringLiteral("СНО"), TaxSystems(registration));
    // Each mode line is printed only when its flag is set; the automat number only in automat
    // mode.
    if (TJson::ReadFlag(registration, u"kkt.mode.offline"))
        doc.Line(QStringLiteral("АВТОНОМНЫЙ РЕЖИМ"));
    if (TJson::ReadFlag(registration, u"kkt.mode.forMarkedGoods"))
        doc.Line(QStringLiteral("ТОВАРЫ, ПОДЛЕЖАЩИЕ МАРКИРОВКЕ"));
    if (TJson::ReadFlag(registration, u"kkt.mode.automat"))
        doc.Pair(QStringLiteral("Номер автомата"), text(u"kkt.automatNum"));
    doc.Line(QStringLiteral("ОФД: ") + text(u"ofd.name"));
    doc.Pair(QStringLiteral("ИНН ОФД"), text(u"ofd.inn"));
    doc.Pair(QStringLiteral("Сайт ФНС"), text(u"siteFNS"));
    doc.Pair(QStringLiteral("Эл. адрес отправителя"), text(u"senderEmail"));
    // The reason codes appear only on a report of changed parameters.
    if (reregistration)
        doc.Pair(QStringLiteral("Код причин перерегистрации"), text(u"reason"));
    // The cashier comes from the registration's cashierInfo, not from a parameter.
    const TCashierData cashier{text(u"cashierInfo.cashierName"), text(u"cashierInfo.cashierINN")};
    Cashier(doc, cashier);
    doc.Separator();
    FiscalFooter(doc, state, head);
    return doc.Finish();
}

QString TFiscalDocuments::SettlementsReport(const TRegisterState &state, const TFiscalDocHead &head,
                                            const TCashierData &cashier)
{
    TDocumentText doc = NewDocument(state);
    doc.Title(QStringLiteral("ОТЧЕТ О ТЕК. СОСТОЯНИИ РАСЧЕТОВ"));
    Cashier(doc, cashier);
    doc.Pair(QStringLiteral("Смена №"), QString::number(state.Shift.Num));
    doc.Pair(QStringLiteral("Смена"), state.Shift.IsOpen ? QStringLiteral("открыта") : QStringLiteral("закрыта"));
    UnsentDocuments(doc, state);
    doc.Pair(QStringLiteral("Неотправленных уведомлений"), QString::number(state.FiscalDrive.Notifications.size()));
    doc.Separator();
    FiscalFooter(doc, state, head);
    return doc.Finish();
}

QString TFiscalDocuments::FnCloseReport(const TRegisterState &state, const TFiscalDocHead &head,
                                        const TCashierData &cashier, const QString &address, const QString &location)
{
    TDocumentText doc = NewDocument(state);
    doc.Title(QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ ФН"));
    // An empty address or location falls back to the registered one.
    doc.Line(QStringLiteral("Адрес: ") + (address.isEmpty() ? Reg(state, u"kkt.address") : address));
    doc.Line(QStringLiteral("Место: ") + (location.isEmpty() ? Reg(state, u"kkt.location") : location));
    Cashier(doc, cashier);
    doc.Pair(QStringLiteral("Смена №"), QString::number(state.Shift.Num));
    doc.Separator();
    FiscalFooter(doc, state, head);
    return doc.Finish();
}

QString TFiscalDocuments::XReport(const TRegisterState &state, int reportCode)
{
    TDocumentText doc = NewDocument(state);
    // Code 1 is the current shift report. Any other code gives the fiscal drive registers report.
    doc.Title(reportCode == 1 ? QStringLiteral("ОТЧЕТ ПО ТЕКУЩЕЙ СМЕНЕ") : QStringLiteral("ОТЧЕТ ПО РЕГИСТРАМ ФН"));
    doc.Pair(QStringLiteral("Дата"), TDocumentText::DateTimeText(state.NowDateTime()));
    doc.Pair(QStringLiteral("Смена №"), QString::number(state.Shift.Num));
    if (reportCode == 1) {
        doc.Pair(QStringLiteral("Смена"), state.Shift.IsOpen ? QStringLiteral("открыта") : QStringLiteral("закрыта"));
        doc.Pair(QStringLiteral("Чеков за смену"), QString::number(state.Shift.ReceiptCount));
        Totals(doc, state);
        doc.Pair(QStringLiteral("Внесено"), TDocumentText::Money(state.Shift.Bring));
        doc.Pair(QStringLiteral("Изъято"), TDocumentText::Money(state.Shift.Withdraw));
        doc.Pair(QStringLiteral("Наличных в кассе"), TDocumentText::Money(state.Shift.Cash));
    } else {
        doc.Pair(QStringLiteral("Последний ФД"), QString::number(state.FiscalDrive.LastDocNum));
        doc.Pair(QStringLiteral("Регистраций"), QString::number(state.FiscalDrive.RegistrationCount));
        UnsentDocuments(doc, state);
        doc.Pair(QStringLiteral("Срок действия ФН до"), state.FiscalDrive.ExpiryDate.ToDate().toString(u"dd.MM.yyyy"));
    }
    doc.Pair(QStringLiteral("ЗН ККТ"), state.Identity.KktNum);
    doc.Pair(QStringLiteral("ФН"), state.FiscalDrive.FnNum);
    return doc.Finish();
}

QString TFiscalDocuments::ArchiveDocument(const TRegisterState &state, int num)
{
    // The archive copy has no head, registration or footer. Its figures are made from the number
    // alone, so asking twice for the same number gives the same text.
    TDocumentText doc(state.Config.PaperWidth == 0 ? TDocumentText::WideLine : TDocumentText::NarrowLine);
    doc.Title(QStringLiteral("КАССОВЫЙ ЧЕК"));
    doc.Center(QStringLiteral("(документ из архива ФН)"));
    doc.Pair(ReceiptTypeName(0), QStringLiteral("ФД № %1").arg(num));
    // For num 1 the sum is 10000 + 7919 = 17919. For any non-negative num it lies between 10000
    // and 499999.
    const qint64 sum = 10000 + (qint64(num) * 7919) % 490000;
    doc.Pair(QStringLiteral("ИТОГ"), QLatin1Char('=') + TDocumentText::Money(sum));
    doc.Pair(QStringLiteral("ФН"), state.FiscalDrive.FnNum);
    // The sign is padded to 10 digits with zeros, so num 0 gives "0000000000" and num 1 gives
    // "2654435761".
    doc.Pair(QStringLiteral("ФП"), QStringLiteral("%1").arg((quint64(num) * 2654435761u) % 10000000000ull, 10, 10,
                                                          QLatin1Char('0')));
    return doc.Finish();
}

QString TFiscalDocuments::Copy(const QString &documentText)
{
    // Puts a КОПИЯ heading line with its markup tags ahead of the unchanged document text.
    return QStringLiteral("#F2#         КОПИЯ\n#F1#") + documentText;
}

QString TFiscalDocuments::Slip(const TRegisterState &state, const QString &title, const QStringList &lines)
{
    // A slip is only the title and the given lines, with no head, registration or footer.
    TDocumentText doc(state.Config.PaperWidth == 0 ? TDocumentText::WideLine : TDocumentText::NarrowLine);
    doc.Title(title);
    for (const QString &line : lines)
        doc.Line(line);
    return doc.Finish();
}
