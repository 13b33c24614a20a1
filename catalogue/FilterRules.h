#pragma once

#include <QByteArray>
#include <QString>

// The free filter: the WHERE part of a list typed as SQL, and the filter files that
// keep such texts.

// The bounds of a condition the program runs. Both engines copy parts of a condition while
// they read and plan it (a subselect's columns into every place that names them, the left
// side of BETWEEN and of IN into each comparison), where neither the time limit nor Esc
// reaches them; within these bounds no text makes that work grow past a small size, and no
// text it builds grows past a few kilobytes. (The embedded engine's parser takes about
// sixteen parentheses inside each other when each holds a subselect or a CASE.)
inline constexpr int FilterLongest = 4096;          // characters of the whole condition
inline constexpr int FilterDeepest = 16;            // parentheses inside each other
inline constexpr int FilterSubselectsDeepest = 8;   // subselects inside each other
inline constexpr int FilterTables = 8;              // tables and subselects read after FROM or JOIN
inline constexpr int FilterTextLongest = 128;       // characters of a text in apostrophes or a quoted name
inline constexpr int FilterNumberLongest = 20;      // characters of a number
inline constexpr int FilterConcatenations = 4;      // || operators
inline constexpr int FilterGrowth = 1000;           // words and values the engines' copies may add

// Why the program does not run a free filter's text; empty when it may run: the first word it
// does not run, or a bound above that it goes past. Allowed is one condition in the SQL both
// engines read alike, beginning with WHERE and with no other clause outside parentheses
// (ClerkColumns.h lists what it may read): '…' texts (a quote doubled inside, nothing
// escaped), numbers, the names of the shop's tables and columns (the users' passwords and
// rights excepted; the users' table is never read after FROM or JOIN), aliases the text gives
// its tables and subselects, a short list of keywords and functions, the operators = <> != < >
// <= >= + - * / % ||, parentheses, commas and the dot between a table and its column. Anything
// else outside a text (";", a comment, "::", "$", a schema, another function, UNION ...) is
// refused. Keywords and names are read without regard to letter case.
struct FilterRefusal {
    QString word;   // the first word it does not run
    QString reason; // or the bound the text goes past, as the warning's second line
    bool isEmpty() const { return word.isEmpty() && reason.isEmpty(); }
};
FilterRefusal RefusedFilter(const QString &where);

// The memo's text as a filter file: each of its lines ended by CR LF, in UTF-8.
QByteArray FilterFileBytes(const QString &memoText);
// A filter file as the memo's text: each of its lines ended by a line break (the
// WHERE part as the lists carry it). UTF-8, or Windows-1250 when the bytes are not
// UTF-8 (the files of the Windows desks).
QString FilterFileText(const QByteArray &bytes);
// The memo's text as the WHERE part the lists carry: each of its lines ended by a line
// break, so that a list's ORDER BY part, joined after it, stands on a line of its own even
// when the clerk's last line has no break.
QString FilterWherePart(const QString &memoText);

// The largest filter file the memo reads: a condition, not a document.
inline constexpr qint64 FilterFileLimit = 64 * 1024;
// Why `bytes` (read up to one byte past FilterFileLimit) are no filter file: too large,
// or not a text; empty when they are one.
QString FilterBytesRefusal(const QByteArray &bytes);
