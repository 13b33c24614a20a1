#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// A workbook file that cannot be read or written. message() says why in the clerk's words.
class EWorksheetError : public std::runtime_error {
public:
    enum Kind {
        Failure,     // the file cannot be written, or the workbook written to
        NotWorkbook, // the file cannot be opened, or is neither an .xlsx nor an .ods workbook
        Damaged,     // a workbook whose first sheet cannot be read whole
        Stopped,     // a read stopped when asked to
    };
    explicit EWorksheetError(const QString &message, Kind kind = Failure)
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind) {}
    QString message() const { return m_message; }
    Kind kind() const { return m_kind; }

private:
    QString m_message;
    Kind m_kind;
};

// A cell of a read workbook that holds no value a spreadsheet would show: a formula whose
// value the file does not keep, an error value ("#DIV/0!"), a reference to a text the
// workbook lacks, a number no date can show. `why` says so in the clerk's words.
struct CellProblem {
    QString why;
    friend bool operator==(const CellProblem &, const CellProblem &) = default;
};
Q_DECLARE_METATYPE(CellProblem)

// How a spreadsheet shows a number or date cell.
enum class CellFormat {
    General,
    Digits13, // 13 digits with leading zeros ("0000000000042"): customer and video numbers
    Money,    // groups of thousands and two decimals ("1 234,50")
    DateTime, // "d.m.yyyy h:mm:ss"
    Date,     // "d.m.yyyy"
};

// The first worksheet of a workbook, cell by cell. Rows and columns count from 1, as
// the sheet numbers them (row 1, column 1 is A1).
class Worksheet {
public:
    virtual ~Worksheet() = default;
    // The value of a cell as the file typed it: null for an empty cell, otherwise a
    // double, a bool, a QDateTime, a QString or, read from a file, a CellProblem.
    virtual QVariant cell(int row, int column) const = 0;
    // Writes a double as a number cell and a QDateTime as a date cell, both shown in
    // `format`, and a QString as a text cell; a null value or an empty text leaves the
    // cell empty.
    virtual void setCell(int row, int column, const QVariant &value, CellFormat format = CellFormat::General) = 0;
};

// Whether a cell is empty: nothing, or the empty text. A read keeps no such cell; the import
// reads rows up to the first whose first cell is empty.
bool IsEmptyCell(const QVariant &cell);

// Cells held in memory: the first worksheet of a file read whole, or a sheet a caller
// fills itself. A cell takes 16 bytes and a text its characters, kept once however many
// cells show it, so that a sheet of ten million cells fits in a desk's memory. Its columns
// go up to 65 535: a cell beyond is not kept.
class MemoryWorksheet : public Worksheet {
public:
    // A value as the sheet keeps it (keep), to be put into any number of cells (setKept).
    class Kept {
    public:
        bool isNull() const { return m_kind == 0; }
        // Null, or a text without characters.
        bool isEmpty() const;

    private:
        friend class MemoryWorksheet;
        quint32 m_kind = 0;
        quint32 m_a = 0;
        quint32 m_b = 0;
    };

    MemoryWorksheet();
    ~MemoryWorksheet() override;
    MemoryWorksheet(MemoryWorksheet &&) noexcept;
    MemoryWorksheet &operator=(MemoryWorksheet &&) noexcept;

    QVariant cell(int row, int column) const override;
    // Keeps the value; the format is not kept.
    void setCell(int row, int column, const QVariant &value, CellFormat format = CellFormat::General) override;
    // Any value cell() may give; a null value empties the cell.
    void setValue(int row, int column, const QVariant &value) { setKept(row, column, keep(value)); }
    Kept keep(const QVariant &value);
    void setKept(int row, int column, Kept value);
    // The last row that has held a cell (0 for an empty sheet).
    int rowCount() const { return m_rowCount; }
    // The characters of the texts it keeps.
    qint64 textLength() const { return m_textLength; }

private:
    // A cell in 16 bytes: its place and its value (a Kept without its padding).
    struct Cell {
        quint32 row;
        quint16 column;
        quint16 kind;
        quint32 a;
        quint32 b;
        Kept value() const;
    };
    struct Texts;
    QVariant valueOf(const Kept &value) const;
    // Puts the cells in order, the last value given to a cell in its place.
    void tidy() const;

    // The cells as they were given, each once in row and column order when tidy: a file
    // gives them so, and a sheet that uses a far cell costs that one cell.
    mutable std::deque<Cell> m_cells;
    mutable bool m_tidy = true;
    int m_rowCount = 0;
    std::unique_ptr<Texts> m_texts;
    qint64 m_textLength = 0;
};

// The most a workbook may hold, as spreadsheet programs make them, for ReadWorksheet: a
// workbook beyond them is refused as damaged, naming what is too large, before it takes
// more memory. A file read whole takes at most about 400 MB (see the README).
namespace WorkbookLimits {
inline constexpr int Rows = 1048576;
inline constexpr int Columns = 16384;
// Filled cells of the first sheet.
inline constexpr qint64 Cells = 10'000'000;
// One text, in characters: a spreadsheet program's own limit of a cell.
inline constexpr int TextLength = 32767;
// The texts kept for the sheet together, in characters.
inline constexpr qint64 TextsLength = 64'000'000;
// Entries of the shared-text table of an .xlsx.
inline constexpr qint64 SharedTexts = 4'000'000;
// Parts of the archive, inflated: the sheet (an .ods's content.xml), the shared texts,
// the relationships, and any other part read.
inline constexpr qint64 SheetBytes = 500'000'000;
inline constexpr qint64 SharedTextBytes = 250'000'000;
inline constexpr qint64 RelationshipBytes = 1'000'000;
inline constexpr qint64 PartBytes = 20'000'000;
} // namespace WorkbookLimits

// Told during a read how many bytes of the workbook's parts it has inflated of `total`;
// false asks it to stop.
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;

// Reads the first worksheet of an .xlsx or .ods file, told apart by its content, as a
// spreadsheet program shows it: texts (shared, inline or rich), numbers, booleans, dates
// (number cells of a date or time format, date cells), the values formulas were saved
// with; a cell without such a value is a CellProblem. Throws EWorksheetError: NotWorkbook
// when the file cannot be opened or is neither workbook, Damaged when the sheet or a part
// it needs is missing, cannot be read or is beyond WorkbookLimits, Stopped when `progress`
// asked it to stop. `progress` is called at least every 64 KB inflated and every thousand
// cells.
std::unique_ptr<MemoryWorksheet> ReadWorksheet(const QString &path, const ReadProgress &progress = {});

// A new .xlsx workbook with one worksheet. save()
// writes the file, replacing one of that name only when the whole workbook has been
// written; a workbook dropped unsaved leaves no file. Its cells cannot be read back:
// cell() throws EWorksheetError.
class XlsxWorksheet : public Worksheet {
public:
    // Throws EWorksheetError when the workbook cannot be begun.
    explicit XlsxWorksheet(const QString &path);
    ~XlsxWorksheet() override;
    XlsxWorksheet(const XlsxWorksheet &) = delete;
    XlsxWorksheet &operator=(const XlsxWorksheet &) = delete;

    QVariant cell(int row, int column) const override;
    // Throws EWorksheetError when the cell cannot be written or the value is none of
    // the three.
    void setCell(int row, int column, const QVariant &value, CellFormat format = CellFormat::General) override;
    // Throws EWorksheetError when the file cannot be written.
    void save();

private:
    struct Book;
    std::unique_ptr<Book> m_book;
};
