/*
 * Writes XDG desktop entry files. DesktopEntryText builds the text, escaping each value with
 * entryString and quoting the Exec path with execValue. writeShortcut puts that text into a folder
 * under the name from ShortcutFileName. The three Create routines differ only in the folder they
 * pass. CreateShortcuts calls those whose flag is set, in order, so an error thrown by one stops
 * the ones after it.
 */
#include "platform/Launchers.h"

#include "base/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace {

// A string value of a desktop entry: backslash and control characters escaped.
QString entryString(const QString &text)
{
    // Only backslash, newline, carriage return and tab are escaped. A tab, for example, becomes
    // the two characters \t, so every value stays on its own line.
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

// The Exec value for one program path: quoted as one argument, the quoting
// characters escaped inside, "%" doubled so it is no field code, and then
// escaped once more as a string value.
QString execValue(const QString &program)
{
    QString quoted;
    for (QChar c : program) {
        // These four characters need a backslash inside a double-quoted Exec argument; for example
        // /opt/a$b becomes /opt/a\$b before it is quoted.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Percent signs are doubled after the quoting: a%b becomes a%%b, which the launcher reads back
    // as one percent sign rather than as a field code.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // entryString then doubles every backslash once more, so /opt/a\$b is stored in the file as
    // "/opt/a\\$b".
    return entryString(QLatin1Char('"') + quoted + QLatin1Char('"'));
}

int writeShortcut(const QString &folder, const QString &target, const QString &name)
{
    // An empty folder means QStandardPaths found no such location, and it is refused before any
    // path is built from it.
    if (folder.isEmpty())
        throw TarquillError(QStringLiteral("找不到用于创建快捷方式的文件夹"));
    if (!QDir().mkpath(folder))
        throw TarquillError(QStringLiteral("无法创建快捷方式：无法创建文件夹“%1”").arg(folder));
    const QString path = folder + QLatin1Char('/') + ShortcutFileName(name);
    // Written beside and renamed into place: a failure leaves no half file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TarquillError(
            QStringLiteral("无法在文件夹“%1”中创建快捷方式：%2").arg(folder, file.errorString()));
    file.write(DesktopEntryText(target, name).toUtf8());
    // Desktops start only launchers marked executable.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                        | QFileDevice::ExeOther);
    // Until commit succeeds, an existing launcher of the same name stays as it was.
    if (!file.commit())
        throw TarquillError(
            QStringLiteral("无法在文件夹“%1”中创建快捷方式：%2").arg(folder, file.errorString()));
    return 1;
}

QString dataHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

} // namespace

QString ShortcutFileName(const QString &name)
{
    QString base = name.trimmed();
    // A launcher is one file in the folder, whatever the name holds.
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    // For example, " My/App " becomes My_App.desktop, while an empty, "." or ".." name falls back
    // to the fixed default name.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("Tarquill");
    return base + QStringLiteral(".desktop");
}

QString ProgramIconPath(const QString &executableDir)
{
    return QDir(executableDir).absoluteFilePath(QStringLiteral("tarquill.png"));
}

QString DesktopEntryText(const QString &target, const QString &name)
{
    // The target's own folder serves both as the working directory and as the place where the icon
    // is looked for.
    const QFileInfo info(target);
    const QString dir = info.absolutePath();
    QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.0"),
        QStringLiteral("Name=") + entryString(name.trimmed()),
        QStringLiteral("Comment=") + entryString(target),
        QStringLiteral("Exec=") + execValue(target),
        QStringLiteral("Path=") + entryString(dir),
        QStringLiteral("Icon=") + entryString(ProgramIconPath(dir)),
        QStringLiteral("Terminal=false"),
        QStringLiteral("Categories=Office;"),
    };
    // Every line, the last one included, ends in a newline.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString ProgramsShortcutFolder() { return dataHome() + QStringLiteral("/applications"); }

QString DesktopShortcutFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QString QuickLaunchShortcutFolder() { return dataHome() + QStringLiteral("/Quick Launch"); }

int CreateProgramsShortcut(const QString &target, const QString &name)
{
    return writeShortcut(ProgramsShortcutFolder(), target, name);
}

int CreateDesktopShortcut(const QString &target, const QString &name)
{
    return writeShortcut(DesktopShortcutFolder(), target, name);
}

int CreateQuickLaunchShortcut(const QString &target, const QString &name)
{
    return writeShortcut(QuickLaunchShortcutFolder(), target, name);
}

void CreateShortcuts(const QString &target, bool programs, bool desktop, bool quickLaunch)
{
    // The launcher name is fixed here; only the target comes from the caller.
    const QString product = QStringLiteral("Tarquill");
    if (programs)
        CreateProgramsShortcut(target, product);
    if (desktop)
        CreateDesktopShortcut(target, product);
    if (quickLaunch)
        CreateQuickLaunchShortcut(target, product);
}
