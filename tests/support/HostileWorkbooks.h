#pragma once
#include <QString>

// Workbooks made to cost a reader time and memory, for the import's tests and benchmark.
// A member may repeat one piece of XML millions of times: the piece is deflated once and its
// deflated bytes written again and again, so that a member inflating to gigabytes is written
// in a moment and never held or written inflated.

// The hostile workbooks. Each sheet's first row is a customer numbered 7 whose name (B1) is
// the workbook's subject where it has one, so that what is read whole imports.

// `count` shared texts of `length` letters "x" each (empty ones for 0), the name the first.
bool WriteSharedTexts(const QString &path, qint64 count, int length);
// One shared text of `length` letters "x", the name.
bool WriteLongText(const QString &path, qint64 length);
// A sheet of `bytes` inflated (blanks after its row), whose directory claims `claimed`
// bytes (-1: the truth).
bool WriteInflatingSheet(const QString &path, qint64 bytes, qint64 claimed = -1);
// A sheet whose row is followed by elements nested `depth` deep.
bool WriteDeepSheet(const QString &path, int depth);
// An .ods whose content declares a DTD and writes the name by its entity.
bool WriteOdsWithDtd(const QString &path);
// An .ods whose name is `blanks` blanks, written as runs of a thousand (<text:s text:c="1000"/>).
bool WriteOdsBlanks(const QString &path, int blanks);
// A sheet that takes long to read: empty rows written `rows` times after the customer's, then
// a cell of a type no workbook has, so that only a read stopped before its end is no refusal.
bool WriteLongRead(const QString &path, qint64 rows);
// A workbook at the reader's limits at once: `texts` shared texts of `length` letters, a
// sheet of `rows` rows of `columns` cells showing one of them after an empty first cell (so
// that nothing is imported), rows numbered 1 each when `rowOne` (every cell given again, out
// of order), and a comment of `comment` bytes at its end.
bool WriteFullWorkbook(const QString &path, qint64 texts, int length, qint64 rows, int columns, bool rowOne,
                       qint64 comment);
