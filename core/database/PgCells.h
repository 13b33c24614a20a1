#pragma once
#include <QVariant>

// PostgreSQL's cells read from the server's text in place, for the lists' reads: the
// program's list reads and the clerk reader's both take the common types so.

// The type numbers of the server's catalogue that the lists read.
enum PgType : unsigned int {
    PgBool = 16,
    PgInt8 = 20,
    PgInt2 = 21,
    PgInt4 = 23,
    PgText = 25,
    PgFloat4 = 700,
    PgFloat8 = 701,
    PgBpchar = 1042,
    PgVarchar = 1043,
    PgDate = 1082,
    PgTimestamp = 1114, // without time zone
    PgTimestampTz = 1184,
    PgNumeric = 1700,
};

// How the cells of a column of that type are read: in place, or left to the caller (the
// driver's conversion). A decimal stays its text (money read exactly); a timestamp of a
// column read as dates and times stays its text when plain, made a date and time when its
// cell is read.
enum class PgCell { Other, Text, Integer, Int64, Decimal, Boolean, Timestamp };
PgCell PgCellOf(unsigned int type, bool dateTime);

// A cell that is not null, read as its column's PgCell says; invalid when it is left to the
// caller (PgCell::Other, or a timestamp that is not plain).
QVariant PgCellValue(PgCell cell, const char *text, int length);
