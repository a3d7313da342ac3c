/*
 * Registers itself as the desktop URL handler for each scheme on construction and unregisters them
 * on destruction.
 */
#include "support/LinkCatcher.h"

#include <QDesktopServices>

TLinkCatcher::TLinkCatcher(const QStringList &schemes) : m_schemes(schemes)
{
    for (const QString &scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

TLinkCatcher::~TLinkCatcher()
{
    for (const QString &scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}
