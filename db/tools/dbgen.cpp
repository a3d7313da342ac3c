// Writes the standard-time CSV files from the cutting data. Run by hand
// after changing db/cutting-data.ini:
//   tarquill-dbgen db/cutting-data.ini db/lists db/standards
#include "Generator.h"
#include "base/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 4) {
        err << "usage: tarquill-dbgen <cutting-data.ini> <lists folder> <output folder>\n";
        return 2;
    }
    try {
        const auto tables = GenerateTables(CuttingData::Read(args[1]), ReadCsvFolder(args[2]));
        // Stale tables would otherwise linger after a rename.
        QDir out(args[3]);
        for (const QString &f : out.entryList({QStringLiteral("*.csv")}, QDir::Files))
            out.remove(f);
        WriteGenerated(tables, args[3]);
        QTextStream(stdout) << tables.size() << " tables written to " << args[3] << "\n";
    } catch (const TarquillError &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
