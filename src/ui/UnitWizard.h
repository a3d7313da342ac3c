#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The first-run wizard: offers the three launchers, all checked. Finish
// creates the checked ones and closes; closing through the title bar
// creates nothing.
class TfrmWizard : public QDialog
{
    Q_OBJECT
public:
    // executable is the program the launchers start.
    explicit TfrmWizard(const QString &executable, QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;
    QCheckBox *ckDesktop, *ckGroup, *ckQuick;
    QPushButton *bbtnFinish;

    void bbtnFinishClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Centred on the screen, which is where the splash is.
    void centre();

    QString m_executable;
};
