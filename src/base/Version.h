#pragma once

#include <QString>

// The version the first-run marker and the about box name.
inline QString ProductVersionText() { return QStringLiteral("1.03"); }

// The build's version as four numbers: major.minor.release.build.
QString FileVersionText();
