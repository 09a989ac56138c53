#pragma once

#include <QStringView>

struct TCommandContext;

// What the register checks in a position's agent data and in the industry
// attributes of a receipt or a position. Each refuses through the context
// and returns false.
namespace TReceiptAttributes {

// "agent.code" 0..6 and a supplier INN of 10 or 12 digits when "agent" is
// there.
bool CheckAgent(TCommandContext &context);
// "industryAttribute": an array of objects, each with a federal-body code of
// up to three digits and a "yyyy-mm-dd" document date; the value travels
// under valueKey ("attrValue" in receipts, "value" in positions).
bool CheckIndustryAttributes(TCommandContext &context, QStringView valueKey);

} // namespace TReceiptAttributes
