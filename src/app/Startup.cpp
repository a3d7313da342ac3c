#include "app/Startup.h"

#include "app/AppSettings.h"
#include "app/InstanceLock.h"
#include "app/UnitFlash.h"
#include "common/UnitCommon.h"
#include "data/UnitDM.h"
#include "ui/MessageBoxes.h"
#include "ui/UnitMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

TProgram::TProgram(const QString &programDir, int splashMs) : m_programDir(programDir), m_splashMs(splashMs) {}

TProgram::~TProgram()
{
    if (dmData == m_data.get())
        dmData = nullptr;
    m_main.reset();
    m_data.reset();
}

bool TProgram::Start()
{
    // Closing one copy seals data.mdb under any other copy still reading it.
    m_lock = std::make_unique<TInstanceLock>(m_programDir);
    if (!m_lock->Acquired()) {
        ShowInfoBox(nullptr, QStringLiteral("“Tarquill”已在运行（%1）！").arg(m_programDir),
                    QStringLiteral("信息"));
        m_lock.reset();
        return false;
    }

    auto flash = std::make_unique<TfrmFlash>();
    flash->show();
    flash->repaint();
    QApplication::processEvents();

    QApplication::setApplicationName(QStringLiteral("Tarquill"));
    m_main = std::make_unique<TfrmMain>(m_programDir);
    m_data = std::make_unique<TdmData>();
    dmData = m_data.get();
    // A database that does not open never stops the window: queries then
    // report the database error.
    if (Settings)
        m_data->DataModuleCreate(ProgramLogin(*Settings));

    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < m_splashMs) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    flash.reset();
    m_main->show();
    return true;
}

int TProgram::Exec() { return QApplication::exec(); }
