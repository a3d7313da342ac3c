/*
 * Checks, on a throwaway PostgreSQL cluster, what the role "Orlin" may do once a small source has
 * been published. initTestCase starts the cluster, writes a source file with two tables, adds a
 * table and a schema of the shop's own directly on the server, then publishes the source. Each row
 * of rights_data is one psql script that rights runs as "Orlin". An allowed script must succeed
 * and print exactly the expected text, and a refused one must fail with the named server error.
 * serverState is taken before and after every script, so a row also fails if anything on the
 * server changed.
 */
#include "support/FixtureDb.h"
#include "support/PgCluster.h"
#include "support/ProgramRun.h"

#include <QTemporaryDir>
#include <QTest>

// The desks' role "Orlin" as tarquill-publish leaves it on a throwaway
// cluster holding two small published tables, a table of the shop's own in
// the same schema and a schema of its own: every session starts read-only,
// turning that off gains no right to write, and nothing outside the
// published tables can be read or created.
class TestReaderRole : public QObject
{
    Q_OBJECT

    TPgCluster cluster;
    QTemporaryDir dir;

    // What a write would change: every table outside the system schemas,
    // and the published rows.
    QString serverState() const
    {
        // The five queries run as one script and their printed results are compared as a whole.
        // The md5 over rows ordered by tarquill_row changes if any single published value changes,
        // and the table and schema lists catch anything created.
        return cluster.PsqlOrDie(QStringLiteral(
            "SELECT string_agg(schemaname || '.' || tablename, ',' ORDER BY schemaname, tablename) FROM pg_tables "
            "WHERE schemaname NOT IN ('pg_catalog', 'information_schema');"
            "SELECT string_agg(nspname, ',' ORDER BY nspname) FROM pg_namespace;"
            "SELECT md5(string_agg(CAST(t AS text), ',' ORDER BY tarquill_row)) FROM \"材料系数\" t;"
            "SELECT md5(string_agg(CAST(t AS text), ',' ORDER BY tarquill_row)) FROM \"车外圆\" t;"
            "SELECT count(*) FROM shop.orders;"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QString error;
        // Every setup step stops the test case on failure, since each row of rights needs the
        // cluster and the publication.
        QVERIFY2(cluster.StartWithAdminSource(error), qPrintable(error));
        const QString source = dir.filePath(QStringLiteral("standards.mdb"));
        // The numeric column names "50" and "100" must be quoted. These rows give the expected
        // output of "read a standard": D=50 reads "100"=4 and D=100 reads 12, printed as
        // "50|4\n100|12".
        QVERIFY2(RunSqlStatements(source,
                                  {"CREATE TABLE 材料系数 (工艺 TEXT, 材料 TEXT, 系数 REAL)",
                                   "INSERT INTO 材料系数 VALUES ('车', '碳钢', 0), ('车', '合金钢', 0.2)",
                                   "CREATE TABLE 车外圆 (D REAL, \"50\" REAL, \"100\" REAL)",
                                   "INSERT INTO 车外圆 VALUES (50, 2, 4), (100, 6, 12)"},
                                  error),
                 qPrintable(error));
        // These are made on the server, not in the source, so they stay outside the publication
        // and the role must be denied them.
        cluster.PsqlOrDie(QStringLiteral("CREATE TABLE shop_notes (t text); INSERT INTO shop_notes VALUES ('keep');"
                                         "CREATE SCHEMA shop; CREATE TABLE shop.orders (n int); "
                                         "INSERT INTO shop.orders VALUES (1);"));
        const TRan published = TPgCluster::Publish(source);
        QVERIFY2(published.code == 0, qPrintable(published.err));
    }

    void rights_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("output"); // what psql prints when it is allowed
        QTest::addColumn<QString>("refusal"); // the server's error, when it is not
        const QString insert = QStringLiteral("INSERT INTO \"材料系数\" (\"工艺\", \"材料\", \"系数\") VALUES ('车', '钛合金', 0.4);");
        // Prefixed to writes to get past the read-only default, so the refusal then expected comes
        // from missing privileges.
        const QString off = QStringLiteral("SET default_transaction_read_only = off; ");
        QTest::newRow("read a standard") << "SELECT \"D\", \"100\" FROM \"车外圆\" ORDER BY tarquill_row;"
                                         << "50|4\n100|12" << "";
        QTest::newRow("read the publication record") << "SELECT count(*) FROM tarquill_publication;" << "1" << "";
        // Both the session default and the current transaction flag are expected to print "on",
        // one per line.
        QTest::newRow("every session starts read-only")
            << "SHOW default_transaction_read_only; SHOW transaction_read_only;" << "on\non" << "";
        // The first line of defence: the session itself refuses to write.
        QTest::newRow("write in a plain session") << insert << ""
                                                  << "cannot execute INSERT in a read-only transaction";
        // The same CREATE as "create in public", but without the prefix, so read-only mode refuses
        // it before any schema privilege is reached.
        QTest::newRow("create in a plain session") << "CREATE TABLE public.mine (i int);" << ""
                                                   << "cannot execute CREATE TABLE in a read-only transaction";
        // The second: read-only turned off, the role still has no right.
        QTest::newRow("read-only default turned off, then insert")
            << off + insert << "" << "permission denied for table 材料系数";
        QTest::newRow("read-write transaction, then insert")
            << "BEGIN; SET TRANSACTION READ WRITE; " + insert + " COMMIT;" << "" << "permission denied for table 材料系数";
        QTest::newRow("read-write transaction, then update a standard")
            << "BEGIN READ WRITE; UPDATE \"车外圆\" SET \"D\" = 0; COMMIT;" << "" << "permission denied for table 车外圆";
        QTest::newRow("read-only default turned off, then delete")
            << off + "DELETE FROM \"材料系数\";" << "" << "permission denied for table 材料系数";
        QTest::newRow("read-only default turned off, then change the record")
            << off + "UPDATE tarquill_publication SET changes = 0;" << "" << "permission denied for table tarquill_publication";
        // Nothing beside the published tables.
        QTest::newRow("create in public") << off + "CREATE TABLE public.mine (i int);" << ""
                                          << "permission denied for schema public";
        QTest::newRow("create in another schema") << off + "CREATE TABLE shop.mine (i int);" << ""
                                                  << "permission denied for schema shop";
        QTest::newRow("create a schema") << off + "CREATE SCHEMA mine;" << "" << "permission denied for database standards";
        QTest::newRow("read another schema") << "SELECT count(*) FROM shop.orders;" << ""
                                             << "permission denied for schema shop";
        QTest::newRow("read a table not published") << "SELECT count(*) FROM shop_notes;" << ""
                                                    << "permission denied for table shop_notes";
        // The publication record is readable, but the row hashes beside it are not.
        QTest::newRow("read the row hashes") << "SELECT count(*) FROM tarquill_published_row;" << ""
                                             << "permission denied for table tarquill_published_row";
    }
    void rights()
    {
        QFETCH(QString, sql);
        QFETCH(QString, output);
        QFETCH(QString, refusal);
        const QString before = serverState();
        QString said;
        // Runs as "Orlin" with its password. ran is false when psql fails, and said holds whatever
        // psql printed either way.
        const bool ran = cluster.Psql(sql, said, QStringLiteral("Orlin"), QStringLiteral("KWP5081926ZEM"));
        // An empty refusal marks a row that must be allowed.
        if (refusal.isEmpty()) {
            QVERIFY2(ran, qPrintable(said));
            QCOMPARE(said, output);
        } else {
            QVERIFY2(!ran, qPrintable(said));
            // psql prints server errors after "ERROR:" and two spaces. contains is used because
            // more lines may follow.
            QVERIFY2(said.contains(QStringLiteral("ERROR:  ") + refusal), qPrintable(said));
        }
        // Checked for allowed reads too, so no row may leave any change behind.
        QCOMPARE(serverState(), before);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReaderRole)
#include "tst_reader_role.moc"
