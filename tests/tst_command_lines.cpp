/*
 * Tests the command-line parsers of tarquill-query and tarquill-publish by turning each parse into
 * one short string: the settings that differ from the defaults, in a fixed order, or "error: "
 * followed by the parser's message. Each data row pairs a list of arguments with that string, so a
 * single compare checks both what a line sets and which message wins when a line has several
 * mistakes. Both parsers are called directly, with no process started and no files read.
 */
#include "tools/Publish.h"
#include "tools/QueryTool.h"

#include <QTest>

// How tarquill-query and tarquill-publish read their command lines: the
// spellings they take and refuse, and which of several mistakes a message
// names (the first on the line).
class TestCommandLines : public QObject
{
    Q_OBJECT

    // What a query line sets, beside the defaults; or its error.
    static QString outcome(const QStringList &args)
    {
        // The string is built in a fixed order: help, explain, the file options (db, dsn, config,
        // batch, xlsx, pdf), then the request fields in RequestFields order, whatever order the
        // arguments came in.
        QString error;
        const std::optional<TCommandLine> line = ParseCommandLine(args, error);
        if (!line)
            return QStringLiteral("error: ") + error;
        // A default-built command line is the baseline; a request field is listed only when its
        // value differs from this one.
        const TCommandLine none;
        QStringList set;
        if (line->help)
            set << QStringLiteral("help");
        if (line->explain)
            set << QStringLiteral("explain");
        const QList<std::pair<QString, QString>> files{{"db", line->database}, {"dsn", line->dataSource},
                                                       {"config", line->config}, {"batch", line->batch},
                                                       {"xlsx", line->xlsx},     {"pdf", line->pdf}};
        for (const auto &[name, value] : files) {
            if (!value.isEmpty())
                set << name + QLatin1Char('=') + value;
        }
        for (const QString &field : RequestFields()) {
            const QString value = RequestField(line->request, field);
            if (value != RequestField(none.request, field))
                set << field + QLatin1Char('=') + value;
        }
        return set.join(QLatin1Char(' '));
    }

    // Same idea for publishing, in the order help, from, dsn, password-stdin, replace; an unset
    // option adds nothing.
    static QString publishOutcome(const QStringList &args)
    {
        QString error;
        const std::optional<TPublishOptions> options = ParsePublishCommandLine(args, error);
        if (!options)
            return QStringLiteral("error: ") + error;
        QStringList set;
        if (options->help)
            set << QStringLiteral("help");
        if (!options->from.isEmpty())
            set << QStringLiteral("from=") + options->from;
        if (!options->dataSource.isEmpty())
            set << QStringLiteral("dsn=") + options->dataSource;
        if (options->readerPasswordStdin)
            set << QStringLiteral("password-stdin");
        if (options->replaceChanges)
            set << QStringLiteral("replace");
        return set.join(QLatin1Char(' '));
    }

private slots:
    void query_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        // -h may repeat and can sit beside one --help; the next row shows that --help itself is
        // refused a second time.
        QTest::newRow("-h again and again") << QStringList{"-h", "-h", "--help"} << "help";
        QTest::newRow("--help twice") << QStringList{"--help", "--help"} << "error: option '--help' given twice";
        // Help does not stop parsing, so a later unknown option is still an error.
        QTest::newRow("help still reads the rest") << QStringList{"-h", "--speed"} << "error: unknown option '--speed'";
        QTest::newRow("--h") << QStringList{"--h"} << "error: unknown option '--h'";
        // Single-dash forms other than -h are stray arguments, not unknown options.
        QTest::newRow("-hh") << QStringList{"-hh"} << "error: unexpected argument '-hh'";
        QTest::newRow("-help") << QStringList{"-help"} << "error: unexpected argument '-help'";
        QTest::newRow("-item") << QStringList{"--process", "车", "-item", "1"} << "error: unexpected argument '-item'";
        // "--" does not end the options; it is refused like any stray argument.
        QTest::newRow("--") << QStringList{"--process", "车", "--", "--item", "1"} << "error: unexpected argument '--'";
        QTest::newRow("-") << QStringList{"--process", "车", "-"} << "error: unexpected argument '-'";
        // An inline value is split at the first '=' only, so --in1=2=3 gives in1 the value 2=3;
        // the output lists db first because of outcome's fixed order.
        QTest::newRow("inline values") << QStringList{"--process=车", "--item=1", "--in1=2=3", "--db=a.mdb"}
                                       << "db=a.mdb process=车 item=1 in1=2=3";
        // A separate value is taken as it stands, even when it looks like an option or is "--".
        QTest::newRow("values that look like options")
            << QStringList{"--process", "车", "--item", "--explain", "--in1", "-h", "--in2", "--"}
            << "process=车 item=--explain in1=-h in2=--";
        QTest::newRow("flag with a value") << QStringList{"--explain=1"} << "error: option '--explain' takes no value";
        // The repeat is reported before the flag's inline value is looked at.
        QTest::newRow("flag twice before its value") << QStringList{"--explain", "--explain=1"}
                                                     << "error: option '--explain' given twice";
        QTest::newRow("value missing at the end") << QStringList{"--process", "车", "--item"}
                                                  << "error: option '--item' needs a value";
        // An empty inline value is refused for a file option, which needs a name or '-'.
        QTest::newRow("empty inline file name") << QStringList{"--batch="}
                                                << "error: option '--batch' needs a file name or '-'";
        // This row and the next hold the same two mistakes in opposite order; whichever comes
        // first on the line is the one reported.
        QTest::newRow("bad value before unknown option") << QStringList{"--process", "X", "--speed", "3"}
                                                         << "error: 未知的工种“X”（应为 车、钳、铣、刨、磨、镗 之一）";
        QTest::newRow("unknown option before bad value") << QStringList{"--speed", "3", "--process", "X"}
                                                         << "error: unknown option '--speed'";
        // Both --item and --process are refused together with --batch; --item comes first on the
        // line, so it is the one named.
        QTest::newRow("first of the fields a batch refuses")
            << QStringList{"--batch", "-", "--item", "1", "--process", "车"}
            << "error: option '--item' cannot be combined with '--batch'";
    }
    void query()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(outcome(args), expected);
    }

    void publish_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        // Unlike the query tool, publish takes no inline values, so the whole token counts as
        // unknown.
        QTest::newRow("value options stand alone") << QStringList{"--from=a.mdb", "--dsn", "Admin"}
                                                   << "error: unknown argument '--from=a.mdb'";
        QTest::newRow("flags take no value") << QStringList{"--help=1"} << "error: unknown argument '--help=1'";
        // Help and replace may repeat freely here, unlike the query tool's --help.
        QTest::newRow("help and replace repeat")
            << QStringList{"-h", "--help", "-h", "--replace-changes", "--replace-changes"} << "help replace";
        QTest::newRow("all of it") << QStringList{"--from", "a.mdb", "--dsn", "Admin", "--reader-password-stdin"}
                                   << "from=a.mdb dsn=Admin password-stdin";
        // The second --from is reported before the missing value that follows it.
        QTest::newRow("twice before the missing value") << QStringList{"--from", "a.mdb", "--from"}
                                                        << "error: option '--from' given twice";
        QTest::newRow("value missing at the end") << QStringList{"--dsn", "Admin", "--from"}
                                                  << "error: option '--from' needs a value";
        // --dsn is consumed as the value of --from, so the error reports --dsn as missing.
        QTest::newRow("value that looks like an option") << QStringList{"--from", "--dsn"} << "error: missing '--dsn'";
        QTest::newRow("--h") << QStringList{"--h"} << "error: unknown argument '--h'";
        QTest::newRow("--") << QStringList{"--from", "a.mdb", "--", "--dsn", "Admin"} << "error: unknown argument '--'";
        QTest::newRow("word") << QStringList{"a.mdb"} << "error: unknown argument 'a.mdb'";
        // A password on the command line is in the process list.
        const QString stdinOnly = QStringLiteral("error: 不再接受“--reader-password”：命令行上的密码在进程列表中人人可见，"
                                                 "请用“--reader-password-stdin”从标准输入给出密码！");
        // The separate form and the inline form are refused with the same message.
        QTest::newRow("password argument") << QStringList{"--from", "a.mdb", "--reader-password", "pw"} << stdinOnly;
        QTest::newRow("inline password") << QStringList{"--reader-password=pw", "--dsn", "Admin"} << stdinOnly;
        QTest::newRow("help still reads the rest") << QStringList{"-h", "--force"} << "error: unknown argument '--force'";
    }
    void publish()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(publishOutcome(args), expected);
    }
};

// No widgets are needed, so QTEST_GUILESS_MAIN creates only a core application.
QTEST_GUILESS_MAIN(TestCommandLines)
#include "tst_command_lines.moc"
