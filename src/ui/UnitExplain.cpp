#include "ui/UnitExplain.h"

#include "base/Errors.h"
#include "standards/WorkItems.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmExplain::TfrmExplain(TdmData &dm, QWidget *parent) : QWidget(parent, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("frmExplain"));
    // A CJK font of its own, so that columns sized to their texts fit them.
    QFont font = this->font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    setFont(font);
    setWindowTitle(QStringLiteral("计算过程"));
    resize(1000, 560);
    auto *layout = new QVBoxLayout(this);
    lblResult = new QLabel(this);
    QFont bold = lblResult->font();
    bold.setBold(true);
    lblResult->setFont(bold);
    lblResult->setWordWrap(true);
    layout->addWidget(lblResult);

    auto *splitter = new QSplitter(this);
    memLines = new QPlainTextEdit(splitter);
    memLines->setReadOnly(true);
    // A long formula wraps rather than hide its end (or its start) past the edge.
    memLines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(new QLabel(QStringLiteral("标准表："), right));
    cbTables = new QComboBox(right);
    cbTables->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tableRow->addWidget(cbTables);
    tableRow->addStretch();
    rightLayout->addLayout(tableRow);
    lblCaption = new QLabel(right);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setWordWrap(true);
    rightLayout->addWidget(lblCaption);
    grdTable = new QTableWidget(right);
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTable->verticalHeader()->setVisible(false);
    grdTable->verticalHeader()->setDefaultSectionSize(grdTable->fontMetrics().height() + 6);
    rightLayout->addWidget(grdTable, 1);
    auto *legend = new QLabel(QStringLiteral("黄色：查表所用的格（插值两侧的表值）"), right);
    rightLayout->addWidget(legend);
    splitter->addWidget(memLines);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    connect(cbTables, &QComboBox::currentIndexChanged, this, &TfrmExplain::cbTablesChange);
}

void TfrmExplain::ShowAnswer(const QString &title, const TQueryAnswer &answer)
{
    m_answer = answer;
    QString heading = answer.ok ? QStringLiteral("%1：%2 分钟").arg(title, answer.result)
                                : QStringLiteral("%1：%2").arg(title, answer.error);
    if (answer.ok && !answer.notice.isEmpty())
        heading += QLatin1Char('\n') + answer.notice;
    lblResult->setText(heading);
    QStringList lines;
    if (answer.ok)
        lines << answer.result;
    lines += answer.explain;
    memLines->setPlainText(lines.join(QLatin1Char('\n')));
    const QSignalBlocker block(cbTables);
    cbTables->clear();
    cbTables->addItems(UsedTables(answer.cells));
    cbTables->setEnabled(cbTables->count() > 1);
    cbTablesChange();
}

void TfrmExplain::cbTablesChange()
{
    m_grid = TTableGrid();
    lblCaption->clear();
    grdTable->clear();
    grdTable->setRowCount(0);
    grdTable->setColumnCount(0);
    if (cbTables->currentIndex() < 0)
        return;
    try {
        const TWorkItem *item =
            m_answer.resolved ? &WorkItemAt(m_answer.process, m_answer.state.itemIndex) : nullptr;
        m_grid = ReadTableGrid(m_dm, cbTables->currentText(), m_answer.cells, item, m_answer.state.itemText);
    } catch (const TarquillError &e) {
        grdTable->setColumnCount(1);
        grdTable->setHorizontalHeaderLabels({QStringLiteral("无法读取标准表")});
        grdTable->setRowCount(1);
        grdTable->setItem(0, 0, new QTableWidgetItem(e.message()));
        return;
    }
    lblCaption->setText(m_grid.caption);
    grdTable->setColumnCount(static_cast<int>(m_grid.columns.size()));
    grdTable->setHorizontalHeaderLabels(m_grid.headers);
    // The table's own column names, for finding it in the sources.
    for (int c = 0; c < m_grid.columns.size(); ++c) {
        if (m_grid.headers.at(c) != m_grid.columns.at(c))
            grdTable->horizontalHeaderItem(c)->setToolTip(QStringLiteral("表中的列名：%1").arg(m_grid.columns.at(c)));
    }
    grdTable->setRowCount(static_cast<int>(m_grid.rows.size()));
    for (int r = 0; r < m_grid.rows.size(); ++r) {
        for (int c = 0; c < m_grid.rows[r].size(); ++c)
            grdTable->setItem(r, c, new QTableWidgetItem(m_grid.rows[r][c]));
    }
    QFont bold = grdTable->font();
    bold.setBold(true);
    for (const auto &[r, c] : m_grid.used) {
        QTableWidgetItem *item = grdTable->item(r, c);
        item->setBackground(QColor(0xFF, 0xD5, 0x4F));
        item->setFont(bold);
    }
    grdTable->resizeColumnsToContents();
    if (!m_grid.used.isEmpty())
        grdTable->scrollToItem(grdTable->item(m_grid.used.first().first, m_grid.used.first().second),
                               QAbstractItemView::PositionAtCenter);
}
