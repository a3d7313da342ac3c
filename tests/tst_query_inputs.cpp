#include "support/FixtureDb.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

// tarquill-query, run as a user runs it, on inputs that are not what they
// should be: batch lines too long or ended the old Mac way, files that are
// no regular files or too large, values with blanks around them, coefficients
// the tables lack and errors that span lines. The database: items 1 "车外圆"
// (a grid), 2 a name with a line break and no table, 13 "车螺纹"; the three
// coefficient tables and a factor of 1.2 for 车.
class TestQueryInputs : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString db, config;

    // A run that does not end within two minutes hangs: it is stopped and
    // reported, never waited for.
    static TRan run(const QStringList &args, const QByteArray &input = {})
    {
        TRunOptions options;
        options.input = input;
        options.finishTimeout = 120000;
        TRan ran = RunProgram(QStringLiteral(TARQUILL_QUERY_EXE), args, options);
        if (!ran.finished)
            ran.err = QStringLiteral("hangs");
        return ran;
    }

    TRan query(const QStringList &args, const QByteArray &input = {}) const
    {
        QStringList prefix;
        if (!args.contains(QStringLiteral("--db")))
            prefix << "--db" << db;
        if (!args.contains(QStringLiteral("--config")))
            prefix << "--config" << config;
        return run(prefix + args, input);
    }

    static void writeText(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    // The largest resident size of any child waited for so far, in KiB.
    static long childrenPeakKiB()
    {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return usage.ru_maxrss;
    }

    // A row whose fields are padded with blanks to bytes bytes; the last
    // field is in1.
    static QByteArray paddedRow(qsizetype bytes, const QByteArray &in1)
    {
        const QByteArray head = QByteArray("车,1,25,碳钢,");
        return head + QByteArray(bytes - head.size() - in1.size(), ' ') + in1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = dir.filePath(QStringLiteral("data.mdb"));
        config = dir.filePath(QStringLiteral("config.ini"));
        QStringList items;
        for (int i = 1; i <= 13; ++i)
            items << QStringLiteral("(%1, '%2')").arg(i).arg(i == 1 ? QStringLiteral("车外圆")
                                                            : i == 2 ? QStringLiteral("工步' || char(10) || '2")
                                                            : i == 13 ? QStringLiteral("车螺纹")
                                                                      : QStringLiteral("工步%1").arg(i));
        const QStringList statements{
            "CREATE TABLE \"车\" (\"序号\" INTEGER, \"工步\" TEXT)",
            "INSERT INTO \"车\" VALUES " + items.join(','),
            "CREATE TABLE \"车外圆\" (D REAL, \"10\" REAL, \"20\" REAL, \"30\" REAL)",
            "INSERT INTO \"车外圆\" VALUES (10, 1, 2, 3), (20, 2, NULL, 6), (40, 4, 8, 12)",
            "CREATE TABLE \"车螺纹\" (D REAL, \"10\" REAL, \"20\" REAL)",
            "INSERT INTO \"车螺纹\" VALUES (10, 2, 4), (20, 4, 8)",
            "CREATE TABLE \"材料系数\" (\"工艺\" TEXT, \"材料\" TEXT, \"系数\" REAL)",
            "INSERT INTO \"材料系数\" VALUES ('车', '45钢', 0.1), ('车', '碳钢', 0), ('铣', '铸铁', -0.1)",
            "CREATE TABLE \"粗糙度系数\" (\"粗糙度\" TEXT, \"系数\" REAL)",
            "INSERT INTO \"粗糙度系数\" VALUES ('3.2', 0), ('1.6', 0.2)",
            "CREATE TABLE \"车螺纹系数\" (\"螺纹\" TEXT, \"系数\" REAL)",
            "INSERT INTO \"车螺纹系数\" VALUES ('普通螺纹', 0), ('梯形螺纹', 0.5)",
        };
        QString error;
        QVERIFY2(RunSqlStatements(db, statements, error, {.connection = QStringLiteral("build")}), qPrintable(error));
        // DBdata=1: the file is not sealed.
        writeText(config, "[config]\nDBdata=1\n车=1.2\n");
    }

    // Every line one row, whatever its length and line end: a line over
    // 65536 bytes gets one error with its own number, nothing of it is
    // answered, and the lines after it keep their numbers.
    void batchLines_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<int>("code");

        const QByteArray head("process,item,in3,material,in1\n");
        const QByteArray answerHead("process,item,in3,material,in1,minutes,error\n");
        // 15 at the end: 车外圆 at D 15, column 25 gives 3.75, × 1.2.
        QTest::newRow("65537 bytes with 50 at the end")
            << head + paddedRow(65537, "50") + "\n车,1,15\n"
            << answerHead + ",,,,,,第 2 行超过 65536 字节\n车,1,15,,,,第 3 行有 3 个字段，表头有 5 个\n" << 1;
        QTest::newRow("65536 bytes is a row") << head + paddedRow(65536, "15") + "\n车,1,15\n"
                                              << answerHead + paddedRow(65536, "15") + ",4.5,\n"
                                                 "车,1,15,,,,第 3 行有 3 个字段，表头有 5 个\n"
                                              << 1;
        // Lines around the sizes the reader takes at a time, each line end.
        const QList<qsizetype> lengths{16383, 16384, 16385, 32767, 32768, 65535, 65536};
        for (const char *end : {"\n", "\r\n", "\r"}) {
            const QByteArray e(end);
            QByteArray input = QByteArray(head).replace('\n', e);
            QByteArray out = answerHead;
            for (qsizetype n : lengths) {
                input += paddedRow(n, "15") + e;
                out += paddedRow(n, "15") + ",4.5,\n";
            }
            input += paddedRow(65537, "15") + e + paddedRow(70000, "15") + e + "车,1" + e;
            out += ",,,,,,第 9 行超过 65536 字节\n,,,,,,第 10 行超过 65536 字节\n"
                   "车,1,,,,,第 11 行有 2 个字段，表头有 5 个\n";
            QTest::addRow("long lines, line end %s", e == "\n" ? "LF" : e == "\r" ? "CR" : "CRLF") << input << out << 1;
        }
        QTest::newRow("CR line ends") << QByteArray("process,item,in1,in3,material\r车,1,15,25,碳钢\r车,1,10,10,碳钢\r")
                                      << QByteArray("process,item,in1,in3,material,minutes,error\n"
                                                    "车,1,15,25,碳钢,4.5,\n车,1,10,10,碳钢,1.2,\n")
                                      << 0;
        QTest::newRow("CR, CRLF and LF mixed, empty lines counted")
            << QByteArray("process,item,in1,in3,material\r\n车,1,15,25,碳钢\r\r\n\n车,1\r车,1,10,10,碳钢")
            << QByteArray("process,item,in1,in3,material,minutes,error\n车,1,15,25,碳钢,4.5,\n"
                          "车,1,,,,,第 5 行有 2 个字段，表头有 5 个\n车,1,10,10,碳钢,1.2,\n")
            << 1;
        QTest::newRow("quoted field across a CR is no row")
            << QByteArray("process,item,in1,in3,material\r车,1,\"15\r\",25,碳钢\r车,1,10,10,碳钢\r")
            << QByteArray("process,item,in1,in3,material,minutes,error\n,,,,,,第 2 行的引号没有结束\n"
                          ",,,,,,第 3 行的引号没有结束\n车,1,10,10,碳钢,1.2,\n")
            << 1;
    }
    void batchLines()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, out);
        QFETCH(int, code);
        const QString batch = dir.filePath(QStringLiteral("lines.csv"));
        writeText(batch, input);
        const TRan ran = query({"--batch", batch});
        QCOMPARE(ran.out.toUtf8(), out);
        QCOMPARE(ran.code, code);
    }

    // A line of 50 MB is one error, read in pieces: the tool's peak memory
    // is that of a small batch.
    void fiftyMegabyteLine()
    {
        const QString batch = dir.filePath(QStringLiteral("huge.csv"));
        const QString small = dir.filePath(QStringLiteral("small.csv"));
        writeText(small, "process,item,in3,material,in1\n" + paddedRow(100, "15") + "\n车,1,15\n");
        {
            QFile f(batch);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("process,item,in3,material,in1\n车,1,25,碳钢,");
            const QByteArray blanks(1024 * 1024, ' ');
            for (int i = 0; i < 50; ++i)
                QCOMPARE(f.write(blanks), blanks.size());
            f.write("50\n车,1,15\n");
        }
        QCOMPARE(query({"--batch", small}).code, 1);
        const long before = childrenPeakKiB();
        const TRan ran = query({"--batch", batch});
        QCOMPARE(ran.code, 1);
        QCOMPARE(ran.out, QStringLiteral("process,item,in3,material,in1,minutes,error\n,,,,,,第 2 行超过 65536 字节\n"
                                         "车,1,15,,,,第 3 行有 3 个字段，表头有 5 个\n"));
        const long grown = childrenPeakKiB() - before;
        QVERIFY2(grown < 16 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 KiB").arg(grown)));
    }

    // What --db and --config name must be a regular file of a sensible
    // size: a FIFO or a device is refused at once, never read.
    void inputFiles_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // %1: the file
        QTest::newRow("database /dev/zero") << "--db" << "/dev/zero" << "无法读取数据库文件“%1”：它不是普通文件";
        QTest::newRow("database FIFO") << "--db" << "fifo" << "无法读取数据库文件“%1”：它不是普通文件";
        QTest::newRow("database folder") << "--db" << "folder" << "无法读取数据库文件“%1”：它不是普通文件";
        QTest::newRow("database over 128 MiB") << "--db" << "large" << "无法读取数据库文件“%1”：文件有 134217729 字节，超过上限 134217728 字节";
        QTest::newRow("config /dev/zero") << "--config" << "/dev/zero" << "配置文件“%1”无法使用：它不是普通文件";
        QTest::newRow("config FIFO") << "--config" << "fifo" << "配置文件“%1”无法使用：它不是普通文件";
        QTest::newRow("config over 1 MiB") << "--config" << "large" << "配置文件“%1”无法使用：文件有 1048577 字节，超过上限 1048576 字节";
    }
    void inputFiles()
    {
        QFETCH(QString, option);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir files;
        QVERIFY(files.isValid());
        QString path = kind;
        if (kind == QLatin1String("fifo")) {
            path = files.filePath(QStringLiteral("fifo"));
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            path = files.path();
        } else if (kind == QLatin1String("large")) {
            path = files.filePath(QStringLiteral("large"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (option == QLatin1String("--db")) {
                // Sparse: the size without the disk.
                QVERIFY(f.resize(128LL * 1024 * 1024 + 1));
            } else {
                f.write("[config]\nDBdata=1\n");
                f.write(QByteArray(1024 * 1024 + 1 - f.size(), ';'));
            }
        }
        const QStringList single{option, path, "--process", "车", "--item", "1", "--in1", "15", "--in3", "25",
                                 "--material", "碳钢"};
        const TRan ran = query(single);
        QCOMPARE(ran.err, message.arg(path) + QLatin1Char('\n'));
        QCOMPARE(ran.code, 1);
        QCOMPARE(ran.out, QString());
        // A batch says it once, before any row.
        const TRan batch = query({option, path, "--batch", "-"}, "process,item,in1,in3,material\n车,1,15,25,碳钢\n");
        QCOMPARE(batch.err, message.arg(path) + QLatin1Char('\n'));
        QCOMPARE(batch.code, 1);
    }

    // Blanks around an option's value are no part of it, as in a batch; a
    // coefficient the tables lack is named with its table.
    void values_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QStringList item1{"--process", "车", "--item", "1", "--in1", "15", "--in3", "25"};
        // Base 4.5 × (1 + 0.1 + 0.2 + 0.5) × 1.2.
        QTest::newRow("blanks around every text option")
            << QStringList{"--process", " 车 ", "--item", " 车螺纹\t", "--in1", " 15", "--in3", "15 ", "--material", " 45钢 ",
                           "--roughness", " 1.6 ", "--thread", " 梯形螺纹 ", "--angle", " 19 "}
            << 0 << "9.72\n" << "";
        QTest::newRow("roughness not in its table")
            << item1 + QStringList{"--material", "碳钢", "--roughness", "1.60"} << 1 << ""
            << "粗糙度“1.60”不在表“粗糙度系数”中，请选择加工粗糙度！\n";
        QTest::newRow("material of another process")
            << item1 + QStringList{"--material", "铸铁"} << 1 << ""
            << "工种“车”的材料“铸铁”不在表“材料系数”中，请选择加工材料！\n";
        QTest::newRow("thread type not in its table")
            << QStringList{"--process", "车", "--item", "车螺纹", "--in1", "15", "--in3", "15", "--material", "碳钢",
                           "--thread", "锯齿螺纹"}
            << 1 << "" << "螺纹类型“锯齿螺纹”不在表“车螺纹系数”中，请选择螺纹类型！\n";
        QTest::newRow("no material chosen") << item1 << 1 << "" << "请选择加工材料！\n";
        QTest::newRow("blank material is none") << item1 + QStringList{"--material", "  "} << 1 << ""
                                                << "请选择加工材料！\n";
    }
    void values()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const TRan ran = query(args);
        QCOMPARE(ran.err, err);
        QCOMPARE(ran.out, out);
        QCOMPARE(ran.code, code);
    }

    // An error with a line break in it (here a work item's name from the
    // database) stays on its row's line: the answer reads back as a batch
    // and gives itself again.
    void errorsKeepToTheirLine()
    {
        const QByteArray input("process,item,in1,in3,material\n车,2,15,25,碳钢\n车,1,15,25,碳钢\n");
        const QByteArray answer("process,item,in1,in3,material,minutes,error\n"
                                "车,2,15,25,碳钢,,标准数据库有误：没有表“工步 2”\n车,1,15,25,碳钢,4.5,\n");
        const TRan first = query({"--batch", "-"}, input);
        QCOMPARE(first.code, 1);
        QCOMPARE(first.out.toUtf8(), answer);
        const TRan again = query({"--batch", "-"}, answer);
        QCOMPARE(again.code, 1);
        QCOMPARE(again.out.toUtf8(), answer);
        // The whole message, line break and all, where a user reads it.
        const TRan single = query({"--process", "车", "--item", "2", "--in1", "15", "--in3", "25", "--material", "碳钢"});
        QCOMPARE(single.err, QStringLiteral("标准数据库有误：没有表“工步\n2”\n"));
    }
};

QTEST_GUILESS_MAIN(TestQueryInputs)
#include "tst_query_inputs.moc"
