#pragma once

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// CSV as RFC 4180 writes it: comma separated, fields quoted with "" when
// they hold a comma, quote or line break; LF, CRLF or a lone CR (old Mac
// spreadsheets) between records; a
// leading byte-order mark and empty lines are skipped. A quote inside a
// field that does not start with one is plain text, and so is text after a
// closing quote.
// Gives nothing (and the reason in error) for an unterminated quote.
std::optional<QList<QStringList>> ParseCsv(const QString &text, QString &error);

// The same CSV read a line at a time, for input of any length in little
// memory: each line is one record (a quoted field cannot hold a line break),
// so a damaged line spoils no other. A line longer than kMaxLine bytes is
// skipped whole, never held in memory, and reported once.
class TCsvLineReader
{
public:
    static constexpr qsizetype kMaxLine = 64 * 1024; // bytes, without the line end

    explicit TCsvLineReader(QIODevice &device);

    // The next record that is not an empty line: true with its fields, or
    // with an empty list and the reason in error for a line that is no
    // record (an unterminated quote, too long, not UTF-8). False at the end.
    bool Next(QStringList &fields, QString &error);
    // The 1-based number of the line Next read last.
    qint64 LineNumber() const { return m_line; }

private:
    enum class Got { Line, TooLong, End };
    // The next line's bytes without its line end.
    Got nextLine(QByteArray &bytes);
    bool fill();

    QIODevice &m_device;
    QByteArray m_piece;       // what the device gave last, read into the same buffer each time
    qsizetype m_begin = 0;    // the unread part of m_piece
    qsizetype m_end = 0;
    bool m_afterCr = false;   // the last line ended in a CR at the end of a piece: a LF next is part of it
    qint64 m_line = 0;
};

// One record with its line end, quoting only the fields that need it.
QString CsvRecord(const QStringList &fields);
