#include "ui/DialogRunner.h"

#include <QDialog>

namespace {
TDialogHook *activeHook = nullptr;
}

int ExecDialog(QDialog &dialog)
{
    if (!activeHook)
        return dialog.exec();
    activeHook->m_shown << dialog.objectName();
    if (!activeHook->m_answer)
        return QDialog::Rejected;
    return activeHook->m_answer(dialog);
}

TDialogHook::TDialogHook(std::function<int(QDialog &)> answer) : m_answer(std::move(answer)), m_previous(activeHook)
{
    activeHook = this;
}

TDialogHook::~TDialogHook() { activeHook = m_previous; }
