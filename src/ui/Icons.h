#pragma once

#include <QIcon>
#include <QString>

// An icon of the Tango theme (public domain, Debian package
// tango-icon-theme); where the theme is missing, a plain drawn square with
// the given letter, so that no button is left blank.
QIcon ThemeIcon(const QString &name, QChar fallbackLetter);
