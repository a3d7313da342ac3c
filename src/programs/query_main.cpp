#include "tools/QueryTool.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // A PDF lays out text, which takes Qt's GUI side, though no screen;
    // its notes about the desktop session are no business of the tool's.
    std::unique_ptr<QCoreApplication> app;
    if (QueryToolNeedsGui(arguments)) {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        });
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    int code = RunQueryTool(app->arguments().mid(1), out, err, in, isatty(STDERR_FILENO) == 1);
    out.flush();
    // A full disk or a closed file must not pass for an answer given.
    if (out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        err << QStringLiteral("无法写出结果到标准输出：%1").arg(QString::fromLocal8Bit(std::strerror(errno)))
            << Qt::endl;
        code = code == 0 ? 1 : code;
    }
    err.flush();
    return code;
}
