#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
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

// Cells held in memory: the first worksheet of a file read whole, or a sheet a caller
// fills itself.
class MemoryWorksheet : public Worksheet {
public:
    QVariant cell(int row, int column) const override;
    // Keeps the value; the format is not kept.
    void setCell(int row, int column, const QVariant &value, CellFormat format = CellFormat::General) override;
    // Any value cell() may give; a null value empties the cell.
    void setValue(int row, int column, const QVariant &value);
    // The last row that has held a cell (0 for an empty sheet).
    int rowCount() const { return int(m_rows.size()); }

private:
    struct Cell {
        int column;
        QVariant value;
    };
    // Per row, its cells that hold something, in column order: a sheet that uses a far
    // column costs that one cell.
    std::vector<std::vector<Cell>> m_rows;
};

// Reads the first worksheet of an .xlsx or .ods file, told apart by its content, as a
// spreadsheet program shows it: texts (shared, inline or rich), numbers, booleans, dates
// (number cells of a date or time format, date cells), the values formulas were saved
// with; a cell without such a value is a CellProblem. Throws EWorksheetError: NotWorkbook
// when the file cannot be opened or is neither workbook, Damaged when the sheet or a part
// it needs is missing or cannot be read.
std::unique_ptr<MemoryWorksheet> ReadWorksheet(const QString &path);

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
