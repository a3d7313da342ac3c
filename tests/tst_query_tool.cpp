/*
 * Runs the built tarquill-query as a child process against a small SQLite database and a config
 * file, both made once in initTestCase, and checks its exit code, stdout and stderr. The
 * data-driven query test covers single queries, --explain, CSV batches read from stdin and the
 * tool's refusals; in these rows exit 0 means every answer was given, 1 means a query or batch row
 * was refused or failed, and 2 means a usage error. The other tests stop a running batch from
 * outside, write its output to /dev/full, feed it damaged files and read a sealed copy. All of
 * them rely on the db and config paths that initTestCase fills in first.
 */
#include "data/Seal.h"
#include "support/FixtureDb.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/types.h>

// The built tarquill-query, run as a user runs it, on a small lathe
// database: items 1 "车外圆" (a grid with one empty cell) and 13 "车螺纹"
// (a thread item, so the thread coefficient counts), the three coefficient
// tables and a factor of 1.2 for 车.
class TestQueryTool : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Set in initTestCase and shared by every test. The files live inside dir, so they last as
    // long as the test object.
    QString db, config;

    // Runs the program at the compile-time path TARQUILL_QUERY_EXE with the given bytes as stdin.
    // It returns the exit code and the captured stdout and stderr for comparison.
    static TRan run(const QStringList &args, const QByteArray &input = {})
    {
        return RunProgram(QStringLiteral(TARQUILL_QUERY_EXE), args, {.input = input});
    }

    // Returns an empty array when the file cannot be opened, so a missing file compares equal only
    // to another unreadable or empty one.
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A short write counts as failure too. qFatal stops the whole test run, because every test
    // after this depends on the file.
    static void writeText(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
    }

private slots:
    // Builds the shared fixture. A failure here fails the test case, and every test depends on
    // these two files.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = dir.filePath(QStringLiteral("data.mdb"));
        config = dir.filePath(QStringLiteral("config.ini"));
        QStringList items;
        // Items 2 to 12 are named 工步N and have no table of their own. The "database fault" rows
        // use this to hit a missing table on purpose.
        for (int i = 1; i <= 13; ++i)
            items << QStringLiteral("(%1, '%2')").arg(i).arg(i == 1 ? QStringLiteral("车外圆")
                                                            : i == 13 ? QStringLiteral("车螺纹")
                                                                      : QStringLiteral("工步%1").arg(i));
        QStringList statements{
            // Nonzero header bytes under the seal, so sealing changes the file.
            "PRAGMA application_id = 16909060",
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
        // Milling: 铣平面 first, the squares and hexagons thirteenth.
        QStringList milling{"('铣平面')"};
        // The 铣 table has no 序号 column, so an item given as a position counts rows in order: "1"
        // is 铣平面 and "13" is 卧铣四方、六方, as the batch rows show.
        for (int i = 2; i <= 12; ++i)
            milling << QStringLiteral("('铣%1')").arg(i);
        milling << "('卧铣四方、六方')";
        statements << "CREATE TABLE \"铣\" (\"工步\" TEXT)"
                   << "INSERT INTO \"铣\" VALUES " + milling.join(',')
                   << "CREATE TABLE \"铣平面\" (L REAL, \"10\" REAL)"
                   << "INSERT INTO \"铣平面\" VALUES (100, 2)"
                   << "CREATE TABLE \"卧铣四方、六方\" (\"面数\" REAL, \"宽度\" REAL, \"100\" REAL, \"200\" REAL)"
                   << "INSERT INTO \"卧铣四方、六方\" VALUES (4, 20, 5, 10), (4, 40, 10, 20), (6, 20, 7, 14), (6, 40, 14, 28)";
        QString error;
        QVERIFY2(RunSqlStatements(db, statements, error, {.connection = QStringLiteral("build")}), qPrintable(error));
        // Only 车 gets a factor. The 铣 rows come out without one, for example 铣平面 at L 100, column
        // 10: 2 × 0.9 = 1.8. DBdata=1 marks this database as not sealed, the opposite of the
        // sealedDatabase cases.
        writeText(config, "[config]\nDBdata=1\n车=1.2\n");
    }

    // Each row gives the arguments, the stdin bytes, the expected exit code and the expected
    // output. query adds --config and usually --db in front of the arguments.
    void query_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");        // the whole of stdout, unless outLines is given
        QTest::addColumn<QStringList>("outLines"); // pieces stdout must contain
        // The whole of stderr where the run succeeds or nothing is expected
        // there, else a piece of it.
        QTest::addColumn<QString>("err");

        // The first four entries pick process and item. The .mid(0, 4) rows keep just those and
        // give their own sizes.
        const QStringList item1{"--process", "车", "--item", "1", "--in1", "15", "--in3", "25"};
        // Base 3.75 (row 20 steps left past its empty cell), × (1 + 0.1 + 0.1) × 1.2.
        QTest::newRow("single query") << item1 + QStringList{"--material", "45钢", "--size-tolerance"} << QByteArray()
                                      << 0 << "5.4\n" << QStringList() << "";
        // Base 4.5 × (1 + 0.5) × 1.2: the thread item enables the thread type.
        QTest::newRow("thread item by name")
            << QStringList{"--process", "车", "--item", "车螺纹", "--in1", "15", "--in3", "15", "--material", "碳钢",
                           "--thread", "梯形螺纹"}
            << QByteArray() << 0 << "8.1\n" << QStringList() << "";
        // Without --size-tolerance the correction is 1.1, so 3.75 × 1.1 × 1.2 = 4.95. The lines
        // are checked as pieces because the full explanation holds further text.
        QTest::newRow("explain") << item1 + QStringList{"--material", "45钢", "--explain"} << QByteArray() << 0 << ""
                                 << QStringList{"4.95\n",
                                                "  直径 15 介于 10～20 之间，长度 25 介于 20～30 之间\n",
                                                "  直径 20 一行：长度 10 为 2，长度 30 为 6（长度 20 一格为空，改用 10）\n",
                                                "  沿直径：2.5 + (15 − 10) ÷ (20 − 10) × (5 − 2.5) = 3.75\n",
                                                "修正系数 1 + 0.1（45钢）+ 0（Ra 3.2）= 1.1\n",
                                                "工时系数（车）1.2\n",
                                                "单件工时 = 表值 × 修正系数 × 工时系数 = 3.75 × 1.1 × 1.2 = 4.95 → 4.95 分钟"}
                                 << "";
        // Output keeps every input row, with minutes or an error added. A row with no material is
        // refused. A row of 10, 10, 碳钢 reads cell 1 directly: 1 × 1 × 1.2 = 1.2. Any failed row
        // makes the whole batch exit 1.
        QTest::newRow("batch with a bad row")
            << QStringList{"--batch", "-"}
            << QByteArray("process,item,in1,in3,material\n车,1,15,25,45钢\n车,1,abc,25,碳钢\n"
                          "车,车外圆,\"1,5\",25,碳钢\n车,1,10,10,碳钢\n车,1,10,10,\n")
            << 1
            << "process,item,in1,in3,material,minutes,error\n车,1,15,25,45钢,4.95,\n"
               "车,1,abc,25,碳钢,,in1：“abc”不是有效的数字\n"
               "车,车外圆,\"1,5\",25,碳钢,,\"in1：“1,5”不是有效的数字\"\n车,1,10,10,碳钢,1.2,\n"
               "车,1,10,10,,,请选择加工材料！\n"
            << QStringList() << "";
        // A zero size is refused with exit 1, and nothing is printed on stdout.
        QTest::newRow("zero size refused") << item1.mid(0, 4) + QStringList{"--in1", "0", "--in3", "25", "--material", "碳钢"}
                                           << QByteArray() << 1 << "" << QStringList() << "加工尺寸不能为零！";
        // Row 40 read at column 25 gives 10, scaled to D 80: 20 × 1.2.
        QTest::newRow("outside the table is a notice")
            << item1.mid(0, 4) + QStringList{"--in1", "80", "--in3", "25", "--material", "碳钢"} << QByteArray() << 0
            << "24\n" << QStringList() << "注意：结果超出表的范围，是外推值（直径 80 超出“车外圆”表的 10～40），请核对尺寸\n";
        // Item 2 is 工步2, which has no table. With --explain, the raw SQLite message reaches
        // stdout, while stderr carries the translated one.
        QTest::newRow("database fault, raw text in the explanation")
            << QStringList{"--process", "车", "--item", "2", "--in1", "15", "--in3", "25", "--material", "碳钢",
                           "--explain"}
            << QByteArray() << 1 << "" << QStringList{"原始错误：no such table: 工步2"}
            << "标准数据库有误：没有表“工步2”";
        QTest::newRow("database fault without explanation")
            << QStringList{"--process", "车", "--item", "2", "--in1", "15", "--in3", "25", "--material", "碳钢"}
            << QByteArray() << 1 << "" << QStringList() << "标准数据库有误：没有表“工步2”\n";
        // The row brings its own --db, so query leaves out the fixture's path, and the empty name
        // is refused as a usage error, exit 2.
        QTest::newRow("empty database name refused") << QStringList{"--db", ""} + item1 << QByteArray() << 2 << ""
                                                     << QStringList() << "option '--db' needs a file name";
        // A batch: every line one row, answered or refused with its line.
        const QByteArray head("process,item,in1,in3,material\n");
        // A quote inside an unquoted field is taken as a literal character. It is echoed back with
        // CSV doubling, and the rows after it still parse: 15, 25, 碳钢 gives 3.75 × 1 × 1.2 = 4.5.
        QTest::newRow("batch: stray quotes stay in their rows")
            << QStringList{"--batch", "-"} << head + "车,1,1\"5,25,碳钢\n车,1,15,25,碳钢\n车,1,2\"0,25,碳钢\n" << 1
            << "process,item,in1,in3,material,minutes,error\n"
               "车,1,\"1\"\"5\",25,碳钢,,\"in1：“1\"\"5”不是有效的数字\"\n"
               "车,1,15,25,碳钢,4.5,\n"
               "车,1,\"2\"\"0\",25,碳钢,,\"in1：“2\"\"0”不是有效的数字\"\n"
            << QStringList() << "";
        QTest::newRow("batch: unmatched quote names its line")
            << QStringList{"--batch", "-"} << head + "车,1,\"15,25,碳钢\n车,1,15,25,碳钢\n" << 1
            << "process,item,in1,in3,material,minutes,error\n,,,,,,第 2 行的引号没有结束\n车,1,15,25,碳钢,4.5,\n"
            << QStringList() << "";
        QTest::newRow("batch: field count names its line")
            << QStringList{"--batch", "-"} << head + "\n车,1,15\n" << 1
            << "process,item,in1,in3,material,minutes,error\n车,1,15,,,,第 3 行有 3 个字段，表头有 5 个\n"
            << QStringList() << "";
        // CRLF endings, a blank line and a last line with no newline are all accepted. The fields
        // are trimmed for the lookup but echoed with their original spaces.
        QTest::newRow("batch: every field trimmed")
            << QStringList{"--batch", "-"} << head + "车, 1 , 15 ,25, 碳钢 \r\n\r\n车,1,10,10,碳钢" << 0
            << "process,item,in1,in3,material,minutes,error\n车, 1 , 15 ,25, 碳钢 ,4.5,\n车,1,10,10,碳钢,1.2,\n"
            << QStringList() << "";
        // Bytes that are not valid UTF-8 refuse only their own line, reported with empty fields.
        QTest::newRow("batch: not UTF-8 names its line")
            << QStringList{"--batch", "-"} << head + "\xb3\xb5,1,15,25,碳钢\n" << 1
            << "process,item,in1,in3,material,minutes,error\n,,,,,,第 2 行不是 UTF-8 文本\n" << QStringList() << "";
        // Past the table: the minutes, the notice in the row's error column,
        // and still an answered batch.
        QTest::newRow("batch: past the table is answered with its notice")
            << QStringList{"--batch", "-"} << head + "车,1,80,25,碳钢\n车,1,15,25,碳钢\n" << 0
            << "process,item,in1,in3,material,minutes,error\n"
               "车,1,80,25,碳钢,24,注意：结果超出表的范围，是外推值（直径 80 超出“车外圆”表的 10～40），请核对尺寸\n"
               "车,1,15,25,碳钢,4.5,\n"
            << QStringList() << "";
        // A batch with nothing but blank lines has no header. That is a usage error, exit 2, not a
        // failed row.
        QTest::newRow("batch: empty") << QStringList{"--batch", "-"} << QByteArray("\n\n") << 2 << ""
                                      << QStringList() << "the batch is empty";
        QTest::newRow("empty input is the window's notice")
            << QStringList{"--process", "车", "--item", "1", "--in1", "15"} << QByteArray() << 1 << ""
            << QStringList() << "请输入加工尺寸！";
        // Coefficients the tables lack: the window's messages, nothing computed.
        QTest::newRow("material prompt refused") << item1 << QByteArray() << 1 << "" << QStringList()
                                                 << "请选择加工材料！";
        // 铸铁 appears only under 铣 in 材料系数, so for 车 it is treated like no material at all.
        QTest::newRow("material of another process refused") << item1 + QStringList{"--material", "铸铁"}
                                                             << QByteArray() << 1 << "" << QStringList()
                                                             << "请选择加工材料！";
        // A roughness missing from 粗糙度系数 is refused; it is never interpolated.
        QTest::newRow("typed roughness refused")
            << item1 + QStringList{"--material", "碳钢", "--roughness", "1.0"} << QByteArray() << 1 << ""
            << QStringList() << "请选择加工粗糙度！";
        QTest::newRow("thread type refused on a thread item")
            << QStringList{"--process", "车", "--item", "车螺纹", "--in1", "15", "--in3", "15", "--material", "碳钢",
                           "--thread", "锯齿螺纹"}
            << QByteArray() << 1 << "" << QStringList() << "请选择螺纹类型！";
        QTest::newRow("unknown item name") << QStringList{"--process", "车", "--item", "车床", "--in1", "1"}
                                           << QByteArray() << 1 << "" << QStringList() << "工步“车床”不在“车”表中";
        // A number is read as a position in the process table, and 99 is past its 13 rows.
        QTest::newRow("position past the list") << QStringList{"--process", "车", "--item", "99", "--in1", "1"}
                                                << QByteArray() << 1 << "" << QStringList() << "没有第 99 项";
        QTest::newRow("unknown option") << item1 + QStringList{"--speed", "3"} << QByteArray() << 2 << ""
                                        << QStringList() << "Usage:";
        QTest::newRow("missing item") << QStringList{"--process", "车", "--in1", "1"} << QByteArray() << 2 << ""
                                      << QStringList() << "missing '--item'";
        QTest::newRow("bad process") << QStringList{"--process", "X", "--item", "1"} << QByteArray() << 2 << ""
                                     << QStringList() << "Usage:";
        QTest::newRow("bad angle") << item1 + QStringList{"--angle", "45"} << QByteArray() << 2 << ""
                                   << QStringList() << "Usage:";
        // Header problems stop the whole batch with exit 2 before any row is answered.
        QTest::newRow("bad batch header") << QStringList{"--batch", "-"} << QByteArray("process,item,in1,item\n")
                                          << 2 << "" << QStringList() << "column 'item' given twice";
        QTest::newRow("batch without item") << QStringList{"--batch", "-"} << QByteArray("process,in1\n车,1\n")
                                            << 2 << "" << QStringList() << "missing column 'item'";
        // Squares and hexagons: 面数 from --flats (四方 when not given), 宽度
        // from --in3, the length from --in1; 铸铁 −0.1.
        const QStringList flats{"--process", "铣", "--item", "卧铣四方、六方", "--material", "铸铁"};
        // 面数 4, width 25 at 100: 6.25 × 0.9 = 5.625.
        QTest::newRow("square by default") << flats + QStringList{"--in1", "100", "--in3", "25"} << QByteArray() << 0
                                           << "5.6\n" << QStringList() << "";
        // Naming 四方 gives the same result as leaving --flats out.
        QTest::newRow("square chosen") << flats + QStringList{"--in1", "100", "--in3", "25", "--flats", "四方"}
                                       << QByteArray() << 0 << "5.6\n" << QStringList() << "";
        // 面数 6, width 30 at 200: 21 × 0.9 = 18.9.
        QTest::newRow("hexagon") << flats + QStringList{"--in1", "200", "--in3", "30", "--flats", "六方", "--explain"}
                                 << QByteArray() << 0 << ""
                                 << QStringList{"18.9\n", "四六方选择“六方”：面数 6", "面数 6 正是表中的一档"} << "";
        // The full stderr line must match here, because in query a failing run only needs err
        // contained.
        QTest::newRow("shape neither square nor hexagon refused")
            << flats + QStringList{"--in1", "100", "--in3", "25", "--flats", "五方"} << QByteArray() << 1 << ""
            << QStringList() << "四六方选择“五方”不是可选的值，请选择“四方”或“六方”！\n";
        // Like --thread, read only where the work item offers the choice.
        QTest::newRow("shape ignored by other items")
            << QStringList{"--process", "铣", "--item", "1", "--in1", "100", "--in3", "10", "--material", "铸铁",
                           "--flats", "五方"}
            << QByteArray() << 0 << "1.8\n" << QStringList() << "";
        // An empty flats field means 四方. A bad shape refuses only its own row on item 13. Item 1
        // ignores the column, so 八方 still gives 1.8 there.
        QTest::newRow("batch: a flats column, empty is a square")
            << QStringList{"--batch", "-"}
            << QByteArray("process,item,in1,in3,material,flats\n铣,13,100,25,铸铁,\n铣,13,200,30,铸铁,六方\n"
                          "铣,13,100,25,铸铁,八方\n铣,1,100,10,铸铁,八方\n")
            << 1
            << "process,item,in1,in3,material,flats,minutes,error\n铣,13,100,25,铸铁,,5.6,\n"
               "铣,13,200,30,铸铁,六方,18.9,\n"
               "铣,13,100,25,铸铁,八方,,四六方选择“八方”不是可选的值，请选择“四方”或“六方”！\n"
               "铣,1,100,10,铸铁,八方,1.8,\n"
            << QStringList() << "";
        // A time sheet: its own columns pass through, the answer is
        // rewritten where it stands.
        QTest::newRow("sheet columns pass through")
            << QStringList{"--batch", "-"}
            << QByteArray("process,item,in1,in3,material,quantity,note,minutes,error,speed\n"
                          "车,1,15,25,碳钢,3,\"=粗车,留量\",9.99,old,7\n车,1,,25,碳钢,1,,4.5,,\n")
            << 1
            << "process,item,in1,in3,material,quantity,note,minutes,error,speed\n"
               "车,1,15,25,碳钢,3,\"=粗车,留量\",4.5,,7\n车,1,,25,碳钢,1,,,请输入加工尺寸！,\n"
            << QStringList() << "";
    }
    // The fixture paths go first, so any --db or --config in the row's own arguments comes after
    // them.
    void query()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QStringList, outLines);
        QFETCH(QString, err);
        // --db is added only when the row has none, which lets the empty-name row test its own
        // value.
        QStringList prefix{"--config", config};
        if (!args.contains(QStringLiteral("--db")))
            prefix << "--db" << db;
        const TRan ran = run(prefix + args, input);
        QVERIFY2(ran.code == code, qPrintable(QStringLiteral("exit %1, stderr: %2").arg(ran.code).arg(ran.err)));
        // With no pieces given, stdout must match exactly. With pieces, each must appear somewhere
        // in stdout, in any order.
        if (outLines.isEmpty())
            QCOMPARE(ran.out, out);
        for (const QString &line : outLines)
            QVERIFY2(ran.out.contains(line), qPrintable(line + QStringLiteral(" missing from:\n") + ran.out));
        // A contained empty text would pass anything: nothing expected is
        // nothing, and a success prints no stray line.
        if (err.isEmpty() || code == 0)
            QCOMPARE(ran.err, err);
        else
            QVERIFY2(ran.err.contains(err), qPrintable(ran.err));
    }

    // A batch stopped from outside, while it waits for its next row, leaves
    // nothing in the temporary folder: the database is never copied to disk.
    void interruptedBatchLeavesNothing_data()
    {
        QTest::addColumn<int>("how"); // a signal, or 0 for a closed output pipe
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("closed pipe") << 0;
    }
    void interruptedBatchLeavesNothing()
    {
        QFETCH(int, how);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Pointing TMPDIR at a fresh empty folder means any temporary file the tool makes would
        // show up in the listing at the end.
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        QProcess p;
        p.setProcessEnvironment(env);
        // The closed-pipe case uses 5000 rows so the tool is still writing when head exits after
        // the header line. Only head's output is checked, not the pipeline's exit status.
        if (!how) {
            // As in "| head -1": the reader goes away after the first line.
            const QString batch = dir.filePath(QStringLiteral("long.csv"));
            writeText(batch, "process,item,in1,in3,material\n" + QByteArray("车,1,15,25,碳钢\n").repeated(5000));
            // sh takes the arguments after the script as $0 to $3, so the paths are passed without
            // being parsed as shell text.
            p.start(QStringLiteral("/bin/sh"), {"-c", "\"$0\" --db \"$1\" --config \"$2\" --batch \"$3\" | head -1",
                                                TARQUILL_QUERY_EXE, db, config, batch});
            QVERIFY(p.waitForFinished(-1));
            QCOMPARE(p.readAllStandardOutput(), QByteArray("process,item,in1,in3,material,minutes,error\n"));
            QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
            return;
        }
        // Stdin is left open after one row, so the tool sits waiting for the next row when the
        // signal arrives.
        p.start(QStringLiteral(TARQUILL_QUERY_EXE), {"--db", db, "--config", config, "--batch", "-"});
        QVERIFY(p.waitForStarted(-1));
        p.write("process,item,in1,in3,material\n车,1,15,25,碳钢\n");
        // The header and the first answer: the batch is under way.
        QByteArray got;
        // The loop stops once the header and the first answer have arrived. If the tool exits
        // early, waitForReadyRead returns false and the comparison below fails.
        while (got.count('\n') < 2 && p.waitForReadyRead(-1))
            got += p.readAllStandardOutput();
        QCOMPARE(got, QByteArray("process,item,in1,in3,material,minutes,error\n车,1,15,25,碳钢,4.5,\n"));
        ::kill(static_cast<pid_t>(p.processId()), how);
        QVERIFY(p.waitForFinished(-1));
        // CrashExit means the signal itself ended the process, rather than the tool catching it
        // and exiting normally.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // A full disk is said, never taken for an answer given.
    void fullOutputFails()
    {
        // Writes to /dev/full fail with "no space left on device". The tool must notice this and
        // exit 1 instead of reporting success.
        const TRan ran = RunProgram(QStringLiteral(TARQUILL_QUERY_EXE),
                                    {"--db", db, "--config", config, "--process", "车", "--item", "1", "--in1", "15",
                                     "--in3", "25", "--material", "碳钢"},
                                    {.outputFile = QStringLiteral("/dev/full"), .mayNotStart = true});
        QVERIFY(ran.finished);
        QCOMPARE(ran.status, QProcess::NormalExit);
        QCOMPARE(ran.code, 1);
        QVERIFY(ran.err.contains(QStringLiteral("无法写出结果到标准输出")));
    }

    // A damaged file is named as the user gave it.
    void damagedDatabaseNamed_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message"); // %1: the file
        QTest::newRow("not a database") << QByteArray(4096, 'x')
                                        << "数据库“%1”已损坏或不是数据库文件：file is not a database";
        QTest::newRow("too short to unseal") << QByteArray("SQLite") << "无法处理数据库文件“%1”：文件过短（6 字节）";
    }
    void damagedDatabaseNamed()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString damaged = dir.filePath(QStringLiteral("damaged.mdb"));
        const QString sealedConfig = dir.filePath(QStringLiteral("damaged.ini"));
        writeText(damaged, content);
        // DBdata=0 makes the tool try to unseal the file first. The 6-byte content is refused for
        // being too short, while the 4096-byte one gets through to SQLite, which rejects it.
        writeText(sealedConfig, "[config]\nDBdata=0\n");
        const TRan ran = run({"--db", damaged, "--config", sealedConfig, "--process", "车", "--item", "1", "--in1", "15",
                              "--in3", "25", "--material", "碳钢"});
        QCOMPARE(ran.code, 1);
        // The path appears exactly as it was passed on the command line, and the message is the
        // whole of stderr.
        QCOMPARE(ran.err, message.arg(damaged) + QLatin1Char('\n'));
    }

    // The program seals the file while it is not running and records that
    // in config.ini; the tool reads through the seal and leaves the file as
    // it was.
    void sealedDatabase_data()
    {
        QTest::addColumn<QByteArray>("configText");
        QTest::newRow("DBdata=0") << QByteArray("[config]\nDBdata=0\n车=1.2\n");
        QTest::newRow("DBdata missing") << QByteArray("[Config]\n车=1.2\n");
    }
    // The query is the same as the batch row 15, 25, 碳钢 on the unsealed database, so the expected
    // answer is 4.5.
    void sealedDatabase()
    {
        QFETCH(QByteArray, configText);
        const QString sealed = dir.filePath(QStringLiteral("sealed.mdb"));
        const QString sealedConfig = dir.filePath(QStringLiteral("sealed.ini"));
        // QFile::copy will not overwrite an existing file, and both data rows use the same name.
        QFile::remove(sealed);
        QVERIFY(QFile::copy(db, sealed));
        SealDatabaseFile(sealed);
        const QByteArray before = bytesOf(sealed);
        // This works only because the header bytes are nonzero; otherwise sealing could leave the
        // copy unchanged and the test would prove nothing.
        QVERIFY(before != bytesOf(db));
        writeText(sealedConfig, configText);

        const TRan ran = run({"--db", sealed, "--config", sealedConfig, "--process", "车", "--item", "1", "--in1",
                              "15", "--in3", "25", "--material", "碳钢"});
        QCOMPARE(ran.err, QString());
        // A 0 and an absent DBdata, the latter under a [Config] section, must both be read as
        // sealed, since the right answer comes out either way.
        QCOMPARE(ran.out, QStringLiteral("4.5\n"));
        QCOMPARE(ran.code, 0);
        // Comparing every byte shows the tool read through the seal without writing the file back.
        QVERIFY(bytesOf(sealed) == before);
    }
};

QTEST_GUILESS_MAIN(TestQueryTool)
#include "tst_query_tool.moc"
