#include "ui/MessageBoxes.h"

#include <QApplication>

namespace {

// The hook in force lives with the application object, like the boxes it
// stands in for, not in a variable of ours.
const char *const kHookProperty = "tarquill.messageBoxHook";

TMessageBoxHook *currentHook()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app ? static_cast<TMessageBoxHook *>(app->property(kHookProperty).value<void *>()) : nullptr;
}

void setCurrentHook(TMessageBoxHook *hook)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty(kHookProperty, QVariant::fromValue(static_cast<void *>(hook)));
}

} // namespace

QMessageBox::StandardButton ShowMessageBox(const TMessage &message)
{
    if (TMessageBoxHook *activeHook = currentHook())
        return activeHook->answer(message);
    QMessageBox box(message.icon, message.caption, message.text, message.buttons, message.owner);
    box.setWindowModality(Qt::ApplicationModal);
    if (message.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(message.defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ShowInfoBox(QWidget *owner, const QString &text, const QString &caption)
{
    ShowMessageBox(TMessage{owner, text, caption, QMessageBox::Information, QMessageBox::Ok});
}

void ShowErrorBox(QWidget *owner, const QString &text)
{
    QString caption = QApplication::applicationName();
    if (caption.isEmpty())
        caption = QStringLiteral("Tarquill");
    ShowMessageBox(TMessage{owner, text, caption, QMessageBox::Critical, QMessageBox::Ok});
}

bool ShowConfirmBox(QWidget *owner, const QString &text, const QString &caption)
{
    return ShowMessageBox(TMessage{owner, text, caption, QMessageBox::Question,
                                   QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes;
}

TMessageBoxHook::TMessageBoxHook(QMessageBox::StandardButton answer) : m_answer(answer), m_previous(currentHook())
{
    setCurrentHook(this);
}

TMessageBoxHook::~TMessageBoxHook() { setCurrentHook(m_previous); }

QStringList TMessageBoxHook::Texts() const
{
    QStringList texts;
    for (const TMessage &m : m_messages)
        texts << m.text;
    return texts;
}

QMessageBox::StandardButton TMessageBoxHook::answer(const TMessage &message)
{
    m_messages << message;
    if (m_answer != QMessageBox::NoButton && (message.buttons & m_answer))
        return m_answer;
    // The box's first button: OK, or Yes of a question.
    for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        if (message.buttons & b)
            return b;
    }
    return QMessageBox::NoButton;
}
