/*
 * Writes a time sheet as an XLSX workbook, a CSV text or a PDF page, all built from the same
 * pieces: headerLabels gives the four header cells, SheetLineCaptions the column captions, and
 * SheetLineTexts each step's cells. The XLSX and PDF paths write to TOutputFile's temporary name
 * and call Commit only after their writer has finished without a reported failure. The XLSX path
 * first runs fitsWorkbook, so a sheet that cannot fit is refused before any file is opened. The
 * CSV path builds the whole byte array in memory and hands it to WriteOutputFile. Every export
 * reports failure as false plus a Chinese reason in error.
 */
#include "export/SheetExport.h"

#include "base/Csv.h"
#include "base/Errors.h"
#include "base/OutputFile.h"
#include "base/NumberText.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QTextDocument>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

// The same title names the worksheet and fills the merged first XLSX row, the first CSV record and
// the PDF heading.
const QString kTitle = QStringLiteral("工时汇总单");

// The order part, drawing, author, date is fixed: the XLSX writer places labels by index (0 and 1
// on one row, 2 and 3 on the next) and the HTML header table does the same, so reordering here
// moves cells there.
QStringList headerLabels(const TSheetHeader &h)
{
    return {QStringLiteral("零件名称：") + h.part, QStringLiteral("图号：") + h.drawing,
            QStringLiteral("编制：") + h.author, QStringLiteral("日期：") + h.date};
}

// CSV and PDF show the subtotal as text, empty when the line has none; the XLSX path passes an
// empty subtotal text instead and writes a formula in that column.
QString subtotalText(const TSheetLine &line) { return line.subtotal ? FloatToStr(*line.subtotal) : QString(); }

// Guards a text against being read as a formula by a spreadsheet program.
QString guarded(const QString &text)
{
    // Only the first character is checked, so "-5" becomes "'-5" while "5-2" stays as it is; an
    // empty text is returned unchanged.
    if (!text.isEmpty()
        && (text.front() == QLatin1Char('=') || text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-')
            || text.front() == QLatin1Char('@')))
        return QLatin1Char('\'') + text;
    return text;
}

// toStdString gives UTF-8, which is what libxlsxwriter takes for strings and the sheet name.
std::string utf8(const QString &text) { return text.toStdString(); }

// A workbook row holds at most this many characters in a cell; the writer
// would drop a longer text without a word, so the export is refused.
constexpr qsizetype kCellCharacters = 32767;
// The rows above the steps (title, header block, column captions) and
// below them (two totals, the left-out line).
constexpr qsizetype kRowsAbove = 6, kRowsBelow = 3;

// Runs before the output file is opened, so a refused sheet leaves no temporary file behind; the
// first offence found is the one reported.
bool fitsWorkbook(const TTimeSheet &sheet, const QString &fileName, QString &error)
{
    const auto refuse = [&](const QString &why) {
        error = QStringLiteral("无法导出“%1”：%2").arg(fileName, why);
        return false;
    };
    // With six rows above and three below, a sheet of n steps needs n + 9 rows; the export is
    // refused when that passes LXW_ROW_MAX.
    if (kRowsAbove + sheet.StepCount() + kRowsBelow > static_cast<qsizetype>(LXW_ROW_MAX))
        return refuse(QStringLiteral("汇总单有 %1 步，超出 XLSX 工作表的 %2 行").arg(sheet.StepCount()).arg(LXW_ROW_MAX));
    const QStringList labels = headerLabels(sheet.Header());
    for (const QString &label : labels) {
        // The label is measured with its prefix, since that whole text goes into a single cell.
        if (label.size() > kCellCharacters)
            return refuse(QStringLiteral("表头“%1”有 %2 个字符，超出 XLSX 单元格的 %3 个字符")
                              .arg(ShortText(label), QString::number(label.size()), QString::number(kCellCharacters)));
    }
    const QStringList captions = SheetLineCaptions();
    for (int i = 0; i < sheet.StepCount(); ++i) {
        // Built with the same empty subtotal text that ExportXlsx uses, so the lengths checked are
        // those of the texts it writes; captions.value gives an empty caption where none matches
        // the column.
        const QStringList texts = SheetLineTexts(sheet.Line(i), QString());
        for (qsizetype c = 0; c < texts.size(); ++c) {
            if (texts[c].size() > kCellCharacters)
                return refuse(QStringLiteral("第 %1 步的“%2”有 %3 个字符，超出 XLSX 单元格的 %4 个字符")
                                  .arg(QString::number(i + 1), captions.value(c), QString::number(texts[c].size()),
                                       QString::number(kCellCharacters)));
        }
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

bool ExportXlsx(const TTimeSheet &sheet, const QString &fileName, QString &error, const QStringList &inputs)
{
    // Refusing here, before TOutputFile opens, keeps a too-large sheet from starting a file at
    // all.
    if (!fitsWorkbook(sheet, fileName, error))
        return false;
    TOutputFile swap(fileName, inputs);
    if (!swap.Open(error))
        return false;
    // encodeName turns the temporary name into the local 8-bit path the C library opens; a null
    // book means the workbook could not be created.
    lxw_workbook *book = workbook_new(QFile::encodeName(swap.TempName()).constData());
    if (!book) {
        error = QStringLiteral("无法写入“%1”").arg(fileName);
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(book, utf8(kTitle).c_str());
    worksheet_set_landscape(ws);
    worksheet_set_paper(ws, 9); // A4

    // Formats by role: head for the grey captions, text for plain cells, wrapped for columns 3 and
    // 10, whole for integers ("0"), minutes for two decimals, totals in bold, errorText in red for
    // the last column.
    lxw_format *title = workbook_add_format(book);
    format_set_bold(title);
    format_set_font_size(title, 16);
    format_set_align(title, LXW_ALIGN_CENTER);
    lxw_format *head = workbook_add_format(book);
    format_set_bold(head);
    format_set_border(head, LXW_BORDER_THIN);
    format_set_bg_color(head, 0xD9D9D9);
    format_set_align(head, LXW_ALIGN_CENTER);
    format_set_text_wrap(head);
    lxw_format *text = workbook_add_format(book);
    format_set_border(text, LXW_BORDER_THIN);
    lxw_format *wrapped = workbook_add_format(book);
    format_set_border(wrapped, LXW_BORDER_THIN);
    format_set_text_wrap(wrapped);
    lxw_format *whole = workbook_add_format(book);
    format_set_border(whole, LXW_BORDER_THIN);
    format_set_num_format(whole, "0");
    lxw_format *minutes = workbook_add_format(book);
    format_set_border(minutes, LXW_BORDER_THIN);
    format_set_num_format(minutes, "0.00");
    lxw_format *totalLabel = workbook_add_format(book);
    format_set_bold(totalLabel);
    format_set_border(totalLabel, LXW_BORDER_THIN);
    format_set_align(totalLabel, LXW_ALIGN_RIGHT);
    lxw_format *total = workbook_add_format(book);
    format_set_bold(total);
    format_set_border(total, LXW_BORDER_THIN);
    format_set_num_format(total, "0.00");
    lxw_format *errorText = workbook_add_format(book);
    format_set_border(errorText, LXW_BORDER_THIN);
    format_set_font_color(errorText, LXW_COLOR_RED);
    format_set_text_wrap(errorText);

    const QStringList captions = SheetLineCaptions();
    const lxw_col_t lastCol = static_cast<lxw_col_t>(captions.size() - 1);
    // widths is indexed by column, so the loop below reads one entry per caption and there may be
    // at most twelve captions.
    const double widths[] = {6, 6, 16, 24, 10, 8, 14, 10, 6, 10, 20, 30};
    for (lxw_col_t c = 0; c <= lastCol; ++c)
        worksheet_set_column(ws, c, c, widths[c], nullptr);

    // Row 0 holds the merged title, rows 2 and 3 the header labels in columns 0 and 6, and row 5
    // the captions; rows 1 and 4 stay empty, making up the six rows counted in kRowsAbove.
    worksheet_merge_range(ws, 0, 0, 0, lastCol, utf8(kTitle).c_str(), title);
    const QStringList labels = headerLabels(sheet.Header());
    worksheet_write_string(ws, 2, 0, utf8(labels[0]).c_str(), nullptr);
    worksheet_write_string(ws, 2, 6, utf8(labels[1]).c_str(), nullptr);
    worksheet_write_string(ws, 3, 0, utf8(labels[2]).c_str(), nullptr);
    worksheet_write_string(ws, 3, 6, utf8(labels[3]).c_str(), nullptr);

    const lxw_row_t headRow = 5;
    for (lxw_col_t c = 0; c <= lastCol; ++c)
        worksheet_write_string(ws, headRow, c, utf8(captions[c]).c_str(), head);
    // Columns of the numbers, for the formulas.
    const lxw_col_t colMinutes = 7, colQuantity = 8, colSubtotal = 9;
    // Step rows start at zero-based row 6, which a spreadsheet shows as row 7.
    lxw_row_t row = headRow + 1;
    for (int i = 0; i < sheet.StepCount(); ++i, ++row) {
        const TSheetLine line = sheet.Line(i);
        const QStringList texts = SheetLineTexts(line, QString());
        // The step number is written as a number rather than taken from texts, so the sheet can
        // sort and sum it.
        worksheet_write_number(ws, row, 0, line.number, whole);
        for (lxw_col_t c = 1; c <= lastCol; ++c) {
            // The minutes, quantity and subtotal columns are filled after this loop, as numbers or
            // a formula where possible.
            if (c == colMinutes || c == colQuantity || c == colSubtotal)
                continue;
            lxw_format *f = c == lastCol ? errorText : (c == 3 || c == 10) ? wrapped : text;
            if (texts[c].isEmpty())
                worksheet_write_blank(ws, row, c, f);
            else
                worksheet_write_string(ws, row, c, utf8(texts[c]).c_str(), f);
        }
        // A step whose minutes are not a number keeps its text, so the cell still shows what the
        // sheet holds.
        if (line.minutesValue)
            worksheet_write_number(ws, row, colMinutes, *line.minutesValue, minutes);
        else
            worksheet_write_string(ws, row, colMinutes, utf8(line.minutes).c_str(), text);
        if (line.quantityValue)
            worksheet_write_number(ws, row, colQuantity, *line.quantityValue, whole);
        else
            worksheet_write_string(ws, row, colQuantity, utf8(line.quantity).c_str(), text);
        // Zero-based columns 7 and 8 are letters H and I; for zero-based row 6 this builds
        // "=H7*I7". The known subtotal is stored as the cached result, so programs that do not
        // recalculate still show it.
        if (line.subtotal) {
            const std::string formula = "=" + std::string(1, char('A' + colMinutes)) + std::to_string(row + 1) + "*"
                                        + std::string(1, char('A' + colQuantity)) + std::to_string(row + 1);
            worksheet_write_formula_num(ws, row, colSubtotal, formula.c_str(), minutes, *line.subtotal);
        } else {
            worksheet_write_blank(ws, row, colSubtotal, minutes);
        }
    }
    const lxw_row_t totalRow = row;
    const std::string subtotalColumn(1, char('A' + colSubtotal));
    // With three steps in zero-based rows 6 to 8, totalRow is 9 and the sum reads "=SUM(J7:J9)";
    // an empty sheet gets "=0" because J7:J6 would run backwards.
    const std::string sum = sheet.StepCount() == 0
                                ? std::string("=0")
                                : "=SUM(" + subtotalColumn + std::to_string(headRow + 2) + ":" + subtotalColumn
                                      + std::to_string(totalRow) + ")";
    // The label spans columns 0 to 8, leaving the subtotal column free for the total.
    worksheet_merge_range(ws, totalRow, 0, totalRow, colSubtotal - 1, utf8(QStringLiteral("合计（分钟）")).c_str(),
                          totalLabel);
    worksheet_write_formula_num(ws, totalRow, colSubtotal, sum.c_str(), total, sheet.TotalMinutes());
    worksheet_merge_range(ws, totalRow + 1, 0, totalRow + 1, colSubtotal - 1,
                          utf8(QStringLiteral("合计（小时）")).c_str(), totalLabel);
    // Points at the minutes total just written: for totalRow 9 this is "=J10/60".
    const std::string hours = "=" + subtotalColumn + std::to_string(totalRow + 1) + "/60";
    worksheet_write_formula_num(ws, totalRow + 1, colSubtotal, hours.c_str(), total, sheet.TotalMinutes() / 60.0);
    // The note row is written only when some steps were left out of the totals.
    if (const int left = sheet.StepsLeftOut()) {
        worksheet_write_string(ws, totalRow + 2, 0,
                               utf8(QStringLiteral("另有 %1 步有错误，未计入合计").arg(left)).c_str(), nullptr);
    }

    // The workbook is written to disk only on close, so any write failure surfaces here, after
    // every cell call has already succeeded.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        error = QStringLiteral("无法写入“%1”：%2").arg(fileName, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    // Commit runs only after a successful close, so the target name is reached only by a complete
    // workbook.
    return swap.Commit(error);
}

// ---------------------------------------------------------------------------

QByteArray SpreadsheetCsv(const TTimeSheet &sheet)
{
    // Header, step and total records are guarded; the title and the captions are fixed texts and
    // go out unguarded.
    const auto record = [](const QStringList &fields) {
        QStringList safe;
        for (const QString &f : fields)
            safe << guarded(f);
        return CsvRecord(safe);
    };
    QString text = CsvRecord({kTitle});
    text += record(headerLabels(sheet.Header()));
    text += CsvRecord(SheetLineCaptions());
    for (int i = 0; i < sheet.StepCount(); ++i) {
        const TSheetLine line = sheet.Line(i);
        text += record(SheetLineTexts(line, subtotalText(line)));
    }
    text += record({sheet.TotalText()});
    // The UTF-8 byte-order mark lets spreadsheet programs read the Chinese text as UTF-8 instead
    // of a local code page.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

bool ExportSpreadsheetCsv(const TTimeSheet &sheet, const QString &fileName, QString &error, const QStringList &inputs)
{
    return WriteOutputFile(fileName, SpreadsheetCsv(sheet), error, inputs);
}

// ---------------------------------------------------------------------------

std::unique_ptr<QTextDocument> SheetDocument(const TTimeSheet &sheet)
{
    // Every sheet text is escaped, so a "<" or "&" in a part name shows as written instead of
    // being read as markup.
    const auto esc = [](const QString &t) { return t.toHtmlEscaped(); };
    QString html = QStringLiteral("<h2 align=\"center\">%1</h2>").arg(esc(kTitle));
    const QStringList labels = headerLabels(sheet.Header());
    html += QStringLiteral("<table width=\"100%\" cellpadding=\"2\"><tr><td>%1</td><td>%2</td></tr>"
                           "<tr><td>%3</td><td>%4</td></tr></table><p></p>")
                .arg(esc(labels[0]), esc(labels[1]), esc(labels[2]), esc(labels[3]));
    html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                           "style=\"border-collapse: collapse\"><thead><tr>");
    for (const QString &c : SheetLineCaptions())
        html += QStringLiteral("<th bgcolor=\"#d9d9d9\">%1</th>").arg(esc(c));
    html += QStringLiteral("</tr></thead>");
    for (int i = 0; i < sheet.StepCount(); ++i) {
        const TSheetLine line = sheet.Line(i);
        html += QStringLiteral("<tr>");
        const QStringList texts = SheetLineTexts(line, subtotalText(line));
        for (qsizetype c = 0; c < texts.size(); ++c) {
            // Columns 0 and 7 to 9 are the numeric ones also written as numbers in the workbook;
            // they are right-aligned, and the last column, the error text, is shown in red.
            const bool number = c == 0 || c == 7 || c == 8 || c == 9;
            const bool isError = c == texts.size() - 1;
            html += QStringLiteral("<td%1>%2%3%4</td>")
                        .arg(number ? QStringLiteral(" align=\"right\"") : QString(),
                             isError ? QStringLiteral("<font color=\"#c00000\">") : QString(), esc(texts[c]),
                             isError ? QStringLiteral("</font>") : QString());
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table><p><b>%1</b></p>").arg(esc(sheet.TotalText()));

    // The document is returned for printing; building it needs a QGuiApplication for the fonts.
    auto doc = std::make_unique<QTextDocument>();
    QFont font;
    // A font whose ideographs have glyphs of their own: where a font shares
    // one glyph with a radical, text copied out of the PDF reads as radicals.
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(9);
    doc->setDefaultFont(font);
    doc->setHtml(html);
    return doc;
}

// Unlike the workbook, the PDF has no row or cell limit, so no fitsWorkbook check precedes it.
bool ExportPdf(const TTimeSheet &sheet, const QString &fileName, QString &error, const QStringList &inputs)
{
    TOutputFile swap(fileName, inputs);
    if (!swap.Open(error))
        return false;
    {
        // The writer lives only inside this block, so the PDF is finished and closed before its
        // size is read below.
        QPdfWriter writer(swap.TempName());
        writer.setTitle(kTitle + QStringLiteral(" ") + sheet.Header().part);
        writer.setCreator(QStringLiteral("Tarquill"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        SheetDocument(sheet)->print(&writer);
    }
    // An empty temporary file is the only sign of a failed PDF write here, and it is reported as a
    // write failure.
    if (QFileInfo(swap.TempName()).size() == 0) {
        error = QStringLiteral("无法写入“%1”").arg(fileName);
        return false;
    }
    return swap.Commit(error);
}
