#pragma once
#include "core/database/SqlDialect.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <vector>

class QSqlQuery;
enum class FieldKind;

// The rows of an executed statement as a list reads them: the names and kinds of its
// columns, then its values row by row (SqlDialect::readRows says how).
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual QStringList names() const = 0;
    // None for a column whose kind only its values tell (an expression).
    virtual QList<std::optional<FieldKind>> kinds() const = 0;
    virtual int readRows(const std::vector<bool> &dateTimes, const SqlDialect::ValueSink &store) = 0;
};

// The rows of a query executed through the driver, read as the engine's dialect reads them.
class QueryRows : public RowReader {
public:
    QueryRows(QSqlQuery &query, const SqlDialect &dialect) : m_query(query), m_dialect(dialect) {}
    QStringList names() const override;
    QList<std::optional<FieldKind>> kinds() const override;
    int readRows(const std::vector<bool> &dateTimes, const SqlDialect::ValueSink &store) override;

private:
    QSqlQuery &m_query;
    const SqlDialect &m_dialect;
};
