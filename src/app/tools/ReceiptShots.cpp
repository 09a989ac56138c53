#include "app/tools/Shots.h"

#include "app/MainForm.h"

using namespace Qt::Literals::StringLiterals;

QList<TShot> ReceiptShots()
{
    return {{u"receipt"_s, ptReceipt, nullptr}};
}
