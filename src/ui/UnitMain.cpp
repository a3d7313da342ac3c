#include "ui/UnitMain.h"

#include "app/AppSettings.h"
#include "common/Errors.h"
#include "common/Maker.h"
#include "common/UnitCommon.h"
#include "common/UnitUtils.h"
#include "data/UnitDM.h"
#include "standards/Computations.h"
#include "standards/InputLayouts.h"
#include "standards/WorkLists.h"
#include "ui/DialogRunner.h"
#include "ui/Icons.h"
#include "ui/LabeledEdit.h"
#include "ui/MessageBoxes.h"
#include "ui/ShellOpen.h"
#include "ui/UnitHelp.h"
#include "ui/UnitOption.h"
#include "ui/UnitWizard.h"
#include "ui/unitAbout.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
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
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include <vector>

TfrmMain *frmMain = nullptr;

namespace {

const int kClientWidth = 532;
const int kClientHeight = 444;
const int kBandHeight = 26;
const int kStatusHeight = 22;

QString tileBevel() { return QStringLiteral("QLineEdit { border: 1px solid palette(mid); }"); }
QString softBevel() { return QStringLiteral("QLineEdit { border: 1px solid palette(highlight); }"); }

QAction *makeAction(QObject *owner, const char *name, const QString &text, const QString &hint)
{
    auto *action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setToolTip(hint);
    return action;
}

QLabel *makeLabel(const QString &text, QWidget *parent, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

void setHint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// Copy and paste act on the focused edit field or memo; both have the slot.
void onFocusedEditor(const char *slot)
{
    QWidget *focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus))
        QMetaObject::invokeMethod(focus, slot);
}

// The time without the zone name some locales add to the long format.
QString clockTime(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(QTime::currentTime(), format.trimmed());
}

} // namespace

TfrmMain::TfrmMain(const QString &programDir, QWidget *parent) : QMainWindow(parent), m_programDir(programDir)
{
    if (!m_programDir.isEmpty() && !m_programDir.endsWith(QLatin1Char('/')))
        m_programDir += QLatin1Char('/');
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
    buildMenusAndToolBars();
    buildWorkArea();
    buildSheetActions();
    setFixedSize(kClientWidth, kClientHeight);

    frmMain = this;
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // The controls go while this window still is one: their last signals
    // (focus, selection) must not reach a half-destroyed window.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QApplication::clipboard(), nullptr, this, nullptr);
    delete centralWidget();
    if (Settings == m_settings.get())
        Settings = nullptr;
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::buildActions()
{
    ProcessActions = new QActionGroup(this);
    ProcessActions->setExclusive(true);
    const QIcon processIcon = ThemeIcon(QStringLiteral("applications-system"), QLatin1Char('T'));
    struct ProcessRow
    {
        QAction **action;
        const char *name;
        TProcess process;
        QString menuText, barText, hint;
    };
    const ProcessRow rows[] = {
        {&acLathe, "acLathe", TProcess::Lathe, QStringLiteral("车(&U)"), QStringLiteral("  车"), QStringLiteral("车工工序")},
        {&acLocksmith, "acLocksmith", TProcess::Fitter, QStringLiteral("钳(&V)"), QStringLiteral("  钳"),
         QStringLiteral("钳工工序")},
        {&acMilling, "acMilling", TProcess::Milling, QStringLiteral("铣(&W)"), QStringLiteral("  铣"),
         QStringLiteral("铣工工序")},
        {&acPlaner, "acPlaner", TProcess::Planing, QStringLiteral("刨(&X)"), QStringLiteral("  刨"),
         QStringLiteral("刨工工序")},
        {&acGrinder, "acGrinder", TProcess::Grinding, QStringLiteral("磨(&Y)"), QStringLiteral("  磨"),
         QStringLiteral("磨工工序")},
        {&acTang, "acTang", TProcess::Boring, QStringLiteral("镗(&Z)"), QStringLiteral("  镗"), QStringLiteral("镗工工序")},
    };
    for (const ProcessRow &row : rows) {
        // The menu shows the text with its access key, the tool bar the
        // icon text; the process key travels as the action's data.
        QAction *action = makeAction(this, row.name, row.menuText, row.hint);
        action->setIconText(row.barText);
        action->setIcon(processIcon);
        action->setCheckable(true);
        action->setData(ProcessKey(row.process));
        ProcessActions->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { ProcessExecute(action); });
        *row.action = action;
    }
    acLathe->setChecked(true);

    fileQuery = makeAction(this, "fileQuery", QStringLiteral("查询(&Z)"), QStringLiteral("查询工时"));
    fileQuery->setIconText(QStringLiteral("查询"));
    fileQuery->setIcon(ThemeIcon(QStringLiteral("edit-find"), QLatin1Char('Q')));
    connect(fileQuery, &QAction::triggered, this, [this] { fileQueryExecute(); });

    EditClear = makeAction(this, "EditClear", QStringLiteral("清除(&Y)"), QStringLiteral("清除查询条件"));
    EditClear->setIconText(QStringLiteral("清除"));
    EditClear->setIcon(ThemeIcon(QStringLiteral("edit-clear"), QLatin1Char('C')));
    connect(EditClear, &QAction::triggered, this, [this] { EditClearExecute(); });

    FileExit = makeAction(this, "FileExit", QStringLiteral("退出(&x)"), QStringLiteral("退出程序"));
    FileExit->setIcon(ThemeIcon(QStringLiteral("system-log-out"), QLatin1Char('X')));
    connect(FileExit, &QAction::triggered, this, &QWidget::close);

    EditCopy = makeAction(this, "EditCopy", QStringLiteral("复制(&C)"), QStringLiteral("复制"));
    EditCopy->setIcon(ThemeIcon(QStringLiteral("edit-copy"), QLatin1Char('C')));
    EditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(EditCopy, &QAction::triggered, this, [] { onFocusedEditor("copy"); });

    EditPaste = makeAction(this, "EditPaste", QStringLiteral("粘贴(&P)"), QStringLiteral("粘贴"));
    EditPaste->setIcon(ThemeIcon(QStringLiteral("edit-paste"), QLatin1Char('V')));
    EditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    // Pasted text is not filtered: the query reports what is no number.
    connect(EditPaste, &QAction::triggered, this, [] { onFocusedEditor("paste"); });

    HelpContents1 = makeAction(this, "HelpContents1", QStringLiteral("帮助主题(&C)"), QStringLiteral("寻求帮助"));
    HelpContents1->setIcon(ThemeIcon(QStringLiteral("help-browser"), QLatin1Char('?')));
    connect(HelpContents1, &QAction::triggered, this, [this] { Guarded([this] { HelpContents1Execute(); }); });

    OptionSetting = makeAction(this, "OptionSetting", QStringLiteral("选项(&o)"), QStringLiteral("软件查询选项设定"));
    OptionSetting->setIcon(ThemeIcon(QStringLiteral("preferences-system"), QLatin1Char('O')));
    connect(OptionSetting, &QAction::triggered, this, [this] { Guarded([this] { OptionSettingExecute(); }); });

    acHelpHttp = makeAction(this, "acHelpHttp", QStringLiteral("访问我的主页(&Y)"), QStringLiteral("访问我的主页"));
    acHelpHttp->setIconText(QStringLiteral("访问我的主页"));
    acHelpHttp->setIcon(ThemeIcon(QStringLiteral("go-home"), QLatin1Char('H')));
    connect(acHelpHttp, &QAction::triggered, this, [this] { Guarded([this] { acHelpHttpExecute(); }); });

    acHelpEmail = makeAction(this, "acHelpEmail", QStringLiteral("联系作者(&X)"), QStringLiteral("给作者发邮件"));
    acHelpEmail->setIconText(QStringLiteral("联系作者"));
    acHelpEmail->setIcon(ThemeIcon(QStringLiteral("mail-message-new"), QLatin1Char('@')));
    connect(acHelpEmail, &QAction::triggered, this, [this] { Guarded([this] { acHelpEmailExecute(); }); });

    acHelpAbout = makeAction(this, "acHelpAbout", QStringLiteral("关于(&Z)..."), QStringLiteral("关于“Tarquill”"));
    acHelpAbout->setIconText(QStringLiteral("关于..."));
    acHelpAbout->setIcon(ThemeIcon(QStringLiteral("dialog-information"), QLatin1Char('i')));
    connect(acHelpAbout, &QAction::triggered, this, [this] { Guarded([this] { acHelpAboutExecute(); }); });
}

void TfrmMain::buildMenusAndToolBars()
{
    QMenuBar *bar = menuBar();
    bar->setFixedHeight(kBandHeight);
    QMenu *file = bar->addMenu(QStringLiteral("文件(&F)"));
    file->addAction(fileQuery);
    file->addAction(EditClear);
    file->addSeparator();
    file->addAction(FileExit);
    QMenu *edit = bar->addMenu(QStringLiteral("编辑(&E)"));
    edit->addAction(EditCopy);
    edit->addAction(EditPaste);
    QMenu *process = bar->addMenu(QStringLiteral("工艺(&T)"));
    process->addActions(ProcessActions->actions());
    QMenu *tools = bar->addMenu(QStringLiteral("工具(&O)"));
    tools->addAction(OptionSetting);
    QMenu *help = bar->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(HelpContents1);
    help->addSeparator();
    help->addAction(acHelpHttp);
    help->addAction(acHelpEmail);
    help->addSeparator();
    help->addAction(acHelpAbout);

    tbStandard = addToolBar(QStringLiteral("标准"));
    tbStandard->setObjectName(QStringLiteral("tbStandard"));
    tbStandard->setMovable(false);
    tbStandard->setFloatable(false);
    tbStandard->setFixedHeight(kBandHeight);
    tbStandard->setIconSize(QSize(16, 16));
    tbStandard->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbStandard->setContextMenuPolicy(Qt::PreventContextMenu);
    tbStandard->addAction(fileQuery);
    tbStandard->addAction(EditClear);
    tbStandard->addSeparator();
    tbStandard->addAction(EditCopy);
    tbStandard->addAction(EditPaste);
    tbStandard->addSeparator();
    tbStandard->addAction(OptionSetting);
    tbStandard->addSeparator();
    tbStandard->addAction(HelpContents1);
    tbStandard->addAction(acHelpAbout);
    tbStandard->addSeparator();
    tbStandard->addAction(FileExit);
    setContextMenuPolicy(Qt::NoContextMenu);

    // The status bar: hints, the maker's credit line, the clock.
    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("sbrHint"));
    status->setFixedHeight(kStatusHeight);
    status->setSizeGripEnabled(false);
    const int widths[] = {180, 220, 0};
    for (int i = 0; i < 3; ++i) {
        sbrHint[i] = new QLabel(status);
        sbrHint[i]->setFrameShape(QFrame::Panel);
        sbrHint[i]->setFrameShadow(QFrame::Sunken);
        if (widths[i] > 0)
            sbrHint[i]->setFixedWidth(widths[i]);
        status->addWidget(sbrHint[i], widths[i] > 0 ? 0 : 1);
    }
    sbrHint[1]->setText(QStringLiteral(" %1 制作  %2").arg(MakerName(), MakerMail()));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    Timer1->start();

    connect(qApp, &QApplication::focusChanged, this, &TfrmMain::UpdateEditActions);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmMain::UpdateEditActions);
}

void TfrmMain::buildWorkArea()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlClient"));
    setCentralWidget(central);

    // Left column: the process tool bar above the note.
    tbProcess = new QToolBar(central);
    tbProcess->setObjectName(QStringLiteral("tbProcess"));
    tbProcess->setOrientation(Qt::Vertical);
    tbProcess->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbProcess->setIconSize(QSize(16, 16));
    tbProcess->setGeometry(2, 2, 130, 205);
    tbProcess->addActions(ProcessActions->actions());
    for (QAction *action : ProcessActions->actions()) {
        if (QWidget *button = tbProcess->widgetForAction(action))
            button->setMinimumWidth(124);
    }

    MemNote = new QPlainTextEdit(central);
    MemNote->setObjectName(QStringLiteral("MemNote"));
    MemNote->setReadOnly(true);
    MemNote->setFrameShape(QFrame::NoFrame);
    MemNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemNote->setBackgroundRole(QPalette::Button);
    QPalette notePalette = MemNote->palette();
    notePalette.setColor(QPalette::Base, notePalette.color(QPalette::Button));
    MemNote->setPalette(notePalette);
    MemNote->setGeometry(2, 211, 130, 154);
    setHint(MemNote, QStringLiteral("加工备注"));

    auto *work = new QFrame(central);
    work->setObjectName(QStringLiteral("pnlWork"));
    work->setFrameShape(QFrame::Panel);
    work->setFrameShadow(QFrame::Sunken);
    work->setGeometry(136, 0, kClientWidth - 138, kClientHeight - 2 * kBandHeight - kStatusHeight - 2);

    // The picture panel; its caption shows while there is no picture.
    pnlPicture = new QFrame(work);
    pnlPicture->setObjectName(QStringLiteral("pnlPicture"));
    pnlPicture->setFrameShape(QFrame::Panel);
    pnlPicture->setFrameShadow(QFrame::Sunken);
    pnlPicture->setGeometry(6, 6, 154, 129);
    auto *caption = new QLabel(QStringLiteral("图片预览"), pnlPicture);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(2, 2, 150, 125);
    imgWorks = new QLabel(pnlPicture);
    imgWorks->setObjectName(QStringLiteral("imgWorks"));
    imgWorks->setGeometry(2, 2, 150, 125);
    imgWorks->setScaledContents(true);
    setHint(imgWorks, QStringLiteral("加工预览"));
    setHint(pnlPicture, QStringLiteral("加工预览"));

    GroupBox2 = new QGroupBox(QStringLiteral("加工内容"), work);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(166, 2, 220, 134);
    GroupBox2->setMouseTracking(true);
    GroupBox2->installEventFilter(this);
    cbWorks = new QComboBox(GroupBox2);
    cbWorks->setObjectName(QStringLiteral("cbWorks"));
    cbWorks->setGeometry(10, 20, 167, 22);
    setHint(cbWorks, QStringLiteral("选择加工内容"));
    connect(cbWorks, &QComboBox::activated, this, [this] { Guarded([this] { cbWorksChange(); }); });

    const char *names[] = {"leDataIn_1", "leDataIn_2", "leDataIn_3", "leDataIn_4"};
    const QPoint places[] = {{10, 64}, {110, 64}, {10, 106}, {110, 106}};
    const QString labels[] = {QStringLiteral("直径："), QStringLiteral("直径："), QStringLiteral("长度："),
                              QStringLiteral("长度：")};
    TLabeledEdit **fields[] = {&leDataIn_1, &leDataIn_2, &leDataIn_3, &leDataIn_4};
    for (int i = 0; i < 4; ++i) {
        auto *edit = new TLabeledEdit(QString::fromLatin1(names[i]), GroupBox2);
        edit->EditLabel()->setText(labels[i]);
        edit->Place(places[i].x(), places[i].y(), 81, 20);
        setHint(edit, QStringLiteral("输入查询数据"));
        edit->setMouseTracking(true);
        edit->installEventFilter(this);
        SetBevel(edit, false);
        connect(edit, &QLineEdit::selectionChanged, this, &TfrmMain::UpdateEditActions);
        *fields[i] = edit;
    }
    leDataIn_2->setVisible(false);
    leDataIn_4->setVisible(false);

    GroupBox3 = new QGroupBox(QStringLiteral("加工要求"), work);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(6, 140, 380, 180);
    makeLabel(QStringLiteral("材料："), GroupBox3, 10, 25);
    cbMaterial = new QComboBox(GroupBox3);
    cbMaterial->setObjectName(QStringLiteral("cbMaterial"));
    cbMaterial->setGeometry(90, 22, 112, 22);
    cbMaterial->addItems({QStringLiteral("铸铁"), QStringLiteral("碳钢"), QStringLiteral("合金钢"),
                          QStringLiteral("铜合金"), QStringLiteral("铝锌合金")});
    cbMaterial->setCurrentIndex(1);
    setHint(cbMaterial, QStringLiteral("加工材料选择"));

    makeLabel(QStringLiteral("粗糙度："), GroupBox3, 10, 55);
    cbCC = new QComboBox(GroupBox3);
    cbCC->setObjectName(QStringLiteral("cbCC"));
    cbCC->setEditable(true);
    cbCC->setInsertPolicy(QComboBox::NoInsert);
    cbCC->setGeometry(90, 52, 112, 22);
    cbCC->addItems({QStringLiteral("0.2"), QStringLiteral("0.4"), QStringLiteral("0.8"), QStringLiteral("1.6"),
                    QStringLiteral("3.2"), QStringLiteral("6.3")});
    cbCC->setCurrentIndex(4);
    setHint(cbCC, QStringLiteral("加工粗糙度选择"));

    lblLW = makeLabel(QStringLiteral("螺纹类型："), GroupBox3, 10, 85);
    lblLW->setObjectName(QStringLiteral("lblLW"));
    cbLatheLW = new QComboBox(GroupBox3);
    cbLatheLW->setObjectName(QStringLiteral("cbLatheLW"));
    cbLatheLW->setEditable(true);
    cbLatheLW->setInsertPolicy(QComboBox::NoInsert);
    cbLatheLW->setGeometry(90, 82, 112, 22);
    cbLatheLW->addItems({QStringLiteral("不通孔螺纹"), QStringLiteral("普通螺纹"), QStringLiteral("方牙螺纹"),
                         QStringLiteral("梯形螺纹"), QStringLiteral("双头螺纹"), QStringLiteral("放磨")});
    cbLatheLW->setCurrentIndex(1);

    lblMillingSLF = makeLabel(QStringLiteral("四六方选择："), GroupBox3, 10, 115);
    lblMillingSLF->setObjectName(QStringLiteral("lblMillingSLF"));
    cbMillingSLF = new QComboBox(GroupBox3);
    cbMillingSLF->setObjectName(QStringLiteral("cbMillingSLF"));
    cbMillingSLF->setEditable(true);
    cbMillingSLF->setInsertPolicy(QComboBox::NoInsert);
    cbMillingSLF->setGeometry(90, 112, 112, 22);
    cbMillingSLF->addItems({QStringLiteral("四方"), QStringLiteral("六方")});
    cbMillingSLF->setCurrentIndex(0);

    auto makeCheck = [this](const char *name, const QString &text, int x, int y) {
        auto *box = new QCheckBox(text, GroupBox3);
        box->setObjectName(QString::fromLatin1(name));
        box->move(x, y);
        box->adjustSize();
        return box;
    };
    ckCC = makeCheck("ckCC", QStringLiteral("尺寸公差"), 10, 146);
    setHint(ckCC, QStringLiteral("对尺寸公差有要求时请选择"));
    ckXW = makeCheck("ckXW", QStringLiteral("形位公差"), 110, 146);
    setHint(ckXW, QStringLiteral("对形位公差有要求时请选择"));
    ckGrinderTK = makeCheck("ckGrinderTK", QStringLiteral("磨通孔"), 222, 22);
    ckGrinderZDK = makeCheck("ckGrinderZDK", QStringLiteral("磨锥度孔"), 222, 50);
    ckGrinderTJK = makeCheck("ckGrinderTJK", QStringLiteral("盲孔或台阶孔"), 222, 78);
    rbPlanerAngle19 = new QRadioButton(QStringLiteral("r≤19度"), GroupBox3);
    rbPlanerAngle19->setObjectName(QStringLiteral("rbPlanerAngle19"));
    rbPlanerAngle19->move(222, 114);
    rbPlanerAngle19->adjustSize();
    rbPlanerAngle30 = new QRadioButton(QStringLiteral("r≤30度"), GroupBox3);
    rbPlanerAngle30->setObjectName(QStringLiteral("rbPlanerAngle30"));
    rbPlanerAngle30->move(222, 146);
    rbPlanerAngle30->adjustSize();
    m_angleGroup = new QButtonGroup(this);
    m_angleGroup->addButton(rbPlanerAngle19);
    m_angleGroup->addButton(rbPlanerAngle30);
    rbPlanerAngle19->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{lblLW, cbLatheLW, lblMillingSLF, cbMillingSLF, ckGrinderTK,
                                                        ckGrinderZDK, ckGrinderTJK, rbPlanerAngle19,
                                                        rbPlanerAngle30})
        w->setEnabled(false);

    // The bottom row: the result, the query and the clear button.
    leTimes = new TLabeledEdit(QStringLiteral("leTimes"), work, TLabeledEdit::LabelPosition::Left);
    leTimes->EditLabel()->setText(QStringLiteral("当前工时为："));
    leTimes->setReadOnly(true);
    leTimes->Place(88, 332, 90, 22);
    setHint(leTimes, QStringLiteral("当前工步的工时查询结果"));
    connect(leTimes, &QLineEdit::selectionChanged, this, &TfrmMain::UpdateEditActions);
    makeLabel(QStringLiteral("分钟。"), work, 182, 335);
    // Beside the result: the word "外推" while the result lies past its
    // table; the whole notice on hover and in the hint panel.
    lblBeyond = makeLabel(QStringLiteral("外推"), work, 218, 335);
    lblBeyond->setObjectName(QStringLiteral("lblBeyond"));
    QPalette beyondPalette = lblBeyond->palette();
    beyondPalette.setColor(QPalette::WindowText, QColor(0xcc, 0x00, 0x00));
    lblBeyond->setPalette(beyondPalette);
    lblBeyond->hide();

    bbtnQuery = new QPushButton(fileQuery->icon(), fileQuery->iconText(), work);
    bbtnQuery->setObjectName(QStringLiteral("bbtnQuery"));
    bbtnQuery->setGeometry(246, 330, 64, 25);
    bbtnQuery->setAutoDefault(true);
    setHint(bbtnQuery, fileQuery->statusTip());
    connect(bbtnQuery, &QPushButton::clicked, fileQuery, &QAction::trigger);

    bbtnCancel = new QPushButton(EditClear->icon(), EditClear->iconText(), work);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    bbtnCancel->setGeometry(318, 330, 64, 25);
    bbtnCancel->setAutoDefault(true);
    setHint(bbtnCancel, EditClear->statusTip());
    connect(bbtnCancel, &QPushButton::clicked, EditClear, &QAction::trigger);

    // Escape presses the cancel button, unless the focused control uses it.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, bbtnCancel, &QPushButton::click);

    for (QComboBox *box : {cbCC, cbLatheLW, cbMillingSLF})
        connect(box->lineEdit(), &QLineEdit::selectionChanged, this, &TfrmMain::UpdateEditActions);
    connect(MemNote, &QPlainTextEdit::copyAvailable, this, &TfrmMain::UpdateEditActions);

    setTabOrder(leDataIn_1, leDataIn_2);
    setTabOrder(leDataIn_2, leDataIn_3);
    setTabOrder(leDataIn_3, leDataIn_4);
    UpdateEditActions();
}

// ---- Start-up and shutdown ----

void TfrmMain::FormCreate()
{
    AppDir = m_programDir;
    // The help viewer finds its file here.
    qApp->setProperty("HelpFile", AppDir + QStringLiteral("HELP.HLP"));
    m_settings = std::make_unique<TIniFile>(AppDir + QStringLiteral("config.ini"));
    Settings = m_settings.get();
    m_hintHandler = true;

    Guarded([this] {
        if (IsFirstRun()) {
            TfrmWizard wizard(QCoreApplication::applicationFilePath(), this);
            ExecDialog(wizard);
        }
    });
    Guarded([this] {
        if (Settings->ReadBool(QStringLiteral("config"), QStringLiteral("DBdata"), false)) {
            m_databaseUnsealed = true;
            return;
        }
        UnsealDatabaseFile(AppDir + QStringLiteral("data.mdb"));
        m_databaseUnsealed = true;
        Settings->WriteBool(QStringLiteral("config"), QStringLiteral("DBdata"), true);
    });
    Guarded([this] { CheckDataSource(); });
    // The help is reachable whenever its file is there.
    HelpContents1->setEnabled(QFileInfo(qApp->property("HelpFile").toString()).isFile());
}

bool TfrmMain::IsFirstRun()
{
    return ::IsFirstRun(QStringLiteral("Tarquill"), QStringLiteral("Vemora"), QStringLiteral("1.03"));
}

void TfrmMain::CheckDataSource()
{
    if (!DataSourceRegistered(kDataSourceName))
        RegisterDataSource(AppDir + QStringLiteral("data.mdb"), kDataSourceName);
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
    // The window closes even when the file cannot be sealed: the message
    // says why, and the flag stays as it was so the next start knows.
    // A file this run never unsealed (config.ini unreadable, unseal failed)
    // is left alone: sealing it again would seal it twice.
    if (!m_databaseUnsealed)
        return;
    Guarded([this] {
        SealDatabaseFile(AppDir + QStringLiteral("data.mdb"));
        Settings->WriteBool(QStringLiteral("config"), QStringLiteral("DBdata"), false);
    });
}

void TfrmMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!m_shown) {
        m_shown = true;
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
    Guarded([this, &key] {
        LoadWorkItems(key);
        LoadMaterials(key);
    });
}

void TfrmMain::LoadWorkItems(const QString &processKey)
{
    imgWorks->clear();
    MemNote->clear();
    const QStringList items = ReadWorkItems(*dmData, processKey);
    cbWorks->clear();
    cbWorks->addItem(QStringLiteral("请选择加工内容"));
    cbWorks->addItems(items);
    cbWorks->setCurrentIndex(0);
}

void TfrmMain::LoadMaterials(const QString &processKey)
{
    const QStringList materials = ReadMaterials(*dmData, processKey);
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
    for (QWidget *w : std::initializer_list<QWidget *>{lblLW, cbLatheLW, lblMillingSLF, cbMillingSLF, ckGrinderTK,
                                                        ckGrinderZDK, ckGrinderTJK, rbPlanerAngle19,
                                                        rbPlanerAngle30})
        w->setEnabled(false);
    // The computations read these whatever their enabled state: a value
    // left from another work item must not change a result unseen.
    ckGrinderTK->setChecked(false);
    ckGrinderZDK->setChecked(false);
    ckGrinderTJK->setChecked(false);
    rbPlanerAngle19->setChecked(true);
    cbMillingSLF->setCurrentIndex(0);

    const QString name = cbWorks->currentText();
    const QString picture = WorkItemPicturePath(AppDir, name);
    if (!picture.isEmpty() && QFileInfo(picture).isFile()) {
        QImageReader reader(picture, "bmp");
        QImage image;
        if (!reader.read(&image))
            throw TarquillError(QStringLiteral("无法读取图片“%1”：%2").arg(picture, reader.errorString()));
        imgWorks->setPixmap(QPixmap::fromImage(image));
    } else {
        imgWorks->clear();
    }

    const QString note = ReadNote(*dmData, name);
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
        if (process == TProcess::Lathe && layout->enablesThread) {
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
        if (!dmData || !Settings)
            throw TarquillError(QStringLiteral("数据库尚未打开"));
        const TQueryOutcome outcome = RunQuery(CheckedProcess(), QueryState(), *dmData, *Settings);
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

void TfrmMain::DisplayHint(const QString &hint) { sbrHint[0]->setText(hint); }

void TfrmMain::Timer1Timer()
{
    const QLocale locale = QLocale::system();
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
    if (frmOption || !dmData || !Settings)
        return;
    TfrmOption dialog(*Settings, *dmData, QCoreApplication::applicationFilePath(), this);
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
    TfrmAbout dialog(this);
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
