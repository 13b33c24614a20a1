// The spreadsheet exchange of a large shop: 100 000 customers exported from the page's
// list into an .xlsx file and imported back ("delete and replace"), each with the
// progress window doing its work. On each engine (BenchSupport.h) it prints the median
// of several runs taken in turn, ours and the bare counterpart:
// - export: libxlsxwriter writing the same typed cells bare (numbers with their number
//   formats, dates as date cells, texts), taken from plain arrays;
// - import: liborcus reading the file into plain strings, then the DELETE and the same
//   inserts through one prepared QSqlQuery, in one transaction.
// Then the peak memory and the time of that import, and of hostile workbooks read and
// imported the same way: those once found to cost the desk gigabytes or minutes, and those
// at the reader's limits (WorkbookLimits), the most a workbook can make it hold.

#include "BenchSupport.h"

#include "catalogue/CustomerStore.h"

#include "catalogue/ExchangeStore.h"
#include "catalogue/ExchangeRules.h"
#include "catalogue/UImportExportProgress.h"
#include "catalogue/Worksheet.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "support/HostileWorkbooks.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using bench::exec;
using bench::median;
using bench::print;
using bench::timed;

// Kept in this file rather than taken from BenchSupport.h, which only a few names are drawn from;
// it is the row count the fill writes and the count the import of ours must report exactly.
constexpr int Customers = 100000;
// Runs of each import, ours and bare. Unlike the export, these have no uncounted first run.
constexpr int Runs = 5;
// The export is shorter and spread wider by a busy machine: more runs, after one of each
// that is not counted (the first to grow the heap pays for it).
constexpr int ExportRuns = 9;

void fillCustomers(bool sqlite)
{
    // Not const: on PostgreSQL the registration literal in it is rewritten in place just below.
    QString select = QStringLiteral(
        "SELECT i, 'Zákazník Čapek ' || i, '602000000', 'Dlouhá ' || i, '110 00 Praha', '7001011234', 'AB123456', "
        "'2024-02-01 10:30:00', i % 4, i % 50, 'poznámka' ");
    // One transaction, so the 100 000 inserts are committed once, not row by row.
    bench::inTransaction([&] {
        // SQLite takes the timestamp as plain text. PostgreSQL gets it as a TIMESTAMP literal, and
        // the replace is done only in that branch, so `select` is untouched on SQLite.
        exec(QStringLiteral("INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO,TELEFON,ADRESA1,ADRESA2,RC,OP,REGISTRACE,"
                            "OMEZENI,PUJCKY,TEXT) ")
             + (sqlite ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ")
                             .arg(Customers)
                       : QString())
             + (sqlite ? select : select.replace(QLatin1String("'2024-02-01 10:30:00'"),
                                                 QLatin1String("TIMESTAMP '2024-02-01 10:30:00'")))
             + (sqlite ? QStringLiteral("FROM n") : QStringLiteral("FROM generate_series(1,%1) AS n(i)").arg(Customers)));
    });
    // Checkpoint or VACUUM ANALYZE outside the transaction, so the first timed read does not pay
    // for it.
    bench::settle(sqlite);
}

// The time of one road, after which the heap is tidied untimed. The two roads free
// hundreds of thousands of small pieces; glibc gathers them up (and hands the memory
// back) only at a later large allocation or free, which fell into the other road's
// time: the export's workbook and progress window paid for the bare writer's pieces.
qint64 timedAlone(const std::function<void()> &work)
{
    // The trim comes after the clock stops, so the heap tidy-up is charged to neither road.
    const qint64 time = timed(work);
    TrimFreedMemory();
    return time;
}

// Ours over bare to two places. For example, 1200 and 400 give "3.00", and a bare time of 0 gives
// "0.00" instead of a division by zero.
QString ratio(qint64 ours, qint64 bare)
{
    return QString::number(bare > 0 ? double(ours) / double(bare) : 0.0, 'f', 2);
}

// Runs the work in the progress window, as the choice dialog does; its error comes out
// here rather than in a warning window.
void inProgressWindow(const std::function<void(TFormImportExportProgress &)> &work)
{
    // Carries an exception out of the callback, which runs inside the window's exec() rather than
    // on this call's own stack.
    std::exception_ptr error;
    // Any exception of `work` is caught here and stored, so it never leaves the window's event
    // loop.
    TFormImportExportProgress progress([&](TFormImportExportProgress &p) {
        try {
            work(p);
        } catch (...) {
            error = std::current_exception();
        }
    });
    // Returns when the window is done. Only after that is the stored error thrown again to the
    // caller.
    progress.exec();
    if (error)
        std::rethrow_exception(error);
}

// --- the bare counterparts ------------------------------------------------------------

// One cell as the bare writer takes it.
struct BareCell {
    // None is left for empty texts and any other value that is neither a double nor a date-time;
    // nothing is written for such a cell.
    enum Kind { None, Number, Date, Text } kind = None;
    double number = 0;
    // Read only when kind is Date; the seconds are a double, as lxw_datetime takes them.
    lxw_datetime date = {};
    std::string text;
    // Copied from ExportCellOf's format, so both roads give a cell the same number format.
    int format = 0; // index into the number formats below; 0 for none
};

// Converts the open list into cells once, outside any timing, row by row and field by field. Cell
// i is row i / fieldCount, field i % fieldCount, the order bareExport relies on.
std::vector<BareCell> bareCells(const DataSet &list)
{
    std::vector<BareCell> cells;
    for (int row = 0; row < list.recordCount(); ++row) {
        for (int field = 0; field < list.fieldCount(); ++field) {
            // The same conversion the program's export uses, so the bare writer gets identical
            // values and formats.
            const ExportCell cell = ExportCellOf(list.valueAt(row, field), list.fieldKind(field));
            BareCell bare;
            bare.format = int(cell.format);
            if (cell.value.typeId() == QMetaType::Double) {
                bare.kind = BareCell::Number;
                bare.number = cell.value.toDouble();
            } else if (cell.value.typeId() == QMetaType::QDateTime) {
                const QDateTime m = cell.value.toDateTime();
                bare.kind = BareCell::Date;
                bare.date = {m.date().year(), m.date().month(), m.date().day(), m.time().hour(), m.time().minute(),
                             double(m.time().second())};
            } else if (!cell.value.toString().isEmpty()) {
                bare.kind = BareCell::Text;
                bare.text = cell.value.toString().toStdString();
            }
            cells.push_back(std::move(bare));
        }
    }
    return cells;
}

// Writes the prepared cells into one sheet with libxlsxwriter. This is the floor the program's
// export is measured against.
void bareExport(const std::vector<BareCell> &cells, int columns, const QString &path)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    // Slot 0 stays null, which libxlsxwriter takes as no format; slots 1 to 4 get the number
    // formats of `codes`.
    lxw_format *formats[5] = {};
    const char *const codes[] = {nullptr, "0000000000000", "#,##0.00", "d.m.yyyy h:mm:ss", "d.m.yyyy"};
    for (int i = 1; i < 5; ++i) {
        formats[i] = workbook_add_format(book);
        format_set_num_format(formats[i], codes[i]);
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const BareCell &cell = cells[i];
        // Row and column come back from the flat index. With 11 columns, cell 23 is row 2, column
        // 1.
        const auto row = lxw_row_t(i / size_t(columns));
        const auto column = lxw_col_t(i % size_t(columns));
        switch (cell.kind) {
        case BareCell::Number:
            worksheet_write_number(sheet, row, column, cell.number, formats[cell.format]);
            break;
        case BareCell::Date:
            // The cast only drops const; the cell's date is passed by address as the library's
            // signature wants.
            worksheet_write_datetime(sheet, row, column, const_cast<lxw_datetime *>(&cell.date), formats[cell.format]);
            break;
        case BareCell::Text:
            worksheet_write_string(sheet, row, column, cell.text.c_str(), nullptr);
            break;
        case BareCell::None:
            break;
        }
    }
    // The file is written here, so the save is part of the bare time, as it is of ours.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw EDatabaseError(QStringLiteral("bare export failed"));
}

namespace ss = orcus::spreadsheet;

// The least that liborcus needs to read the first sheet's strings and numbers.
struct BareStrings : ss::iface::import_shared_strings {
    std::vector<std::string> strings;
    std::string segments;
    size_t append(std::string_view s) override { strings.emplace_back(s); return strings.size() - 1; }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { segments += s; }
    size_t commit_segments() override { strings.push_back(std::move(segments)); segments.clear(); return strings.size() - 1; }
};

// Keeps every cell as text, in a grid that at() grows on demand. A cell given beyond the current
// end pads the rows and columns before it with empty strings.
struct BareSheet : ss::iface::import_sheet {
    BareStrings *strings = nullptr;
    std::vector<std::vector<std::string>> rows;
    std::string &at(ss::row_t r, ss::col_t c)
    {
        if (size_t(r) >= rows.size())
            rows.resize(size_t(r) + 1);
        auto &row = rows[size_t(r)];
        if (size_t(c) >= row.size())
            row.resize(size_t(c) + 1);
        return row[size_t(c)];
    }
    void set_auto(ss::row_t r, ss::col_t c, std::string_view s) override { at(r, c) = s; }
    void set_string(ss::row_t r, ss::col_t c, ss::string_id_t i) override { at(r, c) = strings->strings[i]; }
    void set_value(ss::row_t r, ss::col_t c, double v) override
    {
        char text[32];
        // Seventeen significant digits are enough to give a double back unchanged, so the customer
        // number and the day number survive the trip through text.
        std::snprintf(text, sizeof text, "%.17g", v);
        at(r, c) = text;
    }
    void set_bool(ss::row_t r, ss::col_t c, bool v) override { at(r, c) = v ? "1" : "0"; }
    // Date-time and format calls are dropped. bareImport reads the registration column as a plain
    // number instead.
    void set_date_time(ss::row_t, ss::col_t, int, int, int, int, int, double) override {}
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
};

// Turns an A1-style address into zero-based column and row. For example, "AB12" gives column
// 1·26+2−1 = 27 and row 11. Only capital letters are read as the column.
struct BareResolver : ss::iface::import_reference_resolver {
    ss::src_address_t resolve_address(std::string_view a) override
    {
        ss::src_address_t out{0, 0, 0};
        size_t i = 0;
        int col = 0;
        for (; i < a.size() && a[i] >= 'A' && a[i] <= 'Z'; ++i)
            col = col * 26 + (a[i] - 'A' + 1);
        out.column = col - 1;
        out.row = std::atoi(std::string(a.substr(i)).c_str()) - 1;
        return out;
    }
    ss::src_range_t resolve_range(std::string_view r) override
    {
        // A reference with no colon resolves to the same cell at both ends of the range.
        const size_t colon = r.find(':');
        return {resolve_address(r.substr(0, colon)),
                resolve_address(colon == std::string_view::npos ? r : r.substr(colon + 1))};
    }
};

// Hands liborcus one string table, one resolver and a new BareSheet for each sheet appended. Each
// sheet is given the shared strings so set_string can look indices up.
struct BareFactory : ss::iface::import_factory {
    BareStrings strings;
    BareResolver resolver;
    std::vector<std::unique_ptr<BareSheet>> sheets;
    ss::iface::import_shared_strings *get_shared_strings() override { return &strings; }
    ss::iface::import_reference_resolver *get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &resolver;
    }
    ss::iface::import_sheet *append_sheet(ss::sheet_t, std::string_view) override
    {
        sheets.push_back(std::make_unique<BareSheet>());
        sheets.back()->strings = &strings;
        return sheets.back().get();
    }
    // Any sheet name is answered with the first sheet.
    ss::iface::import_sheet *get_sheet(std::string_view) override { return sheets.front().get(); }
    ss::iface::import_sheet *get_sheet(ss::sheet_t i) override { return sheets[size_t(i)].get(); }
    void finalize() override {}
};

// The bare import: the whole file into memory, liborcus into a grid of texts, then in one
// transaction a DELETE and one prepared INSERT per row of the first sheet, binding by column
// position.
void bareImport(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    BareFactory factory;
    orcus::orcus_xlsx filter(&factory);
    filter.read_stream(std::string_view(bytes.constData(), size_t(bytes.size())));
    // Only the first sheet's rows are imported, in order. Rows are those the reader created,
    // including any empty padding rows.
    const auto &rows = factory.sheets.front()->rows;

    QSqlDatabase db = CurrentConnection();
    // The registration value is bound in a different form for each engine, as the fill wrote it.
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    bench::inTransaction([&] {
        exec(QStringLiteral("DELETE FROM tab_zakaznik"));
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO,TELEFON,ADRESA1,ADRESA2,RC,OP,REGISTRACE,OMEZENI,PUJCKY,TEXT) "
            "VALUES (:ZAKAZNIK,:JMENO,:TELEFON,:ADRESA1,:ADRESA2,:RC,:OP,:REGISTRACE,:OMEZENI,:PUJCKY,:TEXT)"));
        for (const auto &row : rows) {
            // A column past the end of a short row reads as an empty string.
            auto text = [&](size_t c) { return c < row.size() ? QString::fromStdString(row[c]) : QString(); };
            // The number comes back as text, such as "42", so it is parsed as a double and cut to
            // an integer.
            q.bindValue(QStringLiteral(":ZAKAZNIK"), qint64(text(0).toDouble()));
            const char *const texts[] = {":JMENO", ":TELEFON", ":ADRESA1", ":ADRESA2", ":RC", ":OP"};
            for (size_t c = 1; c <= 6; ++c)
                q.bindValue(QLatin1String(texts[c - 1]), text(c));
            // A date cell is its day number.
            const QDateTime registered = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(std::llround(text(7).toDouble() * 86400));
            // SQLite gets text with the seconds written as 00; PostgreSQL gets the QDateTime
            // itself.
            q.bindValue(QStringLiteral(":REGISTRACE"),
                        sqlite ? QVariant(registered.toString(QStringLiteral("yyyy-MM-dd hh:mm:00")))
                               : QVariant(registered));
            // The position of the cell's first letter in "!$-+": "-" gives 2, and an empty cell or
            // any other letter gives −1.
            q.bindValue(QStringLiteral(":OMEZENI"), int(QStringLiteral("!$-+").indexOf(text(8).left(1))));
            q.bindValue(QStringLiteral(":PUJCKY"), int(text(9).toDouble()));
            q.bindValue(QStringLiteral(":TEXT"), text(10));
            if (!q.exec())
                throw EDatabaseError(q.lastError().text());
        }
    });
}

// --- hostile workbooks ----------------------------------------------------------------

struct HostileCase {
    // The label printed with the case's figures.
    const char *what;
    std::function<bool(const QString &path)> write;
    // Each case writes this name unless it gives its own, as the .ods case does.
    const char *file = "hostile.xlsx";
};

std::vector<HostileCase> hostileCases()
{
    namespace Limits = WorkbookLimits;
    // A case meant to fill the shared-text table exactly to its count limit.
    constexpr qint64 FullTexts = Limits::SharedTexts;
    // The length at which FullTexts texts together reach TextsLength, the limit on all texts.
    constexpr int FullLength = int(Limits::TextsLength / Limits::SharedTexts);
    // Rows of 10 cells each, so FullRows rows make up Limits::Cells.
    constexpr qint64 FullRows = Limits::Cells / 10;
    // Passed as the comment's length to WriteFullWorkbook.
    constexpr qint64 LongestMarkup = 15'000'000;
    // The cases run in this order, each written, measured and deleted before the next. Their
    // labels state the sizes each one writes.
    return {
        {"100 000 000 empty shared texts", [](const QString &p) { return WriteSharedTexts(p, 100'000'000, 0); }},
        {"one shared text of 500 000 000 letters", [](const QString &p) { return WriteLongText(p, 500'000'000); }},
        {"a sheet of 4.29 GB", [](const QString &p) { return WriteInflatingSheet(p, 4'290'000'000); }},
        {"a sheet of 1.9 GB", [](const QString &p) { return WriteInflatingSheet(p, 1'900'000'000); }},
        {"a sheet of 1.9 GB whose directory claims 100 kB",
         [](const QString &p) { return WriteInflatingSheet(p, 1'900'000'000, 100'000); }},
        {"elements nested a million deep", [](const QString &p) { return WriteDeepSheet(p, 1'000'000); }},
        {"an .ods with a DTD", [](const QString &p) { return WriteOdsWithDtd(p); }, "hostile.ods"},
        {"4 000 000 empty shared texts (the table full)",
         [](const QString &p) { return WriteSharedTexts(p, Limits::SharedTexts, 0); }},
        {"1 953 shared texts of 32 767 letters (the texts together nearly full)",
         [](const QString &p) {
             // As many texts of the longest allowed length as fit in TextsLength.
             return WriteSharedTexts(p, Limits::TextsLength / Limits::TextLength, Limits::TextLength);
         }},
        {"every limit at once: 4 000 000 shared texts of 16 letters, 10 000 000 cells, a comment of 15 MB",
         [](const QString &p) {
             // The two full-workbook cases differ only in this flag, which their labels say
             // numbers every row 1.
             return WriteFullWorkbook(p, FullTexts, FullLength, FullRows, 10, false, LongestMarkup);
         }},
        {"the same, every row numbered 1 (each cell given again, out of order)",
         [](const QString &p) {
             // Same sizes as the case above; only the row numbering differs.
             return WriteFullWorkbook(p, FullTexts, FullLength, FullRows, 10, true, LongestMarkup);
         }},
        {"30 000 000 empty rows, then a damaged cell (a long read)",
         [](const QString &p) { return WriteLongRead(p, 30'000'000); }},
    };
}

// Reads and imports the workbook as the import does, in the progress window: "vymazána",
// nothing imported when its first cell is empty. How it ended.
QString importWorkbook(const QString &path)
{
    // Set in one of three ways: nothing imported, a count of rows imported, or a refusal, whether
    // by ImportSheet or by the reader's EWorksheetError.
    QString outcome;
    // Runs inside the progress window so the reading and the steps update it, as an import from
    // the dialog does.
    inProgressWindow([&](TFormImportExportProgress &progress) {
        // Only EWorksheetError becomes an outcome here; any other exception leaves through
        // inProgressWindow.
        try {
            const auto sheet =
                ReadWorksheet(path, [&](qint64 done, qint64 total) { return progress.Reading(done, total); });
            // An empty first cell ends it before ImportSheet, so the table is neither deleted nor
            // filled.
            if (IsEmptyCell(sheet->cell(1, 1))) {
                outcome = QStringLiteral("read whole (%1 rows), its first cell empty: nothing imported")
                              .arg(sheet->rowCount());
                return;
            }
            const auto step = [&](int row) { return progress.Step(row, QStringLiteral(" Importuji záznam číslo: %1")); };
            // Replace mode deletes the customers and imports the sheet's rows in their place.
            const ExchangeResult result = ImportSheet(*sheet, ExchangeTable::Customers, ImportMode::Replace, step);
            // Only Done counts as success. benchEngine compares this exact text with the count it
            // expects.
            outcome = result.outcome == ExchangeResult::Done
                          ? QStringLiteral("%1 rows imported").arg(result.rows)
                          : QStringLiteral("refused at row %1: %2").arg(result.failedRow).arg(result.why);
        } catch (const EWorksheetError &e) {
            outcome = QStringLiteral("refused: ") + e.message();
        }
    });
    return outcome;
}

// The time and peak memory of importing the workbook, and how it ended.
QString measuredImport(const QString &path)
{
    // The peak is reset after trimming, so it measures this import alone. For example, 300 MB
    // before and a peak of 900 MB print "600 MB above".
    bench::resetPeak();
    const qint64 before = bench::residentMb();
    QString outcome;
    // The time includes the window, the read and the database writes.
    const qint64 time = timed([&] { outcome = importWorkbook(path); });
    const qint64 peak = bench::peakMb();
    return QStringLiteral("%1 ms, peak memory %2 MB (%3 MB above the %4 MB before); %5")
        .arg(time).arg(peak).arg(peak - before).arg(before).arg(outcome);
}

// Writes each hostile workbook into `folder`, imports it as the desk would, prints its size, time,
// memory and outcome, then deletes it.
void benchHostile(const QString &engine, const QString &folder)
{
    for (const HostileCase &c : hostileCases()) {
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(c.file);
        // A case that cannot be written stops the whole benchmark for this engine.
        if (!c.write(path))
            throw EDatabaseError(QStringLiteral("the workbook could not be written: ") + QString::fromLatin1(c.what));
        // Rounded to the nearest kB: 1536 bytes print 2, and 1535 print 1.
        const QString file = QStringLiteral("%1 kB file").arg((QFileInfo(path).size() + 512) / 1024);
        print(QStringLiteral("%1: hostile: %2 (%3): %4")
                  .arg(engine, QString::fromLatin1(c.what), file, measuredImport(path)));
        // Deleted at once, so the large cases do not pile up in the temporary folder.
        QFile::remove(path);
    }
}

// --- ours and bare in turn -----------------------------------------------------------------

void benchEngine(const QString &engine, bool sqlite)
{
    // Timed separately and printed, not part of any ratio.
    const qint64 fill = timed([&] { fillCustomers(sqlite); });
    print(QStringLiteral("%1: filled %2 customers in %3 ms").arg(engine).arg(Customers).arg(fill));
    // The page's own customer list, opened once and shared by every export run of both roads.
    BrowseQuery list;
    list.setSql(CustomerListSql());
    list.open();
    // Both files, and later the hostile workbooks, live here and are removed with the folder at
    // the end of the call.
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xlsx"));
    const QString bare = dir.filePath(QStringLiteral("bare.xlsx"));

    // Built before any timing, so the bare export only writes.
    const std::vector<BareCell> cells = bareCells(list);
    const auto exportOnce = [&] {
        inProgressWindow([&](TFormImportExportProgress &progress) {
            // The window's bar spans the list's rows, as the export dialog sets it.
            progress.ProgressBar->setRange(0, list.recordCount());
            XlsxWorksheet sheet(ours);
            // Each step reports the row number to the window, as the dialog's export does.
            ExportList(list, sheet, [&](int row) { return progress.Step(row, QStringLiteral(" Exportuji záznam číslo: %1")); });
            sheet.save();
        });
    };
    std::vector<qint64> exportOurs, exportBare, importOurs, importBare;
    // Run −1 is the warm-up and is not kept; ours runs before bare in every round.
    for (int run = -1; run < ExportRuns; ++run) {
        const qint64 oursTime = timedAlone(exportOnce);
        const qint64 bareTime = timedAlone([&] { bareExport(cells, list.fieldCount(), bare); });
        if (run >= 0) {
            exportOurs.push_back(oursTime);
            exportBare.push_back(bareTime);
        }
    }
    // Each import deletes and replaces the 100 000 customers, so every run starts from the same
    // table. Each reads the file the last export run left.
    for (int run = 0; run < Runs; ++run) {
        importOurs.push_back(timedAlone([&] {
            const QString outcome = importWorkbook(ours);
            // Anything but a full import stops the benchmark rather than timing a refusal.
            if (outcome != QStringLiteral("%1 rows imported").arg(Customers))
                throw EDatabaseError(QStringLiteral("import failed: ") + outcome);
        }));
        // The bare import runs after ours, so the table it replaces is the one ours just wrote.
        importBare.push_back(timedAlone([&] { bareImport(bare); }));
    }
    print(QStringLiteral("%1: export of %2 customers (numbers, dates and texts as typed cells): ours %3 ms, "
                         "bare libxlsxwriter %4 ms, ratio %5 (median of %6)")
              .arg(engine).arg(Customers).arg(median(exportOurs)).arg(median(exportBare))
              .arg(ratio(median(exportOurs), median(exportBare))).arg(ExportRuns));
    print(QStringLiteral("%1: import of %2 customers: ours %3 ms, bare liborcus and inserts %4 ms, ratio %5 (median of %6)")
              .arg(engine).arg(Customers).arg(median(importOurs)).arg(median(importBare))
              .arg(ratio(median(importOurs), median(importBare))).arg(Runs));
    // One more import of our file, measured for time and peak memory rather than compared.
    print(QStringLiteral("%1: the import of %2 customers once more (a %3 kB file): %4")
              .arg(engine).arg(Customers).arg((QFileInfo(ours).size() + 512) / 1024).arg(measuredImport(ours)));
    // The hostile cases run last, on the table the last bare import left.
    benchHostile(engine, dir.path());
}

} // namespace

int main(int argc, char *argv[])
{
    // A QApplication, since the progress window is a widget. Unlike pageMain, the platform is left
    // to the environment.
    QApplication app(argc, argv);
    // PostgreSQL runs on its own database when its server is given; SQLite always runs.
    return bench::runOnEngines(QStringLiteral("valmedo4_bench_exchange"), benchEngine);
}
