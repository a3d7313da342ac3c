// The time sheet and the explanation windows, driven from the main window
// on the shipped database as the planner drives them.

#include "support/WindowRig.h"

#include "tools/QueryTool.h"
#include "standards/Explanation.h"
#include "ui/LabeledEdit.h"
#include "ui/UnitExplain.h"
#include "ui/UnitSheet.h"

#include "base/NumberText.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QCheckBox>
#include <QStatusBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>

namespace {

// One query through the main window's controls: process, item position,
// "in1|in2|in3|in4", material position.
void query(TfrmMain &frm, const QString &process, int item, const QString &values, int material = 1)
{
    // Triggers each process action whose data text equals the given process name.
    for (QAction *a : frm.ProcessActions->actions()) {
        if (a->data().toString() == process)
            a->trigger();
    }
    WindowRig::Pick(frm.cbWorks, item);
    // "50||120|" splits into four parts, two of them empty, and value(i) also gives an empty
    // string past the end, so those fields stay blank.
    const QStringList parts = values.split(QLatin1Char('|'));
    const auto fields = frm.Inputs();
    for (int i = 0; i < 4; ++i) {
        // Each field is cleared first so values from an earlier query do not linger. Text is typed
        // key by key, as a user would.
        fields[i]->clear();
        if (!parts.value(i).isEmpty())
            QTest::keyClicks(fields[i], parts[i]);
    }
    WindowRig::Pick(frm.cbMaterial, material);
    QTest::mouseClick(frm.bbtnQuery, Qt::LeftButton);
}

// The main window on the shipped database.
struct ShippedRig : WindowRig
{
    ShippedRig()
    {
        // The database is chosen before Open is called.
        UseShippedDatabase();
        Open();
    }
    // Queries through the window and adds the result to the sheet.
    TfrmSheet *Add(const QString &process, int item, const QString &values)
    {
        query(*frm, process, item, values);
        // Adds whatever result the main window last produced; addSteps shows that a refused query
        // leaves the earlier result in place.
        frm->acAddToSheet->trigger();
        return frm->SheetWindow();
    }
};

QString cellText(QTableWidget *grid, int row, int column)
{
    // Cells never filled have no item, so a null item reads as empty text.
    QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSheetWindow : public QObject
{
    Q_OBJECT

private slots:
    void commandsInMenusAndToolBar()
    {
        ShippedRig rig;
        TfrmMain &frm = *rig.frm;
        QCOMPARE(frm.acAddToSheet->text(), QStringLiteral("加入汇总单(&J)"));
        QCOMPARE(frm.acAddToSheet->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
        // The test expects the file menu at position 0 of the menu bar and the tools menu at
        // position 3.
        QMenu *file = frm.menuBar()->actions().at(0)->menu();
        QMenu *tools = frm.menuBar()->actions().at(3)->menu();
        QVERIFY(file->actions().contains(frm.acAddToSheet));
        QVERIFY(tools->actions().contains(frm.acSheet));
        QVERIFY(tools->actions().contains(frm.acExplain));
        QVERIFY(frm.tbStandard->actions().contains(frm.acAddToSheet));
        QVERIFY(frm.tbStandard->actions().contains(frm.acSheet));
        // Nothing to add or explain before a query gave a result.
        frm.acAddToSheet->trigger();
        frm.acExplain->trigger();
        QCOMPARE(rig.boxes.Texts(), QStringList({"请先查询工时！", "请先查询工时！"}));
    }

    // A part of several steps on several machines: the minutes are those
    // shown in the result field, the totals add up, the labels are the
    // window's.
    void addSteps()
    {
        ShippedRig rig;
        TfrmMain &frm = *rig.frm;
        QStringList shown;
        // A lathe step with material position 3, then a 钳 step after ckCC is clicked, then a 磨
        // step on the sixth item. Each result is recorded before it is added.
        query(frm, "车", 1, "50||120|", 3);
        shown << frm.leTimes->text();
        frm.acAddToSheet->trigger();
        QTest::mouseClick(frm.ckCC, Qt::LeftButton);
        query(frm, "钳", 1, "10||20|");
        shown << frm.leTimes->text();
        frm.acAddToSheet->trigger();
        query(frm, "磨", 6, "50||100|");
        shown << frm.leTimes->text();
        frm.acAddToSheet->trigger();
        // A refused query is not the last query: the step before is added again.
        query(frm, "镗", 1, "abc||100|");
        // The refused query raises exactly one message; adding afterwards must not raise a second.
        QVERIFY(rig.boxes.Messages().size() == 1);
        frm.acAddToSheet->trigger();
        shown << shown.last();
        QCOMPARE(rig.boxes.Messages().size(), 1);

        TfrmSheet *sheet = frm.SheetWindow();
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->grdSteps->rowCount(), 4);
        double total = 0;
        // Each row's minutes equal the result field text and its quantity starts at 1, so the
        // expected total is the plain sum of the shown minutes.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(cellText(sheet->grdSteps, i, TfrmSheet::ColMinutes), shown[i]);
            QCOMPARE(cellText(sheet->grdSteps, i, TfrmSheet::ColQuantity), QStringLiteral("1"));
            total += shown[i].toDouble();
        }
        // Row 0 holds the process, the item and a labelled description of in1 and in3 as 直径 and
        // 长度.
        QCOMPARE(cellText(sheet->grdSteps, 0, 1), QStringLiteral("车"));
        QCOMPARE(cellText(sheet->grdSteps, 0, 2), QStringLiteral("车外圆"));
        QCOMPARE(cellText(sheet->grdSteps, 0, 3), QStringLiteral("直径：50 长度：120"));
        QCOMPARE(cellText(sheet->grdSteps, 1, 6), QStringLiteral("尺寸公差"));
        // Both the sheet's total and the label text are checked against SheetMinutes of that sum.
        QCOMPARE(sheet->Sheet().TotalMinutes(), SheetMinutes(total));
        QVERIFY(sheet->lblTotal->text().startsWith(QStringLiteral("合计：%1 分钟").arg(FloatToStr(SheetMinutes(total)))));
        // Adding steps marks the sheet unsaved, shown by a trailing " *" in the title.
        QVERIFY(sheet->Modified());
        QVERIFY(sheet->windowTitle().endsWith(QStringLiteral(" *")));
    }

    // Quantity and note edited in the grid; a quantity that is not a
    // positive whole number is refused at the cell and the old one kept.
    void editCells_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        QTest::newRow("whole number") << "3" << "3" << "";
        // Zero, a fraction and non-digit text are each refused with a message naming step 1, and
        // the quantity stays 1.
        QTest::newRow("zero") << "0" << "1" << "第 1 步的数量“0”不是正整数！";
        QTest::newRow("fraction") << "2.5" << "1" << "第 1 步的数量“2.5”不是正整数！";
        QTest::newRow("letters") << "两" << "1" << "第 1 步的数量“两”不是正整数！";
    }
    void editCells()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        ShippedRig rig;
        TfrmMain &frm = *rig.frm;
        TfrmSheet *sheet = rig.Add("车", 1, "50||120|");
        const QString minutes = frm.leTimes->text();
        // The cell text is set directly; the test expects the window to check and store it as if
        // it had been edited.
        sheet->grdSteps->item(0, TfrmSheet::ColQuantity)->setText(quantity);
        // A note starting with "=" is stored as typed, not guarded.
        sheet->grdSteps->item(0, TfrmSheet::ColNote)->setText(QStringLiteral("=外协"));
        QCOMPARE(rig.boxes.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(cellText(sheet->grdSteps, 0, TfrmSheet::ColQuantity), kept);
        QCOMPARE(sheet->Sheet().Value(0, sheetcol::Quantity), kept);
        QCOMPARE(sheet->Sheet().Value(0, sheetcol::Note), QStringLiteral("=外协"));
        // The column two places after the minutes holds minutes times the kept quantity. If the
        // result field showed 4 and quantity 3 was accepted, it reads 12.
        QCOMPARE(cellText(sheet->grdSteps, 0, TfrmSheet::ColMinutes + 2),
                 FloatToStr(SheetMinutes(minutes.toDouble() * kept.toInt())));
    }

    void moveAndDelete()
    {
        ShippedRig rig;
        TfrmMain &frm = *rig.frm;
        // One step per process with the same inputs; the next check confirms that none of them was
        // refused.
        for (const char *process : {"车", "钳", "磨"})
            rig.Add(process, 1, "50||60|");
        QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
        TfrmSheet *sheet = frm.SheetWindow();
        const auto processes = [sheet] {
            QString p;
            for (int i = 0; i < sheet->grdSteps->rowCount(); ++i)
                p += cellText(sheet->grdSteps, i, 1);
            return p;
        };
        QCOMPARE(processes(), QStringLiteral("车钳磨"));
        // Selecting row 2 makes it the row the move commands act on, and the current row follows
        // the moved step.
        sheet->grdSteps->setCurrentCell(2, 2);
        sheet->acMoveUp->trigger();
        QCOMPARE(processes(), QStringLiteral("车磨钳"));
        QCOMPARE(sheet->grdSteps->currentRow(), 1);
        sheet->acMoveUp->trigger();
        sheet->acMoveUp->trigger(); // already first: nothing
        QCOMPARE(processes(), QStringLiteral("磨车钳"));
        sheet->acMoveDown->trigger();
        QCOMPARE(processes(), QStringLiteral("车磨钳"));
        // After the move down, the current row is 1, so delete removes the 磨 step.
        sheet->acDelete->trigger();
        QCOMPARE(processes(), QStringLiteral("车钳"));
        // Column 0 renumbers the remaining steps, so the former third row now reads 2.
        QCOMPARE(cellText(sheet->grdSteps, 1, 0), QStringLiteral("2"));
    }

    // Saved, the window closed and opened again with the file: the same
    // steps, the same bytes when saved again.
    void saveAndOpen()
    {
        ShippedRig rig;
        rig.Add("车", 1, "50||120|");
        TfrmSheet *sheet = rig.Add("钳", 1, "10||20|");
        // Typing into the part field updates the sheet's header at once.
        QTest::keyClicks(sheet->lePart, QStringLiteral("GEAR-01"));
        QCOMPARE(sheet->Sheet().Header().part, QStringLiteral("GEAR-01"));
        const QString file = rig.dir.filePath(QStringLiteral("齿轮轴.csv"));
        QVERIFY(sheet->SaveFile(file));
        QVERIFY(!sheet->Modified());
        // Close succeeds without a prompt because saving cleared the modified flag.
        QVERIFY(sheet->close());
        // acNew empties the grid, so the reopened rows can only come from the file.
        sheet->acNew->trigger();
        QCOMPARE(sheet->grdSteps->rowCount(), 0);
        QVERIFY(sheet->OpenFile(file));
        QCOMPARE(sheet->grdSteps->rowCount(), 2);
        QCOMPARE(sheet->lePart->text(), QStringLiteral("GEAR-01"));
        QCOMPARE(cellText(sheet->grdSteps, 1, 2), QStringLiteral("钻通孔"));
        QVERIFY(!sheet->Modified());
        const QString again = rig.dir.filePath(QStringLiteral("again.csv"));
        QVERIFY(sheet->SaveFile(again));
        // Saving what was opened must give identical bytes, so nothing is lost between reading and
        // writing.
        QCOMPARE(bytesOf(again), bytesOf(file));
        QVERIFY(rig.boxes.Messages().isEmpty());
    }

    // Bad files and failed saves: a message, the open sheet untouched.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        // Rows are an empty file, binary bytes, and a CSV whose header lacks the process and item
        // columns.
        QTest::newRow("empty") << QByteArray() << "文件是空的";
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) << "不是 UTF-8 文本";
        QTest::newRow("another CSV") << QByteArray("名称,数量\n螺栓,4\n") << "表头须有 process 和 item 列";
    }
    void badFiles()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        ShippedRig rig;
        TfrmSheet *sheet = rig.Add("车", 1, "50||120|");
        const QByteArray before = sheet->Sheet().ToCsv();
        const QString file = rig.dir.filePath(QStringLiteral("bad.csv"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();
        // A refused open shows one message that contains both the reason and the path.
        QVERIFY(!sheet->OpenFile(file));
        QCOMPARE(rig.boxes.Messages().size(), 1);
        QVERIFY2(rig.boxes.Texts().first().contains(message) && rig.boxes.Texts().first().contains(file),
                 qPrintable(rig.boxes.Texts().first()));
        // The earlier sheet, its single row and its unsaved state all stay as they were.
        QCOMPARE(sheet->Sheet().ToCsv(), before);
        QCOMPARE(sheet->grdSteps->rowCount(), 1);
        QVERIFY(sheet->Modified());

        rig.boxes.Clear();
        // A save into a folder that does not exist fails with one message, keeps the unsaved flag
        // and leaves the file name empty.
        QVERIFY(!sheet->SaveFile(rig.dir.filePath(QStringLiteral("missing/folder/part.csv"))));
        QCOMPARE(rig.boxes.Messages().size(), 1);
        QVERIFY(rig.boxes.Texts().first().startsWith(QStringLiteral("无法保存")));
        QVERIFY(sheet->Modified());
        QVERIFY(sheet->FileName().isEmpty());
    }

    // Closing with unsaved changes asks first: Cancel keeps the window and
    // the sheet, Discard closes it.
    void closeAsks()
    {
        ShippedRig rig;
        TfrmMain &frm = *rig.frm;
        TfrmSheet *sheet = rig.Add("车", 1, "50||120|");
        // The message box answers Cancel to the save question, so the close is refused and the
        // window stays open.
        rig.boxes.SetAnswer(QMessageBox::Cancel);
        QVERIFY(!sheet->close());
        QVERIFY(sheet->isVisible());
        QCOMPARE(rig.boxes.Texts(), QStringList{"工时汇总单已修改，是否保存？"});
        // The main window asks for the sheet too.
        QVERIFY(!frm.close());
        QVERIFY(frm.isVisible());
        QCOMPARE(sheet->grdSteps->rowCount(), 1);
        // Discard closes without saving and clears the modified flag.
        rig.boxes.SetAnswer(QMessageBox::Discard);
        QVERIFY(sheet->close());
        QVERIFY(!sheet->isVisible());
        QVERIFY(!sheet->Modified());
    }

    // Recompute after a factor change marks exactly the changed steps; a
    // cancelled recompute keeps the sheet.
    void recompute()
    {
        ShippedRig rig;
        TfrmMain &frm = *rig.frm;
        rig.Add("车", 1, "50||120|");
        TfrmSheet *sheet = rig.Add("钳", 1, "10||20|");
        const QString lathe = cellText(sheet->grdSteps, 0, TfrmSheet::ColMinutes);
        const QString fitter = cellText(sheet->grdSteps, 1, TfrmSheet::ColMinutes);
        // Sets the lathe factor to 2 in the config the rig uses; the 钳 step is not touched by
        // this.
        rig.Settings().WriteString(QStringLiteral("Config"), QStringLiteral("车"), QStringLiteral("2"));

        sheet->Progress = [](int, int) { return false; }; // cancelled at once
        // A cancelled recompute returns false and leaves the stored minutes unchanged.
        QVERIFY(!sheet->RecomputeExecute());
        QCOMPARE(sheet->Sheet().Value(0, sheetcol::Minutes), lathe);

        sheet->Progress = [](int, int) { return true; };
        QVERIFY(sheet->RecomputeExecute());
        // The main window's fresh result for the same inputs is the value the recomputed step must
        // show.
        query(frm, "车", 1, "50||120|"); // what the main window says now
        const QString doubled = frm.leTimes->text();
        QVERIFY(doubled != lathe);
        // A changed step shows its minutes as "new（原 old）" and its column-2 cell gets the
        // highlight colour. The unchanged 钳 step keeps no brush.
        QCOMPARE(cellText(sheet->grdSteps, 0, TfrmSheet::ColMinutes),
                 QStringLiteral("%1（原 %2）").arg(doubled, lathe));
        QCOMPARE(sheet->grdSteps->item(0, 2)->background().color(), QColor(0xFF, 0xF2, 0xA8));
        QCOMPARE(cellText(sheet->grdSteps, 1, TfrmSheet::ColMinutes), fitter);
        QCOMPARE(sheet->grdSteps->item(1, 2)->background().style(), Qt::NoBrush);
        // The status bar reports the count of changed steps, here one.
        QVERIFY(sheet->statusBar()->currentMessage().contains(QStringLiteral("1 步工时有变化")));
        QVERIFY(rig.boxes.Messages().isEmpty());
    }

    // The explanation window: the command line's --explain lines, and the
    // bracketing cells of the table marked; double-clicking the result
    // opens it too.
    void explanation()
    {
        ShippedRig rig;
        TfrmMain &frm = *rig.frm;
        // Diameter 40 and length 150 fall between the table's rows and columns, so four bracketing
        // cells are expected to be marked.
        query(frm, "车", 1, "40||150|", 1);
        const QString material = frm.cbMaterial->currentText();
        // Double-clicking the result field opens the explanation window, with no message shown.
        QTest::mouseDClick(frm.leTimes, Qt::LeftButton);
        TfrmExplain *explain = frm.ExplainWindow();
        QVERIFY(explain->isVisible());
        QVERIFY(rig.boxes.Messages().isEmpty());

        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        // An empty buffer opened read-only is passed as the tool's input.
        QBuffer none;
        none.open(QIODevice::ReadOnly);
        // The command-line tool runs on the same database and config with --explain and must exit
        // with 0.
        QCOMPARE(RunQueryTool({"--db", rig.DataPath(), "--config", rig.dir.filePath(QStringLiteral("config.ini")),
                               "--process", "车", "--item", "车外圆", "--in1", "40", "--in3", "150", "--material",
                               material, "--explain"},
                              outStream, errStream, none),
                 0);
        outStream.flush();
        // The window's text lacks the final newline the tool writes, so one is appended before
        // comparing.
        QCOMPARE(explain->memLines->toPlainText() + QLatin1Char('\n'), out);
        QCOMPARE(explain->cbTables->currentText(), QStringLiteral("车外圆"));
        QStringList marked;
        for (int r = 0; r < explain->grdTable->rowCount(); ++r) {
            for (int c = 0; c < explain->grdTable->columnCount(); ++c) {
                // A cell counts as marked when it has any background brush. It is recorded as its
                // row's first cell and its column header, for example 30/100.
                if (explain->grdTable->item(r, c)->background().style() != Qt::NoBrush)
                    marked << explain->grdTable->item(r, 0)->text() + QLatin1Char('/')
                                  + explain->grdTable->horizontalHeaderItem(c)->text();
            }
        }
        // 40 lies between rows 30 and 50, and 150 between columns 100 and 200, giving the four
        // corners in row order.
        QCOMPARE(marked, (QStringList{"30/100", "30/200", "50/100", "50/200"}));
    }
};

QTEST_MAIN(TestSheetWindow)
#include "tst_sheet_window.moc"
