#pragma once

// A throwaway PostgreSQL cluster for the server tests: initdb and pg_ctl in a
// temporary directory, listening on 127.0.0.1 at a free port and on a socket
// in that directory. Run as root, the server runs as the "postgres" user.
// The ODBC data sources of the tests go to an odbc.ini in the same
// directory, which ODBCINI points at for this process and its children.

#include "support/ProgramRun.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TPgCluster
{
public:
    static inline const QString kAdmin = QStringLiteral("tarquill_admin");
    static inline const QString kAdminPassword = QStringLiteral("admin-secret");
    static inline const QString kDatabase = QStringLiteral("standards");
    // The administrator's data source: the one tarquill-publish is given.
    static inline const QString kAdminSource = QStringLiteral("Admin");

    TPgCluster() = default;
    ~TPgCluster();
    TPgCluster(const TPgCluster &) = delete;
    TPgCluster &operator=(const TPgCluster &) = delete;

    // Creates and starts the cluster with the database kDatabase. False and
    // the reason (with the server's log) in error when it cannot.
    bool Start(QString &error);
    // Start(), then kAdminSource in odbc.ini; the suite's other data sources
    // follow before the first connection, since unixODBC keeps what it read.
    bool StartWithAdminSource(QString &error);
    // Runs tarquill-publish from the file `from` to kAdminSource.
    static TRan Publish(const QString &from, const QStringList &more = {}, const TRunOptions &options = {});
    bool Stop(QString &error);
    bool Restart(QString &error);

    int Port() const { return m_port; }
    QString Dir() const { return m_dir.path(); }
    QString OdbcIni() const { return m_dir.filePath(QStringLiteral("odbc.ini")); }
    // A program of the server's installation (psql, pg_ctl, ...).
    QString Bin(const QString &tool) const;

    // Adds a data source for the cluster's database to odbc.ini; user and
    // password stay out of it when empty.
    void AddDataSource(const QString &name, const QString &user = QString(), const QString &password = QString());

    // Runs SQL with psql as the administrator; false and psql's message in
    // output when it fails. Rows come back as lines, fields split by '|'.
    bool Psql(const QString &sql, QString &output, const QString &user = kAdmin,
              const QString &password = kAdminPassword) const;
    // The same, failing the program on an error (for set-up steps).
    QString PsqlOrDie(const QString &sql) const;

private:
    bool run(const QString &program, const QStringList &arguments, QString &output, bool asServerUser) const;
    QString logText() const;

    QTemporaryDir m_dir{QStringLiteral("/tmp/tarquill-pg-XXXXXX")};
    QString m_binDir;
    int m_port = 0;
    bool m_running = false;
};
