// ConvertPrintMarkup on generated receipt documents beside the literal
// algorithm (search the whole text for the next tag, remove it, start over).
// The literal one grows with the square of the size; the 1 MiB case of it
// runs once.
#include "LiteralPrintMarkup.h"
#include "common/PrintMarkup.h"

#include <benchmark/benchmark.h>

namespace {

// Receipts as the register writes them: logo, fonts, alignment, lines,
// QR code, feed and cut, literal hashes.
QString ReceiptDocument(int receiptNum)
{
    QString doc = QStringLiteral("#P/base/pic/ilogo.bmp#\n#C##F2#КАССОВЫЙ ЧЕК № %1\n#L##F1#").arg(receiptNum);
    doc += QStringLiteral("ООО \"Ромашка\", ИНН 7701234567\nг. Москва, ул. Ленина, д. 1\n");
    doc += QStringLiteral("Смена № 42  Кассир Иванова А.А.\n#E1#Приход#E0#\n");
    for (int i = 1; i <= 5; ++i)
        doc += QStringLiteral("%1. Товар ###%2#F1# 1.000 x 150.00#B1#=150.00#B0#\n   НДС 20%%#C#=25.00\n")
                   .arg(i)
                   .arg(receiptNum * 10 + i);
    doc += QStringLiteral("#F2#ИТОГ#L#=750.00\nНАЛИЧНЫМИ =1000.00\nСДАЧА =250.00\n");
    doc += QStringLiteral("ФН 7380440800123456 ФД %1 ФП 2938475610\n").arg(1287 + receiptNum);
    doc += QStringLiteral("#QS4X0Y0Dt=20251127T1530&s=750.00&fn=7380440800123456&i=%1&fp=2938475610&n=1#\n")
               .arg(1287 + receiptNum);
    doc += QStringLiteral("#GS2X1D0000000%1#\n#F8#    Спасибо за покупку!\n#M3##CM1#\n").arg(receiptNum % 10);
    return doc;
}

QString GeneratedDocument(qsizetype size)
{
    QString text;
    for (int num = 1; text.size() < size; ++num)
        text += ReceiptDocument(num);
    text.truncate(size);
    return text;
}

void BM_ConvertPrintMarkup(benchmark::State &state)
{
    const QString text = GeneratedDocument(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertPrintMarkup(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_LiteralPrintMarkup(benchmark::State &state)
{
    const QString text = GeneratedDocument(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(LiteralConvertPrintMarkup(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

constexpr qsizetype MiB = 1024 * 1024;

} // namespace

BENCHMARK(BM_ConvertPrintMarkup)->Arg(64 * 1024)->Arg(256 * 1024)->Arg(MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralPrintMarkup)->Arg(64 * 1024)->Arg(256 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralPrintMarkup)->Arg(MiB)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
