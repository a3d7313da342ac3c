/*
 * Puts the lookup steps of LookupSteps.h behind the functions of Lookups.h. TSharedRows adapts the
 * data module's shared query to the row interface the steps read, and TSharedSource opens that
 * query for them; onPath hands each lookup either this source or the compiled one, by the data
 * module's LookupPath. The four single-step wrappers use the shared query's result set as it
 * stands. ReadFirstValue answers from a compiled table where it can and falls back on the shared
 * query where only the server can give the answer.
 */
#include "data/Lookups.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "data/CompiledRows.h"
#include "data/LookupSteps.h"
#include "data/UnitDM.h"

namespace {

// The shared query's current result set, as the lookup steps read it.
class TSharedRows
{
public:
    // Holds a reference, so the query must outlive it; each call reads whatever result set the
    // query has open at that moment.
    explicit TSharedRows(TSharedQuery &q) : m_q(q) {}
    bool IsEmpty() const { return m_q.IsEmpty(); }
    void First() { m_q.First(); }
    void Next() { m_q.Next(); }
    bool Eof() const { return m_q.Eof(); }
    int FieldCount() const { return m_q.FieldCount(); }
    QString FieldName(int i) const { return m_q.FieldName(i); }
    int RequireField(const QString &name) const { return m_q.RequireField(name); }
    bool IsNull(int i) const { return m_q.FieldValue(i).isNull(); }
    double AsFloat(int i) const { return m_q.FieldAsFloat(i); }
    // A grid's column names are its numeric keys: a name StrToInt cannot read gives nullopt with
    // the parse error's message in why, instead of throwing.
    std::optional<int> NameAsInt(int i, QString &why) const
    {
        try {
            return StrToInt(m_q.FieldName(i));
        } catch (const TarquillError &e) {
            why = e.message();
            return std::nullopt;
        }
    }
    std::optional<double> NameAsFloat(int i, QString &why) const
    {
        try {
            return StrToFloat(m_q.FieldName(i));
        } catch (const TarquillError &e) {
            why = e.message();
            return std::nullopt;
        }
    }
    // The column for key c is found by the name FloatToStr gives c, so it is found only when the
    // column's name is written the same way.
    int NumberedField(double c) const { return m_q.FieldIndex(FloatToStr(c)); }
    void Locate(const QString &keyField, double key) { m_q.Locate(keyField, FloatToStr(key)); }
    QString RowDescription() const { return m_q.RowDescription(); }
    const QString &Table() const { return m_q.Table(); }
    [[noreturn]] void Fault(const QString &what, const QString &raw = QString()) const { m_q.Fault(what, raw); }

private:
    TSharedQuery &m_q;
};

// Every read an OpenQuery of the shared query.
class TSharedSource
{
public:
    explicit TSharedSource(TdmData &dm) : m_dm(dm) {}
    // Each open replaces the shared query's result set, so a TSharedRows returned by an earlier
    // open reads the new one from then on.
    TSharedRows OpenAll(const QString &table)
    {
        m_dm.OpenQuery(QStringLiteral("*"), table);
        return TSharedRows(m_dm.adoqData);
    }
    TSharedRows OpenKeyed(const QString &table, const QString &keyA, double valueA, const QString &keyB,
                          double valueB)
    {
        if (keyB.isEmpty())
            m_dm.OpenQuery(QStringLiteral("*"), table, keyA, FloatToStr(valueA));
        else
            m_dm.OpenQuery(QStringLiteral("*"), table, keyA, FloatToStr(valueA), keyB, FloatToStr(valueB));
        return TSharedRows(m_dm.adoqData);
    }

private:
    TdmData &m_dm;
};

// Runs a lookup on the path the data module is set to.
template <class Lookup>
double onPath(TdmData &dm, const Lookup &lookup)
{
    if (dm.LookupPath() == TLookupPath::SharedQuery) {
        TSharedSource source(dm);
        return lookup(source);
    }
    lookup::TCompiledSource source(dm);
    return lookup(source);
}

std::optional<TFirstValue> sharedFirstValue(TdmData &dm, const QString &field, const QString &table,
                                            const QString &key, const QString &value, const QString &key2,
                                            const QString &value2)
{
    dm.OpenQuery(field, table, key, value, key2, value2);
    // An empty result is reported as no value rather than as 0.
    if (dm.adoqData.IsEmpty())
        return std::nullopt;
    const double v = dm.adoqData.AsFloat(field);
    return TFirstValue{v, dm.adoqData.RecordCount()};
}

} // namespace

void FindRowBracket(TdmData &dm, const QString &keyColumn, double &RowLow, double &RowHigh, double X)
{
    // Works on the result set already open; the caller must have opened the table first.
    TSharedRows q(dm.adoqData);
    lookup::findRowBracket(dm, q, keyColumn, RowLow, RowHigh, X);
}

void FindColumnBracket(TdmData &dm, double &ColLow, double &ColHigh, int StartIndex, double X)
{
    TSharedRows q(dm.adoqData);
    lookup::findColumnBracket(dm, q, ColLow, ColHigh, StartIndex, X);
}

void ReadColumnPair(TdmData &dm, double &ColLow, double &ColHigh, double &ValLow, double RowKey, double &ValHigh,
                    int MinIndex)
{
    TSharedRows q(dm.adoqData);
    lookup::readColumnPair(q, ColLow, ColHigh, ValLow, RowKey, ValHigh, MinIndex);
}

void ReadKeyedPair(TdmData &dm, const QString &keyColumn, const QString &valueColumn, double &Value1, double Key1,
                   double Key2, double &Value2)
{
    TSharedRows q(dm.adoqData);
    lookup::readKeyedPair(q, keyColumn, valueColumn, Value1, Key1, Key2, Value2);
}

double OneWayLookup(TdmData &dm, const QString &table, const QString &bracketColumn, const QString &locateColumn,
                    double X)
{
    return onPath(dm, [&](auto &source) { return lookup::oneWay(dm, source, table, bracketColumn, locateColumn, X); });
}

double TwoWayLookup(TdmData &dm, const QString &table, const QString &keyColumn, double Xr, double Xc,
                    int StartIndex, int MinIndex)
{
    return onPath(dm, [&](auto &source) {
        return lookup::twoWay(dm, source, table, keyColumn, Xr, Xc, StartIndex, MinIndex);
    });
}

double ThreeWayLookup(TdmData &dm, const QString &table, const QString &outerColumn, double Xouter,
                      const QString &innerColumn, double Xinner, double Xc, int StartIndex, int MinIndex)
{
    return onPath(dm, [&](auto &source) {
        return lookup::threeWay(dm, source, table, outerColumn, Xouter, innerColumn, Xinner, Xc, StartIndex,
                                MinIndex);
    });
}

std::optional<TFirstValue> ReadFirstValue(TdmData &dm, const QString &field, const QString &table,
                                          const QString &key, const QString &value, const QString &key2,
                                          const QString &value2)
{
    if (dm.LookupPath() == TLookupPath::SharedQuery)
        return sharedFirstValue(dm, field, table, key, value, key2, value2);
    const std::shared_ptr<const TCompiledTable> t = dm.Compiled(table);
    // The names as OpenQuery checks them: the field, then the keys.
    const auto column = [&](const QString &name) {
        const int i = t->FieldIndex(name);
        if (i < 0)
            throw TarquillError(DatabaseFaultText(QStringLiteral("表“%1”没有列“%2”").arg(table, name)),
                                QStringLiteral("no such column: %1").arg(name));
        return i;
    };
    const int valueField = column(field);
    // key2 is looked at only when key is given, so a key2 without a key is ignored along with its
    // value.
    const int fieldA = key.isEmpty() ? -1 : column(key);
    const int fieldB = key.isEmpty() || key2.isEmpty() ? -1 : column(key2);
    const auto numberOf = [&](int f, const QString &text) {
        // An unused key gives no number; otherwise the text is read under the column's affinity by
        // TextAsNumber.
        return f < 0 ? std::nullopt : dm.TextAsNumber(t->Column(f).affinity, text);
    };
    const std::optional<double> numberA = numberOf(fieldA, value), numberB = numberOf(fieldB, value2);
    // A text that a server must read as a number and cannot: the server
    // says so.
    const auto serverRefuses = [&](int f, const std::optional<double> &number) {
        return f >= 0 && !number && t->Column(f).affinity == TColumnAffinity::ServerNumber;
    };
    // A key text that a ServerNumber column cannot take as a number is sent through the shared
    // query, so the error comes from the server just as it would on that path.
    if (serverRefuses(fieldA, numberA) || serverRefuses(fieldB, numberB))
        return sharedFirstValue(dm, field, table, key, value, key2, value2);
    // Each used key is also compared as text, through the table's id for that text; -1 marks a key
    // not in use.
    const int textA = fieldA < 0 ? -1 : t->TextId(value), textB = fieldB < 0 ? -1 : t->TextId(value2);
    const bool counting = dm.Tracing(); // the rows are counted only while someone listens
    int first = -1, count = 0;
    // Without tracing the scan stops at the first match, so count is 1; while tracing every row is
    // scanned, e.g. three matching rows give rows 3.
    for (int r = 0; r < t->RowCount(); ++r) {
        if ((fieldA < 0 || *t->Matches(r, fieldA, textA, numberA))
            && (fieldB < 0 || *t->Matches(r, fieldB, textB, numberB))) {
            if (first < 0)
                first = r;
            ++count;
            if (!counting)
                break;
        }
    }
    if (first < 0)
        return std::nullopt;
    // Only the keys in use are passed, by address; they point at the caller's strings, which
    // outlive rows here.
    lookup::TCompiledRecord::TKeys keys;
    if (fieldA >= 0) {
        keys.keyA = &key;
        keys.textA = &value;
    }
    if (fieldB >= 0) {
        keys.keyB = &key2;
        keys.textB = &value2;
    }
    const lookup::TCompiledKeyed rows(t, first, count, keys);
    // The value comes from the first matching row, the count from the scan above.
    return TFirstValue{rows.AsFloat(valueField), count};
}
