/*
 * Holds a profile file's text in memory so that it can be read and changed key by key and written
 * back. load() fills the state and parse() splits the text into lines that come before any header
 * and a list of sections. Each line keeps its raw text next to its trimmed key and value, so
 * save() writes every untouched line exactly as it was read. readString and writeString look
 * sections and keys up without regard to letter case and take the first match. A failed load sets
 * m_unreadable, which makes save() throw instead of writing.
 */
#include "core/IniFile.h"

#include "core/Log.h"
#include "core/TextFiles.h"
#include "core/Texts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// readString cuts the unquoted value to this many characters; the stored value and its line stay
// whole.
constexpr qsizetype MaxValueLength = 2047;

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value as the profile functions hand it out: one pair of surrounding quotes removed.
QString Unquoted(const QString &value)
{
    // Examples: 'abc' becomes abc, "" becomes empty, while "abc' and a lone quote stay as they
    // are.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The raw line is built as key=value, so a line break left in the value would split it into lines
// that parse would read as new keys or headers.
QString SingleLine(QString value)
{
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}
} // namespace

IniFile::IniFile(const QString &fileName) : m_fileName(fileName) {}

bool IniFile::load()
{
    // Earlier content is dropped, so a reload forgets unsaved changes; a missing file leaves
    // everything empty and save() then creates it.
    m_preamble.clear();
    m_sections.clear();
    m_unreadable = false;
    QFile file(m_fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (!IsTextFile(bytes)) {
        // Kept as it is; the values come from the controls and a new file is written.
        const QString aside = SetFileAside(m_fileName);
        // The file could not be moved aside, so it is treated as unreadable and save() will refuse
        // to write over it.
        if (aside.isEmpty()) {
            m_unreadable = true;
            return false;
        }
        AddLogNote(SetAsideLogText(m_fileName, aside));
        return true;
    }
    parse(DecodeText(bytes));
    return true;
}

void IniFile::parse(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // Example: "a=1\nb=2\n" splits into "a=1", "b=2" and "", and the empty last piece is dropped;
    // an empty text leaves no lines at all.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    for (QString raw : lines) {
        // The CR of a CR LF ending is removed so that save(), which adds its own CR LF, does not
        // double it.
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[')) {
            qsizetype close = trimmed.indexOf(u']');
            if (close < 0)
                close = trimmed.size();
            // The name runs from after "[" to the first "]", or to the end when there is none; "[
            // Main ] x" gives Main. Repeated names make separate sections, and only the first is
            // ever found.
            m_sections.append(Section{raw, trimmed.mid(1, close - 1).trimmed(), {}});
            continue;
        }
        Line line{raw, {}, {}, false};
        // The first "=" splits the line, so "a=b=c" gives key a and value b=c; "=x", comments and
        // other text stay as raw lines with isKey false.
        const qsizetype equals = raw.indexOf(u'=');
        if (equals >= 0) {
            line.key = raw.left(equals).trimmed();
            line.value = raw.mid(equals + 1).trimmed();
            line.isKey = !line.key.isEmpty();
        }
        (m_sections.isEmpty() ? m_preamble : m_sections.back().lines).append(line);
    }
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &s : m_sections)
        if (SameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    // The pointer comes from the const search and points into m_sections of this non-const object.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

const IniFile::Line *IniFile::findLine(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    for (const Line &line : s->lines)
        if (line.isKey && SameName(line.key, key))
            return &line;
    return nullptr;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findLine(section, key) != nullptr;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const Line *line = findLine(section, key);
    return line ? Unquoted(line->value).left(MaxValueLength) : defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // The raw line keeps the value as given after "=", while the stored value is trimmed as parse
    // would store it.
    const QString text = SingleLine(value);
    Section *s = findSection(section);
    if (!s) {
        // A new section gets a blank line before it unless the file is empty or the last line is
        // already blank.
        const bool separate = !m_sections.isEmpty() || !m_preamble.isEmpty();
        if (separate) {
            QList<Line> &last = m_sections.isEmpty() ? m_preamble : m_sections.back().lines;
            if (last.isEmpty() || !last.back().raw.trimmed().isEmpty())
                last.append(Line{});
        }
        m_sections.append(Section{u'[' + section + u']', section, {}});
        s = &m_sections.back();
    }
    for (Line &line : s->lines) {
        if (line.isKey && SameName(line.key, key)) {
            line.value = text.trimmed();
            // An existing key keeps the spelling it had in the file, and any blanks that were
            // around "=" are dropped.
            line.raw = line.key + u'=' + text;
            return;
        }
    }
    // After the last key line, so that blank lines stay between the sections.
    qsizetype at = s->lines.size();
    // Example: with lines "a=1", "" and "", at ends at 1, so the new key follows a=1 and both
    // blank lines stay before the next section.
    while (at > 0 && s->lines.at(at - 1).raw.trimmed().isEmpty())
        --at;
    s->lines.insert(at, Line{key + u'=' + text, key, text.trimmed(), true});
}

void IniFile::eraseSection(const QString &section)
{
    // Removes every section of that name in any letter case, lines included; an absent name
    // changes nothing.
    m_sections.removeIf([&](const Section &s) { return SameName(s.name, section); });
}

void IniFile::save() const
{
    const QFileInfo info(m_fileName);
    const QString failure = QStringLiteral("Unable to write to %1").arg(info.fileName());
    // A file we could not read is never written over, nor is a read-only one replaced.
    if (m_unreadable || (info.exists() && !info.isWritable()))
        throw EIniFileError(failure);

    QString text;
    const auto put = [&text](const QString &line) {
        // Every line ends with CR LF, the last one included.
        text += line;
        text += QStringLiteral("\r\n");
    };
    for (const Line &line : m_preamble)
        put(line.raw);
    for (const Section &s : m_sections) {
        put(s.header);
        for (const Line &line : s.lines)
            put(line.raw);
    }

    // QSaveFile writes to a temporary file and replaces the old one only on commit(); if the write
    // or the commit fails, the old file stays as it was.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EIniFileError(failure);
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EIniFileError(failure);
}
