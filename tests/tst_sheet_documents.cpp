// The time sheet's documents and window on a one-item lathe database: the
// spreadsheet CSV defuses texts a spreadsheet would take for a formula, the
// PDF is an A4 page in landscape, and the sheet opens from 工具 → 工时汇总单
// beside the main window, not as a modal dialog.

#include "support/FixtureDb.h"
#include "support/ProgramRun.h"
#include "support/WindowRig.h"

#include "export/SheetExport.h"
#include "standards/TimeSheet.h"
#include "ui/LabeledEdit.h"
#include "ui/UnitSheet.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// 车外圆 D 50 at 100 is 4 minutes; 碳钢 and 3.2 add nothing.
QStringList sheetStatements()
{
    return {
        "CREATE TABLE 车 (工步 TEXT)",
        "INSERT INTO 车 VALUES ('车外圆')",
        "CREATE TABLE 车外圆 (D REAL, \"50\" REAL, \"100\" REAL)",
        "INSERT INTO 车外圆 VALUES (50, 2, 4), (100, 6, 12)",
        "CREATE TABLE 材料系数 (工艺 TEXT, 材料 TEXT, 系数 REAL)",
        "INSERT INTO 材料系数 VALUES ('车', '碳钢', 0)",
        "CREATE TABLE 粗糙度系数 (粗糙度 TEXT, 系数 REAL)",
        "INSERT INTO 粗糙度系数 VALUES ('3.2', 0)",
        "CREATE TABLE 注释 (工艺 TEXT, 注释 TEXT)",
    };
}

TQueryRequest latheRequest(const QString &item = QStringLiteral("车外圆"))
{
    TQueryRequest r;
    r.process = QStringLiteral("车");
    r.item = item;
    r.inputs = {QStringLiteral("50"), QString(), QStringLiteral("100"), QString()};
    r.material = QStringLiteral("碳钢");
    return r;
}

} // namespace

class TestSheetDocuments : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureDb> db;

    TTimeSheet oneStep(const TQueryRequest &request)
    {
        TQueryRunner runner(db->dm, [](TProcess) { return 1.0; });
        TTimeSheet sheet;
        sheet.SetHeader({QStringLiteral("轴"), QStringLiteral("TQ-1"), QStringLiteral("王工"), QStringLiteral("2026-01-05")});
        sheet.AddStep(request, runner.Run(request, false));
        return sheet;
    }

private slots:
    void initTestCase() { db = std::make_unique<FixtureDb>(sheetStatements()); }
    void cleanupTestCase() { db.reset(); }

    // A text starting with "=", "+", "-" or "@" gets a leading apostrophe in
    // the CSV for spreadsheet programs, in whichever column it stands; the
    // sheet's own file keeps it as typed.
    void spreadsheetCsvGuardsFormulaStarts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("line"); // the step's line of the CSV
        const QString good = QStringLiteral("1,车,车外圆,直径：50 长度：100,碳钢,3.2,,4,1,4,");
        QTest::newRow("equals sign") << "车外圆" << "=SUM(J7:J9)" << good + "'=SUM(J7:J9),";
        QTest::newRow("minus sign") << "车外圆" << "-2 件返修" << good + "'-2 件返修,";
        QTest::newRow("plus sign") << "车外圆" << "+1 工装" << good + "'+1 工装,";
        QTest::newRow("at sign") << "车外圆" << "@外协" << good + "'@外协,";
        QTest::newRow("quoted field keeps the apostrophe inside")
            << "车外圆" << "=A1,B1" << good + "\"'=A1,B1\",";
        QTest::newRow("signs inside a text stay") << "车外圆" << "a=b-c" << good + "a=b-c,";
        // A sheet file may name any item: the refused step shows it guarded.
        QTest::newRow("item from a file")
            << "=1+1" << ""
            << "1,车,'=1+1,,碳钢,3.2,,,1,,,工步“=1+1”不在“车”表中";
    }
    void spreadsheetCsvGuardsFormulaStarts()
    {
        QFETCH(QString, item);
        QFETCH(QString, note);
        QFETCH(QString, line);
        TTimeSheet sheet = oneStep(latheRequest(item));
        sheet.SetNote(0, note);
        const QByteArray csv = SpreadsheetCsv(sheet);
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QLatin1Char('\n'));
        QVERIFY2(lines.size() > 4, csv.constData());
        QCOMPARE(lines.at(3), line);
        // The sheet's own file: the note as typed.
        if (!note.isEmpty()) {
            QString error;
            const std::optional<TTimeSheet> back = TTimeSheet::FromCsv(sheet.ToCsv(), error);
            QVERIFY2(back, qPrintable(error));
            QCOMPARE(back->Value(0, sheetcol::Note), note);
        }
    }

    // The PDF's page is A4 turned sideways: 297 × 210 mm, 841.89 × 595.28
    // points wide and high, not a portrait page turned by a viewer setting.
    void pdfIsA4Landscape()
    {
        const TTimeSheet sheet = oneStep(latheRequest());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("轴.pdf"));
        QString error;
        QVERIFY2(ExportPdf(sheet, file, error), qPrintable(error));
        const TRan info = RunProgram(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), file}, {.input = QByteArray()});
        QCOMPARE(info.code, 0);
        const auto field = [&](const QString &name) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(name), QRegularExpression::MultilineOption)
                    .match(info.out);
            return m.hasMatch() ? m.captured(1).trimmed() : QString();
        };
        QCOMPARE(field(QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(field(QStringLiteral("Page rot")), QStringLiteral("0"));
        // Whole points, as the writer rounds them.
        const QStringList box = field(QStringLiteral("MediaBox")).split(QRegularExpression(QStringLiteral("\\s+")));
        QCOMPARE(box.size(), 4);
        QCOMPARE(box.at(0).toDouble(), 0.0);
        QCOMPARE(box.at(1).toDouble(), 0.0);
        QVERIFY2(qAbs(box.at(2).toDouble() - 841.89) < 1 && qAbs(box.at(3).toDouble() - 595.28) < 1,
                 qPrintable(box.join(QLatin1Char(' '))));
    }

    // 工具 → 工时汇总单 shows the sheet as a window of its own beside the
    // main window: no modal run, and the main window still takes input.
    void sheetFromToolsMenuIsNotModal()
    {
        WindowRig rig;
        rig.UseFixture(sheetStatements());
        rig.Open();
        TfrmMain &frm = *rig.frm;
        QAction *sheetAction = nullptr;
        for (QAction *a : frm.mnuTools->actions()) {
            if (a->text() == QStringLiteral("工时汇总单(&S)"))
                sheetAction = a;
        }
        QVERIFY(sheetAction);
        const QStringList dialogsBefore = rig.dialogs.Shown(); // the first-run wizard
        QCOMPARE(frm.menuBar()->actions().at(3)->menu(), frm.mnuTools);
        QCOMPARE(frm.mnuTools->title(), QStringLiteral("工具(&O)"));
        sheetAction->trigger();
        TfrmSheet *sheet = frm.SheetWindow();
        QVERIFY(sheet->isVisible());
        QVERIFY(sheet->isWindow());
        QVERIFY(!sheet->isModal());
        QCOMPARE(sheet->windowModality(), Qt::NonModal);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(rig.dialogs.Shown(), dialogsBefore);
        // The main window goes on answering while the sheet stays open.
        WindowRig::Pick(frm.cbWorks, 1);
        WindowRig::Pick(frm.cbMaterial, 1);
        frm.leDataIn_1->setText(QStringLiteral("50"));
        frm.leDataIn_3->setText(QStringLiteral("100"));
        QTest::mouseClick(frm.bbtnQuery, Qt::LeftButton);
        QCOMPARE(frm.leTimes->text(), QStringLiteral("4"));
        QVERIFY(sheet->isVisible());
        QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
        // Triggered again: the same window, not a second one.
        sheetAction->trigger();
        QCOMPARE(frm.SheetWindow(), sheet);
    }
};

QTEST_MAIN(TestSheetDocuments)
#include "tst_sheet_documents.moc"
