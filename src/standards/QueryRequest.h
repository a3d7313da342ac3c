#pragma once

// A query as plain named fields (the command line's options, the columns of
// a batch or a time sheet), and the runner that resolves it against the
// standards database the way the window does and runs it.

#include "data/UnitDM.h"
#include "standards/QueryState.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>


// One query as given by the user, before it meets the database.
struct TQueryRequest
{
    QString process;                 // 车 钳 铣 刨 磨 镗
    QString item;                    // 1-based position, or the name in the process table
    std::array<QString, 4> inputs;   // in1 .. in4
    QString material = kMaterialPrompt;
    QString roughness = QStringLiteral("3.2");
    QString thread = QStringLiteral("普通螺纹");
    QString flats = kFlatsDefault;   // 四方 or 六方, read only where the work item offers the choice
    bool sizeTolerance = false;
    bool formTolerance = false;
    bool throughHole = false;
    bool taperedHole = false;
    int angle = 19;                  // 19 or 30

    bool operator==(const TQueryRequest &) const = default;
};

// The field names, in the order a sheet writes them: those that take a
// value, and the yes/no ones.
const QStringList &RequestValueFields();
const QStringList &RequestFlagFields();
// Every field name: value fields first, then the yes/no ones.
const QStringList &RequestFields();
bool IsRequestField(const QString &name);

// A boolean cell or option value: 1/0, true/false, yes/no, empty (false).
std::optional<bool> ParseFlag(const QString &text);

// Sets one named field from its text; false and the reason in error when the
// text does not fit the field.
bool SetRequestField(TQueryRequest &request, const QString &name, const QString &value, QString &error);

// The text of one named field, as SetRequestField reads it back.
QString RequestField(const TQueryRequest &request, const QString &name);

// The request that gives the same query as a window state.
TQueryRequest RequestFromState(TProcess process, const TQueryState &state);

// What one query came to: the result text, or the message that stopped it.
struct TQueryAnswer
{
    bool ok = false;
    QString result;
    QString error;
    int input = 0;       // with an error: the input field (1..4) whose text is no number
    QString notice;      // with a result: the result is extrapolated beyond a table
    QStringList explain; // trace lines, when asked for (with the raw text of a fault)
    QList<TUsedCell> cells; // the table cells the lookups used, when asked for
    TQueryState state;   // the state the query ran with, once resolved
    TProcess process = TProcess::Lathe; // its process, once resolved
    bool resolved = false;
};

// Runs requests against one data module and the process factors, remembering each
// process's work-item list.
class TQueryRunner
{
public:
    TQueryRunner(TdmData &dm, TFactors factors) : m_dm(dm), m_factors(std::move(factors)) {}

    TQueryAnswer Run(const TQueryRequest &request, bool explain);

    // The query state the window would hold for the request: the item
    // resolved against the process table, its input layout applied.
    TQueryState StateFor(TProcess process, const TQueryRequest &request);

    // Forgets the work-item lists (the database changed).
    void Reset() { m_items.clear(); }

    TdmData &Data() { return m_dm; }

private:
    const QStringList &itemsOf(TProcess process);

    TdmData &m_dm;
    TFactors m_factors;
    QHash<int, QStringList> m_items;
    quint64 m_generation = 0; // of the data module's readings the lists belong to
};

// The columns of a batch or time-sheet CSV: the request fields by name, in
// any order and any subset with "process" and "item"; "minutes" and "error"
// are the answer, rewritten in place; every other column passes through.
class TBatchColumns
{
public:
    // Gives nothing, and the reason in error, for a header with a column
    // given twice or without "process" or "item".
    static std::optional<TBatchColumns> FromHeader(const QStringList &header, QString &error);

    // The header of the answer: the given one, with "minutes" and "error"
    // added at the end where it lacks them.
    const QStringList &Header() const { return m_header; }
    int Width() const { return static_cast<int>(m_header.size()); }
    int MinutesColumn() const { return m_minutes; }
    int ErrorColumn() const { return m_error; }
    int ColumnOf(const QString &name) const { return static_cast<int>(m_header.indexOf(name)); }

    // The request a row asks for; false and the reason in error when a
    // field does not fit.
    bool Request(const QStringList &row, TQueryRequest &request, QString &error) const;

    // The row as answered: its own fields padded to the header's width, the
    // minutes and the error put in their columns.
    QStringList Answer(const QStringList &row, const QString &minutes, const QString &error) const;

private:
    QStringList m_header;
    QList<bool> m_request; // by given column: whether it is a request field
    int m_given = 0; // columns of the given header
    int m_minutes = -1;
    int m_error = -1;
};
