#include "health/ui/HealthPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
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
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        // Laid out for the writer, so point sizes are those of the paper
        // and the text takes the page's whole width.
        QTextDocument document;
        document.documentLayout()->setPaintDevice(&writer);
        document.setDocumentMargin(0);
        document.setHtml(html);
        const QSizeF page = writer.pageLayout().paintRectPixels(Resolution).size();
        document.setPageSize(page);
        for (int i = 0; i < document.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            const QRectF shown(0, i * page.height(), page.width(), page.height());
            painter.save();
            painter.translate(0, -shown.top());
            document.drawContents(&painter, shown);
            painter.restore();
        }
        painter.end();
    }
    return file.commit();
}
