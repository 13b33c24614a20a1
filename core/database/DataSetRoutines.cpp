/*
 * Helpers the pages use on browse queries and data sets. It has RAII guards for the wait cursor
 * and for muting a data set's controls, a splitter that cuts statement text at its keywords, and
 * requery routines that return to the row keyed by the first field. It also has locate wrappers
 * that refuse empty texts and a row-count check through the shared command object.
 */
#include "core/database/DataSetRoutines.h"

#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/database/DataSet.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

HourGlass::HourGlass()
{
    // Only a GUI application has a cursor to override; otherwise m_set stays false and the
    // destructor restores nothing.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_set = true;
    }
}

HourGlass::~HourGlass()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}

OneRowChange::OneRowChange(DataSet &dataSet) : m_dataSet(dataSet)
{
    m_dataSet.disableControls();
}

OneRowChange::~OneRowChange()
{
    m_dataSet.enableControls();
}

// For example, with "SELECT a FROM t WHERE x=1 ORDER BY a", w=16 and o=26. That gives "SELECT a
// FROM t ", then "WHERE x=1 ", then "ORDER BY a".
void SplitSQL(const QString &text, QString &selectPart, QString &wherePart, QString &orderPart)
{
    const qsizetype w = text.indexOf(QLatin1String("WHERE"), 0, Qt::CaseSensitive);
    const qsizetype o = text.indexOf(QLatin1String("ORDER BY"), 0, Qt::CaseSensitive);
    if (w < 0 && o < 0) {
        selectPart = text;
        wherePart.clear();
        orderPart.clear();
    } else if (w >= 0 && o >= 0) {
        selectPart = text.left(w);
        wherePart = text.mid(w, o - w);
        orderPart = text.mid(o);
    } else if (o >= 0) {
        selectPart = text.left(o);
        wherePart.clear();
        orderPart = text.mid(o);
    } else {
        selectPart = text.left(w);
        wherePart = text.mid(w);
        orderPart.clear();
    }
}

QString WhereOrAnd(const QString &whereSoFar)
{
    return whereSoFar.isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral("AND ");
}

void SetQueryWhere(BrowseQuery &query, const QString &where)
{
    HourGlass hourGlass;
    // The key is read before setWhere/open replace the rows; a closed query has no current row, so
    // nothing is located afterwards.
    const QVariant key = query.isOpen() ? query.value(0) : QVariant();
    query.setWhere(where);
    query.open();
    if (key.isValid() && !key.isNull())
        query.locate(query.fieldName(0), key);
}

void RequeryLocate(BrowseQuery &query, const QVariant &key)
{
    HourGlass hourGlass;
    QVariant k = key;
    // A null or invalid key falls back to the current row's first field, but only when the query
    // is open and has fields.
    if (!k.isValid() || k.isNull())
        k = query.isOpen() && query.fieldCount() > 0 ? query.value(0) : QVariant();
    query.requery();
    if (k.isValid() && !k.isNull())
        query.locate(query.fieldName(0), k);
}

QVariant GetPriorKey(DataSet &dataSet)
{
    // The controls follow again also when reading the value throws.
    struct Following {
        DataSet &ds;
        ~Following() { ds.enableControls(); }
    };
    dataSet.disableControls();
    Following following{dataSet};
    const DataSet::Bookmark bookmark = dataSet.bookmark();
    dataSet.prior();
    const QVariant key = dataSet.value(0);
    // A zero bookmark is not returned to, yet it is still freed.
    if (bookmark != 0 && dataSet.bookmarkValid(bookmark))
        dataSet.gotoBookmark(bookmark);
    dataSet.freeBookmark(bookmark);
    return key;
}

bool LocateExact(DataSet &dataSet, const QString &keyFields, const QString &text)
{
    if (text.isEmpty())
        return false;
    return dataSet.locate(keyFields, QVariantList{text});
}

bool LocatePartial(DataSet &dataSet, const QString &keyFields, const QString &text)
{
    if (text.isEmpty())
        return false;
    return dataSet.locate(keyFields, QVariantList{text},
                          LocateOption::CaseInsensitive | LocateOption::PartialKey);
}

bool LocateValues(DataSet &dataSet, const QString &keyFields, const QVariantList &values)
{
    for (const QVariant &v : values) {
        // Only an empty value of type QString refuses; a null QVariant still goes on to locate.
        if (v.metaType() == QMetaType::fromType<QString>() && v.toString().isEmpty())
            return false;
    }
    return dataSet.locate(keyFields, values);
}

bool DataSetHasRecords(const DataSet &dataSet)
{
    return !dataSet.isEmpty();
}

bool TableHasRecords(const QString &tableName)
{
    SetCommand(QStringLiteral("SELECT COUNT(*) FROM ") + tableName);
    // Any nonzero count, read as qint64, gives true; ExecCommandValue throws when no row comes
    // back.
    return ExecCommandValue().toLongLong() != 0;
}
