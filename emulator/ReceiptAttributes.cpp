/*
 * Validators for optional receipt attributes in the request. Each returns true when the attribute
 * is absent or well formed. Otherwise it refuses the command through the context and returns
 * false, so a caller stops at the first false.
 */
#include "emulator/ReceiptAttributes.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/Refusals.h"

#include <QDate>
#include <QRegularExpression>

namespace TReceiptAttributes {

bool CheckAgent(TCommandContext &context)
{
    if (!context.Find(u"agent"))
        return true;
    // Once agent is present, agent.code becomes required and must be 0 to 6.
    const std::optional<qint64> code = context.RequiredInt(u"agent.code");
    if (!code)
        return false;
    if (*code < 0 || *code > 6) {
        context.Refuse(TRefusals::BadParameter(QStringLiteral("agent.code")));
        return false;
    }
    if (!context.Find(u"agent.supplierINN")) {
        context.Refuse(TRefusals::MissingParameter(QStringLiteral("agent.supplierINN")));
        return false;
    }
    // The INN must be exactly 10 or 12 digits: 1234567890 passes, while an 11-digit value or one
    // with a letter is refused.
    static const QRegularExpression inn(QStringLiteral("^(\\d{10}|\\d{12})$"));
    if (!inn.match(context.Text(u"agent.supplierINN")).hasMatch()) {
        context.Refuse(TRefusals::BadParameter(QStringLiteral("agent.supplierINN")));
        return false;
    }
    return true;
}

bool CheckIndustryAttributes(TCommandContext &context, QStringView valueKey)
{
    const TJsonValue *list = context.Find(u"industryAttribute");
    if (!list)
        return true;
    const QString key = QStringLiteral("industryAttribute");
    // An industryAttribute that is present but empty or not an array is refused as well.
    if (!list->is_array() || list->empty()) {
        context.Refuse(TRefusals::BadParameter(key));
        return false;
    }
    static const QRegularExpression foiv(QStringLiteral("^\\d{1,3}$"));
    for (const TJsonValue &element : *list) {
        // Each element needs an idFOIV string of one to three digits, a docDate valid as
        // yyyy-MM-dd and the member named by valueKey, of any type; the first failing element
        // refuses the whole list.
        const bool valid = element.is_object() && element.contains("idFOIV") && element["idFOIV"].is_string() &&
                           foiv.match(QString::fromStdString(element["idFOIV"].get<std::string>())).hasMatch() &&
                           element.contains("docDate") && element["docDate"].is_string() &&
                           QDate::fromString(QString::fromStdString(element["docDate"].get<std::string>()),
                                             QStringLiteral("yyyy-MM-dd"))
                               .isValid() &&
                           element.contains(valueKey.toString().toStdString());
        if (!valid) {
            context.Refuse(TRefusals::BadParameter(key));
            return false;
        }
    }
    return true;
}

} // namespace TReceiptAttributes
