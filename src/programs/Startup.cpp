#include "programs/Startup.h"

#include "base/Errors.h"
#include "base/Version.h"
#include "data/UnitDM.h"
#include "platform/DataSource.h"
#include "platform/FirstRun.h"
#include "platform/InstanceLock.h"
#include "platform/WorkingCopy.h"
#include "tools/DatabaseFile.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBoxes.h"
#include "ui/UnitFlash.h"
#include "ui/UnitMain.h"
#include "ui/UnitWizard.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace {

// Runs one step of the shell and shows any error it raises.
void guarded(QWidget *owner, const std::function<void()> &step)
{
    try {
        step();
    } catch (const TarquillError &e) {
        ShowErrorBox(owner, e.message());
    } catch (const std::exception &e) {
        ShowErrorBox(owner, QString::fromLocal8Bit(e.what()));
    }
}

// The file a data source points at when it is not this folder's own;
// empty when it is, or when the data source leads to no file.
QString otherDatabase(const QString &inUse, const QString &own)
{
    if (inUse.isEmpty())
        return QString();
    const QFileInfo a(inUse), b(own);
    const bool same = a.exists() && b.exists() ? a.canonicalFilePath() == b.canonicalFilePath()
                                               : QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
    return same ? QString() : inUse;
}

// The shipped file, read whole and unsealed in memory: nothing is written.
// A file that cannot be read was named when the working copy failed;
// queries then report the database error.
void openShipped(TdmData &dm, const QString &path)
{
    QByteArray image;
    try {
        image = ReadUnsealedDatabase(path, false);
    } catch (const TarquillError &) {
    }
    dm.DataModuleCreate(image, path);
}

} // namespace

TShell::TShell(const TProgramFolder &folder)
    : m_folder(folder), m_settings(m_folder.SettingsPath()), m_seal(m_folder, m_settings)
{
}

TShell::TShell(const QString &programDir) : TShell(TProgramFolder::ForShippedFiles(programDir)) {}

void TShell::Prepare(QWidget *over)
{
    // The help viewer finds its file here.
    qApp->setProperty("HelpFile", m_folder.HelpPath());
    guarded(over, [over] {
        if (IsFirstRun(QStringLiteral("Tarquill"), kDataSourceName, ProductVersionText())) {
            TfrmWizard wizard(QCoreApplication::applicationFilePath(), over);
            ExecDialog(wizard);
        }
    });
    // A system install works on the user's own copy of the standards.
    guarded(nullptr, [this] {
        try {
            const QString news = PrepareWorkingCopy(m_folder);
            if (!news.isEmpty())
                ShowInfoBox(nullptr, news, QStringLiteral("信息"));
        } catch (const TarquillError &e) {
            m_readsShipped = true;
            throw TarquillError(e.message() + QStringLiteral("。本次查询使用随程序安装的标准数据“%1”（只读）！")
                                                  .arg(m_folder.ShippedDatabasePath()));
        }
    });
    if (m_readsShipped) {
        m_databaseNote = QStringLiteral("数据库：%1（只读）").arg(m_folder.ShippedDatabasePath());
        return;
    }
    // A data source registered by a copy of the program in another folder
    // is left alone, but it is said, and this folder's file is not
    // unsealed: it is not the one in use.
    const QString elsewhere = otherDatabase(DataSourceDatabaseFile(kDataSourceName), m_folder.DatabasePath());
    if (elsewhere.isEmpty()) {
        guarded(over, [this] { m_seal.Open(); });
    } else {
        ShowInfoBox(over,
                    QStringLiteral("数据源“%1”指向另一个数据库“%2”，查询将使用它，而不是本程序文件夹中的“%3”。"
                                   "要使用本文件夹的数据库，请把“%4”中 [%1] 一节的 Database= 改为“%3”，"
                                   "或删去该节后重新启动本程序！")
                        .arg(kDataSourceName, elsewhere, m_folder.DatabasePath(), UserDataSourceFile()),
                    QStringLiteral("信息"));
    }
    guarded(over, [this] {
        if (!DataSourceRegistered(kDataSourceName))
            RegisterDataSource(m_folder.DatabasePath(), kDataSourceName);
    });
    const QString file = DataSourceDatabaseFile(kDataSourceName);
    if (!elsewhere.isEmpty())
        m_databaseNote = QStringLiteral("数据库：%1（不是本程序文件夹中的数据库）").arg(elsewhere);
    else if (!file.isEmpty())
        m_databaseNote = QStringLiteral("数据库：%1").arg(file);
    else
        m_databaseNote = QStringLiteral("数据库：数据源“%1”").arg(kDataSourceName);
}

void TShell::Attach(TfrmMain &window)
{
    window.SetDatabaseNote(m_databaseNote);
    // The window closes even when the file cannot be sealed: the message
    // says why, and the flag stays as it was so the next start knows.
    QObject::connect(&window, &TfrmMain::Closing, &window,
                     [this, &window] { guarded(&window, [this] { m_seal.Close(); }); });
}

TProgram::TProgram(const QString &programDir, int splashMs, const QString &translations)
    : TProgram(TProgramFolder::ForShippedFiles(programDir), splashMs, translations)
{
}

TProgram::TProgram(const TProgramFolder &folder, int splashMs, const QString &translations)
    : m_folder(folder), m_splashMs(splashMs), m_translations(translations)
{
}

TProgram::~TProgram()
{
    m_main.reset();
    m_data.reset();
}

bool TProgram::Start()
{
    // Before any window, the first message box included.
    m_qtTexts = std::make_unique<TQtTranslation>(m_translations);
    // Closing one copy seals data.mdb under any other copy still reading it.
    m_lock = std::make_unique<TInstanceLock>(m_folder.AppDir());
    if (!m_lock->Acquired()) {
        ShowInfoBox(nullptr, QStringLiteral("“Tarquill”已在运行（%1）！").arg(m_folder.AppDir()),
                    QStringLiteral("信息"));
        m_lock.reset();
        return false;
    }

    auto flash = std::make_unique<TfrmFlash>();
    flash->show();
    flash->repaint();
    QApplication::processEvents();

    QApplication::setApplicationName(QStringLiteral("Tarquill"));
    m_shell = std::make_unique<TShell>(m_folder);
    m_shell->Prepare(flash.get());
    m_data = std::make_unique<TdmData>();
    // A database that does not open never stops the window: queries then
    // report the database error.
    if (m_shell->ReadsShippedFile())
        openShipped(*m_data, m_folder.ShippedDatabasePath());
    else
        m_data->DataModuleCreate(ProgramLogin(m_shell->Settings()));
    m_main = std::make_unique<TfrmMain>(*m_data, m_shell->Settings(), m_shell->Folder());
    m_shell->Attach(*m_main);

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
