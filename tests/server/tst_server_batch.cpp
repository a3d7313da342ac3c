#include "support/FixtureDb.h"
#include "support/PgCluster.h"
#include "support/ProgramRun.h"

#include "base/Csv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A batch through the server reads one publication: a new one published
// while the batch runs reaches no row of it, not even the rows that read
// tables the batch had not needed yet; the next batch reads the new one.
class TestServerBatch : public QObject
{
    Q_OBJECT

    TPgCluster cluster;
    QTemporaryDir dir;
    QString config;

    static int publish(const QString &from)
    {
        const TRan ran = TPgCluster::Publish(from, {QStringLiteral("--replace-changes")});
        if (ran.code != 0)
            qWarning("%s", qPrintable(ran.err));
        return ran.code;
    }

    // The answers of a whole batch at once.
    QStringList batch(const QStringList &source, const QByteArray &rows)
    {
        const QString file = dir.filePath(QStringLiteral("rows.csv"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(file));
        f.write(rows);
        f.close();
        return RunProgram(QStringLiteral(TARQUILL_QUERY_EXE), source + QStringList{"--config", config, "--batch", file})
            .out.split(QLatin1Char('\n'));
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
        QCOMPARE(publish(QStringLiteral(TARQUILL_SHIPPED_DB)), 0);
    }

    void newPublicationInTheMiddle()
    {
        // The first half reads lathe tables only, the second half the first
        // milling and planing tables, which change in the new publication
        // along with a lathe one.
        const QByteArray header = "process,item,in1,in2,in3,in4,material,roughness\n";
        QByteArray first, second;
        for (int item = 1; item <= 15; ++item)
            first += QStringLiteral("车,%1,50,30,120,10,合金钢,3.2\n").arg(item).toUtf8();
        for (const char *sizes : {"50,30,120,10", "37.5,12.5,75,3", "250,60,900,5"}) {
            second += QStringLiteral("铣,1,%1,合金钢,1.6\n").arg(QLatin1String(sizes)).toUtf8();
            second += QStringLiteral("刨,1,%1,合金钢,1.6\n").arg(QLatin1String(sizes)).toUtf8();
        }
        const QStringList before = batch({"--db", TARQUILL_SHIPPED_DB}, header + first + second);
        const auto tripled = [](const char *table, const QStringList &columns) {
            QStringList sets;
            for (const QString &c : columns)
                sets << QStringLiteral("\"%1\" = \"%1\" * 3").arg(c);
            return QStringLiteral("UPDATE \"%1\" SET %2").arg(QString::fromUtf8(table), sets.join(QLatin1Char(',')));
        };
        const QString changed = ShippedDatabaseCopy(
            dir.filePath(QStringLiteral("changed.mdb")),
            {tripled("铣平面", {"20", "30", "50", "80", "100", "150", "200", "300"}),
             tripled("刨平面", {"50", "100", "150", "200", "300", "400", "500", "600", "800", "1000"}),
             tripled("车外圆", {"10", "25", "50", "100", "200", "300", "500", "1000"})},
            true);
        const QStringList after = batch({"--db", changed}, header + first + second);
        // Every row of the second half changes.
        const qsizetype firstLines = 1 + first.count('\n');
        for (qsizetype line = firstLines; line < firstLines + second.count('\n'); ++line)
            QVERIFY2(after.at(line) != before.at(line), qPrintable(before.at(line)));

        // The rows of the first half, answered one by one, then a new
        // publication, then the rest.
        QProcess tool;
        tool.start(QStringLiteral(TARQUILL_QUERY_EXE), {"--dsn", "Vemora", "--config", config, "--batch", "-"});
        QVERIFY(tool.waitForStarted(-1));
        tool.write(header + first);
        QByteArray answered;
        while (answered.count('\n') < firstLines && tool.waitForReadyRead(60000))
            answered += tool.readAllStandardOutput();
        QCOMPARE(answered.count('\n'), firstLines);
        QCOMPARE(publish(changed), 0);
        tool.write(second);
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(-1));
        answered += tool.readAllStandardOutput();
        QCOMPARE(QString::fromUtf8(answered).split(QLatin1Char('\n')), before);

        // The next batch reads the new publication.
        QCOMPARE(batch({"--dsn", "Vemora"}, header + first + second), after);
        QCOMPARE(publish(QStringLiteral(TARQUILL_SHIPPED_DB)), 0);
    }
};

QTEST_GUILESS_MAIN(TestServerBatch)
#include "tst_server_batch.moc"
