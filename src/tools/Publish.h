#pragma once

// tarquill-publish without its main(): copies every table of a standards
// database file to the PostgreSQL database behind an ODBC data source, in
// one transaction, and gives the desks' role the right to read them.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

struct TPublishOptions
{
    QString from;            // the standards database file, sealed or not
    QString dataSource;      // the ODBC data source of the server
    bool readerPasswordStdin = false; // --reader-password-stdin: a new password for the desks' role on standard input
    std::optional<QString> readerPassword; // the password read from standard input
    bool replaceChanges = false;
    bool help = false;
};

std::optional<TPublishOptions> ParsePublishCommandLine(const QStringList &arguments, QString &error);
QString PublishUsage();

// The SCRAM-SHA-256 verifier PostgreSQL stores for a password: the server
// is given this instead of the password itself, so the password never
// travels in a statement or reaches the server's logs.
QString ScramSha256Verifier(const QString &password, const QByteArray &salt, int iterations = 4096);

// Exit codes of the tool.
enum TPublishExit : int {
    PublishDone = 0,
    PublishFailed = 1,    // nothing changed on the server
    PublishBadCommand = 2,
    PublishConflict = 3,  // rows changed on the server since the last publication; nothing changed
};

// in: standard input, where --reader-password-stdin reads the password.
int RunPublishTool(const QStringList &arguments, QTextStream &out, QTextStream &err, QIODevice &in);

// The password on the first line of in (without its line end): nothing, and
// the reason in error, for an empty line, no line, or one too long or not
// UTF-8.
std::optional<QString> ReadPasswordLine(QIODevice &in, QString &error);
