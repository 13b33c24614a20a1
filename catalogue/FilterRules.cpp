#include "catalogue/FilterRules.h"

#include "core/Texts.h"
#include "core/database/ClerkColumns.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

enum class Kind { Word, QuotedName, Text, Number, Operator, Open, Close, Comma, Dot };

struct Token {
    Kind kind;
    QString text; // a quoted name or a text without its quotes
};

const QHash<QString, QSet<QString>> &shopTables()
{
    return ClerkReadableColumns();
}

const QString &UsersTable = ClerkUsersTable;

const QSet<QString> &allColumns()
{
    static const QSet<QString> columns = [] {
        QSet<QString> all;
        for (const QSet<QString> &table : shopTables())
            all.unite(table);
        return all;
    }();
    return columns;
}

// Refused wherever they stand, as a column, an alias or quoted.
const QSet<QString> RefusedNames = {"HESLO",         "ZAKAZNIK_EDITACE", "ZAKAZNIK_HISTORIE", "ZAKAZNIK_ODEBRAT",
                                    "VIDEO_EDITACE", "VIDEO_HISTORIE",   "VIDEO_ODEBRAT",     "NASTAVENI",
                                    "SPECIAL",       "ADMIN"};

const QSet<QString> Keywords = {"WHERE", "AND",  "OR",       "NOT",  "LIKE",  "ESCAPE", "IN",    "BETWEEN",
                                "IS",    "NULL", "EXISTS",   "SELECT", "FROM", "JOIN",  "LEFT",  "INNER",
                                "OUTER", "ON",   "AS",       "DISTINCT", "CASE", "WHEN", "THEN",  "ELSE",
                                "END",   "GROUP", "BY",      "HAVING", "ORDER", "ASC",   "DESC"};


// Words that begin a clause of a statement rather than a part of a condition.
const QSet<QString> TopClauses = {"WHERE", "SELECT", "FROM", "JOIN", "LEFT", "INNER", "OUTER", "ON",
                                  "GROUP", "HAVING", "ORDER", "AS"};

bool isNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || isDigit(c);
}

struct Lexed {
    QList<Token> tokens;
    QString refused; // the piece the lexer stopped at, empty when it read the whole text
};

// The text as tokens of the subset both engines read alike. Outside quotes only blanks
// and line breaks separate them: every other character is a token or refused.
Lexed lex(const QString &s)
{
    Lexed out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool spaced = true;
    auto add = [&](Kind kind, const QString &text, qsizetype length) {
        out.tokens.append({kind, text});
        i += length;
        spaced = false;
    };
    while (i < n && out.refused.isEmpty()) {
        const QChar c = s.at(i);
        const QString two = s.mid(i, 2);
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            spaced = true;
            ++i;
        } else if (c == u'\'' || c == u'"') {
            // A doubled quote stands for itself; nothing else is special inside.
            QString text;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (s.at(j) == c) {
                    if (j + 1 < n && s.at(j + 1) == c)
                        ++j;
                    else
                        break;
                }
                text += s.at(j);
            }
            if (j >= n || (c == u'"' && text.isEmpty()))
                out.refused = c;
            else
                add(c == u'\'' ? Kind::Text : Kind::QuotedName, text, j + 1 - i);
        } else if (isNameStart(c)) {
            qsizetype j = i;
            while (j < n && isNameChar(s.at(j)))
                ++j;
            add(Kind::Word, s.mid(i, j - i), j - i);
        } else if (isDigit(c)) {
            qsizetype j = i;
            while (j < n && isDigit(s.at(j)))
                ++j;
            if (j + 1 < n && s.at(j) == u'.' && isDigit(s.at(j + 1))) {
                ++j;
                while (j < n && isDigit(s.at(j)))
                    ++j;
            }
            // 1e5, 0x1F, 1.: read differently by the engines, or not a number
            if (j < n && (isNameChar(s.at(j)) || s.at(j) == u'.'))
                out.refused = s.mid(i, j + 1 - i);
            else
                add(Kind::Number, s.mid(i, j - i), j - i);
        } else if (c == u'(') {
            add(Kind::Open, c, 1);
        } else if (c == u')') {
            add(Kind::Close, c, 1);
        } else if (c == u',') {
            add(Kind::Comma, c, 1);
        } else if (c == u'.') {
            add(Kind::Dot, c, 1);
        } else if (two == QLatin1String("--") || two == QLatin1String("/*")) {
            out.refused = two; // a comment hides what follows from this check
        } else {
            QString op;
            for (const char *pair : {"<=", ">=", "<>", "!=", "||"})
                if (two == QLatin1String(pair))
                    op = two;
            if (op.isEmpty() && QStringLiteral("=<>+-*/%").contains(c))
                op = c;
            const bool afterOperator = !spaced && !out.tokens.isEmpty() && out.tokens.last().kind == Kind::Operator;
            if (op.isEmpty())
                out.refused = c.isHighSurrogate() ? two : QString(c);
            // "==", "->", "<<", "!==": operators an engine reads as one, but for a sign
            else if (afterOperator && op != u'+' && op != u'-')
                out.refused = out.tokens.last().text + op;
            else
                add(Kind::Operator, op, op.size());
        }
    }
    return out;
}

// The check of the tokens: what each name is by where it stands. `aliases` are the
// names the text gives its tables and subselects (null: any name may be one); the run
// collects them in `given`.
QString checkTokens(const QList<Token> &t, const QSet<QString> *aliases, QSet<QString> &given, bool whole)
{
    const auto alias = [aliases](const QString &up) { return !aliases || aliases->contains(up); };
    struct Level {
        bool fromList = false; // after FROM, a comma brings the next table
        bool derived = false;  // a subselect in place of a table, an alias may follow
    };
    QList<Level> levels{Level{}};
    bool expectTable = false;
    bool afterTable = false;
    const auto named = [](const Token *k) { return k && (k->kind == Kind::Word || k->kind == Kind::QuotedName); };
    const auto keyword = [](const Token *k) { return k && k->kind == Kind::Word && Keywords.contains(k->text.toUpper()); };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token &k = t.at(i);
        const Token *next = i + 1 < t.size() ? &t.at(i + 1) : nullptr;
        const QString up = k.text.toUpper();
        if (named(&k) && RefusedNames.contains(up))
            return k.text;
        // One condition: it begins with WHERE, and outside parentheses no other clause
        // follows (a second WHERE, FROM, JOIN, GROUP BY, ORDER BY ...), so that it is
        // a condition of the list whichever list it is applied to.
        if (i == 0 && !(k.kind == Kind::Word && up == QLatin1String("WHERE")))
            return k.text;
        if (i > 0 && levels.size() == 1 && k.kind == Kind::Word && TopClauses.contains(up))
            return k.text;
        if (expectTable) {
            expectTable = false;
            if (k.kind == Kind::Open) {
                if (!next || next->kind != Kind::Word || next->text.toUpper() != QLatin1String("SELECT"))
                    return k.text;
                levels.append(Level{false, true});
                continue;
            }
            if (!named(&k) || !shopTables().contains(up) || up == UsersTable)
                return k.text;
            afterTable = true;
            continue;
        }
        if (afterTable) {
            afterTable = false;
            if (named(&k) && !keyword(&k)) {
                given << up;
                continue;
            }
        }
        switch (k.kind) {
        case Kind::Word:
            if (keyword(&k)) {
                if (up == QLatin1String("AS")) {
                    if (!named(next) || keyword(next) || RefusedNames.contains(next->text.toUpper()))
                        return next ? next->text : k.text;
                    given << next->text.toUpper();
                    ++i;
                } else if (up == QLatin1String("FROM")) {
                    levels.last().fromList = true;
                    expectTable = true;
                } else if (up == QLatin1String("JOIN")) {
                    expectTable = true;
                } else if (QSet<QString>{"WHERE", "ON", "GROUP", "HAVING", "ORDER"}.contains(up)) {
                    levels.last().fromList = false;
                }
                continue;
            }
            if (next && next->kind == Kind::Open) {
                if (!ClerkFunctions().contains(up))
                    return k.text;
                continue;
            }
            [[fallthrough]];
        case Kind::QuotedName:
            if (next && next->kind == Kind::Open)
                return k.text;
            if (next && next->kind == Kind::Dot) {
                // A table or an alias, then one of the columns.
                const Token *column = i + 2 < t.size() ? &t.at(i + 2) : nullptr;
                const auto table = shopTables().constFind(up);
                if (table == shopTables().constEnd() && !alias(up))
                    return k.text;
                if (!named(column))
                    return column ? column->text : next->text;
                const QString columnUp = column->text.toUpper();
                const bool known = (table != shopTables().constEnd() && table->contains(columnUp))
                    || (alias(up) && allColumns().contains(columnUp));
                if (!known || RefusedNames.contains(columnUp))
                    return column->text;
                const Token *after = i + 3 < t.size() ? &t.at(i + 3) : nullptr;
                if (after && (after->kind == Kind::Open || after->kind == Kind::Dot))
                    return after->text;
                i += 2;
                continue;
            }
            // Alone, a name is a column: a table or an alias would be a whole row.
            if (!allColumns().contains(up))
                return k.text;
            continue;
        case Kind::Text:
            // After a name or a value a text would be a typed or an escaped one (TEXT '…',
            // E'…'), or glued to the text before it.
            if (i > 0) {
                const Token &before = t.at(i - 1);
                if (before.kind == Kind::Text || before.kind == Kind::Number || before.kind == Kind::Close
                    || before.kind == Kind::Dot || (named(&before) && !keyword(&before)))
                    return QLatin1Char('\'') + k.text + QLatin1Char('\'');
            }
            continue;
        case Kind::Number:
        case Kind::Operator:
            continue;
        case Kind::Comma:
            expectTable = levels.last().fromList;
            continue;
        case Kind::Open:
            levels.append(Level{});
            continue;
        case Kind::Close:
            if (levels.size() == 1)
                return k.text;
            if (levels.takeLast().derived)
                afterTable = true;
            continue;
        case Kind::Dot:
            return k.text;
        }
    }
    if (whole && levels.size() > 1)
        return QStringLiteral("(");
    return {};
}

// The words after which a block's FROM list has ended.
const QSet<QString> ClauseWords = {"SELECT", "WHERE", "GROUP", "HAVING", "ORDER"};

// The shape of a condition that the check has read: how deep it nests, what it reads and
// builds, and how large it grows as the engines copy its parts while they read and plan it.
class Shape {
public:
    explicit Shape(const QList<Token> &tokens) : t(tokens)
    {
        read();
    }

    // The first bound the condition goes past, as the warning's second line; empty when none.
    QString refusal()
    {
        if (m_deepest > FilterDeepest)
            return QStringLiteral("Podmínka má víc než %1 závorek v sobě").arg(FilterDeepest);
        if (m_subselectsDeepest > FilterSubselectsDeepest)
            return QStringLiteral("Podmínka má víc než %1 poddotazů v sobě").arg(FilterSubselectsDeepest);
        if (m_tables > FilterTables)
            return QStringLiteral("Podmínka čte víc než %1 tabulek").arg(FilterTables);
        if (m_longestText > FilterTextLongest)
            return QStringLiteral("Text podmínky je delší než %1 znaků").arg(FilterTextLongest);
        if (m_longestNumber > FilterNumberLongest)
            return QStringLiteral("Číslo podmínky je delší než %1 znaků").arg(FilterNumberLongest);
        if (m_concatenations > FilterConcatenations)
            return QStringLiteral("Podmínka spojuje texty (||) víc než %1krát").arg(FilterConcatenations);
        if (grown() - t.size() > FilterGrowth)
            return QStringLiteral("Podmínka je příliš složitá: poddotazy a výrazy by se při jejím zpracování "
                                  "rozrostly o víc než %1 prvků")
                .arg(FilterGrowth);
        return {};
    }

private:
    struct Block {
        int parent = -1;
        bool derived = false; // a subselect in place of a table: its columns are copied where they are named
        int open = -1;        // its opening parenthesis (-1: the condition itself)
    };

    static bool keyword(const Token &k, const char *word)
    {
        return k.kind == Kind::Word && k.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    static bool isKeyword(const Token &k) { return k.kind == Kind::Word && Keywords.contains(k.text.toUpper()); }

    // The parentheses, the subselects and which names are columns; the bounds read on the way.
    void read()
    {
        m_match.fill(-1, t.size());
        m_opens.fill(-1, t.size());
        m_column.fill(false, t.size());
        m_blocks.append(Block{});
        struct Open {
            int token;
            int block; // the block the parenthesis belongs to, or opens
        };
        QList<Open> opened;
        QList<bool> inFrom{false}; // per block: its FROM list is being read
        bool expectTable = false;
        bool afterTable = false;
        int subselects = 0;
        for (int i = 0; i < t.size(); ++i) {
            const Token &k = t.at(i);
            const Token *next = i + 1 < t.size() ? &t.at(i + 1) : nullptr;
            const int block = opened.isEmpty() ? 0 : opened.last().block;
            // Whether the token stands in its block's own clauses, not inside a parenthesis of them.
            const bool blockLevel = opened.isEmpty() || opened.last().token == m_blocks.at(block).open;
            const bool wasExpectingTable = std::exchange(expectTable, false);
            const bool wasAfterTable = std::exchange(afterTable, false);
            switch (k.kind) {
            case Kind::Open: {
                int own = block;
                if (next && keyword(*next, "SELECT")) {
                    own = int(m_blocks.size());
                    m_opens[i] = own;
                    m_blocks.append(Block{block, wasExpectingTable, i});
                    inFrom.append(false);
                    m_subselectsDeepest = std::max(m_subselectsDeepest, ++subselects);
                }
                if (wasExpectingTable)
                    ++m_tables;
                opened.append(Open{i, own});
                m_deepest = std::max(m_deepest, int(opened.size()));
                break;
            }
            case Kind::Close:
                if (!opened.isEmpty()) {
                    const Open open = opened.takeLast();
                    m_match[open.token] = i;
                    if (open.block != block || m_blocks.at(open.block).open != open.token)
                        break;
                    --subselects;
                    afterTable = m_blocks.at(open.block).derived; // its alias may follow
                }
                break;
            case Kind::Comma:
                expectTable = blockLevel && inFrom.at(block);
                break;
            case Kind::Operator:
                if (k.text == QLatin1String("||"))
                    ++m_concatenations;
                break;
            case Kind::Number:
                m_longestNumber = std::max(m_longestNumber, int(k.text.size()));
                break;
            case Kind::Text:
                m_longestText = std::max(m_longestText, int(k.text.size()));
                break;
            case Kind::Word:
            case Kind::QuotedName:
                if (k.kind == Kind::QuotedName)
                    m_longestText = std::max(m_longestText, int(k.text.size()));
                if (isKeyword(k)) {
                    const QString up = k.text.toUpper();
                    if (blockLevel && (up == QLatin1String("FROM") || up == QLatin1String("JOIN"))) {
                        inFrom[block] = true;
                        expectTable = true;
                    } else if (blockLevel && ClauseWords.contains(up)) {
                        inFrom[block] = false;
                    }
                    afterTable = up == QLatin1String("AS");
                } else if (wasExpectingTable) {
                    ++m_tables;
                    afterTable = true;
                } else if (!wasAfterTable && !(next && (next->kind == Kind::Open || next->kind == Kind::Dot))) {
                    m_column[i] = true; // a column, alone or after its table's name and the dot
                }
                break;
            case Kind::Dot:
                break;
            }
        }
        m_grown.fill(-1, m_blocks.size());
        m_selected.fill(-1, m_blocks.size());
        m_visible.fill(-1, m_blocks.size());
    }

    // The condition's size once the engines have copied its parts: a column of a subselect
    // in place of a table stands for the value the subselect gives it, BETWEEN repeats its
    // left side and IN repeats it once for each value of its list that names a column.
    qint64 grown() { return sequence(0, int(t.size()), 0); }

    // The size of the tokens from..to (to excluded) of one block.
    qint64 sequence(int from, int to, int block)
    {
        qint64 total = 0;
        qint64 left = 0; // the left side of an operator that repeats it: since the last boundary
        const qint64 column = visible(block);
        for (int i = from; i < to && total < Beyond; ++i) {
            const Token &k = t.at(i);
            qint64 size = 1;
            if (k.kind == Kind::Open && m_match.at(i) > i) {
                const int close = m_match.at(i);
                const int own = m_opens.at(i);
                size = own >= 0 ? blockSize(own) : 2 + sequence(i + 1, close, block);
                if (own < 0 && i > from && keyword(t.at(i - 1), "IN")) {
                    // Each value of the list that names a column gets the left side of its own
                    // (the plain values are compared together).
                    qint64 named = 0;
                    bool column = false;
                    for (int j = i + 1; j <= close; ++j) {
                        if (j == close || (t.at(j).kind == Kind::Comma)) {
                            named += column ? 1 : 0;
                            column = false;
                        } else if (m_column.at(j) || (t.at(j).kind == Kind::Open && m_opens.at(j) >= 0)) {
                            column = true;
                        }
                        if (j < close && t.at(j).kind == Kind::Open && m_opens.at(j) >= 0)
                            j = m_match.at(j);
                    }
                    size += std::max<qint64>(named - 1, 0) * left;
                }
                i = close;
            } else if (keyword(k, "CASE")) {
                const int end = caseEnd(i, to);
                size = 2 + sequence(i + 1, end, block);
                i = end;
            } else if (keyword(k, "BETWEEN")) {
                size += left;
            } else if (boundary(i)) {
                total += 1;
                left = 0;
                continue;
            } else if (m_column.at(i)) {
                size += column;
            }
            total += size;
            left = std::min(left + size, Beyond);
        }
        return std::min(total, Beyond);
    }

    // Where a left side ends: after a word that joins conditions or begins a clause, or a comma.
    bool boundary(int i) const
    {
        const Token &k = t.at(i);
        if (k.kind == Kind::Comma)
            return true;
        if (!isKeyword(k))
            return false;
        if (keyword(k, "NOT")) // x NOT IN (...), x NOT BETWEEN ...: NOT belongs to what follows
            return !(i + 1 < t.size()
                     && (keyword(t.at(i + 1), "IN") || keyword(t.at(i + 1), "BETWEEN") || keyword(t.at(i + 1), "LIKE")));
        static const QSet<QString> ends = {"AND", "OR", "WHEN", "THEN", "ELSE", "WHERE", "SELECT", "DISTINCT",
                                           "FROM", "JOIN", "ON", "BY", "HAVING", "AS"};
        return ends.contains(k.text.toUpper());
    }

    // The END of the CASE at `i`, within the same parentheses.
    int caseEnd(int i, int to) const
    {
        int depth = 0;
        for (int j = i; j < to; ++j) {
            if (t.at(j).kind == Kind::Open && m_match.at(j) > j)
                j = m_match.at(j);
            else if (keyword(t.at(j), "CASE"))
                ++depth;
            else if (keyword(t.at(j), "END") && --depth == 0)
                return j;
        }
        return to - 1;
    }

    // The largest of the block's selected values once grown: what a subselect in place of a
    // table puts in each place that names one of its columns.
    qint64 selectedSize(int block)
    {
        qint64 &size = m_selected[block];
        if (size == Computing)
            return Beyond;
        if (size >= 0)
            return size;
        size = Computing;
        const int open = m_blocks.at(block).open;
        const int close = m_match.at(open);
        qint64 largest = 0;
        int item = open + 2; // after "(SELECT"
        for (int i = item; i <= close; ++i) {
            const Token &k = t.at(i);
            const bool end = i == close || k.kind == Kind::Comma || keyword(k, "FROM");
            if (end) {
                largest = std::max(largest, sequence(item, i, block));
                item = i + 1;
                if (i == close || k.kind != Kind::Comma)
                    break;
            } else if (k.kind == Kind::Open && m_match.at(i) > i) {
                i = m_match.at(i);
            } else if (keyword(k, "CASE")) {
                i = caseEnd(i, close);
            }
        }
        size = std::min(largest, Beyond);
        return size;
    }

    qint64 blockSize(int block)
    {
        qint64 &size = m_grown[block];
        if (size == Computing)
            return Beyond; // cannot happen in SQL a check has read; refused rather than trusted
        if (size < 0) {
            size = Computing;
            const int open = m_blocks.at(block).open;
            size = std::min(2 + sequence(open + 1, m_match.at(open), block), Beyond);
        }
        return size;
    }

    // The largest value of a subselect in place of a table that a name in `block` may stand
    // for: those of the block itself and of the blocks around it, but not of the block a
    // subselect in place of a table stands in (it cannot name its neighbours).
    qint64 visible(int block)
    {
        if (m_visible.at(block) >= 0)
            return m_visible.at(block);
        qint64 largest = derivedIn(block);
        for (int b = block; m_blocks.at(b).parent >= 0; b = m_blocks.at(b).parent)
            if (!m_blocks.at(b).derived)
                largest = std::max(largest, derivedIn(m_blocks.at(b).parent));
        m_visible[block] = largest;
        return largest;
    }

    qint64 derivedIn(int block)
    {
        qint64 largest = 0;
        for (int b = 1; b < m_blocks.size(); ++b)
            if (m_blocks.at(b).parent == block && m_blocks.at(b).derived)
                largest = std::max(largest, selectedSize(int(b)));
        return largest;
    }

    static constexpr qint64 Beyond = qint64(1) << 40;
    static constexpr qint64 Computing = -2;

    const QList<Token> &t;
    QList<Block> m_blocks;
    QList<int> m_match;   // per opening parenthesis, its closing one
    QList<int> m_opens;   // per opening parenthesis, the block it opens (-1: none)
    QList<bool> m_column; // per token, whether it names a column
    QList<qint64> m_grown;    // per block, its size once grown (-1: not yet known)
    QList<qint64> m_selected; // per block, its largest selected value once grown (-1: not yet known)
    QList<qint64> m_visible; // per block, what a column named in it may stand for (-1: not yet known)
    int m_deepest = 0;
    int m_subselectsDeepest = 0;
    int m_tables = 0;
    int m_longestText = 0;
    int m_longestNumber = 0;
    int m_concatenations = 0;
};

} // namespace

FilterRefusal RefusedFilter(const QString &where)
{
    qsizetype length = where.size(); // its last line's break not counted
    while (length > 0 && (where.at(length - 1) == u'\n' || where.at(length - 1) == u'\r'))
        --length;
    if (length > FilterLongest)
        return {{}, QStringLiteral("Podmínka je delší než %1 znaků").arg(FilterLongest)};
    const Lexed lexed = lex(where);
    const bool whole = lexed.refused.isEmpty();
    // The aliases first, as a name may stand before the alias is given (SELECT d.VIDEO FROM
    // tab_pujckydetail d); then the check that knows them.
    QSet<QString> aliases;
    QSet<QString> unused;
    checkTokens(lexed.tokens, nullptr, aliases, whole);
    const QString refused = checkTokens(lexed.tokens, &aliases, unused, whole);
    if (!refused.isEmpty() || !whole)
        return {refused.isEmpty() ? lexed.refused : refused, {}};
    return {{}, Shape(lexed.tokens).refusal()};
}

QByteArray FilterFileBytes(const QString &memoText)
{
    QByteArray bytes;
    for (const QString &line : MemoLines(memoText)) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

QString FilterFileText(const QByteArray &bytes)
{
    QString text = DecodeText(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return FilterWherePart(text);
}

QString FilterWherePart(const QString &memoText)
{
    QString where;
    for (const QString &line : MemoLines(memoText))
        where += line + QLatin1Char('\n');
    return where;
}

QString FilterBytesRefusal(const QByteArray &bytes)
{
    if (bytes.size() > FilterFileLimit)
        return QStringLiteral("je větší než %1 KB").arg(FilterFileLimit / 1024);
    if (!IsPlainText(bytes))
        return QStringLiteral("není textový soubor");
    return {};
}
