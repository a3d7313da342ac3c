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
        for (TProcess process : kProcesses) {
            const QString name = ProcessKey(process);
            const auto items = ListedWorkItems(process);
            const CsvTable list = lists.value(name);
            for (qsizetype i = 0; i < qsizetype(items.size()) && i < list.rows.size(); ++i) {
                const QString file = out.filePath(list.rows[i].value(0) + QStringLiteral(".bmp"));
                const std::array<QString, 4> labels = items[i].inputs.value_or(TInputLayout{}).labels;
                if (!DrawSketch(name, int(i) + 1, QStringList(labels.begin(), labels.end())).save(file, "BMP"))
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
