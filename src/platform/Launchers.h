#pragma once

// Launchers of the program. This header is the interface;
// Launchers_linux.cpp writes XDG desktop entries.

#include <QString>

// Launchers: an XDG .desktop file named after the trimmed name, starting
// target in its own folder, with target as its description and the
// program's icon. An existing file is overwritten; a folder that cannot be
// created or written fails with a TarquillError naming it, and no partial
// file is left. Each returns 1.
int CreateProgramsShortcut(const QString &target, const QString &name);    // XDG data home/applications
int CreateDesktopShortcut(const QString &target, const QString &name);     // XDG desktop folder
int CreateQuickLaunchShortcut(const QString &target, const QString &name); // XDG data home/Quick Launch

// The launchers of the program named "Tarquill" whose boxes are checked, in
// the order programs, desktop, quick launch.
void CreateShortcuts(const QString &target, bool programs, bool desktop, bool quickLaunch);

// The folders the three routines write to, and the file name they use.
QString ProgramsShortcutFolder();
QString DesktopShortcutFolder();
QString QuickLaunchShortcutFolder();
QString ShortcutFileName(const QString &name);

// The launcher text itself (what the three routines write).
QString DesktopEntryText(const QString &target, const QString &name);

// The icon file beside the executable.
QString ProgramIconPath(const QString &executableDir);
