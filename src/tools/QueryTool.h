#pragma once

// The command-line query tool without its main(): options into requests,
// the work item by position or name, the query as the window runs it, and
// CSV in and out for batches.

#include "base/Settings.h"
#include "data/UnitDM.h"
#include "standards/QueryRequest.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <array>
#include <memory>
#include <optional>

struct TCommandLine
{
    QString database;   // empty: data.mdb beside the executable
    QString dataSource; // --dsn: the database behind this ODBC data source instead
    QString config;     // empty: config.ini beside the executable
    bool explain = false;
    bool help = false;
    QString batch;      // CSV file or "-" for standard input; empty: one query
    QString xlsx;       // a batch's answer also as a time-sheet workbook
    QString pdf;        // and as a time-sheet PDF
    TQueryRequest request;
};

// Parses the arguments (without the program name). Gives nothing and the
// reason in error for a bad command line.
std::optional<TCommandLine> ParseCommandLine(const QStringList &arguments, QString &error);
QString QueryToolUsage();

// A private, unsealed copy (in memory) of the standards database with its settings, open
// for any number of queries. The original file is only ever read.
class TQuerySession
{
public:
    // The database file read into memory and unsealed there; the file is only
    // read. Fails with a TarquillError naming it when it cannot be read or
    // opened.
    TQuerySession(const QString &databasePath, const QString &configPath);
    // The database behind an ODBC data source, opened as the program opens
    // it (user "Orlin", the password setting of configPath): no copy, no
    // unsealing, nothing written.
    struct DataSource
    {
        QString name;
    };
    TQuerySession(const DataSource &dataSource, const QString &configPath);

    TQueryAnswer Run(const TQueryRequest &request, bool explain) { return m_runner.Run(request, explain); }

    // The query state the window would hold for the request.
    TQueryState StateFor(TProcess process, const TQueryRequest &request) { return m_runner.StateFor(process, request); }

    TdmData &Data() { return m_dm; }
    const TSettings &Settings() const { return m_settings; }
    TQueryRunner &Runner() { return m_runner; }

private:
    TSettings m_settings;
    TdmData m_dm;
    TQueryRunner m_runner{m_dm, FactorsOf(m_settings)};
};

// The whole tool: parses the arguments, runs one query or a batch, writes
// the result to out and messages to err. Returns the exit code: 0 done,
// 1 the query failed or a file could not be read, 2 a bad command line.
// progress: a batch says on err how far it is (for a terminal).
int RunQueryTool(const QStringList &arguments, QTextStream &out, QTextStream &err, QIODevice &in,
                 bool progress = false);

// Whether the arguments ask for a document that lays out text, which needs
// a QGuiApplication.
bool QueryToolNeedsGui(const QStringList &arguments);
