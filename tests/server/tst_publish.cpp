/*
 * Runs the publishing executable as a child process against a throwaway PostgreSQL cluster, then
 * checks what reached the server against the shipped SQLite file, which it reads directly through
 * a read-only Qt SQL connection. All slots share the one cluster and the table list, and QtTest
 * runs them in declaration order, so each slot starts from whatever the slots before it published.
 * serverContent reduces every table to one md5, which lets a slot prove that a refused,
 * interrupted or repeated run changed nothing. publish and publishShipped wrap RunProgram and
 * return its exit code, standard output and standard error.
 */
#include "support/FixtureDb.h"
#include "support/PgCluster.h"
#include "support/ProgramRun.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

// tarquill-publish, run as an administrator runs it, against a throwaway
// PostgreSQL cluster: the shipped standards database copied whole, in one
// transaction, with the desks' read-only role and the record of what was
// published.
class TestPublish : public QObject
{
    Q_OBJECT

    TPgCluster cluster;
    // Holds the changed copies made by sourceCopy and the file behind the Embedded data source; it
    // lives as long as the test object, so those files outlive each run.
    QTemporaryDir dir;
    // Filled once by initTestCase from sqlite_master; serverContent and copiesEveryTable walk only
    // these names, so a table that exists only on the server is never hashed here.
    QStringList tables; // of the shipped database, in its order

    // foreignDriver is set only for the Embedded data source, which makes unixODBC load a SQLite
    // driver instead of the PostgreSQL one; input is passed only when non-empty, so other runs
    // keep the default of TRunOptions.
    static TRan publish(const QStringList &args, bool foreignDriver = false, const QByteArray &input = {})
    {
        TRunOptions options;
        if (!input.isEmpty())
            options.input = input;
        if (foreignDriver) {
            // A driver other than ours leaks on its error path, out of reach
            // of a suppression once unixODBC has unloaded it.
            options.environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        }
        // RunProgram waits for the tool and hands back its exit code and both output streams as
        // TRan.
        return RunProgram(QStringLiteral(TARQUILL_PUBLISH_EXE), args, options);
    }
    // Extra arguments go after the fixed ones, so {"--replace-changes"} gives --from <shipped
    // file> --dsn <admin source> --replace-changes.
    static TRan publishShipped(const QStringList &more = {}, const QByteArray &input = {})
    {
        return publish(QStringList{"--from", TARQUILL_SHIPPED_DB, "--dsn", TPgCluster::kAdminSource} + more, false, input);
    }

    // One text per table of the shipped database: its rows with their positions.
    QString serverContent() const
    {
        // Builds one SELECT per table and joins them with UNION ALL, so a single psql call returns
        // one line per table: its name and the md5 of all its rows as text, sorted by that text so
        // physical order does not matter. coalesce makes an empty table hash the empty string
        // instead of NULL. Each row's text includes its position column, so moving a row also
        // changes the hash.
        QStringList parts;
        for (const QString &t : tables)
            // A published row's text starts with its position.
            parts << QStringLiteral("SELECT '%1', md5(coalesce(string_agg(CAST(t AS text), E'\\n' ORDER BY "
                                    "CAST(t AS text)), '')) FROM \"%1\" t")
                         .arg(t);
        return cluster.PsqlOrDie(parts.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(';'));
    }
    // Returned as psql's text; slots compare it as a string, or with toInt where exactly one more
    // record is expected.
    QString publicationCount() const { return cluster.PsqlOrDie(QStringLiteral("SELECT count(*) FROM tarquill_publication;")); }

    // A changeable copy of the shipped database, unsealed.
    QString sourceCopy(const QString &name, const QStringList &statements)
    {
        return ShippedDatabaseCopy(dir.filePath(name), statements, false);
    }

private slots:
    // Starts the cluster and registers the "shipped" connection, which stays open until
    // cleanupTestCase so copiesEveryTable can fetch it by name.
    void initTestCase()
    {
        QString error;
        QVERIFY2(cluster.StartWithAdminSource(error), qPrintable(error));
        QVERIFY(dir.isValid());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shipped"));
        db.setDatabaseName(QStringLiteral(TARQUILL_SHIPPED_DB));
        // Read-only, so the test can never change the file whose SHA-256 copiesEveryTable expects
        // to find in the record.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(db.open());
        // Ordering by rowid lists the tables in the order they were created in the file.
        QSqlQuery q(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"), db);
        while (q.next())
            tables << q.value(0).toString();
        // A wrong or empty file would make every per-table loop below pass without checking
        // anything; this floor stops that.
        QVERIFY(tables.size() > 20);
    }

    // Runs after every slot has let go of its QSqlDatabase handle, so the connection can be
    // removed.
    void cleanupTestCase() { QSqlDatabase::removeDatabase(QStringLiteral("shipped")); }

    // Every row and cell of every table, in source order, numbers as numbers.
    void copiesEveryTable()
    {
        // Publishes first and then compares the result table by table; the tool's summary must
        // name the same table count that sqlite_master gave.
        const TRan ran = publishShipped();
        QCOMPARE(ran.code, 0);
        QVERIFY2(ran.out.contains(QStringLiteral("已发布 %1 张表").arg(tables.size())), qPrintable(ran.out));

        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("shipped"));
        qint64 rows = 0;
        for (const QString &t : std::as_const(tables)) {
            QSqlQuery q(QStringLiteral("SELECT * FROM \"%1\"").arg(t), db);
            const int columns = q.record().count();
            // The server's column types are joined in ordinal order; the first must be bigint, the
            // row-order column, followed by one type per source column, so a source table with 3
            // columns gives 4 types.
            QString types = cluster.PsqlOrDie(QStringLiteral("SELECT string_agg(data_type, ',' ORDER BY ordinal_position) "
                                                             "FROM information_schema.columns WHERE table_name = '%1';")
                                                  .arg(t));
            QStringList serverTypes = types.split(QLatin1Char(','));
            QCOMPARE(serverTypes.takeFirst(), QStringLiteral("bigint")); // the row order
            QCOMPARE(serverTypes.size(), columns);
            // Tab between fields and 0x1e between records, so a text cell that holds a newline
            // does not split a row; ORDER BY tarquill_row lists the rows in source order, and
            // SkipEmptyParts drops the empty piece after the last separator.
            const QStringList server = cluster
                                           .PsqlOrDie(QStringLiteral("\\pset fieldsep '\\t'\n\\pset recordsep '\\036'\n"
                                                                     "SELECT * FROM \"%1\" ORDER BY tarquill_row;")
                                                          .arg(t))
                                           .split(QChar(0x1e), Qt::SkipEmptyParts);
            // r counts source rows; the server row at index r must start with r + 1, so positions
            // begin at 1 and have no gaps.
            int r = 0;
            for (; q.next(); ++r) {
                QVERIFY2(r < server.size(), qPrintable(t));
                const QStringList cells = server.at(r).split(QLatin1Char('\t'));
                QCOMPARE(cells.size(), columns + 1);
                QCOMPARE(cells.at(0), QString::number(r + 1));
                for (int c = 0; c < columns; ++c) {
                    const QVariant v = q.value(c);
                    const QString where = QStringLiteral("%1 row %2 column %3").arg(t).arg(r + 1).arg(c);
                    // A NULL must come back as an empty cell, a string must sit in a text column
                    // unchanged, and anything else must sit in a double precision column with the
                    // same value, so 1 and 1.0 are equal.
                    if (v.isNull()) {
                        QVERIFY2(cells.at(c + 1).isEmpty(), qPrintable(where));
                    } else if (v.typeId() == QMetaType::QString) {
                        QCOMPARE(serverTypes.at(c), QStringLiteral("text"));
                        QCOMPARE(cells.at(c + 1), v.toString());
                    } else {
                        QCOMPARE(serverTypes.at(c), QStringLiteral("double precision"));
                        QCOMPARE(cells.at(c + 1).toDouble(), v.toDouble());
                    }
                }
            }
            // Equal counts also catch extra rows on the server, which the loop alone would not
            // see.
            QCOMPARE(r, server.size());
            rows += r;
        }
        // The summary must name the row total over all tables.
        QVERIFY2(ran.out.contains(QStringLiteral("%1 行").arg(rows)), qPrintable(ran.out));

        // The record: the file's checksum, counts, and the reader's right to it.
        QFile shipped(QStringLiteral(TARQUILL_SHIPPED_DB));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        // SHA-256 of the whole file in hex; the newest record row must read
        // "<sha>|<tables>|<rows>|0" in psql's pipe-separated form, with no changes counted, and
        // the tool must print the checksum.
        const QString sha = QString::fromLatin1(QCryptographicHash::hash(shipped.readAll(), QCryptographicHash::Sha256).toHex());
        QCOMPARE(cluster.PsqlOrDie(QStringLiteral("SELECT source_sha256, table_count, row_count, changes "
                                                  "FROM tarquill_publication ORDER BY id DESC LIMIT 1;")),
                 QStringLiteral("%1|%2|%3|0").arg(sha).arg(tables.size()).arg(rows));
        QVERIFY(ran.out.contains(sha));
    }

    // Hashes every row hash in tarquill_published_row, taken in name and position order, into one
    // value; publishing the same file again must leave both this and the table content unchanged,
    // while adding exactly one record.
    void publishingTwiceGivesTheSameContent()
    {
        QCOMPARE(publishShipped().code, 0);
        const QString before = serverContent();
        const QString hashes = cluster.PsqlOrDie(QStringLiteral("SELECT md5(string_agg(table_name || row_no || row_hash, "
                                                                "',' ORDER BY table_name, row_no)) FROM tarquill_published_row;"));
        const QString count = publicationCount();
        QCOMPARE(publishShipped().code, 0);
        QCOMPARE(serverContent(), before);
        QCOMPARE(cluster.PsqlOrDie(QStringLiteral("SELECT md5(string_agg(table_name || row_no || row_hash, ',' ORDER BY "
                                                  "table_name, row_no)) FROM tarquill_published_row;")),
                 hashes);
        QCOMPARE(publicationCount().toInt(), count.toInt() + 1);
    }

    // shop_notes is not in the source; the publication must leave it untouched. DROP IF EXISTS
    // lets the slot run again on the same cluster.
    void leavesOtherTablesAlone()
    {
        cluster.PsqlOrDie(QStringLiteral("DROP TABLE IF EXISTS shop_notes; CREATE TABLE shop_notes (t text); "
                                         "INSERT INTO shop_notes VALUES ('keep me');"));
        QCOMPARE(publishShipped().code, 0);
        QCOMPARE(cluster.PsqlOrDie(QStringLiteral("SELECT t FROM shop_notes;")), QStringLiteral("keep me"));
    }

    // Rows changed on the server since the last publication stop the next
    // one, listed, with nothing changed; --replace-changes replaces them.
    void serverChanges_data()
    {
        // change is SQL run as the administrator; listed holds pieces that must appear in the
        // refusal on standard error.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("listed");
        // The listing for an updated row must show the new value 9.5 from the server.
        QTest::newRow("updated row") << QStringLiteral("UPDATE \"材料系数\" SET \"系数\" = 9.5 WHERE tarquill_row = 2;")
                                     << QStringList{"表“材料系数”第 2 行（服务器上改过）", "| 9.5"};
        QTest::newRow("added row") << QStringLiteral("INSERT INTO \"材料系数\" (\"工艺\", \"材料\", \"系数\") VALUES ('车', '钛合金', 0.4);")
                                   << QStringList{"（服务器上新增）：车 | 钛合金 | 0.4"};
        QTest::newRow("deleted row") << QStringLiteral("DELETE FROM \"粗糙度系数\" WHERE tarquill_row = 3;")
                                     << QStringList{"表“粗糙度系数”第 3 行（服务器上删除）"};
        // The table is rebuilt without the publication's row-order column, so the tool must report
        // it as a table it did not publish, with its row count.
        QTest::newRow("table made by hand")
            << QStringLiteral("DROP TABLE \"车螺纹系数\"; CREATE TABLE \"车螺纹系数\" (\"螺纹\" text, \"系数\" float8); "
                              "INSERT INTO \"车螺纹系数\" VALUES ('普通螺纹', 0);")
            << QStringList{"表“车螺纹系数”不是由 tarquill-publish 发布的（1 行）"};
    }
    // Exit code 3 is the refusal for server changes; the server content and the record count must
    // stay as they were. Then --replace-changes must succeed, still report the first piece, and
    // bring the content back to the published hash, which also resets the server for the next data
    // row.
    void serverChanges()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, listed);
        // Each row starts from the shipped standards as published.
        const QString published = serverContent();
        cluster.PsqlOrDie(change);
        const QString changed = serverContent();
        QVERIFY(changed != published);
        const QString count = publicationCount();

        const TRan refused = publishShipped();
        QCOMPARE(refused.code, 3);
        for (const QString &piece : listed)
            QVERIFY2(refused.err.contains(piece), qPrintable(refused.err));
        QVERIFY(refused.err.contains(QStringLiteral("--replace-changes")));
        QCOMPARE(serverContent(), changed);
        QCOMPARE(publicationCount(), count);

        const TRan replaced = publishShipped({QStringLiteral("--replace-changes")});
        QCOMPARE(replaced.code, 0);
        QVERIFY2(replaced.out.contains(listed.first()), qPrintable(replaced.out));
        QCOMPARE(serverContent(), published);
    }

    // The desks' role reads and does nothing else, whatever it tries.
    void readerRights_data()
    {
        // allowed says whether psql, logged in as the desks' role, must succeed; refused rows must
        // fail with a permission or read-only error.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("read a standard") << QStringLiteral("SELECT count(*) FROM \"车外圆\";") << true;
        QTest::newRow("read the record") << QStringLiteral("SELECT max(id) FROM tarquill_publication;") << true;
        QTest::newRow("add a material")
            << QStringLiteral("INSERT INTO \"材料系数\" (\"工艺\", \"材料\", \"系数\") VALUES ('车', 'x', 1);") << false;
        // Writing rows first turn off the read-only transaction default, so they can fail only
        // through missing rights.
        QTest::newRow("add in a writing transaction")
            << QStringLiteral("SET default_transaction_read_only = off; BEGIN READ WRITE; "
                              "INSERT INTO \"材料系数\" (\"工艺\", \"材料\", \"系数\") VALUES ('车', 'x', 1); COMMIT;")
            << false;
        QTest::newRow("delete a material")
            << QStringLiteral("SET default_transaction_read_only = off; DELETE FROM \"材料系数\";") << false;
        QTest::newRow("change a standard")
            << QStringLiteral("SET default_transaction_read_only = off; UPDATE \"车外圆\" SET \"D\" = 0;") << false;
        QTest::newRow("change the record")
            << QStringLiteral("SET default_transaction_read_only = off; UPDATE tarquill_publication SET changes = 0;") << false;
        QTest::newRow("create a table")
            << QStringLiteral("SET default_transaction_read_only = off; CREATE TABLE x (i int);") << false;
        // The row hashes are for the tool alone; the desks' role must not read them even though it
        // reads the record.
        QTest::newRow("read the row hashes") << QStringLiteral("SELECT count(*) FROM tarquill_published_row;") << false;
    }
    void readerRights()
    {
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        const QString before = serverContent();
        QString output;
        // Psql returns true on success and fills output with what psql printed; either way,
        // serverContent must not change.
        QCOMPARE(cluster.Psql(sql, output, QStringLiteral("Orlin"), QStringLiteral("KWP5081926ZEM")), allowed);
        if (!allowed)
            QVERIFY2(output.contains(QLatin1String("permission denied")) || output.contains(QLatin1String("read-only")),
                     qPrintable(output));
        QCOMPARE(serverContent(), before);
    }

    // Sets a new password for the desks' role through standard input, then checks where it ends up
    // and that later publications keep it.
    void readerPassword()
    {
        // Quotes, a space, non-ASCII text and a dollar sign test how the tool quotes the password
        // when it sends it to the server.
        const QString password = QStringLiteral("n3w'pa\"ss 工时$");
        const TRan ran = publishShipped({QStringLiteral("--reader-password-stdin")}, password.toUtf8() + '\n');
        QCOMPARE(ran.code, 0);
        // The password must not be echoed on either stream.
        QVERIFY(!ran.out.contains(password) && !ran.err.contains(password));
        QString output;
        QVERIFY2(cluster.Psql(QStringLiteral("SELECT 1;"), output, QStringLiteral("Orlin"), password), qPrintable(output));
        QVERIFY(!cluster.Psql(QStringLiteral("SELECT 1;"), output, QStringLiteral("Orlin"), QStringLiteral("KWP5081926ZEM")));
        // Stored only as a verifier, and nowhere in the published tables.
        QVERIFY(cluster.PsqlOrDie(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = 'Orlin';"))
                    .startsWith(QLatin1String("SCRAM-SHA-256$4096:")));
        // arg fills %1 and leaves the outer % signs as LIKE wildcards, giving '%pa"ss%', which is
        // matched against the whole text of each record row.
        QCOMPARE(cluster.PsqlOrDie(QStringLiteral("SELECT count(*) FROM tarquill_publication t WHERE CAST(t AS text) LIKE '%%1%';")
                                       .arg(QStringLiteral("pa\"ss"))),
                 QStringLiteral("0"));
        // Publishing again keeps the password the desks were given.
        QCOMPARE(publishShipped().code, 0);
        QVERIFY2(cluster.Psql(QStringLiteral("SELECT 1;"), output, QStringLiteral("Orlin"), password), qPrintable(output));
        // Sets the password back to the one readerRights used, so the role is left as the other
        // slots expect.
        QCOMPARE(publishShipped({QStringLiteral("--reader-password-stdin")}, "KWP5081926ZEM\n").code, 0);
        QVERIFY2(cluster.Psql(QStringLiteral("SELECT 1;"), output, QStringLiteral("Orlin"), QStringLiteral("KWP5081926ZEM")),
                 qPrintable(output));
    }

    // Bad files, data sources and command lines change nothing on the server.
    void refused_data()
    {
        // Rows whose arguments contain "FROM" have it replaced by a copy of the shipped file
        // changed by statements; code 1 is a failure at the file or the server, and code 2 a bad
        // command line.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("statements"); // for a copy of the shipped file given as FROM
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QStringList none;
        QTest::newRow("no such file") << QStringList{"--from", "/nonexistent/data.mdb", "--dsn", "Admin"} << none << 1
                                      << "找不到数据库文件“/nonexistent/data.mdb”";
        QTest::newRow("text in a number column")
            << QStringList{"--from", "FROM", "--dsn", "Admin"}
            << QStringList{"UPDATE \"车外圆\" SET \"25\" = 'abc' WHERE rowid = 2"} << 1
            << "表“车外圆”第 2 行“25”列：数值列中有文本“abc”";
        QTest::newRow("row-order column in the source")
            << QStringList{"--from", "FROM", "--dsn", "Admin"}
            << QStringList{"ALTER TABLE \"注释\" ADD COLUMN tarquill_row REAL"} << 1
            << "表“注释”有列“tarquill_row”";
        QTest::newRow("unknown data source") << QStringList{"--from", TARQUILL_SHIPPED_DB, "--dsn", "Nowhere"} << none << 1
                                             << "无法通过数据源“Nowhere”连接数据库";
        QTest::newRow("wrong administrator password")
            << QStringList{"--from", TARQUILL_SHIPPED_DB, "--dsn", "BadPassword"} << none << 1
            << "password authentication failed";
        QTest::newRow("not a PostgreSQL server") << QStringList{"--from", TARQUILL_SHIPPED_DB, "--dsn", "Embedded"} << none
                                                 << 1 << "数据源“Embedded”后面不是 PostgreSQL 服务器";
        QTest::newRow("connection string as a name")
            << QStringList{"--from", TARQUILL_SHIPPED_DB, "--dsn", "DSN=Admin;UID=x"} << none << 1 << "数据源名称“DSN=Admin;UID=x”无效";
        QTest::newRow("no data source") << QStringList{"--from", TARQUILL_SHIPPED_DB} << none << 2 << "missing '--dsn'";
        QTest::newRow("no file") << QStringList{"--dsn", "Admin"} << none << 2 << "missing '--from'";
        QTest::newRow("unknown option") << QStringList{"--from", TARQUILL_SHIPPED_DB, "--dsn", "Admin", "--force"} << none
                                        << 2 << "unknown argument '--force'";
    }
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, statements);
        QFETCH(int, code);
        QFETCH(QString, message);
        // The added data sources remain in the cluster's ODBC ini for the rest of the run; adding
        // them only at the first data row keeps duplicate sections out of the file.
        static bool once = false;
        if (!once) {
            once = true;
            // BadPassword is the administrator account with a wrong password, so the connection
            // reaches the server and login fails.
            cluster.AddDataSource(QStringLiteral("BadPassword"), TPgCluster::kAdmin, QStringLiteral("wrong"));
            QFile ini(cluster.OdbcIni());
            QVERIFY(ini.open(QIODevice::Append));
            // Embedded points a SQLite3 ODBC driver at a file in dir, so the connection succeeds
            // but the server behind it is not PostgreSQL.
            ini.write("[Embedded]\nDriver=SQLite3\nDatabase=" + QFile::encodeName(dir.filePath("embedded.mdb")) + "\n\n");
        }
        const QString before = serverContent();
        const QString count = publicationCount();
        const int from = args.indexOf(QStringLiteral("FROM"));
        if (from >= 0)
            args[from] = sourceCopy(QStringLiteral("bad.mdb"), statements);
        // Only the Embedded row loads the foreign driver, so only that run has leak detection
        // turned off.
        const TRan ran = publish(args, args.contains(QStringLiteral("Embedded")));
        QCOMPARE(ran.code, code);
        QVERIFY2(ran.err.contains(message), qPrintable(ran.err));
        // No refused run may change any table or add a record.
        QCOMPARE(serverContent(), before);
        QCOMPARE(publicationCount(), count);
    }

    // A publication stopped after every table was replaced, before it
    // committed: the server keeps the old standards whole.
    void interrupted_data()
    {
        // Each row stops the publication a different way while it is blocked at the same point.
        QTest::addColumn<bool>("killProcess"); // else the server drops the connection
        QTest::newRow("publishing tool killed") << true;
        QTest::newRow("connection dropped") << false;
    }
    void interrupted()
    {
        QFETCH(bool, killProcess);
        const QString before = serverContent();
        const QString count = publicationCount();
        // A figure of its own for each row, unlike whatever the server holds.
        const QString figure = killProcess ? QStringLiteral("99") : QStringLiteral("98");
        const QString changed =
            sourceCopy(QStringLiteral("changed.mdb"), {QStringLiteral("UPDATE \"车外圆\" SET \"10\" = %1").arg(figure)});

        // The record is written last; holding it holds the publication there.
        QProcess holder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), TPgCluster::kAdminPassword);
        holder.setProcessEnvironment(env);
        holder.start(cluster.Bin(QStringLiteral("psql")), {"-h", "127.0.0.1", "-p", QString::number(cluster.Port()), "-U",
                                              TPgCluster::kAdmin, "-d", TPgCluster::kDatabase, "-X", "-q", "-A", "-t"});
        QVERIFY(holder.waitForStarted(-1));
        holder.write("BEGIN; LOCK TABLE tarquill_publication IN ACCESS EXCLUSIVE MODE;\n");
        const QString locks = QStringLiteral("SELECT count(*) FROM pg_locks WHERE %1 AND relation = "
                                             "'tarquill_publication'::regclass;");
        // Waits up to a minute until the holder's lock is granted, which shows up as one granted
        // lock on the record table.
        QTRY_VERIFY_WITH_TIMEOUT(cluster.PsqlOrDie(locks.arg(QStringLiteral("granted"))) == QLatin1String("1"), 60000);

        QProcess publisher;
        publisher.start(QStringLiteral(TARQUILL_PUBLISH_EXE), {"--from", changed, "--dsn", "Admin"});
        QVERIFY(publisher.waitForStarted(-1));
        // The one lock not granted is the publisher's attempt to write the record; writing it
        // comes after the tables are replaced, so this waits until the publisher blocks there.
        QTRY_VERIFY_WITH_TIMEOUT(cluster.PsqlOrDie(locks.arg(QStringLiteral("NOT granted"))) == QLatin1String("1"), 120000);
        // Every table is replaced by now, inside the open transaction.
        if (killProcess) {
            publisher.kill();
        } else {
            // Ends the blocked backend on the server, so the publisher sees its connection drop,
            // not a kill of its own process.
            cluster.PsqlOrDie(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_locks WHERE NOT granted AND "
                                             "relation = 'tarquill_publication'::regclass;"));
        }
        QVERIFY(publisher.waitForFinished(-1));
        if (killProcess) {
            QCOMPARE(publisher.exitStatus(), QProcess::CrashExit);
        } else {
            const QString err = QString::fromUtf8(publisher.readAllStandardError());
            // After a dropped connection the tool must exit with code 1 and say that the standards
            // on the server were not changed.
            QVERIFY2(publisher.exitCode() == 1 && err.contains(QStringLiteral("服务器上的标准未变")), qPrintable(err));
        }
        // ROLLBACK releases the lock; closing the write channel lets psql reach end of input and
        // exit.
        holder.write("ROLLBACK;\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(-1));

        QCOMPARE(serverContent(), before);
        QCOMPARE(publicationCount(), count);
        // Neither the content hash, the record count nor the cell itself may show the figure of
        // the aborted run.
        QVERIFY(cluster.PsqlOrDie(QStringLiteral("SELECT \"10\" FROM \"车外圆\" WHERE tarquill_row = 1;")) != figure);
        // And the next publication goes through.
        QCOMPARE(publish({"--from", changed, "--dsn", "Admin"}).code, 0);
        QCOMPARE(cluster.PsqlOrDie(QStringLiteral("SELECT \"10\" FROM \"车外圆\" WHERE tarquill_row = 1;")), figure);
    }
};

// The class is declared in this file, so the moc output for its Q_OBJECT is included here.
QTEST_GUILESS_MAIN(TestPublish)
#include "tst_publish.moc"
