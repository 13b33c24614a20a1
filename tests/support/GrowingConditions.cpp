#include "support/GrowingConditions.h"

#include <QStringList>

namespace {

// `depth` levels of a subselect in place of a table over the customer 1's name, each
// selecting `item` (over JMENO of the level below) as JMENO.
QString nested(int depth, const QString &item)
{
    QString from = QStringLiteral("(SELECT JMENO FROM tab_zakaznik WHERE ZAKAZNIK=1) a0");
    for (int level = 1; level <= depth; ++level)
        from = QStringLiteral("(SELECT %1 AS JMENO FROM %2) a%3").arg(item, from).arg(level);
    return QStringLiteral("WHERE ZAKAZNIK = (SELECT LENGTH(JMENO) FROM %1)\n").arg(from);
}

QString repeated(const QString &what, int times, const QString &between)
{
    return QStringList(times, what).join(between);
}

// `depth` levels of a test that repeats its left side (`test`: "BETWEEN 0 AND 1"), each
// testing the level below: (CASE WHEN (CASE WHEN ZAKAZNIK BETWEEN 0 AND 1 ...) BETWEEN ...).
QString repeating(int depth, const QString &test)
{
    QString value = QStringLiteral("ZAKAZNIK");
    for (int level = 0; level < depth; ++level)
        value = QStringLiteral("(CASE WHEN %1 %2 THEN 1 ELSE 0 END)").arg(value, test);
    return QStringLiteral("WHERE %1 = 1\n").arg(value);
}

} // namespace

QString DoublingCondition(int depth)
{
    return nested(depth, repeated(QStringLiteral("JMENO"), 4, QStringLiteral("||")));
}

const QList<GrowingCondition> &GrowingConditions()
{
    static const QList<GrowingCondition> shapes = {
        {QStringLiteral("doubling by ||"), DoublingCondition, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {QStringLiteral("doubling by COALESCE"),
         [](int depth) {
             return nested(depth, QStringLiteral("COALESCE(%1)").arg(repeated(QStringLiteral("JMENO"), 4, QStringLiteral(","))));
         },
         {5, 6, 10, 12}},
        {QStringLiteral("doubling by CASE"),
         [](int depth) { return nested(depth, QStringLiteral("CASE WHEN JMENO=JMENO THEN JMENO ELSE JMENO END")); },
         {5, 6, 10, 12}},
        {QStringLiteral("subselect in the select list"),
         [](int depth) {
             QString value = QStringLiteral("(SELECT JMENO FROM tab_zakaznik WHERE ZAKAZNIK=1)");
             for (int level = 0; level < depth; ++level)
                 value = QStringLiteral("(SELECT COALESCE(x.JMENO,x.JMENO,x.JMENO,x.JMENO) FROM "
                                        "(SELECT %1 AS JMENO FROM tab_nosic) x)")
                             .arg(value);
             return QStringLiteral("WHERE JMENO = %1\n").arg(value);
         },
         {3, 6, 10, 12}},
        {QStringLiteral("doubling through WITH"),
         [](int depth) {
             QStringList levels{QStringLiteral("a0 AS (SELECT JMENO FROM tab_zakaznik WHERE ZAKAZNIK=1)")};
             for (int level = 1; level <= depth; ++level)
                 levels << QStringLiteral("a%1 AS (SELECT %2 AS JMENO FROM a%3)")
                               .arg(level)
                               .arg(repeated(QStringLiteral("JMENO"), 4, QStringLiteral("||")))
                               .arg(level - 1);
             return QStringLiteral("WHERE ZAKAZNIK = (WITH %1 SELECT LENGTH(JMENO) FROM a%2)\n")
                 .arg(levels.join(QStringLiteral(", ")))
                 .arg(depth);
         },
         {3, 10, 12}},
        {QStringLiteral("BETWEEN inside BETWEEN"),
         [](int depth) { return repeating(depth, QStringLiteral("BETWEEN 0 AND 1")); }, {10, 20, 30}},
        {QStringLiteral("IN inside IN"),
         [](int depth) { return repeating(depth, QStringLiteral("IN (ZAKAZNIK, PUJCKY)")); }, {10, 20, 30}},
        {QStringLiteral("functions inside each other"),
         [](int depth) {
             return QStringLiteral("WHERE %1JMENO%2 = 'X'\n")
                 .arg(repeated(QStringLiteral("UPPER("), depth, {}), QString(depth, u')'));
         },
         {40, 400, 4000}},
        {QStringLiteral("many tables"),
         [](int count) {
             QStringList tables;
             for (int i = 0; i < count; ++i)
                 tables << QStringLiteral("tab_nosic n%1").arg(i);
             return QStringLiteral("WHERE EXISTS (SELECT 1 FROM %1)\n").arg(tables.join(QStringLiteral(", ")));
         },
         {9, 16, 30}},
        {QStringLiteral("long LIKE"),
         [](int length) {
             return QStringLiteral("WHERE '%1' LIKE '%%2b'\n").arg(QString(length, u'a'), QString(length / 2, u'a'));
         },
         {400, 4000, 40000}},
    };
    return shapes;
}

QString GrowingWhere(const QString &name, int size)
{
    for (const GrowingCondition &shape : GrowingConditions())
        if (shape.name == name)
            return shape.where(size);
    return {};
}
