#include "tools/Publish.h"

#include "base/Errors.h"
#include "tools/CommandLine.h"
#include "tools/PublishServer.h"

QString PublishUsage()
{
    return QStringLiteral(
        "Usage: tarquill-publish --from FILE.mdb --dsn NAME [--reader-password PASSWORD] [--replace-changes]\n"
        "\n"
        "Copies every table of a standards database (sealed or not) to the PostgreSQL\n"
        "database behind the ODBC data source NAME, in one transaction, replacing the\n"
        "tables of the same names and leaving other tables alone. Connects with the\n"
        "user and password of the data source or of PostgreSQL's password file.\n"
        "The desks' user \"Orlin\" may read the published tables and nothing else; it is\n"
        "created with the program's default password, or with --reader-password, which\n"
        "also changes the password of an existing user.\n"
        "When rows were changed on the server since the last publication, nothing is\n"
        "published and the rows are listed, unless --replace-changes is given.\n"
        "Exit status: 0 published, 1 failed (the server keeps its standards), 2 bad\n"
        "command line, 3 rows changed on the server (nothing published).\n");
}

std::optional<TPublishOptions> ParsePublishCommandLine(const QStringList &arguments, QString &error)
{
    const QList<QCommandLineOption> known{
        QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
        QCommandLineOption(QStringLiteral("replace-changes")),
        QCommandLineOption(QStringLiteral("from"), QString(), QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("dsn"), QString(), QStringLiteral("NAME")),
        QCommandLineOption(QStringLiteral("reader-password"), QString(), QStringLiteral("PASSWORD")),
    };
    TPublishOptions options;
    QStringList seen;
    for (const TGivenArgument &arg : ReadCommandLine(known, arguments)) {
        // Every option stands alone, its value the next argument.
        if (arg.kind != TGivenArgument::Option || arg.inlineValue) {
            error = QStringLiteral("unknown argument '%1'").arg(arg.text);
            return std::nullopt;
        }
        if (arg.name == QLatin1String("h") || arg.name == QLatin1String("help")) {
            options.help = true;
            continue;
        }
        if (arg.name == QLatin1String("replace-changes")) {
            options.replaceChanges = true;
            continue;
        }
        if (seen.contains(arg.text)) {
            error = QStringLiteral("option '%1' given twice").arg(arg.text);
            return std::nullopt;
        }
        seen << arg.text;
        if (!arg.value) {
            error = QStringLiteral("option '%1' needs a value").arg(arg.text);
            return std::nullopt;
        }
        const QString &value = *arg.value;
        if (arg.name == QLatin1String("from"))
            options.from = value;
        else if (arg.name == QLatin1String("dsn"))
            options.dataSource = value;
        else if (value.isEmpty()) {
            error = QStringLiteral("option '--reader-password' needs a password");
            return std::nullopt;
        } else
            options.readerPassword = value;
    }
    if (options.help)
        return options;
    if (options.from.isEmpty()) {
        error = QStringLiteral("missing '--from'");
        return std::nullopt;
    }
    if (options.dataSource.isEmpty()) {
        error = QStringLiteral("missing '--dsn'");
        return std::nullopt;
    }
    return options;
}

int RunPublishTool(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString error;
    const std::optional<TPublishOptions> options = ParsePublishCommandLine(arguments, error);
    if (!options) {
        err << QStringLiteral("tarquill-publish: ") << error << Qt::endl << PublishUsage();
        return PublishBadCommand;
    }
    if (options->help) {
        out << PublishUsage();
        return PublishDone;
    }
    try {
        return PublishToServer(*options, out, err);
    } catch (const TarquillError &e) {
        err << e.message() << Qt::endl << QStringLiteral("什么也没有发布，服务器上的标准未变。") << Qt::endl;
        return PublishFailed;
    }
}
