#pragma once

#include "standards/QueryRequest.h"
#include "standards/QueryState.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolBar;
class QMenu;
class TdmData;
class TLabeledEdit;
class TProgramFolder;
class TSettings;
class TfrmExplain;
class TfrmSheet;
class TfrmAbout;
class TfrmHelp;
class TfrmOption;
class TWindowPlacer;

// The main window: the process and the work item, the dimensions and the
// machining requirements, the query and its result. It holds the whole
// state of a query in its controls and hands it to the window-free
// computations as a TQueryState. The program's start-up prepares the
// folder, the settings and the data module and hands them in; they outlive
// the window.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    TfrmMain(TdmData &dm, TSettings &settings, const TProgramFolder &folder, QWidget *parent = nullptr);
    ~TfrmMain() override;

    TdmData &dmData() const { return m_dm; }
    // Which database the data module reads, for the about box.
    void SetDatabaseNote(const QString &note) { m_databaseNote = note; }
    TSettings &Settings() const { return m_settings; }
    const QString &AppDir() const;

    // Process actions, one exclusive group; acLathe is checked first.
    QAction *acLathe, *acLocksmith, *acMilling, *acPlaner, *acGrinder, *acTang;
    QActionGroup *ProcessActions;
    // Commands.
    QAction *fileQuery, *EditClear, *FileExit, *EditCopy, *EditPaste, *HelpContents1, *OptionSetting, *acHelpHttp,
        *acHelpEmail, *acHelpAbout;
    QToolBar *tbStandard, *tbProcess;
    QMenu *mnuFile, *mnuEdit, *mnuProcess, *mnuTools, *mnuHelp;

    QPlainTextEdit *MemNote;
    QFrame *pnlPicture;
    QLabel *imgWorks;
    QGroupBox *GroupBox2; // "加工内容"
    QGroupBox *GroupBox3; // "加工要求"
    QComboBox *cbWorks;
    TLabeledEdit *leDataIn_1, *leDataIn_2, *leDataIn_3, *leDataIn_4;
    QComboBox *cbMaterial, *cbCC;
    QLabel *lblLW, *lblMillingSLF;
    QComboBox *cbLatheLW, *cbMillingSLF;
    QCheckBox *ckCC, *ckXW, *ckGrinderTK, *ckGrinderZDK, *ckGrinderTJK;
    QRadioButton *rbPlanerAngle19, *rbPlanerAngle30;
    TLabeledEdit *leTimes;
    QLabel *lblBeyond; // marks a result extrapolated past its table
    QPushButton *bbtnQuery, *bbtnCancel;
    QLabel *sbrHint[3]; // the status bar's panels: hint, credit line, clock
    QTimer *Timer1;

    // The four dimension fields in order.
    std::array<TLabeledEdit *, 4> Inputs() const { return {leDataIn_1, leDataIn_2, leDataIn_3, leDataIn_4}; }

    // Handlers, named after their controls and events.
    void LoadWorkItems(const QString &processKey);
    void LoadMaterials(const QString &processKey);
    void cbWorksChange();
    void fileQueryExecute();
    void EditClearExecute();
    void DisplayHint(const QString &hint);
    void Timer1Timer();

    // The checked process, tested in the order of the process actions.
    TProcess CheckedProcess() const;
    // Everything a query reads, taken from the controls.
    TQueryState QueryState() const;
    // The lines of the note memo.
    QStringList NoteLines() const;


    // The time sheet and the explanation (UnitMainSheet.cpp): the last
    // query that gave a result is the one they take.
    QAction *acAddToSheet = nullptr, *acSheet = nullptr, *acExplain = nullptr;
    const std::optional<TQueryRequest> &LastQuery() const { return m_lastQuery; }
    TfrmSheet *SheetWindow();
    TfrmExplain *ExplainWindow();
    void acAddToSheetExecute();
    void acSheetExecute();
    void acExplainExecute();
    // The dialogs while they are open (modal), and the help viewer once opened.
    TfrmOption *frmOption = nullptr;
    TfrmAbout *frmAbout = nullptr;
    TfrmHelp *HelpViewer() const { return m_help.get(); }

signals:
    // The window closes (once): the program seals the database file.
    void Closing();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // Building the window (UnitMainBuild.cpp), one group each.
    void buildActions();
    void buildSheetActions();
    void buildMenus();
    void buildToolBars();
    void buildStatusBar();
    void buildWorkArea();
    void buildProcessColumn(QWidget *central);
    void buildPicturePanel(QWidget *work);
    void buildInputGroup(QWidget *work);
    void buildRequirementsGroup(QWidget *work);
    void buildResultRow(QWidget *work);
    // The process option controls, enabled only for the items that use them.
    QList<QWidget *> optionControls() const;
    // Double-clicking the result opens the explanation.
    void explainOnDoubleClick();
    static void setHint(QWidget *widget, const QString &hint);

    void FormCreate();
    void FormShow();
    void FormClose();
    void ProcessExecute(QAction *action);
    void LayoutInputs();
    // The square/hexagon box back to its first choice.
    void ResetFlats();
    void OptionSettingExecute();
    void acHelpAboutExecute();
    void HelpContents1Execute();
    void acHelpHttpExecute();
    void acHelpEmailExecute();
    void UpdateEditActions();
    void SetBevel(TLabeledEdit *edit, bool soft);
    // Runs a handler and shows any error it raises in a message box.
    void Guarded(const std::function<void()> &handler);

    // Asks to save the time sheet's changes; false when the user keeps it open.
    bool SheetMayClose();

    TdmData &m_dm;
    TSettings &m_settings;
    const TProgramFolder &m_folder;
    std::optional<TQueryRequest> m_lastQuery;
    QString m_databaseNote;
    TfrmSheet *m_sheetWindow = nullptr;
    TfrmExplain *m_explainWindow = nullptr;
    TWindowPlacer *m_placer = nullptr; // the sheet and the explanation open beside this window
    std::unique_ptr<TfrmHelp> m_help;
    bool m_hintHandler = false;
    bool m_shown = false;
    bool m_closed = false;
    QButtonGroup *m_angleGroup = nullptr;
};
