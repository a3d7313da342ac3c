#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// CSV as RFC 4180 writes it: comma separated, fields quoted with "" when
// they hold a comma, quote or line break; LF or CRLF between records; a
// leading byte-order mark and empty lines are skipped.
// Gives nothing (and the reason in error) for an unterminated quote.
std::optional<QList<QStringList>> ParseCsv(const QString &text, QString &error);

// One record with its line end, quoting only the fields that need it.
QString CsvRecord(const QStringList &fields);
