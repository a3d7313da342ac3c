#pragma once

#include <QString>
#include <memory>

class TfrmFlash;
class TfrmMain;
class TdmData;
class TInstanceLock;

// The program from launch to exit: the single-copy lock, the splash, the
// main window (which prepares the database file), the data module, the
// wait with the splash painted, then the event loop.
class TProgram
{
public:
    // programDir holds data.mdb, config.ini and img/; splashMs is the time
    // the splash stays.
    explicit TProgram(const QString &programDir, int splashMs = 1000);
    ~TProgram();
    TProgram(const TProgram &) = delete;
    TProgram &operator=(const TProgram &) = delete;

    // Everything up to the event loop. False when another copy runs in the
    // same folder: that is said in a message box, and nothing is touched.
    bool Start();
    // Runs the event loop until the main window closes; the exit code.
    int Exec();

    TfrmMain *MainForm() const { return m_main.get(); }

private:
    QString m_programDir;
    int m_splashMs;
    std::unique_ptr<TInstanceLock> m_lock;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TdmData> m_data;
};
