#pragma once
#include <QHash>
#include <QSet>
#include <QString>

// What a condition a clerk types (the free filter) may read: the program's check of the
// text and the engines' walls behind it (the embedded engine's authorizer, the PostgreSQL
// reader role's grants) take it from here, so that all three allow the same.

// The shop's tables and the columns a clerk's condition may read, in upper case. Of the
// users' table only the numbers and names: its passwords and rights stay out.
const QHash<QString, QSet<QString>> &ClerkReadableColumns();
// The users' table, whose rows a clerk's condition never reads as a table of its own.
inline const QString ClerkUsersTable = QStringLiteral("TAB_UZIVATEL");
// The functions a clerk may call, in upper case; both engines have them and read them
// alike.
const QSet<QString> &ClerkFunctions();
// Beside them, the functions of the embedded engine's own that the statements of the lists
// call (in lower case, as the engine names them): its case-folding like() and fold().
const QSet<QString> &ListFunctions();
