#include "ui/DialogRunner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QVariant>

namespace {

// The hook in force lives with the application object, like the windows
// it stands in for, not in a variable of ours.
const char *const kHookProperty = "tarquill.dialogHook";

TDialogHook *currentHook()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app ? static_cast<TDialogHook *>(app->property(kHookProperty).value<void *>()) : nullptr;
}

void setCurrentHook(TDialogHook *hook)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty(kHookProperty, QVariant::fromValue(static_cast<void *>(hook)));
}

} // namespace

int ExecDialog(QDialog &dialog)
{
    TDialogHook *activeHook = currentHook();
    if (!activeHook)
        return dialog.exec();
    activeHook->m_shown << dialog.objectName();
    if (!activeHook->m_answer)
        return QDialog::Rejected;
    return activeHook->m_answer(dialog);
}

TDialogHook::TDialogHook(std::function<int(QDialog &)> answer) : m_answer(std::move(answer)), m_previous(currentHook())
{
    setCurrentHook(this);
}

TDialogHook::~TDialogHook() { setCurrentHook(m_previous); }
