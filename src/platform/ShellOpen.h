#pragma once

#include <QString>

// Hands a link (a web address, "mailto:...", a file) to the desktop, which
// opens it in the user's browser or mail program. A failure is silent: the
// call then simply has no visible effect.
void OpenWithShell(const QString &link);
