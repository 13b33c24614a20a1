// ReadWorksheet: the first sheet of an .xlsx or .ods workbook. Both are zip archives of XML
// parts; the parts the sheet needs are read here with minizip and QXmlStreamReader (the
// large ones of an .xlsx, its sheet and shared texts, with expat), so that every kind of
// cell a spreadsheet program shows (inline and rich texts, the values formulas were saved
// with, error values) is read as that program shows it, or refused, never dropped. Numbers
// in the files are written by C rules ("44.35") and read that way.
#include "catalogue/Worksheet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

#include <expat.h>
#include <unzip.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace {

// The largest sheet the spreadsheet programs make, and the most cells a read keeps: a
// file that claims more (a few bytes of XML can repeat a cell a million times) is refused.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
constexpr qint64 MaxCells = 10'000'000;

[[noreturn]] void damaged(const QString &why)
{
    throw EWorksheetError(QStringLiteral("Sešit je poškozený: %1").arg(why), EWorksheetError::Damaged);
}

QVariant problem(const QString &why)
{
    return QVariant::fromValue(CellProblem{why});
}

// A formula the file keeps without the value it gave.
QVariant formulaWithoutValue()
{
    return problem(QStringLiteral("vzorec bez hodnoty"));
}

// ---------------------------------------------------------------------------------
// The zip archive

// The member of the archive being read, as a device QXmlStreamReader pulls from.
class ZipMember : public QIODevice {
public:
    explicit ZipMember(unzFile zip) : m_zip(zip) { open(QIODevice::ReadOnly); }
    ~ZipMember() override
    {
        if (!m_closed)
            unzCloseCurrentFile(m_zip);
    }
    bool isSequential() const override { return true; }
    // Whether the member's data could not be inflated, or failed its check sum.
    bool broken() const { return m_broken; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_closed || maxSize <= 0) // a read of nothing would look like the member's end
            return 0;
        const int n = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>(maxSize, 1 << 20)));
        if (n > 0)
            return n;
        // At the member's end its check sum is compared.
        const bool closed = unzCloseCurrentFile(m_zip) == UNZ_OK;
        m_broken = n < 0 || !closed;
        m_closed = true;
        return 0;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    unzFile m_zip;
    bool m_closed = false;
    bool m_broken = false;
};

// ---------------------------------------------------------------------------------
// The large parts: expat

// What expat reads in a part (see ZipArchive::readLargeXml), in the order of the file:
// elements by their local names ("c" of <x:c>), their attributes as expat gives them
// (pairs of names, a namespaced one as "namespace\nname", and values, ending with a null),
// the text between in UTF-8 (one text may come in several pieces), and comments and
// processing instructions. A handler may throw; UnreadablePart makes the part unreadable
// XML, as a text run holding an element is.
class XmlEvents {
public:
    virtual ~XmlEvents() = default;
    virtual void start(std::string_view name, const char **attributes) = 0;
    virtual void end() = 0;
    virtual void text(std::string_view utf8) = 0;
    virtual void markup() {}
};
struct UnreadablePart {};

// A name of expat's without its namespace.
std::string_view localName(const char *name)
{
    const char *separator = std::strrchr(name, '\n');
    return separator ? separator + 1 : name;
}

// Hands a member's XML to expat in reads as it is inflated, and expat's events to XmlEvents.
// A workbook's parts declare no DTD, so one is refused, and with it every entity a file
// could blow up. The expat of Debian 12 (2.5) parses a tag, comment or instruction that a
// read cut again from its beginning with the next read: the reads grow with such a piece of
// markup, so that a long one costs its length and not its square, and markup that gives no
// event for 16 MiB is refused.
class ExpatReader {
public:
    explicit ExpatReader(XmlEvents &events) : m_events(events), m_parser(XML_ParserCreateNS(nullptr, '\n'))
    {
        if (!m_parser) // out of memory: read() says the part cannot be read
            return;
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &ExpatReader::onStart, &ExpatReader::onEnd);
        XML_SetCharacterDataHandler(m_parser, &ExpatReader::onText);
        XML_SetCommentHandler(m_parser, &ExpatReader::onComment);
        XML_SetProcessingInstructionHandler(m_parser, &ExpatReader::onInstruction);
        XML_SetStartDoctypeDeclHandler(m_parser, &ExpatReader::onDoctype);
    }
    ~ExpatReader() { XML_ParserFree(m_parser); }
    ExpatReader(const ExpatReader &) = delete;
    ExpatReader &operator=(const ExpatReader &) = delete;

    // Whether the member read as well-formed XML; throws what a handler threw.
    bool read(QIODevice &member)
    {
        constexpr qint64 Read = 1 << 16;
        constexpr qint64 MaxMarkup = 16 << 20;
        qint64 withoutEvent = 0;
        for (;;) {
            const qint64 size = std::max(Read, withoutEvent);
            void *buffer = m_parser ? XML_GetBuffer(m_parser, int(size)) : nullptr;
            if (!buffer)
                return false;
            const qint64 n = std::max<qint64>(member.read(static_cast<char *>(buffer), size), 0);
            m_event = false;
            const bool parsed = XML_ParseBuffer(m_parser, int(n), n == 0) == XML_STATUS_OK;
            if (m_thrown)
                std::rethrow_exception(m_thrown);
            if (!parsed || m_unreadable)
                return false;
            if (n == 0)
                return true;
            withoutEvent = m_event ? 0 : withoutEvent + n;
            if (withoutEvent > MaxMarkup)
                return false;
        }
    }

private:
    // Runs a handler; what it throws stops the parser, to be thrown again out of read().
    template <typename Handle>
    static void handle(void *self, Handle &&work)
    {
        auto &reader = *static_cast<ExpatReader *>(self);
        reader.m_event = true;
        if (reader.m_thrown || reader.m_unreadable) // expat may still hand over an event or two
            return;
        try {
            work(reader.m_events);
        } catch (const UnreadablePart &) {
            reader.m_unreadable = true;
            XML_StopParser(reader.m_parser, XML_FALSE);
        } catch (...) {
            reader.m_thrown = std::current_exception();
            XML_StopParser(reader.m_parser, XML_FALSE);
        }
    }
    static void XMLCALL onStart(void *self, const XML_Char *name, const XML_Char **attributes)
    {
        handle(self, [&](XmlEvents &e) { e.start(localName(name), attributes); });
    }
    static void XMLCALL onEnd(void *self, const XML_Char *)
    {
        handle(self, [](XmlEvents &e) { e.end(); });
    }
    static void XMLCALL onText(void *self, const XML_Char *text, int length)
    {
        handle(self, [&](XmlEvents &e) { e.text(std::string_view(text, size_t(length))); });
    }
    static void XMLCALL onComment(void *self, const XML_Char *)
    {
        handle(self, [](XmlEvents &e) { e.markup(); });
    }
    static void XMLCALL onInstruction(void *self, const XML_Char *, const XML_Char *)
    {
        handle(self, [](XmlEvents &e) { e.markup(); });
    }
    static void XMLCALL onDoctype(void *self, const XML_Char *, const XML_Char *, const XML_Char *, int)
    {
        handle(self, [](XmlEvents &) { throw UnreadablePart(); });
    }

    XmlEvents &m_events;
    XML_Parser m_parser;
    bool m_event = false;
    bool m_unreadable = false;
    std::exception_ptr m_thrown;
};

class ZipArchive {
public:
    explicit ZipArchive(const QString &path) : m_zip(unzOpen64(QFile::encodeName(path).constData())) {}
    ~ZipArchive()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    // Part names of a workbook do not depend on letter case.
    bool contains(const QString &name) const
    {
        return unzLocateFile(m_zip, name.toUtf8().constData(), 2) == UNZ_OK;
    }
    // The first bytes of a member; empty when it is missing.
    QByteArray head(const QString &name, int size) const
    {
        if (!contains(name) || unzOpenCurrentFile(m_zip) != UNZ_OK)
            return {};
        QByteArray bytes(size, Qt::Uninitialized);
        const int n = unzReadCurrentFile(m_zip, bytes.data(), unsigned(size));
        unzCloseCurrentFile(m_zip);
        bytes.resize(std::max(n, 0));
        return bytes;
    }
    // Reads the member's XML with `parse(QXmlStreamReader &)`; a member that is missing,
    // or whose data or XML is broken, is a damaged workbook.
    template <typename Parse>
    void readXml(const QString &name, Parse &&parse) const
    {
        readMember(name, [&](ZipMember &member) {
            QXmlStreamReader xml(&member);
            parse(xml);
            return !xml.hasError();
        });
    }
    // Reads a large member's XML (a sheet, its texts) as readXml does, but with expat, which
    // parses the UTF-8 as it is several times faster than QXmlStreamReader decodes it into
    // strings.
    void readLargeXml(const QString &name, XmlEvents &events) const
    {
        readMember(name, [&](ZipMember &member) { return ExpatReader(events).read(member); });
    }

private:
    // `read(ZipMember &)` says whether the member's XML was well formed.
    template <typename Read>
    void readMember(const QString &name, Read &&read) const
    {
        if (!contains(name))
            damaged(QStringLiteral("chybí jeho část %1").arg(name));
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            damaged(QStringLiteral("jeho část %1 nelze rozbalit").arg(name));
        ZipMember member(m_zip);
        if (!read(member) || member.broken())
            damaged(QStringLiteral("jeho část %1 nelze přečíst").arg(name));
    }

    unzFile m_zip;
};

// ---------------------------------------------------------------------------------
// What both formats share

// Cells as they are read, into the sheet, within the limits above.
class SheetCells {
public:
    explicit SheetCells(MemoryWorksheet &sheet) : m_sheet(sheet) {}
    void put(int row, int column, const QVariant &value)
    {
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            return;
        if (row > MaxRows || column > MaxColumns)
            damaged(QStringLiteral("jeho list sahá za poslední řádek nebo sloupec, který sešit může mít"));
        if (++m_count > MaxCells)
            damaged(QStringLiteral("jeho první list má víc než deset milionů vyplněných buněk"));
        m_sheet.setValue(row, column, value);
    }

private:
    MemoryWorksheet &m_sheet;
    qint64 m_count = 0;
};

// A number of type T (int, uint, double) as QStringView's toInt, toUInt or toDouble reads it,
// by C rules on every desktop: 0 and *ok false for what is none. The plain ones a sheet
// holds a million of ("12", "45323.4375") are read by std::from_chars, which is as exact
// and some fifty times faster; what it does not take whole (spaces, a "+") goes to Qt's.
template <typename T>
T cNumber(QStringView text, bool *ok = nullptr)
{
    char ascii[32];
    if (text.size() <= qsizetype(sizeof ascii)) {
        qsizetype n = 0;
        for (; n < text.size() && text[n].unicode() < 0x80; ++n)
            ascii[n] = char(text[n].unicode());
        T value{};
        const auto [end, error] = std::from_chars(ascii, ascii + n, value);
        if (n == text.size() && error == std::errc() && end == ascii + n && std::isfinite(double(value))) {
            if (ok)
                *ok = true;
            return value;
        }
    }
    if constexpr (std::is_same_v<T, double>)
        return text.toDouble(ok);
    else if constexpr (std::is_same_v<T, uint>)
        return text.toUInt(ok);
    else
        return text.toInt(ok);
}

// A number as the files write it, by C rules ("44.35", "1E-3").
QVariant numberOrProblem(QStringView text)
{
    bool ok = false;
    const double value = cNumber<double>(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? QVariant(value) : problem(QStringLiteral("„%1“ není číslo").arg(text));
}

// A date and time as the files write it ("2024-02-01T10:30:00", "2024-02-01", a time with
// a fraction of a second or a zone): the date and time of day it says, to the second.
QVariant fileDateTime(QStringView text)
{
    static const QRegularExpression Iso(QStringLiteral(
        "^(\\d{4})-(\\d\\d)-(\\d\\d)(?:T(\\d\\d):(\\d\\d)(?::(\\d\\d)(?:[.,](\\d+))?)?(?:Z|[+-]\\d\\d(?::?\\d\\d)?)?)?$"));
    const QRegularExpressionMatch m = Iso.match(text.trimmed().toString());
    const QDate date = m.hasMatch() ? QDate(m.capturedView(1).toInt(), m.capturedView(2).toInt(),
                                            m.capturedView(3).toInt())
                                    : QDate();
    const QTime time(m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedView(6).toInt());
    if (!date.isValid() || !time.isValid())
        return problem(QStringLiteral("„%1“ není datum").arg(text));
    const QStringView fraction = m.capturedView(7);
    return QDateTime(date, time).addSecs(!fraction.isEmpty() && fraction.front() >= u'5' ? 1 : 0);
}

// Turns the escapes of the .xlsx format's texts ("_x000D_", a carriage return) into
// their characters.
QString unescapeXlsxText(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression Escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype from = 0;
    for (auto it = Escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.append(QStringView(text).mid(from, m.capturedStart() - from));
        out.append(QChar(char16_t(m.capturedView(1).toUInt(nullptr, 16))));
        from = m.capturedEnd();
    }
    return out.append(QStringView(text).mid(from));
}

// ---------------------------------------------------------------------------------
// .xlsx (Office Open XML): _rels/.rels names the workbook part; the workbook's
// relationships name its sheets, its shared texts and its styles.

// Whether a number format code shows a date or a time: a d, m, y, h or s outside
// quotes, escapes and brackets ("[Red]", but "[h]" counts as time).
bool isDateFormatCode(const QString &code)
{
    bool inQuote = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (inQuote) {
            inQuote = c != QLatin1Char('"');
        } else if (c == QLatin1Char('"')) {
            inQuote = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i);
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            if (!inner.isEmpty() && inner.count(inner.at(0)) == inner.size()
                && QStringLiteral("hms").contains(inner.at(0)))
                return true;
            if (end < 0)
                return false;
            i = end;
        } else if (QStringLiteral("dmyhs").contains(c)) {
            return true;
        }
    }
    return false;
}

struct Relationship {
    QString type; // its last word: "officeDocument", "worksheet", "sharedStrings", ...
    QString part; // the part it leads to, from the archive's root
};

// The part a relationship's target names, from the folder of the part it belongs to;
// a target may also be named from the archive's root ("/xl/worksheets/sheet1.xml").
QString targetPart(const QString &folder, const QString &target)
{
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    const QString path = decoded.startsWith(QLatin1Char('/')) ? decoded : folder + QLatin1Char('/') + decoded;
    QString part = QDir::cleanPath(path);
    while (part.startsWith(QLatin1Char('/')))
        part.remove(0, 1);
    return part;
}

// The relationships of `part` ("" for the package's own), by their identities.
QHash<QString, Relationship> readRelationships(const ZipArchive &zip, const QString &part)
{
    const QString folder = part.section(QLatin1Char('/'), 0, -2);
    const QString name = part.section(QLatin1Char('/'), -1);
    const QString rels = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/")
                         + name + QStringLiteral(".rels");
    QHash<QString, Relationship> out;
    if (!zip.contains(rels))
        return out;
    zip.readXml(rels, [&](QXmlStreamReader &xml) {
        if (!xml.readNextStartElement()) // the root
            return;
        while (xml.readNextStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == u"Relationship" && a.value(QLatin1String("TargetMode")) != u"External")
                out.insert(a.value(QLatin1String("Id")).toString(),
                           {a.value(QLatin1String("Type")).toString().section(QLatin1Char('/'), -1),
                            targetPart(folder, a.value(QLatin1String("Target")).toString())});
            xml.skipCurrentElement();
        }
    });
    return out;
}

// The text of a shared or inline string (<si>, <is>): its runs' <t> one after another,
// without the phonetic guides. Fed the events from the string's element on.
class XlsxText {
public:
    bool active() const { return m_depth > 0; }
    // The string's element at `depth`.
    void begin(int depth)
    {
        m_depth = depth;
        m_utf8.clear();
    }
    // An element within the string at `depth`.
    void start(std::string_view name, int depth)
    {
        if (m_inT) // a run's text holds no elements
            throw UnreadablePart();
        if (depth == m_depth + 1) {
            m_inRun = name == "r";
            m_inT = name == "t";
        } else if (depth == m_depth + 2 && m_inRun) {
            m_inT = name == "t";
        }
    }
    // The end of the element at `depth`: true at the string's own end, its text then taken.
    bool end(int depth)
    {
        m_inT = false;
        if (depth == m_depth + 1)
            m_inRun = false;
        if (depth != m_depth)
            return false;
        m_depth = 0;
        return true;
    }
    void text(std::string_view utf8)
    {
        if (m_inT)
            m_utf8.append(utf8);
    }
    QString take() const { return unescapeXlsxText(QString::fromUtf8(m_utf8.data(), qsizetype(m_utf8.size()))); }

private:
    int m_depth = 0; // of the string's element; 0 outside one
    bool m_inRun = false;
    bool m_inT = false;
    std::string m_utf8;
};

struct XlsxBook {
    bool date1904 = false;
    QString sheetPart;
    QString stringsPart; // empty when the workbook names none
    QString stylesPart;
    std::optional<std::vector<QString>> strings; // none when the part is missing
    std::vector<bool> dateStyles;               // per cell format: a date or time
};

// The workbook part: its date system and its first worksheet (chart sheets do not count).
void readXlsxWorkbook(const ZipArchive &zip, const QString &part, XlsxBook &book)
{
    const QHash<QString, Relationship> rels = readRelationships(zip, part);
    zip.readXml(part, [&](QXmlStreamReader &xml) {
        if (!xml.readNextStartElement()) // the root
            return;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"workbookPr") {
                const QStringView v = xml.attributes().value(QLatin1String("date1904"));
                book.date1904 = v == u"1" || v == u"true";
                xml.skipCurrentElement();
            } else if (xml.name() == u"sheets") {
                while (xml.readNextStartElement()) {
                    // A sheet's relationship is its attribute "id" of the relationships' namespace.
                    for (const QXmlStreamAttribute &a : xml.attributes()) {
                        if (a.name() != u"id" || a.namespaceUri().isEmpty())
                            continue;
                        const Relationship r = rels.value(a.value().toString());
                        if (r.type == u"worksheet" && book.sheetPart.isEmpty())
                            book.sheetPart = r.part;
                    }
                    xml.skipCurrentElement();
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    });
    for (const Relationship &r : rels) {
        if (r.type == u"sharedStrings")
            book.stringsPart = r.part;
        else if (r.type == u"styles")
            book.stylesPart = r.part;
    }
}

// The shared texts: the strings <si> of the part's root, in their order.
class XlsxStringsEvents : public XmlEvents {
public:
    explicit XlsxStringsEvents(std::vector<QString> &strings) : m_strings(strings) {}
    void start(std::string_view name, const char **) override
    {
        ++m_depth;
        if (m_string.active())
            m_string.start(name, m_depth);
        else if (m_depth == 2 && name == "si")
            m_string.begin(m_depth);
    }
    void end() override
    {
        if (m_string.active() && m_string.end(m_depth))
            m_strings.push_back(m_string.take());
        --m_depth;
    }
    void text(std::string_view utf8) override { m_string.text(utf8); }

private:
    std::vector<QString> &m_strings;
    XlsxText m_string;
    int m_depth = 0;
};

void readXlsxStrings(const ZipArchive &zip, XlsxBook &book)
{
    if (book.stringsPart.isEmpty() || !zip.contains(book.stringsPart))
        return;
    book.strings.emplace();
    XlsxStringsEvents events(*book.strings);
    zip.readLargeXml(book.stringsPart, events);
}

// Which cell formats show a date or a time: their number format's code, or one of the
// format's built-in date and time formats.
void readXlsxStyles(const ZipArchive &zip, XlsxBook &book)
{
    if (book.stylesPart.isEmpty() || !zip.contains(book.stylesPart))
        return;
    std::unordered_map<int, bool> codes;
    zip.readXml(book.stylesPart, [&](QXmlStreamReader &xml) {
        if (!xml.readNextStartElement()) // the root
            return;
        while (xml.readNextStartElement()) {
            const bool formats = xml.name() == u"numFmts";
            const bool cellFormats = xml.name() == u"cellXfs";
            if (!formats && !cellFormats) {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                const QXmlStreamAttributes a = xml.attributes();
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                if (formats) {
                    codes[id] = isDateFormatCode(a.value(QLatin1String("formatCode")).toString());
                } else {
                    const auto code = codes.find(id);
                    book.dateStyles.push_back(code != codes.end() ? code->second
                                                                  : (id >= 14 && id <= 22) || (id >= 45 && id <= 47));
                }
                xml.skipCurrentElement();
            }
        }
    });
}

// The date and time a number stands for in a cell of a date format. In the 1900 date
// system the format counts a 29 February 1900 that never was: day 60 is that day, and
// the days before it are one less than their number says.
QVariant xlsxDate(double number, bool date1904)
{
    // Beyond 31.12.9999, or before the first day, spreadsheets show "####".
    if (number < 0 || number >= 2958466)
        return problem(QStringLiteral("číslo %1 nelze zobrazit jako datum").arg(number, 0, 'g', 15));
    QDate origin(1899, 12, 30);
    if (date1904)
        origin = QDate(1904, 1, 1);
    else if (number >= 60 && number < 61)
        return problem(QStringLiteral("datum 29.2.1900 neexistuje"));
    else if (number < 60)
        origin = QDate(1899, 12, 31);
    const double days = std::floor(number);
    const int seconds = int(std::llround((number - days) * 86400.0)); // 86 400 at the most
    const QDate date = origin.addDays(qint64(days) + seconds / 86400);
    return QDateTime(date, QTime(0, 0).addSecs(seconds % 86400));
}

// A cell reference such as "B7": its column and row, 0 where it has none.
std::pair<int, int> cellReference(QStringView ref)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < ref.size() && column <= MaxColumns; ++i) {
        const char16_t c = ref[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c - u'A' + 1);
    }
    bool ok = false;
    const int row = cNumber<int>(ref.mid(i), &ok);
    return {column, ok ? row : 0};
}

// The value types of a cell (its attribute "t"); a number when it has none.
enum class XlsxType { Number, Shared, Inline, Formula, Bool, Error, Date };

XlsxType xlsxType(QStringView t)
{
    if (t.isEmpty() || t == u"n")
        return XlsxType::Number;
    if (t == u"s")
        return XlsxType::Shared;
    if (t == u"inlineStr")
        return XlsxType::Inline;
    if (t == u"str")
        return XlsxType::Formula;
    if (t == u"b")
        return XlsxType::Bool;
    if (t == u"e")
        return XlsxType::Error;
    if (t == u"d")
        return XlsxType::Date;
    damaged(QStringLiteral("jeho buňka má neznámý typ „%1“").arg(t));
}

// The value a cell of `type` and `style` keeps as `v`, the text of its element <v>.
QVariant xlsxValue(XlsxType type, int style, QStringView v, bool formula, const XlsxBook &book)
{
    if (v.isEmpty() && type != XlsxType::Formula)
        return formula ? formulaWithoutValue() : QVariant();
    switch (type) {
    case XlsxType::Shared: {
        if (!book.strings)
            damaged(QStringLiteral("chybí tabulka textů jeho buněk (%1)")
                        .arg(book.stringsPart.isEmpty() ? QStringLiteral("xl/sharedStrings.xml") : book.stringsPart));
        bool ok = false;
        const uint index = cNumber<uint>(v, &ok);
        if (!ok || index >= book.strings->size())
            return problem(QStringLiteral("buňka odkazuje na text č. %1, který sešit nemá").arg(v));
        return (*book.strings)[index];
    }
    case XlsxType::Formula:
        return unescapeXlsxText(v.toString());
    case XlsxType::Bool:
        return v == u"1" || v == u"true";
    case XlsxType::Error:
        return problem(QStringLiteral("chybová hodnota %1").arg(v));
    case XlsxType::Date:
        return fileDateTime(v);
    case XlsxType::Number:
    case XlsxType::Inline:
        break;
    }
    const QVariant number = numberOrProblem(v);
    const bool date = style >= 0 && size_t(style) < book.dateStyles.size() && book.dateStyles[size_t(style)];
    return date && number.typeId() == QMetaType::Double ? xlsxDate(number.toDouble(), book.date1904) : number;
}

// The sheet's cells: its rows <row> and cells <c> wherever they stand, a cell's value from
// its <v> or, for an inline text, its <is>; its formula <f> only tells that it has one. A
// sheet has a million cells: their attributes and values are decoded into strings kept
// from cell to cell.
class XlsxSheetEvents : public XmlEvents {
public:
    XlsxSheetEvents(const XlsxBook &book, SheetCells &cells) : m_book(book), m_cells(cells) {}

    void start(std::string_view name, const char **attributes) override
    {
        ++m_depth;
        if (m_cellDepth == 0) {
            if (name == "row")
                startRow(attributes);
            else if (name == "c")
                startCell(attributes);
        } else if (m_inValue) {
            valueNotText();
        } else if (m_inlineText.active()) {
            m_inlineText.start(name, m_depth);
        } else if (m_depth == m_cellDepth + 1) {
            // Its formula <f> comes first, then its value <v> or, for an inline text, <is>.
            if (name == "v") {
                m_inValue = true;
                m_utf8.clear();
            } else if (name == "is") {
                m_inlineText.begin(m_depth);
            } else {
                m_formula = m_formula || name == "f";
            }
        }
    }
    void end() override
    {
        if (m_inValue) {
            m_inValue = false;
            m_value = xlsxValue(m_type, m_style, decoded(m_v, m_utf8), m_formula, m_book);
        } else if (m_inlineText.active()) {
            if (m_inlineText.end(m_depth))
                m_value = m_inlineText.take();
        } else if (m_depth == m_cellDepth) {
            m_cellDepth = 0;
            if (!m_value) // neither <v> nor <is>
                m_value = m_formula ? formulaWithoutValue() : QVariant();
            m_cells.put(m_row, m_column, *m_value);
        }
        --m_depth;
    }
    void text(std::string_view utf8) override
    {
        if (m_inValue)
            m_utf8.append(utf8);
        else
            m_inlineText.text(utf8);
    }
    void markup() override
    {
        if (m_inValue)
            valueNotText();
    }

private:
    void startRow(const char **attributes)
    {
        QStringView r;
        for (; *attributes; attributes += 2) {
            if (std::strcmp(attributes[0], "r") == 0)
                r = decoded(m_v, attributes[1]);
        }
        m_row = r.isEmpty() ? m_row + 1 : cNumber<int>(r);
        m_column = 0;
        if (m_row < 1)
            damaged(QStringLiteral("řádek „%1“ jeho listu nemá číslo").arg(r));
    }
    void startCell(const char **attributes)
    {
        m_cellDepth = m_depth;
        m_type = XlsxType::Number;
        m_style = 0;
        m_formula = false;
        m_value.reset();
        m_ref.resize(0);
        QStringView ref;
        for (; *attributes; attributes += 2) {
            const std::string_view name = localName(attributes[0]);
            if (name == "r")
                ref = decoded(m_ref, attributes[1]);
            else if (name == "t")
                m_type = xlsxType(decoded(m_v, attributes[1]));
            else if (name == "s")
                m_style = cNumber<int>(decoded(m_v, attributes[1]));
        }
        const auto [refColumn, refRow] = cellReference(ref);
        m_column = ref.isEmpty() ? m_column + 1 : refColumn;
        if (m_column < 1 || (!ref.isEmpty() && refRow != m_row))
            damaged(QStringLiteral("buňka „%1“ jeho listu leží mimo svůj řádek %2").arg(ref).arg(m_row));
    }
    [[noreturn]] void valueNotText()
    {
        damaged(QStringLiteral("hodnota buňky %1 jeho listu není text").arg(m_ref));
    }
    // `utf8` in `room`, whose memory serves the next one; ASCII, as nearly all is, widened
    // as it stands.
    QStringView decoded(QString &room, std::string_view utf8)
    {
        room.resize(qsizetype(utf8.size()));
        QChar *out = room.data();
        for (const char c : utf8) {
            if (uchar(c) >= 0x80) {
                room.resize(m_decoder.appendToBuffer(room.data(), QByteArrayView(utf8.data(), qsizetype(utf8.size())))
                            - room.constData());
                return room;
            }
            *out++ = QLatin1Char(c);
        }
        return room;
    }

    const XlsxBook &m_book;
    SheetCells &m_cells;
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    int m_depth = 0;
    int m_row = 0;
    int m_column = 0;
    // The cell being read
    int m_cellDepth = 0; // 0 outside a cell
    XlsxType m_type = XlsxType::Number;
    int m_style = 0;
    bool m_formula = false;
    bool m_inValue = false;
    std::optional<QVariant> m_value;
    XlsxText m_inlineText;
    std::string m_utf8; // the text of its <v>
    QString m_ref;      // its reference
    QString m_v;        // its <v>, or an attribute
};

void readXlsxSheet(const ZipArchive &zip, const XlsxBook &book, SheetCells &cells)
{
    XlsxSheetEvents events(book, cells);
    zip.readLargeXml(book.sheetPart, events);
}

void readXlsx(const ZipArchive &zip, SheetCells &cells)
{
    QString workbookPart;
    for (const Relationship &r : readRelationships(zip, QString())) {
        if (r.type == u"officeDocument")
            workbookPart = r.part;
    }
    if (workbookPart.isEmpty())
        throw EWorksheetError(QStringLiteral("Soubor není sešit .xlsx ani .ods"), EWorksheetError::NotWorkbook);
    XlsxBook book;
    readXlsxWorkbook(zip, workbookPart, book);
    if (book.sheetPart.isEmpty())
        damaged(QStringLiteral("nemá žádný list"));
    if (!zip.contains(book.sheetPart))
        damaged(QStringLiteral("chybí jeho první list (%1)").arg(book.sheetPart));
    readXlsxStrings(zip, book);
    readXlsxStyles(zip, book);
    readXlsxSheet(zip, book, cells);
}

// ---------------------------------------------------------------------------------
// .ods (OpenDocument): content.xml holds the sheets, each cell with its value type and
// value in attributes and its text as paragraphs.

const QString OfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString TableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString TextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
// LibreOffice's own attributes: calcext:value-type="error" marks an error value.
const QString CalcExtNs = QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

bool isElement(const QXmlStreamReader &xml, const QString &ns, QStringView name)
{
    return xml.name() == name && xml.namespaceUri() == ns;
}

// A repeat count attribute: 1 when there is none.
int repeatCount(const QXmlStreamAttributes &a, QLatin1String name)
{
    const QStringView v = a.value(TableNs, name);
    return v.isEmpty() ? 1 : std::max(1, v.toInt());
}

// The text of a paragraph, its spaces, tabs and line breaks included, its notes left out.
QString readOdsParagraph(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        case QXmlStreamReader::StartElement:
            if (isElement(xml, TextNs, u"s")) {
                const QStringView c = xml.attributes().value(TextNs, QLatin1String("c"));
                text += QString(c.isEmpty() ? 1 : std::clamp(c.toInt(), 1, 1000), QLatin1Char(' '));
                xml.skipCurrentElement();
            } else if (isElement(xml, TextNs, u"tab")) {
                text += QLatin1Char('\t');
                xml.skipCurrentElement();
            } else if (isElement(xml, TextNs, u"line-break")) {
                text += QLatin1Char('\n');
                xml.skipCurrentElement();
            } else if (isElement(xml, TextNs, u"note") || isElement(xml, OfficeNs, u"annotation")) {
                xml.skipCurrentElement();
            } else {
                ++depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return text;
}

// A duration of the time value type ("PT10H30M00S") as the time of day of the format's
// day 0, as spreadsheets count a time.
QVariant odsTime(QStringView text)
{
    static const QRegularExpression Duration(
        QStringLiteral("^PT?(?:(\\d+)D)?T?(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+(?:[.,]\\d+)?)S)?$"));
    const QRegularExpressionMatch m = Duration.match(text.trimmed().toString());
    if (!m.hasMatch())
        return problem(QStringLiteral("„%1“ není čas").arg(text));
    const qint64 seconds = m.capturedView(1).toLongLong() * 86400 + m.capturedView(2).toLongLong() * 3600
                           + m.capturedView(3).toLongLong() * 60
                           + std::llround(m.capturedView(4).toString().replace(u',', u'.').toDouble());
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(seconds);
}

// One cell: the value its value type gives (for a formula, the value it was saved with),
// or a problem for an error value and a formula saved without a value.
QVariant readOdsCell(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes a = xml.attributes();
    QStringList paragraphs;
    while (xml.readNextStartElement()) {
        if (isElement(xml, TextNs, u"p"))
            paragraphs << readOdsParagraph(xml);
        else
            xml.skipCurrentElement(); // notes, drawings
    }
    const QString text = paragraphs.join(QLatin1Char('\n'));
    const QStringView type = a.value(OfficeNs, QLatin1String("value-type"));
    if (a.value(CalcExtNs, QLatin1String("value-type")) == u"error")
        return problem(QStringLiteral("chybová hodnota %1").arg(text));
    if (type == u"float" || type == u"percentage" || type == u"currency")
        return numberOrProblem(a.value(OfficeNs, QLatin1String("value")));
    if (type == u"date")
        return fileDateTime(a.value(OfficeNs, QLatin1String("date-value")));
    if (type == u"time")
        return odsTime(a.value(OfficeNs, QLatin1String("time-value")));
    if (type == u"boolean")
        return a.value(OfficeNs, QLatin1String("boolean-value")) == u"true";
    if (type == u"string" && a.hasAttribute(OfficeNs, QStringLiteral("string-value")))
        return a.value(OfficeNs, QLatin1String("string-value")).toString(); // a formula's text
    if (type == u"string")
        return text;
    if (a.hasAttribute(TableNs, QStringLiteral("formula")))
        return formulaWithoutValue();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The rows of a sheet, also those inside row groups and header rows, from `row` + 1 on.
// `groups` counts the groups they stand in.
void readOdsRows(QXmlStreamReader &xml, SheetCells &cells, int &row, int groups = 0)
{
    while (xml.readNextStartElement()) {
        if (isElement(xml, TableNs, u"table-header-rows") || isElement(xml, TableNs, u"table-row-group")
            || isElement(xml, TableNs, u"table-rows")) {
            if (groups > 100) // a spreadsheet program nests a few; a file nesting more is no sheet
                damaged(QStringLiteral("skupiny řádků jeho listu jsou vnořené příliš hluboko"));
            readOdsRows(xml, cells, row, groups + 1);
            continue;
        }
        if (!isElement(xml, TableNs, u"table-row")) {
            xml.skipCurrentElement();
            continue;
        }
        const int rows = repeatCount(xml.attributes(), QLatin1String("number-rows-repeated"));
        std::vector<std::pair<int, QVariant>> values;
        int column = 0;
        while (xml.readNextStartElement()) {
            if (!isElement(xml, TableNs, u"table-cell") && !isElement(xml, TableNs, u"covered-table-cell")) {
                xml.skipCurrentElement();
                continue;
            }
            const int columns = repeatCount(xml.attributes(), QLatin1String("number-columns-repeated"));
            const QVariant value = readOdsCell(xml);
            if (!value.isNull() && column + qint64(columns) > MaxColumns)
                damaged(QStringLiteral("jeho list sahá za poslední sloupec, který sešit může mít"));
            for (int i = 0; i < columns && !value.isNull(); ++i)
                values.emplace_back(column + 1 + i, value);
            column = std::min(column + columns, MaxColumns + 1);
        }
        for (int i = 0; i < rows && !values.empty(); ++i) {
            for (const auto &[c, value] : values)
                cells.put(row + 1 + i, c, value);
        }
        row = std::min(row + rows, MaxRows + 1);
    }
}

void readOds(const ZipArchive &zip, SheetCells &cells)
{
    bool sheet = false;
    zip.readXml(QStringLiteral("content.xml"), [&](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && isElement(xml, TableNs, u"table")) {
                sheet = true;
                int row = 0;
                readOdsRows(xml, cells, row);
                return; // the first sheet only
            }
        }
    });
    if (!sheet)
        damaged(QStringLiteral("nemá žádný list"));
}

} // namespace

std::unique_ptr<MemoryWorksheet> ReadWorksheet(const QString &path)
{
    const QString notWorkbook = QStringLiteral("Soubor není sešit .xlsx ani .ods");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EWorksheetError(QStringLiteral("Soubor nelze otevřít"), EWorksheetError::NotWorkbook);
    file.close();
    const ZipArchive zip(path);
    if (!zip.isOpen())
        throw EWorksheetError(notWorkbook, EWorksheetError::NotWorkbook);
    auto sheet = std::make_unique<MemoryWorksheet>();
    SheetCells cells(*sheet);
    if (zip.head(QStringLiteral("mimetype"), 64).startsWith("application/vnd.oasis.opendocument.spreadsheet"))
        readOds(zip, cells);
    else if (zip.contains(QStringLiteral("_rels/.rels")))
        readXlsx(zip, cells);
    else
        throw EWorksheetError(notWorkbook, EWorksheetError::NotWorkbook);
    return sheet;
}
