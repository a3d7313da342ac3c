/*
 * Turns a table read whole into flat per-cell records and answers field-name and cell-equality
 * questions on it. The constructor gives each field name its integer and float readings and lists
 * in m_numbered the fields named by the printed text of a number. Each cell becomes Null, Number,
 * Text or Other, and each distinct text is stored once in m_texts with its index kept in the cell.
 * NumberedField uses RoundTrip so that a number finds a field only when its printed text names it.
 * Matches picks its comparison by the column's affinity, against a text index that TextId
 * supplies.
 */
#include "data/CompiledTable.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "data/UnitDM.h"

#include <QHash>

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Powers of ten up to 1e22 are all exact doubles, so a * kPow10[k] is rounded only once.
constexpr std::array<double, 23> kPow10{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Turns a parser that throws TarquillError into one that gives none, so a name or cell that is no
// number is recorded as such instead of stopping the build.
template <typename T>
std::optional<T> parsed(const QString &text, T (*parse)(const QString &))
{
    try {
        return parse(text);
    } catch (const TarquillError &) {
        return std::nullopt;
    }
}

} // namespace

// The order of the checks decides mixed names: "BIGINT" gives Numeric, "VARCHAR(10)" Text, ""
// None, and "DOUBLE" falls through to Numeric.
TColumnAffinity DeclaredAffinity(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("INT")))
        return TColumnAffinity::Numeric;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return TColumnAffinity::Text;
    if (t.contains(QLatin1String("BLOB")) || t.isEmpty())
        return TColumnAffinity::None;
    return TColumnAffinity::Numeric; // REAL, FLOA, DOUB, NUMERIC and the rest
}

std::optional<double> RoundTrip(double v)
{
    if (v == 0)
        return 0.0; // FloatToStr(-0) is "0"
    const double a = std::fabs(v);
    // A number that some decimal of at most 15 digits reads as is printed as
    // that decimal by FloatToStr (no other 15-digit decimal lies as near),
    // so it reads back as itself; m / 10^k is rounded once, as reading is.
    if (a < 1e15 && a >= 1e-7) {
        // Worked case v = 0.1: at k = 0, m = 0 and 0/1 differs from 0.1; at k = 1, m = 1 and 1/10
        // == 0.1, so v is returned without printing.
        for (size_t k = 0; k < kPow10.size(); ++k) {
            const double scaled = a * kPow10[k];
            // Once the scaled value has more than 15 integer digits, no 15-digit decimal is left
            // to test, and the printed text decides.
            if (scaled >= 1e15)
                break;
            const double m = std::round(scaled);
            if (m / kPow10[k] == a)
                return v;
        }
    }
    // The slow path really prints and rereads; a text that StrToFloat refuses gives none.
    try {
        return StrToFloat(FloatToStr(v));
    } catch (const TarquillError &) {
        return std::nullopt;
    }
}

double ServerReads(double v)
{
    // Infinities and NaN pass through as the server reads their text; for finite values RoundTrip
    // is expected to give a number, which the dereference relies on.
    if (!std::isfinite(v))
        return v;
    return *RoundTrip(v);
}

// After ASCII blanks are trimmed, only digits, '.', signs and 'e'/'E' pass: " 1e3 " gives 1000,
// "0x10" gives none.
std::optional<double> PlainNumber(const QString &text)
{
    qsizetype first = 0, last = text.size();
    const auto blank = [&](qsizetype i) {
        const char16_t c = text.at(i).unicode();
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
    };
    while (first < last && blank(first))
        ++first;
    while (last > first && blank(last - 1))
        --last;
    std::string s;
    for (qsizetype i = first; i < last; ++i) {
        const char16_t c = text.at(i).unicode();
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return std::nullopt;
        s += static_cast<char>(c);
    }
    const char *b = s.data(), *e = s.data() + s.size();
    // One leading '+' is skipped here, since from_chars takes no '+'; a second '+' or a doubled
    // '-' is refused.
    if (b != e && *b == '+')
        ++b;
    if (b == e || *b == '+' || (*b == '-' && b + 1 != e && b[1] == '-'))
        return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(b, e, value, std::chars_format::general);
    // The whole text must be used: "1e" stops at 'e' and "1.5.2" at the second '.', so both give
    // none.
    if (ptr != e || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return std::nullopt;
    return value;
}

TCompiledTable::TCompiledTable(const QString &table, const QStringList &fields, const QVector<QVector<QVariant>> &rows,
                               const QVector<TColumnAffinity> &affinities)
    : m_table(table), m_rowCount(static_cast<int>(rows.size()))
{
    m_columns.resize(static_cast<size_t>(fields.size()));
    for (qsizetype c = 0; c < fields.size(); ++c) {
        TCompiledColumn &column = m_columns[static_cast<size_t>(c)];
        column.name = fields.at(c);
        // Fields beyond the given affinities default to None.
        column.affinity = affinities.value(c, TColumnAffinity::None);
        // A later field whose name reads as a number already in m_numbered stays out, so the first
        // such field wins.
        column.asInt = parsed<int>(column.name, StrToInt);
        column.asFloat = parsed<double>(column.name, StrToFloat);
        // FieldIndex(FloatToStr(x)) finds this field only where its name is
        // that text, letter case aside.
        if (column.asFloat && FloatToStr(*column.asFloat).compare(column.name, Qt::CaseInsensitive) == 0
            && NumberedField(*column.asFloat) < 0)
            m_numbered.emplace_back(*column.asFloat, static_cast<int>(c));
    }
    // Cells sit row by row at r * columns + c; a null value leaves the default Null cell.
    m_cells.resize(static_cast<size_t>(m_rowCount) * m_columns.size());
    QHash<QString, qint32> textIds;
    for (int r = 0; r < m_rowCount; ++r) {
        const QVector<QVariant> &row = rows.at(r);
        for (size_t c = 0; c < m_columns.size(); ++c) {
            TCompiledCell &cell = m_cells[static_cast<size_t>(r) * m_columns.size() + c];
            // Each row must hold at least as many values as there are fields.
            const QVariant &v = row.at(static_cast<qsizetype>(c));
            if (v.isNull())
                continue;
            // Numeric values keep only their number and no text index.
            if (IsNumericValue(v)) {
                cell.kind = TCompiledCell::Number;
                cell.number = v.toDouble();
                continue;
            }
            // Non-string values such as dates are kept by their text too; only the kind tells them
            // apart.
            cell.kind = v.typeId() == QMetaType::QString ? TCompiledCell::Text : TCompiledCell::Other;
            const QString text = v.toString();
            // Equal texts share one index, so Matches compares texts as integers.
            const auto known = textIds.constFind(text);
            if (known != textIds.constEnd()) {
                cell.text = known.value();
            } else {
                cell.text = static_cast<qint32>(m_texts.size());
                textIds.insert(text, cell.text);
                m_texts << text;
            }
            // A text that StrToFloat takes also keeps its number, so AsFloat can read it.
            if (const std::optional<double> n = parsed<double>(text, StrToFloat)) {
                cell.readsAsNumber = true;
                cell.number = *n;
            }
            m_columns[c].hasText = true;
        }
    }
}

int TCompiledTable::FieldIndex(const QString &name) const
{
    // The few fields of a standards table are quicker compared than hashed;
    // names of another length never match, whatever their letter case.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const QString &field = m_columns[i].name;
        if (field.size() == name.size() && (field == name || field.compare(name, Qt::CaseInsensitive) == 0))
            return static_cast<int>(i);
    }
    return -1;
}

int TCompiledTable::NumberedField(double c) const
{
    // Names that are FloatToStr of a number read back as that number: the
    // text of c names a field exactly when c reads back as its number.
    const std::optional<double> rt = RoundTrip(c);
    // A value with no round trip, such as an infinity, falls back to comparing its printed text
    // with the names.
    if (!rt)
        return FieldIndex(FloatToStr(c));
    // Otherwise the numbers are compared directly, with no text built.
    for (const auto &[x, index] : m_numbered) {
        if (x == *rt)
            return index;
    }
    return -1;
}

int TCompiledTable::TextId(const QString &text) const
{
    // A text no cell holds gives -1, which no Text cell carries, so Matches then finds no text
    // equal.
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        if (m_texts.at(i).size() == text.size() && m_texts.at(i) == text)
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<bool> TCompiledTable::Matches(int row, int column, int textId,
                                            const std::optional<double> &asNumber) const
{
    const TCompiledCell &cell = Cell(row, column);
    switch (m_columns[static_cast<size_t>(column)].affinity) {
    case TColumnAffinity::ServerNumber:
        // The server reads the text as a number or refuses the query.
        if (!asNumber)
            return std::nullopt;
        // And there NaN equals NaN.
        return cell.kind == TCompiledCell::Number
            && (cell.number == *asNumber || (std::isnan(cell.number) && std::isnan(*asNumber)));
    // Worked case: "20" bound against a Numeric column matches a stored number 20 but not a stored
    // text "20"; a text that reads as no number falls to the text comparison below.
    case TColumnAffinity::Numeric:
        if (asNumber)
            return cell.kind == TCompiledCell::Number && cell.number == *asNumber;
        break;
    case TColumnAffinity::Text:
    case TColumnAffinity::None:
    case TColumnAffinity::ServerText:
        break;
    }
    // Number and Other cells never equal a bound text here, only Text cells with the same index.
    return cell.kind == TCompiledCell::Text && cell.text == textId;
}
