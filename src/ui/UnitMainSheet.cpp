// The main window's part in the time sheet and the explanation: its
// commands, the last query that gave a result, and the two windows.

#include "base/Errors.h"
#include "base/Settings.h"
#include "data/UnitDM.h"
#include "ui/Icons.h"
#include "ui/LabeledEdit.h"
#include "ui/MessageBoxes.h"
#include "ui/UnitExplain.h"
#include "ui/UnitMain.h"
#include "ui/UnitSheet.h"
#include "ui/WindowPlaces.h"

#include <QAction>
#include <QEvent>

namespace {

// Runs a command when the watched control is double-clicked.
class TDoubleClick : public QObject
{
public:
    // The command is held by value. The filter's parent owns it, not the watched control.
    TDoubleClick(QObject *parent, std::function<void()> run) : QObject(parent), m_run(std::move(run)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // A double-click is consumed by returning true, so the watched control never sees it.
        // Every other event passes on.
        if (e->type() == QEvent::MouseButtonDblClick) {
            m_run();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_run;
};

} // namespace

void TfrmMain::buildSheetActions()
{
    const auto command = [this](const char *name, const QString &icon, QChar letter, const QString &text,
                                const QString &iconText, const QString &hint, void (TfrmMain::*run)()) {
        // Each command is owned by the main window and uses its hint as both status tip and
        // tooltip. The object name lets it be found by name.
        auto *action = new QAction(ThemeIcon(icon, letter), text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setIconText(iconText);
        action->setStatusTip(hint);
        action->setToolTip(hint);
        // The member function runs through Guarded, as the double-click path does too.
        connect(action, &QAction::triggered, this, [this, run] { Guarded([this, run] { (this->*run)(); }); });
        return action;
    };
    acAddToSheet = command("acAddToSheet", QStringLiteral("list-add"), '+', QStringLiteral("加入汇总单(&J)"),
                           QStringLiteral("加入汇总单"), QStringLiteral("把当前工时加入工时汇总单 (Ctrl+J)"),
                           &TfrmMain::acAddToSheetExecute);
    acAddToSheet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    acSheet = command("acSheet", QStringLiteral("x-office-spreadsheet"), 'S', QStringLiteral("工时汇总单(&S)"),
                      QStringLiteral("工时汇总单"), QStringLiteral("打开工时汇总单"), &TfrmMain::acSheetExecute);
    acExplain = command("acExplain", QStringLiteral("dialog-question"), '?', QStringLiteral("计算过程(&G)"),
                        QStringLiteral("计算过程"), QStringLiteral("查看当前工时的查表与计算过程"),
                        &TfrmMain::acExplainExecute);

}

void TfrmMain::explainOnDoubleClick()
{
    // The filter's parent is the main window, not leTimes. A double-click on the times edit runs
    // the same command as acExplain, including its check for a missing query.
    leTimes->installEventFilter(new TDoubleClick(this, [this] { Guarded([this] { acExplainExecute(); }); }));
}

TfrmSheet *TfrmMain::SheetWindow()
{
    // The window is created on first use and kept from then on. The sheet receives the factors in
    // force at that moment and keeps them in its own runner.
    if (!m_sheetWindow) {
        m_sheetWindow = new TfrmSheet(m_dm, FactorsOf(m_settings), this);
    }
    return m_sheetWindow;
}

TfrmExplain *TfrmMain::ExplainWindow()
{
    if (!m_explainWindow) {
        m_explainWindow = new TfrmExplain(m_dm, this);
    }
    return m_explainWindow;
}

void TfrmMain::acSheetExecute() { m_placer->Show(*SheetWindow()); }

void TfrmMain::acAddToSheetExecute()
{
    // m_lastQuery stays empty until a query has given a result. With nothing to add, the user is
    // told and no window opens.
    if (!m_lastQuery) {
        ShowInfoBox(this, QStringLiteral("请先查询工时！"), QStringLiteral("信息"));
        return;
    }
    TfrmSheet *sheet = SheetWindow();
    // The sheet is shown before AddStep, so the new step, or the message AddStep gives for a
    // failed run, appears with a visible window.
    m_placer->Show(*sheet);
    sheet->AddStep(*m_lastQuery);
}

void TfrmMain::acExplainExecute()
{
    if (!m_lastQuery) {
        ShowInfoBox(this, QStringLiteral("请先查询工时！"), QStringLiteral("信息"));
        return;
    }
    TfrmExplain *explain = ExplainWindow();
    // A fresh runner is built each time with the current factors, unlike the sheet, whose runner
    // keeps the factors it was created with.
    TQueryRunner runner(m_dm, FactorsOf(m_settings));
    const TQueryAnswer answer = runner.Run(*m_lastQuery, true);
    explain->ShowAnswer(QStringLiteral("%1 %2").arg(m_lastQuery->process, m_lastQuery->item), answer);
    m_placer->Show(*explain);
}

// If no sheet window was ever created, nothing can be unsaved. Otherwise the sheet's MaybeSave
// decides, which may ask the user or save first.
bool TfrmMain::SheetMayClose() { return !m_sheetWindow || m_sheetWindow->MaybeSave(); }
