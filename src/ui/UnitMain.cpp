#include "ui/UnitMain.h"

#include "base/Errors.h"
#include "base/Maker.h"
#include "base/Settings.h"
#include "data/UnitDM.h"
#include "platform/ProgramFolder.h"
#include "platform/ShellOpen.h"
#include "standards/Computations.h"
#include "standards/InputError.h"
#include "standards/InputLayouts.h"
#include "standards/WorkLists.h"
#include "ui/DialogRunner.h"
#include "ui/KeyFilter.h"
#include "ui/LabeledEdit.h"
#include "ui/MessageBoxes.h"
#include "ui/UnitHelp.h"
#include "ui/HintPanel.h"
#include "ui/UnitOption.h"
#include "ui/WindowPlaces.h"
#include "ui/unitAbout.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTime>
#include <QTimer>

#include <vector>

namespace {

QString tileBevel() { return QStringLiteral("QLineEdit { border: 1px solid palette(mid); }"); }
QString softBevel() { return QStringLiteral("QLineEdit { border: 1px solid palette(highlight); }"); }

// The time without the zone name some locales add to the long format.
QString clockTime(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(QTime::currentTime(), format.trimmed());
}

} // namespace

TfrmMain::TfrmMain(TdmData &dm, TSettings &settings, const TProgramFolder &folder, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_settings(settings), m_folder(folder)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tarquill - Brenvik"));
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Sans CJK TC"), QStringLiteral("WenQuanYi Zen Hei")});
    font.setPointSize(9);
    setFont(font);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    buildActions();
    buildSheetActions();
    buildMenus();
    buildToolBars();
    buildStatusBar();
    buildWorkArea();
    explainOnDoubleClick();
    FormCreate();
    // Where a planner looks first; the sheet and the explanation then open
    // beside it.
    const QRect area = ScreenArea();
    CentreWindowAt(*this, area.center(), area);
    m_placer = new TWindowPlacer(*this);
}

TfrmMain::~TfrmMain()
{
    // The controls go while this window still is one: their last signals
    // (focus, selection) must not reach a half-destroyed window.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QApplication::clipboard(), nullptr, this, nullptr);
    delete centralWidget();
}

const QString &TfrmMain::AppDir() const { return m_folder.AppDir(); }

// ---- Start-up and shutdown ----

void TfrmMain::FormCreate()
{
    m_hintHandler = true;
    // The help is reachable whenever its file is there.
    HelpContents1->setEnabled(QFileInfo(qApp->property("HelpFile").toString()).isFile());
}

void TfrmMain::FormShow()
{
    Guarded([this] {
        LoadWorkItems(ProcessKey(TProcess::Lathe));
        LoadMaterials(ProcessKey(TProcess::Lathe));
    });
}

void TfrmMain::FormClose()
{
    m_placer->RememberAll();
    emit Closing();
}

void TfrmMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        // Centred again now that the frame is known (where it is known
        // before a window manager maps the window).
        const QRect area = ScreenArea(this);
        CentreWindowAt(*this, area.center(), area);
        FormShow();
    }
}

void TfrmMain::closeEvent(QCloseEvent *e)
{
    if (!m_closed && !SheetMayClose()) {
        e->ignore();
        return;
    }
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    QMainWindow::closeEvent(e);
}

// ---- Process and work item ----

void TfrmMain::ProcessExecute(QAction *action)
{
    const QString key = action->data().toString();
    // The shape belongs to one milling item: another process starts from
    // the default, as a change of work item does.
    ResetFlats();
    Guarded([this, &key] {
        LoadWorkItems(key);
        LoadMaterials(key);
    });
}

void TfrmMain::LoadWorkItems(const QString &processKey)
{
    imgWorks->clear();
    MemNote->clear();
    const QStringList items = ReadWorkItems(m_dm, processKey);
    cbWorks->clear();
    cbWorks->addItem(QStringLiteral("请选择加工内容"));
    cbWorks->addItems(items);
    cbWorks->setCurrentIndex(0);
}

void TfrmMain::LoadMaterials(const QString &processKey)
{
    const QStringList materials = ReadMaterials(m_dm, processKey);
    cbMaterial->clear();
    cbMaterial->addItem(QStringLiteral("选择加工材料"));
    cbMaterial->addItems(materials);
    cbMaterial->setCurrentIndex(0);
}

void TfrmMain::cbWorksChange()
{
    const int index = cbWorks->currentIndex();
    if (index <= 0)
        return;
    for (QWidget *w : optionControls())
        w->setEnabled(false);
    // The computations read these whatever their enabled state: a value
    // left from another work item must not change a result unseen.
    ckGrinderTK->setChecked(false);
    ckGrinderZDK->setChecked(false);
    ckGrinderTJK->setChecked(false);
    rbPlanerAngle19->setChecked(true);
    ResetFlats();

    const QString name = cbWorks->currentText();
    const QString picture = WorkItemPicturePath(AppDir(), name);
    if (!picture.isEmpty() && QFileInfo(picture).isFile()) {
        QImageReader reader(picture, "bmp");
        QImage image;
        if (!reader.read(&image))
            throw TarquillError(QStringLiteral("无法读取图片“%1”：%2").arg(picture, reader.errorString()));
        imgWorks->setPixmap(QPixmap::fromImage(image));
    } else {
        imgWorks->clear();
    }

    const QString note = ReadNote(m_dm, name);
    LayoutInputs();
    MemNote->setPlainText(::NoteLines(note).join(QLatin1Char('\n')));
    MemNote->repaint();
    leDataIn_1->setFocus();
}

void TfrmMain::LayoutInputs()
{
    const TProcess process = CheckedProcess();
    const int index = cbWorks->currentIndex();
    if (const TInputLayout *layout = InputLayoutFor(process, index)) {
        const auto fields = Inputs();
        fields[0]->EditLabel()->setText(layout->labels[0]);
        for (int i = 1; i < 4; ++i) {
            if (layout->labels[i].isEmpty()) {
                fields[i]->setVisible(false);
            } else {
                fields[i]->EditLabel()->setText(layout->labels[i]);
                fields[i]->setVisible(true);
            }
        }
        if (layout->enablesThread) {
            lblLW->setEnabled(true);
            cbLatheLW->setEnabled(true);
        }
    }
    const TOptionControls options = OptionControlsFor(process, index);
    rbPlanerAngle19->setEnabled(options.angle);
    rbPlanerAngle30->setEnabled(options.angle);
    ckGrinderTK->setEnabled(options.holes);
    ckGrinderZDK->setEnabled(options.holes);
    ckGrinderTJK->setEnabled(options.holes);
    lblMillingSLF->setEnabled(options.flats);
    cbMillingSLF->setEnabled(options.flats);
}

void TfrmMain::ResetFlats()
{
    // Text typed over the first choice goes too.
    cbMillingSLF->setCurrentIndex(0);
    cbMillingSLF->setEditText(cbMillingSLF->itemText(0));
}

TProcess TfrmMain::CheckedProcess() const
{
    const std::pair<QAction *, TProcess> order[] = {{acLathe, TProcess::Lathe},
                                                    {acLocksmith, TProcess::Fitter},
                                                    {acMilling, TProcess::Milling},
                                                    {acPlaner, TProcess::Planing},
                                                    {acGrinder, TProcess::Grinding}};
    for (const auto &[action, process] : order) {
        if (action->isChecked())
            return process;
    }
    return TProcess::Boring;
}

QStringList TfrmMain::NoteLines() const { return MemNote->toPlainText().split(QLatin1Char('\n')); }

// ---- Query and clear ----

TQueryState TfrmMain::QueryState() const
{
    TQueryState state;
    // An empty list (the database could not be read) has no work item.
    state.itemIndex = qMax(0, cbWorks->currentIndex());
    state.itemText = cbWorks->currentText();
    const auto fields = Inputs();
    for (int i = 0; i < 4; ++i) {
        state.inputs[i] = fields[i]->text();
        state.visible[i] = !fields[i]->isHidden();
    }
    state.material = cbMaterial->currentText();
    state.roughness = cbCC->currentText();
    state.thread = cbLatheLW->currentText();
    state.threadEnabled = cbLatheLW->isEnabled();
    state.flats = cbMillingSLF->currentText();
    state.sizeTolerance = ckCC->isChecked();
    state.formTolerance = ckXW->isChecked();
    state.throughHole = ckGrinderTK->isChecked();
    state.taperedHole = ckGrinderZDK->isChecked();
    state.angle19Visible = !rbPlanerAngle19->isHidden();
    state.angle19Checked = rbPlanerAngle19->isChecked();
    return state;
}

void TfrmMain::fileQueryExecute()
{
    Guarded([this] {
        TQueryOutcome outcome;
        try {
            outcome = RunQuery(CheckedProcess(), QueryState(), m_dm, FactorsOf(m_settings));
        } catch (const TInputError &e) {
            // The field named as the window labels it; the result stays.
            ShowErrorBox(this, NotANumberText(Inputs()[e.Field() - 1]->EditLabel()->text(), e.Text())
                                   + QStringLiteral("！"));
            return;
        }
        if (outcome.result) {
            leTimes->setText(*outcome.result);
            // An extrapolated result is shown, and said to be one.
            const QString beyond = BeyondTableNotice(outcome);
            lblBeyond->setVisible(!beyond.isEmpty());
            setHint(lblBeyond, beyond);
            setHint(leTimes, beyond.isEmpty() ? QStringLiteral("当前工步的工时查询结果") : beyond);
            if (!beyond.isEmpty())
                DisplayHint(beyond);
        }
        if (outcome.result && !outcome.notice)
            m_lastQuery = RequestFromState(CheckedProcess(), QueryState());
        if (outcome.notice)
            ShowInfoBox(this, outcome.notice->text, outcome.notice->caption);
    });
}

void TfrmMain::EditClearExecute()
{
    cbWorks->setCurrentIndex(0);
    for (TLabeledEdit *edit : Inputs())
        edit->clear();
    leTimes->clear();
    lblBeyond->hide();
    setHint(leTimes, QStringLiteral("当前工步的工时查询结果"));
    // The first material; a list holding only the prompt keeps the prompt.
    cbMaterial->setCurrentIndex(cbMaterial->count() > 1 ? 1 : 0);
    cbCC->setCurrentIndex(4);
    ckCC->setChecked(false);
    ckXW->setChecked(false);
    imgWorks->clear();
}

// ---- Keys, mouse, hints, clock ----

bool TfrmMain::eventFilter(QObject *watched, QEvent *e)
{
    const auto fields = Inputs();
    const auto it = std::find(fields.begin(), fields.end(), watched);
    if (it != fields.end()) {
        auto *edit = *it;
        if (e->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(e);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Where Enter goes from each field: the first shown of its
                // candidates, else the query button.
                static const std::vector<int> candidates[4] = {{1, 2}, {2}, {3}, {}};
                QWidget *next = bbtnQuery;
                for (int i : candidates[it - fields.begin()]) {
                    if (!fields[i]->isHidden()) {
                        next = fields[i];
                        break;
                    }
                }
                next->setFocus();
                return true;
            }
            // Typed characters only; shortcuts such as Ctrl+V pass.
            const QString text = key->text();
            const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (!shortcut && text.size() == 1 && text.at(0).unicode() >= 0x20 &&
                FilterNumericKey(text.at(0)).isNull())
                return true;
        } else if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
            SetBevel(edit, true);
        }
    } else if (watched == GroupBox2 && e->type() == QEvent::MouseMove) {
        for (TLabeledEdit *field : fields) {
            if (!field->hasFocus())
                SetBevel(field, false);
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TfrmMain::SetBevel(TLabeledEdit *edit, bool soft)
{
    const char *kind = soft ? "soft" : "tile";
    if (edit->property("bevel").toByteArray() == kind)
        return;
    edit->setProperty("bevel", QByteArray(kind));
    edit->setStyleSheet(soft ? softBevel() : tileBevel());
}

bool TfrmMain::event(QEvent *e)
{
    if (e->type() == QEvent::StatusTip && m_hintHandler) {
        DisplayHint(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TfrmMain::DisplayHint(const QString &hint)
{
    auto *panel = static_cast<THintPanel *>(sbrHint[0]);
    panel->SetHint(hint);
    // A hint longer than its panel (an extrapolation notice) takes the
    // whole bar while it shows; the credit line and the clock come back
    // with the next hint.
    const int beside = sbrHint[1]->width() + sbrHint[2]->width() + 2 * std::max(0, statusBar()->layout()->spacing()) + 4;
    const bool wide = panel->WidthFor(hint) > statusBar()->contentsRect().width() - beside;
    sbrHint[1]->setHidden(wide);
    sbrHint[2]->setHidden(wide);
}

void TfrmMain::Timer1Timer()
{
    // The program's own language, whatever the machine's.
    const QLocale locale(QLocale::Chinese, QLocale::China);
    sbrHint[2]->setText(QStringLiteral(" ") + locale.toString(QDate::currentDate(), QLocale::ShortFormat) +
                        QStringLiteral("  ") + clockTime(locale));
}

void TfrmMain::UpdateEditActions()
{
    QWidget *focus = QApplication::focusWidget();
    bool selection = false;
    bool editor = false;
    if (auto *edit = qobject_cast<QLineEdit *>(focus)) {
        editor = true;
        selection = edit->hasSelectedText();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(focus)) {
        editor = true;
        selection = memo->textCursor().hasSelection();
    }
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    EditCopy->setEnabled(selection);
    EditPaste->setEnabled(editor && clip && clip->hasText());
}

// ---- Dialogs and links (the shell fills these) ----

void TfrmMain::OptionSettingExecute()
{
    if (frmOption)
        return;
    TfrmOption dialog(m_settings, m_dm, QCoreApplication::applicationFilePath(), this);
    frmOption = &dialog;
    const struct Clear
    {
        TfrmOption *&ref;
        ~Clear() { ref = nullptr; }
    } clear{frmOption};
    ExecDialog(dialog);
}

void TfrmMain::acHelpAboutExecute()
{
    if (frmAbout)
        return;
    TfrmAbout dialog(this, m_databaseNote);
    frmAbout = &dialog;
    const struct Clear
    {
        TfrmAbout *&ref;
        ~Clear() { ref = nullptr; }
    } clear{frmAbout};
    ExecDialog(dialog);
}

void TfrmMain::HelpContents1Execute()
{
    if (!m_help) {
        auto help = std::make_unique<TfrmHelp>(this);
        help->LoadFile(qApp->property("HelpFile").toString());
        m_help = std::move(help);
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void TfrmMain::acHelpHttpExecute() { OpenWithShell(MakerHomePage()); }

void TfrmMain::acHelpEmailExecute() { OpenWithShell(QStringLiteral("mailto:") + MakerMail()); }

void TfrmMain::Guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const TarquillError &e) {
        ShowErrorBox(this, e.message());
    } catch (const std::exception &e) {
        ShowErrorBox(this, QString::fromLocal8Bit(e.what()));
    }
}
