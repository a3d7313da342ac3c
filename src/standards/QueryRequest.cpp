/*
 * Turns a query given as named text fields into a window-like query state and runs it.
 * SetRequestField and RequestField map field names to TQueryRequest members, checking the process,
 * the angle and the yes/no flags; RequestFromState goes the other way. TQueryRunner resolves the
 * item against the process's work-item table, which it caches per process and drops when the data
 * module's generation changes. It then applies the input layout, runs RunQuery and folds notices
 * and thrown errors into a TQueryAnswer, capturing trace lines and used cells on request.
 * TBatchColumns maps a CSV header to request fields and writes the minutes and error columns of
 * each answered row.
 */
#include "standards/QueryRequest.h"

#include "base/Errors.h"
#include "data/UnitDM.h"
#include "standards/Computations.h"
#include "standards/InputError.h"
#include "standards/InputLayouts.h"

const QStringList &RequestValueFields()
{
    // The in1..in4 names here must be the ones inputOf recognizes.
    static const QStringList names{"process", "item", "in1", "in2", "in3", "in4",
                                   "material", "roughness", "thread", "flats", "angle"};
    return names;
}

const QStringList &RequestFlagFields()
{
    static const QStringList names{"size-tolerance", "form-tolerance", "through-hole", "tapered-hole"};
    return names;
}

const QStringList &RequestFields()
{
    // Built once from the two lists, so the value fields come first.
    static const QStringList names = RequestValueFields() + RequestFlagFields();
    return names;
}

bool IsRequestField(const QString &name) { return RequestFields().contains(name); }

std::optional<bool> ParseFlag(const QString &text)
{
    // Case and surrounding spaces are ignored: " Yes " is true, "" or "no" is false, and "2" gives
    // nullopt.
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("no"))
        return false;
    if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes"))
        return true;
    return std::nullopt;
}

namespace {

// The input number of a field name "in1" .. "in4", or -1.
int inputOf(const QString &name)
{
    // Gives a 0-based index: "in3" gives 2, while "in0", "in5" and "in10" give -1.
    if (name.size() == 3 && name.startsWith(QLatin1String("in")) && name[2] >= QLatin1Char('1')
        && name[2] <= QLatin1Char('4'))
        return name[2].unicode() - '1';
    return -1;
}

// A pointer into the given request, so SetRequestField writes the parsed flag straight into its
// member.
bool *flagOf(TQueryRequest &request, const QString &name)
{
    if (name == QLatin1String("size-tolerance"))
        return &request.sizeTolerance;
    if (name == QLatin1String("form-tolerance"))
        return &request.formTolerance;
    if (name == QLatin1String("through-hole"))
        return &request.throughHole;
    if (name == QLatin1String("tapered-hole"))
        return &request.taperedHole;
    return nullptr;
}

// The entries a request and a window state both hold, under the same names.
template <class From, class To>
void copyEntries(const From &from, To &to)
{
    // Process, item and angle are left out because the two sides hold them differently: a key or
    // an enum, a name or an index, a number or two buttons.
    to.inputs = from.inputs;
    to.material = from.material;
    to.roughness = from.roughness;
    to.thread = from.thread;
    to.flats = from.flats;
    to.sizeTolerance = from.sizeTolerance;
    to.formTolerance = from.formTolerance;
    to.throughHole = from.throughHole;
    to.taperedHole = from.taperedHole;
}

} // namespace

bool SetRequestField(TQueryRequest &request, const QString &name, const QString &value, QString &error)
{
    if (name == QLatin1String("process")) {
        // The process key is checked as soon as it is set, so a bad key fails at its own field
        // rather than later at Run.
        if (!ProcessFromKey(value)) {
            error = QStringLiteral("未知的工种“%1”（应为 车、钳、铣、刨、磨、镗 之一）").arg(value);
            return false;
        }
        request.process = value;
    } else if (name == QLatin1String("item")) {
        request.item = value;
    } else if (const int n = inputOf(name); n >= 0) {
        request.inputs[n] = value;
    } else if (name == QLatin1String("material")) {
        request.material = value;
    } else if (name == QLatin1String("roughness")) {
        request.roughness = value;
    } else if (name == QLatin1String("thread")) {
        request.thread = value;
    } else if (name == QLatin1String("flats")) {
        // An empty cell is the default shape, as the window starts with it.
        request.flats = value.trimmed().isEmpty() ? kFlatsDefault : value;
    } else if (name == QLatin1String("angle")) {
        const QString a = value.trimmed();
        // An empty angle means the default 19; only the exact texts "19" and "30" are accepted, so
        // "19.0" fails.
        if (a == QLatin1String("19") || a.isEmpty()) {
            request.angle = 19;
        } else if (a == QLatin1String("30")) {
            request.angle = 30;
        } else {
            error = QStringLiteral("刀具角度只能是 19 或 30，不是“%1”").arg(value);
            return false;
        }
    } else if (bool *flag = flagOf(request, name)) {
        const std::optional<bool> parsed = ParseFlag(value);
        if (!parsed) {
            error = QStringLiteral("“%1”不是有效的是否值（%2）").arg(value, name);
            return false;
        }
        *flag = *parsed;
    } else {
        // Only names outside the request fields reach this branch; TBatchColumns passes only
        // request fields, so its rows never end here.
        error = QStringLiteral("unknown field %1").arg(name);
        return false;
    }
    return true;
}

QString RequestField(const TQueryRequest &request, const QString &name)
{
    if (name == QLatin1String("process"))
        return request.process;
    if (name == QLatin1String("item"))
        return request.item;
    if (const int n = inputOf(name); n >= 0)
        return request.inputs[n];
    if (name == QLatin1String("material"))
        return request.material;
    if (name == QLatin1String("roughness"))
        return request.roughness;
    if (name == QLatin1String("thread"))
        return request.thread;
    if (name == QLatin1String("flats"))
        return request.flats;
    if (name == QLatin1String("angle"))
        return QString::number(request.angle);
    // flagOf takes a non-const request, so the flag is read from a copy; an unknown name gives an
    // empty string.
    TQueryRequest copy = request;
    if (const bool *flag = flagOf(copy, name))
        return *flag ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

TQueryRequest RequestFromState(TProcess process, const TQueryState &state)
{
    TQueryRequest request;
    request.process = ProcessKey(process);
    request.item = state.itemText;
    copyEntries(state, request);
    // The angle is 19 only when its button is both shown and checked; a hidden but checked button
    // gives 30.
    request.angle = state.angle19Visible && state.angle19Checked ? 19 : 30;
    return request;
}

// ---------------------------------------------------------------------------

const QStringList &TQueryRunner::itemsOf(TProcess process)
{
    // The lists go with the standards they were read from.
    m_dm.CheckCurrent();
    // When the data module's generation differs from the one the lists were read under, every
    // cached list is dropped before use.
    if (m_dm.Generation() != m_generation) {
        m_items.clear();
        m_generation = m_dm.Generation();
    }
    const int key = static_cast<int>(process);
    auto it = m_items.find(key);
    if (it != m_items.end())
        return it.value();
    QStringList items;
    m_dm.OpenQuery(QStringLiteral("*"), ProcessKey(process));
    TSharedQuery &q = m_dm.adoqData;
    // Item names come from the 工步 column in table order, so window position i+1 is items[i].
    for (q.First(); !q.Eof(); q.Next())
        items << q.AsString(QStringLiteral("工步"));
    return m_items.insert(key, items).value();
}

TQueryState TQueryRunner::StateFor(TProcess process, const TQueryRequest &request)
{
    TQueryState state;
    const QString item = request.item.trimmed();
    // digits holds only for a non-empty run of ASCII digits, so a full-width digit or "1a" is
    // looked up as a name.
    bool digits = !item.isEmpty();
    for (QChar c : item)
        digits = digits && c.isDigit() && c.unicode() < 128;
    const QStringList &items = itemsOf(process);
    // The untrimmed text is tested here, so an item of only spaces is neither empty nor digits and
    // must match a name.
    if (request.item.isEmpty()) {
        state.itemIndex = 0; // nothing chosen: the prompt
    } else if (digits) {
        bool ok = false;
        // With ASCII digits only, toInt fails only on overflow, such as "99999999999".
        state.itemIndex = item.toInt(&ok);
        if (!ok)
            throw TarquillError(QStringLiteral("工步位置“%1”太大").arg(item));
        // The window offers only the listed items; 0 is its prompt.
        if (state.itemIndex > items.size())
            throw TarquillError(QStringLiteral("“%1”表只有 %2 项工步，没有第 %3 项")
                                    .arg(ProcessKey(process))
                                    .arg(items.size())
                                    .arg(state.itemIndex));
        // 0 is accepted and selects the prompt, which ValidateQuery later refuses with its own
        // notice.
        if (state.itemIndex >= 1)
            state.itemText = items.at(state.itemIndex - 1);
    } else {
        // The name is matched untrimmed and exactly as the table lists it.
        const qsizetype at = items.indexOf(request.item);
        if (at < 0)
            throw TarquillError(
                QStringLiteral("工步“%1”不在“%2”表中").arg(request.item, ProcessKey(process)));
        state.itemIndex = static_cast<int>(at) + 1;
        state.itemText = items.at(at);
    }
    // The layout goes first and the request's entries second, so the request's hole and flats
    // values win over the resets; on "no change" the default visibility stays.
    ApplyInputLayout(process, state.itemIndex, state);
    copyEntries(request, state);
    // The angle button counts as shown, so RequestFromState on this state gives back the request's
    // angle.
    state.angle19Visible = true;
    state.angle19Checked = request.angle == 19;
    return state;
}

TQueryAnswer TQueryRunner::Run(const TQueryRequest &request, bool explain)
{
    TQueryAnswer answer;
    // TraceOff clears both callbacks on every exit, including a throw, because they capture the
    // local answer by reference.
    struct TraceOff
    {
        TdmData &dm;
        ~TraceOff()
        {
            dm.Trace = nullptr;
            dm.CellUsed = nullptr;
        }
    } traceOff{m_dm};
    // The scope opens before StateFor, so the work-item lookup also runs inside it.
    const TQueryScope scope(m_dm);
    try {
        const std::optional<TProcess> process = ProcessFromKey(request.process);
        if (!process)
            throw TarquillError(request.process.isEmpty()
                                    ? QStringLiteral("缺少工种")
                                    : QStringLiteral("未知的工种“%1”（应为 车、钳、铣、刨、磨、镗 之一）")
                                          .arg(request.process));
        answer.state = StateFor(*process, request);
        answer.process = *process;
        answer.resolved = true;
        if (explain) {
            // The callbacks are installed only after the item resolves, so the trace covers the
            // query itself.
            m_dm.Trace = [&answer](const QString &line) { answer.explain << line; };
            m_dm.CellUsed = [&answer](const TUsedCell &cell) {
                // A cell reported more than once is kept once, in first-use order.
                if (!answer.cells.contains(cell))
                    answer.cells << cell;
            };
        }
        const TQueryOutcome outcome = RunQuery(*process, answer.state, m_dm, m_factors);
        if (outcome.notice) {
            answer.error = outcome.notice->text;
        } else if (outcome.result) {
            answer.ok = true;
            answer.result = *outcome.result;
            answer.notice = BeyondTableNotice(outcome);
        } else {
            // Neither notice nor result: the window would keep its old text, so here the outcome
            // is reported as an error.
            answer.error = QStringLiteral("查询没有结果");
        }
    } catch (const TInputError &e) {
        answer.error = e.message();
        answer.input = e.Field();
    } catch (const TarquillError &e) {
        answer.ok = false;
        answer.error = e.message();
        // The raw detail goes to the trace only when explaining; the message alone becomes the
        // error.
        if (explain && !e.detail().isEmpty())
            answer.explain << QStringLiteral("原始错误：") + e.detail();
    }
    return answer;
}

// ---------------------------------------------------------------------------

std::optional<TBatchColumns> TBatchColumns::FromHeader(const QStringList &header, QString &error)
{
    TBatchColumns columns;
    for (const QString &raw : header) {
        const QString name = raw.trimmed();
        // Names are compared after trimming, so " item" and "item" count as the same column given
        // twice.
        if (columns.m_header.contains(name)) {
            error = QStringLiteral("bad header: column '%1' given twice").arg(name);
            return std::nullopt;
        }
        columns.m_header << name;
    }
    for (const char *required : {"process", "item"}) {
        if (!columns.m_header.contains(QLatin1String(required))) {
            error = QStringLiteral("bad header: missing column '%1'").arg(QLatin1String(required));
            return std::nullopt;
        }
    }
    // m_given counts only the user's columns, taken before minutes and error are appended.
    columns.m_given = static_cast<int>(columns.m_header.size());
    for (const QString &name : std::as_const(columns.m_header))
        columns.m_request << IsRequestField(name);
    for (const char *answer : {"minutes", "error"}) {
        // An existing minutes or error column keeps its place and is overwritten in each answer.
        if (!columns.m_header.contains(QLatin1String(answer)))
            columns.m_header << QLatin1String(answer);
    }
    columns.m_minutes = columns.ColumnOf(QStringLiteral("minutes"));
    columns.m_error = columns.ColumnOf(QStringLiteral("error"));
    return columns;
}

bool TBatchColumns::Request(const QStringList &row, TQueryRequest &request, QString &error) const
{
    // A short row reads only the cells it has, and cells past the given header are ignored.
    const qsizetype n = std::min<qsizetype>(row.size(), m_given);
    for (qsizetype c = 0; c < n; ++c) {
        if (m_request.at(c) && !SetRequestField(request, m_header.at(c), row.at(c), error))
            return false;
    }
    return true;
}

QStringList TBatchColumns::Answer(const QStringList &row, const QString &minutes, const QString &error) const
{
    // Cells past the given header are dropped and short rows are padded with empty cells; with the
    // header process,item,note the width is 5, minutes sits at 3 and error at 4.
    QStringList out = row.mid(0, m_given);
    while (out.size() < m_header.size())
        out << QString();
    out[m_minutes] = minutes;
    out[m_error] = error;
    return out;
}
