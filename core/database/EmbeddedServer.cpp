#include "core/database/EmbeddedServer.h"

#include "core/database/AsideName.h"
#include "core/database/ClerkColumns.h"
#include "core/database/ClerkReader.h"
#include "core/database/Errors.h"
#include "core/database/FileIdentity.h"
#include "core/database/RowReader.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr int HashIterations = 20000;
constexpr sqlite3_int64 EngineHeapLimit = sqlite3_int64(512) * 1024 * 1024;
const QString SchemaScript = QStringLiteral(":/schema/schema-sqlite.sql");

// An SQLite connection of the engine's own on a file, removed on scope exit. It is
// prepared as the desk's own is: the indexes in Czech order need the collation to be
// written, copied and checked.
class SideFile : public SqlServer::ScopedConnection {
public:
    SideFile(const QString &path, bool readOnly, const char *what) : ScopedConnection(what)
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        d.setDatabaseName(path);
        if (readOnly)
            d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!d.open())
            throw EDatabaseError(d.lastError().text());
        EmbeddedServer::prepareConnection(d);
    }
};

// The SQLite handle under a QSQLITE connection, null without one.
sqlite3 *HandleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    return handle.isValid() ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
}

// Closing the connection then writes nothing: no checkpoint of its log into the file, and
// its log and shared memory are neither folded in nor deleted by their names.
void WriteNothingOnClose(const QSqlDatabase &db)
{
    if (sqlite3 *handle = HandleOf(db))
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

QByteArray passwordHash(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                              salt, HashIterations, 32);
}

// Copies the file at `from` into the existing file `to`, replacing its content.
void copyInto(const QString &from, const QString &to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze přečíst").arg(from));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze zapsat").arg(to));
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (out.write(chunk) != chunk.size())
            throw EDatabaseError(QStringLiteral("Soubor %1 nelze zapsat: %2").arg(to, out.errorString()));
    if (in.error() != QFileDevice::NoError)
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze přečíst").arg(from));
    if (!out.flush())
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze zapsat: %2").arg(to, out.errorString()));
}

// --- functions registered on every connection -----------------------------------

QString argText(sqlite3_value *v)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

// LIKE with % and _ over case-folded Unicode text; an optional one-character escape. After
// a mismatch it goes back only to the last %, so that a call takes at most the pattern's
// length times the text's: the engine's time limit cannot stop a call in the middle.
bool likeMatch(const QString &pattern, const QString &text, QChar escape)
{
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype afterPercent = -1; // where the pattern goes on after its last % so far
    qsizetype fromText = 0;      // where the text went on after that % the last time
    while (t < text.size()) {
        if (p < pattern.size()) {
            const QChar pc = pattern[p];
            if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
                if (text[t] == pattern[p + 1]) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (pc == u'%') {
                afterPercent = ++p;
                fromText = t;
                continue;
            } else if (pc == u'_' || pc == text[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        if (afterPercent < 0)
            return false;
        p = afterPercent; // the % takes one more character
        t = ++fromText;
    }
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

void sqlLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The connection's bound of a pattern, as the engine's own LIKE keeps it.
    if (sqlite3_value_bytes(argv[0]) > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.toCaseFolded()[0];
    }
    const QString pattern = argText(argv[0]).toCaseFolded();
    const QString text = argText(argv[1]).toCaseFolded();
    sqlite3_result_int(ctx, likeMatch(pattern, text, escape) ? 1 : 0);
}

void sqlFold(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray folded = argText(argv[0]).toCaseFolded().toUtf8();
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

int czechCompare(void *, int n1, const void *s1, int n2, const void *s2)
{
    static const QCollator collator{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
    const QString a = QString::fromUtf8(static_cast<const char *>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char *>(s2), n2);
    const int c = collator.compare(a, b);
    if (c != 0)
        return c;
    return a < b ? -1 : (b < a ? 1 : 0); // a total order for equal-ranking texts
}

// --- the connection of the clerk's conditions ---------------------------------------

// What a clerk's statement may build as it runs: a text or a row, its own text and a LIKE
// pattern (bytes). A condition the program's check lets through stays far below them.
constexpr int ClerkLongestValue = 64 * 1024;
constexpr int ClerkLongestStatement = 100 * 1000;
constexpr int ClerkLongestPattern = 8 * 1024;

// What a clerk's condition may make the engine do: read the columns a clerk may read
// (a read with no column, as count(*) and EXISTS (SELECT 1 ...) make, of a table he may
// read) and call the listed functions. Everything else is refused outright, never read
// as null.
int authorizeClerk(void *, int action, const char *first, const char *second, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
        return SQLITE_OK;
    case SQLITE_READ: {
        const auto table = ClerkReadableColumns().constFind(QString::fromUtf8(first).toUpper());
        if (table == ClerkReadableColumns().constEnd())
            return SQLITE_DENY;
        const QString column = QString::fromUtf8(second).toUpper();
        return column.isEmpty() || table->contains(column) ? SQLITE_OK : SQLITE_DENY;
    }
    case SQLITE_FUNCTION: {
        const QString name = QString::fromUtf8(second);
        return ClerkFunctions().contains(name.toUpper()) || ListFunctions().contains(name.toLower()) ? SQLITE_OK
                                                                                                      : SQLITE_DENY;
    }
    default:
        return SQLITE_DENY;
    }
}

// A read-only connection of its own on the database file, which only reads (query_only)
// what the authorizer lets through. It opens the path only while the file there is still the
// one the desk has open (`device`, `inode`), and being a reader it never writes at its close.
class EmbeddedClerk : public ClerkConnection {
public:
    EmbeddedClerk(const QString &path, const SqlDialect &dialect, dev_t device, ino_t inode)
        : m_path(path), m_name(QStringLiteral("%1.clerk").arg(QLatin1String(SqlServer::ConnectionName))),
          m_dialect(dialect), m_device(device), m_inode(inode)
    {
    }
    ~EmbeddedClerk() override
    {
        if (m_handle)
            QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    bool isOpen() const override { return m_handle != nullptr; }

    void open() override
    {
        try {
            openChecked();
        } catch (const EDatabaseError &) {
            QSqlDatabase::removeDatabase(m_name); // tried afresh at the next statement
            throw;
        }
    }

    void run(const QString &text, int timeLimitMs, const std::atomic<bool> &stop,
             const std::function<void(RowReader &)> &read) override
    {
        Progress progress{stop, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs)};
        sqlite3_progress_handler(m_handle, 1000, &Progress::check, &progress);
        struct Off {
            sqlite3 *handle;
            ~Off() { sqlite3_progress_handler(handle, 0, nullptr, nullptr); }
        } off{m_handle};
        try {
            QSqlQuery q(QSqlDatabase::database(m_name, false));
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(m_dialect.readPrecision());
            refuseHiddenColumns(text);
            // The driver prepares one statement and refuses a text that holds another.
            if (!q.prepare(text) || !q.exec())
                throw EDatabaseError(q.lastError().text());
            QueryRows rows(q, m_dialect);
            read(rows);
        } catch (const EDatabaseError &) {
            if (progress.stopped)
                throw EClerkStopped(ClerkStoppedText(progress.byClerk));
            throw;
        }
    }

private:
    void openChecked()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(SqlServer::LockWaitMs));
        if (!db.open())
            throw EDatabaseError(db.lastError().text());
        WriteNothingOnClose(db);
        // Nothing is read yet: a file put in the place of the desk's own is never read.
        struct stat named;
        if (::stat(QFile::encodeName(m_path).constData(), &named) != 0 || named.st_dev != m_device
            || named.st_ino != m_inode)
            throw EDatabaseError(QStringLiteral("Soubor databáze byl přesunut nebo nahrazen jiným."));
        EmbeddedServer::prepareConnection(db);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA query_only=ON")))
            throw EDatabaseError(q.lastError().text());
        q.finish();
        sqlite3 *handle = HandleOf(db);
        sqlite3_set_authorizer(handle, authorizeClerk, nullptr);
        // What a clerk's statement may build as it runs: texts, its own text and LIKE
        // patterns of a condition's size, no other database.
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, ClerkLongestValue);
        sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, ClerkLongestStatement);
        sqlite3_limit(handle, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, ClerkLongestPattern);
        sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
        m_handle = handle;
    }

    // The engine's catalogue, which the clerk's own statements may not read, is open to the
    // connection's own while one of these lives.
    struct CatalogueOpen {
        sqlite3 *handle;
        explicit CatalogueOpen(sqlite3 *h) : handle(h) { sqlite3_set_authorizer(handle, nullptr, nullptr); }
        ~CatalogueOpen() { sqlite3_set_authorizer(handle, authorizeClerk, nullptr); }
    };

    // Each row of `statement` to `row`; EDatabaseError with the engine's message.
    void rows(const QString &statement, const std::function<void(sqlite3_stmt *)> &row)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_handle, statement.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            row(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    }

    // The users' table and its indexes, by their root pages in the database file: for an
    // index, the column of the table that each of its columns holds (-1: the row's number);
    // for the table itself, no list (its columns are its own).
    QHash<int, QList<int>> usersTrees()
    {
        const CatalogueOpen open{m_handle};
        QHash<int, QList<int>> trees;
        rows(QStringLiteral("SELECT type, name, rootpage FROM main.sqlite_schema WHERE upper(tbl_name) = '%1'")
                 .arg(ClerkUsersTable),
             [&](sqlite3_stmt *stmt) {
                 const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
                 const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
                 const int root = sqlite3_column_int(stmt, 2);
                 if (type == QLatin1String("table")) {
                     trees.insert(root, {}); // its own columns
                 } else if (type == QLatin1String("index")) {
                     QList<int> columns;
                     rows(QStringLiteral("SELECT cid FROM pragma_index_xinfo('%1', 'main') ORDER BY seqno")
                              .arg(QString(name).replace(u'\'', QLatin1String("''"))),
                          [&](sqlite3_stmt *column) { columns << sqlite3_column_int(column, 0); });
                     trees.insert(root, columns);
                 }
             });
        return trees;
    }

    // The users' columns a clerk's statement may not read, by their number in the table.
    QSet<int> hiddenUsersColumns()
    {
        if (m_hiddenColumns.isEmpty()) {
            const QSet<QString> &readable = ClerkReadableColumns().value(ClerkUsersTable);
            const CatalogueOpen open{m_handle};
            try {
                rows(QStringLiteral("SELECT cid, name FROM pragma_table_xinfo('%1', 'main')").arg(ClerkUsersTable.toLower()),
                     [&](sqlite3_stmt *stmt) {
                         if (!readable.contains(
                                 QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))).toUpper()))
                             m_hiddenColumns.insert(sqlite3_column_int(stmt, 0));
                     });
            } catch (const EDatabaseError &) {
                // A read cut short keeps nothing: a part of the columns would let the others
                // through. The statement is refused below.
                m_hiddenColumns.clear();
            }
            if (m_hiddenColumns.isEmpty())
                throw EDatabaseError(QStringLiteral("Sloupce tabulky %1 nelze přečíst").arg(ClerkUsersTable));
        }
        return m_hiddenColumns;
    }

    // The engine does not ask the authorizer about every column a statement reads (those a
    // USING or NATURAL join compares go unasked). The statement's program, as EXPLAIN lists
    // it, shows each: a statement whose program reads a column of the users' table that a
    // clerk may not read, through the table or one of its indexes, is refused unrun.
    void refuseHiddenColumns(const QString &text)
    {
        const QHash<int, QList<int>> trees = usersTrees();
        const QSet<int> hidden = hiddenUsersColumns();
        const auto refuse = [](const QString &what) {
            throw EDatabaseError(QStringLiteral("Filtr nesmí číst %1 tabulky %2").arg(what, ClerkUsersTable.toLower()));
        };
        sqlite3_stmt *stmt = nullptr;
        const QByteArray explain = QStringLiteral("EXPLAIN %1").arg(text).toUtf8();
        if (sqlite3_prepare_v2(m_handle, explain.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            // Refused as it is prepared (the authorizer, its syntax, the heap's bound): the
            // statement itself would be refused the same way, after the same work.
            sqlite3_finalize(stmt);
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        }
        struct Finalize {
            sqlite3_stmt *stmt;
            ~Finalize() { sqlite3_finalize(stmt); }
        } finalize{stmt};
        QHash<int, const QList<int> *> cursors; // the cursors on the users' trees
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const QByteArray opcode(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
            const int p1 = sqlite3_column_int(stmt, 2);
            const int p2 = sqlite3_column_int(stmt, 3);
            const int p3 = sqlite3_column_int(stmt, 4);
            if (opcode == "OpenRead" || opcode == "ReopenIdx" || opcode == "OpenWrite") {
                const auto tree = trees.constFind(p2);
                if (p3 != 0 || tree == trees.cend()) {
                    cursors.remove(p1);
                    continue;
                }
                for (int column : tree.value())
                    if (hidden.contains(column))
                        refuse(QStringLiteral("index")); // its keys are compared whole
                cursors.insert(p1, &tree.value());
            } else if (opcode == "OpenDup") {
                if (cursors.contains(p2))
                    cursors.insert(p1, cursors.value(p2));
                else
                    cursors.remove(p1);
            } else if (opcode.startsWith("Open") || opcode == "SorterOpen") {
                cursors.remove(p1); // another kind of cursor under the same number
            } else if (const auto cursor = cursors.constFind(p1); cursor != cursors.cend()) {
                const QList<int> &index = **cursor;
                if (opcode == "Column") {
                    // A table's column by its number, an index's by its place in the index.
                    const int column = index.isEmpty() ? p2 : index.value(p2, -2);
                    if (column < -1 || hidden.contains(column))
                        refuse(QStringLiteral("sloupec č. %1").arg(column));
                } else if (opcode == "RowData" || opcode == "RowCell") {
                    refuse(QStringLiteral("celý řádek"));
                }
            }
        }
        if (rc != SQLITE_DONE)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    }

    // The progress handler: the statement ends when the clerk stops it or its time is up.
    struct Progress {
        const std::atomic<bool> &stop;
        std::chrono::steady_clock::time_point deadline;
        bool stopped = false;
        bool byClerk = false;

        static int check(void *context)
        {
            auto *p = static_cast<Progress *>(context);
            if (p->stop)
                p->byClerk = true;
            else if (std::chrono::steady_clock::now() < p->deadline)
                return 0;
            p->stopped = true;
            return 1;
        }
    };

    QString m_path;
    QString m_name;
    const SqlDialect &m_dialect;
    dev_t m_device;
    ino_t m_inode;
    sqlite3 *m_handle = nullptr;
    QSet<int> m_hiddenColumns;
};

} // namespace

EmbeddedServer::EmbeddedServer(const QString &serverName, const QString &folder)
    : SqlServer(serverName), m_folder(folder)
{
}

EmbeddedServer::~EmbeddedServer() = default;

QString EmbeddedServer::databaseFile() const
{
    return m_folder + QLatin1Char('/') + m_databaseName + QLatin1String(".db");
}

QString EmbeddedServer::masterFile() const
{
    return m_folder + QLatin1String("/master.db");
}

QString EmbeddedServer::lockFile() const
{
    return databaseFile() + QLatin1String(".lock");
}

QString EmbeddedServer::ownerFile() const
{
    return databaseFile() + QLatin1String(".owner");
}

namespace {

// Renames a file that must not be used to "<name>.<time>.bad"; the new name, or empty when
// there was no such file.
QString SetAside(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    const QString aside = AsideName(path);
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze odložit: %2")
                                 .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    return aside;
}

} // namespace

void EmbeddedServer::claimLog(int fd)
{
    const FileIdentity file = FileIdentity::of(fd);
    // One desk at a time: another desk opening at the same moment would take the log this
    // one has just begun for a foreign one.
    FileLock turn;
    if (!turn.lockWithin(ownerFile(), FileLock::Exclusive, LockWaitMs))
        throw EDatabaseError(QStringLiteral("Databázi %1 právě otevírá jiná pracovní stanice").arg(m_databaseName));
    QFile record(ownerFile());
    if (!record.open(QIODevice::ReadWrite))
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze otevřít: %2").arg(ownerFile(), record.errorString()));
    const std::optional<FileIdentity> owner = FileIdentity::fromText(QString::fromLatin1(record.readAll()));
    if (owner && owner->sameFileAs(file))
        return;
    // Without a record (a database of an older version, or a new one) the log is taken for
    // the file's own, as SQLite takes it.
    if (owner) {
        for (const char *companion : {"-wal", "-shm"}) {
            const QString path = databaseFile() + QLatin1String(companion);
            const QString aside = SetAside(path);
            if (!aside.isEmpty())
                writeLog(QStringLiteral("Soubor [%1] nepatří k souboru databáze, uložen jako [%2]")
                             .arg(QFileInfo(path).fileName(), QFileInfo(aside).fileName()));
        }
    }
    const QByteArray text = file.toText().toLatin1() + '\n';
    if (!record.resize(0) || !record.seek(0) || record.write(text) != text.size() || !record.flush())
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze zapsat: %2").arg(ownerFile(), record.errorString()));
}

void EmbeddedServer::recordNewFile()
{
    // The file is in place whatever comes of this: the next open records it just as well,
    // before any log of it is begun.
    try {
        claimLogOfFileAtPath();
    } catch (const EDatabaseError &e) {
        writeLog(e.message());
    }
}

void EmbeddedServer::claimLogOfFileAtPath()
{
    // A descriptor of its own, closed again: only where no SQLite connection of this process
    // is on the file, whose locks would go with the closing.
    const int fd = ::open(QFile::encodeName(databaseFile()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return;
        throw EDatabaseError(QStringLiteral("Databázi %1 nelze otevřít: %2")
                                 .arg(databaseFile(), QString::fromLocal8Bit(std::strerror(errno))));
    }
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    claimLog(fd);
}

FileLock EmbeddedServer::takeDatabase() const
{
    FileLock lock;
    if (!lock.tryLock(lockFile(), FileLock::Exclusive))
        throw EDatabaseError(
            QStringLiteral("Databázi %1 používá jiná pracovní stanice").arg(m_databaseName));
    return lock;
}

void EmbeddedServer::prepareConnection(const QSqlDatabase &db)
{
    // The engine's heap has one bound for the whole process. The desk's own connection and
    // the clerk's, with their caches, sorts and statements, take up to about 130 MB on a
    // large shop; a statement that would grow past the bound while it is planned (which
    // neither the time limit nor Esc reaches) ends with the engine's "out of memory"
    // instead of taking the desk's memory.
    static std::once_flag heapBound;
    std::call_once(heapBound, [] { sqlite3_hard_heap_limit64(EngineHeapLimit); });
    sqlite3 *sqlite = HandleOf(db);
    if (!sqlite)
        throw EDatabaseError(QStringLiteral("Spojení SQLite nemá ovladač"));
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function(sqlite, "like", 2, flags, nullptr, sqlLike, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function(sqlite, "like", 3, flags, nullptr, sqlLike, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function(sqlite, "fold", 1, flags, nullptr, sqlFold, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_collation(sqlite, "CZECH", SQLITE_UTF8, nullptr, czechCompare) != SQLITE_OK)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(sqlite)));
    execText(db, QStringLiteral("PRAGMA foreign_keys=ON"));
    execText(db, QStringLiteral("PRAGMA cache_size=-65536"));
}

void EmbeddedServer::writeSchema(const QString &file)
{
    SideFile side(file, false, "create");
    execText(side.db(), QStringLiteral("PRAGMA journal_mode=WAL"));
    execInTransaction(side.db(), schemaStatements(SchemaScript));
} // closing checkpoints and removes the -wal of the new file

void EmbeddedServer::createDatabaseFile(const QString &path)
{
    WorkFile temp(path, "new");
    writeSchema(temp.path());
    if (QFileInfo::exists(path))
        throw EDatabaseError(QStringLiteral("Databáze %1 již existuje").arg(m_databaseName));
    temp.moveOnto(path);
    recordNewFile();
}

void EmbeddedServer::install(const QString &password)
{
    if (!QDir().mkpath(m_folder))
        throw EDatabaseError(QStringLiteral("Složku %1 nelze vytvořit").arg(m_folder));
    if (!QFileInfo::exists(databaseFile())) {
        const FileLock lock = takeDatabase();
        createDatabaseFile(databaseFile());
    }
    WorkFile temp(masterFile(), "new");
    {
        SideFile side(temp.path(), false, "install");
        const QSqlDatabase db = side.db();
        execText(db, QStringLiteral("CREATE TABLE logins (NAME VARCHAR(128) NOT NULL PRIMARY KEY, "
                                    "SALT BLOB NOT NULL, HASH BLOB NOT NULL)"));
        QByteArray salt(16, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO logins (NAME, SALT, HASH) VALUES (:NAME, :SALT, :HASH)"));
        q.bindValue(QStringLiteral(":NAME"), QStringLiteral("sa"));
        q.bindValue(QStringLiteral(":SALT"), salt);
        q.bindValue(QStringLiteral(":HASH"), passwordHash(password, salt));
        if (!q.exec())
            throw EDatabaseError(q.lastError().text());
    }
    temp.moveOnto(masterFile());
    writeLog(QStringLiteral("Databázový server vytvořen [%1]").arg(m_folder));
}

void EmbeddedServer::checkLogin(const QString &user, const QString &password)
{
    SideFile side(masterFile(), true, "login");
    QSqlQuery q(side.db());
    q.prepare(QStringLiteral("SELECT SALT, HASH FROM logins WHERE NAME=:NAME"));
    q.bindValue(QStringLiteral(":NAME"), user);
    if (!q.exec())
        throw EDatabaseError(q.lastError().text());
    const bool found = q.next();
    const bool good = found && !password.isEmpty()
        && passwordHash(password, q.value(0).toByteArray()) == q.value(1).toByteArray();
    q.finish();
    if (!good)
        throw EDatabaseError(QStringLiteral("Přihlášení uživatele %1 selhalo").arg(user));
}

bool EmbeddedServer::open(const QString &database, const QString &user, const QString &password)
{
    close();
    m_errorText.clear();
    try {
        if (!QFileInfo::exists(masterFile())) {
            // Installing the server is what the first "sa" login does.
            if (user != QLatin1String("sa"))
                throw EDatabaseError(QStringLiteral("Server %1 neexistuje").arg(m_folder));
            if (password.isEmpty())
                throw EDatabaseError(QStringLiteral("Server nelze vytvořit bez hesla"));
            install(password);
        }
        keepPrivate();
        checkLogin(user, password);
        const bool master = database == QLatin1String(MasterDatabase);
        const QString path = master ? masterFile() : databaseFile();
        // Held while the connection is open: no restore or drop takes the file away
        // from under this desk, and the file opened is the one in place.
        if (!master && !m_useLock.tryLock(lockFile(), FileLock::Shared))
            throw EDatabaseError(QStringLiteral("Databáze %1 se právě obnovuje").arg(database));
        if (!QFileInfo::exists(path))
            throw EDatabaseError(QStringLiteral("Databáze %1 neexistuje").arg(database));
        if (!master) {
            keepDatabaseFile(path);
            claimLog(m_databaseFd);
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QString::fromLatin1(ConnectionName));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(LockWaitMs));
        if (!db.open())
            throw EDatabaseError(db.lastError().text());
        // The file kept is the one SQLite opened after it, unless the path changed between.
        if (const QString taken = databaseTakenAway(); !taken.isEmpty())
            throw EDatabaseError(taken);
        prepareConnection(db);
        if (!master)
            updateIndexes(db, SchemaScript,
                          {QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index'"),
                           QStringLiteral("PRAGMA busy_timeout = %1").arg(IndexLockWaitMs),
                           QStringLiteral("PRAGMA busy_timeout = %1").arg(LockWaitMs)});
        m_user = user;
        m_password = password;
        m_currentDatabase = master ? QString::fromLatin1(MasterDatabase)
                                   : QString::fromLatin1(ProgramDatabase);
        // A log-in opens what stands at the path anew: a loss found before is behind it.
        m_lost = false;
        m_lossDetail.clear();
        m_fileLoss.clear();
        return true;
    } catch (const EDatabaseError &e) {
        close();
        m_errorText = e.message();
        return false;
    }
}

void EmbeddedServer::keepPrivate() const
{
    if (m_serverName != QLatin1String(DeskFolderName))
        return;
    ::chmod(QFile::encodeName(m_folder).constData(), 0700);
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files)
        if (!file.isSymLink())
            ::chmod(QFile::encodeName(file.filePath()).constData(), 0600);
}

std::unique_ptr<ClerkConnection> EmbeddedServer::clerkConnection() const
{
    if (connectionLost())
        throw EDatabaseError(lossDetail());
    programConnection(); // on the program's database, or EDatabaseError
    if (const QString taken = databaseTakenAway(); !taken.isEmpty())
        throw EDatabaseError(taken);
    struct stat own;
    if (::fstat(m_databaseFd, &own) != 0)
        throw EDatabaseError(QStringLiteral("Soubor databáze nelze prověřit: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return std::make_unique<EmbeddedClerk>(databaseFile(), m_dialect, own.st_dev, own.st_ino);
}

void EmbeddedServer::close()
{
    if (m_databaseFd >= 0 && (connectionLost() || databaseFileState() != FileState::InPlace))
        closeLeavingFile();
    SqlServer::close();
    releaseDatabaseFile();
    m_useLock.release();
}

void EmbeddedServer::closeLeavingFile()
{
    m_clerkReader.reset();
    {
        QSqlDatabase db = CurrentConnection();
        if (db.isOpen()) {
            WriteNothingOnClose(db);
            db.close();
        }
    }
    releaseDatabaseFile();
    m_useLock.release();
}

bool EmbeddedServer::reconnect()
{
    // The file the desk had open was taken away (the only loss of this engine): what stands
    // at the path now may be another file, with the old file's log beside it. Only a new
    // log-in opens it, and sets that log aside.
    setError(lossDetail());
    return false;
}

void EmbeddedServer::markLost(const QString &detail)
{
    SqlServer::markLost(detail);
    if (m_databaseFd < 0)
        return;
    m_fileLoss = QStringLiteral("Soubor databáze [%1] %2").arg(databaseFile(), foundText(databaseFileState()));
    // Closed where it stands, in the middle of the action that found it: the queries of that
    // action still hold the connection, which the next close() removes.
    closeLeavingFile();
    writeLog(m_fileLoss + QStringLiteral(", spojení s ním bylo uzavřeno"));
}

QString EmbeddedServer::backupRefused() const
{
    if (!m_fileLoss.isEmpty())
        return m_fileLoss;
    return databaseTakenAway();
}

void EmbeddedServer::keepDatabaseFile(const QString &path)
{
    releaseDatabaseFile();
    m_databaseFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_databaseFd < 0)
        throw EDatabaseError(QStringLiteral("Databázi %1 nelze otevřít: %2")
                                 .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

void EmbeddedServer::releaseDatabaseFile()
{
    if (m_databaseFd >= 0)
        ::close(m_databaseFd);
    m_databaseFd = -1;
}

namespace {

quint32 BigEndian(const unsigned char *bytes, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Whether the file open as `fd` is shorter than the pages its header counts. Another
// desk's checkpoint that makes the file longer writes the header's page first: a file
// found short is looked at again for a while before it counts as cut.
bool ShorterThanItsHeader(int fd)
{
    constexpr int Looks = 20;
    for (int look = 1;; ++look) {
        unsigned char header[100];
        struct stat st;
        if (::fstat(fd, &st) != 0)
            return true;
        if (::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header)) {
            const quint32 pageSize = BigEndian(header + 16, 2) == 1 ? 65536 : BigEndian(header + 16, 2);
            const quint32 pages = BigEndian(header + 28, 4);
            // The page count is valid only when written with the change counter it follows.
            if (pages == 0 || BigEndian(header + 92, 4) != BigEndian(header + 24, 4)
                || st.st_size >= qint64(pages) * pageSize)
                return false;
        }
        if (look == Looks)
            return true;
        ::usleep(5000);
    }
}

} // namespace

EmbeddedServer::FileState EmbeddedServer::databaseFileState() const
{
    if (m_databaseFd < 0)
        return FileState::InPlace;
    struct stat own, named;
    if (::fstat(m_databaseFd, &own) != 0)
        return FileState::Deleted;
    if (::stat(QFile::encodeName(databaseFile()).constData(), &named) != 0)
        return errno == ENOENT ? FileState::Deleted : FileState::Replaced;
    // Another file at the path, also one put there while the old one was only moved aside.
    if (named.st_dev != own.st_dev || named.st_ino != own.st_ino)
        return FileState::Replaced;
    if (own.st_nlink == 0)
        return FileState::Deleted;
    if (ShorterThanItsHeader(m_databaseFd))
        return FileState::CutShort;
    return FileState::InPlace;
}

QString EmbeddedServer::databaseTakenAway() const
{
    const FileState state = databaseFileState();
    if (state == FileState::InPlace)
        return {};
    // The second line of the clerk's warning: the desk does not open the file again itself.
    return QStringLiteral("Soubor databáze %1. Ukončete program a přihlaste se znovu.").arg(foundText(state));
}

QString EmbeddedServer::foundText(FileState state)
{
    switch (state) {
    case FileState::Deleted: return QStringLiteral("byl odstraněn");
    case FileState::Replaced: return QStringLiteral("byl přesunut nebo nahrazen jiným");
    case FileState::CutShort: return QStringLiteral("byl zkrácen");
    case FileState::InPlace: break;
    }
    return QStringLiteral("není v pořádku");
}

bool EmbeddedServer::diskFull() const
{
    // Less room than SQLite takes to open a database (its shared memory file and a log
    // that grows by pages) counts as none.
    constexpr qint64 RoomNeeded = 1 << 20;
    QDir folder(m_folder);
    while (!folder.exists() && folder.cdUp()) {
    }
    struct statvfs disk;
    return ::statvfs(QFile::encodeName(folder.absolutePath()).constData(), &disk) == 0
        && qint64(disk.f_bavail) * qint64(disk.f_frsize) < RoomNeeded;
}

QString EmbeddedServer::connectionLossOf(const QSqlDriver *, const QSqlError &) const
{
    // The embedded engine has no connection to lose: only its file.
    return databaseTakenAway();
}

QSqlDatabase EmbeddedServer::programConnection() const
{
    if (!isOpen() || m_currentDatabase != QLatin1String(ProgramDatabase))
        throw EDatabaseError(QStringLiteral("Spojení není otevřeno na databázi %1").arg(m_databaseName));
    return CurrentConnection();
}

bool EmbeddedServer::databaseExists()
{
    // Only a file that is not there is missing; a folder that cannot be searched is an error.
    struct stat st;
    if (::stat(QFile::encodeName(databaseFile()).constData(), &st) == 0)
        return true;
    const int code = errno;
    if (code == ENOENT)
        return false;
    m_errorText = QStringLiteral("Databázi %1 nelze najít: %2")
                      .arg(databaseFile(), QString::fromLocal8Bit(std::strerror(code)));
    throw EDatabaseError(m_errorText);
}

void EmbeddedServer::dropDatabase()
{
    // Linux lets an open connection write on into a deleted file: no connection may
    // stay, this desk's own is closed and another desk's refuses the drop.
    if (m_currentDatabase == QLatin1String(ProgramDatabase))
        close();
    const FileLock lock = takeDatabase();
    removeWithCompanions(databaseFile());
}

void EmbeddedServer::createDatabase()
{
    const FileLock lock = takeDatabase();
    if (QFileInfo::exists(databaseFile()))
        throw EDatabaseError(QStringLiteral("Databáze %1 již existuje").arg(m_databaseName));
    createDatabaseFile(databaseFile());
}

void EmbeddedServer::resetDatabase()
{
    replaceDatabase("new", writeSchema);
}

void EmbeddedServer::reindex()
{
    const QSqlDatabase db = programConnection();
    for (const char *table : {"tab_zakaznik", "tab_video", "tab_pujcky", "tab_pujckydetail"})
        execText(db, QStringLiteral("REINDEX %1").arg(QLatin1String(table)));
}

void EmbeddedServer::truncateLog()
{
    QSqlQuery q(programConnection());
    if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        throw EDatabaseError(q.lastError().text());
    if (q.next() && q.value(0).toInt() != 0)
        throw EDatabaseError(QStringLiteral("Transakční log je používán jiným spojením"));
}

FileStats EmbeddedServer::fileStats()
{
    const QSqlDatabase db = programConnection();
    auto pragma = [&db](const char *name) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) || !q.next())
            throw EDatabaseError(q.lastError().text());
        return q.value(0).toLongLong();
    };
    const qint64 pages = pragma("page_count");
    const qint64 freePages = pragma("freelist_count");
    const qint64 pageSize = pragma("page_size");
    return FileStats{pages * pageSize, (pages - freePages) * pageSize};
}

void EmbeddedServer::backup(const QString &path)
{
    // Nothing is read of a file that is not the one this desk opened, nor with a log that is
    // not the file's own: reading it would fold that log in at the closing.
    if (const QString refused = backupRefused(); !refused.isEmpty())
        throw EDatabaseError(refused);
    if (!databaseExists())
        throw EDatabaseError(QStringLiteral("Databáze %1 neexistuje").arg(m_databaseName));
    const QString target = QFileInfo(path).absoluteFilePath();
    removeLeftovers(target);
    removeLeftovers(databaseFile());
    // A connection of its own: the file may not be swapped by a restore meanwhile.
    FileLock use;
    if (!use.tryLock(lockFile(), FileLock::Shared))
        throw EDatabaseError(QStringLiteral("Databáze %1 se právě obnovuje").arg(m_databaseName));
    if (m_databaseFd < 0)
        claimLogOfFileAtPath();
    // VACUUM INTO writes a new (or empty) file only: write one beside the target and
    // rename it over, so a failed backup leaves the old one whole.
    WorkFile temp(target, "tmp");
    {
        SideFile side(databaseFile(), false, "backup");
        QSqlQuery q(side.db());
        q.prepare(QStringLiteral("VACUUM INTO :PATH"));
        q.bindValue(QStringLiteral(":PATH"), temp.path());
        if (!q.exec())
            throw EDatabaseError(q.lastError().text());
    }
    temp.moveOnto(target);
}

bool EmbeddedServer::verifyBackup(const QString &path, QString *why)
{
    auto fail = [why](const QString &text) { return failWith(why, text); };
    if (!checkBackupFile(path, why))
        return false;
    try {
        SideFile side(path, true, "verify");
        QSqlQuery q(side.db());
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
            return fail(q.lastError().text());
        if (!q.next() || q.value(0).toString() != QLatin1String("ok"))
            return fail(QStringLiteral("Kontrola souboru %1 selhala").arg(path));
        q.finish();
        // A file of other tables or columns would restore into a database that no
        // statement of the program can use.
        for (const SchemaTable &table : schemaTables(SchemaScript)) {
            QSqlQuery t(side.db());
            if (!t.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table.name)))
                return fail(t.lastError().text());
            QList<QPair<QString, QString>> columns;
            while (t.next())
                columns.append({t.value(1).toString().toUpper(), t.value(2).toString().toUpper()});
            if (columns.isEmpty())
                return fail(QStringLiteral("V souboru %1 chybí tabulka %2").arg(path, table.name));
            if (columns != table.columns)
                return fail(QStringLiteral("Tabulka %2 v souboru %1 má jiné sloupce").arg(path, table.name));
        }
        return true;
    } catch (const EDatabaseError &e) {
        return fail(e.message());
    }
}

void EmbeddedServer::replaceDatabaseFile(WorkFile &staging)
{
    // The old file's -wal and -shm go before the new file takes its name: a connection
    // opening in between would replay the old log into the new file. A log that holds
    // transactions is folded into the old file first, so that the old data stays whole
    // should the rename fail; when it cannot be folded in whole (a connection that is
    // not a desk's still reads), the restore is refused rather than lose them.
    const QString target = databaseFile();
    const QString wal = target + QLatin1String("-wal");
    claimLogOfFileAtPath(); // only the old file's own log is folded into it
    if (QFileInfo::exists(target) && QFileInfo(wal).size() > 0) {
        SideFile old(target, false, "checkpoint");
        QSqlQuery q(old.db());
        if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
            throw EDatabaseError(q.lastError().text());
        if (!q.next() || q.value(0).toInt() != 0)
            throw EDatabaseError(
                QStringLiteral("Databázi %1 používá jiné spojení, obnova nebyla provedena").arg(target));
    }
    for (const char *companion : {"-wal", "-shm"}) {
        const QString file = target + QLatin1String(companion);
        if (QFileInfo::exists(file) && !QFile::remove(file))
            throw EDatabaseError(QStringLiteral("Soubor %1 nelze odstranit").arg(file));
    }
    staging.moveOnto(target);
    recordNewFile();
}

void EmbeddedServer::replaceDatabase(const char *what, const std::function<void(const QString &)> &fill)
{
    // This desk's own shared lock would keep it from the exclusive one; held from here to
    // the end, it refuses every desk that tries to connect meanwhile.
    const bool wasOpen = m_currentDatabase == QLatin1String(ProgramDatabase);
    if (wasOpen)
        close();
    try {
        const FileLock lock = takeDatabase();
        removeLeftovers(databaseFile());
        WorkFile staging(databaseFile(), what);
        fill(staging.path());
        beforeSwap();
        replaceDatabaseFile(staging);
    } catch (...) {
        if (wasOpen)
            reopen(QString::fromLatin1(ProgramDatabase));
        throw;
    }
    if (wasOpen && !reopen(QString::fromLatin1(ProgramDatabase)))
        throw EDatabaseError(m_errorText);
}

void EmbeddedServer::restore(const QString &path)
{
    // The verified file is copied beside the database first: until the rename, the old
    // database stays as it was. The check belongs to the restore: no desk may write
    // meanwhile either.
    replaceDatabase("restore", [this, &path](const QString &file) {
        QString why;
        if (!verifyBackup(path, &why))
            throw EDatabaseError(why);
        copyInto(path, file);
        SideFile side(file, false, "restore");
        execText(side.db(), QStringLiteral("PRAGMA journal_mode=WAL"));
    });
}
