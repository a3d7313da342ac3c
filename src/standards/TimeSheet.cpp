#include "standards/TimeSheet.h"

#include "base/Csv.h"
#include "base/NumberText.h"
#include "base/OutputFile.h"
#include "standards/InputLayouts.h"
#include "standards/ResultTail.h"
#include "standards/WorkItems.h"

#include <QFile>
#include <QStringDecoder>
#include <cmath>

namespace {

// What is wrong with a header that is no sheet's, said for the window (the
// command line's batch words it for its own usage text).
QString headerProblem(const QStringList &header)
{
    QStringList seen;
    for (const QString &raw : header) {
        const QString name = raw.trimmed();
        if (seen.contains(name))
            return QStringLiteral("列“%1”出现了两次").arg(name);
        seen << name;
    }
    for (const char *required : {"process", "item"}) {
        if (!seen.contains(QLatin1String(required)))
            return QStringLiteral("没有 %1 列").arg(QLatin1String(required));
    }
    return QString();
}

// The columns a new sheet writes, in this order.
QStringList standardColumns()
{
    return RequestFields()
           + QStringList{sheetcol::Quantity, sheetcol::Note,   sheetcol::Part,    sheetcol::Drawing,
                         sheetcol::Author,   sheetcol::Date,   sheetcol::Minutes, sheetcol::Error};
}

bool isSheetColumn(const QString &name) { return IsRequestField(name) || standardColumns().contains(name); }

} // namespace

std::optional<int> SheetQuantity(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int n = t.toInt();
    if (n <= 0)
        return std::nullopt;
    return n;
}

double SheetMinutes(double value) { return std::round(value * 100.0) / 100.0; }

TTimeSheet::TTimeSheet() : m_columns(standardColumns()) {}

QStringList TTimeSheet::ExtraColumns() const
{
    QStringList extra;
    for (const QString &c : m_columns) {
        if (!isSheetColumn(c))
            extra << c;
    }
    return extra;
}

QString TTimeSheet::Value(int step, const QString &column) const
{
    const int c = ColumnOf(column);
    return c < 0 ? QString() : m_steps.at(step).values.value(c);
}

void TTimeSheet::set(TSheetStep &step, const QString &column, const QString &value) const
{
    const int c = ColumnOf(column);
    if (c >= 0)
        step.values[c] = value;
}

bool TTimeSheet::Request(int step, TQueryRequest &request, QString &error) const
{
    request = TQueryRequest();
    for (const QString &name : RequestFields()) {
        const int c = ColumnOf(name);
        if (c >= 0 && !SetRequestField(request, name, m_steps.at(step).values.at(c), error))
            return false;
    }
    return true;
}

void TTimeSheet::describe(TSheetStep &step, const QString &processKey, const TQueryAnswer &answer) const
{
    step.itemName.clear();
    step.inputsText.clear();
    step.optionsText.clear();
    if (!answer.resolved)
        return;
    const TQueryState &state = answer.state;
    step.itemName = state.itemText;
    const std::optional<TProcess> process = ProcessFromKey(processKey);
    const TInputLayout *layout = process ? InputLayoutFor(*process, state.itemIndex) : nullptr;
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && !state.visible[i])
            continue;
        QString label = layout ? layout->labels[i] : QString();
        if (label.isEmpty())
            label = QStringLiteral("尺寸%1：").arg(i + 1);
        else if (!label.endsWith(QStringLiteral("：")))
            label += QStringLiteral("：");
        shown << label + state.inputs[i];
    }
    // The shape is an input of the squares and hexagons as much as their sizes.
    if (process && WorkItemAt(*process, state.itemIndex).flats)
        shown << state.flats.trimmed();
    step.inputsText = shown.join(QLatin1Char(' '));
    if (process)
        step.optionsText = AppliedOptions(*process, state).join(QStringLiteral("、"));
}

int TTimeSheet::AddStep(const TQueryRequest &request, const TQueryAnswer &answer)
{
    TSheetStep step;
    for (const QString &c : m_columns)
        step.values << (IsRequestField(c) ? RequestField(request, c) : QString());
    m_steps << step;
    TSheetStep &added = m_steps.last();
    set(added, sheetcol::Quantity, QStringLiteral("1"));
    set(added, sheetcol::Minutes, answer.ok ? answer.result : QString());
    set(added, sheetcol::Error, answer.ok ? QString() : answer.error);
    describe(added, request.process, answer);
    return StepCount() - 1;
}

void TTimeSheet::RemoveStep(int index) { m_steps.removeAt(index); }

bool TTimeSheet::MoveStep(int index, int by)
{
    const int to = index + by;
    if (index < 0 || index >= StepCount() || to < 0 || to >= StepCount())
        return false;
    m_steps.move(index, to);
    return true;
}

bool TTimeSheet::SetQuantity(int step, const QString &text, QString &error)
{
    if (!SheetQuantity(text)) {
        error = QStringLiteral("第 %1 步的数量“%2”不是正整数！").arg(step + 1).arg(text);
        return false;
    }
    set(m_steps[step], sheetcol::Quantity, text.trimmed());
    return true;
}

void TTimeSheet::SetNote(int step, const QString &text) { set(m_steps[step], sheetcol::Note, text); }

std::optional<double> TTimeSheet::Subtotal(int step) const
{
    const QString minutes = Value(step, sheetcol::Minutes);
    const std::optional<int> quantity = SheetQuantity(Value(step, sheetcol::Quantity));
    if (minutes.isEmpty() || !quantity || !Value(step, sheetcol::Error).isEmpty())
        return std::nullopt;
    try {
        return SheetMinutes(StrToFloat(minutes) * *quantity);
    } catch (const std::exception &) {
        return std::nullopt; // a hand-edited file's minutes that are no number
    }
}

const QStringList &SheetLineCaptions()
{
    static const QStringList captions{"序号", "工种", "工步", "尺寸",     "材料", "粗糙度",
                                      "要求", "单件工时（分钟）", "数量", "小计（分钟）", "备注", "错误"};
    return captions;
}

QStringList SheetLineTexts(const TSheetLine &line, const QString &subtotalText)
{
    return {QString::number(line.number), line.process, line.item, line.inputs, line.material, line.roughness,
            line.options, line.minutes, line.quantity, subtotalText, line.note, line.error};
}

TSheetLine TTimeSheet::Line(int step) const
{
    const TSheetStep &s = m_steps.at(step);
    TSheetLine line;
    line.number = step + 1;
    line.process = Value(step, QStringLiteral("process"));
    line.item = s.itemName.isEmpty() ? Value(step, QStringLiteral("item")) : s.itemName;
    line.inputs = s.inputsText;
    line.material = Value(step, QStringLiteral("material"));
    line.roughness = Value(step, QStringLiteral("roughness"));
    line.options = s.optionsText;
    line.minutes = Value(step, sheetcol::Minutes);
    line.quantity = Value(step, sheetcol::Quantity);
    line.note = Value(step, sheetcol::Note);
    line.error = Value(step, sheetcol::Error);
    line.quantityValue = SheetQuantity(line.quantity);
    if (!line.quantityValue && line.error.isEmpty())
        line.error = QStringLiteral("数量“%1”不是正整数").arg(line.quantity);
    try {
        if (!line.minutes.isEmpty())
            line.minutesValue = StrToFloat(line.minutes);
    } catch (const std::exception &) {
        if (line.error.isEmpty())
            line.error = QStringLiteral("工时“%1”不是数").arg(line.minutes);
    }
    line.subtotal = Subtotal(step);
    return line;
}

QString TTimeSheet::TotalText() const
{
    const double total = TotalMinutes();
    QString text = QStringLiteral("合计：%1 分钟（%2 小时）")
                       .arg(FloatToStr(total), QString::number(total / 60.0, 'f', 2));
    if (const int left = StepsLeftOut())
        text += QStringLiteral("；另有 %1 步有错误，未计入合计").arg(left);
    return text;
}

double TTimeSheet::TotalMinutes() const
{
    double total = 0;
    for (int i = 0; i < StepCount(); ++i)
        total += Subtotal(i).value_or(0);
    return SheetMinutes(total);
}

int TTimeSheet::StepsLeftOut() const
{
    int n = 0;
    for (int i = 0; i < StepCount(); ++i)
        n += Subtotal(i) ? 0 : 1;
    return n;
}

bool TTimeSheet::RunStep(int index, TQueryRunner &runner)
{
    TSheetStep &step = m_steps[index];
    step.previousMinutes = Value(index, sheetcol::Minutes);
    TQueryRequest request;
    QString error;
    TQueryAnswer answer;
    if (!step.rowError.isEmpty())
        answer.error = step.rowError;
    else if (Request(index, request, error))
        answer = runner.Run(request, false);
    else
        answer.error = error;
    set(step, sheetcol::Minutes, answer.ok ? answer.result : QString());
    set(step, sheetcol::Error, answer.ok ? QString() : answer.error);
    describe(step, Value(index, QStringLiteral("process")), answer);
    step.changed = Value(index, sheetcol::Minutes) != step.previousMinutes;
    return step.changed;
}

std::optional<int> TTimeSheet::Recompute(TQueryRunner &runner, const std::function<bool(int, int)> &progress)
{
    // Every step from the same standards, looked at once.
    const TQueryScope publication(runner.Data());
    int changed = 0;
    for (int i = 0; i < StepCount(); ++i) {
        if (progress && !progress(i, StepCount()))
            return std::nullopt;
        changed += RunStep(i, runner) ? 1 : 0;
    }
    if (progress)
        progress(StepCount(), StepCount());
    return changed;
}

QByteArray TTimeSheet::ToCsv() const
{
    QString text = CsvRecord(m_columns);
    for (const TSheetStep &step : m_steps) {
        QStringList values = step.values;
        const auto put = [&](const QString &column, const QString &value) {
            if (const int c = ColumnOf(column); c >= 0)
                values[c] = value;
        };
        put(sheetcol::Part, m_header.part);
        put(sheetcol::Drawing, m_header.drawing);
        put(sheetcol::Author, m_header.author);
        put(sheetcol::Date, m_header.date);
        text += CsvRecord(values);
    }
    return text.toUtf8();
}

std::optional<TTimeSheet> TTimeSheet::FromCsv(const QByteArray &data, QString &error)
{
    if (data.trimmed().isEmpty()) {
        error = QStringLiteral("文件是空的，不是工时汇总单");
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    if (decoder.hasError() || data.contains('\0')) {
        error = QStringLiteral("文件不是 UTF-8 文本，不是工时汇总单");
        return std::nullopt;
    }
    QString csvError;
    const std::optional<QList<QStringList>> records = ParseCsv(text, csvError);
    if (!records || records->isEmpty()) {
        error = QStringLiteral("文件不是工时汇总单：%1").arg(records ? QStringLiteral("没有表头") : csvError);
        return std::nullopt;
    }
    QString headerError;
    const std::optional<TBatchColumns> columns = TBatchColumns::FromHeader(records->first(), headerError);
    if (!columns) {
        error = QStringLiteral("文件不是工时汇总单：表头须有 process 和 item 列，且列名不重复（%1）")
                    .arg(headerProblem(records->first()));
        return std::nullopt;
    }
    TTimeSheet sheet;
    sheet.m_columns = columns->Header();
    // Columns the file lacks take the values the batch assumes for them.
    QStringList missing;
    const TQueryRequest defaults;
    for (const QString &c : standardColumns()) {
        if (!sheet.m_columns.contains(c)) {
            sheet.m_columns << c;
            missing << (c == sheetcol::Quantity ? QStringLiteral("1") : RequestField(defaults, c));
        }
    }
    const qsizetype width = records->first().size();
    const qsizetype given = columns->Width();
    for (qsizetype r = 1; r < records->size(); ++r) {
        const QStringList &row = records->at(r);
        TSheetStep step;
        step.values = row.mid(0, width);
        while (step.values.size() < given)
            step.values << QString();
        step.values += missing;
        if (row.size() != width) {
            step.rowError =
                QStringLiteral("第 %1 条记录有 %2 个字段，表头有 %3 个").arg(r + 1).arg(row.size()).arg(width);
            sheet.set(step, sheetcol::Minutes, QString());
            sheet.set(step, sheetcol::Error, step.rowError);
        }
        sheet.m_steps << step;
    }
    if (!sheet.m_steps.isEmpty()) {
        sheet.m_header = {sheet.Value(0, sheetcol::Part), sheet.Value(0, sheetcol::Drawing),
                          sheet.Value(0, sheetcol::Author), sheet.Value(0, sheetcol::Date)};
    }
    return sheet;
}

bool TTimeSheet::SaveTo(const QString &fileName, QString &error) const
{
    return WriteOutputFile(fileName, ToCsv(), error, {}, QStringLiteral("保存"));
}

std::optional<TTimeSheet> TTimeSheet::LoadFrom(const QString &fileName, QString &error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("无法打开“%1”：%2").arg(fileName, file.errorString());
        return std::nullopt;
    }
    QString reason;
    std::optional<TTimeSheet> sheet = FromCsv(file.readAll(), reason);
    if (!sheet)
        error = QStringLiteral("“%1”：%2").arg(fileName, reason);
    return sheet;
}
