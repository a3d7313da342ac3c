/*
 * Turns user text into a URL with QUrl::fromUserInput and opens it only when it is valid.
 */
#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

void OpenWithShell(const QString &link)
{
    const QUrl url = QUrl::fromUserInput(link);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}
