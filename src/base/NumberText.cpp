#include "base/NumberText.h"

#include "base/Errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

QString notValidFloat(const QString &text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(ShortText(text));
}

// Longer texts are no numbers the program meets; they take the slow way.
constexpr qsizetype kShortText = 64;

// The text without the blanks QString::trimmed() removes, as ASCII in buf;
// false when it holds anything else or is too long for buf.
bool trimmedAscii(const QString &text, char (&buf)[kShortText], qsizetype &length)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first).isSpace())
        ++first;
    while (last > first && text.at(last - 1).isSpace())
        --last;
    if (last - first > kShortText)
        return false;
    for (qsizetype i = first; i < last; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80)
            return false;
        buf[i - first] = static_cast<char>(c);
    }
    length = last - first;
    return true;
}

// Parses the whole of [first, last) (one leading "+" allowed) with
// std::from_chars, which never looks at the locale.
template <typename T, typename... Format>
bool parseWhole(const char *first, const char *last, T &out, Format... format)
{
    const char *const start = first;
    // One sign at most: "+-5" and "++5" are no numbers.
    if (first != last && *first == '+')
        ++first;
    if (first == last || ((*first == '+' || *first == '-') && first != start))
        return false;
    T value{};
    const auto [ptr, ec] = std::from_chars(first, last, value, format...);
    if (ec != std::errc() || ptr != last)
        return false;
    out = value;
    return true;
}

// The same for any text (blanks around allowed), by way of its trimmed UTF-8.
template <typename T, typename... Format>
bool parseWhole(const QString &text, T &out, Format... format)
{
    char buf[kShortText];
    qsizetype length = 0;
    if (trimmedAscii(text, buf, length))
        return parseWhole(buf, buf + length, out, format...);
    const std::string s = text.trimmed().toStdString();
    return parseWhole(s.data(), s.data() + s.size(), out, format...);
}

bool parseFloat(const QString &text, double &out)
{
    // Only plain decimal notation: no "nan", "inf" or hex forms.
    char buf[kShortText];
    qsizetype length = 0;
    const bool ascii = trimmedAscii(text, buf, length);
    if (ascii) {
        for (qsizetype i = 0; i < length; ++i) {
            const char c = buf[i];
            if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
                return false;
        }
    } else {
        for (const QChar c : text.trimmed()) {
            if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
                return false;
        }
    }
    double value = 0;
    if (!(ascii ? parseWhole(buf, buf + length, value, std::chars_format::general)
                : parseWhole(text, value, std::chars_format::general))
        || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool parseInt(const QString &text, int &out) { return parseWhole(text, out, 10); }

} // namespace

double StrToFloat(const QString &text)
{
    double value = 0;
    if (!parseFloat(text, value))
        throw TarquillError(notValidFloat(text));
    return value;
}

int StrToInt(const QString &text)
{
    int value = 0;
    if (!parseInt(text, value))
        throw TarquillError(QStringLiteral("'%1' is not a valid integer value").arg(ShortText(text)));
    return value;
}

int StrToIntDef(const QString &text, int fallback)
{
    int value = 0;
    return parseInt(text, value) ? value : fallback;
}

QString FloatToStr(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // to_chars with a precision writes what printf's "%.15g" writes.
    char buf[64];
    const std::to_chars_result written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    const char *const end = written.ptr;
    const char *const e = std::find(static_cast<const char *>(buf), end, 'e');
    if (e == end)
        return QString::fromLatin1(buf, end - buf);
    // "1.5e+20" -> "1.5E20", "1e-05" -> "1E-5"
    QString text = QString::fromLatin1(buf, e - buf);
    text += QLatin1Char('E');
    const char *digits = e + 1;
    if (*digits == '-')
        text += QLatin1Char('-');
    if (*digits == '-' || *digits == '+')
        ++digits;
    while (end - digits > 1 && *digits == '0')
        ++digits;
    text += QLatin1String(digits, end - digits);
    return text;
}
