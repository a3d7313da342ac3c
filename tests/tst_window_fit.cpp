// Nothing clipped, at 96 dpi and (run again with QT_SCALE_FACTOR=1.5) at
// 144: every text of the windows fits its control, no text runs into
// another, the extrapolation notice is there whole, the first-run memo shows
// no line cut in half, and each process has its own icon.

#include "support/WindowRig.h"

#include "ui/HintPanel.h"
#include "ui/Icons.h"
#include "ui/LabeledEdit.h"
#include "ui/UnitOption.h"
#include "ui/UnitWizard.h"
#include "ui/unitAbout.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>

namespace {

QString describe(const QWidget *w, const QRect &rect)
{
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    return QStringLiteral("%1 “%2” %3,%4 %5x%6")
        .arg(w->objectName(), text)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// What a control needs to show its text whole.
std::optional<QSize> needed(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty() || label->wordWrap() || qobject_cast<const THintPanel *>(w))
            return std::nullopt;
        return label->sizeHint();
    }
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return w->sizeHint();
    if (auto *button = qobject_cast<const QPushButton *>(w)) {
        // The text, the icon and the style's margins; not the width the
        // style would like every button to have.
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        int width = button->fontMetrics().horizontalAdvance(text) + 2 * margin + 4;
        if (!button->icon().isNull())
            width += button->iconSize().width() + 4;
        return QSize(width, button->fontMetrics().height() + 4);
    }
    return std::nullopt;
}

// Where a control's text lies: a label's own text from its left edge, any
// other control whole.
QRect textRect(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w); label && !label->wordWrap())
        return QRect(w->geometry().topLeft(), label->sizeHint().boundedTo(w->size()));
    return w->geometry();
}

// The visible controls under root whose text does not fit them.
QStringList clipped(const QWidget *root)
{
    QStringList found;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root))
            continue;
        const std::optional<QSize> need = needed(w);
        if (need && (w->width() < need->width() || w->height() < need->height()))
            found << describe(w, w->geometry()) + QStringLiteral(" needs %1x%2").arg(need->width()).arg(need->height());
    }
    return found;
}

// Controls placed by hand in one parent whose texts run into each other.
QStringList overlapping(const QWidget *parent)
{
    QList<const QWidget *> controls;
    for (const QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Labels and the controls; not the panels and boxes that hold others.
        if (w->isVisibleTo(parent) && (qobject_cast<const QLabel *>(w) || !w->inherits("QFrame"))
            && !w->inherits("QGroupBox"))
            controls << w;
    }
    QStringList found;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QRect a = textRect(controls[i]), b = textRect(controls[j]);
            if (a.intersects(b))
                found << describe(controls[i], a) + QStringLiteral(" × ") + describe(controls[j], b);
        }
    }
    return found;
}

// The lathe's outer turning with a length far past its table.
void extrapolatedQuery(TfrmMain &frm)
{
    WindowRig::Pick(frm.cbWorks, 1);
    WindowRig::Pick(frm.cbMaterial, 1);
    frm.leDataIn_1->setText(QStringLiteral("50"));
    frm.leDataIn_3->setText(QStringLiteral("100000"));
    frm.bbtnQuery->click();
}

QImage imageOf(const QIcon &icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void mainWindow()
    {
        WindowRig rig;
        rig.UseShippedDatabase();
        rig.Open();
        TfrmMain &frm = *rig.frm;
        extrapolatedQuery(frm);
        QVERIFY(!frm.lblBeyond->isHidden());
        QStringList problems = clipped(&frm);
        for (const QWidget *parent : {static_cast<QWidget *>(frm.GroupBox2), static_cast<QWidget *>(frm.GroupBox3),
                                      frm.bbtnQuery->parentWidget()})
            problems += overlapping(parent);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        // The red marker keeps clear of the query button and of the unit
        // before it: a gap that shows at a glance.
        const QLabel *unit = nullptr;
        for (const QLabel *label : frm.lblBeyond->parentWidget()->findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("分钟。"))
                unit = label;
        }
        QVERIFY(unit);
        const QRect marker = textRect(frm.lblBeyond);
        QVERIFY2(marker.left() - textRect(unit).right() > 4 && frm.bbtnQuery->geometry().left() - marker.right() > 8,
                 qPrintable(describe(frm.lblBeyond, marker)));
        // Every process with all its work items' labels.
        for (QAction *process : frm.ProcessActions->actions()) {
            process->trigger();
            for (int item = 1; item < frm.cbWorks->count(); ++item) {
                WindowRig::Pick(frm.cbWorks, item);
                const QStringList itemProblems = clipped(frm.GroupBox2) + overlapping(frm.GroupBox2);
                QVERIFY2(itemProblems.isEmpty(), qPrintable(process->data().toString() + QString::number(item) + ": "
                                                            + itemProblems.join('\n')));
            }
        }
    }

    // The hint panel is the status bar's widest; the notice, longer than
    // that, takes the whole bar while it shows, and is whole in the panel's
    // tool tip and in the result's own marker.
    void extrapolationNoticeWhole()
    {
        WindowRig rig;
        rig.UseShippedDatabase();
        rig.Open();
        TfrmMain &frm = *rig.frm;
        auto *panel = qobject_cast<THintPanel *>(frm.sbrHint[0]);
        QVERIFY(panel);
        QVERIFY2(panel->width() > frm.sbrHint[1]->width() && panel->width() > frm.sbrHint[2]->width(),
                 qPrintable(QStringLiteral("%1 of %2").arg(panel->width()).arg(frm.statusBar()->width())));
        const int narrow = panel->width();
        extrapolatedQuery(frm);
        frm.statusBar()->layout()->activate();
        const QString notice = frm.lblBeyond->toolTip();
        QVERIFY2(notice.startsWith(QStringLiteral("注意：结果超出表的范围")) && notice.endsWith(QStringLiteral("请核对尺寸")),
                 qPrintable(notice));
        QCOMPARE(panel->text(), notice);
        QCOMPARE(panel->toolTip(), notice);
        QCOMPARE(frm.leTimes->toolTip(), notice);
        QCOMPARE(frm.lblBeyond->statusTip(), notice);
        QVERIFY(panel->WidthFor(notice) > narrow);
        QVERIFY(frm.sbrHint[1]->isHidden() && frm.sbrHint[2]->isHidden());
        QVERIFY2(panel->ShowsWhole(), qPrintable(QStringLiteral("%1 in %2").arg(panel->WidthFor(notice)).arg(panel->width())));
        // The next hint gives the credit line and the clock back, their
        // texts whole.
        frm.DisplayHint(QStringLiteral("选择加工内容"));
        frm.Timer1Timer();
        frm.statusBar()->layout()->activate();
        QVERIFY(!frm.sbrHint[1]->isHidden() && !frm.sbrHint[2]->isHidden());
        QVERIFY(panel->ShowsWhole());
        const QStringList problems = clipped(frm.statusBar());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void dialogs_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("first-run wizard") << "wizard";
        QTest::newRow("options") << "options";
        QTest::newRow("about") << "about";
    }
    void dialogs()
    {
        QFETCH(QString, dialog);
        WindowRig rig;
        rig.UseShippedDatabase();
        rig.Open();
        std::unique_ptr<QWidget> window;
        if (dialog == QLatin1String("wizard"))
            window = std::make_unique<TfrmWizard>(QStringLiteral("/opt/tarquill/tarquill"));
        else if (dialog == QLatin1String("options"))
            window = std::make_unique<TfrmOption>(rig.Settings(), *rig.dm, QStringLiteral("/opt/tarquill/tarquill"));
        else
            window = std::make_unique<TfrmAbout>(nullptr, QStringLiteral("数据库：%1").arg(rig.DataPath()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QStringList problems = clipped(window.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // Every line of the first-run memo lies whole inside it.
    void wizardMemoWhole()
    {
        TfrmWizard wizard(QStringLiteral("/opt/tarquill/tarquill"));
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QPlainTextEdit *memo = wizard.Memo1;
        QCOMPARE(memo->verticalScrollBar()->maximum(), 0);
        QTextCursor end(memo->document());
        end.movePosition(QTextCursor::End);
        QTextCursor start(memo->document());
        const QRect first = memo->cursorRect(start), last = memo->cursorRect(end);
        QVERIFY2(first.top() >= 0 && last.bottom() < memo->viewport()->height(),
                 qPrintable(QStringLiteral("lines %1..%2 in %3").arg(first.top()).arg(last.bottom())
                                .arg(memo->viewport()->height())));
        // No sentence broken, by hand or by wrapping: a line is a paragraph.
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            QVERIFY2(text.isEmpty() || text.endsWith(QChar(u'！')), qPrintable(text));
            QCOMPARE(block.layout()->lineCount(), 1);
        }
    }

    // Six icons of their own, one per process, none the gear they all
    // shared, none missing.
    void processIcons()
    {
        WindowRig rig;
        rig.UseShippedDatabase();
        rig.Open();
        TfrmMain &frm = *rig.frm;
        const QImage gear = imageOf(ThemeIcon(QStringLiteral("applications-system"), QLatin1Char('T')));
        QList<QImage> seen;
        for (QAction *process : frm.ProcessActions->actions()) {
            const QImage image = imageOf(process->icon());
            QVERIFY2(!image.isNull(), qPrintable(process->objectName()));
            QVERIFY2(image != gear, qPrintable(process->objectName()));
            QVERIFY2(!seen.contains(image), qPrintable(process->objectName()));
            // Drawn by the program, not the letter it falls back on.
            const TProcess p = *ProcessFromKey(process->data().toString());
            QVERIFY(QFile::exists(ProcessIconPath(p)));
            QCOMPARE(image, imageOf(QIcon(ProcessIconPath(p))));
            seen << image;
        }
        QCOMPARE(seen.size(), 6);
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_window_fit.moc"
