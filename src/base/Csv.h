#pragma once

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// CSV as RFC 4180 writes it: comma separated, fields quoted with "" when
// they hold a comma, quote or line break; LF or CRLF between records; a
// leading byte-order mark and empty lines are skipped. A quote inside a
// field that does not start with one is plain text, and so is text after a
// closing quote.
// Gives nothing (and the reason in error) for an unterminated quote.
std::optional<QList<QStringList>> ParseCsv(const QString &text, QString &error);

// The same CSV read a line at a time, for input of any length in little
// memory: each line is one record (a quoted field cannot hold a line break),
// so a damaged line spoils no other.
class TCsvLineReader
{
public:
    explicit TCsvLineReader(QIODevice &device) : m_device(device) {}

    // The next record that is not an empty line: true with its fields, or
    // with an empty list and the reason in error for a line that is no
    // record (an unterminated quote, too long, not UTF-8). False at the end.
    bool Next(QStringList &fields, QString &error);
    // The 1-based number of the line Next read last.
    qint64 LineNumber() const { return m_line; }

private:
    QIODevice &m_device;
    qint64 m_line = 0;
    QByteArray m_buffer;
};

// One record with its line end, quoting only the fields that need it.
QString CsvRecord(const QStringList &fields);
