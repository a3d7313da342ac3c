// What stands at an output path decides, in the window and on the command
// line alike: a FIFO, a read-only file or the run's own input is refused
// with a message and left as it was.

#include "support/FixtureDb.h"
#include "support/ProgramRun.h"
#include "support/WindowRig.h"

#include "ui/LabeledEdit.h"
#include "ui/UnitSheet.h"

#include <QPushButton>
#include <QTableWidget>

#include <sys/stat.h>

class TestOutputPaths : public QObject
{
    Q_OBJECT

    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        // An unreadable path gives an empty array, which differs from any saved content here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void windowSaveAndExport()
    {
        WindowRig rig;
        rig.UseShippedDatabase();
        rig.Open();
        TfrmMain &frm = *rig.frm;
        // The entry at index 1 is picked for the process and the material, in1 is set to 50 and
        // in3 to 120, and the query result is added. This leaves exactly one step in the sheet
        // window.
        WindowRig::Pick(frm.cbWorks, 1);
        QTest::keyClicks(frm.leDataIn_1, QStringLiteral("50"));
        QTest::keyClicks(frm.leDataIn_3, QStringLiteral("120"));
        WindowRig::Pick(frm.cbMaterial, 1);
        QTest::mouseClick(frm.bbtnQuery, Qt::LeftButton);
        frm.acAddToSheet->trigger();
        TfrmSheet *sheet = frm.SheetWindow();
        QCOMPARE(sheet->grdSteps->rowCount(), 1);

        const QString fifo = rig.dir.filePath(QStringLiteral("pipe.csv"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
        // On the FIFO, SaveFile returns false and shows one message box naming the path. The FIFO
        // stays a non-regular file, and the sheet stays marked modified.
        QVERIFY(!sheet->SaveFile(fifo));
        QCOMPARE(rig.boxes.Messages().size(), 1);
        QVERIFY2(rig.boxes.Texts().first().contains(QStringLiteral("不是普通文件"))
                     && rig.boxes.Texts().first().contains(fifo),
                 qPrintable(rig.boxes.Texts().first()));
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
        QVERIFY(sheet->Modified());

        // The sheet's own file is not replaced by an export.
        rig.boxes.Clear();
        const QString own = rig.dir.filePath(QStringLiteral("part.csv"));
        // After this save, part.csv is the sheet's own file, so a workbook export onto the same
        // path must be refused with one message and leave its bytes as saved.
        QVERIFY(sheet->SaveFile(own));
        const QByteArray saved = bytesOf(own);
        QVERIFY(!sheet->ExportXlsxFile(own));
        QCOMPARE(rig.boxes.Messages().size(), 1);
        QVERIFY2(rig.boxes.Texts().first().contains(QStringLiteral("本次读取的文件")), qPrintable(rig.boxes.Texts().first()));
        QCOMPARE(bytesOf(own), saved);
    }

    void commandLineKeepsItsInput()
    {
        QTemporaryDir dir;
        const QString batch = dir.filePath(QStringLiteral("batch.csv"));
        const QByteArray rows = "process,item,in1,in3,material\n车,车外圆,50,120,碳钢\n";
        {
            QFile f(batch);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(rows);
        }
        const QString link = dir.filePath(QStringLiteral("out.xlsx"));
        QVERIFY(QFile::link(batch, link)); // a link to the input is the input
        // Both the batch file and a link to it are used as the --xlsx target. Each run must exit
        // with code 1, name that target on stderr and leave the batch bytes unchanged.
        for (const QString &out : {batch, link}) {
            const TRan ran = RunProgram(QStringLiteral(TARQUILL_QUERY_EXE),
                                        {QStringLiteral("--db"), ShippedDatabasePath(), QStringLiteral("--config"),
                                         dir.filePath(QStringLiteral("config.ini")), QStringLiteral("--batch"), batch,
                                         QStringLiteral("--xlsx"), out});
            QCOMPARE(ran.code, 1);
            QVERIFY2(ran.err.contains(QStringLiteral("本次读取的文件")) && ran.err.contains(out), qPrintable(ran.err));
            QCOMPARE(bytesOf(batch), rows);
        }
    }
};

// QTEST_MAIN creates a full application object, which the window in the first slot needs.
QTEST_MAIN(TestOutputPaths)
#include "tst_output_paths.moc"
