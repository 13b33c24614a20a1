#pragma once
#include "core/database/DataSet.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class EDatabaseError;
class QSqlQuery;
class RowReader;

// A page's browse query on the program's connection (CurrentConnection()): a
// statement whose text is a list of lines and whose rows are held as a scrollable
// data set with a current row. It is the model its grid shows.
//
// Opening runs the statement and reads all its rows at once, so that no statement
// is left running on the connection (see run() for why), but keeps each value as
// the driver gave it and converts it to its field's kind only when the cell is
// first read. The grid is shown the rows in blocks as it scrolls (canFetchMore /
// fetchMore), and a move to a row not yet shown shows the rows up to it.
//
// Field kinds come from the driver (NUMERIC is Money, timestamps are DateTime, the
// rest by their type) unless the page declares one with setFieldKind(); Boolean
// fields must be declared, bits being SMALLINT. Texts are read right-trimmed,
// field names in upper case. Closing keeps the fields (and the grid's columns); a
// reopening with the same fields keeps them too.
//
// Errors (a refused statement, no connection, an unknown parameter) throw
// EDatabaseError; a query that failed to open stays closed with its text.
class BrowseQuery : public DataSet {
    Q_OBJECT
public:
    explicit BrowseQuery(QObject *parent = nullptr);
    ~BrowseQuery() override;

    // The statement text as lines. Changing it closes the query; parameters of the
    // names the new text still holds keep their values. The text is the program's own:
    // it is cut once into its select part, its WHERE part and its ORDER BY part (as
    // SplitSQL cuts), and from then on each part is changed alone (setWhere,
    // setClerkWhere, setOrderPart), never found again in the whole text, in which a
    // clerk's condition may carry the words WHERE and ORDER BY inside its texts.
    QStringList sql() const;
    void setSql(const QStringList &lines);
    // The text read back: every line, the last too, ended by "\n".
    QString sqlText() const;
    // Cut at "\n" into lines (a final "\n" does not make an empty last line).
    void setSqlText(const QString &text);

    // The condition: lines each ended by "\n", the first beginning with "WHERE"; empty
    // when the list is not filtered.
    QString wherePart() const { return m_where; }
    QString orderPart() const { return m_order; }
    // The program's own condition (a page's filter); it replaces a clerk's. Closes the
    // query.
    void setWhere(const QString &where);
    // A condition a clerk typed, exactly as the program's check read it. The query then
    // runs behind the engine's wall (ClerkReader) until another condition replaces it:
    // every run of the list, its sorts and its refreshes, and the statements built over
    // its condition (conditionRow). Closes the query.
    void setClerkWhere(const QString &where);
    // The ORDER BY part (the title sorts); closes the query.
    void setOrderPart(const QString &order);

    // The first row of `selectPart` followed by the list's condition (its count, its
    // sum), run as the list is: behind the wall when the condition is a clerk's. Empty
    // when the statement gives no row.
    QVariantList conditionRow(const QString &selectPart);

    // Opens the query on a clerk's condition. When the wall stops or refuses it, the
    // query is opened without any condition and the reason is thrown (EDatabaseError,
    // EClerkStopped).
    void openClerkWhere(const QString &where);

    // What the desk does when a later run of a clerk's condition (a sort, a refresh, a
    // count) is stopped or refused: the list has gone back to every row, and `why` says
    // what happened. The main window shows the filter's warning and writes the log line.
    // A run that failed because the desk's connection went keeps the condition for the
    // reread after the reconnect and throws EConnectionLost instead.
    using ClerkWhereDropped = std::function<void(const QString &condition, const EDatabaseError &why)>;
    static void setClerkWhereDropped(ClerkWhereDropped report);

    // The named markers of the text (":ZAKAZNIK") and their values; an unknown name
    // throws EDatabaseError.
    QStringList parameterNames() const { return m_markers; }
    void setParameter(const QString &name, const QVariant &value);
    QVariant parameter(const QString &name) const;

    void setFieldKind(const QString &name, FieldKind kind);

    void open();
    void close();
    bool isOpen() const override { return m_open; }
    // Runs the statement again with its present text and parameters (opening a closed
    // query) and stands on the first row; RequeryLocate finds the key afterwards. A run
    // that fails leaves the rows and the current row as they were.
    void requery();

    // How many rows a grid is shown at a time.
    void setFetchBlock(int rows) { m_fetchBlock = qMax(1, rows); }

    int fieldCount() const override;
    QString fieldName(int field) const override;
    FieldKind fieldKind(int field) const override;
    int recordCount() const override;
    const QVariant &valueAt(int row, int field) const override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

protected:
    quint64 rowIdentity(int row) const override;
    int rowOfIdentity(quint64 identity) const override;
    void ensureShown(int row) override;

private:
    struct Column;
    // The values read by a statement, before the model shows them.
    struct Rows {
        std::vector<std::unique_ptr<Column>> columns;
        int rows = 0;
    };
    // Runs the statement: behind the wall when its condition is a clerk's, and then, when
    // the wall stops or refuses it, without the condition (dropClerkWhere).
    void run();
    void runPlain();
    void runClerk();
    // The columns and values of an executed statement; touches nothing of the model, so
    // that the clerk reader's thread can read them.
    Rows readFrom(RowReader &source) const;
    // The model shows the values read, standing on the first row.
    void show(Rows &&read);
    // Closes, sets the parts and recomputes the markers.
    void setParts(const QString &select, const QString &where, const QString &order);
    // A clerk's condition that its wall stopped or refused: the list opens with none, and
    // the desk is told. One that failed with the desk's connection stays, and
    // EConnectionLost is thrown.
    void dropClerkWhere(const EDatabaseError &why);
    void clearRows();
    void showRows(int count);

    QString m_select;
    QString m_where;
    QString m_order;
    bool m_clerkWhere = false;
    QStringList m_markers;
    QHash<QString, QVariant> m_params;
    QHash<QString, FieldKind> m_declared;
    std::vector<std::unique_ptr<Column>> m_columns;
    int m_rows = 0;
    int m_shown = 0;
    int m_fetchBlock = 256;
    bool m_open = false;
    quint32 m_generation = 1; // bookmarks die with the rows they name
};
