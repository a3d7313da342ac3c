#pragma once

// The command-line query tool without its main(): options into requests,
// the work item by position or name, the query as the window runs it, and
// CSV in and out for batches.

#include "app/AppSettings.h"
#include "data/UnitDM.h"
#include "standards/QueryState.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <array>
#include <memory>
#include <optional>

// One query as given by the user, before it meets the database.
struct TQueryRequest
{
    QString process;                 // 车 钳 铣 刨 磨 镗
    QString item;                    // 1-based position, or the name in the process table
    std::array<QString, 4> inputs;   // --in1 .. --in4
    QString material = QStringLiteral("选择加工材料");
    QString roughness = QStringLiteral("3.2");
    QString thread = QStringLiteral("普通螺纹");
    bool sizeTolerance = false;
    bool formTolerance = false;
    bool throughHole = false;
    bool taperedHole = false;
    int angle = 19;                  // 19 or 30
};

struct TCommandLine
{
    QString database;   // empty: data.mdb beside the executable
    QString config;     // empty: config.ini beside the executable
    bool explain = false;
    bool help = false;
    QString batch;      // CSV file or "-" for standard input; empty: one query
    TQueryRequest request;
};

// Parses the arguments (without the program name). Gives nothing and the
// reason in error for a bad command line.
std::optional<TCommandLine> ParseCommandLine(const QStringList &arguments, QString &error);
QString QueryToolUsage();

// A boolean cell or option value: 1/0, true/false, yes/no, empty (false).
std::optional<bool> ParseFlag(const QString &text);

// What one query came to: the result text, or the message that stopped it.
struct TQueryAnswer
{
    bool ok = false;
    QString result;
    QString error;
    QStringList explain; // trace lines, when asked for
};

// A private, unsealed copy of the standards database with its settings, open
// for any number of queries. The original file is only ever read.
class TQuerySession
{
public:
    // Fails with a TarquillError when the database cannot be copied or opened.
    TQuerySession(const QString &databasePath, const QString &configPath);

    TQueryAnswer Run(const TQueryRequest &request, bool explain);

    // The query state the window would hold for the request: the item
    // resolved against the process table, its input layout applied.
    TQueryState StateFor(TProcess process, const TQueryRequest &request);

    TdmData &Data() { return m_dm; }
    const TIniFile &Settings() const { return m_settings; }

private:
    const QStringList &itemsOf(TProcess process);

    QTemporaryDir m_dir; // outlives the connection to the copy inside it
    TIniFile m_settings;
    TdmData m_dm;
    QHash<int, QStringList> m_items;
};

// The whole tool: parses the arguments, runs one query or a batch, writes
// the result to out and messages to err. Returns the exit code: 0 done,
// 1 the query failed or a file could not be read, 2 a bad command line.
int RunQueryTool(const QStringList &arguments, QTextStream &out, QTextStream &err, QIODevice &in);
