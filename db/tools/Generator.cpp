#include "Generator.h"

#include "Layout.h"
#include "Models.h"
#include "base/Errors.h"
#include "base/NumberText.h"

#include <QDir>

namespace {

QString cellText(const TableParams &p, Model model, const CellInput &in)
{
    Basic b = model(p, in);
    if (b.size == 0)
        b.size = p.Has("setup_by") && p.Text("setup_by") == QLatin1String("col") ? in.col : in.row;
    return QString::number(StandardMinutes(p, b), 'f', 2);
}

QStringList numberTexts(const QVector<double> &values)
{
    QStringList out;
    for (double v : values)
        out << FloatToStr(v);
    return out;
}

QVector<double> sameLength(const TableParams &p, const char *key, qsizetype n)
{
    const QVector<double> values = p.List(key);
    if (values.size() != n)
        throw TarquillError(QStringLiteral("[%1] \"%2\" needs %3 values").arg(p.Section(), key).arg(n));
    return values;
}

GeneratedTable generate(const TableParams &p, const TWorkItem &item, const QString &name)
{
    const Model model = FindModel(p.Text("model"));
    GeneratedTable t{name, KeyFields(item), {}};
    const QVector<double> rows = p.List("rows");

    if (item.lookup == TItemLookup::OneWay) {
        for (double d : rows) {
            const CellInput in{d, 0, 0, 0, p.Or("col_add", 0) + p.Or("col_ratio", 0) * d};
            // Every key column of a list holds the same size.
            QStringList r;
            for (qsizetype k = 0; k < item.keys.size(); ++k)
                r << FloatToStr(d);
            t.rows << (r << cellText(p, model, in));
        }
        return t;
    }

    const QVector<double> cols = p.List("cols");
    t.header << numberTexts(cols);
    const auto row = [&](QStringList keys, CellInput in) {
        for (double c : cols) {
            in.col = c;
            keys << cellText(p, model, in);
        }
        t.rows << keys;
    };
    switch (item.lookup) {
    case TItemLookup::TwoWay:
        for (double k : rows)
            row({FloatToStr(k)}, {k, 0, 0, 0, 0});
        break;
    case TItemLookup::ThreeWay:
        for (double k : rows)
            for (double k2 : p.List("keys2"))
                row({FloatToStr(k), FloatToStr(k2)}, {k, k2, 0, 0, 0});
        break;
    case TItemLookup::LongPlusShort: {
        const bool longTable = name.endsWith(QStringLiteral("（长）"));
        const QVector<double> beside = sameLength(p, "beside", rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            const QString k = FloatToStr(rows[i]), b = FloatToStr(beside[i]);
            row(longTable ? QStringList{k, b} : QStringList{b, k}, {rows[i], 0, beside[i], 0, 0});
        }
        break;
    }
    case TItemLookup::MeanOfThree: {
        const QVector<double> d1 = sameLength(p, "beside", rows.size());
        const QVector<double> h = sameLength(p, "beside2", rows.size());
        for (int i = 0; i < rows.size(); ++i)
            row({FloatToStr(rows[i]), FloatToStr(d1[i]), FloatToStr(h[i])}, {rows[i], 0, d1[i], h[i], 0});
        break;
    }
    default:
        break;
    }
    return t;
}

} // namespace

QVector<GeneratedTable> GenerateTables(const CuttingData &data, const QMap<QString, CsvTable> &lists)
{
    QVector<GeneratedTable> out;
    QStringList unused = data.Tables();
    for (TProcess process : kProcesses) {
        const QString name = ProcessKey(process);
        const auto items = ListedWorkItems(process);
        const CsvTable list = lists.value(name);
        if (list.rows.size() != qsizetype(items.size()))
            throw TarquillError(QStringLiteral("process list %1 needs %2 work items").arg(name).arg(items.size()));
        for (size_t i = 0; i < items.size(); ++i) {
            for (const QString &table : TablesOf(list.rows[i].value(0), items[i])) {
                const QString section = name + QLatin1Char('/') + table;
                if (!unused.removeOne(section))
                    throw TarquillError(QStringLiteral("no section [%1] in the cutting data").arg(section));
                out << generate(TableParams(data, section), items[i], table);
            }
        }
    }
    if (!unused.isEmpty())
        throw TarquillError(QStringLiteral("sections without a work item: %1").arg(unused.join(QStringLiteral(", "))));
    return out;
}

void WriteGenerated(const QVector<GeneratedTable> &tables, const QString &folder)
{
    QDir().mkpath(folder);
    for (const GeneratedTable &t : tables)
        WriteCsv(QDir(folder).filePath(t.name + QStringLiteral(".csv")), t.header, t.rows);
}
