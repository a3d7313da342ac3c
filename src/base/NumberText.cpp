#include "base/NumberText.h"

#include "base/Errors.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

QString notValidFloat(const QString &text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(ShortText(text));
}

// Parses the whole of text (blanks around allowed, one leading "+" allowed)
// with std::from_chars, which never looks at the locale.
template <typename T, typename... Format>
bool parseWhole(const QString &text, T &out, Format... format)
{
    const std::string s = text.trimmed().toStdString();
    const char *first = s.data();
    const char *last = s.data() + s.size();
    // One sign at most: "+-5" and "++5" are no numbers.
    if (first != last && *first == '+')
        ++first;
    if (first == last || ((*first == '+' || *first == '-') && first != s.data()))
        return false;
    T value{};
    const auto [ptr, ec] = std::from_chars(first, last, value, format...);
    if (ec != std::errc() || ptr != last)
        return false;
    out = value;
    return true;
}

bool parseFloat(const QString &text, double &out)
{
    // Only plain decimal notation: no "nan", "inf" or hex forms.
    for (const QChar c : text.trimmed()) {
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
    }
    double value = 0;
    if (!parseWhole(text, value, std::chars_format::general) || !std::isfinite(value))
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
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    // "1.5E+20" -> "1.5E20", "1E-05" -> "1E-5"
    std::string s(buf);
    const auto e = s.find('E');
    if (e != std::string::npos) {
        std::string mantissa = s.substr(0, e);
        std::string exponent = s.substr(e + 1);
        const bool negative = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+'))
            exponent.erase(0, 1);
        while (exponent.size() > 1 && exponent[0] == '0')
            exponent.erase(0, 1);
        s = mantissa + "E" + (negative ? "-" : "") + exponent;
    }
    return QString::fromLatin1(s.c_str());
}
