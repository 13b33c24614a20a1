#include "support/HostileWorkbooks.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <zip.h>
#include <zlib.h>

#include <algorithm>

namespace {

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

// Deflates `input` raw (as a zip member holds it), ending in a full flush or, when `last`,
// the stream's end. After a full flush nothing refers back, so the bytes of a piece may
// follow each other any number of times.
bool deflatePiece(z_stream &stream, const QByteArray &input, bool last, QByteArray &out)
{
    out.clear();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
    stream.avail_in = uInt(input.size());
    char buffer[1 << 16];
    int status = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        status = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
        if (status == Z_STREAM_ERROR)
            return false;
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    } while (stream.avail_out == 0 || (last && status != Z_STREAM_END));
    return true;
}

// The check sum of `piece` written `repeats` times after `crc`.
uLong crcRepeated(uLong crc, const QByteArray &piece, qint64 repeats)
{
    // Doubling: the sum of 2^k pieces from that of 2^(k-1).
    uLong power = crc32(0L, reinterpret_cast<const Bytef *>(piece.constData()), uInt(piece.size()));
    qint64 powerLength = piece.size();
    for (; repeats > 0; repeats >>= 1) {
        if (repeats & 1)
            crc = crc32_combine64(crc, power, powerLength);
        power = crc32_combine64(power, power, powerLength);
        powerLength *= 2;
    }
    return crc;
}

bool writePart(zipFile zip, const WorkbookPart &part)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    QByteArray head, piece, tail;
    const bool deflated = deflatePiece(stream, part.head, false, head)
                          && deflatePiece(stream, part.piece, false, piece)
                          && deflatePiece(stream, part.tail, true, tail);
    deflateEnd(&stream);
    if (!deflated)
        return false;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(part.head.constData()), uInt(part.head.size()));
    crc = crcRepeated(crc, part.piece, part.repeats);
    crc = crc32_combine64(crc, crc32(0L, reinterpret_cast<const Bytef *>(part.tail.constData()), uInt(part.tail.size())),
                          part.tail.size());

    zip_fileinfo info{};
    const QByteArray name = part.name.toUtf8();
    if (zipOpenNewFileInZip2_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_BEST_COMPRESSION, 1, 1)
        != ZIP_OK)
        return false;
    bool written = zipWriteInFileInZip(zip, head.constData(), unsigned(head.size())) == ZIP_OK;
    for (qint64 i = 0; written && i < part.repeats; ++i)
        written = piece.isEmpty() || zipWriteInFileInZip(zip, piece.constData(), unsigned(piece.size())) == ZIP_OK;
    written = written && zipWriteInFileInZip(zip, tail.constData(), unsigned(tail.size())) == ZIP_OK;
    const qint64 size = part.claimedSize >= 0 ? part.claimedSize : part.size();
    return zipCloseFileInZipRaw64(zip, ZPOS64_T(size), crc) == ZIP_OK && written;
}

WorkbookPart plainPart(const char *name, const char *xml)
{
    WorkbookPart part;
    part.name = QString::fromLatin1(name);
    part.head = xml;
    return part;
}

const char *const XmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char *const SheetHead = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
const char *const SheetTail = "</sheetData></worksheet>";
const char *const StringsHead = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
// The customer's row: number 7, the name shared text 0.
const char *const CustomerRow = "<row r=\"1\"><c r=\"A1\"><v>7</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>";

// An XML part: its head (after the declaration), `unit` written `count` times, its tail.
WorkbookPart xmlPart(const QByteArray &head, const QByteArray &unit, qint64 count, const QByteArray &tail)
{
    const qint64 perPiece = unit.isEmpty() ? 1 : std::max<qint64>(1, (1 << 20) / unit.size());
    WorkbookPart part;
    part.head = XmlDeclaration + head;
    part.piece = unit.repeated(perPiece);
    part.repeats = unit.isEmpty() ? 0 : count / perPiece;
    part.tail = unit.repeated(count % perPiece) + tail;
    return part;
}

WorkbookPart customerSheet()
{
    return xmlPart(QByteArray(SheetHead) + CustomerRow, {}, 0, SheetTail);
}

// Writes the parts into a new zip archive at `path`; false when it cannot be written.
bool WriteWorkbookParts(const QString &path, const QList<WorkbookPart> &parts)
{
    QFile::remove(path);
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool written = true;
    for (const WorkbookPart &part : parts)
        written = written && writePart(zip, part);
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

// The parts of an .xlsx of one sheet, named xl/worksheets/sheet1.xml and xl/sharedStrings.xml
// whatever the given parts are called (a shared-text part without head is left out).
QList<WorkbookPart> XlsxParts(WorkbookPart sheet, WorkbookPart strings = {})
{
    const bool hasStrings = !strings.head.isEmpty();
    QList<WorkbookPart> parts{
        plainPart("[Content_Types].xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                  "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Override PartName=\"/xl/workbook.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                  "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                  "<Override PartName=\"/xl/sharedStrings.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                  "</Types>"),
        plainPart("_rels/.rels",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"),
        plainPart("xl/workbook.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                  "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                  "<sheets><sheet name=\"List1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"),
        plainPart("xl/_rels/workbook.xml.rels",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                  "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"),
    };
    sheet.name = QStringLiteral("xl/worksheets/sheet1.xml");
    parts << sheet;
    if (hasStrings) {
        strings.name = QStringLiteral("xl/sharedStrings.xml");
        parts << strings;
    }
    return parts;
}

// The parts of an .ods whose content.xml is `content`.
QList<WorkbookPart> OdsParts(WorkbookPart content)
{
    content.name = QStringLiteral("content.xml");
    return {
        plainPart("mimetype", "application/vnd.oasis.opendocument.spreadsheet"),
        plainPart("META-INF/manifest.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                  "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                  "manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\" "
                  "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
                  "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                  "</manifest:manifest>"),
        content,
    };
}

} // namespace

bool WriteSharedTexts(const QString &path, qint64 count, int length)
{
    const QByteArray text = length > 0 ? "<si><t>" + QByteArray(length, 'x') + "</t></si>" : QByteArray("<si/>");
    return WriteWorkbookParts(path, XlsxParts(customerSheet(), xmlPart(StringsHead, text, count, "</sst>")));
}

bool WriteLongText(const QString &path, qint64 length)
{
    return WriteWorkbookParts(path, XlsxParts(customerSheet(), xmlPart(QByteArray(StringsHead) + "<si><t>", "x", length,
                                                                       "</t></si></sst>")));
}

bool WriteInflatingSheet(const QString &path, qint64 bytes, qint64 claimed)
{
    const QByteArray head = QByteArray(SheetHead) + CustomerRow;
    WorkbookPart sheet = xmlPart(head, " ", bytes - customerSheet().size(), SheetTail);
    sheet.claimedSize = claimed;
    return WriteWorkbookParts(path, XlsxParts(sheet, xmlPart(StringsHead, {}, 0, "<si><t>Čapek</t></si></sst>")));
}

// An .ods of the customer's row, its name cell written after `head`.
bool writeOds(const QString &path, const QByteArray &head, const QByteArray &name)
{
    return WriteWorkbookParts(
        path, OdsParts(xmlPart(head + "<office:document-content "
                                      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                                      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\">"
                                      "<office:body><office:spreadsheet><table:table table:name=\"List1\"><table:table-row>"
                                      "<table:table-cell office:value-type=\"float\" office:value=\"7\"><text:p>7</text:p>"
                                      "</table:table-cell><table:table-cell office:value-type=\"string\"><text:p>"
                                      + name,
                               {}, 0,
                               "</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>"
                               "</office:body></office:document-content>")));
}

bool WriteOdsWithDtd(const QString &path)
{
    return writeOds(path, "<!DOCTYPE office:document-content [<!ENTITY jmeno \"Čapek Karel\">]>", "&jmeno;");
}

bool WriteOdsBlanks(const QString &path, int blanks)
{
    return writeOds(path, {}, QByteArray("<text:s text:c=\"1000\"/>").repeated(blanks / 1000)
                                  + "<text:s text:c=\"" + QByteArray::number(blanks % 1000) + "\"/>");
}

bool WriteDeepSheet(const QString &path, int depth)
{
    return WriteWorkbookParts(path, XlsxParts(xmlPart(QByteArray(SheetHead) + CustomerRow
                                                          + QByteArray("<x>").repeated(depth),
                                                      {}, 0, QByteArray("</x>").repeated(depth) + SheetTail),
                                              xmlPart(StringsHead, {}, 0, "<si><t>Čapek Karel</t></si></sst>")));
}

bool WriteLongRead(const QString &path, qint64 rows)
{
    return WriteWorkbookParts(
        path, XlsxParts(xmlPart(QByteArray(SheetHead) + CustomerRow, "<row r=\"2\"/>", rows,
                                QByteArray("<row r=\"3\"><c r=\"A3\" t=\"x\"><v>8</v></c></row>") + SheetTail),
                        xmlPart(StringsHead, {}, 0, "<si><t>Čapek Karel</t></si></sst>")));
}

bool WriteFullWorkbook(const QString &path, qint64 texts, int length, qint64 rows, int columns, bool rowOne,
                       qint64 comment)
{
    const QByteArray row = (rowOne ? "<row r=\"1\">" : "<row>") + QByteArray("<c t=\"inlineStr\"><is/></c>")
                           + QByteArray("<c t=\"s\"><v>1234567</v></c>").repeated(columns) + "</row>";
    return WriteWorkbookParts(
        path, XlsxParts(xmlPart(SheetHead, row, rows, "<!--" + QByteArray(comment, 'x') + "-->" + SheetTail),
                        xmlPart(StringsHead, "<si><t>" + QByteArray(length, 'x') + "</t></si>", texts, "</sst>")));
}
