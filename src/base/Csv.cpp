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

bool TCsvLineReader::Next(QStringList &fields, QString &error)
{
    // Longer lines are no query; the limit keeps memory flat whatever comes.
    constexpr qint64 kMaxLine = 64 * 1024;
    for (;;) {
        fields.clear();
        error.clear();
        QByteArray bytes = m_device.readLine(kMaxLine + 1);
        if (bytes.isEmpty())
            return false;
        ++m_line;
        if (bytes.size() > kMaxLine && !bytes.endsWith('\n')) {
            // Skip the rest of the line.
            for (QByteArray more = bytes; !more.isEmpty() && !more.endsWith('\n');)
                more = m_device.readLine(kMaxLine + 1);
            error = QStringLiteral("第 %1 行超过 %2 字节").arg(m_line).arg(kMaxLine);
            return true;
        }
        if (m_line == 1 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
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
