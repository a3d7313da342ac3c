// Draws the work-item pictures into <folder>/<work item>.bmp:
//   tarquill-dbdraw <db folder> <img folder>
#include "Csv.h"
#include "Layout.h"
#include "Sketches.h"
#include "base/Errors.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: tarquill-dbdraw <db folder> <img folder>\n";
        return 2;
    }
    try {
        const auto lists = ReadCsvFolder(QDir(args[1]).filePath(QStringLiteral("lists")));
        QDir out(args[2]);
        out.mkpath(QStringLiteral("."));
        for (const ProcessLayout &process : ProcessLayouts()) {
            const CsvTable list = lists.value(process.name);
            for (int i = 0; i < process.items.size() && i < list.rows.size(); ++i) {
                const QString file = out.filePath(list.rows[i].value(0) + QStringLiteral(".bmp"));
                if (!DrawSketch(process.name, i + 1, process.items[i].labels).save(file, "BMP"))
                    throw TarquillError(QStringLiteral("%1: cannot write").arg(file));
            }
        }
        QFile stamp(out.filePath(QStringLiteral("pictures.stamp")));
        if (!stamp.open(QIODevice::WriteOnly))
            throw TarquillError(QStringLiteral("%1: cannot write").arg(stamp.fileName()));
    } catch (const TarquillError &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
