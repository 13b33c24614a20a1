#include "catalogue/Worksheet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

// ---------------------------------------------------------------------------------
// MemoryWorksheet

QVariant MemoryWorksheet::cell(int row, int column) const
{
    if (row < 1 || column < 1 || row > int(m_rows.size()))
        return {};
    const auto &cells = m_rows[size_t(row - 1)];
    const auto at = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const Cell &c, int col) { return c.column < col; });
    return at != cells.end() && at->column == column ? at->value : QVariant();
}

void MemoryWorksheet::setCell(int row, int column, const QVariant &value, CellFormat)
{
    const bool empty = value.typeId() == QMetaType::QString && value.toString().isEmpty();
    setValue(row, column, empty ? QVariant() : value);
}

void MemoryWorksheet::setValue(int row, int column, const QVariant &value)
{
    if (row < 1 || column < 1)
        return;
    if (value.isNull() && row > int(m_rows.size()))
        return;
    if (row > int(m_rows.size()))
        m_rows.resize(size_t(row));
    auto &cells = m_rows[size_t(row - 1)];
    if (!value.isNull() && (cells.empty() || cells.back().column < column)) {
        cells.push_back({column, value}); // a file's cells come in this order
        return;
    }
    const auto at = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const Cell &c, int col) { return c.column < col; });
    const bool held = at != cells.end() && at->column == column;
    if (value.isNull()) {
        if (held)
            cells.erase(at);
    } else if (held) {
        at->value = value;
    } else {
        cells.insert(at, {column, value});
    }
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
        for (size_t i = 1; i < std::size(FormatCodes); ++i) {
            formats[i] = workbook_add_format(workbook);
            if (!formats[i])
                return false;
            format_set_num_format(formats[i], FormatCodes[i]);
        }
        return true;
    }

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
    if (!m_book->sheet)
        throw EWorksheetError(QStringLiteral("Sešit již byl uložen"));
    if (row < 1 || column < 1)
        throw EWorksheetError(QStringLiteral("Buňku %1,%2 nelze zapsat").arg(row).arg(column));
    lxw_worksheet *sheet = m_book->sheet;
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
        if (text.isEmpty())
            break;
        std::vector<char> &buffer = m_book->text;
        buffer.resize(size_t(m_book->utf8.requiredSpace(text.size())) + 1);
        *m_book->utf8.appendToBuffer(buffer.data(), text) = '\0';
        error = worksheet_write_string(sheet, r, c, buffer.data(), nullptr);
        break;
    }
    default:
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
    const lxw_error error = workbook_close(m_book->workbook);
    m_book->workbook = nullptr;
    m_book->sheet = nullptr;
    if (error != LXW_NO_ERROR) {
        m_book->discard();
        throw EWorksheetError(QStringLiteral("Sešit nelze uložit: %1").arg(QString::fromUtf8(lxw_strerror(error))));
    }
    if (std::rename(QFile::encodeName(m_book->partPath).constData(),
                    QFile::encodeName(m_book->path).constData()) != 0) {
        m_book->discard();
        throw EWorksheetError(QStringLiteral("Sešit nelze uložit do souboru %1").arg(m_book->path));
    }
    m_book->partPath.clear();
    // The part file was made private; the workbook gets a document's usual access.
    QFile::setPermissions(m_book->path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                            | QFile::ReadOther);
}
