#include "ui/UnitWizard.h"

#include "base/Errors.h"
#include "platform/UnitCommon.h"
#include "ui/MessageBoxes.h"
#include "ui/WindowPlaces.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextLayout>
#include <QtMath>
#include <QVBoxLayout>

namespace {

// The memo's text: one paragraph a line, none broken by hand.
QStringList welcomeText()
{
    return {QStringLiteral("欢迎使用“Tarquill”！"), QString(),
            QStringLiteral("　　首次使用时，请进行如下设定，以方便你以后的操作！"),
            QStringLiteral("　　以下设置以后仍可在“工具”菜单→“选项”中更改！")};
}

// The height a plain-text memo of this width needs to show every line of
// its text whole, laid out as the memo lays it out: wrapped at the
// viewport's width less the document's margins.
int wholeTextHeight(const QPlainTextEdit &memo, int width)
{
    const qreal margin = memo.document()->documentMargin();
    const qreal lineWidth = width - 2 * memo.frameWidth() - 2 * margin;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal height = 0;
    for (const QString &paragraph : memo.toPlainText().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, memo.font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            height += line.height();
        }
        layout.endLayout();
    }
    return qCeil(height + 2 * margin) + 2 * memo.frameWidth() + 1;
}

} // namespace

TfrmWizard::TfrmWizard(const QString &executable, QWidget *parent) : QDialog(parent), m_executable(executable)
{
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QStringLiteral("首次使用向导"));
    // A fixed border with only the system menu; over the splash it stays on
    // top with it, never hidden behind it.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint;
    if (parent && parent->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    // Sized below to hold its whole text: a scroll bar would only narrow it.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(welcomeText().join(QLatin1Char('\n')));
    ckDesktop = new QCheckBox(QStringLiteral("在桌面创建快捷方式"), this);
    ckGroup = new QCheckBox(QStringLiteral("在程序中创建快捷方式"), this);
    ckQuick = new QCheckBox(QStringLiteral("在快速启动栏创建快捷方式"), this);
    for (QCheckBox *box : {ckDesktop, ckGroup, ckQuick})
        box->setChecked(true);
    bbtnFinish = new QPushButton(QStringLiteral("完成"), this);
    bbtnFinish->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(ckDesktop);
    layout->addWidget(ckGroup);
    layout->addWidget(ckQuick);
    layout->addWidget(bbtnFinish, 0, Qt::AlignRight);

    // The memo as wide as its longest paragraph, so that none wraps (or
    // the widest box), and as high as its whole text: no line is cut.
    int textWidth = 0;
    for (const QString &line : welcomeText())
        textWidth = qMax(textWidth, Memo1->fontMetrics().horizontalAdvance(line));
    const int memoWidth = qMax(textWidth + 2 * Memo1->frameWidth() + 2 * qCeil(Memo1->document()->documentMargin()) + 4,
                               ckQuick->sizeHint().width());
    Memo1->setFixedSize(memoWidth, wholeTextHeight(*Memo1, memoWidth));
    setFixedSize(layout->sizeHint());
    centre();

    connect(bbtnFinish, &QPushButton::clicked, this, &TfrmWizard::bbtnFinishClick);
}

void TfrmWizard::centre()
{
    QWidget *splash = parentWidget();
    const QRect area = ScreenArea(splash);
    CentreWindowAt(*this, splash ? splash->frameGeometry().center() : area.center(), area);
}

void TfrmWizard::showEvent(QShowEvent *e)
{
    // Again with the frame the window now has.
    centre();
    QDialog::showEvent(e);
}

void TfrmWizard::bbtnFinishClick()
{
    // A launcher that cannot be written is said; the wizard still closes,
    // so the first start goes on.
    try {
        CreateShortcuts(m_executable, ckGroup->isChecked(), ckDesktop->isChecked(), ckQuick->isChecked());
    } catch (const TarquillError &e) {
        ShowErrorBox(this, e.message());
    }
    accept();
}
