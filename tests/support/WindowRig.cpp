/*
 * Gives each GUI test a temporary program folder: the constructor moves the user's home and XDG
 * directories into it, UseShippedDatabase or UseFixture puts a data file there, and Open builds
 * the shell, the data module and the main window on that folder. Open needs the data file first,
 * because the data module is opened on DataPath. The destructor deletes the window while the data
 * module, the shell, the hooks and the temporary directory still exist.
 */
#include "support/WindowRig.h"

#include "support/FixtureDb.h"

#include <QApplication>

WindowRig::WindowRig()
{
    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    // qputenv changes the whole process, so everything opened afterwards, including children
    // started with QProcess, sees the rig's home.
    qputenv("HOME", QFile::encodeName(home));
    // Points the ODBC driver manager's per-user data-source file into the rig's home.
    qputenv("ODBCINI", QFile::encodeName(home + QStringLiteral("/.odbc.ini")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
}

WindowRig::~WindowRig() { frm.reset(); }

void WindowRig::UseShippedDatabase()
{
    // A failing QVERIFY returns from this method only; the calling test is marked failed and keeps
    // running.
    QVERIFY(CopyShippedFile(DataPath()));
    // The pictures are linked as img next to the data file, not copied.
    QVERIFY(QFile::link(ShippedPicturesPath(), dir.filePath(QStringLiteral("img"))));
}

void WindowRig::UseFixture(const QStringList &statements)
{
    QString error;
    // All statements run in one transaction, so the fixture holds either all of them or none.
    QVERIFY2(RunSqlStatements(DataPath(), statements, error,
                              {.connection = QStringLiteral("rig"), .oneTransaction = true}),
             qPrintable(error));
    WriteConfig(QStringLiteral("[config]\nDBdata=1\n"));
}

void WindowRig::WriteConfig(const QString &text)
{
    QFile file(dir.filePath(QStringLiteral("config.ini")));
    // Truncate replaces whatever an earlier WriteConfig or UseFixture left in the file.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

QString WindowRig::Config() const
{
    QFile file(dir.filePath(QStringLiteral("config.ini")));
    // A missing file and an empty one both give an empty string.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void WindowRig::Open()
{
    shell = std::make_unique<TShell>(dir.path());
    shell->Prepare();
    dm = std::make_unique<TdmData>();
    dm->DataModuleCreate(DataPath());
    // The window takes the data module by reference, so dm must outlive frm; the destructor keeps
    // that order.
    frm = std::make_unique<TfrmMain>(*dm, shell->Settings(), shell->Folder());
    shell->Attach(*frm);
    frm->show();
}

void WindowRig::Activate()
{
    QApplication::setActiveWindow(frm.get());
    QVERIFY(QTest::qWaitForWindowActive(frm.get()));
}

void WindowRig::Pick(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, and it emits nothing at all when the index is
    // already current, so the signal is sent by hand to run the window's handler.
    emit box->activated(index);
}
