/*
 * QueryRows hands each question to the dialect it was built with, over the same query; the names
 * come from the query's record, one per column, in order.
 */
#include "core/database/RowReader.h"

#include <QSqlQuery>
#include <QSqlRecord>

QStringList QueryRows::names() const
{
    const QSqlRecord record = m_query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

QList<std::optional<FieldKind>> QueryRows::kinds() const
{
    return m_dialect.columnKinds(m_query);
}

int QueryRows::readRows(const std::vector<bool> &dateTimes, const SqlDialect::ValueSink &store)
{
    return m_dialect.readRows(m_query, dateTimes, store);
}
