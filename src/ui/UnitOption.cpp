/*
 * Builds and runs the options dialog, which has three tab pages: the process factors, the material
 * coefficients of each process and the launcher check boxes. FormCreate loads the factors and
 * flags from TSettings, and only BitBtn1Click writes them back, after every factor has parsed.
 * Material rows are inserted into or deleted from the 材料系数 table at once, through TdmData's shared
 * query, whichever button later closes the dialog. The material grid never has zero rows: a single
 * empty row stands for an empty list, and appendMaterial and bbtnDelClick both test for it.
 * Handlers that reach settings or the database run through guarded.
 */
#include "ui/UnitOption.h"

#include "base/Settings.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "platform/UnitCommon.h"
#include "ui/KeyFilter.h"
#include "data/UnitDM.h"
#include "ui/MessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// This order fixes the meaning of factor rows and combo indices: row r of vleOption and index r+1
// of cbxKinds name the same process.
const QStringList kProcesses{"车", "钳", "铣", "刨", "磨", "镗"};
// Index 0 of cbxKinds. Every material handler treats an index of 0 or below as no process chosen
// and does nothing.
const QString kPlaceholder = QStringLiteral("请选择加工种类");

// Builds a two-column grid with keys on the left and values on the right. Single-row selection
// makes currentRow name exactly one entry.
QTableWidget *valueList(QWidget *parent, const QString &keyTitle, const QString &valueTitle)
{
    auto *grid = new QTableWidget(0, 2, parent);
    grid->setHorizontalHeaderLabels({keyTitle, valueTitle});
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Only the editable flag is removed, so the item can still be selected as a current row.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

bool askOkCancel(QWidget *owner, const QString &text)
{
    TMessage message{owner, text, QStringLiteral("信息"), QMessageBox::NoIcon,
                     QMessageBox::Ok | QMessageBox::Cancel};
    // Cancel is the default button, so pressing Enter at the question declines it.
    message.defaultButton = QMessageBox::Cancel;
    return ShowMessageBox(message) == QMessageBox::Ok;
}

} // namespace

TfrmOption::TfrmOption(TSettings &settings, TdmData &data, const QString &executable, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_data(data), m_executable(executable)
{
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("查询选项"));
    // A fixed border without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(QStringLiteral("新宋体"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(332, 273);

    pgcOption = new QTabWidget(this);

    // Page 0: the factors.
    vleOption = valueList(this, QStringLiteral("加工工序"), QStringLiteral("工时系数"));
    vleOption->setToolTip(QStringLiteral("给定工时系数调整"));
    // There is one row per process, in kProcesses order. The value cells start empty and get their
    // text from FormCreate at the end of the constructor.
    vleOption->setRowCount(kProcesses.size());
    for (int r = 0; r < kProcesses.size(); ++r) {
        vleOption->setItem(r, 0, readOnlyItem(kProcesses.at(r)));
        vleOption->setItem(r, 1, new QTableWidgetItem);
    }
    pgcOption->addTab(vleOption, QStringLiteral("加工系数"));

    // Page 1: the materials.
    auto *materials = new QWidget(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("加工种类："), materials));
    cbxKinds = new QComboBox(materials);
    cbxKinds->addItem(kPlaceholder);
    cbxKinds->addItems(kProcesses);
    cbxKinds->setToolTip(QStringLiteral("加工材料选择"));
    left->addWidget(cbxKinds);
    vleMaterials = valueList(materials, QStringLiteral("材料名称"), QStringLiteral("系数"));
    // Materials change only through the add and delete buttons, never by editing a cell in place.
    vleMaterials->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(vleMaterials);
    auto *right = new QVBoxLayout;
    leMaterials = new QLineEdit(materials);
    leRate = new QLineEdit(materials);
    right->addWidget(new QLabel(QStringLiteral("材料名称："), materials));
    right->addWidget(leMaterials);
    right->addWidget(new QLabel(QStringLiteral("系数："), materials));
    right->addWidget(leRate);
    bbtnAdd = new QPushButton(QStringLiteral("添加"), materials);
    bbtnAdd->setToolTip(QStringLiteral("添加自定义材料"));
    // With autoDefault off, a focused add or delete button does not become the default, so Enter
    // in the edits goes to the OK button.
    bbtnAdd->setAutoDefault(false);
    bbtnDel = new QPushButton(QStringLiteral("删除"), materials);
    bbtnDel->setAutoDefault(false);
    right->addWidget(bbtnAdd);
    right->addWidget(bbtnDel);
    right->addStretch();
    auto *materialsLayout = new QHBoxLayout(materials);
    materialsLayout->addLayout(left, 3);
    materialsLayout->addLayout(right, 2);
    pgcOption->addTab(materials, QStringLiteral("材料系数"));

    // Page 2: the launchers.
    auto *other = new QWidget(this);
    auto *otherLayout = new QVBoxLayout(other);
    ckGroup = new QCheckBox(QStringLiteral("创建程序组"), other);
    ckShortcut = new QCheckBox(QStringLiteral("在桌面创建快捷方式"), other);
    ckQuick = new QCheckBox(QStringLiteral("在快速启动栏快捷方式"), other);
    otherLayout->addWidget(ckGroup);
    otherLayout->addWidget(ckShortcut);
    otherLayout->addWidget(ckQuick);
    otherLayout->addStretch();
    pgcOption->addTab(other, QStringLiteral("其它设定"));

    BitBtnDefault = new QPushButton(QStringLiteral("恢复默认"), this);
    BitBtnDefault->setAutoDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnDefault);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcOption);
    layout->addLayout(buttons);

    // Each of these lambdas routes a TarquillError raised by its handler to an error box, and the
    // dialog stays open.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmOption::BitBtn2Click);
    connect(BitBtnDefault, &QPushButton::clicked, this, &TfrmOption::BitBtnDefaultClick);
    // Every change of process clears the grid and reloads it from the database.
    connect(cbxKinds, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { cbxKindsChange(); }); });
    connect(bbtnAdd, &QPushButton::clicked, this, [this] { guarded([this] { bbtnAddClick(); }); });
    connect(bbtnDel, &QPushButton::clicked, this, [this] { guarded([this] { bbtnDelClick(); }); });
    // The dialog filters leRate's keys itself; see eventFilter.
    leRate->installEventFilter(this);

    // clearMaterials must run first, because it gives the grid the single empty row that
    // appendMaterial and bbtnDelClick rely on.
    clearMaterials();
    FormCreate();
}

void TfrmOption::guarded(const std::function<void()> &handler)
{
    // Only TarquillError is caught here.
    try {
        handler();
    } catch (const TarquillError &e) {
        ShowErrorBox(this, e.message());
    }
}

// row must be between 0 and kProcesses.size()-1. The constructor creates the value item of every
// such row.
QString TfrmOption::FactorText(int row) const { return vleOption->item(row, 1)->text(); }

void TfrmOption::SetFactorText(int row, const QString &text) { vleOption->item(row, 1)->setText(text); }

void TfrmOption::FormCreate()
{
    for (int r = 0; r < kProcesses.size(); ++r)
        SetFactorText(r, m_settings.FactorText(kProcesses.at(r)));
    ckGroup->setChecked(m_settings.Group());
    ckShortcut->setChecked(m_settings.Shortcut());
    ckQuick->setChecked(m_settings.Quick());
}

void TfrmOption::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Each time the dialog is shown it opens on the factors page, whatever page was left open last
// time.
void TfrmOption::FormShow() { pgcOption->setCurrentIndex(0); }

void TfrmOption::BitBtnDefaultClick()
{
    // Only the grid is reset. The settings change only if OK follows, and the check boxes keep
    // their state.
    for (int r = 0; r < kProcesses.size(); ++r)
        SetFactorText(r, QStringLiteral("1.0"));
}

void TfrmOption::BitBtn1Click()
{
    // Every factor is checked before anything is written: a factor that is
    // no number would otherwise be saved and fail every later query.
    for (int r = 0; r < kProcesses.size(); ++r) {
        try {
            // This call only validates the text. The parsed value is dropped, and the text itself
            // is what gets stored.
            FactorFromText(FactorText(r), QStringLiteral("工时系数“%1”").arg(kProcesses.at(r)));
        } catch (const TarquillError &e) {
            // The bad cell is selected on the factors page so it can be corrected. Nothing has
            // been written yet.
            pgcOption->setCurrentIndex(0);
            vleOption->setCurrentCell(r, 1);
            ShowInfoBox(this, e.message() + QStringLiteral("，设置未保存！"), QStringLiteral("信息"));
            return;
        }
    }
    // The flags are stored before CreateShortcuts runs. If that call raises a TarquillError, the
    // flags are already saved but the factors are not, and guarded keeps the dialog open.
    m_settings.SetGroup(ckGroup->isChecked());
    m_settings.SetShortcut(ckShortcut->isChecked());
    m_settings.SetQuick(ckQuick->isChecked());
    CreateShortcuts(m_executable, ckGroup->isChecked(), ckShortcut->isChecked(), ckQuick->isChecked());
    for (int r = 0; r < kProcesses.size(); ++r)
        m_settings.SetFactorText(kProcesses.at(r), FactorText(r));
    // The dialog is accepted only once everything has been stored.
    accept();
}

void TfrmOption::BitBtn2Click() { reject(); }

void TfrmOption::clearMaterials()
{
    // One empty, read-only row stands for an empty list.
    vleMaterials->setRowCount(1);
    vleMaterials->setItem(0, 0, readOnlyItem(QString()));
    vleMaterials->setItem(0, 1, readOnlyItem(QString()));
}

void TfrmOption::appendMaterial(const QString &name, const QString &rate)
{
    // The one empty row stands for an empty list.
    int row = vleMaterials->rowCount();
    // Example: after clearMaterials the row count is 1 and both cells are empty, so the first
    // material overwrites row 0. The second material finds row 0 filled and grows the grid to 2
    // rows.
    if (row == 1 && vleMaterials->item(0, 0)->text().isEmpty() && vleMaterials->item(0, 1)->text().isEmpty())
        row = 0;
    else
        vleMaterials->setRowCount(row + 1);
    vleMaterials->setItem(row, 0, readOnlyItem(name));
    vleMaterials->setItem(row, 1, readOnlyItem(rate));
}

void TfrmOption::cbxKindsChange()
{
    clearMaterials();
    // The placeholder (index 0) or no selection (-1) leaves only the empty row.
    if (cbxKinds->currentIndex() <= 0)
        return;
    // The rows are read through the shared adoqData query and appended in the order the query
    // returns them.
    m_data.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"), QStringLiteral("工艺"), cbxKinds->currentText());
    TSharedQuery &q = m_data.adoqData;
    for (q.First(); !q.Eof(); q.Next())
        appendMaterial(q.AsString(QStringLiteral("材料")), q.AsString(QStringLiteral("系数")));
    vleMaterials->setFocus();
}

void TfrmOption::bbtnAddClick()
{
    // All three inputs are needed. If one is missing, the method returns without a message.
    if (cbxKinds->currentIndex() <= 0 || leMaterials->text().isEmpty() || leRate->text().isEmpty())
        return;
    const QString name = leMaterials->text();
    const QString rateText = leRate->text();
    double rate = 0;
    try {
        rate = StrToFloat(rateText);
    } catch (const TarquillError &) {
        // Refused before the question: nothing is stored, the edits keep
        // their text for correcting.
        leRate->setFocus();
        // On a bad coefficient the handler refuses, and ShortText keeps the names in the message
        // short.
        ShowInfoBox(this, QStringLiteral("系数“%1”不是有效的数字，材料“%2”未添加！").arg(ShortText(rateText), ShortText(name)),
                    QStringLiteral("信息"));
        return;
    }
    // Both edits are cleared once the question is answered, whether with Ok or Cancel. Only a
    // failed parse keeps their text.
    const bool ok = askOkCancel(this, QStringLiteral("确认添加“") + name + QStringLiteral("”项目吗？"));
    leMaterials->clear();
    leRate->clear();
    if (!ok)
        return;
    // The query is opened on the whole table, unfiltered, so a row can be inserted. Post writes
    // the row at once, before the dialog is accepted or cancelled.
    m_data.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"));
    TSharedQuery &q = m_data.adoqData;
    q.Insert();
    q.SetFieldValue(QStringLiteral("材料"), name);
    q.SetFieldValue(QStringLiteral("系数"), rate);
    q.SetFieldValue(QStringLiteral("工艺"), cbxKinds->currentText());
    q.Post();
    // The grid shows the text as typed, such as "1.50", while the table gets the parsed 1.5.
    // bbtnDelClick compares parsed values, so the two still match.
    appendMaterial(name, rateText);
}

void TfrmOption::bbtnDelClick()
{
    if (cbxKinds->currentIndex() <= 0)
        return;
    const int row = vleMaterials->currentRow();
    // -1 means no row is current.
    if (row < 0)
        return;
    const QString name = vleMaterials->item(row, 0)->text();
    const QString rate = vleMaterials->item(row, 1)->text();
    // The empty row of an empty list names nothing to delete.
    if (name.isEmpty() && rate.isEmpty())
        return;
    if (!askOkCancel(this, QStringLiteral("确认删除“") + name + QStringLiteral("”项目吗？")))
        return;
    // The grid lists the process's rows in the table's order, so the
    // selected row is the n-th row of that name: that one is deleted, not
    // merely the first row of the name.
    int occurrence = 0;
    // Example: the grid holds A, A, B and the second A (row 1) is selected. occurrence becomes 1,
    // so the query below skips one A record and deletes the next one.
    for (int r = 0; r < row; ++r) {
        if (vleMaterials->item(r, 0)->text() == name)
            ++occurrence;
    }
    // The query is filtered on both the name and the process, so its n-th record lines up with the
    // n-th grid row of that name.
    m_data.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"), QStringLiteral("材料"), name,
                     QStringLiteral("工艺"), cbxKinds->currentText());
    TSharedQuery &q = m_data.adoqData;
    q.First();
    for (int i = 0; i < occurrence && !q.Eof(); ++i)
        q.Next();
    // The record is checked by its coefficient. If the table has changed since the grid was
    // loaded, nothing is deleted, and the error asks for the process to be chosen again, which
    // reloads the grid.
    if (q.Eof() || q.AsFloat(QStringLiteral("系数")) != StrToFloat(rate))
        throw TarquillError(QStringLiteral("材料“%1”（系数 %2）已不在“材料系数”表中，请在“加工种类”中重新选择工种")
                                .arg(ShortText(name), rate));
    q.Delete();
    vleMaterials->removeRow(row);
    // Removing the last real row leaves zero rows, and clearMaterials turns that back into the
    // single empty row.
    if (vleMaterials->rowCount() == 0)
        clearMaterials();
}

bool TfrmOption::eventFilter(QObject *watched, QEvent *event)
{
    // Only digits, ".", "-", backspace and Enter reach the coefficient.
    if (watched == leRate && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Only one-character key texts are judged, and a null result from FilterNumericKey
        // swallows the key. Keys with empty text, such as arrows, pass on.
        if (text.size() == 1 && FilterNumericKey(text.at(0)).isNull())
            return true;
    }
    // All other events go to the base class.
    return QDialog::eventFilter(watched, event);
}
