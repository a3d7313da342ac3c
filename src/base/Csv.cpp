#include "base/Csv.h"

#include <QStringDecoder>

namespace {

// Reads one record from pos on and leaves pos after its line end. With
// acrossLines a quoted field may hold line breaks; without, the record ends
// at the end of text. False for a quote still open at the end.
bool readRecord(QStringView text, qsizetype &pos, QStringList &record, bool acrossLines)
{
    QString field;
    bool quoted = false;    // inside a quoted field
    bool atStart = true;    // nothing of the field read yet
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (quoted) {
            if (c == u'"') {
                if (pos + 1 < text.size() && text.at(pos + 1) == u'"') {
                    field += c;
                    ++pos;
                } else {
                    quoted = false;
                }
            } else if (!acrossLines && (c == u'\n' || c == u'\r')) {
                return false;
            } else {
                field += c;
            }
        } else if (c == u'"' && atStart) {
            quoted = true;
            atStart = false;
        } else if (c == u',') {
            record << field;
            field.clear();
            atStart = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && pos + 1 < text.size() && text.at(pos + 1) == u'\n')
                ++pos;
            ++pos;
            break;
        } else {
            field += c;
            atStart = false;
        }
    }
    if (quoted)
        return false;
    record << field;
    return true;
}

bool blankRecord(const QStringList &record) { return record.size() == 1 && record.first().isEmpty(); }

} // namespace

std::optional<QList<QStringList>> ParseCsv(const QString &source, QString &error)
{
    QStringView text(source);
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    QList<QStringList> records;
    qsizetype pos = 0;
    while (pos < text.size()) {
        QStringList record;
        if (!readRecord(text, pos, record, true)) {
            error = QStringLiteral("CSV 引号没有结束");
            return std::nullopt;
        }
        // A line with nothing on it is no record.
        if (!blankRecord(record))
            records << record;
    }
    return records;
}

namespace {

// Bytes asked of the device at a time; a line may span several pieces.
constexpr qsizetype kPiece = 16 * 1024;

} // namespace

TCsvLineReader::TCsvLineReader(QIODevice &device) : m_device(device), m_piece(kPiece + 1, Qt::Uninitialized) {}

bool TCsvLineReader::fill()
{
    // readLine, not read: from a pipe it comes back with each line, so a
    // program that waits for each answer gets it.
    const qint64 got = m_device.readLine(m_piece.data(), m_piece.size());
    m_begin = 0;
    m_end = got > 0 ? got : 0;
    return m_end > 0;
}

TCsvLineReader::Got TCsvLineReader::nextLine(QByteArray &bytes)
{
    bytes.clear();
    bool started = false;
    bool tooLong = false;
    for (;;) {
        if (m_begin == m_end && !fill())
            return !started ? Got::End : tooLong ? Got::TooLong : Got::Line;
        const char *data = m_piece.constData();
        if (m_afterCr) {
            m_afterCr = false;
            if (data[m_begin] == '\n') {
                ++m_begin;
                continue;
            }
        }
        started = true;
        qsizetype at = m_begin;
        while (at < m_end && data[at] != '\n' && data[at] != '\r')
            ++at;
        if (!tooLong) {
            if (bytes.size() + (at - m_begin) > kMaxLine) {
                // Nothing of it will be read: let it go now.
                tooLong = true;
                bytes = QByteArray();
            } else {
                bytes.append(data + m_begin, at - m_begin);
            }
        }
        if (at == m_end) {
            m_begin = m_end;
            continue;
        }
        m_begin = at + 1;
        if (data[at] == '\r') {
            if (m_begin < m_end) {
                if (data[m_begin] == '\n')
                    ++m_begin;
            } else {
                m_afterCr = true;
            }
        }
        return tooLong ? Got::TooLong : Got::Line;
    }
}

bool TCsvLineReader::Next(QStringList &fields, QString &error)
{
    QByteArray bytes;
    for (;;) {
        fields.clear();
        error.clear();
        const Got got = nextLine(bytes);
        if (got == Got::End)
            return false;
        ++m_line;
        if (got == Got::TooLong) {
            error = QStringLiteral("第 %1 行超过 %2 字节").arg(m_line).arg(kMaxLine);
            return true;
        }
        if (m_line == 1 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        if (bytes.isEmpty())
            continue;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        if (utf8.hasError()) {
            error = QStringLiteral("第 %1 行不是 UTF-8 文本").arg(m_line);
            return true;
        }
        qsizetype pos = 0;
        if (!readRecord(text, pos, fields, false) || pos < text.size()) {
            fields.clear();
            error = QStringLiteral("第 %1 行的引号没有结束").arg(m_line);
        }
        return true;
    }
}

QString CsvRecord(const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields) {
        if (f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"')) || f.contains(QLatin1Char('\n'))
            || f.contains(QLatin1Char('\r'))) {
            QString q = f;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out << f;
        }
    }
    return out.join(QLatin1Char(',')) + QLatin1Char('\n');
}
