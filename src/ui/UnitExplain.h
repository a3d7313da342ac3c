#pragma once

#include "standards/Explanation.h"
#include "standards/QueryRequest.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;
class TdmData;

// The explanation window (计算过程): the lines behind a result, the same as
// tarquill-query --explain gives, and beside them the work item's standard
// table with the cells the lookup used marked.
class TfrmExplain : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmExplain(TdmData &dm, QWidget *parent = nullptr);

    QLabel *lblResult;
    QPlainTextEdit *memLines;
    QComboBox *cbTables;
    QLabel *lblCaption; // what the table's rows, columns and cells hold
    QTableWidget *grdTable;

    // Shows an answer run with its explanation; reads the tables it used.
    void ShowAnswer(const QString &title, const TQueryAnswer &answer);

    const TQueryAnswer &Answer() const { return m_answer; }
    // The grid shown now, with its used cells.
    const TTableGrid &Grid() const { return m_grid; }

private:
    void cbTablesChange();

    TdmData &m_dm;
    TQueryAnswer m_answer;
    TTableGrid m_grid;
};
