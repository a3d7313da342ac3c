#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the product name as a shadowed title, the word Vemora, the
// version, the maker's e-mail and home page (each opens on a click) and
// the button that closes it.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    // database: which database the program reads; no line when empty.
    explicit TfrmAbout(QWidget *parent = nullptr, const QString &database = QString());

    QLabel *lblVersion, *lblDatabase, *lblMail, *lblHttp;
    QPushButton *sbClose;

    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
