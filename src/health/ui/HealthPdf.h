#pragma once

#include <QString>

// Writes the HTML as an A4 PDF file. False when the file cannot be written.
bool WriteHealthPdf(const QString &fileName, const QString &html, const QString &title);
