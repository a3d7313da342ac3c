#include "tools/QueryTool.h"

#include "platform/ProgramFolder.h"

#include "export/SheetExport.h"
#include "base/Csv.h"
#include "base/Errors.h"
#include "platform/UnitCommon.h"
#include "standards/Computations.h"
#include "standards/InputError.h"
#include "tools/CommandLine.h"
#include "tools/DatabaseFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// The query's own options are also the column names of a batch.
const QStringList kToolValueOptions{"db", "dsn", "config", "batch", "xlsx", "pdf"};

// Every request field, the tool's own options and help.
QList<QCommandLineOption> queryOptions()
{
    QList<QCommandLineOption> options;
    for (const QString &name : RequestValueFields() + kToolValueOptions)
        options << QCommandLineOption(name, QString(), QStringLiteral("VALUE"));
    for (const QString &name : RequestFlagFields())
        options << QCommandLineOption(name);
    options << QCommandLineOption(QStringLiteral("explain"))
            << QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    return options;
}

} // namespace

QString QueryToolUsage()
{
    return QStringLiteral(
        "Usage: tarquill-query [--db FILE|--dsn NAME] [--config FILE] --process 车|钳|铣|刨|磨|镗 --item N|NAME\n"
        "                      [--in1 T] [--in2 T] [--in3 T] [--in4 T] [--material T] [--roughness T]\n"
        "                      [--thread T] [--flats 四方|六方] [--size-tolerance] [--form-tolerance]\n"
        "                      [--through-hole] [--tapered-hole] [--angle 19|30] [--explain]\n"
        "       tarquill-query [--db FILE|--dsn NAME] [--config FILE] --batch FILE.csv|- [--xlsx OUT.xlsx] [--pdf OUT.pdf]\n"
        "\n"
        "Prints the standard time in minutes of one work step, as the program's result\n"
        "field shows it; --explain adds the lookups and coefficients behind it.\n"
        "A batch reads CSV with a header of option names (process,item,in1,...) and writes\n"
        "the same columns with minutes and error filled in; other columns pass through.\n"
        "--flats (default 四方) is the shape of 卧铣四方、六方; like --thread it counts only for\n"
        "the work items that offer it. A batch column flats left empty means 四方.\n"
        "--xlsx and --pdf also write the answered batch as a time sheet (工时汇总单).\n"
        "Defaults: data.mdb and config.ini beside this program (installed as a package: the\n"
        "user's working copy and config.ini, or the installed data.mdb). --dsn reads the database\n"
        "behind an ODBC data source (such as Vemora) the way the program does, and writes nothing.\n"
        "Exit status: 0 done (a batch: every row answered), 1 a query or batch row failed or a file\n"
        "could not be read or written, 2 bad command line.\n");
}

std::optional<TCommandLine> ParseCommandLine(const QStringList &arguments, QString &error)
{
    TCommandLine line;
    QStringList seen; // in the order given, so a message names the first of several
    for (const TGivenArgument &arg : ReadCommandLine(queryOptions(), arguments)) {
        if (arg.kind == TGivenArgument::Stray) {
            error = QStringLiteral("unexpected argument '%1'").arg(arg.text);
            return std::nullopt;
        }
        const QString &name = arg.name;
        if (arg.kind == TGivenArgument::Unknown) {
            error = QStringLiteral("unknown option '--%1'").arg(name);
            return std::nullopt;
        }
        // -h asks for help however often it comes; --help is an option like
        // the others.
        if (name == QLatin1String("h")) {
            line.help = true;
            continue;
        }
        if (seen.contains(name)) {
            error = QStringLiteral("option '--%1' given twice").arg(name);
            return std::nullopt;
        }
        seen << name;
        QString value;
        if (arg.takesValue) {
            if (!arg.value) {
                error = QStringLiteral("option '--%1' needs a value").arg(name);
                return std::nullopt;
            }
            value = *arg.value;
        } else if (arg.inlineValue) {
            error = QStringLiteral("option '--%1' takes no value").arg(name);
            return std::nullopt;
        } else {
            value = QStringLiteral("1");
        }
        // An empty file name would silently mean the default file.
        if (kToolValueOptions.contains(name) && value.isEmpty()) {
            error = QStringLiteral("option '--%1' needs a file name%2")
                        .arg(name, name == QLatin1String("batch") ? QStringLiteral(" or '-'") : QString());
            return std::nullopt;
        }
        if (name == QLatin1String("db"))
            line.database = value;
        else if (name == QLatin1String("dsn"))
            line.dataSource = value;
        else if (name == QLatin1String("config"))
            line.config = value;
        else if (name == QLatin1String("batch"))
            line.batch = value;
        else if (name == QLatin1String("xlsx"))
            line.xlsx = value;
        else if (name == QLatin1String("pdf"))
            line.pdf = value;
        else if (name == QLatin1String("explain"))
            line.explain = true;
        else if (name == QLatin1String("help"))
            line.help = true;
        // Blanks around a value are no part of it, as in a batch.
        else if (!SetRequestField(line.request, name, value.trimmed(), error))
            return std::nullopt;
    }
    if (line.help)
        return line;
    if (seen.contains(QStringLiteral("db")) && seen.contains(QStringLiteral("dsn"))) {
        error = QStringLiteral("options '--db' and '--dsn' cannot be combined");
        return std::nullopt;
    }
    if (seen.contains(QStringLiteral("dsn")) && line.dataSource.trimmed().isEmpty()) {
        error = QStringLiteral("option '--dsn' needs a data source name");
        return std::nullopt;
    }
    if (seen.contains(QStringLiteral("batch"))) {
        // A batch takes every query from its rows.
        for (const QString &name : seen) {
            if (RequestValueFields().contains(name) || RequestFlagFields().contains(name)
                || name == QLatin1String("explain")) {
                error = QStringLiteral("option '--%1' cannot be combined with '--batch'").arg(name);
                return std::nullopt;
            }
        }
        return line;
    }
    for (const char *document : {"xlsx", "pdf"}) {
        if (seen.contains(QLatin1String(document))) {
            error = QStringLiteral("option '--%1' needs '--batch'").arg(QLatin1String(document));
            return std::nullopt;
        }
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
    // A settings file that cannot be used is said once, before any query.
    m_settings.CheckUsable();
    // The database is read whole and unsealed in memory: nothing is written
    // anywhere, so no way out of the program (a signal, a closed pipe) can
    // leave a copy behind.
    // The program seals the file whenever it is not running: its header
    // says whether it is open (unsealed) right now, else config.ini does.
    const QByteArray image = ReadUnsealedDatabase(databasePath, m_settings.DatabaseOpen());
    if (!m_dm.DataModuleCreate(image, databasePath))
        throw TarquillError(m_dm.ConnectionError());
}

TQuerySession::TQuerySession(const DataSource &dataSource, const QString &configPath) : m_settings(configPath)
{
    m_settings.CheckUsable();
    if (!m_dm.DataModuleCreate(ProgramLogin(m_settings, dataSource.name)))
        throw TarquillError(m_dm.ConnectionError());
}

// ---------------------------------------------------------------------------

namespace {

// A batch's answer is read back a line at a time: an error (a driver's
// message, a name from the database) keeps to its line.
QString oneLine(const QString &text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    static const QRegularExpression lineBreaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    QString flat = text;
    return flat.replace(lineBreaks, QStringLiteral(" ")).trimmed();
}

std::unique_ptr<TQuerySession> openSession(const TCommandLine &line, const QString &database, const QString &config)
{
    if (!line.dataSource.isEmpty())
        return std::make_unique<TQuerySession>(TQuerySession::DataSource{line.dataSource}, config);
    return std::make_unique<TQuerySession>(database, config);
}

// Writes the answered batch as time-sheet documents.
bool exportSheet(const TCommandLine &line, const QString &answered, TQueryRunner &runner, QTextStream &err,
                 const QStringList &inputs)
{
    QString error;
    std::optional<TTimeSheet> sheet = TTimeSheet::FromCsv(answered.toUtf8(), error);
    if (sheet)
        sheet->Recompute(runner); // the same session answers the same; this describes each step
    const bool ok = sheet && (line.xlsx.isEmpty() || ExportXlsx(*sheet, line.xlsx, error, inputs))
                    && (line.pdf.isEmpty() || ExportPdf(*sheet, line.pdf, error, inputs));
    if (!ok)
        err << error << Qt::endl;
    return ok;
}

int runBatch(const TCommandLine &line, const QString &database, const QString &config, QTextStream &out,
             QTextStream &err, QIODevice &in, bool progress)
{
    QFile file(line.batch);
    QIODevice *source = &in;
    if (line.batch != QLatin1String("-")) {
        if (!file.open(QIODevice::ReadOnly)) {
            err << QStringLiteral("无法读取“%1”：%2").arg(line.batch, file.errorString()) << Qt::endl;
            return 1;
        }
        source = &file;
    }
    // Row by row: each is read, answered and written before the next, so
    // memory stays flat however long the batch.
    TCsvLineReader reader(*source);
    QStringList header;
    QString error;
    if (!reader.Next(header, error)) {
        err << QStringLiteral("bad header: the batch is empty") << Qt::endl << QueryToolUsage();
        return 2;
    }
    if (!error.isEmpty()) {
        err << QStringLiteral("bad header: ") << error << Qt::endl << QueryToolUsage();
        return 2;
    }
    const std::optional<TBatchColumns> columns = TBatchColumns::FromHeader(header, error);
    if (!columns) {
        err << error << Qt::endl << QueryToolUsage();
        return 2;
    }
    const qsizetype width = header.size();

    std::unique_ptr<TQuerySession> session;
    try {
        session = openSession(line, database, config);
    } catch (const TarquillError &e) {
        err << e.message() << Qt::endl;
        return 1;
    }

    // One look at the standards for the whole batch: every row is answered
    // from the same publication.
    const TQueryScope publication(session->Data());
    const bool documents = !line.xlsx.isEmpty() || !line.pdf.isEmpty();
    QString answered; // kept only for the documents
    const auto write = [&](const QString &record) {
        out << record;
        if (documents)
            answered += record;
    };
    write(CsvRecord(columns->Header()));
    qint64 rows = 0;
    bool failed = false;
    QStringList row;
    while (reader.Next(row, error)) {
        ++rows;
        if (progress && rows % 20 == 1)
            err << QStringLiteral("\r已处理 %1 行").arg(rows) << Qt::flush;
        QString minutes, rowError = error;
        if (rowError.isEmpty() && row.size() != width) {
            rowError = QStringLiteral("第 %1 行有 %2 个字段，表头有 %3 个")
                           .arg(reader.LineNumber())
                           .arg(row.size())
                           .arg(width);
        } else if (rowError.isEmpty()) {
            // Blanks around a field are no part of it, whatever the column.
            QStringList fields = row;
            for (QString &f : fields)
                f = f.trimmed();
            TQueryRequest request;
            if (columns->Request(fields, request, rowError)) {
                const TQueryAnswer answer = session->Run(request, false);
                minutes = answer.result;
                rowError = answer.ok ? answer.notice : answer.error;
                failed = failed || !answer.ok;
            } else {
                failed = true;
            }
        }
        failed = failed || minutes.isEmpty();
        write(CsvRecord(columns->Answer(row, minutes, oneLine(rowError))));
        // Rows from a pipe may come from a program that waits for each answer.
        if (source == &in)
            out.flush();
        // Nobody reads the answers any more (a full disk, a closed file).
        if (out.status() != QTextStream::Ok)
            return 1;
    }
    if (progress && rows > 0)
        err << QStringLiteral("\r已处理 %1 行").arg(rows) << Qt::endl;
    // What this run reads is never replaced by what it writes.
    const QStringList inputs{line.batch == QLatin1String("-") ? QString() : line.batch, database, config};
    if (documents && !exportSheet(line, answered, session->Runner(), err, inputs))
        return 1;
    return failed ? 1 : 0;
}

} // namespace

bool QueryToolNeedsGui(const QStringList &arguments)
{
    for (const QString &a : arguments) {
        if (a == QLatin1String("--pdf") || a.startsWith(QLatin1String("--pdf=")))
            return true;
    }
    return false;
}

int RunQueryTool(const QStringList &arguments, QTextStream &out, QTextStream &err, QIODevice &in, bool progress)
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
    // The program's own files: beside the tool, or in a system install the
    // user's working copy (the shipped file until there is one).
    const TProgramFolder folder = TProgramFolder::Locate();
    const QString ownDatabase =
        QFileInfo::exists(folder.DatabasePath()) ? folder.DatabasePath() : folder.ShippedDatabasePath();
    const QString database = line->database.isEmpty() ? ownDatabase : line->database;
    const QString config = line->config.isEmpty() ? folder.SettingsPath() : line->config;
    if (!line->batch.isEmpty())
        return runBatch(*line, database, config, out, err, in, progress);

    TQueryAnswer answer;
    try {
        answer = openSession(*line, database, config)->Run(line->request, line->explain);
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
        // A dimension that is no number is named by the option that gave it.
        err << (answer.input > 0 ? NotANumberText(QStringLiteral("--") + InputColumnName(answer.input),
                                                  line->request.inputs[answer.input - 1])
                                 : answer.error)
            << Qt::endl;
        return 1;
    }
    if (!answer.notice.isEmpty()) {
        out.flush();
        err << answer.notice << Qt::endl;
    }
    return 0;
}
