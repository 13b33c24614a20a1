// ReadWorksheet: the first sheet of an .xlsx or .ods workbook. Both are zip archives of XML
// parts; the parts the sheet needs are inflated with minizip and parsed with expat as they
// are inflated, so that every kind of cell a spreadsheet program shows (inline and rich
// texts, the values formulas were saved with, error values) is read as that program shows
// it, or refused, never dropped. Numbers in the files are written by C rules ("44.35") and
// read that way. What a workbook may make the read hold is bounded (WorkbookLimits): a part
// by its inflated size, before it is read and while it is, a text by its length, the texts
// together, the shared-text table, the cells, and the elements open at once; a workbook
// beyond them is refused as damaged, naming what is too large.
#include "catalogue/Worksheet.h"

#include "reports/ReportPages.h" // TrimFreedMemory

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <expat.h>
#include <unzip.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace {

namespace Limits = WorkbookLimits;
using Kept = MemoryWorksheet::Kept;

// Elements open at once: a part nests a few, an .ods's row groups some more. Expat keeps each
// open element's name and namespaces, so that a few bytes repeated ("<a><a><a>...") would
// otherwise hold gigabytes.
constexpr int MaxOpenElements = 1000;
constexpr qint64 MaxOpenMarkup = 1 << 20;

[[noreturn]] void damaged(const QString &why)
{
    throw EWorksheetError(QStringLiteral("Sešit je poškozený: %1").arg(why), EWorksheetError::Damaged);
}

// A number with its thousands apart: "32 767".
QString grouped(qint64 number)
{
    QString digits = QString::number(number);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return digits;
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

// A cell's name as the sheet shows it: "B7".
QString cellName(int row, int column)
{
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// Where a text stands: the shared-text table's entry `shared`, or else the sheet's cell.
struct TextPlace {
    qint64 shared = -1;
    int row = 0;
    int column = 0;
};

[[noreturn]] void textTooLong(const TextPlace &place)
{
    const QString what = place.shared >= 0 ? QStringLiteral("sdílený text č. %1").arg(place.shared)
                                           : QStringLiteral("text buňky %1").arg(cellName(place.row, place.column));
    damaged(QStringLiteral("%1 má přes %2 znaků").arg(what, grouped(Limits::TextLength)));
}

// A text gathered in UTF-8 as it is read, refused as soon as it is longer than a cell's text
// can be: the file writes a character in at most `bytesPerCharacter` bytes.
class GatheredText {
public:
    explicit GatheredText(int bytesPerCharacter) : m_maxBytes(size_t(bytesPerCharacter) * Limits::TextLength) {}
    void clear() { m_utf8.clear(); }
    void append(std::string_view utf8, const TextPlace &place)
    {
        if (m_utf8.size() + utf8.size() > m_maxBytes)
            textTooLong(place);
        m_utf8.append(utf8);
    }
    void append(size_t count, char c, const TextPlace &place)
    {
        if (m_utf8.size() + count > m_maxBytes)
            textTooLong(place);
        m_utf8.append(count, c);
    }
    std::string_view utf8() const { return m_utf8; }
    QString take() const { return QString::fromUtf8(m_utf8.data(), qsizetype(m_utf8.size())); }

private:
    size_t m_maxBytes;
    std::string m_utf8;
};

// The progress of a read: the bytes inflated of those its parts hold, told to the caller,
// who may stop it.
class ReadTicker {
public:
    explicit ReadTicker(const ReadProgress &progress) : m_progress(progress) {}
    void setTotal(qint64 total) { m_total = total; }
    void inflated(qint64 bytes)
    {
        m_done += bytes;
        tick();
    }
    // Throws EWorksheetError (Stopped) when the caller asks the read to stop.
    void tick() const
    {
        if (m_progress && !m_progress(std::min(m_done, m_total), m_total))
            throw EWorksheetError(QStringLiteral("Čtení sešitu bylo přerušeno"), EWorksheetError::Stopped);
    }

private:
    const ReadProgress &m_progress;
    qint64 m_done = 0;
    qint64 m_total = 0;
};

// A part of the archive to read: its path, the most it may hold inflated, and what it is to the
// clerk, who reads of it in a line of a message window.
struct Part {
    enum Kind { Sheet, SharedTexts, Other };
    QString path;
    Kind kind = Other;
    qint64 limit = Limits::PartBytes;

    // "list", "tabulka textů", "část xl/styles.xml"; of it: "listu", ...
    QString name() const
    {
        return kind == Sheet ? QStringLiteral("list")
                             : kind == SharedTexts ? QStringLiteral("tabulka textů") : QStringLiteral("část ") + path;
    }
    QString ofName() const
    {
        return kind == Sheet ? QStringLiteral("listu")
                             : kind == SharedTexts ? QStringLiteral("tabulky textů") : QStringLiteral("části ") + path;
    }
    [[noreturn]] void tooLarge() const
    {
        damaged(QStringLiteral("%1 %2 má přes %3 MB")
                    .arg(kind == Sheet ? QStringLiteral("rozbalený") : QStringLiteral("rozbalená"), name(),
                         grouped(limit / 1'000'000)));
    }
};

// ---------------------------------------------------------------------------------
// The zip archive

// The member of the archive being read, inflated up to its limit, which is counted here
// whatever the archive's directory claims.
class ZipMember {
public:
    ZipMember(unzFile zip, const Part &part, ReadTicker &ticker) : m_zip(zip), m_part(part), m_ticker(ticker) {}
    ~ZipMember()
    {
        if (!m_closed)
            unzCloseCurrentFile(m_zip);
    }
    ZipMember(const ZipMember &) = delete;
    ZipMember &operator=(const ZipMember &) = delete;

    // Up to `size` bytes; 0 at the member's end.
    qint64 read(char *data, qint64 size)
    {
        if (m_closed || size <= 0)
            return 0;
        const int n = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>(size, 1 << 20)));
        if (n > 0) {
            m_read += n;
            if (m_read > m_part.limit)
                m_part.tooLarge();
            m_ticker.inflated(n);
            return n;
        }
        // At the member's end its check sum is compared.
        const bool closed = unzCloseCurrentFile(m_zip) == UNZ_OK;
        m_broken = n < 0 || !closed;
        m_closed = true;
        return 0;
    }
    // Whether the member's data could not be inflated, or failed its check sum.
    bool broken() const { return m_broken; }

private:
    unzFile m_zip;
    const Part &m_part;
    ReadTicker &m_ticker;
    qint64 m_read = 0;
    bool m_closed = false;
    bool m_broken = false;
};

// ---------------------------------------------------------------------------------
// The parts' XML: expat

// What expat reads in a part (see ExpatReader), in the order of the file: elements by their
// namespace and local name, their attributes as expat gives them (pairs of names, a
// namespaced one as "namespace\nname", and values, ending with a null), the text between in
// UTF-8 (one text may come in several pieces), and comments and processing instructions. A
// handler may throw; UnreadablePart makes the part unreadable XML, as a text run holding an
// element is.
class XmlEvents {
public:
    virtual ~XmlEvents() = default;
    virtual void start(std::string_view ns, std::string_view name, const char **attributes) = 0;
    virtual void end() = 0;
    virtual void text(std::string_view utf8) = 0;
    virtual void markup() {}
    // Whether it has read all it needs, so that the rest of the part is not read.
    virtual bool finished() const { return false; }
};
struct UnreadablePart {};

// A name of expat's split into its namespace ("" for none) and its local name.
std::pair<std::string_view, std::string_view> splitName(const char *name)
{
    const std::string_view whole(name);
    const size_t separator = whole.rfind('\n');
    if (separator == std::string_view::npos)
        return {{}, whole};
    return {whole.substr(0, separator), whole.substr(separator + 1)};
}

// The value of the attribute of namespace `ns` ("" for none) and local name `name`; null when
// the element has none.
const char *attribute(const char **attributes, std::string_view ns, std::string_view name)
{
    for (; *attributes; attributes += 2) {
        if (splitName(attributes[0]) == std::pair(ns, name))
            return attributes[1];
    }
    return nullptr;
}

QString attributeText(const char **attributes, std::string_view ns, std::string_view name)
{
    const char *value = attribute(attributes, ns, name);
    return value ? QString::fromUtf8(value) : QString();
}

// Hands a member's XML to expat in reads as it is inflated, and expat's events to XmlEvents.
// A workbook's parts declare no DTD, so one is refused, and with it every entity a file
// could blow up. The expat of Debian 12 (2.5) parses a tag, comment or instruction that a
// read cut again from its beginning with the next read: the reads grow with such a piece of
// markup, so that a long one costs its length and not its square, and markup that gives no
// event for 16 MiB is refused.
class ExpatReader {
public:
    ExpatReader(XmlEvents &events, const Part &part)
        : m_events(events), m_part(part), m_parser(XML_ParserCreateNS(nullptr, '\n'))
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

    // Whether the member read as well-formed XML, as far as the events needed it; throws
    // what a handler or the member threw.
    bool read(ZipMember &member)
    {
        constexpr qint64 Read = 1 << 16;
        constexpr qint64 MaxMarkup = 16 << 20;
        qint64 withoutEvent = 0;
        for (;;) {
            const qint64 size = std::max(Read, withoutEvent);
            void *buffer = m_parser ? XML_GetBuffer(m_parser, int(size)) : nullptr;
            if (!buffer)
                return false;
            const qint64 n = member.read(static_cast<char *>(buffer), size);
            m_event = false;
            const bool parsed = XML_ParseBuffer(m_parser, int(n), n == 0) == XML_STATUS_OK;
            if (m_thrown)
                std::rethrow_exception(m_thrown);
            if (!parsed || m_unreadable)
                return false;
            if (n == 0 || m_events.finished())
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
            work(reader);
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
        handle(self, [&](ExpatReader &r) {
            const qint64 markup = XML_GetCurrentByteCount(r.m_parser);
            r.m_open.push_back(markup);
            r.m_openMarkup += markup;
            if (r.m_open.size() > size_t(MaxOpenElements) || r.m_openMarkup > MaxOpenMarkup)
                damaged(QStringLiteral("prvky jeho %1 jsou vnořené příliš hluboko").arg(r.m_part.ofName()));
            const auto [ns, local] = splitName(name);
            r.m_events.start(ns, local, attributes);
        });
    }
    static void XMLCALL onEnd(void *self, const XML_Char *)
    {
        handle(self, [](ExpatReader &r) {
            r.m_openMarkup -= r.m_open.back();
            r.m_open.pop_back();
            r.m_events.end();
        });
    }
    static void XMLCALL onText(void *self, const XML_Char *text, int length)
    {
        handle(self, [&](ExpatReader &r) { r.m_events.text(std::string_view(text, size_t(length))); });
    }
    static void XMLCALL onComment(void *self, const XML_Char *)
    {
        handle(self, [](ExpatReader &r) { r.m_events.markup(); });
    }
    static void XMLCALL onInstruction(void *self, const XML_Char *, const XML_Char *)
    {
        handle(self, [](ExpatReader &r) { r.m_events.markup(); });
    }
    static void XMLCALL onDoctype(void *self, const XML_Char *, const XML_Char *, const XML_Char *, int)
    {
        handle(self, [](ExpatReader &) { throw UnreadablePart(); });
    }

    XmlEvents &m_events;
    const Part &m_part;
    XML_Parser m_parser;
    std::vector<qint64> m_open; // the markup of each element open
    qint64 m_openMarkup = 0;
    bool m_event = false;
    bool m_unreadable = false;
    std::exception_ptr m_thrown;
};

class ZipArchive {
public:
    ZipArchive(const QString &path, ReadTicker &ticker)
        : m_zip(unzOpen64(QFile::encodeName(path).constData())), m_ticker(ticker)
    {
    }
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
    // The inflated size the archive's directory gives a member; 0 when it is missing.
    qint64 size(const QString &name) const
    {
        return contains(name) ? currentSize() : 0;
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
    // Reads the part's XML with the events; a part that is missing, larger than its limit
    // inflated, or whose data or XML is broken, is a damaged workbook.
    void readXml(const Part &part, XmlEvents &events) const
    {
        if (!contains(part.path))
            damaged(QStringLiteral("chybí jeho část %1").arg(part.path));
        if (currentSize() > part.limit)
            part.tooLarge();
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            damaged(QStringLiteral("jeho %1 nelze rozbalit").arg(part.name()));
        ZipMember member(m_zip, part, m_ticker);
        if (!ExpatReader(events, part).read(member) || member.broken())
            damaged(QStringLiteral("jeho %1 nelze přečíst").arg(part.name()));
    }

private:
    // The inflated size the directory gives the member contains() last found; 0 when it
    // cannot be read.
    qint64 currentSize() const
    {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return 0;
        return qint64(std::min<ZPOS64_T>(info.uncompressed_size, ZPOS64_T(std::numeric_limits<qint64>::max())));
    }

    unzFile m_zip;
    ReadTicker &m_ticker;
};

// ---------------------------------------------------------------------------------
// What both formats share

// Cells as they are read, into the sheet, within the limits.
class SheetCells {
public:
    SheetCells(MemoryWorksheet &sheet, const ReadTicker &ticker) : m_sheet(sheet), m_ticker(ticker) {}

    // The value kept by the sheet, for any number of cells; a text no longer than a cell's.
    Kept keep(const QVariant &value, const TextPlace &place)
    {
        if (value.typeId() == QMetaType::QString && static_cast<const QString *>(value.constData())->size() > Limits::TextLength)
            textTooLong(place);
        const Kept kept = m_sheet.keep(value);
        if (m_sheet.textLength() > Limits::TextsLength)
            damaged(QStringLiteral("jeho texty mají přes %1 znaků").arg(grouped(Limits::TextsLength)));
        return kept;
    }
    void put(int row, int column, Kept value)
    {
        if (value.isEmpty())
            return;
        if (row > Limits::Rows || column > Limits::Columns)
            damaged(QStringLiteral("jeho list sahá za poslední řádek nebo sloupec, který sešit může mít"));
        if (++m_count > Limits::Cells)
            damaged(QStringLiteral("jeho první list má víc než deset milionů vyplněných buněk"));
        if (m_count % 1024 == 0)
            m_ticker.tick();
        m_sheet.setKept(row, column, value);
    }

private:
    MemoryWorksheet &m_sheet;
    const ReadTicker &m_ticker;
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

// The relationships <Relationship> of a relationships part, by their identities; those of
// external targets are left out.
class RelationshipEvents : public XmlEvents {
public:
    RelationshipEvents(const QString &folder, QHash<QString, Relationship> &out) : m_folder(folder), m_out(out) {}
    void start(std::string_view, std::string_view name, const char **attributes) override
    {
        const char *mode = attribute(attributes, {}, "TargetMode");
        if (++m_depth != 2 || name != "Relationship" || (mode && std::strcmp(mode, "External") == 0))
            return;
        m_out.insert(attributeText(attributes, {}, "Id"),
                     {attributeText(attributes, {}, "Type").section(QLatin1Char('/'), -1),
                      targetPart(m_folder, attributeText(attributes, {}, "Target"))});
    }
    void end() override { --m_depth; }
    void text(std::string_view) override {}

private:
    QString m_folder;
    QHash<QString, Relationship> &m_out;
    int m_depth = 0;
};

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
    RelationshipEvents events(folder, out);
    zip.readXml({rels, Part::Other, Limits::RelationshipBytes}, events);
    return out;
}

// The text of a shared or inline string (<si>, <is>): its runs' <t> one after another,
// without the phonetic guides. Fed the events from the string's element on.
class XlsxText {
public:
    bool active() const { return m_depth > 0; }
    // The string's element at `depth`, at `place`.
    void begin(int depth, const TextPlace &place)
    {
        m_depth = depth;
        m_place = place;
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
            m_utf8.append(utf8, m_place);
    }
    QString take() const { return unescapeXlsxText(m_utf8.take()); }
    const TextPlace &place() const { return m_place; }

private:
    int m_depth = 0; // of the string's element; 0 outside one
    bool m_inRun = false;
    bool m_inT = false;
    TextPlace m_place;
    // An escape "_x000D_" writes one character in seven bytes.
    GatheredText m_utf8{7};
};

struct XlsxBook {
    bool date1904 = false;
    QString sheetPart;
    QString stringsPart; // empty when the workbook names none
    QString stylesPart;
    std::optional<std::deque<Kept>> strings; // none when the part is missing
    std::vector<bool> dateStyles;            // per cell format: a date or time
};

// The workbook part: its date system and the relationships of its sheets, in their order.
class WorkbookEvents : public XmlEvents {
public:
    explicit WorkbookEvents(XlsxBook &book) : m_book(book) {}
    std::vector<QString> sheets;

    void start(std::string_view, std::string_view name, const char **attributes) override
    {
        ++m_depth;
        if (m_depth == 2) {
            m_inSheets = name == "sheets";
            if (name == "workbookPr") {
                const char *v = attribute(attributes, {}, "date1904");
                m_book.date1904 = v && (std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0);
            }
        } else if (m_depth == 3 && m_inSheets) {
            // A sheet's relationship is its attribute "id" of the relationships' namespace.
            for (const char **a = attributes; *a; a += 2) {
                const auto [ns, local] = splitName(a[0]);
                if (local == "id" && !ns.empty())
                    sheets.push_back(QString::fromUtf8(a[1]));
            }
        }
    }
    void end() override
    {
        if (m_depth-- == 2)
            m_inSheets = false;
    }
    void text(std::string_view) override {}

private:
    XlsxBook &m_book;
    int m_depth = 0;
    bool m_inSheets = false;
};

// The workbook part: its date system and its first worksheet (chart sheets do not count).
void readXlsxWorkbook(const ZipArchive &zip, const QString &part, XlsxBook &book)
{
    const QHash<QString, Relationship> rels = readRelationships(zip, part);
    WorkbookEvents events(book);
    zip.readXml({part}, events);
    for (const QString &id : events.sheets) {
        const Relationship r = rels.value(id);
        if (r.type == u"worksheet" && book.sheetPart.isEmpty())
            book.sheetPart = r.part;
    }
    for (const Relationship &r : rels) {
        if (r.type == u"sharedStrings")
            book.stringsPart = r.part;
        else if (r.type == u"styles")
            book.stylesPart = r.part;
    }
}

// The shared texts: the strings <si> of the part's root, in their order, each kept by the
// sheet.
class XlsxStringsEvents : public XmlEvents {
public:
    XlsxStringsEvents(SheetCells &cells, std::deque<Kept> &strings) : m_cells(cells), m_strings(strings) {}
    void start(std::string_view, std::string_view name, const char **) override
    {
        ++m_depth;
        if (m_string.active()) {
            m_string.start(name, m_depth);
        } else if (m_depth == 2 && name == "si") {
            if (qint64(m_strings.size()) >= Limits::SharedTexts)
                damaged(QStringLiteral("jeho tabulka textů má přes %1 textů").arg(grouped(Limits::SharedTexts)));
            m_string.begin(m_depth, {qint64(m_strings.size())});
        }
    }
    void end() override
    {
        if (m_string.active() && m_string.end(m_depth))
            m_strings.push_back(m_cells.keep(m_string.take(), m_string.place()));
        --m_depth;
    }
    void text(std::string_view utf8) override { m_string.text(utf8); }

private:
    SheetCells &m_cells;
    std::deque<Kept> &m_strings;
    XlsxText m_string;
    int m_depth = 0;
};

void readXlsxStrings(const ZipArchive &zip, XlsxBook &book, SheetCells &cells)
{
    if (book.stringsPart.isEmpty() || !zip.contains(book.stringsPart))
        return;
    book.strings.emplace();
    XlsxStringsEvents events(cells, *book.strings);
    zip.readXml({book.stringsPart, Part::SharedTexts, Limits::SharedTextBytes}, events);
}

// Which cell formats show a date or a time: their number format's code, or one of the
// format's built-in date and time formats.
class StylesEvents : public XmlEvents {
public:
    explicit StylesEvents(std::vector<bool> &dateStyles) : m_dateStyles(dateStyles) {}
    void start(std::string_view, std::string_view name, const char **attributes) override
    {
        ++m_depth;
        if (m_depth == 2) {
            m_formats = name == "numFmts";
            m_cellFormats = name == "cellXfs";
        } else if (m_depth == 3 && (m_formats || m_cellFormats)) {
            const int id = attributeText(attributes, {}, "numFmtId").toInt();
            if (m_formats) {
                m_codes[id] = isDateFormatCode(attributeText(attributes, {}, "formatCode"));
            } else {
                const auto code = m_codes.find(id);
                m_dateStyles.push_back(code != m_codes.end() ? code->second
                                                             : (id >= 14 && id <= 22) || (id >= 45 && id <= 47));
            }
        }
    }
    void end() override
    {
        if (m_depth-- == 2)
            m_formats = m_cellFormats = false;
    }
    void text(std::string_view) override {}

private:
    std::vector<bool> &m_dateStyles;
    std::unordered_map<int, bool> m_codes;
    int m_depth = 0;
    bool m_formats = false;
    bool m_cellFormats = false;
};

void readXlsxStyles(const ZipArchive &zip, XlsxBook &book)
{
    if (book.stylesPart.isEmpty() || !zip.contains(book.stylesPart))
        return;
    StylesEvents events(book.dateStyles);
    zip.readXml({book.stylesPart}, events);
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
    for (; i < ref.size() && column <= Limits::Columns; ++i) {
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

// The value a cell of `type` and `style` keeps as `v`, the text of its element <v>; a shared
// text is its entry of the table, kept once.
Kept xlsxValue(XlsxType type, int style, QStringView v, bool formula, const XlsxBook &book, SheetCells &cells,
               const TextPlace &place)
{
    QVariant value;
    if (v.isEmpty() && type != XlsxType::Formula) {
        value = formula ? formulaWithoutValue() : QVariant();
    } else if (type == XlsxType::Shared) {
        if (!book.strings)
            damaged(QStringLiteral("chybí tabulka textů jeho buněk (%1)")
                        .arg(book.stringsPart.isEmpty() ? QStringLiteral("xl/sharedStrings.xml") : book.stringsPart));
        bool ok = false;
        const uint index = cNumber<uint>(v, &ok);
        if (ok && index < book.strings->size())
            return (*book.strings)[index];
        value = problem(QStringLiteral("buňka odkazuje na text č. %1, který sešit nemá").arg(v));
    } else if (type == XlsxType::Formula) {
        value = unescapeXlsxText(v.toString());
    } else if (type == XlsxType::Bool) {
        value = v == u"1" || v == u"true";
    } else if (type == XlsxType::Error) {
        value = problem(QStringLiteral("chybová hodnota %1").arg(v));
    } else if (type == XlsxType::Date) {
        value = fileDateTime(v);
    } else {
        value = numberOrProblem(v);
        const bool date = style >= 0 && size_t(style) < book.dateStyles.size() && book.dateStyles[size_t(style)];
        if (date && value.typeId() == QMetaType::Double)
            value = xlsxDate(value.toDouble(), book.date1904);
    }
    return cells.keep(value, place);
}

// The sheet's cells: its rows <row> and cells <c> wherever they stand, a cell's value from
// its <v> or, for an inline text, its <is>; its formula <f> only tells that it has one. A
// sheet has a million cells: their attributes and values are decoded into strings kept
// from cell to cell.
class XlsxSheetEvents : public XmlEvents {
public:
    XlsxSheetEvents(const XlsxBook &book, SheetCells &cells) : m_book(book), m_cells(cells) {}

    void start(std::string_view, std::string_view name, const char **attributes) override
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
                m_inlineText.begin(m_depth, place());
            } else {
                m_formula = m_formula || name == "f";
            }
        }
    }
    void end() override
    {
        if (m_inValue) {
            m_inValue = false;
            m_value = xlsxValue(m_type, m_style, decoded(m_v, m_utf8.utf8()), m_formula, m_book, m_cells, place());
        } else if (m_inlineText.active()) {
            if (m_inlineText.end(m_depth))
                m_value = m_cells.keep(m_inlineText.take(), place());
        } else if (m_depth == m_cellDepth) {
            m_cellDepth = 0;
            if (!m_value) // neither <v> nor <is>
                m_value = m_cells.keep(m_formula ? formulaWithoutValue() : QVariant(), place());
            m_cells.put(m_row, m_column, *m_value);
        }
        --m_depth;
    }
    void text(std::string_view utf8) override
    {
        if (m_inValue)
            m_utf8.append(utf8, place());
        else
            m_inlineText.text(utf8);
    }
    void markup() override
    {
        if (m_inValue)
            valueNotText();
    }

private:
    TextPlace place() const { return {-1, m_row, m_column}; }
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
            const std::string_view name = splitName(attributes[0]).second;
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
    std::optional<Kept> m_value;
    XlsxText m_inlineText;
    GatheredText m_utf8{7}; // the text of its <v>
    QString m_ref;          // its reference
    QString m_v;            // its <v>, or an attribute
};

void readXlsx(const ZipArchive &zip, SheetCells &cells, ReadTicker &ticker)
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
    const auto claimed = [&](const QString &part, qint64 limit) {
        return part.isEmpty() ? 0 : std::min(zip.size(part), limit);
    };
    ticker.setTotal(claimed(book.stringsPart, Limits::SharedTextBytes) + claimed(book.sheetPart, Limits::SheetBytes));
    readXlsxStrings(zip, book, cells);
    readXlsxStyles(zip, book);
    XlsxSheetEvents events(book, cells);
    zip.readXml({book.sheetPart, Part::Sheet, Limits::SheetBytes}, events);
}

// ---------------------------------------------------------------------------------
// .ods (OpenDocument): content.xml holds the sheets, each cell with its value type and
// value in attributes and its text as paragraphs.

constexpr std::string_view OfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view TableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view TextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
// LibreOffice's own attributes: calcext:value-type="error" marks an error value.
constexpr std::string_view CalcExtNs = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

// A repeat count attribute: 1 when there is none.
int repeatCount(const char **attributes, std::string_view name)
{
    const char *v = attribute(attributes, TableNs, name);
    return v ? std::max(1, cNumber<int>(QString::fromUtf8(v))) : 1;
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

// A cell's attributes that tell its value.
struct OdsCell {
    QString valueType;
    QString extValueType;
    QString value;
    QString dateValue;
    QString timeValue;
    QString booleanValue;
    std::optional<QString> stringValue;
    bool formula = false;
    int columns = 1;

    explicit OdsCell(const char **a)
        : valueType(attributeText(a, OfficeNs, "value-type")), extValueType(attributeText(a, CalcExtNs, "value-type")),
          value(attributeText(a, OfficeNs, "value")), dateValue(attributeText(a, OfficeNs, "date-value")),
          timeValue(attributeText(a, OfficeNs, "time-value")), booleanValue(attributeText(a, OfficeNs, "boolean-value")),
          formula(attribute(a, TableNs, "formula") != nullptr), columns(repeatCount(a, "number-columns-repeated"))
    {
        if (const char *v = attribute(a, OfficeNs, "string-value"))
            stringValue = QString::fromUtf8(v);
    }
};

// One cell of `text`: the value its value type gives (for a formula, the value it was saved
// with), or a problem for an error value and a formula saved without a value.
QVariant odsValue(const OdsCell &a, const QString &text)
{
    const QString &type = a.valueType;
    if (a.extValueType == u"error")
        return problem(QStringLiteral("chybová hodnota %1").arg(text));
    if (type == u"float" || type == u"percentage" || type == u"currency")
        return numberOrProblem(a.value);
    if (type == u"date")
        return fileDateTime(a.dateValue);
    if (type == u"time")
        return odsTime(a.timeValue);
    if (type == u"boolean")
        return a.booleanValue == u"true";
    if (type == u"string" && a.stringValue)
        return *a.stringValue; // a formula's text
    if (type == u"string")
        return text;
    if (a.formula)
        return formulaWithoutValue();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The first sheet <table:table>: its rows, also those inside row groups and header rows; of a
// row, its cells, repeated as their attributes say; of a cell, its paragraphs' texts with
// their spaces, tabs and line breaks, its notes left out.
class OdsContentEvents : public XmlEvents {
public:
    explicit OdsContentEvents(SheetCells &cells) : m_cells(cells) {}
    bool foundSheet() const { return m_tableDepth > 0; }
    bool finished() const override { return m_done; }

    void start(std::string_view ns, std::string_view name, const char **attributes) override
    {
        ++m_depth;
        if (m_skipDepth > 0 || m_done)
            return;
        const bool table = ns == TableNs;
        if (m_tableDepth == 0) {
            if (table && name == "table")
                m_tableDepth = m_depth;
        } else if (m_paragraphDepth > 0) {
            paragraphElement(ns, name, attributes);
        } else if (m_cell) {
            if (ns == TextNs && name == "p")
                beginParagraph();
            else
                skip(); // notes, drawings
        } else if (m_rowDepth > 0) {
            if (table && (name == "table-cell" || name == "covered-table-cell"))
                beginCell(attributes);
            else
                skip();
        } else if (table && (name == "table-header-rows" || name == "table-row-group" || name == "table-rows")) {
            if (m_groups > 100) // a spreadsheet program nests a few; a file nesting more is no sheet
                damaged(QStringLiteral("skupiny řádků jeho listu jsou vnořené příliš hluboko"));
            ++m_groups;
        } else if (table && name == "table-row") {
            m_rowDepth = m_depth;
            m_rows = repeatCount(attributes, "number-rows-repeated");
            m_values.clear();
            m_column = 0;
        } else {
            skip();
        }
    }
    void end() override
    {
        const int depth = m_depth--;
        if (m_done || m_tableDepth == 0)
            return;
        if (m_skipDepth > 0) {
            if (depth == m_skipDepth)
                m_skipDepth = 0;
        } else if (m_paragraphDepth > 0) {
            if (depth == m_paragraphDepth)
                m_paragraphDepth = 0;
        } else if (m_cell) {
            endCell();
        } else if (m_rowDepth > 0) {
            endRow();
        } else if (depth == m_tableDepth) {
            m_done = true; // the first sheet only
        } else {
            --m_groups;
        }
    }
    void text(std::string_view utf8) override
    {
        if (m_paragraphDepth > 0 && m_skipDepth == 0)
            m_text.append(utf8, place());
    }

private:
    TextPlace place() const { return {-1, m_row + 1, m_column + 1}; }
    void skip() { m_skipDepth = m_depth; }
    void beginCell(const char **attributes)
    {
        m_cell.emplace(attributes);
        m_text.clear();
        m_paragraphs = 0;
    }
    void beginParagraph()
    {
        if (m_paragraphs++ > 0)
            m_text.append(1, '\n', place());
        m_paragraphDepth = m_depth;
    }
    void paragraphElement(std::string_view ns, std::string_view name, const char **attributes)
    {
        if (ns == TextNs && name == "s") {
            const char *c = attribute(attributes, TextNs, "c");
            m_text.append(size_t(c ? std::clamp(cNumber<int>(QString::fromUtf8(c)), 1, 1000) : 1), ' ', place());
            skip();
        } else if (ns == TextNs && name == "tab") {
            m_text.append(1, '\t', place());
            skip();
        } else if (ns == TextNs && name == "line-break") {
            m_text.append(1, '\n', place());
            skip();
        } else if ((ns == TextNs && name == "note") || (ns == OfficeNs && name == "annotation")) {
            skip();
        } // a span or a link: its text counts
    }
    void endCell()
    {
        const QVariant value = odsValue(*m_cell, m_text.take());
        const int columns = m_cell->columns;
        m_cell.reset();
        if (!IsEmptyCell(value)) {
            if (m_column + qint64(columns) > Limits::Columns)
                damaged(QStringLiteral("jeho list sahá za poslední sloupec, který sešit může mít"));
            const Kept kept = m_cells.keep(value, place());
            for (int i = 0; i < columns; ++i)
                m_values.emplace_back(m_column + 1 + i, kept);
        }
        m_column = std::min(m_column + columns, Limits::Columns + 1);
    }
    void endRow()
    {
        m_rowDepth = 0;
        for (int i = 0; i < m_rows && !m_values.empty(); ++i) {
            for (const auto &[column, value] : m_values)
                m_cells.put(m_row + 1 + i, column, value);
        }
        m_row = std::min(m_row + m_rows, Limits::Rows + 1);
    }

    SheetCells &m_cells;
    int m_depth = 0;
    int m_skipDepth = 0;  // of an element left out whole; 0 outside one
    int m_tableDepth = 0; // of the first sheet; 0 before it
    bool m_done = false;
    int m_groups = 0; // row groups open
    // The row being read: its depth (0 outside one), repeat count and cells.
    int m_rowDepth = 0;
    int m_rows = 1;
    int m_row = 0; // rows before it
    int m_column = 0; // columns before the cell
    std::vector<std::pair<int, Kept>> m_values;
    // The cell being read: its attributes, its text and paragraphs.
    std::optional<OdsCell> m_cell;
    // A text has no escapes: each character takes a byte at least, three for three bytes.
    GatheredText m_text{3};
    int m_paragraphs = 0;
    int m_paragraphDepth = 0; // 0 outside a paragraph
};

void readOds(const ZipArchive &zip, SheetCells &cells, ReadTicker &ticker)
{
    const QString content = QStringLiteral("content.xml");
    ticker.setTotal(std::min(zip.size(content), Limits::SheetBytes));
    OdsContentEvents events(cells);
    zip.readXml({content, Part::Sheet, Limits::SheetBytes}, events);
    if (!events.foundSheet())
        damaged(QStringLiteral("nemá žádný list"));
}

} // namespace

std::unique_ptr<MemoryWorksheet> ReadWorksheet(const QString &path, const ReadProgress &progress)
{
    const QString notWorkbook = QStringLiteral("Soubor není sešit .xlsx ani .ods");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EWorksheetError(QStringLiteral("Soubor nelze otevřít"), EWorksheetError::NotWorkbook);
    file.close();
    ReadTicker ticker(progress);
    ticker.tick();
    const ZipArchive zip(path, ticker);
    if (!zip.isOpen())
        throw EWorksheetError(notWorkbook, EWorksheetError::NotWorkbook);
    auto sheet = std::make_unique<MemoryWorksheet>();
    SheetCells cells(*sheet, ticker);
    if (zip.head(QStringLiteral("mimetype"), 64).startsWith("application/vnd.oasis.opendocument.spreadsheet"))
        readOds(zip, cells, ticker);
    else if (zip.contains(QStringLiteral("_rels/.rels")))
        readXlsx(zip, cells, ticker);
    else
        throw EWorksheetError(notWorkbook, EWorksheetError::NotWorkbook);
    // The shared-text table, freed in small pieces, goes back to the system before the
    // sheet puts cells given out of order in order, which takes half as much again.
    TrimFreedMemory();
    return sheet;
}
