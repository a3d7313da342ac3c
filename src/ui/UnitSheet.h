#pragma once

#include "standards/TimeSheet.h"

#include <QMainWindow>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QTableWidget;
class TdmData;
class TIniFile;

// The time sheet window (工时汇总单): the steps of a part with their
// quantities, notes and totals, beside the main window and not modal. Every
// number comes from the same query path as the main window's.
class TfrmSheet : public QMainWindow
{
    Q_OBJECT
public:
    TfrmSheet(TdmData &dm, TFactors factors, QWidget *parent = nullptr);

    QLineEdit *lePart, *leDrawing, *leAuthor, *leDate;
    QTableWidget *grdSteps;
    QLabel *lblTotal;
    QAction *acNew, *acOpen, *acSave, *acSaveAs, *acExportXlsx, *acExportCsv, *acExportPdf, *acPrint, *acMoveUp,
        *acMoveDown, *acDelete, *acRecompute;

    // The table's columns (SheetLineCaptions) that the user edits.
    static constexpr int ColMinutes = 7, ColQuantity = 8, ColNote = 10;

    const TTimeSheet &Sheet() const { return m_sheet; }
    const QString &FileName() const { return m_fileName; }
    bool Modified() const { return m_modified; }

    // Runs the query again and appends it as a step; a query that fails is
    // shown and not added. Gives whether it was added.
    bool AddStep(const TQueryRequest &request);

    // The file commands without their file dialogs. Each shows what went
    // wrong and gives false.
    bool OpenFile(const QString &fileName);
    bool SaveFile(const QString &fileName);
    bool ExportXlsxFile(const QString &fileName);
    bool ExportCsvFile(const QString &fileName);
    bool ExportPdfFile(const QString &fileName);

    // Runs every step again; false when cancelled (the steps not reached
    // keep their minutes).
    bool RecomputeExecute();
    void MoveUpExecute();
    void MoveDownExecute();
    void DeleteExecute();
    // Asks to save unsaved changes; false when the user cancels or the save
    // fails.
    bool MaybeSave();

    // Answers the progress of a recompute instead of the progress dialog
    // (tests): (done, total), false to cancel.
    std::function<bool(int, int)> Progress;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void buildActions();
    void refresh();
    void setModified(bool modified);
    void grdStepsItemChanged(int row, int column);
    void headerEdited();
    int currentStep() const;
    void selectStep(int step);
    bool saveExecute();
    bool saveAsExecute();
    void openExecute();
    void newExecute();
    void reset();
    void printExecute();
    bool exportFile(const QString &fileName, bool (*write)(const TTimeSheet &, const QString &, QString &, const QStringList &));
    QString askSaveName(const QString &caption, const QString &filter, const QString &suffix);

    TdmData &m_dm;
    TQueryRunner m_runner;
    TTimeSheet m_sheet;
    QString m_fileName;
    bool m_modified = false;
    bool m_refreshing = false;
};
