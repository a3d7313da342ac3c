#pragma once

#include "base/Settings.h"
#include "platform/ProgramFolder.h"
#include "programs/QtTranslation.h"

#include <QString>
#include <memory>

class TdmData;
class TfrmMain;
class TInstanceLock;
class QWidget;

// The program's own work around the main window, in the order it is done:
// the application folder, the help file, the settings, the first-run
// wizard, unsealing the database file under the flag, the data source
// check; and, when the window closes, sealing the file again. The window
// tests run the same steps on a folder of their own.
class TShell
{
public:
    explicit TShell(const TProgramFolder &folder);
    // The folder of the shipped files, portable when it can be written.
    explicit TShell(const QString &programDir);

    // Each step's failure is shown in a message box; the next step goes on.
    // The wizard and the messages show over `over` (the splash), never
    // hidden behind it.
    void Prepare(QWidget *over = nullptr);
    // Closing the window seals the database file (only when this run
    // unsealed it).
    void Attach(TfrmMain &window);

    const TProgramFolder &Folder() const { return m_folder; }
    // The database the data source leads to, as the about box names it.
    const QString &DatabaseNote() const { return m_databaseNote; }
    // Set when the user's working copy could not be made: the program then
    // answers from the shipped file, read-only.
    bool ReadsShippedFile() const { return m_readsShipped; }
    const QString &AppDir() const { return m_folder.AppDir(); }
    TSettings &Settings() { return m_settings; }

private:
    TProgramFolder m_folder;
    TSettings m_settings;
    TDatabaseSeal m_seal;
    QString m_databaseNote;
    bool m_readsShipped = false;
};

// The program from launch to exit: Qt's texts in Chinese, the single-copy
// lock, the splash, the shell's preparation, the data module and its
// connection, the main window, the wait with the splash painted, then the
// event loop.
class TProgram
{
public:
    // programDir holds data.mdb, config.ini and img/; splashMs is the time
    // the splash stays; translations holds Qt's translation files.
    explicit TProgram(const QString &programDir, int splashMs = 1000,
                      const QString &translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    explicit TProgram(const TProgramFolder &folder, int splashMs = 1000,
                      const QString &translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    ~TProgram();
    TProgram(const TProgram &) = delete;
    TProgram &operator=(const TProgram &) = delete;

    // Everything up to the event loop. False when another copy runs in the
    // same folder: that is said in a message box, and nothing is touched.
    bool Start();
    // Runs the event loop until the main window closes; the exit code.
    int Exec();

    TfrmMain *MainForm() const { return m_main.get(); }
    TdmData *dmData() const { return m_data.get(); }

private:
    TProgramFolder m_folder;
    int m_splashMs;
    QString m_translations;
    std::unique_ptr<TQtTranslation> m_qtTexts;
    std::unique_ptr<TInstanceLock> m_lock;
    std::unique_ptr<TShell> m_shell;
    std::unique_ptr<TdmData> m_data;
    std::unique_ptr<TfrmMain> m_main;
};
