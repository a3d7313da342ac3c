#pragma once

#include "standards/QueryState.h"

#include <QIcon>
#include <QString>

// An icon of the Tango theme (public domain, Debian package
// tango-icon-theme); where the theme is missing, a plain drawn square with
// the given letter, so that no button is left blank.
QIcon ThemeIcon(const QString &name, QChar fallbackLetter);

// The process's own icon, drawn for this program in the Tango style and
// stored in it (a lathe, a bench vice, a milling cutter, a shaper's tool, a
// grinding wheel, a boring bar), so that a planner finds the process at a
// glance. Without Qt's SVG plug-in, the square with the process's character.
QIcon ProcessIcon(TProcess process);

// The resource path of the process's icon.
QString ProcessIconPath(TProcess process);
