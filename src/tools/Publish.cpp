#include "tools/Publish.h"

#include "base/Errors.h"
#include "tools/CommandLine.h"
#include "tools/PublishServer.h"

#include <QStringDecoder>

QString PublishUsage()
{
    return QStringLiteral(
        "Usage: tarquill-publish --from FILE.mdb --dsn NAME [--reader-password-stdin] [--replace-changes]\n"
        "\n"
        "Copies every table of a standards database (sealed or not) to the PostgreSQL\n"
        "database behind the ODBC data source NAME, in one transaction, replacing the\n"
        "tables of the same names and leaving other tables alone. Connects with the\n"
        "user and password of the data source or of PostgreSQL's password file.\n"
        "The desks' user \"Orlin\" may read the published tables and nothing else (no\n"
        "temporary tables either); it is created with the program's default password.\n"
        "--reader-password-stdin reads a new password for it from the first line of\n"
        "standard input (as in: tarquill-publish ... --reader-password-stdin < pw.txt),\n"
        "which also changes the password of an existing user. A password is never\n"
        "taken on the command line, where every user of the machine could read it.\n"
        "When rows were changed on the server since the last publication, nothing is\n"
        "published and the rows are listed, unless --replace-changes is given.\n"
        "Exit status: 0 published, 1 failed (the server keeps its standards), 2 bad\n"
        "command line, 3 rows changed on the server (nothing published).\n");
}

std::optional<QString> ReadPasswordLine(QIODevice &in, QString &error)
{
    // A password, not a document: a line longer than this is a mistake.
    constexpr qint64 kMaxPassword = 1024;
    QByteArray line = in.readLine(kMaxPassword + 2);
    const bool ended = line.endsWith('\n');
    const bool tooLong = !ended && line.size() > kMaxPassword;
    if (ended)
        line.chop(1);
    if (ended && line.endsWith('\r'))
        line.chop(1);
    if (tooLong) {
        error = QStringLiteral("标准输入中的密码超过 %1 字节（--reader-password-stdin）").arg(kMaxPassword);
        return std::nullopt;
    }
    if (line.isEmpty()) {
        error = QStringLiteral("标准输入的第一行没有密码（--reader-password-stdin）");
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString password = utf8.decode(line);
    if (utf8.hasError()) {
        error = QStringLiteral("标准输入中的密码不是 UTF-8 文本（--reader-password-stdin）");
        return std::nullopt;
    }
    return password;
}

std::optional<TPublishOptions> ParsePublishCommandLine(const QStringList &arguments, QString &error)
{
    const QList<QCommandLineOption> known{
        QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
        QCommandLineOption(QStringLiteral("replace-changes")),
        QCommandLineOption(QStringLiteral("from"), QString(), QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("dsn"), QString(), QStringLiteral("NAME")),
        QCommandLineOption(QStringLiteral("reader-password-stdin")),
        // Known only to point to the option that replaced it.
        QCommandLineOption(QStringLiteral("reader-password"), QString(), QStringLiteral("PASSWORD")),
    };
    TPublishOptions options;
    QStringList seen;
    for (const TGivenArgument &arg : ReadCommandLine(known, arguments)) {
        // Said before anything else, so no message repeats the password.
        if (arg.name == QLatin1String("reader-password")) {
            error = QStringLiteral("不再接受“--reader-password”：命令行上的密码在进程列表中人人可见，"
                                   "请用“--reader-password-stdin”从标准输入给出密码！");
            return std::nullopt;
        }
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
        if (arg.name == QLatin1String("reader-password-stdin")) {
            options.readerPasswordStdin = true;
            continue;
        }
        if (!arg.value) {
            error = QStringLiteral("option '%1' needs a value").arg(arg.text);
            return std::nullopt;
        }
        const QString &value = *arg.value;
        if (arg.name == QLatin1String("from"))
            options.from = value;
        else
            options.dataSource = value;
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

int RunPublishTool(const QStringList &arguments, QTextStream &out, QTextStream &err, QIODevice &in)
{
    QString error;
    std::optional<TPublishOptions> options = ParsePublishCommandLine(arguments, error);
    if (!options) {
        err << QStringLiteral("tarquill-publish: ") << error << Qt::endl << PublishUsage();
        return PublishBadCommand;
    }
    if (options->help) {
        out << PublishUsage();
        return PublishDone;
    }
    if (options->readerPasswordStdin) {
        options->readerPassword = ReadPasswordLine(in, error);
        if (!options->readerPassword) {
            err << QStringLiteral("tarquill-publish: ") << error << Qt::endl;
            return PublishBadCommand;
        }
    }
    try {
        return PublishToServer(*options, out, err);
    } catch (const TarquillError &e) {
        err << e.message() << Qt::endl << QStringLiteral("什么也没有发布，服务器上的标准未变。") << Qt::endl;
        return PublishFailed;
    }
}
