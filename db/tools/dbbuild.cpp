// Builds the sealed standards database from the checked sources:
//   tarquill-dbbuild <db folder> <data.mdb>
// A config.ini beside the file is told the fresh file is sealed
// ([config] DBdata=0), so a program that ran before unseals it again.
#include "Builder.h"
#include "base/Settings.h"
#include "base/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: tarquill-dbbuild <db folder> <data.mdb>\n";
        return 2;
    }
    try {
        const Sources sources = ReadSources(args[1]);
        const QStringList problems = CheckSources(sources);
        if (!problems.isEmpty()) {
            for (const QString &p : problems)
                err << p << "\n";
            return 1;
        }
        BuildDatabase(sources, args[2]);
        const QString ini = QFileInfo(args[2]).dir().filePath(QStringLiteral("config.ini"));
        if (QFileInfo::exists(ini))
            TSettings(ini).SetDatabaseOpen(false);
    } catch (const TarquillError &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
