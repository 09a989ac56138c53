/*
 * Helpers that fill request JSON and read answer JSON for the command files, so each value is
 * encoded the same way in every command.
 */
#include "protocol/RequestValues.h"

#include "protocol/WireValues.h"

QString CutText(const QString &text, qsizetype length)
{
    return text.left(length);
}

void PutCashierKeys(TJsonValue &request, const TCashierInfo &cashier)
{
    // An empty name returns before any key is added, so an INN is never sent without a name.
    if (cashier.Name.isEmpty())
        return;
    TJson::Set(request, u"cashierInfo.cashierName", TJson::FromText(cashier.Name));
    if (!cashier.INN.isEmpty())
        TJson::Set(request, u"cashierInfo.cashierINN", TJson::FromText(cashier.INN));
}

void PutDocumentKeys(TJsonValue &request, bool printDoc, const QString &fileName)
{
    request["printDoc"] = printDoc;
    if (!fileName.isEmpty())
        request["filename"] = fileName.toStdString();
}

void ReadFiscalDocKeys(const TJsonValue &answer, TFiscalDocInfo &info)
{
    info.Number = TJson::ReadInt(answer, u"fiscalDocNum");
    info.Sign = TJson::ReadText(answer, u"fiscalSign");
    info.DateTime = ReadDeviceDateTime(answer, u"dateTime");
}

QString EncodeMarkingCode(const QString &markingCode)
{
    QString text = markingCode;
    text.replace(QStringLiteral("<0x1D>"), QString(QChar(0x1D)));
    // toLatin1 turns each character outside Latin-1 into '?' before the encoding.
    return QString::fromLatin1(text.toLatin1().toBase64());
}

// Latin-1 maps each byte to the character with the same code and back, so every byte survives the
// round trip through JSON text.
TJsonValue ByteStringToJson(const QByteArray &bytes)
{
    return TJson::FromText(QString::fromLatin1(bytes));
}

QByteArray JsonToByteString(const QString &text)
{
    return text.toLatin1();
}
