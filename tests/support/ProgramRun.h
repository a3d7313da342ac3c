#pragma once

// Runs a program to its end, as the suites run the built tools and the
// system's programs, and keeps what it left.

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

struct TRunOptions
{
    // Written to stdin, which is then closed; unset, stdin stays open.
    std::optional<QByteArray> input{};
    // Set on top of this process's own environment.
    QMap<QString, QString> environment{};
    QString workingDirectory{}; // empty: this process's
    bool mergeChannels = false; // stderr goes into out
    QString outputFile{};       // stdout goes to this file, not into out
    // A program that cannot start ends the test program, unless this is set
    // (started is false then, and error says why).
    bool mayNotStart = false;
    int startTimeout = -1; // milliseconds; -1 waits for ever
    int finishTimeout = -1;
};

template <typename Text>
struct TRanOf
{
    bool started = false;
    bool finished = false; // within finishTimeout
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1; // the exit code; -1 when it crashed or did not finish
    Text out, err;
    QString error; // why it did not start
};
using TRanBytes = TRanOf<QByteArray>;
using TRan = TRanOf<QString>; // the output read as UTF-8

TRanBytes RunProgramBytes(const QString &program, const QStringList &arguments, const TRunOptions &options = {});
TRan RunProgram(const QString &program, const QStringList &arguments, const TRunOptions &options = {});
