#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TSettings;
class TdmData;

// The options dialog: the six process factors, the material coefficients
// of each process and the launcher flags. Factors and flags are written only
// on OK; material rows go to the database at once.
class TfrmOption : public QDialog
{
    Q_OBJECT
public:
    // executable is the program the launchers start.
    TfrmOption(TSettings &settings, TdmData &data, const QString &executable, QWidget *parent = nullptr);

    QTabWidget *pgcOption;
    QTableWidget *vleOption;    // page 0: process key / factor
    QComboBox *cbxKinds;        // page 1
    QTableWidget *vleMaterials; // page 1: material / coefficient, read-only
    QLineEdit *leMaterials, *leRate;
    QPushButton *bbtnAdd, *bbtnDel;
    QCheckBox *ckGroup, *ckShortcut, *ckQuick; // page 2
    QPushButton *BitBtnDefault, *BitBtn1, *BitBtn2;

    void FormCreate();
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtnDefaultClick();
    void cbxKindsChange();
    void bbtnAddClick();
    void bbtnDelClick();

    // The value text of factor row 0..5 ("车" .. "镗").
    QString FactorText(int row) const;
    void SetFactorText(int row, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearMaterials();
    void appendMaterial(const QString &name, const QString &rate);
    // Runs a handler; an error it raises is shown, and the dialog goes on.
    void guarded(const std::function<void()> &handler);

    TSettings &m_settings;
    TdmData &m_data;
    QString m_executable;
};
