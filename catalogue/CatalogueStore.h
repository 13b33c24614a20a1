#pragma once
#include "core/database/Errors.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class SqlDialect;

// What the customer and video registers share.

// The dialect of the connected server; EDatabaseError when none is connected.
const SqlDialect &CatalogueDialect();

// Reads the rows of a statement of the find boxes' proposals whose one marker `marker`
// takes the pattern of the texts beginning with `typed` (every character standing for
// itself): each value with its column to `store`, row after row, as the lists read theirs.
void ReadProposalRows(const QString &text, const QString &marker, const QString &typed,
                      const std::function<void(int column, QVariant &&value)> &store);

// The lowest free positive number of a table's key column (`tab_zakaznik`.`ZAKAZNIK`,
// `tab_video`.`VIDEO`) within the desk's numbers (1 to 13 digits): 1 for an empty table or
// when 1 is free, else the lowest number after a used one that is itself unused; numbers
// outside that range are passed over. Throws EDatabaseError when every number is taken.
// The names are the program's own, never typed.
qint64 LowestFreeNumber(const QString &table, const QString &column);

// One change made at the desk: runs `change` (its statements in one DeskTransaction), timed
// from its start, and writes "Transakce [operation] [n ms] [number] [Ok|Error]" to the log.
// True when the change was committed; a failure has been rolled back when this returns, so
// the caller shows its warning with no lock held.
bool RunLoggedChange(const QString &operation, const QVariant &number,
                     const std::function<void()> &change);

// What a change made at the desk came to: written, failed (rolled back), or refused
// because another desk had changed meanwhile a field the clerk changed (EChangedMeanwhile).
enum class ChangeOutcome { Done, Failed, ChangedMeanwhile };
// RunLoggedChange telling a refused edit from another failure; both are logged as failed.
ChangeOutcome RunLoggedEdit(const QString &operation, const QVariant &number,
                            const std::function<void()> &change);

// An edit that another desk got ahead of: a field the clerk changed no longer holds what
// his edit dialog read. Nothing of the edit is written.
class EChangedMeanwhile : public EDatabaseError {
public:
    EChangedMeanwhile() : EDatabaseError(QStringLiteral("Záznam byl mezitím změněn na jiném pracovišti")) {}
};

// How a field is compared with what the dialog read, as the dialog reads it: a text
// without its trailing blanks and a missing one as empty, a number with a missing one as
// none (null), money to the ten-thousandth with a missing amount as 0.
enum class FieldCompare { Text, Number, Money };
// A field of a row that the clerk changed in an edit dialog: its column (and marker), what
// the dialog read there and what he left there.
struct ChangedField {
    QString column;
    FieldCompare compare = FieldCompare::Text;
    QVariant read;
    QVariant edited;
    // What the dialog reads of the column, when not the column itself.
    QString readAs = {};
};
// Writes the changed `fields` into the row of `table` whose `keyColumn` holds `key`, in one
// statement that changes the row only while each of the fields still holds what the dialog
// read: an edit made meanwhile at another desk is never written over. Throws
// EChangedMeanwhile when a field no longer holds it, EDatabaseError with `missing` when the
// row is gone (with no field changed, only that is checked). The table and column names
// are the program's own, never typed.
void WriteChangedFields(const QString &table, const QString &keyColumn, const QVariant &key,
                        const QList<ChangedField> &fields, const QString &missing);

// A text field as it is stored: an empty field as an empty text. The text of an empty edit
// is a null string, which the drivers would bind as NULL (and a search by that field would
// then miss the row).
QString StoredText(const QString &text);

// The page filters' WHERE parts. A condition line: "WHERE " before the first, "AND " before
// every later one, each ended by "\n".
void AddWhereLine(QString &where, const QString &condition);
// A date bound as the filters paste it inside quotes: the first moment of the day
// ("yyyy-mm-dd 00:00:00"), or with `wholeDay` its last ("yyyy-mm-dd 23:59:59").
QString FilterDate(const QDate &date, bool wholeDay = false);
