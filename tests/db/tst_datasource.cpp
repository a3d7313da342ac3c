/*
 * Tests registering a data source in a private ODBC user file and reading a copy of the shipped
 * database both directly and through that data source, expecting the same answers. initTestCase
 * points HOME, ODBCINI and the XDG folders into one temporary directory before anything reads
 * them, and init deletes the ODBC file so each test starts unregistered. The two query sessions
 * are created on the first row of sameResultsAsDirect and kept across its rows, then released in
 * cleanupTestCase. The remaining tests run the command-line query tool and check its output
 * against the worked examples in the help file.
 */
#include "base/Settings.h"
#include "tools/QueryTool.h"
#include "base/Errors.h"
#include "platform/UnitCommon.h"
#include "standards/QueryState.h"
#include "standards/TimeSheet.h"
#include "base/NumberText.h"
#include "support/FixtureDb.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The data source "Vemora" in a private odbc.ini, and the shipped database
// read through it and directly.
class TestDataSource : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    QString odbcIni;
    QString database; // an unsealed copy of the shipped file
    QString config;
    std::unique_ptr<TQuerySession> direct, throughSource; // kept over the rows of one table

    // Empty when the help file cannot be read; the tests that use it then fail on their own
    // checks.
    static QString helpText()
    {
        QFile help(QStringLiteral(TARQUILL_HELP_FILE));
        return help.open(QIODevice::ReadOnly) ? QString::fromUtf8(help.readAll()) : QString();
    }
    // The indented block after the paragraph that ends with `lead`, its
    // lines without their indent.
    static QString block(const QString &help, const QString &lead)
    {
        // The lead must be followed by a blank line; text starts after it, and the first line
        // without a four-space indent ends the block. Example: lead "X:" in "X:\n\n    a\n
        // b\nc" gives "a\nb\n".
        const qsizetype at = help.indexOf(lead + QStringLiteral("\n\n"));
        if (at < 0)
            return QString();
        QString text;
        const QStringList lines = help.mid(at + lead.size() + 2).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (!line.startsWith(QStringLiteral("    ")))
                break;
            text += line.mid(4) + QLatin1Char('\n');
        }
        return text;
    }

    QByteArray odbcText() const
    {
        QFile f(odbcIni);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeOdbcIni(const QByteArray &text)
    {
        QFile f(odbcIni);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray section(const QString &name, const QString &path) const
    {
        // A minimal registration with no Description line, unlike what RegisterDataSource writes,
        // so a file left alone can be told from one rewritten.
        return QStringLiteral("[ODBC Data Sources]\n%1=SQLite3\n\n[%1]\nDriver=SQLite3\nDatabase=%2\n")
            .arg(name, path)
            .toUtf8();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // Nothing of the machine's own: unixODBC's user file, HOME and the
        // XDG folders all lie in the temporary directory.
        odbcIni = home.filePath(QStringLiteral(".odbc.ini"));
        // Set before any session or driver manager reads them, so nothing from the real home
        // directory is consulted or written.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("ODBCINI", QFile::encodeName(odbcIni));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        // The folder name holds a space, so every path passed to the driver and the tool must
        // survive one.
        QDir(home.path()).mkpath(QStringLiteral("app dir"));
        database = home.filePath(QStringLiteral("app dir/data.mdb"));
        config = home.filePath(QStringLiteral("app dir/config.ini"));
        QString error;
        QVERIFY2(CopyShippedDatabase(database, {}, false, error), qPrintable(error));
    }

    // Removed before every test, so whether the data source is registered depends only on what
    // that test writes.
    void init() { QFile::remove(odbcIni); }
    void cleanupTestCase()
    {
        // Sessions are closed here at the end of the test case rather than when the test object is
        // destroyed.
        throughSource.reset();
        direct.reset();
    }

    void registrationWritesOnce()
    {
        // The user file must resolve to the redirected ODBCINI path. Registration adds both the
        // list entry and the section with a Description; a second call must leave the file byte
        // for byte the same.
        QCOMPARE(UserDataSourceFile(), odbcIni);
        QVERIFY(!DataSourceRegistered(kDataSourceName));
        RegisterDataSource(database, kDataSourceName);
        QVERIFY(DataSourceRegistered(kDataSourceName));
        const QByteArray first = odbcText();
        QVERIFY2(first.contains("[ODBC Data Sources]\nVemora=SQLite3\n"), first.constData());
        QVERIFY2(first.contains("[Vemora]\nDriver=SQLite3\nDatabase=" + database.toUtf8() + "\nDescription=Vemora\n"),
                 first.constData());
        RegisterDataSource(database, kDataSourceName);
        QCOMPARE(odbcText(), first);
    }

    void existingSectionLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("registered");
        QTest::newRow("another database") << section(QStringLiteral("Vemora"), QStringLiteral("/srv/other.db")) << true;
        QTest::newRow("another driver") << QByteArray("[ODBC Data Sources]\nVemora=PostgreSQL Unicode\n\n"
                                                      "[Vemora]\nDriver=PostgreSQL Unicode\nServername=db\n")
                                        << false;
        QTest::newRow("driver name in other case")
            << QByteArray("[ODBC Data Sources]\nVemora=sqlite3\n\n[Vemora]\nDriver=SQLite3\nDatabase=/x\n") << false;
        QTest::newRow("section without list entry") << QByteArray("[Vemora]\nDriver=SQLite3\nDatabase=/x\n") << false;
    }
    void existingSectionLeftAlone()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, registered);
        writeOdbcIni(before);
        QCOMPARE(DataSourceRegistered(kDataSourceName), registered);
        RegisterDataSource(database, kDataSourceName);
        QCOMPARE(odbcText(), before);
    }

    void damagedOdbcIniStillStarts()
    {
        // The list header lacks its closing bracket and is followed by stray control bytes.
        writeOdbcIni(QByteArray("[ODBC Data Sources\nVemora\n\x01\x02=[[\n"));
        // No crash, and no data source of ours in it: the broken list header
        // lists nothing.
        QVERIFY(!DataSourceRegistered(kDataSourceName));
        TdmData dm;
        // Creating the module fails and returns false; the error text is kept for start-up to
        // show.
        QVERIFY(!dm.DataModuleCreate(
            TDataSourceLogin{QStringLiteral("Damaged"), kDataSourceUser, QStringLiteral("s3cret-pw"), QString()}));
        // What start-up then tells: the data source named, the driver
        // manager's reason, never the password.
        const QString error = dm.ConnectionError();
        QVERIFY2(error.startsWith(QStringLiteral("无法通过数据源“Damaged”连接数据库：")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Data source name not found")), qPrintable(error));
        QVERIFY(!error.contains(QStringLiteral("s3cret-pw")));
    }

    // A data source that cannot be opened: the module is created, the
    // first query reports why, and the password appears nowhere.
    void unusableDataSource_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("dataSource");
        // unixODBC remembers what the driver manager read for 20 seconds, so
        // each row has a name of its own, and none is "Vemora".
        QTest::newRow("missing file") << section(QStringLiteral("Gone"), home.filePath(QStringLiteral("none.mdb")))
                                           + "NoCreat=1\n"
                                      << QStringLiteral("Gone");
        QTest::newRow("unknown driver")
            << QByteArray("[ODBC Data Sources]\nOdd=Nope\n\n[Odd]\nDriver=No Such Driver\n")
            << QStringLiteral("Odd");
        QTest::newRow("no such data source") << QByteArray() << QStringLiteral("Nowhere");
        // A connection string given where a name is expected must still fail like an unknown name.
        QTest::newRow("connection string as name") << QByteArray() << QStringLiteral("Driver=SQLite3;Database=/x");
    }
    void unusableDataSource()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, dataSource);
        writeOdbcIni(ini);
        // Each row's password differs by its data tag, so a leak in any row is caught by its own
        // text.
        const QString password = QStringLiteral("pw-%1-secret").arg(QTest::currentDataTag());
        TdmData dm;
        QVERIFY(!dm.DataModuleCreate(TDataSourceLogin{dataSource, kDataSourceUser, password, QString()}));
        QVERIFY(!dm.ConnectionError().isEmpty());
        QVERIFY(!dm.ConnectionError().contains(password));
        try {
            dm.OpenQuery(QStringLiteral("*"), QStringLiteral("车"));
            QFAIL("a query without a connection must fail");
        } catch (const TarquillError &e) {
            QVERIFY(!e.message().contains(password));
            // A query on a module without a connection throws exactly the stored connection error.
            QCOMPARE(e.message(), dm.ConnectionError());
        }
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("none.mdb"))));
    }

    void passwordSetting_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("password");
        // Without a DBPassword key the built-in password is used; a set value comes back whole,
        // semicolon included.
        QTest::newRow("default") << QByteArray() << QStringLiteral("KWP5081926ZEM");
        QTest::newRow("set") << QByteArray("[config]\nDBPassword=other;pw\n") << QStringLiteral("other;pw");
    }
    void passwordSetting()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, password);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("config.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        const TDataSourceLogin login = ProgramLogin(TSettings(f.fileName()));
        QCOMPARE(login.dataSource, QStringLiteral("Vemora"));
        QCOMPARE(login.user, QStringLiteral("Orlin"));
        QCOMPARE(login.password, password);
    }

    void isqlAnswersThroughTheDataSource()
    {
        RegisterDataSource(database, kDataSourceName);
        // Runs unixODBC's isql in batch mode with a comma delimiter through the registered name,
        // feeding one count query on stdin.
        const TRan isql = RunProgram(QStringLiteral("isql"),
                                     {QStringLiteral("-b"), QStringLiteral("-d,"), QStringLiteral("Vemora"),
                                      QStringLiteral("Orlin"), QStringLiteral("x")},
                                     {.input = QByteArray("SELECT count(*) FROM \"车\"\n"), .mayNotStart = true,
                                      .startTimeout = 30000, .finishTimeout = 30000});
        QVERIFY(isql.started);
        QVERIFY(isql.finished);
        QCOMPARE(isql.code, 0);
        // The count is read again with Qt's SQLite driver under its own connection name; query,
        // handle and connection are then dropped in that order, since removeDatabase expects no
        // live handle.
        QSqlDatabase direct = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        direct.setDatabaseName(database);
        QVERIFY(direct.open());
        QSqlQuery q(direct);
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM \"车\"")) && q.next());
        const int rows = q.value(0).toInt();
        QVERIFY(rows > 10);
        q = QSqlQuery();
        direct.close();
        direct = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("count"));
        const QString output = isql.out;
        // The isql output, split on whitespace, must contain the direct count as a whole token.
        QVERIFY2(output.split(QRegularExpression(QStringLiteral("\\s+"))).contains(QString::number(rows)),
                 qPrintable(output));
    }

    // Every work item of every process, through the data source and directly.
    void sameResultsAsDirect_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<bool>("extras");
        // Rows come from listing each process's 工步 column; item is the one-based row number, and
        // the name only labels the row. Each item gets a plain input set and one with options.
        TQuerySession session(database, config);
        for (const QString &process : QStringList{"车", "钳", "铣", "刨", "磨", "镗"}) {
            session.Data().OpenQuery(QStringLiteral("*"), process);
            QStringList items;
            TSharedQuery &q = session.Data().adoqData;
            for (q.First(); !q.Eof(); q.Next())
                items << q.AsString(QStringLiteral("工步"));
            QVERIFY(!items.isEmpty());
            for (int i = 0; i < items.size(); ++i) {
                const QString item = QString::number(i + 1);
                QTest::addRow("%s %d %s plain", qPrintable(process), i + 1, qPrintable(items.at(i)))
                    << process << item << QStringList{"50", "30", "120", "10"} << false;
                QTest::addRow("%s %d %s options", qPrintable(process), i + 1, qPrintable(items.at(i)))
                    << process << item << QStringList{"37.5", "12.5", "75", "3"} << true;
            }
        }
    }
    void sameResultsAsDirect()
    {
        QFETCH(QString, process);
        QFETCH(QString, item);
        QFETCH(QStringList, inputs);
        QFETCH(bool, extras);
        // Created on the first row only: registering and opening both sessions once serves every
        // row.
        if (!direct) {
            RegisterDataSource(database, kDataSourceName);
            direct = std::make_unique<TQuerySession>(database, config);
            throughSource = std::make_unique<TQuerySession>(TQuerySession::DataSource{kDataSourceName}, config);
        }
        TQueryRequest request;
        request.process = process;
        request.item = item;
        for (int i = 0; i < 4; ++i)
            request.inputs[i] = inputs.at(i);
        if (extras) {
            // The material is the first row of the material factor table for this process, left
            // empty when it has none.
            direct->Data().OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"), QStringLiteral("工艺"), process);
            if (!direct->Data().adoqData.IsEmpty())
                request.material = direct->Data().adoqData.AsString(QStringLiteral("材料"));
            request.roughness = QStringLiteral("1.6");
            request.sizeTolerance = request.formTolerance = request.throughHole = true;
            request.angle = 30;
        }
        const TQueryAnswer a = direct->Run(request, false);
        const TQueryAnswer b = throughSource->Run(request, false);
        QCOMPARE(b.error, a.error);
        QCOMPARE(b.ok, a.ok);
        QCOMPARE(b.result, a.result);
    }

    void queryToolThroughDataSource()
    {
        RegisterDataSource(database, kDataSourceName);
        // The database bytes before the run, to prove that reading through the data source writes
        // nothing to it.
        const QByteArray before = [this] {
            QFile f(database);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QStringList query{"--process", "车", "--item", "车外圆", "--in1", "50", "--in3", "120", "--material", "碳钢"};
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QFile none;
        const QString configArg = QStringLiteral("--config=") + config;
        // The same query through the data source and with the file named directly must print
        // identical text, and the first must exit with 0.
        const int code = RunQueryTool(QStringList{"--dsn", "Vemora", configArg} + query, out, err, none);
        err.flush();
        QVERIFY2(code == 0, qPrintable(errText));
        QString directText, directErr;
        QTextStream dout(&directText), derr(&directErr);
        QCOMPARE(RunQueryTool(QStringList{"--db", database, configArg} + query, dout, derr, none), 0);
        out.flush();
        dout.flush();
        QCOMPARE(outText, directText);
        QVERIFY(!outText.trimmed().isEmpty());
        QFile f(database);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // No file besides the database may be left in its folder after both runs.
        QCOMPARE(QDir(home.filePath(QStringLiteral("app dir"))).entryList(QDir::Files), QStringList{"data.mdb"});
    }

    // The help's worked examples give what the program gives.
    void helpExamples_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("baseTime");
        QTest::newRow("车外圆") << QStringList{"--process", "车", "--item", "车外圆", "--in1", "50", "--in3", "120",
                                            "--material", "合金钢", "--roughness", "1.6", "--size-tolerance"}
                             << "3.048"; // 2.8 + (4.04 − 2.8) × 0.2, the table's D 50 row
        QTest::newRow("刨平面") << QStringList{"--process", "刨", "--item", "刨平面", "--in1", "300", "--in3", "150",
                                            "--material", "铸铁", "--angle", "19"}
                             << "33.62"; // the table's L 150 cell at 300
    }
    void helpExamples()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, baseTime);
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QFile none;
        QCOMPARE(RunQueryTool(arguments + QStringList{"--db", database, "--config", config, "--explain"}, out, err,
                              none),
                 0);
        out.flush();
        const QStringList lines = outText.split(QLatin1Char('\n'));
        // The explain output must hold the table value line; the help must show the first output
        // line in bold with its unit, and the same base time.
        QVERIFY2(lines.contains(QStringLiteral("表值 %1 分钟").arg(baseTime)), qPrintable(outText));
        QFile help(QStringLiteral(TARQUILL_HELP_FILE));
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(help.readAll());
        QVERIFY2(text.contains(QStringLiteral("**%1 分钟**").arg(lines.first())), qPrintable(lines.first()));
        QVERIFY(text.contains(baseTime));
    }

    // The help's worked explanation is what the program says, line by line.
    void helpExplanation()
    {
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QFile none;
        QCOMPARE(RunQueryTool({"--process", "车", "--item", "车外圆", "--in1", "40", "--in3", "150", "--material",
                               "合金钢", "--db", database, "--config", config, "--explain"},
                              out, err, none),
                 0);
        out.flush();
        const QString help = helpText();
        const QStringList lines = outText.trimmed().split(QLatin1Char('\n'));
        QVERIFY(lines.size() > 10);
        // Every output line must appear in the help as a whole line indented by four spaces.
        for (const QString &line : lines)
            QVERIFY2(help.contains(QStringLiteral("\n    ") + line + QLatin1Char('\n')), qPrintable(line));
    }

    // The help's example of a size past its table is the notice the
    // program gives.
    void helpNotice()
    {
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QFile none;
        QCOMPARE(RunQueryTool({"--process", "车", "--item", "车外圆", "--in1", "500", "--in3", "120", "--material",
                               "碳钢", "--db", database, "--config", config},
                              out, err, none),
                 0);
        err.flush();
        const QString notice = errText.trimmed();
        QVERIFY2(notice.startsWith(QStringLiteral("注意：")), qPrintable(notice));
        // The warning on stderr must appear in the help quoted and followed by a full stop.
        QVERIFY2(helpText().contains(QStringLiteral("“%1”。").arg(notice)), qPrintable(notice));
    }

    // The help's time sheet of a gear shaft: its saved file answered by the
    // command line as the help shows it, each step's minutes and subtotal,
    // and the total.
    void helpTimeSheet()
    {
        const QString help = helpText();
        // The CSV block in the help is written to a file and run in batch mode; stdout must equal
        // the help's next block. That output, parsed as a sheet, must have three steps, each with
        // a subtotal and a matching table row in the help, and the bold total must appear exactly
        // twice.
        const QString csv = block(help, QStringLiteral("是这样的："));
        QVERIFY2(csv.startsWith(QStringLiteral("process,")), qPrintable(csv));
        QFile file(home.filePath(QStringLiteral("齿轮轴.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(csv.toUtf8());
        file.close();
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QFile none;
        QCOMPARE(RunQueryTool({"--batch", file.fileName(), "--db", database, "--config", config}, out, err, none), 0);
        out.flush();
        QCOMPARE(outText, block(help, QStringLiteral("标准输出为：")));
        QString error;
        const std::optional<TTimeSheet> sheet = TTimeSheet::FromCsv(outText.toUtf8(), error);
        QVERIFY2(sheet, qPrintable(error));
        QCOMPARE(sheet->StepCount(), 3);
        for (int i = 0; i < sheet->StepCount(); ++i) {
            const TSheetLine line = sheet->Line(i);
            QVERIFY(line.subtotal);
            const QString row = QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                                    .arg(line.number)
                                    .arg(line.process, line.item, line.minutes, line.quantity, FloatToStr(*line.subtotal));
            QVERIFY2(help.contains(row), qPrintable(row));
        }
        QVERIFY2(help.count(QStringLiteral("**%1**").arg(sheet->TotalText())) == 2, qPrintable(sheet->TotalText()));
    }

    void queryToolBadDataSource_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        // Exit code 1 when the data source cannot be opened, 2 for argument errors such as --dsn
        // with --db or an empty name; in every row stderr says something and never holds the
        // built-in password.
        QTest::newRow("unknown data source") << QStringList{"--dsn", "NoSuchSource"} << 1;
        QTest::newRow("with --db") << QStringList{"--dsn", "Vemora", "--db", "x.mdb"} << 2;
        QTest::newRow("empty name") << QStringList{"--dsn", ""} << 2;
    }
    void queryToolBadDataSource()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QFile none;
        QCOMPARE(RunQueryTool(arguments + QStringList{"--config", config, "--process", "车", "--item", "1"}, out, err,
                              none),
                 code);
        err.flush();
        QVERIFY(!errText.isEmpty());
        QVERIFY(!errText.contains(QStringLiteral("KWP5081926ZEM")));
    }
};

QTEST_GUILESS_MAIN(TestDataSource)
#include "tst_datasource.moc"
