// The spreadsheet exchange of customers and videos: the cell texts and conversions,
// the workbook files (our .xlsx read by another reader, .xlsx and .ods read by ours),
// export and import round trips, the import as one transaction (a bad row or a stop
// imports nothing), and the choice and progress windows with the import right.
#include "catalogue/CustomerStore.h"
#include "catalogue/ExchangeRules.h"
#include "catalogue/ExchangeStore.h"
#include "catalogue/UImportExport.h"
#include "catalogue/UImportExportProgress.h"
#include "catalogue/VideoStore.h"
#include "catalogue/Worksheet.h"
#include "core/RunGlobals.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/database/Lookups.h"
#include "core/database/DataSetRoutines.h"
#include "core/database/SqlDialect.h"
#include "core/database/SqlServer.h"
#include "support/DeskAnswers.h"
#include "support/LoggedInDesk.h"
#include "support/ModalAnswers.h"
#include "support/TestCommands.h"
#include "support/TestDatabase.h"
#include "support/DesktopLocale.h"
#include "support/TestFiles.h"
#include "support/HostileWorkbooks.h"

#include <QDateEdit>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>


namespace {

// The registration most rows here use. Because 1.2.2024 10:30 has a time of day, it exports as a
// date-and-time cell, while May6 at midnight exports with a date-only format.
const QDateTime Registered(QDate(2024, 2, 1), QTime(10, 30));

// Inserts one customer and derives the columns it is not given from its number, so expected cells
// can be written from the number alone. Number 1 gives phone 777000001, address "Žižkova 1", birth
// number 7001000001 and card AB1.
void addCustomer(qint64 number, const QString &name, const QVariant &registered, const QVariant &limit,
                 int lends, const QString &text)
{
    // The SetCommandParam calls bind named parameters to the command set here, and ExecCommand
    // runs it. The order is therefore fixed: SetCommand first, then the parameters, then the
    // execution.
    SetCommand(QStringLiteral(
        "INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO,TELEFON,ADRESA1,ADRESA2,RC,OP,REGISTRACE,OMEZENI,PUJCKY,TEXT) "
        "VALUES (:ZAKAZNIK,:JMENO,:TELEFON,:ADRESA1,:ADRESA2,:RC,:OP,:REGISTRACE,:OMEZENI,:PUJCKY,:TEXT)"));
    SetCommandParam(QStringLiteral("ZAKAZNIK"), number);
    SetCommandParam(QStringLiteral("JMENO"), name);
    // Pads the number to six digits with zeros after "777". Customer 3 gets "777000003", the text
    // CustomerCells expects.
    SetCommandParam(QStringLiteral("TELEFON"), QStringLiteral("777%1").arg(number, 6, 10, QLatin1Char('0')));
    SetCommandParam(QStringLiteral("ADRESA1"), QStringLiteral("Žižkova %1").arg(number));
    SetCommandParam(QStringLiteral("ADRESA2"), QStringLiteral("Ústí nad Labem"));
    // Pads the number to five digits after "70010". Customer 2 gets "7001000002".
    SetCommandParam(QStringLiteral("RC"), QStringLiteral("70010%1").arg(number, 5, 10, QLatin1Char('0')));
    SetCommandParam(QStringLiteral("OP"), QStringLiteral("AB%1").arg(number));
    // registered and limit are QVariants so a caller can pass a null one and store no registration
    // or no restriction.
    SetCommandParam(QStringLiteral("REGISTRACE"), registered);
    SetCommandParam(QStringLiteral("OMEZENI"), limit);
    SetCommandParam(QStringLiteral("PUJCKY"), lends);
    SetCommandParam(QStringLiteral("TEXT"), text);
    ExecCommand();
}

// Four customers: Czech names (so that Czech order differs from code order), a date
// at midnight, no date, no restriction, an empty note.
void addCustomers()
{
    // Limit 3 exports as "+", and the note gives the round trip a filled text column to check.
    addCustomer(1, QStringLiteral("Čapek Karel"), Registered, 3, 12, QStringLiteral("Věrný zákazník"));
    // A midnight registration exports as a date cell with no time. The null restriction and the
    // empty note both export as empty cells.
    addCustomer(2, QStringLiteral("Řehoř Ďábelský"), QDateTime(QDate(2023, 5, 6), QTime(0, 0)), QVariant(), 0,
                QStringLiteral(""));
    // No registration at all, and limit 0, which exports as "!".
    addCustomer(3, QStringLiteral("Novák"), QVariant(), 0, 1, QStringLiteral("Dluží"));
    // "Adam" would sort first by name. openSortedCustomers filters customer 4 out, so the exported
    // list has three rows.
    addCustomer(4, QStringLiteral("Adam"), Registered, 2, 0, QStringLiteral(""));
}

// Inserts a genre and returns its generated ID_ZAMERENI. addVideo needs that id for the video's
// ZAMERENI.
int addDirection(const QString &name)
{
    SetCommand(QStringLiteral("INSERT INTO tab_zamereni (ZAMERENI) VALUES (:ZAMERENI) RETURNING ID_ZAMERENI"));
    SetCommandParam(QStringLiteral("ZAMERENI"), name);
    return ExecCommandValue().toInt();
}

// The medium is given by name and found in tab_nosic by a subselect. A name missing from tab_nosic
// makes the subselect yield NULL.
void addVideo(qint64 number, const QString &title, int direction, const QString &medium, const QString &price)
{
    SetCommand(QStringLiteral("INSERT INTO tab_video (VIDEO,TITUL,ZAMERENI,NOSIC,CENA,REGISTRACE,VYPUJCENA) "
                              "VALUES (:VIDEO,:TITUL,:ZAMERENI,(SELECT ID_NOSIC FROM tab_nosic WHERE NOSIC=:NOSIC),"
                              ":CENA,:REGISTRACE,:VYPUJCENA)"));
    SetCommandParam(QStringLiteral("VIDEO"), number);
    SetCommandParam(QStringLiteral("TITUL"), title);
    SetCommandParam(QStringLiteral("ZAMERENI"), direction);
    SetCommandParam(QStringLiteral("NOSIC"), medium);
    // The price is built from its decimal text through Money::fromString rather than from a
    // double. "44.35" therefore arrives with exactly its halers.
    SetCommandParam(QStringLiteral("CENA"), QVariant::fromValue(Money::fromString(price)));
    SetCommandParam(QStringLiteral("REGISTRACE"), Registered);
    // The lend count is twice the number, so videos 1, 2 and 3 get 2, 4 and 6. videoRoundTrip's
    // expected openpyxl cells hold these values.
    SetCommandParam(QStringLiteral("VYPUJCENA"), int(number) * 2);
    ExecCommand();
}

void addVideos()
{
    // Genres must exist before videos refer to them by id. The import tests also resolve "Komedie"
    // and "Drama" by these names.
    const int comedy = addDirection(QStringLiteral("Komedie"));
    const int drama = addDirection(QStringLiteral("Drama"));
    // A price of 44.35 has no exact double. Its round trip therefore shows whether halers survive
    // export and import.
    addVideo(1, QStringLiteral("Pelíšky"), comedy, QStringLiteral("DVD"), QStringLiteral("44.35"));
    addVideo(2, QStringLiteral("Obecná škola"), drama, QStringLiteral("VHS"), QStringLiteral("1234.5"));
}

// The sheet's rows as lists of cell values, up to `columns`.
QList<QVariantList> sheetValues(const Worksheet &sheet, int rows, int columns)
{
    // Rows and columns count from 1, as Worksheet::cell does. A cell never set comes back null, as
    // memorySheet shows for a sheet in memory.
    QList<QVariantList> out;
    for (int r = 1; r <= rows; ++r) {
        QVariantList cells;
        for (int c = 1; c <= columns; ++c)
            cells << sheet.cell(r, c);
        out << cells;
    }
    return out;
}

// A midnight date, which exports with a date-only format.
const QDateTime May6(QDate(2023, 5, 6), QTime(0, 0));

// The filtered and sorted customer list as its cells: numbers, dates and texts.
const QList<QVariantList> CustomerCells = {
    {1.0, "Čapek Karel", "777000001", "Žižkova 1", "Ústí nad Labem", "7001000001", "AB1", Registered, "+", 12.0,
     "Věrný zákazník"},
    {3.0, "Novák", "777000003", "Žižkova 3", "Ústí nad Labem", "7001000003", "AB3", QVariant(), "!", 1.0, "Dluží"},
    {2.0, "Řehoř Ďábelský", "777000002", "Žižkova 2", "Ústí nad Labem", "7001000002", "AB2", May6, QVariant(), 0.0,
     QVariant()},
};

// The first sheet of a workbook as openpyxl reads it: per cell "kind|value|number format",
// the kind d for a date, n for a number, s for a text.
QList<QStringList> OpenpyxlCells(const QString &path);

// The customer list of the page, filtered (not customer 4) and sorted by name in Czech order.
void openSortedCustomers(BrowseQuery &list)
{
    // Starts from the page's own list SQL, so the export sees the same columns and order of
    // columns the page shows.
    list.setSql(CustomerListSql());
    QStringList lines = list.sql();
    // Replaces the SQL's last line with an ORDER BY in the dialect's text order. In Czech order Č
    // sorts after C and Ř after R, so the rows come Čapek (1), Novák (3), Řehoř (2), not 1, 2, 3.
    lines.last() = QStringLiteral("ORDER BY ") + CurrentServer()->dialect().textOrder(QStringLiteral("JMENO"));
    list.setSql(lines);
    // Keeps customers 1 to 3. customerRoundTrip's removeLast depends on customer 4 being the only
    // one left out.
    SetQueryWhere(list, QStringLiteral("WHERE tab_zakaznik.ZAKAZNIK<=3\n"));
}

// Three good customer rows, numbers 11 to 13.
void fillCustomerSheet(MemoryWorksheet &sheet)
{
    for (int r = 1; r <= 3; ++r) {
        sheet.setCell(r, 1, QString::number(10 + r));
        sheet.setCell(r, 2, QStringLiteral("Zákazník %1").arg(r));
        // Texts as a clerk types them. The registration uses the exported date form, limit "-"
        // converts to 2, and lends equal the row number.
        sheet.setCell(r, 8, QStringLiteral("1.2.2024 10:30:00"));
        sheet.setCell(r, 9, QStringLiteral("-"));
        sheet.setCell(r, 10, QString::number(r));
    }
}

// Three good video rows, numbers 11 to 13.
void fillVideoSheet(MemoryWorksheet &sheet)
{
    for (int r = 1; r <= 3; ++r) {
        // Fills columns 1 to 5: key, title, genre, medium and price. The genre must already be in
        // tab_zamereni, so callers first add "Drama" through addVideos or addDirection.
        sheet.setCell(r, 1, QString::number(10 + r));
        sheet.setCell(r, 2, QStringLiteral("Titul %1").arg(r));
        sheet.setCell(r, 3, QStringLiteral("Drama"));
        sheet.setCell(r, 4, QStringLiteral("DVD"));
        // The price is Czech text with a decimal comma, 99.50 crowns.
        sheet.setCell(r, 5, QStringLiteral("99,50"));
    }
}

// The three good rows of the table's sheet with `cell` in row 2's `column`.
MemoryWorksheet sheetWithCell(ExchangeTable table, int column, const QVariant &cell)
{
    // The three rows are built good first. The single cell set below then makes row 2 the only
    // wrong one, between two good rows.
    MemoryWorksheet sheet;
    if (table == ExchangeTable::Customers)
        fillCustomerSheet(sheet);
    else
        fillVideoSheet(sheet);
    // setValue replaces the filled cell and takes any QVariant, so a test can put a double, a
    // QDateTime or a CellProblem in place of the text.
    sheet.setValue(2, column, cell);
    return sheet;
}

// Imports the sheet, which must fail at row 2 for `why` and leave the table as it was;
// what went otherwise, or the empty text.
QString refusalMismatch(const Worksheet &sheet, ExchangeTable table, ImportMode mode, const QString &why)
{
    // The table name is chosen only to snapshot the rows; the import itself is told the table by
    // `table`.
    const QString name = table == ExchangeTable::Customers ? "tab_zakaznik" : "tab_video";
    // Rows before the import. Comparing them afterwards shows that nothing stayed, including the
    // deletion Replace mode would make.
    const QStringList before = TableRows(name);
    // The progress callback always goes on, so only the bad cell can end the import.
    const ExchangeResult result = ImportSheet(sheet, table, mode, [](int) { return true; });
    // All three must match: the Failed outcome, row 2 counted from 1, and the exact reason text.
    // Otherwise the message tells what came instead.
    if (result.outcome != ExchangeResult::Failed || result.failedRow != 2 || result.why != why)
        return QStringLiteral("expected row 2 to fail for „%1“, got outcome %2 at row %3: „%4“")
            .arg(why).arg(result.outcome).arg(result.failedRow).arg(result.why);
    // The reason alone is not enough. A failure still has to leave the table row for row as
    // before.
    if (TableRows(name) != before)
        return QStringLiteral("the failed import for „%1“ changed %2").arg(why, name);
    // The empty text means the refusal went as expected.
    return {};
}

// Runs the Debian python3 with the script; false when it fails.
bool runPython(const QString &script, const QStringList &arguments, QByteArray *output = nullptr)
{
    // The process is local and waitForFinished blocks this thread until Python exits or the wait
    // runs out.
    QProcess python;
    // The script goes in with -c. The arguments follow it, so the script reads them as sys.argv[1]
    // onward.
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    // Waits up to 30 seconds. A timeout, a crash or a nonzero exit code all count as failure, and
    // the standard error is logged so the failing test shows the Python error.
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        qWarning("python: %s", python.readAllStandardError().constData());
        return false;
    }
    // The output is written only on success; on failure the caller's buffer keeps what it held.
    if (output)
        *output = python.readAllStandardOutput();
    return true;
}

QList<QStringList> OpenpyxlCells(const QString &path)
{
    // Runs openpyxl in a separate Python process and reads its answer as JSON. Python's failure
    // gives an empty list, so a comparison with expected cells then fails.
    QByteArray json;
    // Python's print adds a newline, which QJsonDocument::fromJson does not mind.
    if (!runPython(QStringLiteral(
            "import json, sys, openpyxl\n"
            "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
            "def cell(c):\n"
            "    kind = 'd' if c.is_date else c.data_type\n"
            "    return '%s|%s|%s' % (kind, '' if c.value is None else c.value, c.number_format)\n"
            "print(json.dumps([[cell(c) for c in row] for row in sheet.iter_rows()]))\n"), {path}, &json))
        return {};
    QList<QStringList> rows;
    // Each JSON row becomes one list of "kind|value|format" strings. Output that does not parse as
    // a JSON array gives no rows.
    for (const QJsonValue &row : QJsonDocument::fromJson(json).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

// Workbooks other programs write, made once per run into a folder of their own: by openpyxl
// (texts as inline strings, parts named from the archive's root, a formula saved without its
// value, an error value), .ods files whose cells are kept as LibreOffice keeps them (formulas
// with the values they were saved with, error values, notes, spaces, repeated rows), and
// workbooks of ours with a part taken out or a reference broken.
const char *const WorkbookMaker = R"PY(
import sys, re, datetime, zipfile, openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904
out = sys.argv[1]
def path(name): return out + '/' + name

def sheet(rows, name, epoch=None, formats={}):
    book = openpyxl.Workbook(); ws = book.active
    for row in rows: ws.append(row)
    for row in ws.iter_rows():
        for c in row:
            if isinstance(c.value, datetime.datetime): c.number_format = 'd.m.yyyy h:mm'
    for ref, fmt in formats.items(): ws[ref].number_format = fmt
    if epoch: book.epoch = epoch
    book.save(path(name))

when = datetime.datetime(2024, 2, 1, 10, 30)
good = [7, 'Čapek Karel', '777123456', 'Žižkova 1', 'Praha', '7001011234', 'AB1', when, '+', 12, 'Věrný']
sheet([good, [8, 'Řehoř', None, None, None, None, None, datetime.datetime(1900, 1, 1), '-', 0],
       [9, 'Adam', None, None, None, None, None, datetime.datetime(1900, 2, 28, 8, 0), '$', 1]], 'openpyxl.xlsx')
sheet([good], 'epoch1904.xlsx', CALENDAR_MAC_1904)
sheet([good, [8, '=A1&"x"']], 'formula.xlsx')
sheet([good, ['#DIV/0!', 'Řehoř']], 'error.xlsx')
sheet([good, ['abc', 'Řehoř']], 'textkey.xlsx')
sheet([good, [8, 'Řehoř', None, None, None, None, None, 1e9]], 'bigdate.xlsx', formats={'H2': 'd.m.yyyy'})
sheet([good, [8, 'Řehoř', None, None, None, None, None, 60]], 'leapday.xlsx', formats={'H2': 'd.m.yyyy'})

def rewrite(source, name, change, compression=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path(source)) as zin, zipfile.ZipFile(path(name), 'w') as zout:
        for item in zin.infolist():
            data = change(item.filename, zin.read(item.filename))
            item.compress_type = compression
            if data is not None: zout.writestr(item, data)

def rich(name, data):
    if name != 'xl/worksheets/sheet1.xml': return data
    return re.sub(rb'(<c r="B1" t="inlineStr">)<is><t>[^<]*</t></is>',
                  '\\1<is><r><t>Čapek </t></r><r><rPr><b/></rPr><t>Karel</t></r><rPh sb="0" eb="1"><t>チャ</t></rPh></is>'.encode(), data)
rewrite('openpyxl.xlsx', 'rich.xlsx', rich)
# a text formula (t="str") kept without its value
rewrite('formula.xlsx', 'textformula.xlsx', lambda name, data: data.replace(b'<c r="B2"><f>', b'<c r="B2" t="str"><f>')
        .replace(b'<v></v>', b'') if name == 'xl/worksheets/sheet1.xml' else data)
# a sheet whose bytes no longer match its check sum
rewrite('openpyxl.xlsx', 'crc.xlsx', lambda name, data: data, zipfile.ZIP_STORED)
with open(path('crc.xlsx'), 'r+b') as f:
    data = f.read(); f.seek(0); f.write(data.replace(b'Karel', b'Karla', 1))
# hostile sheets: a DTD whose entities would grow to a billion letters, a comment of 20 MiB
def laughs(name, data):
    if name != 'xl/worksheets/sheet1.xml': return data
    entities = ''.join('<!ENTITY %s "%s">' % (chr(98 + i), ('&%s;' % chr(97 + i)) * 10) for i in range(8))
    return ('<!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa">%s]>' % entities).encode() + data.replace(b'<v>', b'<v>&i;', 1)
rewrite('openpyxl.xlsx', 'entities.xlsx', laughs)
rewrite('openpyxl.xlsx', 'longmarkup.xlsx', lambda name, data: data.replace(b'<sheetData>', b'<!--' + b'x' * (20 << 20)
        + b'--><sheetData>', 1) if name == 'xl/worksheets/sheet1.xml' else data)
rewrite('ours.xlsx', 'nostrings.xlsx', lambda name, data: None if name == 'xl/sharedStrings.xml' else data)
rewrite('ours.xlsx', 'nosheet.xlsx', lambda name, data: None if name == 'xl/worksheets/sheet1.xml' else data)
rewrite('ours.xlsx', 'badindex.xlsx', lambda name, data: re.sub(rb'(<c r="B2"[^>]*><v>)\d+', rb'\g<1>99', data)
        if name == 'xl/worksheets/sheet1.xml' else data)

def cell(value_type, value='', shown='', formula=None, extra=''):
    f = ' table:formula="of:%s"' % formula.replace('"', '&quot;') if formula else ''
    v = ' office:value-type="%s"%s calcext:value-type="%s"' % (value_type, value, value_type) if value_type else ''
    return '<table:table-cell%s%s%s><text:p>%s</text:p></table:table-cell>' % (f, v, extra, shown)
def num(n, formula=None): return cell('float', ' office:value="%s"' % n, n, formula)
def text(t): return cell('string', '', t)
def date(d, shown, formula=None): return cell('date', ' office:date-value="%s"' % d, shown, formula)
error = ('<table:table-cell table:formula="of:=1/0" office:value-type="string" office:string-value=""'
         ' calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell>')
no_value = '<table:table-cell table:formula="of:=[.A1]+1"/>'
customer = [num(7),
    '<table:table-cell table:formula="of:=CONCATENATE(&quot;Čapek&quot;;&quot; Karel&quot;)" office:value-type="string"'
    ' office:string-value="Čapek Karel" calcext:value-type="string"><text:p>Čapek Karel</text:p></table:table-cell>',
    text('777123456'),
    '<table:table-cell office:value-type="string" calcext:value-type="string"><text:p>'
    '<text:span text:style-name="T1">Žižkova</text:span><text:s/>1</text:p></table:table-cell>',
    '<table:table-cell office:value-type="string" calcext:value-type="string"><office:annotation>'
    '<text:p>poznámka</text:p></office:annotation><text:p>Praha</text:p></table:table-cell>',
    text('7001011234'), text('AB1'),
    date('2024-02-01T10:30:00', '01.02.2024 10:30', '=DATE(2024;2;1)+TIME(10;30;0)'), text('+'),
    num(12, '=6*2'), text('Věrný')]
second = [num(8), text('Řehoř')] + ['<table:table-cell table:number-columns-repeated="5"/>'] + \
         [date('1900-01-01', '01.01.1900'), text('-'), num(0)]
def ods(name, rows):
    body = ''.join('<table:table-row>%s<table:table-cell table:number-columns-repeated="1013"/></table:table-row>'
                   % ''.join(r) for r in rows)
    content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content'
        ' xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
        ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"'
        ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"'
        ' xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0"'
        ' office:version="1.3"><office:body><office:spreadsheet><table:table table:name="List1">'
        '<table:table-column table:number-columns-repeated="1024"/>' + body +
        '<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="1024"/>'
        '</table:table-row></table:table><table:table table:name="List2"><table:table-row>' + num(99) +
        '</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>')
    manifest = ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest'
        ' xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
        '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
        '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>')
    with zipfile.ZipFile(path(name), 'w') as z:
        z.writestr('mimetype', 'application/vnd.oasis.opendocument.spreadsheet')
        z.writestr('META-INF/manifest.xml', manifest, zipfile.ZIP_DEFLATED)
        z.writestr('content.xml', content, zipfile.ZIP_DEFLATED)
ods('customers.ods', [customer, second])
ods('error.ods', [customer, second[:5] + [error]])
ods('novalue.ods', [customer, [no_value, text('Řehoř')]])
price = lambda n: cell('currency', ' office:currency="CZK" office:value="%s"' % n, n + ' Kč')
video = lambda key, title, genre, medium, cost, lends: [num(key),
    '<table:table-cell table:formula="of:=&quot;%s&quot;" office:value-type="string" office:string-value="%s"'
    ' calcext:value-type="string"><text:p>%s</text:p></table:table-cell>' % (title, title, title),
    text(genre), text(medium), cost, date('2024-02-01T10:30:00', '01.02.2024 10:30'), num(lends)]
ods('videos.ods', [video(21, 'Pelíšky', 'Komedie', 'DVD', price('44.35'), 2),
                   video(22, 'Obecná škola', 'Drama', 'VHS', num('1234.5'), 4)])
)PY";

// The folder of those workbooks, made at the first call.
QString Workbook(const char *name);


QString Workbook(const char *name)
{
    // One folder for the whole run. All calls share it and the workbooks in it, and the
    // QTemporaryDir removes it at program exit.
    static QTemporaryDir folder;
    // A static initialized by a lambda, so the making runs once, at the first call. Every later
    // call only builds a path.
    static bool made = [] {
        // Ours: two customers whose names are shared texts.
        XlsxWorksheet ours(folder.filePath(QStringLiteral("ours.xlsx")));
        // Two rows: keys 11 and 12 as numbers, names as texts. The names go to the table of shared
        // texts, which nostrings.xlsx leaves out and badindex.xlsx points past with index 99.
        for (int r = 1; r <= 2; ++r) {
            ours.setCell(r, 1, double(10 + r));
            ours.setCell(r, 2, QStringLiteral("Zákazník %1").arg(r));
        }
        ours.save();
        return runPython(QString::fromUtf8(WorkbookMaker), {folder.path()});
    }();
    // A failure only warns. The tests that then open a missing workbook fail with the reader's own
    // error.
    if (!made)
        qWarning("The workbooks of other programs could not be made");
    // The path is returned whether or not the making succeeded.
    return folder.filePath(QString::fromLatin1(name));
}

// Hostile workbooks, made once per run into a folder of their own: each just beyond one of
// the reader's limits, or damaged, but for "longest.xlsx", whose name is as long as a cell's
// text may be, and "longread.xlsx", which takes seconds to read.
QString HostileWorkbook(const char *name)
{
    namespace Limits = WorkbookLimits;
    // A folder apart from Workbook's, with its own lifetime to the end of the run.
    static QTemporaryDir folder;
    // The lambda captures nothing because folder is static and visible to it as it stands.
    const auto path = [](const char *file) { return folder.filePath(QString::fromLatin1(file)); };
    // The && chain stops at the first writer that fails and leaves the later files unmade; made is
    // computed once. Limits::TextsLength / Limits::TextLength + 1 texts, each TextLength long,
    // together pass TextsLength by less than one text.
    static bool made = WriteSharedTexts(path("longest.xlsx"), 1, Limits::TextLength)
                       && WriteSharedTexts(path("emptytexts.xlsx"), Limits::SharedTexts + 1, 0)
                       && WriteLongText(path("longtext.xlsx"), Limits::TextLength + 1)
                       && WriteSharedTexts(path("alltexts.xlsx"), Limits::TextsLength / Limits::TextLength + 1,
                                           Limits::TextLength)
                       && WriteOdsBlanks(path("blanks.ods"), Limits::TextLength + 1)
                       && WriteInflatingSheet(path("gigabytes.xlsx"), 5'000'000'000)
                       && WriteInflatingSheet(path("lying.xlsx"), 5'000'000'000, 100'000)
                       && WriteDeepSheet(path("deep.xlsx"), 1001)
                       && WriteOdsWithDtd(path("dtd.ods"))
                       && WriteLongRead(path("longread.xlsx"), 30'000'000);
    // As in Workbook, only a warning; a missing file then fails the test that asks for it.
    if (!made)
        qWarning("The hostile workbooks could not be made");
    return path(name);
}

// The values of the sheet XML of an .xlsx workbook: numbers, shared-text indices.
QStringList SheetXmlValues(const QString &path)
{
    QByteArray out;
    // Reads xl/worksheets/sheet1.xml out of the archive in Python and prints each <v> element's
    // content on its own line. Python's failure gives an empty list.
    if (!runPython(QStringLiteral("import sys, re, zipfile\n"
                                  "xml = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()\n"
                                  "print('\\n'.join(re.findall(r'<v>([^<]*)</v>', xml)))\n"),
                   {path}, &out))
        return {};
    // SkipEmptyParts drops the empty part after the last newline.
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Imports the workbook through the windows as the clerk does, on a list of the table,
// adding or replacing; the window that told how it went. `during` sees the progress window
// first.
ShownWindow ImportThroughWindows(const QString &path, ExchangeTable table, ImportMode mode,
                                 std::function<void(QDialog *)> during = {})
{
    BrowseQuery list;
    // The list runs the page's SQL for the table, so the window has an open list to refresh after
    // the import.
    list.setSql(table == ExchangeTable::Customers ? CustomerListSql() : VideoListSql());
    list.open();
    // The window works on `list`. It must outlive the click below, and it does, because both are
    // locals of this function.
    TFormImportExport exchange(table, list);
    exchange.show();
    (mode == ImportMode::Replace ? exchange.RadioButtonImportDelete : exchange.RadioButtonImportAdd)->setChecked(true);
    // The answers go to the modal windows in the order they open. The file dialog gets the path,
    // the progress window runs with `during` attached, and the closing message is accepted.
    ModalAnswers answers({ChooseFile(path), RunProgress(std::move(during)), Accept()});
    // The click returns only after the whole import and all its modal windows are done.
    QTest::mouseClick(exchange.ButtonStart, Qt::LeftButton);
    // value(1) rather than at(1): when fewer windows showed, it gives an empty ShownWindow, and
    // the caller's text comparison fails instead of the test crashing.
    return answers.shown().value(1);
}

// The progress window's stop pressed as soon as it shows its first caption.
void AbortAtOnce(QDialog *dialog)
{
    // The dialog is the connection's context, so the connection ends with the dialog. Each caption
    // change clicks the stop, the first one as soon as the work begins.
    QObject::connect(dialog, &QWidget::windowTitleChanged, dialog, [dialog] {
        dialog->findChild<QPushButton *>(QStringLiteral("ButtonAbort"))->click();
    });
}

// A progress callback that never stops, for runs that must reach their end.
const ExchangeProgress NoStop = [](int) { return true; };

// A workbook as a spreadsheet types it: a number, two dates of date formats, money of a
// currency format, a boolean and a formula in the first sheet; a second sheet.
bool WriteTypedWorkbook(const QString &path)
{
    // libxlsxwriter writes the file only at workbook_close. Its rows and columns count from 0, so
    // (0, 0) here is the reader's cell (1, 1).
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Zákazníci");
    lxw_format *dateTime = workbook_add_format(book);
    // The date-and-time format for the registration in cell (1, 2).
    format_set_num_format(dateTime, "d.m.yyyy h:mm");
    lxw_format *date = workbook_add_format(book);
    // A built-in format chosen by index, for the midnight date in cell (1, 3).
    format_set_num_format_index(date, 14);
    lxw_format *money = workbook_add_format(book);
    // A currency format with the crown sign. The reader must still give the plain number 44.35 for
    // cell (1, 4).
    format_set_num_format(money, "#,##0.00\\ \"Kč\"");
    // The fields are year, month, day, hour, minute and second.
    lxw_datetime registered = {2024, 2, 1, 10, 30, 0};
    lxw_datetime midnight = {2023, 5, 6, 0, 0, 0};
    worksheet_write_number(sheet, 0, 0, 42, nullptr);
    worksheet_write_datetime(sheet, 0, 1, &registered, dateTime);
    worksheet_write_datetime(sheet, 0, 2, &midnight, date);
    worksheet_write_number(sheet, 0, 3, 44.35, money);
    // A true boolean, read back as QVariant(true).
    worksheet_write_boolean(sheet, 0, 4, 1, nullptr);
    // A formula saved with its result 43. The reader takes that saved value, which workbookFiles
    // expects as 43.0.
    worksheet_write_formula_num(sheet, 0, 5, "=A1+1", nullptr, 43);
    // A second sheet whose cell (1, 0) is the reader's (2, 1). workbookFiles expects that cell
    // empty, because only the first sheet is read.
    lxw_worksheet *second = workbook_add_worksheet(book, "Druhý");
    worksheet_write_string(second, 1, 0, "jiný", nullptr);
    // Succeeds only when workbook_close reports LXW_NO_ERROR, so a workbook that was not written
    // fails the test's QVERIFY.
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace

// The import and export tests. Each private slot is a test, and a slot named with _data feeds rows
// to the slot of the same name without it. The engine tests take their database engine from those
// rows.
class TestImportExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Numbers and dates go as number and date cells with their formats, texts as texts
    // whatever they hold; what a cell cannot hold exactly goes as the desk's text.
    void exportCells_data()
    {
        // FieldKind and CellFormat travel through the data rows as ints and are cast back in
        // exportCells.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<int>("format");
        // One row: the field's kind and value, the cell value expected, and the cell's format.
        const auto row = [](const char *tag, FieldKind kind, const QVariant &value, const QVariant &cell,
                            CellFormat format) {
            QTest::newRow(tag) << int(kind) << value << cell << int(format);
        };
        const auto money = [](const char *text) { return QVariant::fromValue(Money::fromString(text)); };
        // Numbers get the Digits13 format. customerRoundTrip shows it to openpyxl as
        // "0000000000000", thirteen digits with leading zeros.
        row("number", FieldKind::Int64, qint64(42), 42.0, CellFormat::Digits13);
        row("negative number", FieldKind::Int64, qint64(-42), -42.0, CellFormat::Digits13);
        // 9999999999999 is below 2^53, so a double holds it exactly and it can go as a number.
        row("highest number", FieldKind::Int64, qint64(9999999999999), 9999999999999.0, CellFormat::Digits13);
        // The largest qint64 is above 2^53, where a double would round it. It goes as text with
        // General.
        row("number beyond a double", FieldKind::Int64, qint64(9223372036854775807), "9223372036854775807",
            CellFormat::General);
        // Counts of the Integer kind get General, not the 13-digit format.
        row("count", FieldKind::Integer, 7, 7.0, CellFormat::General);
        row("money", FieldKind::Money, money("1234.5"), 1234.5, CellFormat::Money);
        row("money of halers", FieldKind::Money, money("44.35"), 44.35, CellFormat::Money);
        // The smallest step money has, one ten-thousandth, kept with its sign.
        row("money of ten-thousandths", FieldKind::Money, money("-0.0001"), -0.0001, CellFormat::Money);
        row("date and time", FieldKind::DateTime, Registered, Registered, CellFormat::DateTime);
        // A time of exactly midnight picks the Date format instead of DateTime.
        row("midnight", FieldKind::DateTime, May6, May6, CellFormat::Date);
        // 1.3.1900 at midnight still goes as a date cell.
        row("first day", FieldKind::DateTime, QDateTime(QDate(1900, 3, 1), QTime(0, 0)),
            QDateTime(QDate(1900, 3, 1), QTime(0, 0)), CellFormat::Date);
        // 28.2.1900 goes as the desk's text instead. The 1900 date system counts a day 29.2.1900
        // that never was (leapday.xlsx holds it as day 60), so day numbers before March are left
        // out.
        row("before March 1900", FieldKind::DateTime, QDateTime(QDate(1900, 2, 28), QTime(8, 0)),
            "28.2.1900 8:00:00", CellFormat::General);
        row("digits text", FieldKind::Text, "7001011234", "7001011234", CellFormat::General);
        row("Czech text", FieldKind::Text, "Čapek", "Čapek", CellFormat::General);
        // A typed null gives an invalid cell, that is an empty one, with General.
        row("null", FieldKind::Int64, QVariant(QMetaType::fromType<qint64>()), QVariant(), CellFormat::General);
    }
    void exportCells()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(QVariant, cell);
        QFETCH(int, format);
        // Exports the value as the given kind. The result carries the cell value and the chosen
        // format.
        const ExportCell exported = ExportCellOf(value, FieldKind(kind));
        QCOMPARE(exported.value, cell);
        // typeId is compared as well, since comparing the values alone need not tell 42.0 from
        // qint64 42 or from the text "42".
        QCOMPARE(exported.value.typeId(), cell.typeId());
        QCOMPARE(int(exported.format), format);
    }

    void cellConversions_data()
    {
        QTest::addColumn<QString>("conversion");
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QVariant>("expected"); // invalid: the cell is refused
        // An invalid QVariant in the expected column means the conversion must throw ECellError.
        const QVariant refused;
        // An empty integer cell counts as 0.
        QTest::newRow("integer empty") << "integer" << QVariant() << QVariant(0);
        // Rounding is half to even: 98.5 gives 98 and 99.5 gives 100.
        QTest::newRow("integer half down to even") << "integer" << QVariant(98.5) << QVariant(98);
        QTest::newRow("integer half up to even") << "integer" << QVariant(99.5) << QVariant(100);
        // "1 234,50" is read with Czech grouping and comma as 1234.5, which rounds to even, 1234.
        QTest::newRow("integer Czech text") << "integer" << QVariant("1 234,50") << QVariant(1234);
        QTest::newRow("integer price") << "integer" << QVariant("44,35") << QVariant(44);
        QTest::newRow("integer not a number") << "integer" << QVariant("12 kusů") << refused;
        // 3e9 is beyond a 32-bit int, so the cell is refused rather than wrapped.
        QTest::newRow("integer out of range") << "integer" << QVariant(3e9) << refused;
        // A key may carry the leading zeros its 13-digit format shows, and it becomes qint64 42.
        QTest::newRow("key text") << "key" << QVariant("0000000000042") << QVariant(qint64(42));
        QTest::newRow("key number") << "key" << QVariant(42.0) << QVariant(qint64(42));
        // A key must be whole. 42.5, a word and an exponent form are refused, while a leading "+"
        // is taken.
        QTest::newRow("key fraction") << "key" << QVariant(42.5) << refused;
        QTest::newRow("key word") << "key" << QVariant("abc") << refused;
        QTest::newRow("key with a sign") << "key" << QVariant("+42") << QVariant(qint64(42));
        QTest::newRow("key exponent") << "key" << QVariant("4e2") << refused;
        // An empty price is zero. Prices are compared through toSqlText, which writes four
        // decimals.
        QTest::newRow("price empty") << "price" << QVariant() << QVariant("0.0000");
        QTest::newRow("price Czech text") << "price" << QVariant("1 234,50") << QVariant("1234.5000");
        QTest::newRow("price number") << "price" << QVariant(22.5) << QVariant("22.5000");
        // The double nearest 44.35 is not exact, yet the price comes out 44.3500.
        QTest::newRow("price near a double") << "price" << QVariant(44.35) << QVariant("44.3500");
        QTest::newRow("price ten-thousandths") << "price" << QVariant("0,0001") << QVariant("0.0001");
        // Five decimals are refused as text and as a number alike. 0.00001 is not cut to 0.0000.
        QTest::newRow("price five decimals") << "price" << QVariant("0,00001") << refused;
        QTest::newRow("price five decimals number") << "price" << QVariant(0.00001) << refused;
        QTest::newRow("price not a number") << "price" << QVariant("zdarma") << refused;
        // The exported form, the form with zeros, a date alone, the database form and a date cell
        // all read as dates.
        QTest::newRow("date as exported") << "date" << QVariant("1.2.2024 10:30:00") << QVariant(Registered);
        QTest::newRow("date with zeros") << "date" << QVariant("01.02.2024 10:30") << QVariant(Registered);
        QTest::newRow("date alone") << "date" << QVariant("6.5.2023")
                                    << QVariant(QDateTime(QDate(2023, 5, 6), QTime(0, 0)));
        QTest::newRow("date of a database") << "date" << QVariant("2024-02-01 10:30:00") << QVariant(Registered);
        QTest::newRow("date cell") << "date" << QVariant(Registered) << QVariant(Registered);
        // An empty text gives a null QDateTime, that is no registration, not a refusal.
        QTest::newRow("date empty") << "date" << QVariant(QString()) << QVariant(QMetaType::fromType<QDateTime>());
        QTest::newRow("date impossible") << "date" << QVariant("32.1.2024") << refused;
        // A bare number is refused as a date. Only a date cell or a date text is taken.
        QTest::newRow("date a plain number") << "date" << QVariant(45000.0) << refused;
        // The signs !, $, - and + give 0 to 3. In "+ VIP" the text after the sign does not change
        // the 3.
        QTest::newRow("limit !") << "limit" << QVariant("!") << QVariant(0);
        QTest::newRow("limit $") << "limit" << QVariant("$") << QVariant(1);
        QTest::newRow("limit -") << "limit" << QVariant("-") << QVariant(2);
        QTest::newRow("limit + text") << "limit" << QVariant("+ VIP") << QVariant(3);
        // Any other text or an empty cell gives a null int, which stores no restriction.
        QTest::newRow("limit other") << "limit" << QVariant("x") << QVariant(QMetaType::fromType<int>());
        QTest::newRow("limit empty") << "limit" << QVariant() << QVariant(QMetaType::fromType<int>());
        // A whole number goes without decimals, a decimal with the Czech comma, and a midnight
        // date without its time.
        QTest::newRow("text number") << "text" << QVariant(777123456.0) << QVariant("777123456");
        QTest::newRow("text decimal") << "text" << QVariant(44.35) << QVariant("44,35");
        QTest::newRow("text date") << "text" << QVariant(QDateTime(QDate(2023, 5, 6), QTime(0, 0)))
                                   << QVariant("6.5.2023");
        // Cuts to 9 characters: "Žluťoučký kůň" keeps "Žluťoučký".
        QTest::newRow("text cut to 9") << "text9" << QVariant("Žluťoučký kůň") << QVariant("Žluťoučký");
        // Cuts by characters, not UTF-16 units. Eight digits and two emoji of two units each are
        // 12 units, and the cut keeps the eight digits and one whole emoji.
        QTest::newRow("text cut by characters") << "text9" << QVariant("12345678\U0001F600\U0001F600")
                                                << QVariant("12345678\U0001F600");
    }
    void cellConversions()
    {
        QFETCH(QString, conversion);
        QFETCH(QVariant, cell);
        QFETCH(QVariant, expected);
        // Picks the conversion by its name. The price is turned into its SQL text so the four
        // decimals can be compared as a string.
        const auto convert = [&]() -> QVariant {
            if (conversion == "integer")
                return CellAsInteger(cell);
            if (conversion == "key")
                return CellAsKey(cell);
            if (conversion == "date")
                return CellAsDateTime(cell);
            if (conversion == "limit")
                return CellAsLimit(cell);
            if (conversion == "price")
                return CellAsPrice(cell).toSqlText();
            // -1 means no limit on length.
            return CellAsString(cell, conversion == "text9" ? 9 : -1);
        };
        if (!expected.isValid()) {
            // The expected refusal must come as ECellError. Any other exception, or none, fails
            // the row.
            QVERIFY_THROWS_EXCEPTION(ECellError, convert());
            return;
        }
        const QVariant value = convert();
        // Nullness is compared first, so a typed null result matches a typed null expected
        // whatever the QVariant comparison makes of two nulls.
        QCOMPARE(value.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(value, expected);
    }

    // Our .xlsx, and .xlsx workbooks typed by a spreadsheet (numbers, dates of a date
    // format, booleans, formulas): the first sheet reads with its types.
    void workbookFiles()
    {
        QTemporaryDir dir;
        // A Czech file name checks that paths with non-ASCII letters are written and read.
        const QString path = dir.filePath(QStringLiteral("Zákazníci.xlsx"));
        {
            XlsxWorksheet sheet(path);
            // The key is given as text with leading zeros, and it must come back as that text, not
            // as the number 1.
            sheet.setCell(1, 1, QStringLiteral("0000000000001"));
            sheet.setCell(1, 2, QStringLiteral("Žluťoučký kůň"));
            sheet.setCell(2, 3, QStringLiteral("x"));
            QVERIFY(!QFile::exists(path)); // written only when saved
            sheet.save();
        }
        // ReadWorksheet returns an owning pointer to the sheet it read. It is reassigned below for
        // the next workbook.
        auto read = ReadWorksheet(path);
        QCOMPARE(read->cell(1, 1), QVariant(QStringLiteral("0000000000001")));
        QCOMPARE(read->cell(1, 2), QVariant(QStringLiteral("Žluťoučký kůň")));
        // (2, 1) was never set and reads null, though row 2 has a cell further right.
        QVERIFY(read->cell(2, 1).isNull());
        QCOMPARE(read->cell(2, 3), QVariant(QStringLiteral("x")));
        // Hidden files are listed too, so a temporary file left beside the workbook would show
        // here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Zákazníci.xlsx"});

        // A workbook dropped unsaved leaves neither a file nor a part of one, and the
        // file it would have replaced stays.
        { XlsxWorksheet dropped(path); dropped.setCell(1, 1, QStringLiteral("jiný")); }
        // After the unsaved workbook was dropped, the file still holds its first save.
        QCOMPARE(ReadWorksheet(path)->cell(1, 1), QVariant(QStringLiteral("0000000000001")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        const QString typed = dir.filePath(QStringLiteral("typed.xlsx"));
        // A workbook typed by another writer, with date, currency and boolean cells and a formula.
        QVERIFY(WriteTypedWorkbook(typed));
        read = ReadWorksheet(typed);
        QCOMPARE(read->cell(1, 1), QVariant(42.0));
        // The date-format cell reads as a QDateTime, not as a day number.
        QCOMPARE(read->cell(1, 2), QVariant(Registered));
        QCOMPARE(read->cell(1, 3), QVariant(QDateTime(QDate(2023, 5, 6), QTime(0, 0))));
        QCOMPARE(read->cell(1, 4), QVariant(44.35));
        QCOMPARE(read->cell(1, 5), QVariant(true));
        QCOMPARE(read->cell(1, 6), QVariant(43.0));
        QVERIFY(read->cell(2, 1).isNull()); // the second sheet's cell is not read

        // Parts far larger than one read of the archive read whole.
        const QString large = dir.filePath(QStringLiteral("large.xlsx"));
        {
            // 5000 rows of a number and a name make the sheet and the table of shared texts far
            // larger than one read.
            XlsxWorksheet sheet(large);
            for (int r = 1; r <= 5000; ++r) {
                sheet.setCell(r, 1, double(r));
                sheet.setCell(r, 2, QStringLiteral("Zákazník %1").arg(r));
            }
            sheet.save();
        }
        read = ReadWorksheet(large);
        // rowCount is the last row with a cell, 5000.
        QCOMPARE(read->rowCount(), 5000);
        QCOMPARE(read->cell(5000, 1), QVariant(5000.0));
        QCOMPARE(read->cell(5000, 2), QVariant(QStringLiteral("Zákazník 5000")));

        // A folder that is not there: no workbook is begun.
        QVERIFY_THROWS_EXCEPTION(EWorksheetError, XlsxWorksheet(dir.filePath(QStringLiteral("neni/Export.xlsx"))));

        // Not a workbook.
        WriteBytes(dir.filePath(QStringLiteral("text.xlsx")), "ZAKAZNIK;JMENO\r\n");
        // A text file named .xlsx throws EWorksheetError, and so does a file that is not there.
        QVERIFY_THROWS_EXCEPTION(EWorksheetError, ReadWorksheet(dir.filePath(QStringLiteral("text.xlsx"))));
        QVERIFY_THROWS_EXCEPTION(EWorksheetError, ReadWorksheet(dir.filePath(QStringLiteral("neni.xlsx"))));
    }

    // A sheet in memory gives back each value as it was given, a cell's last one, whatever
    // the order: a cell given twice, one emptied, one given before those above it, an empty
    // text, texts that fill its blocks of characters and one longer than a block.
    void memorySheet()
    {
        // Ten values of different types, for row 3, columns 1 to 10. They include a time with
        // milliseconds, a UTC time, a CellProblem, a qint64 and a text of 2,000,000 letters, each
        // of which must come back as given.
        const QVariant values[] = {
            44.35, true, 7.0, QStringLiteral(""), QDateTime(QDate(2024, 2, 1), QTime(10, 30, 15, 250)),
            QStringLiteral("Žluťoučký kůň"),
            QVariant::fromValue(CellProblem{QStringLiteral("vzorec bez hodnoty")}), qint64(42),
            QDateTime(QDate(2024, 2, 1), QTime(10, 30), Qt::UTC), QString(2'000'000, QLatin1Char('y'))};
        MemoryWorksheet sheet;
        // std::size gives the 10 columns.
        const int columns = int(std::size(values));
        for (int column = 1; column <= columns; ++column)
            sheet.setValue(3, column, values[column - 1]);
        // Row 2 is given after row 3 was filled, so the sheet must take rows in any order.
        sheet.setValue(2, 1, QStringLiteral("dříve"));
        // Column 1 is overwritten with false, so only the last value given counts.
        sheet.setValue(3, 1, false);
        // An invalid QVariant empties column 2.
        sheet.setValue(3, 2, QVariant());
        // Column 3 goes through setCell, not setValue; column 4 keeps its empty text through
        // setValue.
        sheet.setCell(3, 3, QString()); // an empty text empties the cell too
        // 67 rows of 32767 letters each, one letter per row: row 4 gets 'a' + 4 % 26, that is 'e'.
        for (int row = 4; row <= 70; ++row)
            sheet.setValue(row, 1, QString(32767, QChar(u'a' + row % 26)));
        // The last row given is 70, so rowCount is 70.
        QCOMPARE(sheet.rowCount(), 70);
        QCOMPARE(sheet.cell(2, 1), QVariant(QStringLiteral("dříve")));
        QCOMPARE(sheet.cell(3, 1), QVariant(false));
        QVERIFY(sheet.cell(3, 2).isNull());
        QVERIFY(sheet.cell(3, 3).isNull());
        // From column 4 on, the values stand as given. Column 4's empty text must come back as a
        // QString, unlike column 3.
        for (int column = 4; column <= columns; ++column) {
            const QVariant cell = sheet.cell(3, column);
            // The meta type is compared too, so 7.0 stays a double and 42 stays a qint64.
            QCOMPARE(cell.metaType(), values[column - 1].metaType());
            QCOMPARE(cell, values[column - 1]);
        }
        for (int row = 4; row <= 70; ++row)
            QCOMPARE(sheet.cell(row, 1), QVariant(QString(32767, QChar(u'a' + row % 26))));
        // Cells never given read null: row 1, a column past the last, and a row past the last.
        QVERIFY(sheet.cell(1, 1).isNull());
        QVERIFY(sheet.cell(3, columns + 1).isNull());
        QVERIFY(sheet.cell(71, 1).isNull());
    }

    // The C library writes and reads numbers with a decimal point on every desktop, while
    // what the clerk sees stays Czech.
    void cLibraryNumbers()
    {
        char written[32];
        // "%.2f" with the C library's own number formatting must give a point whatever the
        // desktop's language.
        std::snprintf(written, sizeof written, "%.2f", 44.35);
        QCOMPARE(QByteArray(written), QByteArray("44.35"));
        // strtod must read the point back to the same double.
        QCOMPARE(std::strtod("44.35", nullptr), 44.35);
        // Checked only when the run has a desktop locale set. Qt's system locale then writes the
        // comma while the C calls above keep the point.
        if (!TestDesktopLocale().isEmpty())
            QCOMPARE(QLocale::system().toString(44.35), QStringLiteral("44,35"));
    }

    // An imported date must be one the desk's date boxes take.
    void deskDateRange()
    {
        // A default QDateEdit, whose minimumDate and maximumDate give the range the desk's date
        // boxes take.
        const QDateEdit box;
        // badRow's messages show the same range, 14.9.1752 to 31.12.9999.
        QCOMPARE(FirstDeskDate, box.minimumDate());
        QCOMPARE(LastDeskDate, box.maximumDate());
    }

    // Workbooks of other programs read as a spreadsheet program shows them: inline and rich
    // texts, parts named from the archive's root, both date systems, the 1900 system's days
    // before March, the values formulas were saved with; a cell without a value is a
    // problem of its own, and a workbook missing a part it needs is damaged.
    void readWorkbooks_data()
    {
        // Each data row gives a workbook, a cell and its expected value, or else the refusal text.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QString>("damaged"); // the reader's refusal, or empty
        const auto cell = [](const char *file, int row, int column, const QVariant &value) {
            // The row's tag is "file row,column", so a failure names the cell.
            QTest::addRow("%s %d,%d", file, row, column) << file << row << column << value << QString();
        };
        // A cell the reader could not give a value for comes back as a CellProblem with its
        // reason.
        const auto problem = [](const char *why) { return QVariant::fromValue(CellProblem{QString::fromUtf8(why)}); };
        const auto when = [](int y, int m, int d, int h = 0, int min = 0) {
            return QVariant(QDateTime(QDate(y, m, d), QTime(h, min)));
        };
        // openpyxl writes texts as inline strings; the number 7 reads as a double.
        cell("openpyxl.xlsx", 1, 1, 7.0);
        cell("openpyxl.xlsx", 1, 2, "Čapek Karel");
        cell("openpyxl.xlsx", 1, 8, when(2024, 2, 1, 10, 30));
        cell("openpyxl.xlsx", 1, 9, "+");
        // 1.1.1900 and 28.2.1900 8:00 read as dates, though the desk exports dates before March
        // 1900 as text.
        cell("openpyxl.xlsx", 2, 8, when(1900, 1, 1));
        cell("openpyxl.xlsx", 3, 8, when(1900, 2, 28, 8));
        // The same date saved in the 1904 date system reads the same.
        cell("epoch1904.xlsx", 1, 8, when(2024, 2, 1, 10, 30));
        // The text runs join into "Čapek Karel". The phonetic run's text is not part of it.
        cell("rich.xlsx", 1, 2, "Čapek Karel");
        // A formula saved without its value is a problem of its own, with either kind of formula
        // cell.
        cell("formula.xlsx", 2, 2, problem("vzorec bez hodnoty"));
        cell("textformula.xlsx", 2, 2, problem("vzorec bez hodnoty"));
        cell("error.xlsx", 2, 1, problem("chybová hodnota #DIV/0!"));
        // "abc" in the key column reads as a plain text; otherWorkbooks shows that the import
        // refuses it.
        cell("textkey.xlsx", 2, 1, "abc");
        // A day number too large for a date, and day 60 of the 1900 system, 29.2.1900, are both
        // problems.
        cell("bigdate.xlsx", 2, 8, problem("číslo 1000000000 nelze zobrazit jako datum"));
        cell("leapday.xlsx", 2, 8, problem("datum 29.2.1900 neexistuje"));
        // Row 2 points at shared text 99, which does not exist, while row 1 of the same workbook
        // still reads.
        cell("badindex.xlsx", 2, 2, problem("buňka odkazuje na text č. 99, který sešit nemá"));
        cell("badindex.xlsx", 1, 2, "Zákazník 1");
        // The .ods cells: a formula's saved text, a text with a span and a space element, and a
        // text with a note, which is left out.
        cell("customers.ods", 1, 2, "Čapek Karel");
        cell("customers.ods", 1, 4, "Žižkova 1");
        cell("customers.ods", 1, 5, "Praha");
        cell("customers.ods", 1, 8, when(2024, 2, 1, 10, 30));
        // The formula =6*2 reads as the value saved with it, 12.
        cell("customers.ods", 1, 10, 12.0);
        // The five repeated empty cells leave column 3 empty.
        cell("customers.ods", 2, 3, QVariant());
        cell("customers.ods", 2, 8, when(1900, 1, 1));
        // Row 3 falls in the 1048570 repeated empty rows and reads null.
        cell("customers.ods", 3, 1, QVariant());
        // A currency cell and a plain number both read as doubles.
        cell("videos.ods", 1, 5, 44.35);
        cell("videos.ods", 2, 5, 1234.5);
        cell("error.ods", 2, 10, problem("chybová hodnota #DIV/0!"));
        cell("novalue.ods", 2, 1, problem("vzorec bez hodnoty"));
        // The damaged rows need no cell, so row and column are 0.
        QTest::newRow("no shared texts") << "nostrings.xlsx" << 0 << 0 << QVariant()
                                         << "Sešit je poškozený: chybí tabulka textů jeho buněk (xl/sharedStrings.xml)";
        QTest::newRow("no sheet") << "nosheet.xlsx" << 0 << 0 << QVariant()
                                  << "Sešit je poškozený: chybí jeho první list (xl/worksheets/sheet1.xml)";
        // crc.xlsx changes stored bytes, so the reading fails its check sum.
        QTest::newRow("check sum") << "crc.xlsx" << 0 << 0 << QVariant()
                                   << "Sešit je poškozený: jeho list nelze přečíst";
        // Hostile sheets are refused before they take the time and memory they ask for.
        QTest::newRow("entities") << "entities.xlsx" << 0 << 0 << QVariant()
                                  << "Sešit je poškozený: jeho list nelze přečíst";
        QTest::newRow("long markup") << "longmarkup.xlsx" << 0 << 0 << QVariant()
                                     << "Sešit je poškozený: jeho list nelze přečíst";
    }
    void readWorkbooks()
    {
        QFETCH(QString, file);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QVariant, cell);
        QFETCH(QString, damaged);
        // The first call makes all the workbooks.
        const QString path = Workbook(file.toUtf8().constData());
        if (!damaged.isEmpty()) {
            // A damaged workbook must throw EWorksheetError of the Damaged kind with the exact
            // message. Reading it through is a failure.
            try {
                ReadWorksheet(path);
                QFAIL("the damaged workbook was read");
            } catch (const EWorksheetError &e) {
                QCOMPARE(e.kind(), EWorksheetError::Damaged);
                QCOMPARE(e.message(), damaged);
            }
            return;
        }
        const QVariant read = ReadWorksheet(path)->cell(row, column);
        // The meta type is compared first, so a date read as a number or a number as a text fails
        // even where the values might compare equal.
        QCOMPARE(read.metaType(), cell.metaType());
        QCOMPARE(read, cell);
    }

    // Those workbooks through the windows, adding and replacing: each imported field for
    // field, or refused naming the row and column (or the damage), the table as it was.
    void otherWorkbooks_data() { AddEngineFlagRows("replace", "add", "replace"); }
    void otherWorkbooks()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, replace);
        LoggedInDesk desk(engine);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        addCustomers();
        // The video workbook's genres must exist. The customers need no genres.
        addDirection(QStringLiteral("Komedie"));
        addDirection(QStringLiteral("Drama"));
        // The mode comes from the data row and is the same for every case of this run.
        const ImportMode mode = replace ? ImportMode::Replace : ImportMode::Add;
        // The rows TestRows gives for openpyxl.xlsx. Its limits "+", "-" and "$" are stored as 3,
        // 2 and 1, and the dates carry hours and minutes.
        const QStringList openpyxlRows = {
            "7|Čapek Karel|777123456|Žižkova 1|Praha|7001011234|AB1|2024-02-01 10:30|3|12|Věrný",
            "8|Řehoř||||||1900-01-01 00:00|2|0|", "9|Adam||||||1900-02-28 08:00|1|1|"};
        const auto customers = ExchangeTable::Customers;
        const struct {
            const char *file;
            ExchangeTable table;
            QStringList imported; // the rows it brings, or
            QString refusal;      // why it is refused
        } cases[] = {
            {"openpyxl.xlsx", customers, openpyxlRows, {}},
            {"rich.xlsx", customers, openpyxlRows, {}},
            {"epoch1904.xlsx", customers, {openpyxlRows.first()}, {}},
            {"customers.ods", customers,
             {openpyxlRows.first(), "8|Řehoř||||||1900-01-01 00:00|2|0|"}, {}},
            {"videos.ods", ExchangeTable::Videos,
             {"21|Pelíšky|Komedie|DVD|44.3500|2024-02-01 10:30|2",
              "22|Obecná škola|Drama|VHS|1234.5000|2024-02-01 10:30|4"}, {}},
            {"formula.xlsx", customers, {}, "Řádek 2: sloupec B (jméno): vzorec bez hodnoty"},
            {"error.xlsx", customers, {}, "Řádek 2: sloupec A (kód): chybová hodnota #DIV/0!"},
            {"textkey.xlsx", customers, {}, "Řádek 2: sloupec A (kód): kód „abc“ není celé číslo"},
            {"bigdate.xlsx", customers, {}, "Řádek 2: sloupec H (registrace): číslo 1000000000 nelze zobrazit jako datum"},
            {"badindex.xlsx", customers, {}, "Řádek 2: sloupec B (jméno): buňka odkazuje na text č. 99, který sešit nemá"},
            {"error.ods", customers, {}, "Řádek 2: sloupec J (výpůjčky): chybová hodnota #DIV/0!"},
            {"novalue.ods", customers, {}, "Řádek 2: sloupec A (kód): vzorec bez hodnoty"},
            {"nostrings.xlsx", customers, {}, "Sešit je poškozený: chybí tabulka textů jeho buněk (xl/sharedStrings.xml)"},
            {"nosheet.xlsx", customers, {}, "Sešit je poškozený: chybí jeho první list (xl/worksheets/sheet1.xml)"},
        };
        // Each case runs through the windows, so a refusal is checked by the message the clerk
        // sees.
        for (const auto &c : cases) {
            const bool videos = c.table == ExchangeTable::Videos;
            // The video query joins the genre and the medium, so rows show their names rather than
            // ids.
            const QString everyRow =
                videos ? QStringLiteral("SELECT v.VIDEO, v.TITUL, z.ZAMERENI, n.NOSIC, v.CENA, v.REGISTRACE, v.VYPUJCENA "
                                        "FROM tab_video v JOIN tab_zamereni z ON z.ID_ZAMERENI=v.ZAMERENI "
                                        "JOIN tab_nosic n ON n.ID_NOSIC=v.NOSIC ORDER BY 1")
                       : QStringLiteral("SELECT * FROM tab_zakaznik ORDER BY 1");
            // Read anew each pass, because a Replace case leaves only its own rows, which are then
            // deleted, and the next case starts from that table.
            const QStringList before = TestRows(everyRow);
            const ShownWindow shown = ImportThroughWindows(Workbook(c.file), c.table, mode);
            if (!c.refusal.isEmpty()) {
                // The refusal's detail is the reason followed by the line that nothing was
                // imported.
                QVERIFY2(shown.text == QStringLiteral("Import dat neproběhl v pořádku..."), c.file);
                QCOMPARE(shown.detail, c.refusal + QStringLiteral("\nŽádná data nebyla naimportována..."));
                QCOMPARE(TestRows(everyRow), before);
                continue;
            }
            QVERIFY2(shown.text == QStringLiteral("Import dat byl dokončen v pořádku..."),
                     qPrintable(QStringLiteral("%1: %2 %3").arg(c.file, shown.text, shown.detail)));
            // Replace leaves only the imported rows. Add appends them: keys 7 to 9 and 21 to 22
            // come after keys 1 to 4 under ORDER BY 1, so before plus imported is the whole table.
            QCOMPARE(TestRows(everyRow), (replace ? QStringList() : before) + c.imported);
            // Deletes the imported rows, so a later case can import the same keys again.
            Exec(videos ? QStringLiteral("DELETE FROM tab_video WHERE VIDEO>=21")
                        : QStringLiteral("DELETE FROM tab_zakaznik WHERE ZAKAZNIK>=7"));
        }
    }

    // Workbooks made to cost the desk its memory or its time: each refused naming what is
    // too large or why it is damaged, the table as it was, with "vymazána"; a name as long
    // as a cell's text may be is read and cut to its column.
    void hostileWorkbooks_data() { AddEngineRows(); }
    void hostileWorkbooks()
    {
        QFETCH(Engine, engine);
        LoggedInDesk desk(engine);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        addCustomers();
        // Every column of every row, so any change made by a refused import would show.
        const QString everyRow = QStringLiteral("SELECT * FROM tab_zakaznik ORDER BY 1");
        const QStringList before = TestRows(everyRow);
        const struct {
            const char *file;
            const char *refusal;
        } cases[] = {
            {"emptytexts.xlsx", "jeho tabulka textů má přes 4 000 000 textů"},
            {"longtext.xlsx", "sdílený text č. 0 má přes 32 767 znaků"},
            {"alltexts.xlsx", "jeho texty mají přes 64 000 000 znaků"},
            {"blanks.ods", "text buňky B1 má přes 32 767 znaků"},
            {"gigabytes.xlsx", "rozbalený list má přes 500 MB"},
            {"lying.xlsx", "jeho list nelze přečíst"},
            {"deep.xlsx", "prvky jeho listu jsou vnořené příliš hluboko"},
            {"dtd.ods", "jeho list nelze přečíst"},
        };
        // Replace mode throughout, so a refusal that came after the deletion would show in the
        // comparison.
        for (const auto &c : cases) {
            const ShownWindow shown =
                ImportThroughWindows(HostileWorkbook(c.file), ExchangeTable::Customers, ImportMode::Replace);
            QVERIFY2(shown.text == QStringLiteral("Import dat neproběhl v pořádku..."),
                     qPrintable(QStringLiteral("%1: %2 %3").arg(c.file, shown.text, shown.detail)));
            // Every refusal begins "Sešit je poškozený: " followed by what is too large or why the
            // workbook cannot be read.
            QCOMPARE(shown.detail, QStringLiteral("Sešit je poškozený: ") + QString::fromUtf8(c.refusal)
                                       + QStringLiteral("\nŽádná data nebyla naimportována..."));
            QCOMPARE(TestRows(everyRow), before);
        }
        // longest.xlsx is within every limit and imports. Its name, as long as a cell's text may
        // be, is stored cut to 32 characters.
        const ShownWindow shown =
            ImportThroughWindows(HostileWorkbook("longest.xlsx"), ExchangeTable::Customers, ImportMode::Replace);
        QCOMPARE(shown.text, QStringLiteral("Import dat byl dokončen v pořádku..."));
        // Replace left only this one row.
        QCOMPARE(TestRows(QStringLiteral("SELECT ZAKAZNIK, JMENO FROM tab_zakaznik")),
                 QStringList{QStringLiteral("7|") + QString(32, QLatin1Char('x'))});
    }

    // "Přerušit", pressed by its key while a long workbook is read, stops the reading: the
    // window shows that it reads from the start, and the import ends as stopped (read to
    // its end, the workbook would be refused as damaged), nothing changed.
    void stopReading_data() { AddEngineRows(); }
    void stopReading()
    {
        QFETCH(Engine, engine);
        LoggedInDesk desk(engine);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        addCustomers();
        const QStringList before = TableRows(QStringLiteral("tab_zakaznik"));
        // Becomes valid when the key is pressed. The import's end is measured from there.
        QElapsedTimer sinceKey;
        QString caption;
        bool shownWhenRead = false;
        int barMaximum = 0;
        // The `during` hook for the progress window. It acts on the reading caption.
        const auto pressWhileReading = [&](QDialog *dialog) {
            QObject::connect(dialog, &QWidget::windowTitleChanged, dialog, [&, dialog](const QString &title) {
                // Acts only on the reading caption, and not again once the key was pressed.
                if (title != QStringLiteral(" Načítám sešit...") || sinceKey.isValid())
                    return;
                // Whether the window was already visible when the reading began.
                shownWhenRead = dialog->isVisible();
                // Half a second later, while the long workbook is still being read, the caption
                // and the bar's maximum are taken. Then the timer starts and Escape is pressed.
                QTimer::singleShot(500, dialog, [&, dialog] {
                    caption = dialog->windowTitle();
                    barMaximum = dialog->findChild<QProgressBar *>(QStringLiteral("ProgressBar"))->maximum();
                    sinceKey.start();
                    KeyTo(dialog, Qt::Key_Escape);
                });
            });
        };
        const ShownWindow shown = ImportThroughWindows(HostileWorkbook("longread.xlsx"), ExchangeTable::Customers,
                                                       ImportMode::Replace, pressWhileReading);
        // -1 when the key was never pressed, which the check below then fails.
        const qint64 stopped = sinceKey.isValid() ? sinceKey.elapsed() : -1;
        QVERIFY2(shown.text == QStringLiteral("Import dat byl přerušen uživatelem..."),
                 qPrintable(shown.text + QLatin1Char(' ') + shown.detail));
        QCOMPARE(shown.detail, QStringLiteral("Žádná data nebyla naimportována..."));
        QVERIFY(shownWhenRead);
        QCOMPARE(caption, QStringLiteral(" Načítám sešit..."));
        QCOMPARE(barMaximum, 100); // the bar shows the share read
        qInfo("the import ended %lld ms after the key", stopped);
        // The import must end within 5 seconds of the key, so the reading has to notice the stop
        // while it reads.
        QVERIFY2(stopped >= 0 && stopped < 5000, qPrintable(QString::number(stopped)));
        QCOMPARE(TableRows(QStringLiteral("tab_zakaznik")), before);
    }

    // A row the database refuses (here: its number, which another desk took meanwhile)
    // fails with what went wrong in Czech and the server's own text second; nothing stays.
    void databaseRefusal_data() { AddEngineRows(); }
    void databaseRefusal()
    {
        OPEN_TEST_DATABASE(database);
        addCustomers();
        const QStringList before = TableRows(QStringLiteral("tab_zakaznik"));
        MemoryWorksheet sheet;
        fillCustomerSheet(sheet);
        // The callback gets the row index counted from 0 before each row. At index 1 it adds
        // customer 12 as another desk would, so sheet row 2, with key 12, meets the database's own
        // refusal.
        const ExchangeResult result = ImportSheet(sheet, ExchangeTable::Customers, ImportMode::Add, [](int row) {
            if (row == 1)
                addCustomer(12, QStringLiteral("Jiná pokladna"), QVariant(), 2, 0, QString());
            return true;
        });
        QCOMPARE(result.outcome, ExchangeResult::Failed);
        QCOMPARE(result.failedRow, 2);
        // The reason is the desk's Czech text. The server's own text goes in detail.
        QCOMPARE(result.why, QStringLiteral("databáze řádek odmítla"));
        QVERIFY(!result.detail.isEmpty());
        // before has no customer 12, so the row added from the callback is gone as well.
        QCOMPARE(TableRows(QStringLiteral("tab_zakaznik")), before);
    }

    // The customer list as filtered and sorted goes out as text cells, another reader
    // (openpyxl) sees the same cells, and the file imported with "delete and replace"
    // gives the same rows back; the list neither moves nor tells of a row change.
    void customerRoundTrip_data() { AddEngineRows(); }
    void customerRoundTrip()
    {
        OPEN_TEST_DATABASE(database);
        addCustomers();
        BrowseQuery list;
        openSortedCustomers(list);
        // The list stands on row 1 and the spy starts after that, so only a move made by the
        // export would count.
        list.moveTo(1);
        QSignalSpy rowChanges(&list, &DataSet::currentRowChanged);
        const QString path = database.scratchDir() + "/Zákazníci.xlsx";
        {
            XlsxWorksheet sheet(path);
            QList<int> steps;
            // Records each index the export passes to the progress callback.
            const ExchangeResult result = ExportList(list, sheet, [&](int row) { steps << row; return true; });
            QCOMPARE(result.outcome, ExchangeResult::Done);
            QCOMPARE(result.rows, 3);
            // Called with 0, 1 and 2 before each row, and once more with 3 when all rows are done.
            QCOMPARE(steps, (QList<int>{0, 1, 2, 3}));
            sheet.save();
        }
        // The export leaves the list on its row and emits no row change.
        QCOMPARE(list.currentRow(), 1);
        QCOMPARE(rowChanges.count(), 0);

        const auto read = ReadWorksheet(path);
        // Read back by our reader, the three rows are the cells of CustomerCells.
        QCOMPARE(sheetValues(*read, 3, CustomerColumns), CustomerCells);
        // Only the filtered rows were written; row 4 is empty.
        QVERIFY(read->cell(4, 1).isNull());
        // Texts show to openpyxl as "s", General. An empty cell is a number cell with no value,
        // "n||General".
        const QString texts = QStringLiteral("s|%1|General");
        const QString empty = QStringLiteral("n||General");
        // Keys are numbers with the 13-digit format. The registration with a time has seconds in
        // its format, the midnight one is date only, and a missing one is an empty cell.
        QCOMPARE(OpenpyxlCells(path),
                 (QList<QStringList>{
                     {"n|1|0000000000000", texts.arg("Čapek Karel"), texts.arg("777000001"), texts.arg("Žižkova 1"),
                      texts.arg("Ústí nad Labem"), texts.arg("7001000001"), texts.arg("AB1"),
                      "d|2024-02-01 10:30:00|d.m.yyyy h:mm:ss", texts.arg("+"), "n|12|General",
                      texts.arg("Věrný zákazník")},
                     {"n|3|0000000000000", texts.arg("Novák"), texts.arg("777000003"), texts.arg("Žižkova 3"),
                      texts.arg("Ústí nad Labem"), texts.arg("7001000003"), texts.arg("AB3"), empty, texts.arg("!"),
                      "n|1|General", texts.arg("Dluží")},
                     {"n|2|0000000000000", texts.arg("Řehoř Ďábelský"), texts.arg("777000002"),
                      texts.arg("Žižkova 2"), texts.arg("Ústí nad Labem"), texts.arg("7001000002"), texts.arg("AB2"),
                      "d|2023-05-06 00:00:00|d.m.yyyy", empty, "n|0|General", empty}}));

        // Every column comes back as it was, an empty text as the empty text and no
        // registration as none.
        const QString everyRow = QStringLiteral("SELECT * FROM tab_zakaznik ORDER BY 1");
        // Null is written as "NULL", so a null and an empty text differ in the comparison.
        QStringList expected = TestRows(everyRow, QStringLiteral("NULL"));
        // Customer 4, the last row under ORDER BY 1, was not in the list, and Replace deletes it.
        expected.removeLast(); // customer 4 was not in the list
        // The workbook as read is imported with Replace: everything is deleted, and the three rows
        // come back.
        const ExchangeResult result = ImportSheet(*read, ExchangeTable::Customers, ImportMode::Replace, NoStop);
        QCOMPARE(result.outcome, ExchangeResult::Done);
        QCOMPARE(result.rows, 3);
        QCOMPARE(TestRows(everyRow, QStringLiteral("NULL")), expected);
    }

    // Videos go out with the price as a money cell and come back with their genre and
    // medium and every column as it was, the price with its halers.
    void videoRoundTrip_data() { AddEngineRows(); }
    void videoRoundTrip()
    {
        OPEN_TEST_DATABASE(database);
        addVideos();
        // Video 3 has an empty title, which exports as an empty cell, "n||General".
        addVideo(3, QStringLiteral(""), GetDirectionId(QStringLiteral("Drama")), QStringLiteral("DVD"),
                 QStringLiteral("22.5"));
        BrowseQuery list;
        list.setSql(VideoListSql());
        list.open();
        const QString path = database.scratchDir() + "/Video.xlsx";
        {
            XlsxWorksheet sheet(path);
            // The export's row count.
            QCOMPARE(ExportList(list, sheet, NoStop).rows, 3);
            sheet.save();
        }
        // The video's registration is the same date and time for all three rows.
        const QString registered = QStringLiteral("d|2024-02-01 10:30:00|d.m.yyyy h:mm:ss");
        QCOMPARE(OpenpyxlCells(path),
                 (QList<QStringList>{
                     {"n|1|0000000000000", "s|Pelíšky|General", "s|Komedie|General", "s|DVD|General",
                      "n|44.35|#,##0.00", registered, "n|2|General"},
                     {"n|2|0000000000000", "s|Obecná škola|General", "s|Drama|General", "s|VHS|General",
                      "n|1234.5|#,##0.00", registered, "n|4|General"},
                     {"n|3|0000000000000", "n||General", "s|Drama|General", "s|DVD|General", "n|22.5|#,##0.00",
                      registered, "n|6|General"}}));

        // On any desktop the sheet keeps its numbers as the file format writes them, with a
        // decimal point: the price and the date and time as a day number.
        const QStringList values = SheetXmlValues(path);
        // 45323.4375 is the registration as a day number. Its fraction 0.4375 is 10.5 hours of 24,
        // the 10:30.
        QVERIFY2(values.contains(QStringLiteral("44.35")) && values.contains(QStringLiteral("45323.4375")),
                 qPrintable(values.join(' ')));
        // A number as the C locale writes it. A Czech decimal comma would not match.
        static const QRegularExpression CNumber(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([Ee][+-]?[0-9]+)?$"));
        for (const QString &value : values)
            QVERIFY2(CNumber.match(value).hasMatch(), qPrintable(value));

        const QString everyRow = QStringLiteral("SELECT * FROM tab_video ORDER BY 1");
        // Rows with genre and medium ids. Replace has to bring back the same ids from the names in
        // the sheet.
        const QStringList before = TestRows(everyRow);
        QCOMPARE(ImportSheet(*ReadWorksheet(path), ExchangeTable::Videos, ImportMode::Replace, NoStop).outcome,
                 ExchangeResult::Done);
        QCOMPARE(TestRows(everyRow), before);
        // The price of 22.5 is stored with four decimals, so the comparison covers the halers.
        QVERIFY(before.join(' ').contains(QStringLiteral("22.5000")));
    }

    // A sheet typed by LibreOffice (.ods: numbers, dates, repeated empty cells) imports.
    void odsImport_data() { AddEngineRows(); }
    void odsImport()
    {
        OPEN_TEST_DATABASE(database);
        const QString path = database.scratchDir() + "/Zákazníci.ods";
        // odfpy writes two customer rows. A five-column repeat fills columns 3 to 7, the date sits
        // in column 8, limit "+" in 9 and lends 3 in 10. A second sheet holds 9, which must not be
        // imported.
        QVERIFY(runPython(QStringLiteral(
            "import sys\n"
            "from odf.opendocument import OpenDocumentSpreadsheet\n"
            "from odf.table import Table, TableRow, TableCell\n"
            "from odf.text import P\n"
            "def cell(text=None, **kw):\n"
            "    c = TableCell(**kw)\n"
            "    if text is not None: c.addElement(P(text=text))\n"
            "    return c\n"
            "doc = OpenDocumentSpreadsheet()\n"
            "sheet = Table(name='List1')\n"
            "for key, name, date in ((7, 'Čapek', '2024-02-01T10:30:00'), (8, 'Řehoř', '2023-05-06')):\n"
            "    row = TableRow()\n"
            "    row.addElement(cell(str(key), valuetype='float', value=str(key)))\n"
            "    row.addElement(cell(name, valuetype='string'))\n"
            "    row.addElement(cell(numbercolumnsrepeated=5))\n"
            "    row.addElement(cell(date, valuetype='date', datevalue=date))\n"
            "    row.addElement(cell('+', valuetype='string'))\n"
            "    row.addElement(cell('3', valuetype='float', value='3'))\n"
            "    sheet.addElement(row)\n"
            "doc.spreadsheet.addElement(sheet)\n"
            "other = Table(name='List2')\n"
            "row = TableRow(); row.addElement(cell('9', valuetype='float', value='9')); other.addElement(row)\n"
            "doc.spreadsheet.addElement(other)\n"
            "doc.save(sys.argv[1])\n"), {path}));
        const auto sheet = ReadWorksheet(path);
        // 2 rows, so the second sheet's row was not read.
        QCOMPARE(ImportSheet(*sheet, ExchangeTable::Customers, ImportMode::Add, NoStop).rows, 2);
        BrowseQuery list;
        list.setSql(CustomerListSql());
        list.open();
        QCOMPARE(list.recordCount(), 2);
        // In the page's list, column 0 is the key, 1 the name, 7 the registration, 8 the limit and
        // 9 the lends.
        QCOMPARE(list.valueAt(0, 0).toLongLong(), 7);
        QCOMPARE(list.valueAt(0, 1).toString(), QStringLiteral("Čapek"));
        QCOMPARE(list.valueAt(0, 7).toDateTime(), Registered);
        // The date without a time reads as midnight.
        QCOMPARE(list.valueAt(1, 7).toDateTime(), QDateTime(QDate(2023, 5, 6), QTime(0, 0)));
        // Limit "+" comes back as "+" in the page's list.
        QCOMPARE(list.valueAt(1, 8).toString(), QStringLiteral("+"));
        QCOMPARE(list.valueAt(1, 9).toInt(), 3);
    }

    // A bad row imports nothing, the deletion of "delete and replace" included, and
    // names the sheet row and why.
    void badRow_data() { AddEngineRows(); }
    void badRow()
    {
        OPEN_TEST_DATABASE(database);
        addCustomers();
        // addVideos gives the genres and media the video cases look up, "Drama" among them.
        addVideos();
        const auto customers = ExchangeTable::Customers;
        const auto videos = ExchangeTable::Videos;
        const auto replace = ImportMode::Replace;
        // Each case puts one cell into row 2 of the three good rows. Its column counts from 1 and
        // shows in the reason by letter.
        const struct {
            ExchangeTable table;
            ImportMode mode;
            int column;
            QVariant cell;
            QString why;
        } cases[] = {
            {customers, replace, 1, "12a", "sloupec A (kód): kód „12a“ není celé číslo"},
            {customers, replace, 8, "31.2.2024", "sloupec H (registrace): „31.2.2024“ není datum"},
            // A number twice in the sheet, and one the table holds.
            {customers, replace, 1, "11", "sloupec A (kód): kód 0000000000011 je v sešitu dvakrát, v řádcích 1 a 2"},
            {customers, ImportMode::Add, 1, "1", "sloupec A (kód): kód 0000000000001 již v databázi existuje"},
            {customers, replace, 10, 3e9, "sloupec J (výpůjčky): číslo 3000000000 je mimo rozsah 0 až 32767"},
            {customers, replace, 10, "dvě", "sloupec J (výpůjčky): „dvě“ není číslo"},
            // A cell the workbook holds no value for, in any column, the key's included.
            {customers, replace, 1, QVariant::fromValue(CellProblem{"chybová hodnota #DIV/0!"}),
             "sloupec A (kód): chybová hodnota #DIV/0!"},
            {customers, ImportMode::Add, 2, QVariant::fromValue(CellProblem{"vzorec bez hodnoty"}),
             "sloupec B (jméno): vzorec bez hodnoty"},
            {customers, replace, 9, QVariant::fromValue(CellProblem{"vzorec bez hodnoty"}),
             "sloupec I (omezení): vzorec bez hodnoty"},
            // Dates the desk's date boxes do not take, refused alike on both engines.
            {customers, replace, 8, QDateTime(QDate(2739807, 1, 1), QTime(0, 0)),
             "sloupec H (registrace): datum 1.1.2739807 je mimo rozsah 14.9.1752 až 31.12.9999"},
            {customers, ImportMode::Add, 8, "1.1.1700",
             "sloupec H (registrace): datum 1.1.1700 je mimo rozsah 14.9.1752 až 31.12.9999"},
            {videos, replace, 2, QVariant::fromValue(CellProblem{"vzorec bez hodnoty"}),
             "sloupec B (titul): vzorec bez hodnoty"},
            {videos, replace, 3, "Horor", "sloupec C (žánr): „Horor“ v číselníku není"},
            {videos, replace, 4, "Blu-ray", "sloupec D (nosič): „Blu-ray“ v číselníku není"},
            {videos, replace, 5, "300 000", "sloupec E (cena): číslo 300000 je mimo rozsah -214748,3648 až 214748,3647"},
        };
        // Each case runs on a fresh sheet. refusalMismatch checks the row, the reason and the
        // unchanged table.
        for (const auto &c : cases) {
            const QString wrong = refusalMismatch(sheetWithCell(c.table, c.column, c.cell), c.table, c.mode, c.why);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }

    // Each number, count and price at its limit imports as it stands; one step beyond it
    // the row fails, saying why, and nothing is imported. The limits are what the desk
    // lets a clerk write: numbers of 1 to 13 digits, lend counts of a small integer,
    // prices the price box takes.
    void importLimits_data() { AddEngineRows(); }
    void importLimits()
    {
        OPEN_TEST_DATABASE(database);
        // Only the genres are needed; the customers table starts empty.
        addVideos();
        const auto customers = ExchangeTable::Customers;
        const auto videos = ExchangeTable::Videos;
        // The keys the desk lets a clerk write, 1 to 13 digits.
        const QString keyRange = QStringLiteral("je mimo rozsah 1 až 9999999999999");
        const QString countRange = QStringLiteral("je mimo rozsah 0 až 32767");
        // -214748,3648 to 214748,3647 are -2^31 to 2^31 - 1 ten-thousandths.
        const QString priceRange = QStringLiteral("je mimo rozsah -214748,3648 až 214748,3647");
        // Counts round half to even before the range check. "32767,4" stores 32767, while
        // "32767,5" rounds to 32768 and is refused.
        const struct {
            ExchangeTable table;
            int column;
            const char *name;
            QVariant cell;
            QString stored; // the column's value once imported; empty when the row fails
            QString why;
        } cases[] = {
            {customers, 1, "ZAKAZNIK", "1", "1", {}},
            {customers, 1, "ZAKAZNIK", "9999999999999", "9999999999999", {}},
            {customers, 1, "ZAKAZNIK", 9999999999999.0, "9999999999999", {}},
            {customers, 1, "ZAKAZNIK", "0", {}, "sloupec A (kód): kód 0 " + keyRange},
            {customers, 1, "ZAKAZNIK", 0.0, {}, "sloupec A (kód): kód 0 " + keyRange},
            {customers, 1, "ZAKAZNIK", "-5", {}, "sloupec A (kód): kód -5 " + keyRange},
            {customers, 1, "ZAKAZNIK", "10000000000000", {}, "sloupec A (kód): kód 10000000000000 " + keyRange},
            {customers, 1, "ZAKAZNIK", 10000000000000.0, {}, "sloupec A (kód): kód 10000000000000 " + keyRange},
            {customers, 1, "ZAKAZNIK", 9.1e18, {}, "sloupec A (kód): kód 9,1e+18 " + keyRange},
            {customers, 1, "ZAKAZNIK", "9223372036854775807", {}, "sloupec A (kód): kód 9223372036854775807 " + keyRange},
            {customers, 1, "ZAKAZNIK", "99999999999999999999", {}, "sloupec A (kód): kód 99999999999999999999 " + keyRange},
            {customers, 10, "PUJCKY", "0", "0", {}},
            {customers, 10, "PUJCKY", 32767.0, "32767", {}},
            {customers, 10, "PUJCKY", "32767,4", "32767", {}},
            {customers, 10, "PUJCKY", "-1", {}, "sloupec J (výpůjčky): číslo -1 " + countRange},
            {customers, 10, "PUJCKY", "-7", {}, "sloupec J (výpůjčky): číslo -7 " + countRange},
            {customers, 10, "PUJCKY", 32768.0, {}, "sloupec J (výpůjčky): číslo 32768 " + countRange},
            {customers, 10, "PUJCKY", "32767,5", {}, "sloupec J (výpůjčky): číslo 32768 " + countRange},
            {videos, 1, "VIDEO", 9999999999999.0, "9999999999999", {}},
            {videos, 1, "VIDEO", "0", {}, "sloupec A (kód): kód 0 " + keyRange},
            {videos, 1, "VIDEO", "10000000000000", {}, "sloupec A (kód): kód 10000000000000 " + keyRange},
            {videos, 7, "VYPUJCENA", "32767", "32767", {}},
            {videos, 7, "VYPUJCENA", "-1", {}, "sloupec G (výpůjčky): číslo -1 " + countRange},
            {videos, 7, "VYPUJCENA", "32768", {}, "sloupec G (výpůjčky): číslo 32768 " + countRange},
            {videos, 5, "CENA", "214 748,3647", "214748.3647", {}},
            {videos, 5, "CENA", -214748.3648, "-214748.3648", {}},
            {videos, 5, "CENA", "22,50", "22.5000", {}},
            {videos, 5, "CENA", "214748,3648", {}, "sloupec E (cena): číslo 214748,3648 " + priceRange},
            {videos, 5, "CENA", -214748.3649, {}, "sloupec E (cena): číslo -214748,3649 " + priceRange},
            {videos, 5, "CENA", "22,00001", {}, "sloupec E (cena): cena 22,00001 má víc než čtyři desetinná místa"},
        };
        // A case with a reason must be refused; any other must import and store the value.
        for (const auto &c : cases) {
            const MemoryWorksheet sheet = sheetWithCell(c.table, c.column, c.cell);
            if (!c.why.isEmpty()) {
                const QString wrong = refusalMismatch(sheet, c.table, ImportMode::Replace, c.why);
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
                continue;
            }
            const ExchangeResult result = ImportSheet(sheet, c.table, ImportMode::Replace, NoStop);
            const QString table = c.table == customers ? "tab_zakaznik" : "tab_video";
            // Names the table and the cell when the case fails.
            const QString context = table + ' ' + c.cell.toString();
            QVERIFY2(result.outcome == ExchangeResult::Done, qPrintable(context + ": " + result.why));
            // contains, because the column also holds rows 1 and 3's values.
            QVERIFY2(TestRows(QStringLiteral("SELECT %1 FROM %2").arg(c.name, table)).contains(c.stored),
                     qPrintable(context));
        }
    }

    // Empty text cells are stored as the empty text, as the dialogs store an empty box:
    // a customer without an address or birth number is found by those columns.
    void emptyCells_data() { AddEngineRows(); }
    void emptyCells()
    {
        OPEN_TEST_DATABASE(database);
        addVideos();
        MemoryWorksheet customers;
        // Only a key. All the text columns are empty cells.
        customers.setCell(1, 1, QStringLiteral("7"));
        QCOMPARE(ImportSheet(customers, ExchangeTable::Customers, ImportMode::Add, NoStop).outcome,
                 ExchangeResult::Done);
        // Six separators join seven empty values, so each text column holds the empty text.
        QCOMPARE(TestRows(QStringLiteral("SELECT JMENO, TELEFON, ADRESA1, ADRESA2, RC, OP, TEXT FROM tab_zakaznik")),
                 QStringList{"||||||"});
        MemoryWorksheet videos;
        fillVideoSheet(videos);
        // Row 2, key 12, has its title emptied.
        videos.setValue(2, 2, QVariant());
        QCOMPARE(ImportSheet(videos, ExchangeTable::Videos, ImportMode::Replace, NoStop).outcome,
                 ExchangeResult::Done);
        // The empty title is stored as the empty text.
        QCOMPARE(TestRows(QStringLiteral("SELECT TITUL FROM tab_video WHERE VIDEO=12")), QStringList{""});
    }

    // A stop before the last row imports nothing (the deletion included), also one
    // asked for before the first row of a one-row sheet; a stop asked for during the
    // last row comes too late: every row was done, and that stands. An export stopped
    // after its first row has written that row only.
    void stop_data() { AddEngineRows(); }
    void stop()
    {
        OPEN_TEST_DATABASE(database);
        addCustomers();
        const QStringList before = TableRows(QStringLiteral("tab_zakaznik"));
        MemoryWorksheet sheet;
        fillCustomerSheet(sheet);
        // Index 0 goes on and the call at index 1 stops. Nothing stays, and rows is 0.
        ExchangeResult result = ImportSheet(sheet, ExchangeTable::Customers, ImportMode::Replace,
                                            [](int row) { return row < 1; });
        QCOMPARE(result.outcome, ExchangeResult::Aborted);
        QCOMPARE(result.rows, 0);
        QCOMPARE(TableRows(QStringLiteral("tab_zakaznik")), before);

        MemoryWorksheet oneRow;
        oneRow.setCell(1, 1, QStringLiteral("42"));
        // The stop comes at index 0, before the only row.
        result = ImportSheet(oneRow, ExchangeTable::Customers, ImportMode::Replace, [](int) { return false; });
        QCOMPARE(result.outcome, ExchangeResult::Aborted);
        QCOMPARE(TableRows(QStringLiteral("tab_zakaznik")), before);

        // Indexes 0 to 2 go on. The final call with 3 comes after every row, so the stop is too
        // late and the import stands.
        result = ImportSheet(sheet, ExchangeTable::Customers, ImportMode::Replace, [](int row) { return row < 3; });
        QCOMPARE(result.outcome, ExchangeResult::Done);
        // Replace left only the sheet's three rows.
        QCOMPARE(TableRows(QStringLiteral("tab_zakaznik")).size(), 3);

        BrowseQuery list;
        list.setSql(CustomerListSql());
        list.open();
        MemoryWorksheet exported;
        // Row 0 is written, then the stop comes at index 1: Aborted, with one row written.
        result = ExportList(list, exported, [](int row) { return row < 1; });
        QCOMPARE(result.outcome, ExchangeResult::Aborted);
        QCOMPARE(result.rows, 1);
        QCOMPARE(exported.rowCount(), 1);
        // The same sheet, exported again through to the end, is Done.
        QCOMPARE(ExportList(list, exported, [](int row) { return row < 3; }).outcome, ExchangeResult::Done);
    }

    // A user without ADMIN can only export: both import choices are disabled.
    void importRight_data() { AddEngineRows(); }
    void importRight()
    {
        QFETCH(Engine, engine);
        // A user with the customer editing right but not ADMIN.
        LoggedInDesk desk(engine, QStringLiteral("pokladna"), QStringLiteral("Heslo1"),
                          {QStringLiteral("ZAKAZNIK_EDITACE")});
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        BrowseQuery list;
        list.setSql(CustomerListSql());
        list.open();
        TFormImportExport exchange(ExchangeTable::Customers, list);
        exchange.show();
        // The window opens as usual; only the import buttons differ.
        QCOMPARE(exchange.windowTitle(), QStringLiteral(" Import / Export"));
        QVERIFY(!exchange.RadioButtonImportAdd->isEnabled());
        QVERIFY(!exchange.RadioButtonImportDelete->isEnabled());
        QVERIFY(exchange.RadioButtonExport->isEnabled());
        // With both imports disabled, export is the checked choice.
        QVERIFY(exchange.RadioButtonExport->isChecked());
    }

    // The windows' main road: an export into a file chosen in the save dialog, the file
    // imported back with "delete and replace", the list run again.
    void windowRoundTrip_data() { AddEngineRows(); }
    void windowRoundTrip()
    {
        QFETCH(Engine, engine);
        LoggedInDesk desk(engine);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        // Sets the program's folder to the scratch folder, where the dialogs below also work.
        SetProgramDir(desk.database().scratchDir());
        addCustomers();
        BrowseQuery list;
        openSortedCustomers(list);
        TFormImportExport exchange(ExchangeTable::Customers, list);
        exchange.show();
        QVERIFY(exchange.RadioButtonImportDelete->isEnabled());
        const QString path = desk.database().scratchDir() + "/Export.xlsx";
        // The dialogs rename, delete and make nothing (tried on an older workbook); files are
        // chosen in them by keys.
        QVERIFY(WriteBytes(desk.database().scratchDir() + "/Stary.xlsx", "PK"));
        {
            // The file is chosen by keys in the dialog, then the progress runs and the message is
            // accepted.
            ModalAnswers answers({ChooseFileByKeys(path), RunProgress(), Accept()});
            QTest::mouseClick(exchange.ButtonStart, Qt::LeftButton);
            // Three windows: the file dialog, the information, and the progress window.
            QCOMPARE(answers.shown().size(), 3);
            QCOMPARE(answers.shown().at(1).caption, QStringLiteral(" Informace"));
            QCOMPARE(answers.shown().at(1).text, QStringLiteral("Export dat byl dokončen v pořádku..."));
            QCOMPARE(answers.shown().at(1).detail, QStringLiteral("Data byla vyexportována do souboru..."));
        }
        // The exported file holds the filtered, sorted list as CustomerCells.
        QCOMPARE(sheetValues(*ReadWorksheet(path), 3, CustomerColumns), CustomerCells);

        // Every name is changed, so only the import can bring the names back.
        SetCommand(QStringLiteral("UPDATE tab_zakaznik SET JMENO='Změněn'"));
        ExecCommand();
        exchange.RadioButtonImportDelete->setChecked(true);
        {
            ModalAnswers answers({ChooseFileByKeys(path), RunProgress(), Accept()});
            QTest::mouseClick(exchange.ButtonStart, Qt::LeftButton);
            QCOMPARE(answers.shown().size(), 3);
            QCOMPARE(answers.shown().at(1).text, QStringLiteral("Import dat byl dokončen v pořádku..."));
            QCOMPARE(answers.shown().at(1).detail, QStringLiteral("Data byla naimportována..."));
        }
        // Replace deleted customer 4, and the list was run again with the three imported rows.
        QCOMPARE(list.recordCount(), 3);
        QCOMPARE(list.valueAt(0, 1).toString(), QStringLiteral("Čapek Karel"));
        QVERIFY(exchange.isVisible()); // ready for another run
    }

    // "Přerušit" rolls the import back and says nothing was imported; a bad row says
    // which row and why; an empty workbook changes nothing, even with "vymazána"; a file
    // that is no workbook cannot be opened.
    void windowRefusals_data() { AddEngineRows(); }
    void windowRefusals()
    {
        QFETCH(Engine, engine);
        LoggedInDesk desk(engine);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        addCustomers();
        const QStringList before = TableRows(QStringLiteral("tab_zakaznik"));
        const QString path = desk.database().scratchDir() + "/Import.xlsx";
        {
            // Keys 11 to 13 with no other cells but row 3's registration "zítra", which is no
            // date.
            XlsxWorksheet sheet(path);
            for (int r = 1; r <= 3; ++r)
                sheet.setCell(r, 1, QString::number(10 + r));
            sheet.setCell(3, 8, QStringLiteral("zítra"));
            sheet.save();
        }
        BrowseQuery list;
        list.setSql(CustomerListSql());
        list.open();
        TFormImportExport exchange(ExchangeTable::Customers, list);
        exchange.show();
        // Replace mode, so the deletion has to be rolled back along with the rows.
        exchange.RadioButtonImportDelete->setChecked(true);
        {
            // Stops the import at its first caption.
            ModalAnswers answers({ChooseFile(path), RunProgress(AbortAtOnce), Accept()});
            QTest::mouseClick(exchange.ButtonStart, Qt::LeftButton);
            QCOMPARE(answers.shown().at(1).text, QStringLiteral("Import dat byl přerušen uživatelem..."));
            QCOMPARE(answers.shown().at(1).detail, QStringLiteral("Žádná data nebyla naimportována..."));
        }
        {
            // Without the stop, the import reaches row 3 and fails there, naming column H.
            ModalAnswers answers({ChooseFile(path), RunProgress(), Accept()});
            QTest::mouseClick(exchange.ButtonStart, Qt::LeftButton);
            QCOMPARE(answers.shown().at(1).caption, QStringLiteral(" Upozornění"));
            QCOMPARE(answers.shown().at(1).text, QStringLiteral("Import dat neproběhl v pořádku..."));
            QCOMPARE(answers.shown().at(1).detail,
                     QStringLiteral("Řádek 3: sloupec H (registrace): „zítra“ není datum\n"
                                    "Žádná data nebyla naimportována..."));
        }
        // Neither run changed the table.
        QCOMPARE(TableRows(QStringLiteral("tab_zakaznik")), before);
        XlsxWorksheet(path).save(); // a workbook that holds nothing
        {
            ModalAnswers answers({ChooseFile(path), RunProgress(), Accept()});
            QTest::mouseClick(exchange.ButtonStart, Qt::LeftButton);
            // An empty workbook imports nothing and says so, even in Replace mode.
            QCOMPARE(answers.shown().at(1).text, QStringLiteral("Sešit neobsahuje žádná data..."));
        }
        QCOMPARE(TableRows(QStringLiteral("tab_zakaznik")), before);
        // Text that is no workbook, in the file named .xlsx.
        WriteBytes(path, "ZAKAZNIK;JMENO\r\n1;Novák\r\n");
        {
            ModalAnswers answers({ChooseFile(path), RunProgress(), Accept()});
            QTest::mouseClick(exchange.ButtonStart, Qt::LeftButton);
            QCOMPARE(answers.shown().at(1).text, QStringLiteral("Soubor nelze otevřít..."));
            // The detail names the two formats the desk reads.
            QCOMPARE(answers.shown().at(1).detail, QStringLiteral("Soubor musí být sešit .xlsx nebo .ods..."));
        }
        QCOMPARE(TableRows(QStringLiteral("tab_zakaznik")), before);
    }
};

// Builds the application and runs every test of TestImportExport.
QTEST_MAIN(TestImportExport)
#include "tst_importexport.moc"
