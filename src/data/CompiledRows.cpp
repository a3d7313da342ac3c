#include "data/CompiledRows.h"

#include "base/NumberText.h"

namespace lookup {

std::optional<int> TCompiledRecord::NameAsInt(int i, QString &why) const
{
    if (i >= 0 && i < m_table->FieldCount()) {
        if (const std::optional<int> c = m_table->Column(i).asInt)
            return c;
    }
    try {
        StrToInt(FieldName(i));
    } catch (const TarquillError &e) {
        why = e.message();
    }
    return std::nullopt;
}

std::optional<double> TCompiledRecord::NameAsFloat(int i, QString &why) const
{
    if (i >= 0 && i < m_table->FieldCount()) {
        if (const std::optional<double> c = m_table->Column(i).asFloat)
            return c;
    }
    try {
        StrToFloat(FieldName(i));
    } catch (const TarquillError &e) {
        why = e.message();
    }
    return std::nullopt;
}

QString TCompiledRecord::RowDescription() const
{
    if (!m_keys.keyA)
        return QStringLiteral("第 %1 行").arg(m_row + 1);
    const auto valueText = [](const QString *text, double value) { return text ? *text : FloatToStr(value); };
    QString where = *m_keys.keyA + QLatin1Char('=') + ShortText(valueText(m_keys.textA, m_keys.valueA));
    if (m_keys.keyB)
        where += QStringLiteral("、") + *m_keys.keyB + QLatin1Char('=') + ShortText(valueText(m_keys.textB, m_keys.valueB));
    return where + QStringLiteral(" 的行");
}

void TCompiledRecord::Fault(const QString &what, const QString &raw) const
{
    throw TarquillError(DatabaseFaultText(QStringLiteral("表“%1”%2").arg(m_table->Table(), what)), raw);
}

void TCompiledRecord::outOfBounds(int i)
{
    throw TarquillError(QStringLiteral("List index out of bounds (%1)").arg(i));
}

void TCompiledRecord::notANumber(int i, const TCompiledCell &cell) const
{
    const QString &text = m_table->Text(cell);
    QString why;
    try {
        StrToFloat(text);
    } catch (const TarquillError &e) {
        why = e.message();
    }
    Fault(QStringLiteral("中 %1、列“%2”的值“%3”不是数字").arg(RowDescription(), FieldName(i), ShortText(text)), why);
}

void TCompiledAll::Locate(const QString &keyField, double key)
{
    const int field = RequireField(keyField);
    const std::optional<double> number = RoundTrip(key);
    // Texts are compared only where there are any, or where the key's text
    // is no number.
    QString text;
    if (m_table->Column(field).hasText || !number)
        text = FloatToStr(key);
    for (int r = 0; r < m_count; ++r) {
        const TCompiledCell &cell = m_table->Cell(r, field);
        bool match = false;
        if (cell.kind == TCompiledCell::Null)
            continue;
        if (cell.kind == TCompiledCell::Number)
            match = number ? cell.number == *number : FloatToStr(cell.number).compare(text, Qt::CaseInsensitive) == 0;
        else
            match = m_table->Text(cell).compare(text, Qt::CaseInsensitive) == 0;
        if (match) {
            setCurrent(r);
            return;
        }
    }
}

std::shared_ptr<const TCompiledTable> TCompiledSource::table(const QString &name)
{
    if (!m_last || m_last->Table() != name)
        m_last = m_dm.Compiled(name);
    return m_last;
}

TCompiledAll TCompiledSource::OpenAll(const QString &name)
{
    m_last = m_dm.Compiled(name);
    return TCompiledAll(m_last);
}

TCompiledKeyed TCompiledSource::OpenKeyed(const QString &name, const QString &keyA, double valueA,
                                          const QString &keyB, double valueB)
{
    const std::shared_ptr<const TCompiledTable> t = table(name);
    // As OpenQuery checks the names before it reads.
    const auto column = [&](const QString &key) {
        const int i = t->FieldIndex(key);
        if (i < 0)
            throw TarquillError(DatabaseFaultText(QStringLiteral("表“%1”没有列“%2”").arg(name, key)),
                                QStringLiteral("no such column: %1").arg(key));
        return i;
    };
    const int fieldA = column(keyA);
    const int fieldB = keyB.isEmpty() ? -1 : column(keyB);
    const auto keyOf = [&](int field, double value) {
        const TColumnAffinity affinity = t->Column(field).affinity;
        // Only cells of text are compared as text.
        return std::make_pair(m_dm.KeyAsNumber(affinity, value),
                              t->Column(field).hasText ? t->TextId(FloatToStr(value)) : -1);
    };
    const auto [numberA, textA] = keyOf(fieldA, valueA);
    std::pair<std::optional<double>, int> b{std::nullopt, -1};
    if (fieldB >= 0)
        b = keyOf(fieldB, valueB);
    // The first match is the record read; whether there are more is no
    // part of an answer.
    int first = -1, count = 0;
    for (int r = 0; r < t->RowCount(); ++r) {
        if (t->Matches(r, fieldA, textA, numberA).value_or(false)
            && (fieldB < 0 || t->Matches(r, fieldB, b.second, b.first).value_or(false))) {
            first = r;
            count = 1;
            break;
        }
    }
    TCompiledRecord::TKeys keys{&keyA, valueA, fieldB < 0 ? nullptr : &keyB, valueB};
    return TCompiledKeyed(t, first, count, keys);
}

} // namespace lookup
