/*
 * Tells protected stored texts from clear ones by a leading brace tag of capitals, digits and
 * hyphens.
 */
#include "settings/SecretProtector.h"

#include <QRegularExpression>

bool TSecretProtector::IsProtectedText(const QString &stored)
{
    static const QRegularExpression scheme(QStringLiteral("^\\{[A-Z0-9-]+\\}"));
    return scheme.match(stored).hasMatch();
}
