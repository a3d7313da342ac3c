/*
 * Implements the time-sheet window: four header edits, a grid of steps, a total label and a
 * toolbar of file, editing, recompute and export commands, all working on one TTimeSheet, m_sheet.
 * Every change goes into m_sheet first, and refresh then rebuilds the edits and the grid from it.
 * During that rebuild m_refreshing is set, so the change signals it fires are ignored. AddStep
 * adds steps by running a query through the window's TQueryRunner, and RecomputeExecute reruns
 * every step and marks those whose minutes changed. m_modified and m_fileName drive the title and
 * MaybeSave, which guards opening, starting a new sheet and closing.
 */
#include "ui/UnitSheet.h"

#include "export/SheetExport.h"
#include "base/NumberText.h"
#include "ui/DialogRunner.h"
#include "ui/FileDialogs.h"
#include "ui/Icons.h"
#include "ui/MessageBoxes.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("工时汇总单");
const QString kSheetFilter = QStringLiteral("工时汇总单 (*.csv)");

// Items are always selectable and enabled, and editable only on request. refresh asks for that
// only in the quantity and note columns, so the grid's edit triggers reach just those two.
QTableWidgetItem *cell(const QString &text, bool editable = false)
{
    auto *item = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editable)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

} // namespace

TfrmSheet::TfrmSheet(TdmData &dm, TFactors factors, QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_dm(dm), m_runner(dm, std::move(factors))
{
    setObjectName(QStringLiteral("frmSheet"));
    // A CJK font of its own, so that columns sized to their texts fit them.
    QFont font = this->font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    setFont(font);
    // Closing only hides the window and never deletes it, so the main window's cached pointer to
    // it stays valid.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(980, 520);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *header = new QGridLayout;
    // Each edit sits in grid column 2*column+1, beside its label. textEdited is not emitted by
    // setText, and headerEdited still checks m_refreshing as well.
    const auto field = [&](const QString &label, int row, int column) {
        auto *edit = new QLineEdit(central);
        header->addWidget(new QLabel(label, central), row, column * 2);
        header->addWidget(edit, row, column * 2 + 1);
        connect(edit, &QLineEdit::textEdited, this, &TfrmSheet::headerEdited);
        return edit;
    };
    lePart = field(QStringLiteral("零件名称："), 0, 0);
    leDrawing = field(QStringLiteral("图号："), 0, 1);
    leAuthor = field(QStringLiteral("编制："), 1, 0);
    leDate = field(QStringLiteral("日期："), 1, 1);
    layout->addLayout(header);

    // The column count follows SheetLineCaptions, so ColQuantity, ColNote and ColMinutes must fall
    // inside it.
    grdSteps = new QTableWidget(0, static_cast<int>(SheetLineCaptions().size()), central);
    grdSteps->setHorizontalHeaderLabels(SheetLineCaptions());
    grdSteps->verticalHeader()->setVisible(false);
    grdSteps->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSteps->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSteps->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    grdSteps->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column fits its contents except the note column, which the user can size and which
    // refresh fits once per rebuild.
    grdSteps->horizontalHeader()->setSectionResizeMode(ColNote, QHeaderView::Interactive);
    grdSteps->horizontalHeader()->setStretchLastSection(true);
    grdSteps->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // cellChanged also fires on the setItem calls in refresh. grdStepsItemChanged drops those
    // through m_refreshing.
    connect(grdSteps, &QTableWidget::cellChanged, this, &TfrmSheet::grdStepsItemChanged);
    layout->addWidget(grdSteps, 1);

    lblTotal = new QLabel(central);
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);
    layout->addWidget(lblTotal);
    setCentralWidget(central);
    // Calling statusBar() creates the status bar now, so later showMessage calls have one to write
    // to.
    statusBar();

    buildActions();
    leDate->setText(QDate::currentDate().toString(Qt::ISODate));
    // The sheet's header gets the date shown in the edit, so the sheet and the edit agree before
    // refresh rewrites the edits from the sheet.
    m_sheet.SetHeader({QString(), QString(), QString(), leDate->text()});
    refresh();
    // A new window starts unmodified even though its date has been filled in.
    setModified(false);
}

void TfrmSheet::buildActions()
{
    const auto action = [this](const QString &text, const QString &icon, QChar letter, const QString &tip,
                               const std::function<void()> &run, QKeySequence key = {}) {
        auto *a = new QAction(ThemeIcon(icon, letter), text, this);
        a->setStatusTip(tip);
        a->setToolTip(tip);
        a->setShortcut(key);
        // A std::exception raised by any command is shown in an error box, and the window stays as
        // it was.
        connect(a, &QAction::triggered, this, [this, run] {
            try {
                run();
            } catch (const std::exception &e) {
                ShowErrorBox(this, QString::fromStdString(e.what()));
            }
        });
        return a;
    };
    acNew = action(QStringLiteral("新建"), QStringLiteral("document-new"), 'N', QStringLiteral("新建工时汇总单"),
                   [this] { newExecute(); }, QKeySequence::New);
    acOpen = action(QStringLiteral("打开..."), QStringLiteral("document-open"), 'O', QStringLiteral("打开工时汇总单"),
                    [this] { openExecute(); }, QKeySequence::Open);
    acSave = action(QStringLiteral("保存"), QStringLiteral("document-save"), 'S', QStringLiteral("保存工时汇总单"),
                    [this] { saveExecute(); }, QKeySequence::Save);
    acSaveAs = action(QStringLiteral("另存为..."), QStringLiteral("document-save-as"), 'A',
                      QStringLiteral("以新文件名保存工时汇总单"), [this] { saveAsExecute(); });
    const auto exporter = [this](const QString &caption, const QString &filter, const QString &suffix,
                                 bool (TfrmSheet::*write)(const QString &)) {
        // Turns a write method into a command. The name comes from askSaveName, and an empty name,
        // from a cancelled dialog, writes nothing.
        return [=, this] {
            const QString f = askSaveName(caption, filter, suffix);
            if (!f.isEmpty())
                (this->*write)(f);
        };
    };
    acExportXlsx = action(QStringLiteral("导出 XLSX..."), QStringLiteral("x-office-spreadsheet"), 'X',
                          QStringLiteral("导出为 Excel 工作簿"),
                          exporter(QStringLiteral("导出 XLSX"), QStringLiteral("Excel 工作簿 (*.xlsx)"),
                                   QStringLiteral("xlsx"), &TfrmSheet::ExportXlsxFile));
    acExportCsv = action(QStringLiteral("导出 CSV..."), QStringLiteral("text-x-generic"), 'C',
                         QStringLiteral("导出为电子表格可读的 CSV"),
                         exporter(QStringLiteral("导出 CSV"), QStringLiteral("CSV 文件 (*.csv)"),
                                  QStringLiteral("csv"), &TfrmSheet::ExportCsvFile));
    acExportPdf = action(QStringLiteral("导出 PDF..."), QStringLiteral("x-office-document"), 'P',
                         QStringLiteral("导出为 PDF 文件"),
                         exporter(QStringLiteral("导出 PDF"), QStringLiteral("PDF 文件 (*.pdf)"),
                                  QStringLiteral("pdf"), &TfrmSheet::ExportPdfFile));
    acPrint = action(QStringLiteral("打印..."), QStringLiteral("document-print"), 'R', QStringLiteral("打印工时汇总单"),
                     [this] { printExecute(); }, QKeySequence::Print);
    acMoveUp = action(QStringLiteral("上移"), QStringLiteral("go-up"), 'U', QStringLiteral("当前工步上移一行"),
                      [this] { MoveUpExecute(); });
    acMoveDown = action(QStringLiteral("下移"), QStringLiteral("go-down"), 'D', QStringLiteral("当前工步下移一行"),
                        [this] { MoveDownExecute(); });
    acDelete = action(QStringLiteral("删除"), QStringLiteral("edit-delete"), 'X', QStringLiteral("删除当前工步"),
                      [this] { DeleteExecute(); }, QKeySequence::Delete);
    // The Delete key deletes a step only while the grid or one of its children has focus. In a
    // header edit the key still edits the text.
    acDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grdSteps->addAction(acDelete);
    acRecompute = action(QStringLiteral("重新计算"), QStringLiteral("view-refresh"), 'R',
                         QStringLiteral("按当前数据库和工时系数重新计算每一步"), [this] { RecomputeExecute(); },
                         QKeySequence(Qt::Key_F5));

    QToolBar *bar = addToolBar(QStringLiteral("汇总单"));
    bar->setObjectName(QStringLiteral("tbSheet"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QAction *a : {acNew, acOpen, acSave, acSaveAs})
        bar->addAction(a);
    bar->addSeparator();
    for (QAction *a : {acMoveUp, acMoveDown, acDelete, acRecompute})
        bar->addAction(a);
    bar->addSeparator();
    for (QAction *a : {acExportXlsx, acExportCsv, acExportPdf, acPrint})
        bar->addAction(a);
}

void TfrmSheet::setModified(bool modified)
{
    m_modified = modified;
    // Example: with m_fileName set to /x/a.csv and modified true, the title reads "工时汇总单 - a.csv
    // *". A sheet with no file shows 未命名 instead of a file name.
    const QString name = m_fileName.isEmpty() ? QStringLiteral("未命名") : QFileInfo(m_fileName).fileName();
    setWindowTitle(QStringLiteral("%1 - %2%3").arg(kCaption, name, modified ? QStringLiteral(" *") : QString()));
}

void TfrmSheet::refresh()
{
    // The flag stays set for the whole rebuild, so the cellChanged and textEdited handlers ignore
    // everything refresh writes.
    m_refreshing = true;
    const TSheetHeader h = m_sheet.Header();
    lePart->setText(h.part);
    leDrawing->setText(h.drawing);
    leAuthor->setText(h.author);
    leDate->setText(h.date);
    grdSteps->setRowCount(m_sheet.StepCount());
    for (int i = 0; i < m_sheet.StepCount(); ++i) {
        const TSheetLine line = m_sheet.Line(i);
        const TSheetStep &step = m_sheet.Step(i);
        QStringList texts = SheetLineTexts(line, line.subtotal ? FloatToStr(*line.subtotal) : QString());
        // A recomputed step shows both its new and previous minutes. Example: 12 after 10 gives
        // "12（原 10）", and an empty value shows as 无.
        if (step.changed)
            texts[ColMinutes] = QStringLiteral("%1（原 %2）")
                                    .arg(line.minutes.isEmpty() ? QStringLiteral("无") : line.minutes,
                                         step.previousMinutes.isEmpty() ? QStringLiteral("无") : step.previousMinutes);
        for (int c = 0; c < texts.size(); ++c) {
            // Only the quantity and note cells are editable.
            QTableWidgetItem *item = cell(texts[c], c == ColQuantity || c == ColNote);
            if (c == 0 || c == ColMinutes || c == ColQuantity || c == ColMinutes + 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == texts.size() - 1)
                item->setForeground(QColor(0xC0, 0, 0));
            // Every cell of a changed step is highlighted, and its tooltip names the old and new
            // minutes.
            if (step.changed) {
                item->setBackground(QColor(0xFF, 0xF2, 0xA8));
                item->setToolTip(QStringLiteral("重新计算后工时由 %1 变为 %2")
                                     .arg(step.previousMinutes, line.minutes));
            }
            grdSteps->setItem(i, c, item);
        }
    }
    grdSteps->resizeColumnToContents(ColNote);
    lblTotal->setText(m_sheet.TotalText());
    // Moving needs at least two steps, and deleting needs at least one.
    acMoveUp->setEnabled(m_sheet.StepCount() > 1);
    acMoveDown->setEnabled(m_sheet.StepCount() > 1);
    acDelete->setEnabled(m_sheet.StepCount() > 0);
    m_refreshing = false;
}

int TfrmSheet::currentStep() const
{
    const int row = grdSteps->currentRow();
    // Returns -1 when no row is current or the row lies past the sheet's steps. DeleteExecute
    // returns on -1, and the move commands pass it on to MoveStep.
    return row >= 0 && row < m_sheet.StepCount() ? row : -1;
}

void TfrmSheet::selectStep(int step)
{
    // Focus goes to column 2 of the step's row. Out-of-range steps are ignored, such as the -1
    // that DeleteExecute passes after removing the only step.
    if (step >= 0 && step < m_sheet.StepCount())
        grdSteps->setCurrentCell(step, 2);
}

void TfrmSheet::headerEdited()
{
    if (m_refreshing)
        return;
    m_sheet.SetHeader({lePart->text(), leDrawing->text(), leAuthor->text(), leDate->text()});
    setModified(true);
}

void TfrmSheet::grdStepsItemChanged(int row, int column)
{
    // Changes made by refresh, and rows past the sheet's steps, are ignored.
    if (m_refreshing || row >= m_sheet.StepCount())
        return;
    const QString text = grdSteps->item(row, column)->text();
    if (column == ColQuantity) {
        QString error;
        if (!m_sheet.SetQuantity(row, text, error)) {
            // When the sheet refuses a quantity, refresh puts the old value back before the
            // message, and the sheet is not marked modified.
            refresh(); // the old value back in the cell
            ShowInfoBox(this, error, QStringLiteral("信息"));
            return;
        }
    } else if (column == ColNote) {
        m_sheet.SetNote(row, text);
    } else {
        // Only the quantity and note columns hold anything to store.
        return;
    }
    refresh();
    setModified(true);
}

bool TfrmSheet::AddStep(const TQueryRequest &request)
{
    // The window's own runner is used, built with the factors the window was created with.
    const TQueryAnswer answer = m_runner.Run(request, false);
    if (!answer.ok) {
        ShowInfoBox(this, answer.error, QStringLiteral("信息"));
        return false;
    }
    // m_sheet.AddStep returns the new step's index. The step is selected, and the status bar names
    // it with a 1-based number.
    const int step = m_sheet.AddStep(request, answer);
    refresh();
    selectStep(step);
    setModified(true);
    statusBar()->showMessage(QStringLiteral("已加入第 %1 步：%2").arg(step + 1).arg(m_sheet.Line(step).item));
    return true;
}

void TfrmSheet::MoveUpExecute()
{
    const int step = currentStep();
    // MoveStep reports whether the step moved. On success the same step is selected at its new
    // row: step 3 moved up is selected at row 2.
    if (m_sheet.MoveStep(step, -1)) {
        refresh();
        selectStep(step - 1);
        setModified(true);
    }
}

void TfrmSheet::MoveDownExecute()
{
    const int step = currentStep();
    if (m_sheet.MoveStep(step, 1)) {
        refresh();
        selectStep(step + 1);
        setModified(true);
    }
}

void TfrmSheet::DeleteExecute()
{
    const int step = currentStep();
    if (step < 0)
        return;
    m_sheet.RemoveStep(step);
    refresh();
    // Selects the step that took the deleted one's place, or else the new last step. Deleting
    // index 1 of 5 selects 1, and deleting index 4 of 5 selects min(4, 3) = 3.
    selectStep(std::min(step, m_sheet.StepCount() - 1));
    setModified(true);
}

bool TfrmSheet::RecomputeExecute()
{
    if (m_sheet.StepCount() == 0)
        return true;
    m_runner.Reset(); // the database may have changed since the last run
    std::optional<int> changed;
    // When Progress is set, it serves as the callback instead of a dialog.
    if (Progress) {
        changed = m_sheet.Recompute(m_runner, Progress);
    } else {
        QProgressDialog dialog(QStringLiteral("正在重新计算工时……"), QStringLiteral("取消"), 0, m_sheet.StepCount(),
                               this);
        dialog.setWindowTitle(kCaption);
        dialog.setWindowModality(Qt::WindowModal);
        // The dialog appears only if the run lasts longer than 400 ms.
        dialog.setMinimumDuration(400);
        // Reports the steps done and returns false once Cancel has been pressed. Recompute then
        // gives back no count, which the check below handles.
        changed = m_sheet.Recompute(m_runner, [&dialog](int done, int) {
            dialog.setValue(done);
            return !dialog.wasCanceled();
        });
    }
    refresh();
    bool anyChanged = false;
    // Modified is set from the steps' changed flags, not from the count, so a cancelled run that
    // changed some steps still marks the sheet.
    for (int i = 0; i < m_sheet.StepCount(); ++i)
        anyChanged = anyChanged || m_sheet.Step(i).changed;
    if (anyChanged)
        setModified(true);
    if (!changed) {
        statusBar()->showMessage(QStringLiteral("重新计算已取消，未算到的工步保持原值"));
        return false;
    }
    // A count of 0 gets the no-change message.
    statusBar()->showMessage(*changed ? QStringLiteral("重新计算完成：%1 步工时有变化（黄色标出）").arg(*changed)
                                      : QStringLiteral("重新计算完成：工时没有变化"));
    return true;
}

bool TfrmSheet::OpenFile(const QString &fileName)
{
    QString error;
    std::optional<TTimeSheet> opened = TTimeSheet::LoadFrom(fileName, error);
    if (!opened) {
        ShowInfoBox(this, error, QStringLiteral("信息"));
        return false;
    }
    // The current sheet is replaced only when the load succeeds. Unsaved changes are left for the
    // caller to settle, as openExecute does.
    m_sheet = std::move(*opened);
    m_fileName = fileName;
    // The window is marked clean before the recompute, so it ends up modified only if the
    // recompute changes some minutes.
    setModified(false);
    refresh();
    // Describes every step and shows where today's database and factors
    // give other minutes than the file holds.
    RecomputeExecute();
    return true;
}

bool TfrmSheet::SaveFile(const QString &fileName)
{
    QString error;
    if (!m_sheet.SaveTo(fileName, error)) {
        ShowInfoBox(this, error, QStringLiteral("信息"));
        return false;
    }
    m_fileName = fileName;
    setModified(false);
    statusBar()->showMessage(QStringLiteral("已保存到 %1").arg(fileName));
    return true;
}

bool TfrmSheet::exportFile(const QString &fileName,
                           bool (*write)(const TTimeSheet &, const QString &, QString &, const QStringList &))
{
    QString error;
    // An export never replaces the sheet's own file.
    if (!write(m_sheet, fileName, error, {m_fileName})) {
        ShowInfoBox(this, error, QStringLiteral("信息"));
        return false;
    }
    statusBar()->showMessage(QStringLiteral("已导出 %1").arg(fileName));
    return true;
}

bool TfrmSheet::ExportXlsxFile(const QString &fileName) { return exportFile(fileName, ExportXlsx); }
bool TfrmSheet::ExportCsvFile(const QString &fileName) { return exportFile(fileName, ExportSpreadsheetCsv); }
bool TfrmSheet::ExportPdfFile(const QString &fileName) { return exportFile(fileName, ExportPdf); }

QString TfrmSheet::askSaveName(const QString &caption, const QString &filter, const QString &suffix)
{
    // The suggested name comes from the file's base name, else the part name, else the caption.
    // Example: no file, part "shaft" and suffix pdf give "shaft.pdf".
    QString base = m_fileName.isEmpty() ? m_sheet.Header().part : QFileInfo(m_fileName).completeBaseName();
    if (base.isEmpty())
        base = kCaption;
    QString name = AskSaveFileName(this, caption, base + QLatin1Char('.') + suffix, filter);
    // The suffix is added only when the chosen name has none: "a" becomes "a.csv", but "a.txt"
    // stays as it is.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + suffix;
    return name;
}

bool TfrmSheet::saveExecute()
{
    // A sheet without a file name goes through Save As.
    if (m_fileName.isEmpty())
        return saveAsExecute();
    return SaveFile(m_fileName);
}

bool TfrmSheet::saveAsExecute()
{
    const QString name = askSaveName(QStringLiteral("保存工时汇总单"), kSheetFilter, QStringLiteral("csv"));
    // A cancelled dialog gives false, and MaybeSave passes that on as "do not proceed".
    return !name.isEmpty() && SaveFile(name);
}

void TfrmSheet::openExecute()
{
    // Unsaved changes are settled before the file dialog opens. Cancelling keeps the current
    // sheet.
    if (!MaybeSave())
        return;
    const QString name =
        AskOpenFileName(this, QStringLiteral("打开工时汇总单"), kSheetFilter + QStringLiteral(";;所有文件 (*)"));
    if (!name.isEmpty())
        OpenFile(name);
}

void TfrmSheet::newExecute()
{
    if (MaybeSave())
        reset();
}

void TfrmSheet::reset()
{
    // Leaves the same state as a fresh window: an empty sheet dated today, no file name and no
    // changes.
    m_sheet = TTimeSheet();
    m_sheet.SetHeader({QString(), QString(), QString(), QDate::currentDate().toString(Qt::ISODate)});
    m_fileName.clear();
    refresh();
    setModified(false);
}

void TfrmSheet::printExecute()
{
    QPrinter printer(QPrinter::HighResolution);
    // Landscape is set before the dialog, so the dialog offers it as the starting orientation.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(kCaption);
    QPrintDialog dialog(&printer, this);
    if (ExecDialog(dialog) == QDialog::Accepted)
        SheetDocument(m_sheet)->print(&printer);
}

bool TfrmSheet::MaybeSave()
{
    // Returns true when the sheet may be dropped: it is unmodified, saved or discarded. Cancel, or
    // a save that fails or is cancelled, gives false.
    if (!m_modified)
        return true;
    const QMessageBox::StandardButton answer =
        ShowMessageBox({this, QStringLiteral("工时汇总单已修改，是否保存？"), kCaption, QMessageBox::Question,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel});
    if (answer == QMessageBox::Save)
        return saveExecute();
    return answer == QMessageBox::Discard;
}

void TfrmSheet::closeEvent(QCloseEvent *e)
{
    // A refused close keeps the window open with its content.
    if (!MaybeSave()) {
        e->ignore();
        return;
    }
    // Changes the user chose to drop are gone, not waiting in a hidden window.
    if (m_modified)
        reset();
    e->accept();
}
