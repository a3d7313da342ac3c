#pragma once

// A program folder in a temporary directory and the real main window on it.

#include "base/Settings.h"
#include "data/UnitDM.h"
#include "programs/Startup.h"
#include "support/FixtureDb.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBoxes.h"
#include "ui/UnitMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class WindowRig
{
public:
    // The user's files (odbc.ini, the first-run marker, launchers) go to a
    // home of the rig's own, never the machine's.
    WindowRig()
    {
        const QString home = dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        qputenv("HOME", QFile::encodeName(home));
        qputenv("ODBCINI", QFile::encodeName(home + QStringLiteral("/.odbc.ini")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    }

    // The shipped standards database (sealed, as built) and its pictures.
    void UseShippedDatabase()
    {
        QVERIFY(CopyShippedFile(DataPath()));
        QVERIFY(QFile::link(ShippedPicturesPath(), dir.filePath(QStringLiteral("img"))));
    }

    // A small database of our own, already unsealed (DBdata=1).
    void UseFixture(const QStringList &statements)
    {
        QString error;
        QVERIFY2(RunSqlStatements(DataPath(), statements, error,
                                  {.connection = QStringLiteral("rig"), .oneTransaction = true}),
                 qPrintable(error));
        WriteConfig(QStringLiteral("[config]\nDBdata=1\n"));
    }

    void WriteConfig(const QString &text)
    {
        QFile file(dir.filePath(QStringLiteral("config.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    QString Config() const
    {
        QFile file(dir.filePath(QStringLiteral("config.ini")));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    // Prepares the folder the way start-up does, opens the data module on
    // the file and shows the window.
    void Open()
    {
        shell = std::make_unique<TShell>(dir.path());
        shell->Prepare();
        dm = std::make_unique<TdmData>();
        dm->DataModuleCreate(DataPath());
        frm = std::make_unique<TfrmMain>(*dm, shell->Settings(), shell->Folder());
        shell->Attach(*frm);
        frm->show();
    }

    TSettings &Settings() { return shell->Settings(); }

    // Gives the window the keyboard (the focus tests need it).
    void Activate()
    {
        QApplication::setActiveWindow(frm.get());
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
    }

    ~WindowRig() { frm.reset(); }

    QString DataPath() const { return dir.filePath(QStringLiteral("data.mdb")); }

    // Picks an item of a list as the user does (the change handler runs).
    static void Pick(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    QTemporaryDir dir;
    TMessageBoxHook boxes;
    TDialogHook dialogs; // the first-run wizard and any other dialog: closed unseen
    std::unique_ptr<TShell> shell;
    std::unique_ptr<TdmData> dm;
    std::unique_ptr<TfrmMain> frm;
};
