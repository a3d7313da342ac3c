#include "app/QueryTool.h"

#include "common/Csv.h"
#include "common/Errors.h"
#include "common/UnitUtils.h"
#include "standards/Computations.h"
#include "standards/InputLayouts.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

namespace {

const QString kPrompt = QStringLiteral("选择加工材料");

// Options that take a value, and the ones that stand alone. The names of
// the query's own options are also the column names of a batch.
const QStringList kQueryValueOptions{"process", "item", "in1", "in2", "in3", "in4",
                                     "material", "roughness", "thread", "angle"};
const QStringList kQueryFlagOptions{"size-tolerance", "form-tolerance", "through-hole", "tapered-hole"};
const QStringList kToolValueOptions{"db", "config", "batch"};
const QStringList kToolFlagOptions{"explain", "help"};

// Sets one named field of a request from its text; false and the reason in
// error when the text does not fit the field.
bool assign(TQueryRequest &request, const QString &name, const QString &value, QString &error)
{
    if (name == QLatin1String("process")) {
        if (!ProcessFromKey(value)) {
            error = QStringLiteral("未知的工艺“%1”（应为 车、钳、铣、刨、磨、镗 之一）").arg(value);
            return false;
        }
        request.process = value;
    } else if (name == QLatin1String("item")) {
        request.item = value;
    } else if (name.size() == 3 && name.startsWith(QLatin1String("in")) && name[2] >= QLatin1Char('1')
               && name[2] <= QLatin1Char('4')) {
        request.inputs[name[2].unicode() - '1'] = value;
    } else if (name == QLatin1String("material")) {
        request.material = value;
    } else if (name == QLatin1String("roughness")) {
        request.roughness = value;
    } else if (name == QLatin1String("thread")) {
        request.thread = value;
    } else if (name == QLatin1String("angle")) {
        const QString a = value.trimmed();
        if (a == QLatin1String("19") || a.isEmpty()) {
            request.angle = 19;
        } else if (a == QLatin1String("30")) {
            request.angle = 30;
        } else {
            error = QStringLiteral("刀具角度只能是 19 或 30，不是“%1”").arg(value);
            return false;
        }
    } else {
        const std::optional<bool> flag = ParseFlag(value);
        if (!flag) {
            error = QStringLiteral("“%1”不是有效的是否值（%2）").arg(value, name);
            return false;
        }
        if (name == QLatin1String("size-tolerance"))
            request.sizeTolerance = *flag;
        else if (name == QLatin1String("form-tolerance"))
            request.formTolerance = *flag;
        else if (name == QLatin1String("through-hole"))
            request.throughHole = *flag;
        else if (name == QLatin1String("tapered-hole"))
            request.taperedHole = *flag;
        else {
            error = QStringLiteral("unknown field %1").arg(name);
            return false;
        }
    }
    return true;
}

QString readAllText(QIODevice &device) { return QString::fromUtf8(device.readAll()); }

} // namespace

QString QueryToolUsage()
{
    return QStringLiteral(
        "Usage: tarquill-query [--db FILE] [--config FILE] --process 车|钳|铣|刨|磨|镗 --item N|NAME\n"
        "                      [--in1 T] [--in2 T] [--in3 T] [--in4 T] [--material T] [--roughness T]\n"
        "                      [--thread T] [--size-tolerance] [--form-tolerance] [--through-hole]\n"
        "                      [--tapered-hole] [--angle 19|30] [--explain]\n"
        "       tarquill-query [--db FILE] [--config FILE] --batch FILE.csv|-\n"
        "\n"
        "Prints the standard time in minutes of one work step, as the program's result\n"
        "field shows it; --explain adds the lookups and coefficients behind it.\n"
        "A batch reads CSV with a header of option names (process,item,in1,...) and writes\n"
        "the same columns plus minutes and error.\n"
        "Defaults: data.mdb and config.ini beside this program.\n"
        "Exit status: 0 done, 1 the query failed or a file could not be read, 2 bad command line.\n");
}

std::optional<bool> ParseFlag(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("no"))
        return false;
    if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes"))
        return true;
    return std::nullopt;
}

std::optional<TCommandLine> ParseCommandLine(const QStringList &arguments, QString &error)
{
    TCommandLine line;
    QSet<QString> seen;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("-h")) {
            line.help = true;
            continue;
        }
        if (!arg.startsWith(QLatin1String("--")) || arg.size() == 2) {
            error = QStringLiteral("unexpected argument '%1'").arg(arg);
            return std::nullopt;
        }
        QString name = arg.mid(2);
        std::optional<QString> inlineValue;
        if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            inlineValue = name.mid(eq + 1);
            name.truncate(eq);
        }
        const bool takesValue = kQueryValueOptions.contains(name) || kToolValueOptions.contains(name);
        const bool isFlag = kQueryFlagOptions.contains(name) || kToolFlagOptions.contains(name);
        if (!takesValue && !isFlag) {
            error = QStringLiteral("unknown option '--%1'").arg(name);
            return std::nullopt;
        }
        if (seen.contains(name)) {
            error = QStringLiteral("option '--%1' given twice").arg(name);
            return std::nullopt;
        }
        seen.insert(name);
        QString value;
        if (takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < arguments.size()) {
                value = arguments.at(++i);
            } else {
                error = QStringLiteral("option '--%1' needs a value").arg(name);
                return std::nullopt;
            }
        } else if (inlineValue) {
            error = QStringLiteral("option '--%1' takes no value").arg(name);
            return std::nullopt;
        } else {
            value = QStringLiteral("1");
        }
        if (name == QLatin1String("db"))
            line.database = value;
        else if (name == QLatin1String("config"))
            line.config = value;
        else if (name == QLatin1String("batch"))
            line.batch = value;
        else if (name == QLatin1String("explain"))
            line.explain = true;
        else if (name == QLatin1String("help"))
            line.help = true;
        else if (!assign(line.request, name, value, error))
            return std::nullopt;
    }
    if (line.help)
        return line;
    if (seen.contains(QStringLiteral("batch"))) {
        if (line.batch.isEmpty()) {
            error = QStringLiteral("option '--batch' needs a file name or '-'");
            return std::nullopt;
        }
        // A batch takes every query from its rows.
        for (const QString &name : seen) {
            if (kQueryValueOptions.contains(name) || kQueryFlagOptions.contains(name)
                || name == QLatin1String("explain")) {
                error = QStringLiteral("option '--%1' cannot be combined with '--batch'").arg(name);
                return std::nullopt;
            }
        }
        return line;
    }
    if (!seen.contains(QStringLiteral("process"))) {
        error = QStringLiteral("missing '--process'");
        return std::nullopt;
    }
    if (!seen.contains(QStringLiteral("item"))) {
        error = QStringLiteral("missing '--item'");
        return std::nullopt;
    }
    return line;
}

// ---------------------------------------------------------------------------

TQuerySession::TQuerySession(const QString &databasePath, const QString &configPath) : m_settings(configPath)
{
    if (!QFileInfo(databasePath).isFile())
        throw TarquillError(QStringLiteral("找不到数据库文件“%1”").arg(databasePath));
    if (!m_dir.isValid())
        throw TarquillError(QStringLiteral("无法创建临时目录：%1").arg(m_dir.errorString()));
    const QString copy = m_dir.filePath(QStringLiteral("data.mdb"));
    QFile original(databasePath);
    if (!original.copy(copy))
        throw TarquillError(QStringLiteral("无法复制数据库文件“%1”：%2").arg(databasePath, original.errorString()));
    // The copy keeps the original's permissions; unsealing must write it.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    // The program seals the file whenever it is not running; config.ini
    // says whether it is open (unsealed) right now.
    if (!m_settings.ReadBool(QStringLiteral("config"), QStringLiteral("DBdata"), false))
        UnsealDatabaseFile(copy);
    if (!m_dm.DataModuleCreate(copy, true))
        throw TarquillError(m_dm.ConnectionError());
    // Nobody else knows the copy, so the session may keep its lock: each
    // statement then skips locking the file and checking it for changes.
    QSqlQuery exclusive(m_dm.adonData());
    exclusive.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
}

const QStringList &TQuerySession::itemsOf(TProcess process)
{
    const int key = static_cast<int>(process);
    auto it = m_items.find(key);
    if (it != m_items.end())
        return it.value();
    QStringList items;
    m_dm.OpenQuery(QStringLiteral("*"), ProcessKey(process));
    TSharedQuery &q = m_dm.adoqData;
    for (q.First(); !q.Eof(); q.Next())
        items << q.AsString(QStringLiteral("工步"));
    return m_items.insert(key, items).value();
}

TQueryState TQuerySession::StateFor(TProcess process, const TQueryRequest &request)
{
    TQueryState state;
    const QString item = request.item.trimmed();
    bool digits = !item.isEmpty();
    for (QChar c : item)
        digits = digits && c.isDigit() && c.unicode() < 128;
    const QStringList &items = itemsOf(process);
    if (request.item.isEmpty()) {
        state.itemIndex = 0; // nothing chosen: the prompt
    } else if (digits) {
        bool ok = false;
        state.itemIndex = item.toInt(&ok);
        if (!ok)
            throw TarquillError(QStringLiteral("工步位置“%1”太大").arg(item));
        // The window offers only the listed items; 0 is its prompt.
        if (state.itemIndex > items.size())
            throw TarquillError(QStringLiteral("“%1”表只有 %2 项工步，没有第 %3 项")
                                    .arg(ProcessKey(process))
                                    .arg(items.size())
                                    .arg(state.itemIndex));
        if (state.itemIndex >= 1)
            state.itemText = items.at(state.itemIndex - 1);
    } else {
        const qsizetype at = items.indexOf(request.item);
        if (at < 0)
            throw TarquillError(
                QStringLiteral("工步“%1”不在“%2”表中").arg(request.item, ProcessKey(process)));
        state.itemIndex = static_cast<int>(at) + 1;
        state.itemText = items.at(at);
    }
    ApplyInputLayout(process, state.itemIndex, state);
    state.inputs = request.inputs;
    state.material = request.material;
    state.roughness = request.roughness;
    state.thread = request.thread;
    state.sizeTolerance = request.sizeTolerance;
    state.formTolerance = request.formTolerance;
    state.throughHole = request.throughHole;
    state.taperedHole = request.taperedHole;
    state.angle19Visible = true;
    state.angle19Checked = request.angle == 19;
    return state;
}

TQueryAnswer TQuerySession::Run(const TQueryRequest &request, bool explain)
{
    TQueryAnswer answer;
    struct TraceOff
    {
        TdmData &dm;
        ~TraceOff() { dm.Trace = nullptr; }
    } traceOff{m_dm};
    try {
        const std::optional<TProcess> process = ProcessFromKey(request.process);
        if (!process)
            throw TarquillError(request.process.isEmpty()
                                    ? QStringLiteral("缺少工艺")
                                    : QStringLiteral("未知的工艺“%1”（应为 车、钳、铣、刨、磨、镗 之一）")
                                          .arg(request.process));
        const TQueryState state = StateFor(*process, request);
        if (explain)
            m_dm.Trace = [&answer](const QString &line) { answer.explain << line; };
        const TQueryOutcome outcome = RunQuery(*process, state, m_dm, m_settings);
        if (outcome.notice) {
            answer.error = outcome.notice->text;
        } else if (outcome.result) {
            answer.ok = true;
            answer.result = *outcome.result;
        } else {
            answer.error = QStringLiteral("查询没有结果");
        }
    } catch (const TarquillError &e) {
        answer.ok = false;
        answer.error = e.message();
    }
    return answer;
}

// ---------------------------------------------------------------------------

namespace {

int runBatch(const TCommandLine &line, const QString &database, const QString &config, QTextStream &out,
             QTextStream &err, QIODevice &in)
{
    QString text;
    if (line.batch == QLatin1String("-")) {
        text = readAllText(in);
    } else {
        QFile file(line.batch);
        if (!file.open(QIODevice::ReadOnly)) {
            err << QStringLiteral("无法读取“%1”：%2").arg(line.batch, file.errorString()) << Qt::endl;
            return 1;
        }
        text = readAllText(file);
    }
    QString error;
    const std::optional<QList<QStringList>> records = ParseCsv(text, error);
    if (!records) {
        err << error << Qt::endl;
        return 1;
    }
    if (records->isEmpty()) {
        err << QStringLiteral("bad header: the batch is empty") << Qt::endl << QueryToolUsage();
        return 2;
    }
    QStringList header = records->first();
    for (QString &name : header)
        name = name.trimmed();
    QSet<QString> columns;
    for (const QString &name : std::as_const(header)) {
        if (!kQueryValueOptions.contains(name) && !kQueryFlagOptions.contains(name)) {
            err << QStringLiteral("bad header: unknown column '%1'").arg(name) << Qt::endl << QueryToolUsage();
            return 2;
        }
        if (columns.contains(name)) {
            err << QStringLiteral("bad header: column '%1' given twice").arg(name) << Qt::endl << QueryToolUsage();
            return 2;
        }
        columns.insert(name);
    }
    for (const char *required : {"process", "item"}) {
        if (!columns.contains(QLatin1String(required))) {
            err << QStringLiteral("bad header: missing column '%1'").arg(QLatin1String(required)) << Qt::endl
                << QueryToolUsage();
            return 2;
        }
    }

    std::unique_ptr<TQuerySession> session;
    try {
        session = std::make_unique<TQuerySession>(database, config);
    } catch (const TarquillError &e) {
        err << e.message() << Qt::endl;
        return 1;
    }

    out << CsvRecord(header + QStringList{QStringLiteral("minutes"), QStringLiteral("error")});
    for (qsizetype r = 1; r < records->size(); ++r) {
        const QStringList &row = records->at(r);
        QStringList echoed = row.mid(0, header.size());
        while (echoed.size() < header.size())
            echoed << QString();
        QString minutes, rowError;
        if (row.size() != header.size()) {
            rowError = QStringLiteral("该行有 %1 个字段，表头有 %2 个").arg(row.size()).arg(header.size());
        } else {
            TQueryRequest request;
            bool fits = true;
            for (qsizetype c = 0; c < header.size() && fits; ++c)
                fits = assign(request, header.at(c), row.at(c), rowError);
            if (fits) {
                const TQueryAnswer answer = session->Run(request, false);
                minutes = answer.result;
                rowError = answer.error;
            }
        }
        out << CsvRecord(echoed + QStringList{minutes, rowError});
    }
    return 0;
}

} // namespace

int RunQueryTool(const QStringList &arguments, QTextStream &out, QTextStream &err, QIODevice &in)
{
    QString error;
    const std::optional<TCommandLine> line = ParseCommandLine(arguments, error);
    if (!line) {
        err << QStringLiteral("tarquill-query: ") << error << Qt::endl << QueryToolUsage();
        return 2;
    }
    if (line->help) {
        out << QueryToolUsage();
        return 0;
    }
    const QString database = line->database.isEmpty() ? ExecutableDir() + QStringLiteral("data.mdb") : line->database;
    const QString config = line->config.isEmpty() ? ExecutableDir() + QStringLiteral("config.ini") : line->config;
    if (!line->batch.isEmpty())
        return runBatch(*line, database, config, out, err, in);

    TQueryAnswer answer;
    try {
        TQuerySession session(database, config);
        answer = session.Run(line->request, line->explain);
    } catch (const TarquillError &e) {
        err << e.message() << Qt::endl;
        return 1;
    }
    if (answer.ok)
        out << answer.result << Qt::endl;
    for (const QString &l : std::as_const(answer.explain))
        out << l << Qt::endl;
    if (!answer.ok) {
        out.flush();
        err << answer.error << Qt::endl;
        return 1;
    }
    return 0;
}
