/*
 * Runs the publishing tool through TPgCluster::Publish on a cluster where initTestCase has already
 * published the shipped file once, so the record tables and the desks' role exist. The
 * readerPassword field follows the role's current password across slots: passwordFromStandardInput
 * updates it after each successful run, and refused and noTemporaryTables log in with it, so these
 * slots depend on running in declaration order. Refusals are checked by comparing the record count
 * and one hash over all stored row hashes before and after the run.
 */
#include "support/FixtureDb.h"
#include "support/PgCluster.h"
#include "support/ProgramRun.h"

#include <QTemporaryDir>
#include <QTest>

// What tarquill-publish keeps out, on a throwaway PostgreSQL cluster: the
// desks' password anywhere but standard input, temporary tables for the
// desks' role, and source tables named like the publication's own.
class TestPublishGuards : public QObject
{
    Q_OBJECT

    TPgCluster cluster;
    QTemporaryDir dir;
    // The last data row of passwordFromStandardInput sets this back to its starting value.
    QString readerPassword = QStringLiteral("KWP5081926ZEM"); // what Orlin logs in with right now

    // from defaults to the shipped file; options.input is always set, and stays empty when no
    // input is given.
    static TRan publish(const QStringList &more, const QByteArray &input = {}, const QString &from = TARQUILL_SHIPPED_DB)
    {
        TRunOptions options;
        options.input = input;
        return TPgCluster::Publish(from, more, options);
    }

    // True only if the desks' role can log in with this password and run a query.
    bool readerLogsIn(const QString &password) const
    {
        QString output;
        return cluster.Psql(QStringLiteral("SELECT 1;"), output, QStringLiteral("Orlin"), password);
    }

    QString publications() const { return cluster.PsqlOrDie(QStringLiteral("SELECT count(*) FROM tarquill_publication;")); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QString error;
        QVERIFY2(cluster.StartWithAdminSource(error), qPrintable(error));
        const TRan first = publish({});
        QVERIFY2(first.code == 0, qPrintable(first.err));
        QVERIFY(readerLogsIn(readerPassword));
    }

    // The first line of standard input, without its line end, is the new
    // password; it shows nowhere in what the tool prints.
    void passwordFromStandardInput_data()
    {
        // The rows set different passwords one after another; the last one restores the starting
        // password for the later slots.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("password");
        QTest::newRow("line with LF") << QByteArray("n3w'pa\"ss 工时$\n") << QStringLiteral("n3w'pa\"ss 工时$");
        QTest::newRow("line with CRLF") << QByteArray("crlf-secret\r\n") << QStringLiteral("crlf-secret");
        // With no line end the whole input is the password, with its leading and trailing blanks.
        QTest::newRow("no line end") << QByteArray(" blanks kept ") << QStringLiteral(" blanks kept ");
        QTest::newRow("only the first line") << QByteArray("first-line\nsecond-line\n") << QStringLiteral("first-line");
        QTest::newRow("back to the default") << QByteArray("KWP5081926ZEM\n") << QStringLiteral("KWP5081926ZEM");
    }
    void passwordFromStandardInput()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, password);
        const QString before = readerPassword;
        const TRan ran = publish({QStringLiteral("--reader-password-stdin")}, input);
        QVERIFY2(ran.code == 0, qPrintable(ran.err));
        // Updated right after success, so later slots log in with the new password even if a check
        // below fails.
        readerPassword = password;
        QVERIFY(!ran.out.contains(password) && !ran.err.contains(password));
        QVERIFY(readerLogsIn(password));
        // The old password must stop working, except where a row sets the same password again.
        if (before != password)
            QVERIFY(!readerLogsIn(before));
    }

    // Refused before anything reaches the server: the standards, the record
    // and the desks' password stay as they were.
    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        // Non-empty statements give a sealed copy of the shipped file; code 2 covers the command
        // line and standard input, and code 1 covers a source table that clashes with a record
        // table.
        QTest::addColumn<QStringList>("statements"); // non-empty: publish a copy of the shipped file changed so
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message"); // %1: the file published
        const QStringList stdinOption{"--reader-password-stdin"};
        const QStringList none;
        QTest::newRow("password as an argument")
            << QStringList{"--reader-password", "argument-secret"} << QByteArray() << none << 2
            << "不再接受“--reader-password”：命令行上的密码在进程列表中人人可见，"
               "请用“--reader-password-stdin”从标准输入给出密码！";
        QTest::newRow("nothing on standard input") << stdinOption << QByteArray() << none << 2
                                                   << "标准输入的第一行没有密码（--reader-password-stdin）";
        QTest::newRow("empty first line") << stdinOption << QByteArray("\nsecond-line\n") << none << 2
                                          << "标准输入的第一行没有密码（--reader-password-stdin）";
        // One byte over the 1024-byte limit.
        QTest::newRow("line of 1025 bytes") << stdinOption << QByteArray(1025, 'x') + '\n' << none << 2
                                            << "标准输入中的密码超过 1024 字节（--reader-password-stdin）";
        QTest::newRow("not UTF-8") << stdinOption << QByteArray("\xb9\xa4\xca\xb1\n") << none << 2
                                   << "标准输入中的密码不是 UTF-8 文本（--reader-password-stdin）";
        // The upper-case name is refused too, so a name that differs only in case clashes as well.
        for (const char *table : {"tarquill_publication", "tarquill_published_row", "TARQUILL_PUBLICATION"}) {
            QTest::addRow("source table %s", table)
                << none << QByteArray()
                << QStringList{QStringLiteral("CREATE TABLE \"%1\" (\"工步\" TEXT)").arg(QLatin1String(table))} << 1
                << QStringLiteral("数据库“%1”中的表“%2”与服务器上的发布记录表同名，不能发布；请在源文件中给它改名")
                       .arg(QStringLiteral("%1"), QLatin1String(table));
        }
    }
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QStringList, statements);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString count = publications();
        const QString rows = cluster.PsqlOrDie(QStringLiteral("SELECT md5(string_agg(table_name || row_no || row_hash, "
                                                              "',' ORDER BY table_name, row_no)) FROM tarquill_published_row;"));
        QString from = QStringLiteral(TARQUILL_SHIPPED_DB);
        // The copy is written to the same path for each row, with true as the sealed flag.
        if (!statements.isEmpty())
            from = ShippedDatabaseCopy(dir.filePath(QStringLiteral("source.mdb")), statements, true);
        const TRan ran = publish(args, input, from);
        QCOMPARE(ran.code, code);
        if (message.contains(QLatin1String("%1")))
            message = message.arg(from);
        QVERIFY2(ran.err.contains(message), qPrintable(ran.err));
        // A password given as an argument must not be echoed even in the error.
        QVERIFY(!ran.err.contains(QLatin1String("argument-secret")));
        QCOMPARE(publications(), count);
        QCOMPARE(cluster.PsqlOrDie(QStringLiteral("SELECT md5(string_agg(table_name || row_no || row_hash, "
                                                  "',' ORDER BY table_name, row_no)) FROM tarquill_published_row;")),
                 rows);
        // The desks' password must be unchanged after every refusal.
        QVERIFY(readerLogsIn(readerPassword));
    }

    // PostgreSQL lets PUBLIC create temporary tables in every database;
    // after a publication the desks' role cannot, however it had the right,
    // and still reads the standards.
    void noTemporaryTables_data()
    {
        // The grant is run as the administrator before publishing, to give the desks' role the
        // TEMPORARY right.
        QTest::addColumn<QString>("before"); // run as the administrator before publishing
        QTest::newRow("PUBLIC's right") << QStringLiteral("GRANT TEMPORARY ON DATABASE standards TO PUBLIC;");
        QTest::newRow("granted by name") << QStringLiteral("GRANT TEMPORARY ON DATABASE standards TO \"Orlin\";");
    }
    void noTemporaryTables()
    {
        QFETCH(QString, before);
        cluster.PsqlOrDie(before);
        // has_database_privilege reports 't' while the role can create temporary tables and 'f'
        // once that right is gone.
        const QString temp = QStringLiteral("SELECT has_database_privilege('Orlin', 'standards', 'TEMPORARY');");
        QCOMPARE(cluster.PsqlOrDie(temp), QStringLiteral("t"));
        const TRan ran = publish({});
        QVERIFY2(ran.code == 0, qPrintable(ran.err));
        QCOMPARE(cluster.PsqlOrDie(temp), QStringLiteral("f"));
        QString output;
        // Turning off read-only first means the failure must come from the missing right, with a
        // permission denied message.
        QVERIFY(!cluster.Psql(QStringLiteral("SET default_transaction_read_only = off; CREATE TEMPORARY TABLE scratch (i int);"),
                              output, QStringLiteral("Orlin"), readerPassword));
        QVERIFY2(output.contains(QLatin1String("permission denied")), qPrintable(output));
        // Taking the right away must leave reading the standards working.
        QVERIFY2(cluster.Psql(QStringLiteral("SELECT count(*) FROM \"车外圆\";"), output, QStringLiteral("Orlin"),
                              readerPassword),
                 qPrintable(output));
    }

    // Held through another role, the right cannot be taken by the
    // publication: it fails, says what to do, and changes nothing.
    void temporaryTablesThroughAnotherRole()
    {
        // The desks' role gets TEMPORARY only through membership in shop_staff, which a revoke on
        // the role itself does not remove, so the publication fails with code 1, says what to do,
        // and adds no record. Revoking the membership lets the next publication succeed.
        cluster.PsqlOrDie(QStringLiteral("CREATE ROLE shop_staff NOLOGIN; GRANT TEMPORARY ON DATABASE standards TO "
                                         "shop_staff; GRANT shop_staff TO \"Orlin\";"));
        const QString count = publications();
        const TRan ran = publish({});
        QCOMPARE(ran.code, 1);
        QVERIFY2(ran.err.contains(QStringLiteral("无法收回它在数据库“standards”中建临时表的权限")), qPrintable(ran.err));
        QVERIFY2(ran.err.contains(QStringLiteral("什么也没有发布")), qPrintable(ran.err));
        QCOMPARE(publications(), count);
        cluster.PsqlOrDie(QStringLiteral("REVOKE shop_staff FROM \"Orlin\";"));
        const TRan again = publish({});
        QVERIFY2(again.code == 0, qPrintable(again.err));
    }
};

QTEST_GUILESS_MAIN(TestPublishGuards)
#include "tst_publish_guards.moc"
