/*
 * Builds a four-step time sheet from real queries run by one TQuerySession on the database named
 * by TARQUILL_DATA_MDB, then checks the sheet's totals, quantity rules, moves, CSV round trips,
 * recomputation and its xlsx, PDF and spreadsheet CSV exports. The exports and the command-line
 * tool are checked through outside readers: the tool itself, pdftotext, pdfinfo and openpyxl under
 * TARQUILL_PYTHON. The temporary folder, the config file in it and the session are created once in
 * initTestCase and used by every slot. Slots that change factors rewrite the config and then put
 * back the plain "DBdata=0" text, so later slots see the default factors. Expected minutes always
 * come from a fresh single query, never from numbers written into the test.
 */
#include "tools/QueryTool.h"
#include "export/SheetExport.h"
#include "base/NumberText.h"
#include "standards/Explanation.h"
#include "standards/TimeSheet.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The time sheet of a part built from real queries on the built standards
// database: its totals, edits, file, the batch on it, its documents read back
// by independent readers, and the reason behind a number.
class TestTimeSheet : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Path of config.ini in the temporary folder, given to the session and to every run of the
    // command-line tool; recomputeAfterFactor expects a rewrite of it to take effect without
    // building a new session.
    QString config;
    // Made in initTestCase, which QtTest runs before any slot, so each helper below can use it.
    std::unique_ptr<TQuerySession> session;

    // The argument order is in1, in3, then an optional in2, but the inputs list is in1, in2, in3:
    // request("车", "车外圆", "50", "120") gives inputs {"50", "", "120", ""}.
    static TQueryRequest request(const QString &process, const QString &item, const QString &in1,
                                 const QString &in3, const QString &in2 = QString())
    {
        TQueryRequest r;
        r.process = process;
        r.item = item;
        // The fourth input is always left empty.
        r.inputs = {in1, in2, in3, QString()};
        r.material = QStringLiteral("碳钢");
        return r;
    }

    // 车外圆 Ø50 × 120 in 合金钢 with a size tolerance, 钻通孔 Ø10 × 20,
    // 磨外圆 Ø50 × 100, 粗镗孔 Ø100 × 100.
    static QList<TQueryRequest> partRequests()
    {
        // Step 0 differs from a plain request by material and the size tolerance, so its minutes
        // differ from request("车", "车外圆", "50", "120"), which foreignColumnsAndBadRows queries on
        // its own for that reason.
        TQueryRequest lathe = request("车", "车外圆", "50", "120");
        lathe.material = QStringLiteral("合金钢");
        lathe.sizeTolerance = true;
        return {lathe, request("钳", "钻通孔", "10", "20"), request("磨", "磨外圆", "50", "100"),
                request("镗", "粗镗孔", "100", "100")};
    }

    // The minutes of a single query, as a number.
    double single(const TQueryRequest &r)
    {
        // false here; explanation passes true and reads answer.explain, the lines behind the
        // result.
        const TQueryAnswer answer = session->Run(r, false);
        // qFatal ends the whole run, not just the slot, because every expected value below comes
        // from this query.
        if (!answer.ok)
            qFatal("query failed: %s", qPrintable(answer.error));
        return answer.result.toDouble();
    }
    // Runs the query again on each call, so it reflects the config as it stands at that moment;
    // recomputeAfterFactor relies on this to get the minutes under a changed factor.
    double part(int step) { return single(partRequests().at(step)); }

    // Step i of this sheet holds the answer to partRequests().at(i), so part(i) is the value
    // expected in row i.
    TTimeSheet partSheet()
    {
        TTimeSheet sheet;
        sheet.SetHeader({QStringLiteral("齿轮轴"), QStringLiteral("TQ-01-003"), QStringLiteral("王工"),
                         QStringLiteral("2026-12-13")});
        for (const TQueryRequest &r : partRequests())
            sheet.AddStep(r, session->Run(r, false));
        return sheet;
    }

    // Truncates and rewrites the whole file; the session's next query reads the new factors.
    void writeConfig(const QByteArray &text)
    {
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // Stdin closed at once: no tool here waits for input.
    static TRanBytes run(const QString &program, const QStringList &args)
    {
        // An empty input closes the child's stdin at once, so a tool that reads it sees end of
        // input instead of hanging.
        return RunProgramBytes(program, args, {.input = QByteArray()});
    }

    // A missing or unreadable file reads as empty bytes, so it compares equal to an empty file;
    // saveFails uses an empty result to mean there was no earlier save.
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // The config must exist before the session is made, since the session is given its path.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        config = dir.filePath(QStringLiteral("config.ini"));
        writeConfig("[config]\nDBdata=0\n");
        session = std::make_unique<TQuerySession>(QStringLiteral(TARQUILL_DATA_MDB), config);
    }

    void totals()
    {
        // Expected totals pass the summed minutes through SheetMinutes, the same rounding the
        // sheet applies, so the comparison is exact.
        TTimeSheet sheet = partSheet();
        QCOMPARE(sheet.StepCount(), 4);
        // The minutes are those a single query gives.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sheet.Value(i, sheetcol::Minutes), FloatToStr(part(i)));
        // Inputs are shown with their labels and options by name, as built from in1 = 50 and in3 =
        // 120.
        QCOMPARE(sheet.Line(0).inputs, QStringLiteral("直径：50 长度：120"));
        QCOMPARE(sheet.Line(0).options, QStringLiteral("尺寸公差"));
        QCOMPARE(sheet.Line(1).item, QStringLiteral("钻通孔"));
        QCOMPARE(sheet.TotalMinutes(), SheetMinutes(part(0) + part(1) + part(2) + part(3)));
        QString error;
        // Quantity 3 on step 0 makes its subtotal three times the single minutes, and the total
        // changes by twice part(0).
        QVERIFY(sheet.SetQuantity(0, QStringLiteral("3"), error));
        QCOMPARE(*sheet.Subtotal(0), SheetMinutes(3 * part(0)));
        const double total = SheetMinutes(3 * part(0) + part(1) + part(2) + part(3));
        QCOMPARE(sheet.TotalMinutes(), total);
        // The hours are the total divided by 60 with two decimals: a total of 90 minutes would
        // read 90 分钟（1.50 小时）.
        QCOMPARE(sheet.TotalText(), QStringLiteral("合计：%1 分钟（%2 小时）")
                                        .arg(FloatToStr(total), QString::number(total / 60, 'f', 2)));
    }

    // Only positive whole numbers are taken; blanks around them are trimmed, and a value too large
    // for the quantity is refused like any other bad text.
    void quantity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("whole number") << "12" << true;
        QTest::newRow("blanks around") << " 2 " << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("fraction") << "1.5" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("too large") << "99999999999" << false;
    }
    void quantity()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        TTimeSheet sheet = partSheet();
        QString error;
        // Step index 1 is named "第 2 步" in the message, since steps are numbered from 1 for the
        // user.
        QCOMPARE(sheet.SetQuantity(1, text, error), accepted);
        if (accepted) {
            QCOMPARE(sheet.Value(1, sheetcol::Quantity), text.trimmed());
        } else {
            // A refused quantity leaves the step at its starting quantity of 1.
            QCOMPARE(sheet.Value(1, sheetcol::Quantity), QStringLiteral("1"));
            QVERIFY2(error.contains(QStringLiteral("第 2 步的数量")) && error.contains(QStringLiteral("不是正整数")),
                     qPrintable(error));
        }
    }

    // The note on step 2 moves with the step, not with the position.
    void editMoveDelete()
    {
        TTimeSheet sheet = partSheet();
        sheet.SetNote(2, QStringLiteral("=外协"));
        // Order after this move: 车外圆, 磨外圆, 钻通孔, 粗镗孔.
        QVERIFY(sheet.MoveStep(2, -1));
        QCOMPARE(sheet.Line(1).item, QStringLiteral("磨外圆"));
        QCOMPARE(sheet.Line(1).note, QStringLiteral("=外协"));
        // Moves past either end return false and change nothing.
        QVERIFY(!sheet.MoveStep(0, -1));
        QVERIFY(!sheet.MoveStep(3, 1));
        // Swaps the first two steps, so 磨外圆 (part(2)) is now first and is the one removed, leaving
        // part(0) + part(1) + part(3).
        QVERIFY(sheet.MoveStep(0, 1));
        QCOMPARE(sheet.Line(0).item, QStringLiteral("磨外圆"));
        sheet.RemoveStep(0);
        QCOMPARE(sheet.StepCount(), 3);
        QCOMPARE(sheet.TotalMinutes(), SheetMinutes(part(0) + part(1) + part(3)));
    }

    // Saved, opened and saved again: the same bytes, the same sheet.
    void roundTrip()
    {
        TTimeSheet sheet = partSheet();
        QString error;
        QVERIFY(sheet.SetQuantity(2, QStringLiteral("4"), error));
        // The note holds a comma, quotes and a line break, so saving must quote and escape it for
        // the round trip to hold.
        sheet.SetNote(0, QStringLiteral("粗车, 留 \"0.5\" 余量\n第二行"));
        const QString file = dir.filePath(QStringLiteral("part.csv"));
        QVERIFY2(sheet.SaveTo(file, error), qPrintable(error));
        const std::optional<TTimeSheet> opened = TTimeSheet::LoadFrom(file, error);
        QVERIFY2(opened, qPrintable(error));
        QCOMPARE(opened->Header(), sheet.Header());
        QCOMPARE(opened->StepCount(), 4);
        QCOMPARE(opened->Value(0, sheetcol::Note), sheet.Value(0, sheetcol::Note));
        QCOMPARE(opened->TotalMinutes(), sheet.TotalMinutes());
        const QString again = dir.filePath(QStringLiteral("again.csv"));
        QVERIFY(opened->SaveTo(again, error));
        // A sheet opened from a file saves to the same bytes it was read from.
        QCOMPARE(bytesOf(again), bytesOf(file));
    }

    // 卧铣四方、六方 carries its shape: in the step's inputs and its file; a
    // file saved before the shape was asked for reads as a square. Square
    // and hexagon 30 × 100 of the shipped table: 15.30 and 18.96 min.
    void squaresAndHexagons()
    {
        TTimeSheet sheet;
        // For this item in1 = 100 is the length and in3 = 30 the width, as the inputs text shows.
        TQueryRequest hexagon = request("铣", "卧铣四方、六方", "100", "30");
        hexagon.flats = QStringLiteral("六方");
        // The shape is passed as flats on the request and kept by the step.
        sheet.AddStep(hexagon, session->Run(hexagon, false));
        // The table's 18.92 (a hexagon 30 across flats, 100 long), milling rounds to 0.1.
        QCOMPARE(sheet.Value(0, sheetcol::Minutes), QStringLiteral("18.9"));
        QCOMPARE(sheet.Line(0).inputs, QStringLiteral("长度：100 宽度：30 六方"));
        QCOMPARE(sheet.Value(0, QStringLiteral("flats")), QStringLiteral("六方"));
        QString error;
        // The shape survives the sheet's own CSV as a flats column.
        const std::optional<TTimeSheet> again = TTimeSheet::FromCsv(sheet.ToCsv(), error);
        QVERIFY2(again, qPrintable(error));
        QCOMPARE(again->Value(0, QStringLiteral("flats")), QStringLiteral("六方"));

        // This file has no flats column and an empty minutes cell, as a file saved before the
        // shape was asked for would.
        std::optional<TTimeSheet> old = TTimeSheet::FromCsv(
            "process,item,in1,in3,material,quantity,minutes,error\n铣,卧铣四方、六方,100,30,碳钢,2,,\n", error);
        QVERIFY2(old, qPrintable(error));
        // Recompute returns the number of steps whose minutes changed; here the one row goes from
        // empty to a value.
        QCOMPARE(old->Recompute(session->Runner()), std::optional<int>(1));
        // The table's 15.24 for a square 30 × 100.
        QCOMPARE(old->Value(0, sheetcol::Minutes), QStringLiteral("15.2"));
        QCOMPARE(old->Line(0).inputs, QStringLiteral("长度：100 宽度：30 四方"));
        QCOMPARE(old->Value(0, QStringLiteral("flats")), QStringLiteral("四方"));
        // Quantity 2 in the old file gives 2 × 15.2 = 30.4.
        QCOMPARE(old->TotalMinutes(), 30.4);
    }

    // A newer or hand-edited file: unknown columns kept where they stand, a
    // row the query path refuses kept with its error.
    void foreignColumnsAndBadRows()
    {
        // Row 1 is valid; row 2 has a non-number in1; row 3 asks for item 99; row 4 has only four
        // fields against the header's eight.
        const QByteArray text = "speed,process,item,in1,in3,material,quantity,note\n"
                                "fast,车,车外圆,50,120,碳钢,2,x\n"
                                "slow,车,车外圆,abc,120,碳钢,1,\n"
                                "none,车,99,50,120,碳钢,1,\n"
                                "odd,车,车外圆,50\n";
        QString error;
        std::optional<TTimeSheet> sheet = TTimeSheet::FromCsv(text, error);
        QVERIFY2(sheet, qPrintable(error));
        // The unknown column speed is kept, in the place it has in the file.
        QCOMPARE(sheet->ExtraColumns(), QStringList{"speed"});
        // All four rows become steps, the bad ones included, each later carrying its error.
        QCOMPARE(sheet->StepCount(), 4);
        // Only the first row gets minutes, so one step changes.
        QCOMPARE(sheet->Recompute(session->Runner()), std::optional<int>(1));
        const double plain = single(request("车", "车外圆", "50", "120"));
        QCOMPARE(sheet->Value(0, sheetcol::Minutes), FloatToStr(plain));
        QCOMPARE(sheet->Value(1, sheetcol::Error), QStringLiteral("in1：“abc”不是有效的数字"));
        QVERIFY(sheet->Value(2, sheetcol::Error).contains(QStringLiteral("没有第 99 项")));
        // The header is record 1, so the fourth data row is record 5.
        QVERIFY(sheet->Value(3, sheetcol::Error).contains(QStringLiteral("第 5 条记录有 4 个字段")));
        QCOMPARE(sheet->StepsLeftOut(), 3);
        // Only the valid row counts, at quantity 2; the three rows in error are left out of the
        // total.
        QCOMPARE(sheet->TotalMinutes(), SheetMinutes(2 * plain));
        const QByteArray saved = sheet->ToCsv();
        // The saved header keeps speed first, then the columns read in, then the sheet's own
        // further columns.
        QVERIFY(saved.startsWith("speed,process,item,in1,in3,material,quantity,note,"));
        QVERIFY(saved.contains("\nfast,车,车外圆,50,120,碳钢,2,x,"));
    }

    // Each row gives a text the sheet must refuse, with the part of the message expected.
    void notASheet_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "文件是空的";
        QTest::newRow("blank lines") << QByteArray("\n\n") << "文件是空的";
        // The length is given because the literal holds NUL bytes, which would otherwise cut the
        // byte array short.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "不是 UTF-8 文本";
        QTest::newRow("another CSV") << QByteArray("name,age\nTom,3\n") << "表头须有 process 和 item 列";
        QTest::newRow("open quote") << QByteArray("process,item\n车,\"1\n") << "引号没有结束";
    }
    void notASheet()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!TTimeSheet::FromCsv(data, error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // A save that cannot be written says so, leaves the old file whole and
    // no temporary file behind.
    void saveFails_data()
    {
        // Three ways a save can fail: a parent folder that does not exist, a target that is a
        // folder, and a folder that cannot be written.
        QTest::addColumn<QString>("target");
        QTest::newRow("no such folder") << "no/such/folder/part.csv";
        QTest::newRow("a folder by that name") << "folder.csv";
        QTest::newRow("read-only folder") << "locked/part.csv";
    }
    void saveFails()
    {
        QFETCH(QString, target);
        const TTimeSheet sheet = partSheet();
        QTemporaryDir here;
        const QString file = here.filePath(target);
        QString error;
        // Creating a folder at the target path makes the target name a folder.
        if (target == QLatin1String("folder.csv"))
            QVERIFY(QDir().mkpath(file));
        QByteArray before;
        // A first save succeeds, then the folder is made read and execute only, so a later save
        // cannot create or replace files in it.
        if (target.startsWith(QLatin1String("locked"))) {
            QVERIFY(QDir().mkpath(here.filePath(QStringLiteral("locked"))));
            QVERIFY(sheet.SaveTo(file, error));
            before = bytesOf(file);
            QFile::setPermissions(here.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
        }
        TTimeSheet changed = sheet;
        changed.SetNote(0, QStringLiteral("changed"));
        const bool saved = changed.SaveTo(file, error);
        // Write permission is put back before any check that could end the slot, so QTemporaryDir
        // can still remove the folder.
        QFile::setPermissions(here.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Folder permissions do not stop the root user, so the locked case proves nothing there.
        if (saved && target.startsWith(QLatin1String("locked")))
            QSKIP("running as root: the folder's permissions do not stop a write");
        QVERIFY(!saved);
        QVERIFY2(error.contains(QStringLiteral("无法保存")) && error.contains(file), qPrintable(error));
        if (!before.isEmpty())
            QCOMPARE(bytesOf(file), before);
        // Listing hidden files too catches a temporary file left next to the target; only the
        // earlier part.csv may remain, and only in the locked case.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden),
                 before.isEmpty() ? QStringList() : QStringList{"part.csv"});
    }

    // The command line's batch on a saved sheet gives the sheet's minutes.
    void batchOnSheet()
    {
        // The tool's batch output on stdout must equal the sheet's own CSV, byte for byte.
        const TTimeSheet sheet = partSheet();
        const QString file = dir.filePath(QStringLiteral("batch.csv"));
        QString error;
        QVERIFY(sheet.SaveTo(file, error));
        const TRanBytes ran = run(QStringLiteral(TARQUILL_QUERY_EXE),
                                  {"--db", TARQUILL_DATA_MDB, "--config", config, "--batch", file});
        QCOMPARE(ran.code, 0);
        QCOMPARE(ran.err, QByteArray()); // no progress line where stderr is no terminal
        QCOMPARE(ran.out, sheet.ToCsv());
    }

    // The command line writes the documents of a sheet, a row in error
    // included; a document that cannot be written fails the run.
    void commandLineDocuments()
    {
        // The fifth step, index 4, fails on in1 "abc" and is kept with its error.
        TTimeSheet sheet = partSheet();
        TQueryRequest bad = request("车", "车外圆", "abc", "120");
        sheet.AddStep(bad, session->Run(bad, false));
        const QString file = dir.filePath(QStringLiteral("cli.csv"));
        const QString xlsx = dir.filePath(QStringLiteral("cli.xlsx"));
        const QString pdf = dir.filePath(QStringLiteral("cli.pdf"));
        QString error;
        QVERIFY(sheet.SaveTo(file, error));
        const QStringList args{"--db", TARQUILL_DATA_MDB, "--config", config, "--batch", file};
        const TRanBytes ran = run(QStringLiteral(TARQUILL_QUERY_EXE), args + QStringList{"--xlsx", xlsx, "--pdf", pdf});
        QCOMPARE(ran.err, QByteArray());
        // A run with a row in error still writes both documents.
        QCOMPARE(ran.code, 1); // a row in error
        QCOMPARE(ran.out, sheet.ToCsv());
        const TRanBytes text = run(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
        const QString out = QString::fromUtf8(text.out);
        QVERIFY(out.contains(QStringLiteral("零件名称：齿轮轴")));
        QVERIFY(out.contains(QStringLiteral("in1：“abc”不是有效的数字")));
        QVERIFY(out.contains(sheet.TotalText()));
        QVERIFY(sheet.TotalText().endsWith(QStringLiteral("；另有 1 步有错误，未计入合计")));
        // Steps start in row 7, so step index 4 is row 11 with its error in L11, and the sum of J7
        // to J11 lands in J12, the row after the last step.
        const TRanBytes cells = run(QStringLiteral(TARQUILL_PYTHON),
                                    {"-c", "import sys, openpyxl; ws = openpyxl.load_workbook(sys.argv[1]).active; "
                                           "print(ws['L11'].value, ws['J12'].value)",
                                     xlsx});
        QCOMPARE(QString::fromUtf8(cells.out), QStringLiteral("in1：“abc”不是有效的数字 =SUM(J7:J11)\n"));

        // A document path in a folder that does not exist makes the run fail with exit code 1 and
        // a message on stderr.
        const TRanBytes refused = run(QStringLiteral(TARQUILL_QUERY_EXE),
                                      args + QStringList{"--xlsx", dir.filePath(QStringLiteral("no/such/cli.xlsx"))});
        QCOMPARE(refused.code, 1);
        QVERIFY2(QString::fromUtf8(refused.err).contains(QStringLiteral("无法写入")), refused.err.constData());
        // --xlsx without --batch is a usage error, exit code 2, not a failed run.
        const TRanBytes alone = run(QStringLiteral(TARQUILL_QUERY_EXE), {"--process", "车", "--item", "1", "--xlsx", xlsx});
        QCOMPARE(alone.code, 2);
        QVERIFY(alone.err.contains("option '--xlsx' needs '--batch'"));
    }

    // After a factor change, exactly the steps of that process change.
    void recomputeAfterFactor()
    {
        TTimeSheet sheet = partSheet();
        const QString before = sheet.Value(0, sheetcol::Minutes);
        // Factor 1.1 for process 车 touches only step 0, the only 车 step of the part.
        writeConfig("[config]\nDBdata=0\n[Config]\n车=1.1\n");
        const std::optional<int> changed = sheet.Recompute(session->Runner());
        // Taken while the factor is in force, so it is the minutes the recompute should have
        // given.
        const QString after = FloatToStr(part(0));
        writeConfig("[config]\nDBdata=0\n");
        QCOMPARE(changed, std::optional<int>(1));
        // A changed step keeps its earlier minutes in previousMinutes.
        QVERIFY(sheet.Step(0).changed);
        QCOMPARE(sheet.Step(0).previousMinutes, before);
        QCOMPARE(sheet.Value(0, sheetcol::Minutes), after);
        QVERIFY(after != before);
        for (int i = 1; i < 4; ++i)
            QVERIFY(!sheet.Step(i).changed);
        // Stopped early: the steps not reached keep their minutes.
        const QString fitter = sheet.Value(1, sheetcol::Minutes);
        writeConfig("[config]\nDBdata=0\n[Config]\n车=2\n钳=2\n");
        // The callback is called as steps are done; returning false once one step is done stops
        // the run, which then returns no count.
        const std::optional<int> stopped = sheet.Recompute(session->Runner(), [](int done, int) { return done < 1; });
        const QString doubled = FloatToStr(part(0));
        writeConfig("[config]\nDBdata=0\n");
        QVERIFY(!stopped);
        QCOMPARE(sheet.Value(0, sheetcol::Minutes), doubled);
        // Step 1, a 钳 step, would change under 钳=2 but was not reached, so it keeps its minutes.
        QCOMPARE(sheet.Value(1, sheetcol::Minutes), fitter);
    }

    // The workbook read back by openpyxl: the same values, the subtotals
    // and the total as formulas, a note that looks like a formula kept as
    // text.
    void xlsx()
    {
        TTimeSheet sheet = partSheet();
        QString error;
        // Quantity 2 on step 0, so the subtotal formula in J7 multiplies minutes by 2.
        QVERIFY(sheet.SetQuantity(0, QStringLiteral("2"), error));
        sheet.SetNote(1, QStringLiteral("=HYPERLINK(\"x\")"));
        // Refused, and with no effect on the sheet.
        QVERIFY(!TTimeSheet::FromCsv("", error));
        QCOMPARE(error, QStringLiteral("文件是空的，不是工时汇总单"));
        const QString file = dir.filePath(QStringLiteral("part.xlsx"));
        QVERIFY2(ExportXlsx(sheet, file, error), qPrintable(error));
        // The script prints every non-empty cell as its coordinate mapped to its value and
        // openpyxl's data type, where s is text and f a formula.
        const QString script = QStringLiteral(
            "import json, sys, openpyxl\n"
            "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
            "cells = {c.coordinate: [c.value, c.data_type] for row in ws.iter_rows() for c in row if c.value is not None}\n"
            "print(json.dumps(cells))\n");
        const TRanBytes ran = run(QStringLiteral(TARQUILL_PYTHON), {"-c", script, file});
        QVERIFY2(ran.code == 0, ran.err.constData());
        const QJsonObject cells = QJsonDocument::fromJson(ran.out).object();
        // A cell missing from the output gives an undefined value, so its comparison fails.
        const auto value = [&](const char *cell) { return cells.value(QLatin1String(cell)).toArray().at(0); };
        const auto type = [&](const char *cell) { return cells.value(QLatin1String(cell)).toArray().at(1).toString(); };
        QCOMPARE(value("A1").toString(), QStringLiteral("工时汇总单"));
        QCOMPARE(value("A3").toString(), QStringLiteral("零件名称：齿轮轴"));
        QCOMPARE(value("G3").toString(), QStringLiteral("图号：TQ-01-003"));
        // Step rows start at row 7: item in C, minutes in H, quantity in I, subtotal in J, note in
        // K.
        QCOMPARE(value("C7").toString(), QStringLiteral("车外圆"));
        QCOMPARE(value("H7").toDouble(), part(0));
        QCOMPARE(value("I7").toDouble(), 2.0);
        QCOMPARE(value("J7").toString(), QStringLiteral("=H7*I7"));
        QCOMPARE(value("H10").toDouble(), part(3));
        QCOMPARE(value("K8").toString(), QStringLiteral("=HYPERLINK(\"x\")"));
        // The formula-like note is stored as text, so it is never evaluated.
        QCOMPARE(type("K8"), QStringLiteral("s"));
        // With four steps in rows 7 to 10, the total sits in J11 and the hours in J12.
        QCOMPARE(value("J11").toString(), QStringLiteral("=SUM(J7:J10)"));
        QCOMPARE(type("J11"), QStringLiteral("f"));
        QCOMPARE(value("J12").toString(), QStringLiteral("=J11/60"));
    }

    void spreadsheetCsv()
    {
        TTimeSheet sheet = partSheet();
        // Notes starting with + and @ would be read as formulas by a spreadsheet program.
        sheet.SetNote(0, QStringLiteral("+1 工装"));
        sheet.SetNote(1, QStringLiteral("@外协"));
        sheet.SetHeader({QStringLiteral("-轴"), QString(), QString(), QString()});
        const QByteArray csv = SpreadsheetCsv(sheet);
        QVERIFY(csv.startsWith("\xEF\xBB\xBF工时汇总单\n"));
        // The header's -轴 follows its label within one cell, so the cell does not start with - and
        // is not changed.
        QVERIFY(csv.contains("零件名称：-轴"));
        // In this export such cells get a leading apostrophe, so they stay text.
        QVERIFY(csv.contains(",'+1 工装,"));
        QVERIFY(csv.contains(",'@外协,"));
        // A step row starts with its number from 1, then process, item, inputs and material, and
        // carries minutes, quantity 1 and the subtotal equal to the minutes.
        QVERIFY(csv.contains(QStringLiteral("\n1,车,车外圆,直径：50 长度：120,合金钢,3.2,尺寸公差,%1,1,%1,")
                                 .arg(FloatToStr(part(0)))
                                 .toUtf8()));
        QVERIFY(csv.contains(sheet.TotalText().toUtf8()));
        // The sheet's own file keeps the note as typed.
        QVERIFY(sheet.ToCsv().contains(",+1 工装,"));
    }

    // The PDF holds the part name and the total, and says page numbers when
    // the table runs over a page.
    void pdf_data()
    {
        // One copy is 4 steps; 15 copies make 60 steps, expected to take 3 pages.
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("pages");
        QTest::newRow("one page") << 1 << 1;
        QTest::newRow("over a page") << 15 << 3;
    }
    void pdf()
    {
        QFETCH(int, copies);
        QFETCH(int, pages);
        TTimeSheet sheet;
        for (int i = 0; i < copies; ++i) {
            // Named part, this local hides the member function part within the loop.
            const TTimeSheet part = partSheet();
            if (i == 0)
                sheet = part;
            else
                for (int s = 0; s < part.StepCount(); ++s) {
                    TQueryRequest r;
                    QString error;
                    // Later copies rebuild each request from the saved step with Request, then run
                    // it again, so the steps are added through the query path.
                    QVERIFY(part.Request(s, r, error));
                    sheet.AddStep(r, session->Run(r, false));
                }
        }
        const QString file = dir.filePath(QStringLiteral("part.pdf"));
        QString error;
        QVERIFY2(ExportPdf(sheet, file, error), qPrintable(error));
        const TRanBytes info = run(QStringLiteral("pdfinfo"), {file});
        // simplified collapses the whitespace after Pages:, and the trailing space keeps a count
        // of 3 from matching 30.
        QVERIFY2(info.out.simplified().contains(QStringLiteral("Pages: %1 ").arg(pages).toUtf8()), info.out.constData());
        // Every page repeats the table's header and carries its number.
        for (int page = 1; page <= pages; ++page) {
            const QString n = QString::number(page);
            // The same page number for -f and -l extracts one page, whose last non-blank line must
            // be its number.
            const TRanBytes one = run(QStringLiteral("pdftotext"), {"-layout", "-f", n, "-l", n, file, "-"});
            QStringList lines;
            for (const QString &line : QString::fromUtf8(one.out).split('\n')) {
                if (!line.trimmed().isEmpty())
                    lines << line;
            }
            QVERIFY(lines.join('\n').contains(QStringLiteral("单件工时（分钟）")));
            QVERIFY2(lines.size() > 1 && lines.at(lines.size() - 1).trimmed() == n, qPrintable(lines.join('\n')));
        }
        const TRanBytes text = run(QStringLiteral("pdftotext"), {"-layout", file, "-"});
        QCOMPARE(text.code, 0);
        const QString out = QString::fromUtf8(text.out);
        QVERIFY2(out.contains(QStringLiteral("零件名称：齿轮轴")), qPrintable(out));
        QVERIFY(out.contains(sheet.TotalText()));
        QVERIFY(out.contains(QStringLiteral("车外圆")));
    }

    // The lines behind a result are those of the command line's --explain,
    // and the cells marked in the table are the bracketing ones.
    void explanation()
    {
        const TQueryRequest r = request("车", "车外圆", "40", "150");
        // true asks for the explanation lines with the result.
        const TQueryAnswer answer = session->Run(r, true);
        QVERIFY(answer.ok);
        const TRanBytes ran = run(QStringLiteral(TARQUILL_QUERY_EXE),
                                  {"--db", TARQUILL_DATA_MDB, "--config", config, "--process", "车", "--item", "车外圆",
                                   "--in1", "40", "--in3", "150", "--material", "碳钢", "--explain"});
        QCOMPARE(ran.code, 0);
        // The tool prints the result, then each explanation line, each ending with a newline.
        QCOMPARE(QString::fromUtf8(ran.out), answer.result + '\n' + answer.explain.join('\n') + '\n');
        QCOMPARE(UsedTables(answer.cells), QStringList{"车外圆"});
        const TTableGrid grid = ReadTableGrid(session->Data(), QStringLiteral("车外圆"), answer.cells);
        QStringList used;
        // grid.used holds row and column indexes of the marked cells; row[0] is the row's key and
        // columns[column] its heading.
        for (const auto &[row, column] : grid.used)
            used << grid.rows[row][0] + '/' + grid.columns[column];
        used.sort();
        // The keys on either side of 40 and the columns on either side of 150.
        double rowLow = 0, rowHigh = 1e9, colLow = 0, colHigh = 1e9;
        for (const QStringList &row : grid.rows) {
            const double key = row[0].toDouble();
            rowLow = key <= 40 ? std::max(rowLow, key) : rowLow;
            rowHigh = key >= 40 ? std::min(rowHigh, key) : rowHigh;
        }
        // mid(1) skips the first heading, which labels the key column and is not a number.
        for (const QString &column : grid.columns.mid(1)) {
            const double c = column.toDouble();
            colLow = c <= 150 ? std::max(colLow, c) : colLow;
            colHigh = c >= 150 ? std::min(colHigh, c) : colHigh;
        }
        // Strict bounds require 40 and 150 to fall between table values, so exactly four cells
        // should be marked.
        QVERIFY(rowLow < 40 && rowHigh > 40 && colLow < 150 && colHigh > 150);
        QStringList expected;
        for (double r : {rowLow, rowHigh})
            for (double c : {colLow, colHigh})
                expected << FloatToStr(r) + '/' + FloatToStr(c);
        expected.sort();
        QCOMPARE(used, expected);
    }
};

// Runs initTestCase, then each slot and each data row in the order declared.
QTEST_MAIN(TestTimeSheet)
#include "tst_timesheet.moc"
