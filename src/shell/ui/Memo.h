#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// A read-only output memo of a page: fixed-width font so that the label
// columns line up, text added line by line.
class TMemo : public QPlainTextEdit
{
public:
    explicit TMemo(QWidget *parent = nullptr);

    // Courier New, 9 points, where installed; else Liberation Mono, which
    // has the same metrics.
    static QFont MonospaceFont();

    void Clear();
    void AddLine(const QString &line);
    void AddLines(const QStringList &lines);
    QStringList Lines() const;

private:
    int FLineCount = 0;
};
