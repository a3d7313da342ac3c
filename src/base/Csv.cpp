#include "base/Csv.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// Reads one record from pos on and leaves pos after its line end. With
// acrossLines a quoted field may hold line breaks; without, the record ends
// at the end of text. False for a quote still open at the end. Each field
// is taken whole from the text, not a character at a time.
bool readRecord(QStringView text, qsizetype &pos, QStringList &record, bool acrossLines)
{
    const qsizetype size = text.size();
    const auto ends = [&](qsizetype i) {
        const QChar c = text.at(i);
        return c == u',' || c == u'\n' || c == u'\r';
    };
    for (;;) {
        QString field;
        if (pos < size && text.at(pos) == u'"') {
            // A quoted field: "" is one quote; a line break ends it only
            // where records span lines.
            ++pos;
            for (;;) {
                if (pos >= size)
                    return false;
                const QChar c = text.at(pos);
                if (c == u'"') {
                    if (pos + 1 < size && text.at(pos + 1) == u'"') {
                        field += c;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                if (!acrossLines && (c == u'\n' || c == u'\r'))
                    return false;
                qsizetype run = pos + 1;
                while (run < size && text.at(run) != u'"'
                       && (acrossLines || (text.at(run) != u'\n' && text.at(run) != u'\r')))
                    ++run;
                field += text.sliced(pos, run - pos);
                pos = run;
            }
        }
        // Plain text up to the next comma or line end: a whole unquoted
        // field, or whatever follows a closing quote.
        qsizetype run = pos;
        while (run < size && !ends(run))
            ++run;
        if (field.isEmpty())
            field = text.sliced(pos, run - pos).toString();
        else
            field += text.sliced(pos, run - pos);
        pos = run;
        record << field;
        if (pos < size && text.at(pos) == u',') {
            ++pos;
            continue;
        }
        if (pos < size) {
            if (text.at(pos) == u'\r' && pos + 1 < size && text.at(pos + 1) == u'\n')
                ++pos;
            ++pos;
        }
        return true;
    }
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
        // Every line into the same buffer: a new block of the longest size
        // for each would cost the system calls of a fresh large allocation.
        m_buffer.resize(kMaxLine + 2);
        const qint64 got = m_device.readLine(m_buffer.data(), kMaxLine + 2);
        if (got <= 0)
            return false;
        QByteArray bytes(m_buffer.constData(), got);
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
    // One pass into one string of the right size.
    qsizetype length = fields.size() + 1;
    for (const QString &f : fields)
        length += f.size() + 2;
    QString out;
    out.reserve(length);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString &f = fields.at(i);
        if (i > 0)
            out += QLatin1Char(',');
        const bool quote = std::any_of(f.cbegin(), f.cend(), [](QChar c) {
            return c == u',' || c == u'"' || c == u'\n' || c == u'\r';
        });
        if (!quote) {
            out += f;
            continue;
        }
        out += QLatin1Char('"');
        for (const QChar c : f) {
            if (c == u'"')
                out += c;
            out += c;
        }
        out += QLatin1Char('"');
    }
    out += QLatin1Char('\n');
    return out;
}
