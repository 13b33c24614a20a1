#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Workbooks made to cost a reader time and memory, for the import's tests and benchmark.
// A part may repeat one piece of XML millions of times: the piece is deflated once and its
// deflated bytes written again and again, so that a part inflating to gigabytes is written
// in a moment and never held or written inflated.

// A member of the archive: its head, its piece `repeats` times, its tail.
struct WorkbookPart {
    QString name;
    QByteArray head;
    QByteArray piece;
    qint64 repeats = 0;
    QByteArray tail;
    // The inflated size the archive's directory gives; -1 for the true one.
    qint64 claimedSize = -1;

    qint64 size() const { return head.size() + piece.size() * repeats + tail.size(); }
};

// Writes the parts into a new zip archive at `path`; false when it cannot be written.
bool WriteWorkbookParts(const QString &path, const QList<WorkbookPart> &parts);

// The parts of an .xlsx of one sheet, named xl/worksheets/sheet1.xml and xl/sharedStrings.xml
// whatever the given parts are called (a shared-text part without head is left out).
QList<WorkbookPart> XlsxParts(WorkbookPart sheet, WorkbookPart strings = {});
// The parts of an .ods whose content.xml is `content`.
QList<WorkbookPart> OdsParts(WorkbookPart content);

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
