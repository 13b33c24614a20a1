/*
 * Carries out the spreadsheet exchange against the database. The export copies every field of each
 * row of a data set into sheet cells. The import reads sheet rows into tab_zakaznik or tab_video
 * inside one DeskTransaction, using a single ExchangeInsert whose prepared INSERT is run again for
 * each row. Before a row is inserted, its number is checked through TakenKeys: against the table's
 * numbers in Add mode, and against the sheet's earlier rows. ImportSheet catches the errors raised
 * by reading, the key check, the code books or the server, and turns them into a Failed result
 * that names the row.
 */
#include "catalogue/ExchangeStore.h"

#include "catalogue/CatalogueStore.h"
#include "catalogue/Worksheet.h"
#include "core/DeskTransaction.h"
#include "core/database/Errors.h"
#include "core/database/Commands.h"
#include "core/database/DataSet.h"
#include "core/database/Lookups.h"
#include "core/database/SqlServer.h"

#include <QSqlError>
#include <QSqlQuery>

#include <vector>

namespace {

QString tableName(ExchangeTable table)
{
    return table == ExchangeTable::Customers ? QStringLiteral("tab_zakaznik") : QStringLiteral("tab_video");
}

QString keyColumn(ExchangeTable table)
{
    return table == ExchangeTable::Customers ? QStringLiteral("ZAKAZNIK") : QStringLiteral("VIDEO");
}

QString insertText(ExchangeTable table)
{
    if (table == ExchangeTable::Customers)
        return QStringLiteral(
            "INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO,TELEFON,ADRESA1,ADRESA2,RC,OP,REGISTRACE,OMEZENI,PUJCKY,TEXT) "
            "VALUES (:ZAKAZNIK,:JMENO,:TELEFON,:ADRESA1,:ADRESA2,:RC,:OP,:REGISTRACE,:OMEZENI,:PUJCKY,:TEXT)");
    return QStringLiteral(
        "INSERT INTO tab_video (VIDEO,TITUL,ZAMERENI,NOSIC,CENA,REGISTRACE,VYPUJCENA) "
        "VALUES (:VIDEO,:TITUL,:ZAMERENI,:NOSIC,:CENA,:REGISTRACE,:VYPUJCENA)");
}

// The numbers the table holds, and those the sheet's rows have brought so far.
struct TakenKeys {
    QSet<qint64> table;
    QHash<qint64, int> sheet; // the row that brought each
};

// Refuses a number the table holds already, or one an earlier row of the sheet brought.
void takeKey(TakenKeys &keys, qint64 key, int row)
{
    // The number is shown padded to 13 digits, as the export shows it: key 42 appears as
    // 0000000000042.
    const QString number = QStringLiteral("%1").arg(key, 13, 10, QLatin1Char('0'));
    if (keys.table.contains(key))
        throw ECellError(QStringLiteral("sloupec A (kód): kód %1 již v databázi existuje").arg(number));
    const auto earlier = keys.sheet.constFind(key);
    if (earlier != keys.sheet.constEnd())
        throw ECellError(QStringLiteral("sloupec A (kód): kód %1 je v sešitu dvakrát, v řádcích %2 a %3")
                             .arg(number).arg(*earlier).arg(row));
    // A key is recorded only after both checks pass, so a failing row is never stored as an
    // earlier one.
    keys.sheet.insert(key, row);
}

// A code-book identity by name; a name the code book lacks fails the row.
int codeBookId(int (*lookup)(const QString &), const QString &name, const QString &column,
               const QString &what)
{
    // A returned identity of 0 is taken to mean the name is absent from the code book.
    const int id = lookup(name);
    if (id == 0)
        throw ECellError(QStringLiteral("sloupec %1 (%2): „%3“ v číselníku není").arg(column, what, name));
    return id;
}

void importRow(const Worksheet &sheet, int row, ExchangeTable table, ExchangeInsert &insert,
               TakenKeys &keys)
{
    if (table == ExchangeTable::Customers) {
        const CustomerSheetRow r = ReadCustomerRow(sheet, row);
        // The key is taken before the INSERT, so a repeated number fails as ECellError with the
        // clerk's text and the statement is never run.
        takeKey(keys, r.ZAKAZNIK, row);
        insert.insertCustomer(r);
    } else {
        const VideoSheetRow r = ReadVideoRow(sheet, row);
        takeKey(keys, r.VIDEO, row);
        // The genre is looked up before the medium, so a row whose genre and medium are both
        // unknown reports column C.
        const int direction = codeBookId(&GetDirectionId, r.ZAMERENI, QStringLiteral("C"), QStringLiteral("žánr"));
        const int medium = codeBookId(&GetMediumId, r.NOSIC, QStringLiteral("D"), QStringLiteral("nosič"));
        insert.insertVideo(r, direction, medium);
    }
}

} // namespace

ExchangeResult ExportList(DataSet &list, Worksheet &sheet, const ExchangeProgress &progress)
{
    // The rows are read where they stand: the list does not move, so its grid and
    // the pages that follow its current row see nothing of the export.
    ExchangeResult result;
    const int rows = list.recordCount();
    const int fields = list.fieldCount();
    // The kinds are read once per field rather than once per cell.
    std::vector<FieldKind> kinds;
    for (int field = 0; field < fields; ++field)
        kinds.push_back(list.fieldKind(field));
    // The stop flag is tested only before a row is written. With 3 rows, progress(3) returning
    // false still leaves Done with 3 rows.
    bool goOn = progress(0);
    for (int row = 0; row < rows; ++row) {
        if (!goOn) {
            result.outcome = ExchangeResult::Aborted;
            break;
        }
        for (int field = 0; field < fields; ++field) {
            const ExportCell cell = ExportCellOf(list.valueAt(row, field), kinds[size_t(field)]);
            // Sheet rows and columns count from 1, while the list counts from 0.
            sheet.setCell(row + 1, field + 1, cell.value, cell.format);
        }
        result.rows = row + 1;
        goOn = progress(row + 1);
    }
    return result;
}

ExchangeResult ImportSheet(const Worksheet &sheet, ExchangeTable table, ImportMode mode,
                           const ExchangeProgress &progress)
{
    ExchangeResult result;
    int row = 0;
    try {
        // Locals are destroyed in reverse order, so the insert object outlives the transaction's
        // rollback.
        ExchangeInsert insert(table); // outlives the transaction
        DeskTransaction transaction;
        if (mode == ImportMode::Replace)
            DeleteAllRows(table);
        TakenKeys keys;
        // After Replace has emptied the table, keys.table stays empty and only repeats within the
        // sheet are refused.
        if (mode == ImportMode::Add)
            keys.table = TableKeys(table);
        bool goOn = progress(0);
        // The loop's row number is both the sheet row and the value passed to progress.
        for (row = 1; !IsEmptyCell(sheet.cell(row, 1)); ++row) {
            if (!goOn) {
                // Returning here leaves result.rows at 0, even though some rows were already
                // inserted.
                transaction.rollback();
                result.outcome = ExchangeResult::Aborted;
                return result;
            }
            importRow(sheet, row, table, insert, keys);
            goOn = progress(row);
        }
        // The loop leaves row one past the last imported row: reading rows 1 to 5 ends with row 6,
        // so 5 rows were imported.
        const int imported = row - 1;
        row = 0; // a failed commit is no row's
        // With row at 0, a refusal at commit reports failedRow 0 and the message for the whole
        // import rather than for one row.
        transaction.commit();
        result.rows = imported;
    } catch (const ECellError &e) {
        // rows stays 0 because nothing was committed, and detail is empty because the failure is
        // the sheet's, not the server's.
        result = {ExchangeResult::Failed, 0, row, e.why(), {}};
    } catch (const EDatabaseError &e) {
        // The server's own text, often in English, comes second.
        result = {ExchangeResult::Failed, 0, row,
                  row > 0 ? QStringLiteral("databáze řádek odmítla") : QStringLiteral("databáze import odmítla"),
                  e.message()};
    }
    return result;
}

void DeleteAllRows(ExchangeTable table)
{
    SetCommand(QStringLiteral("DELETE FROM ") + tableName(table));
    ExecCommand();
}

QSet<qint64> TableKeys(ExchangeTable table)
{
    SetCommand(QStringLiteral("SELECT %1 FROM %2").arg(keyColumn(table), tableName(table)));
    QSqlQuery q = ExecCommandRecordset();
    QSet<qint64> keys;
    while (q.next())
        keys.insert(q.value(0).toLongLong());
    Release(q);
    return keys;
}

// Keeps the marker names parsed from the statement text next to the command prepared from that
// same text.
struct ExchangeInsert::Statement {
    explicit Statement(const QString &text) : markers(CommandMarkers(text)), command(text) {}
    QStringList markers;
    RepeatedCommand command;
};

ExchangeInsert::ExchangeInsert(ExchangeTable table)
    : m_statement(std::make_unique<Statement>(insertText(table)))
{
}

ExchangeInsert::~ExchangeInsert() = default;

void ExchangeInsert::insertCustomer(const CustomerSheetRow &r)
{
    // An empty cell is stored as the empty text, as the customer dialogs store an empty box.
    run({r.ZAKAZNIK, StoredText(r.JMENO), StoredText(r.TELEFON), StoredText(r.ADRESA1), StoredText(r.ADRESA2),
         StoredText(r.RC), StoredText(r.OP), r.REGISTRACE, r.OMEZENI, r.PUJCKY, StoredText(r.TEXT)});
}

void ExchangeInsert::insertVideo(const VideoSheetRow &r, int direction, int medium)
{
    run({r.VIDEO, StoredText(r.TITUL), direction, medium, QVariant::fromValue(r.CENA), r.REGISTRACE, r.VYPUJCENA});
}

void ExchangeInsert::run(const QVariantList &values)
{
    Statement &s = *m_statement;
    // Values are bound to markers by position, so the value lists of insertCustomer and
    // insertVideo must follow the column order written in insertText. Past the end of the list,
    // value(i) yields an invalid QVariant.
    for (int i = 0; i < s.markers.size(); ++i)
        s.command.setParam(s.markers.at(i), values.value(i));
    s.command.exec();
}
