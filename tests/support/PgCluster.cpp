/*
 * Runs a disposable PostgreSQL server for tests through the installation's initdb, pg_ctl and psql
 * as child processes. Start builds the data directory, picks a port, starts the server through
 * Restart, then creates the database and an empty odbc.ini that AddDataSource appends to. Stop and
 * Restart toggle the server on the same directory and port, and m_running tells the destructor
 * whether a stop is still owed. Server tools go through run, which switches to the postgres user
 * under root, while Psql connects over TCP with the password in its environment.
 */
#include "support/PgCluster.h"

#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A port nobody listens on right now: the kernel's pick for port 0.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    // Binding port 0 on loopback lets the kernel choose and getsockname reads the choice back; 0
    // comes back when any step fails, which Start reports.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool runningAsRoot() { return ::geteuid() == 0; }

// The server refuses to run as root; it runs as the packaged postgres user.
bool giveToServerUser(const QString &path)
{
    if (!runningAsRoot())
        return true;
    const passwd *pw = ::getpwnam("postgres");
    // False when the postgres account does not exist or chown fails.
    return pw && ::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

// The newest installed server: Debian keeps each major version apart.
QString serverBinDir()
{
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Version directories are ordered numerically from newest, so 16 is tried before 15 and 9.6;
    // the first with an initdb wins, and an empty string means none.
    std::sort(versions.begin(), versions.end(),
              [](const QString &a, const QString &b) { return a.toDouble() > b.toDouble(); });
    for (const QString &v : versions) {
        const QString dir = root.filePath(v + QStringLiteral("/bin"));
        if (QFile::exists(dir + QStringLiteral("/initdb")))
            return dir;
    }
    return QString();
}

} // namespace

TPgCluster::~TPgCluster()
{
    // Only while the server runs; an immediate stop, awaited, with its result ignored.
    if (m_running) {
        QString ignored;
        run(Bin(QStringLiteral("pg_ctl")),
            {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
            ignored, true);
    }
}

QString TPgCluster::Bin(const QString &tool) const { return m_binDir + QLatin1Char('/') + tool; }

QString TPgCluster::logText() const
{
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

bool TPgCluster::run(const QString &program, const QStringList &arguments, QString &output, bool asServerUser) const
{
    // Only server tools run as postgres, and only when this process is root.
    const bool wrapped = asServerUser && runningAsRoot();
    // Standard error is merged into output so pg_ctl and initdb messages reach the caller's error;
    // a program that cannot start is reported through ran.started and ran.error.
    const TRan ran = RunProgram(
        wrapped ? QStringLiteral("runuser") : program,
        wrapped ? QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + arguments
                : arguments,
        {.workingDirectory = m_dir.path(), .mergeChannels = true, .mayNotStart = true});
    if (!ran.started) {
        output = QStringLiteral("cannot start %1: %2").arg(program, ran.error);
        return false;
    }
    output = ran.out;
    return ran.code == 0;
}

bool TPgCluster::StartWithAdminSource(QString &error)
{
    if (!Start(error))
        return false;
    // This source carries the administrator's user and password, so Publish can connect with it.
    AddDataSource(kAdminSource, kAdmin, kAdminPassword);
    return true;
}

TRan TPgCluster::Publish(const QString &from, const QStringList &more, const TRunOptions &options)
{
    return RunProgram(QStringLiteral(TARQUILL_PUBLISH_EXE), QStringList{"--from", from, "--dsn", kAdminSource} + more,
                      options);
}

bool TPgCluster::Start(QString &error)
{
    if (!m_dir.isValid()) {
        error = QStringLiteral("no temporary directory: %1").arg(m_dir.errorString());
        return false;
    }
    m_binDir = serverBinDir();
    if (m_binDir.isEmpty()) {
        error = QStringLiteral("no PostgreSQL server under /usr/lib/postgresql (scripts/setup-deps.sh installs it)");
        return false;
    }
    // Under root the temporary directory must belong to postgres, since initdb writes the data
    // directory inside it.
    if (!giveToServerUser(m_dir.path())) {
        error = QStringLiteral("cannot hand %1 to the postgres user").arg(m_dir.path());
        return false;
    }
    const QString pwfile = m_dir.filePath(QStringLiteral("pwfile"));
    {
        QFile f(pwfile);
        // initdb reads the superuser's password from this file; it is removed once initdb
        // succeeds.
        if (!f.open(QIODevice::WriteOnly) || f.write(kAdminPassword.toUtf8() + '\n') < 0) {
            error = QStringLiteral("cannot write %1").arg(pwfile);
            return false;
        }
    }
    giveToServerUser(pwfile);
    QString output;
    // kAdmin becomes the superuser; socket connections are trusted while TCP ones need the
    // password by scram-sha-256, which is the way Psql and the ODBC sources connect.
    if (!run(Bin(QStringLiteral("initdb")),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-U"), kAdmin,
              QStringLiteral("--pwfile"), pwfile, QStringLiteral("--auth-local=trust"),
              QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--no-locale"), QStringLiteral("--no-sync")},
             output, true)) {
        error = QStringLiteral("initdb failed: %1").arg(output);
        return false;
    }
    QFile::remove(pwfile);
    // Chosen before Restart, which hands it to the server, and before any AddDataSource writes it
    // into odbc.ini.
    m_port = freePort();
    if (m_port == 0) {
        error = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    if (!Restart(error))
        return false;
    if (!Psql(QStringLiteral("CREATE DATABASE %1").arg(kDatabase), output)) {
        error = QStringLiteral("cannot create the database: %1").arg(output);
        return false;
    }
    // The tests' data sources, for this process and every tool it starts.
    QFile ini(OdbcIni());
    // WriteOnly truncates, so the file holds only the data sources added after this call.
    if (!ini.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write %1").arg(OdbcIni());
        return false;
    }
    ini.close();
    // This process and every child it starts read the same file.
    qputenv("ODBCINI", QFile::encodeName(OdbcIni()));
    return true;
}

bool TPgCluster::Restart(QString &error)
{
    QString output;
    // -k puts the Unix socket in the temporary directory and listen_addresses limits TCP to
    // loopback; the port stays the same across restarts, so data sources already written stay
    // valid.
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                                .arg(m_port)
                                .arg(m_dir.path());
    if (!run(Bin(QStringLiteral("pg_ctl")),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-o"), options,
              QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
              QStringLiteral("start")},
             output, true)) {
        // The server log follows pg_ctl's output in the error.
        error = QStringLiteral("the server did not start: %1\n%2").arg(output, logText());
        return false;
    }
    m_running = true;
    return true;
}

bool TPgCluster::Stop(QString &error)
{
    QString output;
    // Fast mode ends open sessions instead of waiting for them, and -w returns only once the
    // server is down.
    if (!run(Bin(QStringLiteral("pg_ctl")),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
              QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
             output, true)) {
        error = QStringLiteral("the server did not stop: %1").arg(output);
        return false;
    }
    m_running = false;
    return true;
}

void TPgCluster::AddDataSource(const QString &name, const QString &user, const QString &password)
{
    QFile ini(OdbcIni());
    // Append adds one section after the others; a file that cannot be opened ends the program.
    if (!ini.open(QIODevice::Append))
        qFatal("cannot write %s", qPrintable(OdbcIni()));
    QTextStream s(&ini);
    // For name Vemora and port 5433 this writes a [Vemora] section with Port=5433 and
    // Database=standards.
    s << "[" << name << "]\n"
      << "Driver=PostgreSQL Unicode\n"
      << "Servername=127.0.0.1\n"
      << "Port=" << m_port << "\n"
      << "Database=" << kDatabase << "\n";
    // An empty user or password leaves its key out instead of writing it empty.
    if (!user.isEmpty())
        s << "Username=" << user << "\n";
    if (!password.isEmpty())
        s << "Password=" << password << "\n";
    s << "\n";
}

bool TPgCluster::Psql(const QString &sql, QString &output, const QString &user, const QString &password) const
{
    // CREATE DATABASE goes to the postgres database, since kDatabase cannot be connected to before
    // it exists.
    const bool create = sql.startsWith(QLatin1String("CREATE DATABASE"));
    // -X skips any psqlrc, -A and -t print bare rows, ON_ERROR_STOP makes the first failing
    // statement end psql with a nonzero code, and "-f -" reads the SQL from standard input;
    // PGCONNECT_TIMEOUT bounds the wait when the server is down.
    const TRan ran = RunProgram(
        Bin(QStringLiteral("psql")),
        {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_port),
         QStringLiteral("-U"), user, QStringLiteral("-d"), create ? QStringLiteral("postgres") : kDatabase,
         QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-f"), QStringLiteral("-")},
        {.input = sql.toUtf8(),
         .environment = {{QStringLiteral("PGPASSWORD"), password}, {QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10")}},
         .mayNotStart = true});
    if (!ran.started) {
        output = ran.error;
        return false;
    }
    const bool ok = ran.code == 0;
    // A one-row, one-column query yields just its value; on failure, psql's error text instead.
    output = ok ? ran.out.trimmed() : ran.err.trimmed();
    return ok;
}

QString TPgCluster::PsqlOrDie(const QString &sql) const
{
    QString output;
    // Ends the program with the statement and psql's message.
    if (!Psql(sql, output))
        qFatal("psql failed on %s: %s", qPrintable(sql), qPrintable(output));
    return output;
}
