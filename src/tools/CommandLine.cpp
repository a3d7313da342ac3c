#include "tools/CommandLine.h"

#include <QCommandLineParser>

namespace {

bool takesValue(const QList<QCommandLineOption> &options, const QString &name)
{
    for (const QCommandLineOption &option : options) {
        if (option.names().contains(name))
            return !option.valueName().isEmpty();
    }
    return false;
}

} // namespace

QList<TGivenArgument> ReadCommandLine(const QList<QCommandLineOption> &options, const QStringList &arguments)
{
    QList<TGivenArgument> given;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        TGivenArgument argument;
        argument.text = arguments.at(at);
        const QString &text = argument.text;
        const bool spelledLong = text.startsWith(QLatin1String("--")) && text.size() > 2;
        const bool spelledShort = text.size() == 2 && text[0] == QLatin1Char('-') && text[1] != QLatin1Char('-');
        if (!spelledLong && !spelledShort) {
            given << argument;
            continue;
        }
        QCommandLineParser parser;
        parser.addOptions(options);
        // The program name comes first and is not read.
        parser.parse({QString(), text});
        const QStringList found = parser.optionNames();
        // A one-letter name goes with one dash, a longer one with two.
        if (found.size() == 1 && (found.first().size() == 1) == spelledShort) {
            argument.kind = TGivenArgument::Option;
            argument.name = found.first();
            argument.takesValue = takesValue(options, argument.name);
        } else if (spelledLong) {
            argument.kind = TGivenArgument::Unknown;
            argument.name = text.mid(2).section(QLatin1Char('='), 0, 0);
        } else {
            given << argument;
            continue;
        }
        argument.inlineValue = spelledLong && text.contains(QLatin1Char('='));
        if (argument.kind == TGivenArgument::Option && argument.takesValue) {
            // The parser takes the next argument as the value, whatever it
            // looks like.
            if (!argument.inlineValue && at + 1 < arguments.size())
                parser.parse({QString(), text, arguments.at(++at)});
            if (!parser.values(argument.name).isEmpty())
                argument.value = parser.value(argument.name);
        }
        given << argument;
    }
    return given;
}
