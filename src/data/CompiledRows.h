#pragma once

// Result sets on a compiled table for the lookup steps (LookupSteps.h): the
// whole table, or the rows a key selects, with the operations and faults of
// the shared query on the same rows.

#include "base/Errors.h"
#include "data/CompiledTable.h"
#include "data/UnitDM.h"

#include <memory>
#include <optional>

namespace lookup {

// The current record of a result set on a compiled table.
class TCompiledRecord
{
public:
    // The keys name a keyed result set in messages; they must outlive it.
    struct TKeys
    {
        const QString *keyA = nullptr;
        double valueA = 0;
        const QString *keyB = nullptr;
        double valueB = 0;
        const QString *textA = nullptr; // a value given as text instead
        const QString *textB = nullptr;
    };
    bool IsEmpty() const { return m_count == 0; }
    int FieldCount() const { return m_table->FieldCount(); }
    QString FieldName(int i) const
    {
        checkField(i);
        return m_table->Column(i).name;
    }
    int RequireField(const QString &name) const
    {
        const int i = m_table->FieldIndex(name);
        if (i < 0)
            Fault(QStringLiteral("没有列“%1”").arg(name), QStringLiteral("Field '%1' not found").arg(name));
        return i;
    }
    bool IsNull(int i) const
    {
        checkField(i);
        return m_count == 0 || m_table->Cell(m_row, i).kind == TCompiledCell::Null;
    }
    double AsFloat(int i) const
    {
        checkField(i);
        if (m_count == 0)
            return 0;
        const TCompiledCell &cell = m_table->Cell(m_row, i);
        if (cell.kind == TCompiledCell::Number || cell.readsAsNumber)
            return cell.number;
        if (cell.kind == TCompiledCell::Null)
            return 0;
        notANumber(i, cell);
    }
    std::optional<int> NameAsInt(int i, QString &why) const;
    std::optional<double> NameAsFloat(int i, QString &why) const;
    int NumberedField(double c) const { return m_table->NumberedField(c); }
    const QString &Table() const { return m_table->Table(); }
    // "D=20 的行" for keyed rows, else "第 3 行" (the current record).
    QString RowDescription() const;
    [[noreturn]] void Fault(const QString &what, const QString &raw = QString()) const;

protected:
    TCompiledRecord(std::shared_ptr<const TCompiledTable> table, int row, int count, TKeys keys)
        : m_table(std::move(table)), m_row(row), m_count(count), m_keys(keys)
    {
    }
    void checkField(int i) const
    {
        if (i < 0 || i >= m_table->FieldCount())
            outOfBounds(i);
    }
    [[noreturn]] static void outOfBounds(int i);
    [[noreturn]] void notANumber(int i, const TCompiledCell &cell) const;

    std::shared_ptr<const TCompiledTable> m_table;
    int m_row;       // the table row of the current record (the last one past the end)
    int m_count;     // rows of the result set
    TKeys m_keys;    // of keyed rows
};

// The whole table, as "SELECT *" reads it, with its cursor.
class TCompiledAll : public TCompiledRecord
{
public:
    explicit TCompiledAll(std::shared_ptr<const TCompiledTable> table)
        : TCompiledRecord(table, table->RowCount() > 0 ? 0 : -1, table->RowCount(), TKeys())
    {
    }
    void First() { setCurrent(0); }
    void Next()
    {
        if (m_current < m_count)
            setCurrent(m_current + 1);
    }
    bool Eof() const { return m_current >= m_count; }
    // Moves to the first record whose field equals key as the shared query's
    // Locate compares FloatToStr(key) (numbers as numbers, else as text,
    // letter case aside); a miss keeps the current record.
    void Locate(const QString &keyField, double key);

private:
    void setCurrent(int current)
    {
        m_current = current;
        m_row = current < m_count ? current : m_count - 1;
    }
    int m_current = 0;
};

// The rows whose key columns equal the values as the database compares
// them (OpenQuery with keys); its current record is the first of them.
class TCompiledKeyed : public TCompiledRecord
{
public:
    TCompiledKeyed(std::shared_ptr<const TCompiledTable> table, int first, int count, TKeys keys)
        : TCompiledRecord(std::move(table), first, count, keys)
    {
    }
};

// Opens result sets on the data module's compiled tables.
class TCompiledSource
{
public:
    explicit TCompiledSource(TdmData &dm) : m_dm(dm) {}
    TCompiledAll OpenAll(const QString &table);
    // The rows whose keyA (and keyB, when given) equal FloatToStr of the
    // values, compared as the database compares a text bound against them.
    TCompiledKeyed OpenKeyed(const QString &table, const QString &keyA, double valueA, const QString &keyB,
                             double valueB);

private:
    std::shared_ptr<const TCompiledTable> table(const QString &name);
    TdmData &m_dm;
    std::shared_ptr<const TCompiledTable> m_last; // the table the lookup opened last
};

} // namespace lookup
