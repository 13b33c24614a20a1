#include "core/database/BrowseQuery.h"

#include "core/database/ClerkReader.h"
#include "core/database/Commands.h"
#include "core/database/DataSetRoutines.h"
#include "core/database/Errors.h"
#include "core/database/SqlDialect.h"
#include "core/database/RowReader.h"
#include "core/database/SqlServer.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>
#include <vector>

namespace {

FieldKind kindFromValue(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return FieldKind::Int64;
    case QMetaType::Double: return FieldKind::Float;
    default: return FieldKind::Text;
    }
}

// A column's values in blocks of a fixed size: it grows without moving the values
// already read (as a vector's doubling would: half the time of opening a large list went
// into those moves), and a block holds 256 values where a deque's holds 16 (the
// allocation of a deque's blocks took a tenth of opening the 100 000 customers).
class ValueBlocks {
public:
    void push_back(QVariant &&value)
    {
        if (m_blocks.empty() || m_blocks.back().size() == BlockSize) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(BlockSize);
        }
        m_blocks.back().push_back(std::move(value));
        ++m_size;
    }
    QVariant &operator[](size_t i) { return m_blocks[i / BlockSize][i % BlockSize]; }
    size_t size() const { return m_size; }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }

private:
    static constexpr size_t BlockSize = 256; // 8 KB: from the heap, not a mapping of its own
    std::vector<std::vector<QVariant>> m_blocks;
    size_t m_size = 0;
};

BrowseQuery::ClerkWhereDropped &clerkWhereDropped()
{
    static BrowseQuery::ClerkWhereDropped report;
    return report;
}

} // namespace

// One field's values as the driver gave them, converted to the field's kind the
// first time a cell is read (a grid reads the few rows it shows, a locate one
// field of every row) and kept converted from then on. Opening a list therefore
// costs little more than the bare read: the driver's values are only moved in.
struct BrowseQuery::Column {
    QString name;
    FieldKind kind = FieldKind::Text;
    bool kindKnown = true; // false: an expression, typed by its first value
    bool textDateTimes = false; // the driver may have handed over dates and times as text
    mutable ValueBlocks cells;
    mutable std::vector<bool> converted;

    void clearValues()
    {
        cells.clear();
        converted.clear();
    }

    void store(QVariant &&driverValue)
    {
        cells.push_back(std::move(driverValue));
    }

    void finish(int rows)
    {
        if (!kindKnown) {
            kind = FieldKind::Text;
            for (size_t r = 0; r < cells.size(); ++r) {
                const QVariant &v = cells[r];
                if (!v.isNull()) {
                    kind = kindFromValue(v);
                    break;
                }
            }
            kindKnown = true;
        }
        converted.assign(size_t(rows), false);
    }

    const QVariant &value(int row) const
    {
        QVariant &cell = cells[size_t(row)];
        if (!converted[size_t(row)]) {
            cell = DataSet::toKind(cell, kind);
            converted[size_t(row)] = true;
        }
        return cell;
    }

    // A value already converted goes to the new kind from its present one. A date and
    // time the driver handed over as its text is made a date and time first.
    void retype(FieldKind newKind)
    {
        if (textDateTimes) {
            for (size_t r = 0; r < cells.size(); ++r) {
                if (!converted[r]) {
                    cells[r] = DataSet::toKind(cells[r], FieldKind::DateTime);
                    converted[r] = true;
                }
            }
            textDateTimes = false;
        }
        kind = newKind;
        for (size_t r = 0; r < cells.size(); ++r) {
            if (converted[r])
                cells[r] = DataSet::toKind(cells[r], kind);
        }
    }
};

BrowseQuery::BrowseQuery(QObject *parent) : DataSet(parent) {}

BrowseQuery::~BrowseQuery() = default;

void BrowseQuery::setSql(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += u'\n';
    }
    // The program's own text: cut once, and from here on each part is kept as it is.
    QString select, where, order;
    SplitSQL(text, select, where, order);
    m_clerkWhere = false;
    setParts(select, where, order);
}

QStringList BrowseQuery::sql() const
{
    QStringList lines = sqlText().split(u'\n');
    lines.removeLast(); // the text ends with "\n"
    return lines;
}

QString BrowseQuery::sqlText() const
{
    QString text = m_select + m_where + m_order;
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    return text;
}

void BrowseQuery::setSqlText(const QString &text)
{
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    setSql(lines);
}

void BrowseQuery::setParts(const QString &select, const QString &where, const QString &order)
{
    close();
    m_select = select;
    m_where = where;
    m_order = order;
    m_markers = CommandMarkers(sqlText());
    for (auto it = m_params.begin(); it != m_params.end();) {
        if (m_markers.contains(it.key()))
            ++it;
        else
            it = m_params.erase(it);
    }
}

void BrowseQuery::setWhere(const QString &where)
{
    m_clerkWhere = false;
    setParts(m_select, where, m_order);
}

void BrowseQuery::setClerkWhere(const QString &where)
{
    setParts(m_select, where, m_order);
    m_clerkWhere = !where.isEmpty();
}

void BrowseQuery::setOrderPart(const QString &order)
{
    setParts(m_select, m_where, order);
}

void BrowseQuery::setClerkWhereDropped(ClerkWhereDropped report)
{
    clerkWhereDropped() = std::move(report);
}

void BrowseQuery::openClerkWhere(const QString &where)
{
    setClerkWhere(where);
    if (!m_clerkWhere) {
        runPlain();
        return;
    }
    try {
        runClerk();
    } catch (const EDatabaseError &) {
        setWhere(QString());
        runPlain();
        throw;
    }
}

void BrowseQuery::dropClerkWhere(const EDatabaseError &why)
{
    // A condition that failed because the desk's connection went (its server restarted, say)
    // is not the condition's fault: the list keeps it, as it stands, for the reread once the
    // connection is open again, and the desk says that the connection went.
    if (!dynamic_cast<const EClerkStopped *>(&why)) {
        if (const SqlServer *server = CurrentServer(); server && server->connectionLost())
            throw EConnectionLost(server->lossDetail());
        ConfirmConnection();
    }
    const QString condition = m_where;
    setWhere(QString());
    runPlain();
    if (clerkWhereDropped())
        clerkWhereDropped()(condition, why);
}

QVariantList BrowseQuery::conditionRow(const QString &selectPart)
{
    const QString text = selectPart + m_where;
    QVariantList row;
    const auto read = [&row](RowReader &rows) {
        const qsizetype columns = rows.names().size();
        const std::vector<bool> dateTimes(size_t(columns), false);
        rows.readRows(dateTimes, [&row, columns](int, QVariant &&value) {
            if (row.size() < columns) // the first row's
                row.append(std::move(value));
        });
    };
    if (m_clerkWhere) {
        try {
            CurrentServer()->clerkReader().run(text, read);
            return row;
        } catch (const EDatabaseError &e) {
            dropClerkWhere(e);
            return conditionRow(selectPart);
        }
    }
    // The condition's markers keep their values; the select part given has its own text.
    QSqlQuery q = ExecReadingQuery(text, CommandMarkers(text), m_params);
    QueryRows rows(q, CurrentServer()->dialect());
    read(rows);
    Release(q);
    return row;
}

void BrowseQuery::setParameter(const QString &name, const QVariant &value)
{
    if (!m_markers.contains(name))
        throw EDatabaseError(QStringLiteral("Parametr %1 v dotazu není").arg(name));
    m_params.insert(name, value);
}

QVariant BrowseQuery::parameter(const QString &name) const
{
    if (!m_markers.contains(name))
        throw EDatabaseError(QStringLiteral("Parametr %1 v dotazu není").arg(name));
    return m_params.value(name);
}

void BrowseQuery::setFieldKind(const QString &name, FieldKind kind)
{
    const QString key = name.toUpper();
    m_declared.insert(key, kind);
    for (int i = 0; i < fieldCount(); ++i) {
        Column &c = *m_columns[i];
        if (c.name == key && c.kind != kind) {
            c.retype(kind);
            if (m_shown > 0) {
                Q_EMIT dataChanged(index(0, i), index(m_shown - 1, i));
            }
        }
    }
}

void BrowseQuery::open()
{
    if (!m_open)
        run();
}

void BrowseQuery::close()
{
    if (!m_open)
        return;
    clearRows();
    m_open = false;
    setCurrent(-1, true);
}

void BrowseQuery::requery()
{
    run();
}

void BrowseQuery::clearRows()
{
    if (m_shown > 0)
        beginRemoveRows(QModelIndex(), 0, m_shown - 1);
    const bool removing = m_shown > 0;
    for (auto &c : m_columns)
        c->clearValues();
    m_rows = 0;
    m_shown = 0;
    ++m_generation;
    forgetCurrent();
    if (removing)
        endRemoveRows();
}

void BrowseQuery::run()
{
    if (!m_clerkWhere) {
        runPlain();
        return;
    }
    try {
        runClerk();
    } catch (const EDatabaseError &e) {
        dropClerkWhere(e);
    }
}

void BrowseQuery::runPlain()
{
    const QString text = sqlText();
    if (text.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Dotaz nemá žádný text"));
    QSqlQuery q = ExecReadingQuery(text, m_markers, m_params);
    QueryRows rows(q, CurrentServer()->dialect());
    Rows read = readFrom(rows);
    Release(q);
    show(std::move(read));
}

void BrowseQuery::runClerk()
{
    Rows read;
    CurrentServer()->clerkReader().run(sqlText(), [&](RowReader &rows) { read = readFrom(rows); });
    show(std::move(read));
}

BrowseQuery::Rows BrowseQuery::readFrom(RowReader &source) const
{
    const QStringList names = source.names();
    const QList<std::optional<FieldKind>> kinds = source.kinds();
    Rows read;
    for (int i = 0; i < names.size(); ++i) {
        auto c = std::make_unique<Column>();
        c->name = names.at(i).toUpper();
        const auto declared = m_declared.constFind(c->name);
        if (declared != m_declared.constEnd())
            c->kind = declared.value();
        else if (i < kinds.size() && kinds.at(i))
            c->kind = *kinds.at(i);
        else
            c->kindKnown = false;
        read.columns.push_back(std::move(c));
    }
    // Every row is read now, none left pending on the connection. On SQLite (WAL) a
    // statement left running holds its read snapshot: once another connection to the
    // file (a second desk, the engine's own side connections) has committed, this
    // connection's next write or BEGIN IMMEDIATE fails at once with "database is
    // locked", and a checkpoint of the log is refused; a change made on this
    // connection while it runs may make the rest of the read skip rows. Its own
    // COMMIT is not blocked, but the transactions begin in too many places to finish
    // every pending read first. On PostgreSQL a forward-only result is streamed row
    // by row and lost as soon as another statement runs. So the rows are read at once
    // and only their conversion waits for the cells to be read.
    // A statement that fails part of the way through is refused whole, never shown
    // as a shorter list.
    std::vector<bool> dateTimes;
    for (const auto &c : read.columns) {
        c->textDateTimes = c->kindKnown && c->kind == FieldKind::DateTime;
        dateTimes.push_back(c->textDateTimes);
    }
    read.rows = source.readRows(
        dateTimes, [&read](int i, QVariant &&value) { read.columns[size_t(i)]->store(std::move(value)); });
    for (auto &c : read.columns)
        c->finish(read.rows);
    return read;
}

void BrowseQuery::show(Rows &&read)
{
    auto &columns = read.columns;
    const int rows = read.rows;
    // The rows shown go only now that the new ones are read: a read refused (a lost
    // connection, say) leaves the list on its rows and its current row.
    if (m_open) {
        clearRows();
        m_open = false;
    }
    bool sameFields = columns.size() == m_columns.size();
    for (size_t i = 0; sameFields && i < columns.size(); ++i)
        sameFields = columns[i]->name == m_columns[i]->name && columns[i]->kind == m_columns[i]->kind;
    const int shown = qMin(rows, m_fetchBlock);
    if (sameFields) {
        if (shown > 0)
            beginInsertRows(QModelIndex(), 0, shown - 1);
        m_columns = std::move(columns);
        m_rows = rows;
        m_shown = shown;
        m_open = true;
        if (shown > 0)
            endInsertRows();
    } else {
        beginResetModel();
        m_columns = std::move(columns);
        m_rows = rows;
        m_shown = shown;
        m_open = true;
        endResetModel();
    }
    ++m_generation;
    setCurrent(rows > 0 ? 0 : -1, true, true, rows == 0);
}

int BrowseQuery::fieldCount() const
{
    return int(m_columns.size());
}

QString BrowseQuery::fieldName(int field) const
{
    return m_columns.at(field)->name;
}

FieldKind BrowseQuery::fieldKind(int field) const
{
    return m_columns.at(field)->kind;
}

int BrowseQuery::recordCount() const
{
    return m_rows;
}

const QVariant &BrowseQuery::valueAt(int row, int field) const
{
    static const QVariant none;
    if (row < 0 || row >= m_rows || field < 0 || field >= fieldCount())
        return none;
    return m_columns[field]->value(row);
}

int BrowseQuery::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

bool BrowseQuery::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_shown < m_rows;
}

void BrowseQuery::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        showRows(qMin(m_rows, m_shown + m_fetchBlock));
}

void BrowseQuery::ensureShown(int row)
{
    if (row >= m_shown)
        showRows(qMin(m_rows, row + 1));
}

void BrowseQuery::showRows(int count)
{
    if (count <= m_shown)
        return;
    beginInsertRows(QModelIndex(), m_shown, count - 1);
    m_shown = count;
    endInsertRows();
}

quint64 BrowseQuery::rowIdentity(int row) const
{
    return (quint64(m_generation) << 32) | quint32(row);
}

int BrowseQuery::rowOfIdentity(quint64 identity) const
{
    if (quint32(identity >> 32) != m_generation)
        return -1;
    const int row = int(quint32(identity));
    return row < m_rows ? row : -1;
}
