/*
 * Starts a program with QProcess, waits until it ends, and gathers whether it started and
 * finished, how it exited, and what it wrote. RunProgram calls RunProgramBytes and only turns the
 * two output byte arrays into UTF-8 text. Every option that changes how the process is set up is
 * applied before start(), because QProcess reads these settings when it launches the program.
 */
#include "support/ProgramRun.h"

#include <QProcessEnvironment>

TRanBytes RunProgramBytes(const QString &program, const QStringList &arguments, const TRunOptions &options)
{
    QProcess p;
    if (!options.environment.isEmpty()) {
        // Starts from the whole system environment so the given entries add to or replace
        // variables instead of becoming the child's entire environment; for example, setting LANG
        // alone still leaves PATH in place.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (auto it = options.environment.cbegin(); it != options.environment.cend(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
    }
    if (!options.workingDirectory.isEmpty())
        p.setWorkingDirectory(options.workingDirectory);
    if (options.mergeChannels)
        p.setProcessChannelMode(QProcess::MergedChannels);
    if (!options.outputFile.isEmpty())
        p.setStandardOutputFile(options.outputFile);
    p.start(program, arguments);

    TRanBytes ran;
    // With the default of -1 this waits without limit; on failure the struct comes back with only
    // started and error filled in.
    ran.started = p.waitForStarted(options.startTimeout);
    if (!ran.started) {
        ran.error = p.errorString();
        // qFatal aborts the whole test binary, not just the current test function.
        if (!options.mayNotStart)
            qFatal("cannot start %s: %s", qPrintable(program), qPrintable(ran.error));
        return ran;
    }
    if (options.input) {
        p.write(*options.input);
        // Closing the write channel gives the child end-of-file, so a program that reads stdin to
        // its end can finish; without input, stdin stays open.
        p.closeWriteChannel();
    }
    ran.finished = p.waitForFinished(options.finishTimeout);
    ran.status = p.exitStatus();
    // The exit code is taken only after a normal exit within the timeout; a crash or a timeout
    // leaves code at its default of -1.
    if (ran.finished && ran.status == QProcess::NormalExit)
        ran.code = p.exitCode();
    // If the wait timed out, this holds only what had been buffered by then.
    ran.out = p.readAllStandardOutput();
    // With merged channels, stderr already arrived through stdout, so err stays empty.
    if (!options.mergeChannels)
        ran.err = p.readAllStandardError();
    return ran;
}

TRan RunProgram(const QString &program, const QStringList &arguments, const TRunOptions &options)
{
    const TRanBytes bytes = RunProgramBytes(program, arguments, options);
    TRan ran;
    ran.started = bytes.started;
    ran.finished = bytes.finished;
    ran.status = bytes.status;
    ran.code = bytes.code;
    ran.out = QString::fromUtf8(bytes.out);
    ran.err = QString::fromUtf8(bytes.err);
    ran.error = bytes.error;
    return ran;
}
