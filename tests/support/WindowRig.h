#pragma once

// A program folder in a temporary directory and the real main window on it.

#include "base/Settings.h"
#include "data/UnitDM.h"
#include "programs/Startup.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBoxes.h"
#include "ui/UnitMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class WindowRig
{
public:
    // The user's files (odbc.ini, the first-run marker, launchers) go to a
    // home of the rig's own, never the machine's.
    WindowRig();
    ~WindowRig();

    // The shipped standards database (sealed, as built) and its pictures.
    void UseShippedDatabase();

    // A small database of our own, already unsealed (DBdata=1).
    void UseFixture(const QStringList &statements);

    void WriteConfig(const QString &text);
    QString Config() const;

    // Prepares the folder the way start-up does, opens the data module on
    // the file and shows the window.
    void Open();

    TSettings &Settings() { return shell->Settings(); }

    // Gives the window the keyboard (the focus tests need it).
    void Activate();

    QString DataPath() const { return dir.filePath(QStringLiteral("data.mdb")); }

    // Picks an item of a list as the user does (the change handler runs).
    static void Pick(QComboBox *box, int index);

    QTemporaryDir dir;
    TMessageBoxHook boxes;
    TDialogHook dialogs; // the first-run wizard and any other dialog: closed unseen
    std::unique_ptr<TShell> shell;
    std::unique_ptr<TdmData> dm;
    std::unique_ptr<TfrmMain> frm;
};
