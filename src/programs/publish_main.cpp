/*
 * Runs the publish tool on the arguments after the program name, reading stdin and writing UTF-8
 * to stdout and stderr, and returns its code.
 */
#include "tools/Publish.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    const int code = RunPublishTool(app.arguments().mid(1), out, err, in);
    out.flush();
    err.flush();
    return code;
}
