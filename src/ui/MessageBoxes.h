#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Every message box of the program goes through here, so that a test can
// answer it without a window.
struct TMessage
{
    QWidget *owner = nullptr;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows an application-modal message box and gives the button pressed.
QMessageBox::StandardButton ShowMessageBox(const TMessage &message);

// An information box with an OK button.
void ShowInfoBox(QWidget *owner, const QString &text, const QString &caption);

// The error display: the error's text in a box captioned with the program's
// title; the program goes on.
void ShowErrorBox(QWidget *owner, const QString &text);

// A question with Yes and No; true for Yes.
bool ShowConfirmBox(QWidget *owner, const QString &text, const QString &caption);

// While one of these lives, message boxes are not shown: each one is
// recorded and answered with the given button (or its only button).
class TMessageBoxHook
{
public:
    explicit TMessageBoxHook(QMessageBox::StandardButton answer = QMessageBox::NoButton);
    ~TMessageBoxHook();
    TMessageBoxHook(const TMessageBoxHook &) = delete;
    TMessageBoxHook &operator=(const TMessageBoxHook &) = delete;

    const QList<TMessage> &Messages() const { return m_messages; }
    QStringList Texts() const;
    void Clear() { m_messages.clear(); }
    void SetAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }

private:
    friend QMessageBox::StandardButton ShowMessageBox(const TMessage &message);
    QMessageBox::StandardButton answer(const TMessage &message);

    QList<TMessage> m_messages;
    QMessageBox::StandardButton m_answer;
    TMessageBoxHook *m_previous;
};
