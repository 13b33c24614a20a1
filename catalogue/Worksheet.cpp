/*
 * Holds worksheet cells either in memory or writes them to an .xlsx file through libxlsxwriter.
 * MemoryWorksheet turns each value into a Kept (a kind and two 32-bit words) and appends a 16-byte
 * Cell to a deque. Texts go into shared character blocks and values of other types into a side
 * vector. tidy() sorts and deduplicates the cells lazily, before the first lookup after
 * out-of-order writes. XlsxWorksheet writes into a hidden part file in the target's folder; save()
 * closes the workbook and renames the part over the target, and the destructor removes the part if
 * no save succeeded.
 */
#include "catalogue/Worksheet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <iterator>

bool IsEmptyCell(const QVariant &cell)
{
    // Only a QString is tested for empty text; any other non-null value, even an empty one of
    // another type, counts as filled.
    return cell.isNull() || (cell.typeId() == QMetaType::QString && cell.toString().isEmpty());
}

// ---------------------------------------------------------------------------------
// MemoryWorksheet

namespace {

// Null is 0, so a default Kept and a Cell of kind 0 are both null; the kind is stored in 32 bits
// in Kept but in 16 in Cell.
enum Kind : quint32 { Null, Number, Bool, DateTime, Text, Problem, Other };

// A text block's characters; no text crosses two blocks, and a text's start counts the
// characters of all blocks before it, so that it fits 32 bits.
constexpr qsizetype BlockLength = 1 << 20;
// 4096 blocks of 2^20 characters hold 2^32 characters, so every text's start, counted across
// blocks, fits a quint32.
constexpr size_t MaxBlocks = size_t(1) << 12;

} // namespace

struct MemoryWorksheet::Texts {
    std::vector<std::unique_ptr<char16_t[]>> blocks;
    // Starting at BlockLength makes the first non-empty add find the last block full and allocate
    // one.
    qsizetype used = BlockLength; // of the last block
    std::vector<QVariant> others; // values of other types, as given

    // Where the text is kept; false for one longer than a block, or when the blocks are all
    // taken.
    bool add(QStringView text, quint32 &start)
    {
        // An empty text takes no block; start 0 with length 0 is read back by text() without
        // touching the blocks.
        if (text.isEmpty()) {
            start = 0;
            return true;
        }
        if (text.size() > BlockLength)
            return false;
        // Example: with 1,048,000 used, a text of 1,000 characters would end at 1,049,000, past
        // 1,048,576, so it starts a new block and the old block's tail stays unused.
        if (used + text.size() > BlockLength) {
            if (blocks.size() >= MaxBlocks)
                return false;
            blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(BlockLength)));
            used = 0;
        }
        // Example: with two blocks and 10 used in the second, start = 1,048,576 + 10 = 1,048,586;
        // text() divides it back into block 1, offset 10.
        start = quint32((blocks.size() - 1) * size_t(BlockLength) + size_t(used));
        std::copy(text.utf16(), text.utf16() + text.size(), blocks.back().get() + used);
        used += text.size();
        return true;
    }
    QString text(quint32 start, quint32 length) const
    {
        if (length == 0)
            return QStringLiteral("");
        const char16_t *block = blocks[start / BlockLength].get();
        return QString(reinterpret_cast<const QChar *>(block + start % BlockLength), qsizetype(length));
    }
};

MemoryWorksheet::Kept MemoryWorksheet::Cell::value() const
{
    Kept kept;
    kept.m_kind = kind;
    kept.m_a = a;
    kept.m_b = b;
    return kept;
}

// A Problem whose text is empty is not empty; only Null and a zero-length Text are.
bool MemoryWorksheet::Kept::isEmpty() const
{
    return m_kind == Null || (m_kind == Text && m_b == 0);
}

MemoryWorksheet::MemoryWorksheet() : m_texts(std::make_unique<Texts>()) {}
MemoryWorksheet::~MemoryWorksheet() = default;
MemoryWorksheet::MemoryWorksheet(MemoryWorksheet &&) noexcept = default;
MemoryWorksheet &MemoryWorksheet::operator=(MemoryWorksheet &&) noexcept = default;

// Encodes a value into the three words: a double's 64 bits split low into m_a and high into m_b; a
// bool in m_a; a local date-time as Julian day and milliseconds of day; a text or problem as start
// and length in the blocks. Anything else goes whole into the side vector, indexed by m_a.
MemoryWorksheet::Kept MemoryWorksheet::keep(const QVariant &value)
{
    Kept kept;
    const auto keepText = [&](Kind kind, QStringView text) {
        if (!m_texts->add(text, kept.m_a))
            return false;
        kept.m_kind = kind;
        kept.m_b = quint32(text.size());
        // Counted on every keep, so the same text kept twice counts twice; sharing comes from
        // putting one Kept into several cells.
        m_textLength += text.size();
        return true;
    };
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return kept;
    case QMetaType::Double: {
        const double number = value.toDouble();
        quint64 bits;
        std::memcpy(&bits, &number, sizeof bits);
        kept.m_kind = Number;
        kept.m_a = quint32(bits);
        kept.m_b = quint32(bits >> 32);
        return kept;
    }
    case QMetaType::Bool:
        kept.m_kind = Bool;
        kept.m_a = value.toBool();
        return kept;
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        const qint64 day = moment.date().toJulianDay();
        // An invalid date-time or one of another time spec is not packed: it falls to Other, so
        // valueOf gives it back unchanged.
        if (moment.isValid() && moment.timeSpec() == Qt::LocalTime && day >= 0 && day <= 0xFFFFFFFF) {
            kept.m_kind = DateTime;
            kept.m_a = quint32(day);
            kept.m_b = quint32(moment.time().msecsSinceStartOfDay());
            return kept;
        }
        break;
    }
    case QMetaType::QString:
        // A text longer than a block, or one arriving after all blocks are taken, falls through to
        // Other and is kept whole in the side vector.
        if (keepText(Text, *static_cast<const QString *>(value.constData())))
            return kept;
        break;
    default:
        if (value.metaType() == QMetaType::fromType<CellProblem>()
            && keepText(Problem, static_cast<const CellProblem *>(value.constData())->why))
            return kept;
        break;
    }
    kept.m_kind = Other;
    kept.m_a = quint32(m_texts->others.size());
    m_texts->others.push_back(value);
    return kept;
}

QVariant MemoryWorksheet::valueOf(const Kept &value) const
{
    switch (value.m_kind) {
    case Number: {
        const quint64 bits = quint64(value.m_b) << 32 | value.m_a;
        double number;
        std::memcpy(&number, &bits, sizeof number);
        return number;
    }
    case Bool:
        return bool(value.m_a);
    case DateTime:
        // The date-time is rebuilt in local time, the only spec that keep packs.
        return QDateTime(QDate::fromJulianDay(value.m_a), QTime::fromMSecsSinceStartOfDay(int(value.m_b)));
    case Text:
        return m_texts->text(value.m_a, value.m_b);
    case Problem:
        return QVariant::fromValue(CellProblem{m_texts->text(value.m_a, value.m_b)});
    case Other:
        return m_texts->others[value.m_a];
    default:
        return {};
    }
}

namespace {
template <typename C>
bool before(const C &a, const C &b)
{
    // Row-major order: row 2 column 1 comes after row 1 column 900.
    return a.row < b.row || (a.row == b.row && a.column < b.column);
}
} // namespace

// Const because cell() calls it; it reorders the mutable deque in place and drops cells whose last
// value was null.
void MemoryWorksheet::tidy() const
{
    if (m_tidy)
        return;
    // Stable, so that of the values given to one cell the last stands last.
    std::stable_sort(m_cells.begin(), m_cells.end(), [](const Cell &a, const Cell &b) { return before(a, b); });
    auto out = m_cells.begin();
    for (auto in = m_cells.begin(); in != m_cells.end(); ++in) {
        const auto next = std::next(in);
        // Example: (1,1)=5 then (1,1)=null sit next to each other in the order given; the first is
        // skipped as given again, the second is Null and dropped, leaving the cell empty.
        if (next != m_cells.end() && !before(*in, *next))
            continue; // given again later
        if (in->kind != Null)
            *out++ = *in;
    }
    m_cells.erase(out, m_cells.end());
    m_tidy = true;
}

QVariant MemoryWorksheet::cell(int row, int column) const
{
    if (row < 1 || column < 1)
        return {};
    tidy();
    // The column is clamped so that it doesn't wrap in quint16; the match below compares the
    // unclamped column, so a column past 65,535 never matches.
    const Cell key{quint32(row), quint16(std::min(column, 0xFFFF)), Null, 0, 0};
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), key, [](const Cell &a, const Cell &b) {
        return before(a, b);
    });
    return at != m_cells.end() && at->row == key.row && at->column == column ? valueOf(at->value()) : QVariant();
}

void MemoryWorksheet::setCell(int row, int column, const QVariant &value, CellFormat)
{
    // An empty text is turned into null so it empties the cell instead of keeping a zero-length
    // text.
    const bool empty = value.typeId() == QMetaType::QString && value.toString().isEmpty();
    setValue(row, column, empty ? QVariant() : value);
}

void MemoryWorksheet::setKept(int row, int column, Kept value)
{
    static_assert(sizeof(Cell) == 16);
    // Columns past 65,535 don't fit the 16-bit field and are dropped without notice.
    if (row < 1 || column < 1 || column > 0xFFFF)
        return;
    const Cell cell{quint32(row), quint16(column), quint16(value.m_kind), value.m_a, value.m_b};
    const bool inOrder = m_cells.empty() || before(m_cells.back(), cell);
    // A null cell appended after every existing cell of a tidy sheet can replace nothing, so
    // skipping it keeps the sheet tidy and costs no memory.
    if (value.isNull() && m_tidy && inOrder)
        return; // no cell there to empty
    m_cells.push_back(cell); // a file's cells come in order
    // Any out-of-order cell leaves the sheet untidy until the next cell() sorts it.
    m_tidy = m_tidy && inOrder;
    // The row count grows with each non-null value and doesn't shrink when that cell is later
    // emptied.
    if (!value.isNull())
        m_rowCount = std::max(m_rowCount, row);
}

// ---------------------------------------------------------------------------------
// Writing through libxlsxwriter, into a file beside the target that replaces it
// when saved.

namespace {
// The number format codes of the cell formats, by CellFormat; General has none.
const char *const FormatCodes[] = {nullptr, "0000000000000", "#,##0.00", "d.m.yyyy h:mm:ss", "d.m.yyyy"};
} // namespace

struct XlsxWorksheet::Book {
    QString path;
    QString partPath;
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *formats[std::size(FormatCodes)] = {};
    // A text cell's UTF-8, in one buffer for every cell.
    QStringEncoder utf8{QStringEncoder::Utf8};
    std::vector<char> text;

    bool addFormats()
    {
        // formats[0] stays null, which libxlsxwriter takes as its default format.
        for (size_t i = 1; i < std::size(FormatCodes); ++i) {
            formats[i] = workbook_add_format(workbook);
            if (!formats[i])
                return false;
            format_set_num_format(formats[i], FormatCodes[i]);
        }
        return true;
    }

    // Closing the workbook writes the part file, which is then removed.
    void discard()
    {
        if (workbook) {
            workbook_close(workbook);
            workbook = nullptr;
        }
        if (!partPath.isEmpty())
            QFile::remove(partPath);
    }
};

XlsxWorksheet::XlsxWorksheet(const QString &path) : m_book(std::make_unique<Book>())
{
    m_book->path = path;
    const QFileInfo target(path);
    if (!target.dir().exists())
        throw EWorksheetError(QStringLiteral("Složka %1 neexistuje").arg(target.dir().path()));
    {
        // A name of our own in the target's folder, so that the rename stays there.
        QTemporaryFile part(target.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
        // The temporary file is opened only to reserve a unique name; kept on disk and closed at
        // the end of the scope, it is written over when the workbook closes.
        part.setAutoRemove(false);
        if (!part.open())
            throw EWorksheetError(QStringLiteral("Soubor nelze vytvořit: %1").arg(part.errorString()));
        m_book->partPath = part.fileName();
    }
    // Strings go to the shared string table, as spreadsheet programs keep them; the
    // constant-memory mode would write inline strings, which some readers skip.
    const QByteArray name = QFile::encodeName(m_book->partPath);
    m_book->workbook = workbook_new(name.constData());
    if (m_book->workbook)
        m_book->sheet = workbook_add_worksheet(m_book->workbook, nullptr);
    // When workbook_new fails the sheet stays null, so one test covers both failures.
    if (!m_book->sheet || !m_book->addFormats()) {
        m_book->discard();
        throw EWorksheetError(QStringLiteral("Sešit nelze vytvořit"));
    }
}

XlsxWorksheet::~XlsxWorksheet()
{
    m_book->discard();
}

QVariant XlsxWorksheet::cell(int, int) const
{
    throw EWorksheetError(QStringLiteral("Zapisovaný sešit nelze číst"));
}

void XlsxWorksheet::setCell(int row, int column, const QVariant &value, CellFormat format)
{
    // save() nulls the sheet, so writing after a save throws.
    if (!m_book->sheet)
        throw EWorksheetError(QStringLiteral("Sešit již byl uložen"));
    if (row < 1 || column < 1)
        throw EWorksheetError(QStringLiteral("Buňku %1,%2 nelze zapsat").arg(row).arg(column));
    lxw_worksheet *sheet = m_book->sheet;
    // libxlsxwriter counts from 0: row 1, column 1 becomes 0,0, cell A1.
    const auto r = lxw_row_t(row - 1);
    const auto c = lxw_col_t(column - 1);
    lxw_format *shown = m_book->formats[size_t(format)];
    lxw_error error = LXW_NO_ERROR;
    switch (value.typeId()) {
    case QMetaType::Double:
        error = worksheet_write_number(sheet, r, c, value.toDouble(), shown);
        break;
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        const QDate date = moment.date();
        const QTime time = moment.time();
        lxw_datetime cell = {date.year(), date.month(), date.day(), time.hour(), time.minute(),
                             time.second() + time.msec() / 1000.0};
        error = worksheet_write_datetime(sheet, r, c, &cell, shown);
        break;
    }
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(value.constData());
        // An empty text writes nothing and leaves error at LXW_NO_ERROR.
        if (text.isEmpty())
            break;
        std::vector<char> &buffer = m_book->text;
        // requiredSpace bounds the UTF-8 size; the extra byte takes the terminator written at the
        // pointer that appendToBuffer returns.
        buffer.resize(size_t(m_book->utf8.requiredSpace(text.size())) + 1);
        *m_book->utf8.appendToBuffer(buffer.data(), text) = '\0';
        error = worksheet_write_string(sheet, r, c, buffer.data(), nullptr);
        break;
    }
    default:
        // A null value leaves the cell unwritten; any other type, such as a bool or an int, throws
        // as a parameter error.
        if (!value.isNull())
            error = LXW_ERROR_PARAMETER_VALIDATION;
        break;
    }
    if (error != LXW_NO_ERROR)
        throw EWorksheetError(QStringLiteral("Buňku %1,%2 nelze zapsat: %3")
                                  .arg(row).arg(column).arg(QString::fromUtf8(lxw_strerror(error))));
}

void XlsxWorksheet::save()
{
    if (!m_book->workbook)
        throw EWorksheetError(QStringLiteral("Sešit již byl uložen"));
    // Both pointers are nulled before the result is checked, so a failed or repeated save throws
    // and discard doesn't close the workbook again.
    const lxw_error error = workbook_close(m_book->workbook);
    m_book->workbook = nullptr;
    m_book->sheet = nullptr;
    if (error != LXW_NO_ERROR) {
        m_book->discard();
        throw EWorksheetError(QStringLiteral("Sešit nelze uložit: %1").arg(QString::fromUtf8(lxw_strerror(error))));
    }
    // The part lies in the target's own folder, so the rename moves no data between file systems.
    if (std::rename(QFile::encodeName(m_book->partPath).constData(),
                    QFile::encodeName(m_book->path).constData()) != 0) {
        m_book->discard();
        throw EWorksheetError(QStringLiteral("Sešit nelze uložit do souboru %1").arg(m_book->path));
    }
    // The part now is the target; the cleared path keeps the destructor's discard from removing
    // anything.
    m_book->partPath.clear();
    // The part file was made private; the workbook gets a document's usual access.
    QFile::setPermissions(m_book->path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                            | QFile::ReadOther);
}
