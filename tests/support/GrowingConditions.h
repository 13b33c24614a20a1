#pragma once
#include <QList>
#include <QString>
#include <functional>

// Conditions a clerk could type that grow as the engines read and plan them, where neither
// the time limit nor Esc reaches: each shape as a function of its size, and the sizes it is
// tried at. The program's check refuses every one of them; the tests and bench_filter run
// some past the check.
struct GrowingCondition {
    QString name;
    std::function<QString(int size)> where;
    QList<int> sizes;
};

// A subselect in place of a table naming the one below four times, `size` deep, each level
// with || (the customer's name grows fourfold a level, as its expression does).
QString DoublingCondition(int depth);

// Every shape: the doubling by ||, by COALESCE and by CASE; a subselect in the select list
// of each level; the same through WITH; BETWEEN and IN inside each other (each repeats its
// left side); functions inside each other; many tables; a long LIKE.
const QList<GrowingCondition> &GrowingConditions();
// The shape of that name ("doubling by COALESCE").
QString GrowingWhere(const QString &name, int size);
