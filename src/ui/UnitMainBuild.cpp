// Building the main window: actions, menus, tool bars, the status bar and
// the work area, one group at a time.

#include "ui/UnitMain.h"

#include "base/Maker.h"
#include "standards/QueryState.h"
#include "standards/WorkItems.h"
#include "ui/HintPanel.h"
#include "ui/Icons.h"
#include "ui/LabeledEdit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QtMath>

namespace {

// The window is fixed at this client size (setFixedSize in buildWorkArea), so every child below is
// placed in absolute pixels that rely on it.
const int kClientWidth = 532;
const int kClientHeight = 444;
// One height shared by the menu bar, the standard tool bar and the status bar; the work area's
// height is derived from it.
const int kBandHeight = 26;
// As high as the menu and tool bar bands: a panel with its sunken frame
// holds a line of CJK text whole.
const int kStatusHeight = kBandHeight;

// The action is parented to the owner, which keeps it alive. The same hint goes to the status tip,
// which shows in the status bar on hover, and to the tool tip.
QAction *makeAction(QObject *owner, const char *name, const QString &text, const QString &hint)
{
    auto *action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setToolTip(hint);
    return action;
}

// adjustSize fits the label to its text, so callers can read geometry().right() straight away to
// place the next control.
QLabel *makeLabel(const QString &text, QWidget *parent, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// Copy and paste act on the focused edit field or memo; both have the slot.
void onFocusedEditor(const char *slot)
{
    // The slot is called by name, so only widgets known to have copy() and paste() slots are
    // accepted. With any other widget focused, or none, the command does nothing.
    QWidget *focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus))
        QMetaObject::invokeMethod(focus, slot);
}

} // namespace

// Sets both tips, so hovering shows the hint in the status bar as well as in a tool tip.
void TfrmMain::setHint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

void TfrmMain::buildActions()
{
    ProcessActions = new QActionGroup(this);
    // Exclusive, so checking one process unchecks the others. The menu and the process tool bar
    // share these actions, so both always show the same checked process.
    ProcessActions->setExclusive(true);
    struct ProcessRow
    {
        QAction **action;
        const char *name;
        TProcess process;
        QString menuText, barText, hint;
    };
    // Each row writes its new action back through the member pointer, so acLathe to acTang are set
    // by the loop, not one by one.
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
        action->setIcon(ProcessIcon(row.process));
        action->setCheckable(true);
        // ProcessExecute receives the triggering action; the process key stored here lets it tell
        // which process was chosen.
        action->setData(ProcessKey(row.process));
        ProcessActions->addAction(action);
        // The action is captured by value, so each process sends its own action to ProcessExecute.
        connect(action, &QAction::triggered, this, [this, action] { ProcessExecute(action); });
        *row.action = action;
    }
    // setChecked emits toggled, not triggered, so this marks the first process without running
    // ProcessExecute.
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
    // Exit goes through close(), so closeEvent runs the same as when the window's close button is
    // used.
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
    // The help, option and about commands run inside Guarded, so an error raised while they run
    // ends in a message box instead of leaving the handler.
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

void TfrmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setFixedHeight(kBandHeight);
    mnuFile = bar->addMenu(QStringLiteral("文件(&F)"));
    // acAddToSheet, acSheet and acExplain start out null; buildSheetActions has to run before
    // this, or null actions are added to the menus and the tool bar.
    mnuFile->addActions({fileQuery, EditClear, acAddToSheet});
    mnuFile->addSeparator();
    mnuFile->addAction(FileExit);
    mnuEdit = bar->addMenu(QStringLiteral("编辑(&E)"));
    mnuEdit->addActions({EditCopy, EditPaste});
    mnuProcess = bar->addMenu(QStringLiteral("工艺(&T)"));
    // The process menu lists the same action objects as the process tool bar, not copies.
    mnuProcess->addActions(ProcessActions->actions());
    mnuTools = bar->addMenu(QStringLiteral("工具(&O)"));
    mnuTools->addAction(OptionSetting);
    mnuTools->addSeparator();
    mnuTools->addActions({acSheet, acExplain});
    mnuHelp = bar->addMenu(QStringLiteral("帮助(&H)"));
    mnuHelp->addAction(HelpContents1);
    mnuHelp->addSeparator();
    mnuHelp->addActions({acHelpHttp, acHelpEmail});
    mnuHelp->addSeparator();
    mnuHelp->addAction(acHelpAbout);
}

void TfrmMain::buildToolBars()
{
    tbStandard = addToolBar(QStringLiteral("标准"));
    tbStandard->setObjectName(QStringLiteral("tbStandard"));
    tbStandard->setMovable(false);
    tbStandard->setFloatable(false);
    tbStandard->setFixedHeight(kBandHeight);
    tbStandard->setIconSize(QSize(16, 16));
    tbStandard->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Together with the window's NoContextMenu below, a right click offers no menu for hiding or
    // showing the tool bars.
    tbStandard->setContextMenuPolicy(Qt::PreventContextMenu);
    tbStandard->addActions({fileQuery, EditClear, acAddToSheet});
    tbStandard->addSeparator();
    tbStandard->addActions({EditCopy, EditPaste});
    tbStandard->addSeparator();
    tbStandard->addActions({OptionSetting, acSheet});
    tbStandard->addSeparator();
    tbStandard->addActions({HelpContents1, acHelpAbout});
    tbStandard->addSeparator();
    tbStandard->addAction(FileExit);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TfrmMain::buildStatusBar()
{
    // The status bar: hints, the maker's credit line, the clock. The hint
    // panel takes every width the other two leave, for an extrapolation
    // notice is long; what still does not fit is in its tool tip.
    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("sbrHint"));
    status->setFixedHeight(kStatusHeight);
    status->setSizeGripEnabled(false);
    // Panel 0 is given stretch 1 when added below, so it takes whatever width panels 1 and 2
    // leave.
    sbrHint[0] = new THintPanel(status);
    sbrHint[1] = new QLabel(QStringLiteral(" %1 制作 ").arg(MakerName()), status);
    sbrHint[1]->setToolTip(MakerMail());
    sbrHint[2] = new QLabel(status);
    for (QLabel *panel : sbrHint) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
    }
    // The credit line is fixed to the width its own text needs.
    sbrHint[1]->setFixedWidth(sbrHint[1]->sizeHint().width());
    // As wide as the longest date and time (the clock fills it in).
    sbrHint[2]->setText(QStringLiteral(" 2088/12/28  08:58:58"));
    // The width is measured from the sample text and fixed; the text is then cleared, so the panel
    // does not change width as the clock's text changes. It stays blank until the timer first
    // fires.
    sbrHint[2]->setFixedWidth(sbrHint[2]->sizeHint().width());
    sbrHint[2]->clear();
    status->addWidget(sbrHint[0], 1);
    status->addWidget(sbrHint[1]);
    status->addWidget(sbrHint[2]);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick a second drives Timer1Timer.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    Timer1->start();

    // The copy and paste actions are re-evaluated whenever focus moves or the clipboard's contents
    // change, as well as on the selection signals connected elsewhere.
    connect(qApp, &QApplication::focusChanged, this, &TfrmMain::UpdateEditActions);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmMain::UpdateEditActions);
}

void TfrmMain::buildWorkArea()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlClient"));
    setCentralWidget(central);
    buildProcessColumn(central);

    auto *work = new QFrame(central);
    work->setObjectName(QStringLiteral("pnlWork"));
    work->setFrameShape(QFrame::Panel);
    work->setFrameShadow(QFrame::Sunken);
    // Right of the 136-pixel process column and between the two bands and the status bar: width
    // 532 − 138 = 394, height 444 − 52 − 26 − 2 = 364.
    work->setGeometry(136, 0, kClientWidth - 138, kClientHeight - 2 * kBandHeight - kStatusHeight - 2);
    buildPicturePanel(work);
    buildInputGroup(work);
    buildRequirementsGroup(work);
    buildResultRow(work);

    // Only these three combo boxes are editable; a non-editable box such as cbMaterial has no line
    // edit to connect.
    for (QComboBox *box : {cbCC, cbLatheLW, cbMillingSLF})
        connect(box->lineEdit(), &QLineEdit::selectionChanged, this, &TfrmMain::UpdateEditActions);
    connect(MemNote, &QPlainTextEdit::copyAvailable, this, &TfrmMain::UpdateEditActions);
    // Called once here so the copy and paste actions start in the right state before any focus or
    // selection change.
    UpdateEditActions();
    // Fixing the size stops the user from resizing the window, which would break the fixed-pixel
    // layout.
    setFixedSize(kClientWidth, kClientHeight);
}

// Left column: the process tool bar above the note.
void TfrmMain::buildProcessColumn(QWidget *central)
{
    tbProcess = new QToolBar(central);
    tbProcess->setObjectName(QStringLiteral("tbProcess"));
    tbProcess->setOrientation(Qt::Vertical);
    tbProcess->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbProcess->setIconSize(QSize(16, 16));
    // The column is 130 pixels wide; the 124-pixel minimum below gives all six process buttons one
    // width, whatever their text.
    tbProcess->setGeometry(2, 2, 130, 205);
    tbProcess->addActions(ProcessActions->actions());
    for (QAction *action : ProcessActions->actions()) {
        // widgetForAction can return null, so only buttons that exist are widened.
        if (QWidget *button = tbProcess->widgetForAction(action))
            button->setMinimumWidth(124);
    }

    MemNote = new QPlainTextEdit(central);
    MemNote->setObjectName(QStringLiteral("MemNote"));
    MemNote->setReadOnly(true);
    MemNote->setFrameShape(QFrame::NoFrame);
    MemNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The note's base colour is set to the button colour, so the read-only memo blends with the
    // column instead of looking like an input field.
    MemNote->setBackgroundRole(QPalette::Button);
    QPalette notePalette = MemNote->palette();
    notePalette.setColor(QPalette::Base, notePalette.color(QPalette::Button));
    MemNote->setPalette(notePalette);
    // As many whole lines as the column holds, so the last one shown is
    // never cut in half.
    const QFontMetricsF metrics(MemNote->font());
    const qreal margin = MemNote->document()->documentMargin();
    // Example: with a line spacing of 17 and a margin of 4, (154 − 4) / 17 = 8.8 truncates to 8
    // lines, and the height becomes ceil(8 × 17 + 4) + 1 = 141.
    const int lines = static_cast<int>((154 - margin) / metrics.lineSpacing());
    MemNote->setGeometry(2, 211, 130, qCeil(lines * metrics.lineSpacing() + margin) + 1);
    setHint(MemNote, QStringLiteral("加工备注"));
}

// The picture panel; its caption shows while there is no picture.
void TfrmMain::buildPicturePanel(QWidget *work)
{
    pnlPicture = new QFrame(work);
    pnlPicture->setObjectName(QStringLiteral("pnlPicture"));
    pnlPicture->setFrameShape(QFrame::Panel);
    pnlPicture->setFrameShadow(QFrame::Sunken);
    pnlPicture->setGeometry(6, 6, 154, 129);
    // The caption is created first and imgWorks on top of it at the same place. An empty label
    // draws nothing, so the caption shows through until a picture is set.
    auto *caption = new QLabel(QStringLiteral("图片预览"), pnlPicture);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(2, 2, 150, 125);
    imgWorks = new QLabel(pnlPicture);
    imgWorks->setObjectName(QStringLiteral("imgWorks"));
    imgWorks->setGeometry(2, 2, 150, 125);
    // Any picture is stretched to the label's 150 × 125 area, whatever its aspect ratio.
    imgWorks->setScaledContents(true);
    setHint(imgWorks, QStringLiteral("加工预览"));
    setHint(pnlPicture, QStringLiteral("加工预览"));
}

// "加工内容": the work item and its four dimension fields.
void TfrmMain::buildInputGroup(QWidget *work)
{
    GroupBox2 = new QGroupBox(QStringLiteral("加工内容"), work);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(166, 2, 220, 134);
    // Mouse tracking delivers mouse moves without a button held, and the filter routes the group's
    // events to this window's eventFilter.
    GroupBox2->setMouseTracking(true);
    GroupBox2->installEventFilter(this);
    cbWorks = new QComboBox(GroupBox2);
    cbWorks->setObjectName(QStringLiteral("cbWorks"));
    cbWorks->setGeometry(10, 20, 167, 22);
    setHint(cbWorks, QStringLiteral("选择加工内容"));
    // activated fires only on the user's choice, so setting the current item in code does not run
    // cbWorksChange.
    connect(cbWorks, &QComboBox::activated, this, [this] { Guarded([this] { cbWorksChange(); }); });

    // names, places, labels and fields are parallel arrays indexed by the same i; changing one
    // means changing all four.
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
        // As with the group box, every field reports mouse moves to the window's eventFilter.
        edit->setMouseTracking(true);
        edit->installEventFilter(this);
        SetBevel(edit, false);
        connect(edit, &QLineEdit::selectionChanged, this, &TfrmMain::UpdateEditActions);
        *fields[i] = edit;
    }
    // Only the first and third fields show at start, the first diameter and the first length.
    leDataIn_2->setVisible(false);
    leDataIn_4->setVisible(false);
    // The tab order runs 1, 2, 3, 4, field by field, even though the fields sit on the page as two
    // rows of two.
    setTabOrder(leDataIn_1, leDataIn_2);
    setTabOrder(leDataIn_2, leDataIn_3);
    setTabOrder(leDataIn_3, leDataIn_4);
}

// "加工要求": material, roughness, tolerances and the process options.
void TfrmMain::buildRequirementsGroup(QWidget *work)
{
    GroupBox3 = new QGroupBox(QStringLiteral("加工要求"), work);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(6, 140, 380, 180);
    makeLabel(QStringLiteral("材料："), GroupBox3, 10, 25);
    cbMaterial = new QComboBox(GroupBox3);
    cbMaterial->setObjectName(QStringLiteral("cbMaterial"));
    cbMaterial->setGeometry(90, 22, 112, 22);
    cbMaterial->addItems({QStringLiteral("铸铁"), QStringLiteral("碳钢"), QStringLiteral("合金钢"),
                          QStringLiteral("铜合金"), QStringLiteral("铝锌合金")});
    // Index 1, the second material, is the default.
    cbMaterial->setCurrentIndex(1);
    setHint(cbMaterial, QStringLiteral("加工材料选择"));

    makeLabel(QStringLiteral("粗糙度："), GroupBox3, 10, 55);
    cbCC = new QComboBox(GroupBox3);
    cbCC->setObjectName(QStringLiteral("cbCC"));
    cbCC->setEditable(true);
    // The box is editable, so a roughness value outside the list can be typed; NoInsert keeps
    // typed values out of the list. Index 4 picks "3.2" below.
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
    // The square and hexagon choices come from FlatsChoices; ResetFlats returns the box to index
    // 0, as set here.
    cbMillingSLF->addItems(FlatsChoices());
    cbMillingSLF->setCurrentIndex(0);

    // Each check box is parented to GroupBox3 and sized to its text by adjustSize.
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
    // The two angle buttons are made exclusive through this group; one of them is always checked,
    // starting with the 19-degree one.
    m_angleGroup = new QButtonGroup(this);
    m_angleGroup->addButton(rbPlanerAngle19);
    m_angleGroup->addButton(rbPlanerAngle30);
    rbPlanerAngle19->setChecked(true);
    // All the process option controls start disabled.
    for (QWidget *w : optionControls())
        w->setEnabled(false);
}

QList<QWidget *> TfrmMain::optionControls() const
{
    // Nine controls. ckCC, ckXW, the material and the roughness are not among them, so they stay
    // enabled for every item.
    return {lblLW, cbLatheLW, lblMillingSLF, cbMillingSLF, ckGrinderTK, ckGrinderZDK, ckGrinderTJK, rbPlanerAngle19,
            rbPlanerAngle30};
}

// The bottom row: the result, the query and the clear button.
void TfrmMain::buildResultRow(QWidget *work)
{
    // From the left: the result with its label and unit, then the marker;
    // each placed after the text before it, so none touches the next or
    // the buttons, whatever the font.
    leTimes = new TLabeledEdit(QStringLiteral("leTimes"), work, TLabeledEdit::LabelPosition::Left);
    leTimes->EditLabel()->setText(QStringLiteral("当前工时为："));
    leTimes->setReadOnly(true);
    // The label sits at the left of the edit, so the edit starts 9 pixels plus the label's
    // preferred width in; a wider font pushes it right instead of overlapping it.
    leTimes->Place(9 + leTimes->EditLabel()->sizeHint().width(), 332, 70, 22);
    setHint(leTimes, QStringLiteral("当前工步的工时查询结果"));
    connect(leTimes, &QLineEdit::selectionChanged, this, &TfrmMain::UpdateEditActions);
    // geometry().right() is the edit's last pixel column, so the unit starts 5 pixels past the
    // edit's right edge.
    QLabel *unit = makeLabel(QStringLiteral("分钟。"), work, leTimes->geometry().right() + 5, 335);
    // Beside the result: the word "外推" while the result lies past its
    // table; the whole notice on hover and in the hint panel.
    lblBeyond = makeLabel(QStringLiteral("外推"), work, unit->geometry().right() + 6, 335);
    lblBeyond->setObjectName(QStringLiteral("lblBeyond"));
    QPalette beyondPalette = lblBeyond->palette();
    // The marker is drawn in red.
    beyondPalette.setColor(QPalette::WindowText, QColor(0xcc, 0x00, 0x00));
    lblBeyond->setPalette(beyondPalette);
    lblBeyond->hide();

    // The button copies the action's icon and text once, here; changing the action's text later
    // does not update the button.
    bbtnQuery = new QPushButton(fileQuery->icon(), fileQuery->iconText(), work);
    bbtnQuery->setObjectName(QStringLiteral("bbtnQuery"));
    bbtnQuery->setGeometry(246, 330, 64, 25);
    bbtnQuery->setAutoDefault(true);
    setHint(bbtnQuery, fileQuery->statusTip());
    // Clicking triggers the action, so the button, the menu item and the tool bar all run the same
    // handler.
    connect(bbtnQuery, &QPushButton::clicked, fileQuery, &QAction::trigger);

    bbtnCancel = new QPushButton(EditClear->icon(), EditClear->iconText(), work);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    bbtnCancel->setGeometry(318, 330, 64, 25);
    bbtnCancel->setAutoDefault(true);
    setHint(bbtnCancel, EditClear->statusTip());
    // The clear button likewise triggers EditClear rather than calling EditClearExecute directly.
    connect(bbtnCancel, &QPushButton::clicked, EditClear, &QAction::trigger);

    // Escape presses the cancel button, unless the focused control uses it.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // click() presses the button visibly and emits clicked, which in turn triggers EditClear.
    connect(escape, &QShortcut::activated, bbtnCancel, &QPushButton::click);
}
