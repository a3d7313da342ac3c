#include "base/Settings.h"
#include "support/FixtureDb.h"
#include "support/PgCluster.h"
#include "support/ProgramRun.h"

#include "tools/QueryTool.h"
#include "base/Csv.h"
#include "base/Errors.h"
#include "platform/UnitCommon.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

// The program's data module on the shipped standards published to a
// throwaway PostgreSQL cluster, reached through the data source "Vemora"
// as the desks reach it: user "Orlin" with the password setting.
class TestServer : public QObject
{
    Q_OBJECT

    TPgCluster cluster;
    QTemporaryDir dir;
    QString config, batch, embedded;

    TRan queryBatch(const QStringList &source) const
    {
        return RunProgram(QStringLiteral(TARQUILL_QUERY_EXE), source + QStringList{"--config", config, "--batch", batch});
    }

    // A changed copy of the shipped database, sealed as the shipped one is.
    QString sourceCopy(const QString &name, const QStringList &statements)
    {
        return ShippedDatabaseCopy(dir.filePath(name), statements, true);
    }

    static TQueryRequest latheRequest()
    {
        TQueryRequest r;
        r.process = QStringLiteral("车");
        r.item = QStringLiteral("车外圆");
        r.inputs[0] = QStringLiteral("50");
        r.inputs[2] = QStringLiteral("120");
        r.material = QStringLiteral("合金钢");
        r.roughness = QStringLiteral("1.6");
        return r;
    }

    // Rows of the published tables moved on disk: the rows of "车" no
    // longer come back in source order without sorting.
    void verifyShuffled() const
    {
        QVERIFY(cluster.PsqlOrDie(QStringLiteral("SELECT string_agg(CAST(tarquill_row AS text), ',') FROM \"车\";"))
                != cluster.PsqlOrDie(QStringLiteral("SELECT string_agg(CAST(tarquill_row AS text), ',' ORDER BY "
                                                    "tarquill_row) FROM \"车\";")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QString error;
        QVERIFY2(cluster.StartWithAdminSource(error), qPrintable(error));
        cluster.AddDataSource(QStringLiteral("Vemora"));
        config = dir.filePath(QStringLiteral("config.ini"));
        QFile(config).open(QIODevice::WriteOnly);
        embedded = QStringLiteral(TARQUILL_SHIPPED_DB);
        const TRan published = TPgCluster::Publish(QStringLiteral(TARQUILL_SHIPPED_DB));
        QVERIFY2(published.code == 0, qPrintable(published.err));

        // Every work item of every process, plain and with every option.
        TQuerySession session(embedded, config);
        QStringList lines{"process,item,in1,in2,in3,in4,material,roughness,size-tolerance,form-tolerance,through-hole,angle"};
        for (const QString &process : QStringList{"车", "钳", "铣", "刨", "磨", "镗"}) {
            TdmData &dm = session.Data();
            dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"), QStringLiteral("工艺"), process);
            const QString material = dm.adoqData.AsString(QStringLiteral("材料"));
            dm.OpenQuery(QStringLiteral("*"), process);
            const int items = dm.adoqData.RecordCount();
            QVERIFY(items > 0);
            for (int i = 1; i <= items; ++i) {
                lines << QStringLiteral("%1,%2,50,30,120,10,%3,3.2,0,0,0,19").arg(process).arg(i).arg(material);
                lines << QStringLiteral("%1,%2,37.5,12.5,75,3,%3,1.6,1,1,1,30").arg(process).arg(i).arg(material);
                lines << QStringLiteral("%1,%2,900,2,4000,1,%3,0.8,0,1,0,19").arg(process).arg(i).arg(material);
            }
        }
        batch = dir.filePath(QStringLiteral("batch.csv"));
        QFile f(batch);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    }

    // The same text for every query through the server as from the file,
    // also after the server moved the rows on disk.
    void sameAnswersAsEmbedded_data()
    {
        QTest::addColumn<QString>("rearrange"); // run on every published table
        QTest::newRow("as published") << QString();
        QTest::newRow("every other row updated")
            << QStringLiteral("UPDATE %I SET tarquill_row = tarquill_row WHERE tarquill_row % 2 = 0");
        QTest::newRow("updated and VACUUM FULL")
            << QStringLiteral("UPDATE %I SET tarquill_row = tarquill_row WHERE tarquill_row % 3 = 0; VACUUM FULL %I");
        QTest::newRow("CLUSTER in reverse")
            << QStringLiteral("CREATE INDEX reverse_order ON %I (tarquill_row DESC); CLUSTER %I USING reverse_order; "
                              "DROP INDEX reverse_order");
    }
    void sameAnswersAsEmbedded()
    {
        QFETCH(QString, rearrange);
        if (!rearrange.isEmpty()) {
            // VACUUM and CLUSTER run outside a transaction block: one
            // statement per table, each on its own.
            const QString tables = cluster.PsqlOrDie(
                QStringLiteral("SELECT DISTINCT table_name FROM tarquill_published_row;"));
            QString script;
            for (const QString &t : tables.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                QString quoted = t;
                quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                script += QString(rearrange).replace(QStringLiteral("%I"), QLatin1Char('"') + quoted + QLatin1Char('"'))
                          + QStringLiteral(";\n");
            }
            cluster.PsqlOrDie(script);
            verifyShuffled();
        }
        const TRan file = queryBatch({QStringLiteral("--db"), embedded});
        const TRan server = queryBatch({QStringLiteral("--dsn"), QStringLiteral("Vemora")});
        // 1: some rows of the mix carry an error; both sides must agree.
        QVERIFY2(file.code == 0 || file.code == 1, qPrintable(file.err));
        QVERIFY2(server.code == file.code, qPrintable(server.err));
        // Most queries give a time: the comparison is not one of errors.
        QString error;
        const std::optional<QList<QStringList>> rows = ParseCsv(file.out, error);
        QVERIFY2(rows && rows->size() > 200, qPrintable(error));
        const qsizetype minutes = rows->first().indexOf(QStringLiteral("minutes"));
        QVERIFY(std::count_if(rows->cbegin(), rows->cend(), [&](const QStringList &r) { return !r.value(minutes).isEmpty(); })
                > rows->size() / 2);
        const QStringList a = file.out.split(QLatin1Char('\n')), b = server.out.split(QLatin1Char('\n'));
        QCOMPARE(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i)
            QCOMPARE(b.at(i), a.at(i));
    }

    // Tables the server holds in a shape the program cannot read give the
    // same message as the same fault in the file.
    void faultsAsInTheFile_data()
    {
        QTest::addColumn<QStringList>("server");
        QTest::addColumn<QStringList>("file");
        QTest::newRow("column missing") << QStringList{"ALTER TABLE \"车外圆\" DROP COLUMN \"D\";"}
                                        << QStringList{"ALTER TABLE \"车外圆\" DROP COLUMN \"D\""};
        QTest::newRow("text where a number belongs")
            << QStringList{"ALTER TABLE \"车外圆\" ALTER COLUMN \"200\" TYPE text;",
                           "UPDATE \"车外圆\" SET \"200\" = 'abc' WHERE \"D\" = 50;"}
            << QStringList{"UPDATE \"车外圆\" SET \"200\" = 'abc' WHERE \"D\" = 50"};
        QTest::newRow("table missing") << QStringList{"DROP TABLE \"材料系数\";"} << QStringList{"DROP TABLE \"材料系数\""};
    }
    void faultsAsInTheFile()
    {
        QFETCH(QStringList, server);
        QFETCH(QStringList, file);
        cluster.PsqlOrDie(server.join(QLatin1Char('\n')));
        const QString faulty = sourceCopy(QStringLiteral("faulty.mdb"), file);
        TQuerySession direct(faulty, config);
        TQuerySession throughServer(TQuerySession::DataSource{QStringLiteral("Vemora")}, config);
        const TQueryAnswer a = direct.Run(latheRequest(), false);
        const TQueryAnswer b = throughServer.Run(latheRequest(), false);
        QVERIFY(!a.ok);
        QVERIFY(!a.error.isEmpty());
        QCOMPARE(b.ok, a.ok);
        QCOMPARE(b.error, a.error);
        const TRan restored = TPgCluster::Publish(QStringLiteral(TARQUILL_SHIPPED_DB), {QStringLiteral("--replace-changes")});
        QVERIFY2(restored.code == 0, qPrintable(restored.err));
    }

    // As "Orlin" every query works and no material can be added or deleted.
    void readOnlyForTheDesks_data()
    {
        QTest::addColumn<bool>("add"); // else delete
        QTest::newRow("add a material") << true;
        QTest::newRow("delete a material") << false;
    }
    void readOnlyForTheDesks()
    {
        QFETCH(bool, add);
        const QString rows = QStringLiteral("SELECT count(*), md5(string_agg(CAST(t AS text), ',' ORDER BY tarquill_row)) "
                                            "FROM \"材料系数\" t;");
        const QString before = cluster.PsqlOrDie(rows);
        TSettings settings(config);
        TdmData dm;
        QVERIFY2(dm.DataModuleCreate(ProgramLogin(settings)), qPrintable(dm.ConnectionError()));
        QVERIFY(dm.OnServer());
        try {
            if (add) {
                dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"));
                dm.adoqData.Insert();
                dm.adoqData.SetFieldValue(QStringLiteral("材料"), QStringLiteral("钛合金"));
                dm.adoqData.SetFieldValue(QStringLiteral("系数"), 0.4);
                dm.adoqData.SetFieldValue(QStringLiteral("工艺"), QStringLiteral("车"));
                dm.adoqData.Post();
            } else {
                dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"), QStringLiteral("材料"),
                             QStringLiteral("合金钢"), QStringLiteral("工艺"), QStringLiteral("车"));
                QVERIFY(!dm.adoqData.IsEmpty());
                dm.adoqData.Delete();
            }
            QFAIL("the write went through");
        } catch (const TarquillError &e) {
            QCOMPARE(e.message(), QStringLiteral("标准数据在此服务器上只读，不能添加或删除材料！"));
        }
        QCOMPARE(cluster.PsqlOrDie(rows), before);
        // And queries still work on the same connection.
        TQueryRunner runner(dm, FactorsOf(settings));
        QVERIFY(runner.Run(latheRequest(), false).ok);
    }

    // A login with the right to write adds a material after the published
    // rows and deletes exactly that row; each write is seen at once.
    void writerAddsAndDeletes()
    {
        TdmData dm;
        QVERIFY(dm.DataModuleCreate(TDataSourceLogin{QStringLiteral("Admin"), QString(), QString(), QString()}));
        dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"), QStringLiteral("工艺"), QStringLiteral("车"));
        const int listed = dm.adoqData.RecordCount();
        dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"));
        const int all = dm.adoqData.RecordCount();
        dm.adoqData.Insert();
        dm.adoqData.SetFieldValue(QStringLiteral("材料"), QStringLiteral("合金钢"));
        dm.adoqData.SetFieldValue(QStringLiteral("系数"), 0.7);
        dm.adoqData.SetFieldValue(QStringLiteral("工艺"), QStringLiteral("车"));
        dm.adoqData.Post();
        QCOMPARE(cluster.PsqlOrDie(QStringLiteral("SELECT tarquill_row, \"系数\" FROM \"材料系数\" WHERE \"系数\" = 0.7;")),
                 QStringLiteral("%1|0.7").arg(all + 1));
        dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"), QStringLiteral("工艺"), QStringLiteral("车"));
        QCOMPARE(dm.adoqData.RecordCount(), listed + 1);
        // The first stored row of a material still wins.
        dm.OpenQuery(QStringLiteral("系数"), QStringLiteral("材料系数"), QStringLiteral("材料"), QStringLiteral("合金钢"),
                     QStringLiteral("工艺"), QStringLiteral("车"));
        QVERIFY(dm.adoqData.AsFloat(QStringLiteral("系数")) != 0.7);
        dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"), QStringLiteral("材料"), QStringLiteral("合金钢"),
                     QStringLiteral("工艺"), QStringLiteral("车"));
        QCOMPARE(dm.adoqData.RecordCount(), 2);
        dm.adoqData.Next();
        dm.adoqData.Delete();
        QCOMPARE(cluster.PsqlOrDie(QStringLiteral("SELECT count(*) FROM \"材料系数\";")), QString::number(all));
        QCOMPARE(TPgCluster::Publish(QStringLiteral(TARQUILL_SHIPPED_DB)).code, 0); // nothing changed since
    }

    // A running program sees a new publication at its next query, and
    // keeps what it read while the standards stay as they are.
    void seesNewPublication()
    {
        TQuerySession session(TQuerySession::DataSource{QStringLiteral("Vemora")}, config);
        const TQueryAnswer first = session.Run(latheRequest(), false);
        QVERIFY2(first.ok, qPrintable(first.error));

        // Changed behind the record's back (its trigger off): still the old
        // answer, read from what the program kept.
        cluster.PsqlOrDie(QStringLiteral("ALTER TABLE \"车外圆\" DISABLE TRIGGER tarquill_change; "
                                         "UPDATE \"车外圆\" SET \"100\" = \"100\" * 2; "
                                         "ALTER TABLE \"车外圆\" ENABLE TRIGGER tarquill_change;"));
        QCOMPARE(session.Run(latheRequest(), false).result, first.result);
        // Any write through the trigger, even of no row, tells the program
        // to read again.
        cluster.PsqlOrDie(QStringLiteral("UPDATE \"车外圆\" SET \"100\" = 0 WHERE false;"));
        const TQueryAnswer doubled = session.Run(latheRequest(), false);
        QVERIFY2(doubled.ok, qPrintable(doubled.error));
        QVERIFY(doubled.result != first.result);

        // A new publication with other figures, and the second lathe item
        // under another name with other figures too.
        TQueryRequest second = latheRequest();
        second.item = QStringLiteral("2");
        const QString secondName = session.StateFor(TProcess::Lathe, second).itemText;
        const TQueryAnswer secondBefore = session.Run(second, false);
        QVERIFY2(secondBefore.ok, qPrintable(secondBefore.error));
        const QString changed = sourceCopy(
            QStringLiteral("changed.mdb"),
            {"UPDATE \"车外圆\" SET \"100\" = \"100\" * 3, \"200\" = \"200\" * 3",
             QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1新\"").arg(secondName),
             QStringLiteral("UPDATE \"%1新\" SET \"100\" = \"100\" * 3, \"200\" = \"200\" * 3").arg(secondName),
             QStringLiteral("UPDATE \"车\" SET \"工步\" = '%1新' WHERE \"工步\" = '%1'").arg(secondName)});
        const TRan published = TPgCluster::Publish(changed, {QStringLiteral("--replace-changes")});
        QVERIFY2(published.code == 0, qPrintable(published.err));
        TQuerySession fromFile(changed, config);
        for (const TQueryRequest &request : {latheRequest(), second}) {
            const TQueryAnswer expected = fromFile.Run(request, false);
            QVERIFY2(expected.ok, qPrintable(expected.error));
            QCOMPARE(session.Run(request, false).result, expected.result);
        }
        QVERIFY(fromFile.Run(second, false).result != secondBefore.result);
        QCOMPARE(session.StateFor(TProcess::Lathe, second).itemText, secondName + QStringLiteral("新"));

        QCOMPARE(TPgCluster::Publish(QStringLiteral(TARQUILL_SHIPPED_DB), {QStringLiteral("--replace-changes")}).code, 0);
        QCOMPARE(session.Run(latheRequest(), false).result, first.result);
    }

    // The server stops under a running program: queries give the
    // connection error; once it is back the next query works.
    void serverStoppedAndRestarted_data()
    {
        QTest::addColumn<bool>("downAtStart");
        QTest::newRow("stopped while running") << false;
        QTest::newRow("down at start-up") << true;
    }
    void serverStoppedAndRestarted()
    {
        QFETCH(bool, downAtStart);
        TSettings settings(config);
        TdmData dm;
        TQueryRunner runner(dm, FactorsOf(settings));
        QString error;
        if (downAtStart) {
            QVERIFY2(cluster.Stop(error), qPrintable(error));
            QVERIFY(!dm.DataModuleCreate(ProgramLogin(settings)));
        } else {
            QVERIFY(dm.DataModuleCreate(ProgramLogin(settings)));
            const TQueryAnswer answer = runner.Run(latheRequest(), false);
            QVERIFY2(answer.ok, qPrintable(answer.error));
            QVERIFY2(cluster.Stop(error), qPrintable(error));
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            const TQueryAnswer down = runner.Run(latheRequest(), false);
            QVERIFY(!down.ok);
            QVERIFY2(down.error.startsWith(QStringLiteral("无法通过数据源“Vemora”连接数据库")), qPrintable(down.error));
            QVERIFY(!down.error.contains(QStringLiteral("KWP5081926ZEM")));
        }
        QVERIFY2(cluster.Restart(error), qPrintable(error));
        const TQueryAnswer back = runner.Run(latheRequest(), false);
        QVERIFY2(back.ok, qPrintable(back.error));
        TQuerySession direct(embedded, config);
        QCOMPARE(back.result, direct.Run(latheRequest(), false).result);
    }
};

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
