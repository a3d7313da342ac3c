#pragma once

// The tools' command lines, read with QCommandLineParser.
//
// The tools take --name, --name=value and --name value, one-letter options
// as -x, and name the first argument they cannot take. QCommandLineParser
// reads a whole line before it says what is wrong and keeps no positions;
// it also takes -name for --name, --x for -x and "--" as the end of the
// options. So each argument goes to it by itself (with the next one when
// its option takes a value), in the order given.

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One argument of a command line, with the value it brings.
struct TGivenArgument
{
    enum Kind {
        Option,  // an option the tool knows
        Unknown, // spelled --name, but the tool knows no option by that name
        Stray,   // no option: a word, "-", "--", "-abc", or -x for an unknown x
    };
    Kind kind = Stray;
    QString text;                 // the argument as given
    QString name;                 // Option, Unknown: the name as given, without dashes or value
    bool takesValue = false;      // Option: the option is one that takes a value
    bool inlineValue = false;     // Option, Unknown: the argument carries "=value"
    std::optional<QString> value; // Option taking a value: after '=' or the next argument; none when the line ends first
};

// The arguments (without the program name) as QCommandLineParser reads
// them against options, in their order.
QList<TGivenArgument> ReadCommandLine(const QList<QCommandLineOption> &options, const QStringList &arguments);
