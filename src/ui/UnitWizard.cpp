#include "ui/UnitWizard.h"

#include "base/Errors.h"
#include "platform/UnitCommon.h"
#include "ui/MessageBoxes.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmWizard::TfrmWizard(const QString &executable, QWidget *parent) : QDialog(parent), m_executable(executable)
{
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QStringLiteral("首次使用向导"));
    // A fixed border with only the system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(247, 206);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(QStringList{QStringLiteral("欢迎使用\"Tarquill\"!"), QString(),
                                    QStringLiteral("    在首次使用，请进行如下相关的设"), QStringLiteral("定，以"),
                                    QStringLiteral("方便你以后的操作!"),
                                    QStringLiteral("    以下设置在本程序的工具“菜单->"), QStringLiteral("设置”"),
                                    QStringLiteral("中仍可进行设置!")}
                            .join(QLatin1Char('\n')));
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

    connect(bbtnFinish, &QPushButton::clicked, this, &TfrmWizard::bbtnFinishClick);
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
