#pragma once

#include <QStringList>
#include <functional>

class QDialog;

// Runs a dialog modally and gives its result. While a TDialogHook lives the
// dialog is not shown: the hook gets it (to set its controls and press its
// buttons, as a user would) and gives the result instead, so a test never
// waits on a window.
int ExecDialog(QDialog &dialog);

class TDialogHook
{
public:
    // Without an answer every dialog is closed as through its title bar.
    explicit TDialogHook(std::function<int(QDialog &)> answer = {});
    ~TDialogHook();
    TDialogHook(const TDialogHook &) = delete;
    TDialogHook &operator=(const TDialogHook &) = delete;

    // The object names of the dialogs run so far, in order.
    const QStringList &Shown() const { return m_shown; }

private:
    friend int ExecDialog(QDialog &dialog);
    std::function<int(QDialog &)> m_answer;
    QStringList m_shown;
    TDialogHook *m_previous;
};
