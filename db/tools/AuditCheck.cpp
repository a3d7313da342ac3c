/*
 * Runs each row of the audit tables, and of the smallest-sizes table, as a whole query through the
 * program's own computation, and reports rows whose answer is missing, flagged or far from its
 * estimate. CheckAudit builds one temporary database from the sources and passes its data module
 * to both checks. ask turns a row into a query state, finds the work item in the process list
 * through positionIn, and folds notices, exceptions and beyond-table results into an Answer. Each
 * problem becomes one line naming the table, the file line and the row's first six fields.
 */
#include "AuditCheck.h"

#include "Builder.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "data/UnitDM.h"
#include "standards/Computations.h"
#include "standards/InputLayouts.h"
#include "standards/WorkItems.h"


namespace {

// The ratio allowed either way between answer and estimate: with an estimate of 10, answers from
// about 6.67 to 15 minutes pass.
constexpr double kBand = 1.5;

struct Answer
{
    double minutes = 0;
    // Empty for a plain answer. Minutes stay 0 for an error or a notice, but keep their value when
    // the answer lies past the table.
    QString problem; // an error, a notice or an answer past the table
};

const QStringList kInputs = {QStringLiteral("in1"), QStringLiteral("in2"), QStringLiteral("in3"),
                             QStringLiteral("in4")};

// A work item by its name or its position in the process list; 0 when
// the list has no such item.
int positionIn(const CsvTable &list, const QString &item)
{
    // Names are tried first, so an item whose name looks like a number still matches by name; only
    // then is the text read as a 1-based position.
    for (int i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].value(0) == item)
            return i + 1;
    }
    // toInt gives 0 for text that is not a number. On a five-row list, "3" gives 3, while "0", "7"
    // or an unknown name give 0.
    const int index = item.toInt();
    return index >= 1 && index <= list.rows.size() ? index : 0;
}

// Every process factor is fixed at 1 and the material at 碳钢, so answers depend only on the row's
// own fields.
Answer ask(TdmData &dm, const Sources &s, const CsvTable &t, const QStringList &row)
{
    // A column absent from the header gives index -1, which value turns into an empty string; the
    // optional flats column relies on this.
    const auto field = [&](const QString &name) { return row.value(t.header.indexOf(name)).trimmed(); };
    const std::optional<TProcess> process = ProcessFromKey(field(QStringLiteral("process")));
    if (!process)
        return {0, QStringLiteral("unknown process")};
    const CsvTable list = s.lists.value(ProcessKey(*process));
    const int index = positionIn(list, field(QStringLiteral("item")));
    if (index == 0)
        return {0, QStringLiteral("unknown work item")};
    TQueryState state;
    state.itemIndex = index;
    // The index is 1-based, hence the -1 into the rows.
    state.itemText = list.rows[index - 1].value(0);
    // The layout is applied before the four inputs are filled from the row.
    ApplyInputLayout(*process, index, state);
    for (int i = 0; i < 4; ++i)
        state.inputs[i] = field(kInputs[i]);
    state.material = QStringLiteral("碳钢");
    // Without a flats value, state.flats keeps whatever it held after the layout was applied.
    if (!field(QStringLiteral("flats")).isEmpty())
        state.flats = field(QStringLiteral("flats"));
    try {
        const TQueryOutcome outcome = RunQuery(*process, state, dm, [](TProcess) { return 1.0; });
        // A notice wins over any result, and its minutes are reported as 0.
        if (outcome.notice)
            return {0, outcome.notice->text};
        if (!outcome.result)
            return {0, QStringLiteral("no answer")};
        // The problem text comes from BeyondTableNotice, so an answer past the table keeps its
        // minutes and still carries a message.
        return {StrToFloat(*outcome.result), BeyondTableNotice(outcome)};
    } catch (const TarquillError &e) {
        return {0, e.message()};
    }
}

// Returns nothing for an unknown process as well as for an unknown item, so the caller still runs
// the row.
std::optional<TWorkItem> itemOf(const Sources &s, const QString &process, const QString &item)
{
    const std::optional<TProcess> p = ProcessFromKey(process);
    if (!p)
        return std::nullopt;
    // An unknown item is reported by the query, not passed over.
    const int position = positionIn(s.lists.value(process), item);
    if (position == 0)
        return std::nullopt;
    return WorkItemAt(*p, position);
}

QString where(const CsvTable &t, int r, const QStringList &row)
{
    return QStringLiteral("%1 line %2 (%3)").arg(t.name).arg(r + 2).arg(row.mid(0, 6).join(QLatin1Char(',')));
}

bool hasColumns(const CsvTable &t, QStringList columns, QStringList &out)
{
    // Stops at the first absent column, so only that one is reported, and the caller then skips
    // every row of the table.
    for (const QString &c : columns) {
        if (!t.header.contains(c)) {
            out << QStringLiteral("%1: no column %2").arg(t.name, c);
            return false;
        }
    }
    return true;
}

void checkEstimates(TdmData &dm, const Sources &s, const CsvTable &t, QStringList &out)
{
    if (!hasColumns(t, QStringList{QStringLiteral("process"), QStringLiteral("item"), QStringLiteral("estimate"),
                                   QStringLiteral("work")} + kInputs, out))
        return;
    const int at = t.header.indexOf(QStringLiteral("estimate"));
    for (int r = 0; r < t.rows.size(); ++r) {
        const QStringList &row = t.rows[r];
        // A work item the program has no table for yet is estimated ahead.
        const auto item = itemOf(s, row.value(t.header.indexOf(QStringLiteral("process"))),
                                 row.value(t.header.indexOf(QStringLiteral("item"))));
        if (item && !HasTable(*item))
            continue;
        const Answer a = ask(dm, s, t, row);
        const double estimate = row.value(at).toDouble();
        if (a.minutes <= 0 && !a.problem.isEmpty())
            out << QStringLiteral("%1: %2").arg(where(t, r, row), a.problem);
        else if (estimate <= 0 || a.minutes > kBand * estimate || a.minutes * kBand < estimate)
            out << QStringLiteral("%1: %2 min, outside ×1.5 of the estimate %3 (%4)")
                       .arg(where(t, r, row), FloatToStr(a.minutes), row.value(at),
                            row.value(t.header.indexOf(QStringLiteral("work"))));
    }
}

void checkSmallest(TdmData &dm, const Sources &s, const CsvTable &t, QStringList &out)
{
    if (!hasColumns(t, QStringList{QStringLiteral("process"), QStringLiteral("item")} + kInputs, out))
        return;
    for (int r = 0; r < t.rows.size(); ++r) {
        const Answer a = ask(dm, s, t, t.rows[r]);
        // Stricter than the estimate check: any problem text, even a beyond-table notice with
        // positive minutes, fails the row, and so do 0 minutes.
        if (!a.problem.isEmpty() || a.minutes <= 0)
            out << QStringLiteral("%1: no answer at the smallest everyday size: %2")
                       .arg(where(t, r, t.rows[r]), a.problem.isEmpty() ? QStringLiteral("0 min") : a.problem);
    }
}

} // namespace

QStringList CheckAudit(const Sources &sources)
{
    // One database serves every table; it and its temporary folder go away when this function
    // returns.
    TSourcesDatabase database(sources);
    TdmData &dm = database.Data();
    QStringList out;
    for (const CsvTable &t : sources.audit)
        checkEstimates(dm, sources, t, out);
    // An empty header means no smallest-sizes table was read.
    if (!sources.smallest.header.isEmpty())
        checkSmallest(dm, sources, sources.smallest, out);
    return out;
}
