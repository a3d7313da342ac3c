#pragma once

// The documents a time sheet is handed over in: an XLSX workbook, a CSV for
// spreadsheet programs, and a printed or PDF A4 page. Each file is written
// as TOutputFile writes one. Each gives false and the reason in Chinese in
// error.

#include "standards/TimeSheet.h"

#include <QString>
#include <memory>

class QTextDocument;

// inputs: the files the same run reads, which the output must not replace.
bool ExportXlsx(const TTimeSheet &sheet, const QString &fileName, QString &error, const QStringList &inputs = {});

// UTF-8 with a byte-order mark; a text that a spreadsheet would take for a
// formula ("=", "+", "-", "@" first) gets a leading apostrophe.
bool ExportSpreadsheetCsv(const TTimeSheet &sheet, const QString &fileName, QString &error,
                          const QStringList &inputs = {});
QByteArray SpreadsheetCsv(const TTimeSheet &sheet);

// The printed page: title, header block, the table (its header repeated on
// every page), the total; page numbers at the foot. Needs a QGuiApplication.
std::unique_ptr<QTextDocument> SheetDocument(const TTimeSheet &sheet);
bool ExportPdf(const TTimeSheet &sheet, const QString &fileName, QString &error, const QStringList &inputs = {});
