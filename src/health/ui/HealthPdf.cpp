#include "health/ui/HealthPdf.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace {

constexpr int Resolution = 300;
constexpr qreal MarginMm = 15;

} // namespace

bool WriteHealthPdf(const QString &fileName, const QString &html, const QString &title)
{
    // All or nothing: a failed write leaves no half a file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
        writer.setResolution(Resolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("zorv740svc"));
        QTextDocument document;
        document.setHtml(html);
        // print() lays the document out on the writer's pages itself.
        document.print(&writer);
    }
    return file.commit();
}
