/*
 * Holds the engine-independent part of the database server: create() picks the embedded or the
 * PostgreSQL engine from the typed server name, and the process-wide state of a run lives here
 * (the current server, the physical program database name every new server copies, and the log
 * sink). The static helpers serve the engines. Schema scripts are split into statements, from
 * which tables and indexes are read. updateIndexes brings the live indexes in line with the script
 * under a shortened lock wait. WorkFile and removeLeftovers make file replacement whole or
 * nothing, and the transaction helpers turn driver failures into EDatabaseError.
 */
#include "core/database/SqlServer.h"

#include "core/database/ClerkReader.h"
#include "core/database/EmbeddedServer.h"
#include "core/database/Errors.h"
#include "core/database/PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUuid>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpSocket>

#include <csignal>
#include <cstdio>

namespace {
// Owns the server of the run; SetCurrentServer closes the previous one before the new one takes
// its place.
std::unique_ptr<SqlServer> g_server;
// Each constructor copies this into m_databaseName, so setProgramDatabaseName only affects servers
// created after it.
QString g_programDatabaseName = QString::fromLatin1(SqlServer::ProgramDatabase);
SqlServer::LogSink g_logSink;
} // namespace

SqlServer::SqlServer(const QString &serverName)
    : m_serverName(serverName), m_databaseName(g_programDatabaseName)
{
    // A write past the file-size limit would end the program by SIGXFSZ; ignored, the
    // write fails with EFBIG and a backup reports it as it reports a full disk.
    static const bool fileSizeSignalIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    Q_UNUSED(fileSizeSignalIgnored);
}

SqlServer::~SqlServer() = default;

void SqlServer::setProgramDatabaseName(const QString &name)
{
    // An empty name restores the default rather than leaving the physical name blank.
    g_programDatabaseName = name.isEmpty() ? QString::fromLatin1(ProgramDatabase) : name;
}

QString SqlServer::programDatabaseName()
{
    return g_programDatabaseName;
}

void SqlServer::setLogSink(LogSink sink)
{
    g_logSink = std::move(sink);
}

bool SqlServer::writeLog(const QString &line)
{
    // Without a sink the line is dropped, and the false return tells the caller so.
    if (!g_logSink)
        return false;
    g_logSink(line);
    return true;
}

std::unique_ptr<SqlServer> SqlServer::create(const QString &serverName)
{
    const QString name = serverName.trimmed();
    if (name == QLatin1String(EmbeddedServer::DeskFolderName)) {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
            + QLatin1String("/server");
        return std::make_unique<EmbeddedServer>(name, folder);
    }
    // An absolute path names the embedded folder itself, cleaned (e.g. "/srv/db/" becomes
    // "/srv/db").
    if (QDir::isAbsolutePath(name))
        return std::make_unique<EmbeddedServer>(name, QDir::cleanPath(name));
    QString host = name;
    int port = 5432;
    // The last colon splits host from port: "db1:5433" gives host "db1", port 5433; "db1:x" or
    // "db1:70000" gives -1; no colon keeps 5432.
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        host = name.left(colon);
        bool ok = false;
        const int p = name.mid(colon + 1).toInt(&ok);
        port = ok && p > 0 && p < 65536 ? p : -1; // a bad port fails at open()
    }
    return std::make_unique<PostgresServer>(name, host, port);
}

QStringList SqlServer::listServers()
{
    // The embedded entry is always offered, whether or not PostgreSQL answers.
    QStringList servers{QStringLiteral("(local)")};
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), 5432);
    if (socket.waitForConnected(300))
        servers << QStringLiteral("localhost");
    // abort() drops the probe connection at once instead of waiting for a graceful close.
    socket.abort();
    return servers;
}

// The schema scripts live in the static library: their resource must be registered.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

QStringList SqlServer::schemaStatements(const QString &resource)
{
    initSchemaResource();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Schéma databáze %1 nelze načíst").arg(resource));
    QStringList statements;
    QString current;
    // Trimmed lines that are not blank or whole-line "--" comments accumulate, each with a line
    // break; a line ending in ";" closes a statement. For "CREATE TABLE T (", "A INT", ");" the
    // statement is "CREATE TABLE T (\nA INT\n)". Text after the last ";" becomes one more
    // statement.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            current.chop(2); // the ";" and the line break
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QList<SqlServer::SchemaTable> SqlServer::schemaTables(const QString &resource)
{
    // The scripts declare one column or one table constraint per line.
    static const QStringList constraints{QStringLiteral("PRIMARY"), QStringLiteral("FOREIGN"),
                                         QStringLiteral("UNIQUE"), QStringLiteral("CHECK"),
                                         QStringLiteral("CONSTRAINT")};
    QList<SchemaTable> tables;
    for (const QString &statement : schemaStatements(resource)) {
        QStringList lines = statement.split(QLatin1Char('\n'));
        // The first line gives the table name as its third word: "CREATE TABLE KLIENT (" yields
        // "KLIENT"; statements of any other kind are skipped.
        const QStringList head = lines.takeFirst().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (head.size() < 3 || head[0] != QLatin1String("CREATE") || head[1] != QLatin1String("TABLE"))
            continue;
        SchemaTable table{head[2], {}};
        for (const QString &line : lines) {
            const QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Lines of fewer than two words (the closing ")") and table constraints are skipped;
            // "JMENO VARCHAR(32)," becomes ("JMENO", "VARCHAR(32)") once the comma is chopped.
            if (words.size() < 2 || constraints.contains(words[0]))
                continue;
            QString type = words[1];
            if (type.endsWith(QLatin1Char(',')))
                type.chop(1);
            table.columns.append({words[0], type});
        }
        tables << table;
    }
    return tables;
}

namespace {

// A CREATE INDEX statement in one spelling, so that the engine's report of an index
// compares with the schema's statement: lower case, words apart by one space, no space
// next to a parenthesis or a comma.
QString indexShape(const QString &statement)
{
    // For example "CREATE INDEX Ix ON t ( a , b )" becomes "create index ix on t(a,b)", whatever
    // spacing either side used.
    static const QRegularExpression aroundPunctuation(QStringLiteral(" ?([(),]) ?"));
    return statement.toLower().simplified().replace(aroundPunctuation, QStringLiteral("\\1"));
}

} // namespace

void SqlServer::updateIndexes(const QSqlDatabase &db, const QString &resource, const IndexCatalogue &catalogue)
{
    // Names are keyed in lower case so an engine reporting them in another case still matches the
    // script's name.
    QHash<QString, QString> present; // shape by lower-case name
    {
        QSqlQuery q(db);
        if (!q.exec(catalogue.definitions)) {
            writeLog(QStringLiteral("Indexy databáze nelze zjistit: %1").arg(q.lastError().text()));
            return;
        }
        while (q.next())
            present.insert(q.value(0).toString().toLower(), indexShape(q.value(1).toString()));
    }
    struct Work {
        QString name;
        QString statement;
        bool replace;
    };
    QList<Work> work;
    for (const QString &statement : schemaStatements(resource)) {
        // "CREATE INDEX <name> ON ..."
        const QStringList head = statement.section(QLatin1Char(' '), 0, 2).split(QLatin1Char(' '));
        if (head.size() < 3 || head[0] != QLatin1String("CREATE") || head[1] != QLatin1String("INDEX"))
            continue;
        const auto found = present.constFind(head[2].toLower());
        if (found == present.cend())
            work.append({head[2], statement, false});
        else if (*found != indexShape(statement))
            work.append({head[2], statement, true});
    }
    if (work.isEmpty())
        return;
    // If the shorter wait cannot be set, no index is touched, so no build queues other desks for
    // the usual wait.
    try {
        execText(db, catalogue.shortLockWait);
    } catch (const EDatabaseError &e) {
        writeLog(QStringLiteral("Indexy databáze nelze upravit: %1").arg(e.message()));
        return;
    }
    for (const Work &w : work) {
        try {
            // Drop and create share a transaction: if the build fails the drop rolls back and the
            // old index stays. A failure is logged and the loop goes on with the next index.
            if (w.replace)
                execInTransaction(db, {QStringLiteral("DROP INDEX %1").arg(w.name), w.statement});
            else
                execText(db, w.statement);
        } catch (const EDatabaseError &e) {
            const QString line = w.replace ? QStringLiteral("Index %1 nelze nahradit: %2")
                                           : QStringLiteral("Index %1 nelze vytvořit: %2");
            writeLog(line.arg(w.name, e.message()));
        }
    }
    try {
        // Restored even when some indexes failed, so the connection keeps the usual wait for later
        // statements.
        execText(db, catalogue.usualLockWait);
    } catch (const EDatabaseError &e) {
        writeLog(QStringLiteral("Indexy databáze nelze upravit: %1").arg(e.message()));
    }
}

void SqlServer::removeWithCompanions(const QString &path)
{
    // Companion removals are best-effort and their results ignored; only a main file that exists
    // and cannot be removed throws.
    for (const char *companion : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(companion));
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze odstranit").arg(path));
}

namespace {
constexpr int WorkIdLength = 12;
}

SqlServer::WorkFile::WorkFile(const QString &target, const char *what)
    : m_path(QStringLiteral("%1.%2-%3").arg(target, QLatin1String(what),
                                            QUuid::createUuid().toString(QUuid::Id128).left(WorkIdLength)))
{
    m_lock.create(m_path);
}

SqlServer::WorkFile::~WorkFile()
{
    // Failures here are swallowed so the destructor never throws.
    if (m_moved)
        return;
    try {
        removeWithCompanions(m_path);
    } catch (const EDatabaseError &) {
        // left for the next operation's clearing of leftovers
    }
}

void SqlServer::WorkFile::moveOnto(const QString &target)
{
    // rename(2) replaces the target atomically; QFile::rename refuses an existing one.
    if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze přejmenovat na %2").arg(m_path, target));
    m_moved = true;
    m_lock.release();
}

void SqlServer::removeLeftovers(const QString &target)
{
    const QFileInfo info(target);
    // Matches only the work files of this target made as "tmp", "new" or "restore", optionally
    // with a SQLite companion suffix captured as group 2.
    const QRegularExpression known(QStringLiteral("^%1\\.(tmp|new|restore)-[0-9a-f]{%2}(-wal|-shm|-journal)?$")
                                       .arg(QRegularExpression::escape(info.fileName()))
                                       .arg(WorkIdLength));
    const QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = known.match(name);
        if (!match.hasMatch())
            continue;
        // A work file still locked is another desk's operation under way.
        const QString work = folder.filePath(name.chopped(match.capturedLength(2)));
        if (!FileLock::isHeld(work))
            QFile::remove(folder.filePath(name));
    }
}

void SqlServer::execText(const QSqlDatabase &db, const QString &text)
{
    QSqlQuery q(db);
    if (!q.exec(text)) {
        const QString err = q.lastError().text();
        // When the driver gives no text, the statement itself becomes the message so the error is
        // never blank.
        throw EDatabaseError(err.isEmpty() ? text : err);
    }
}

void SqlServer::inTransaction(const QSqlDatabase &db, const std::function<void()> &work)
{
    // A copy, because transaction(), commit() and rollback() are non-const; the copy refers to the
    // same named connection.
    QSqlDatabase d = db;
    if (!d.transaction())
        throw EDatabaseError(d.lastError().text());
    try {
        work();
    } catch (...) {
        d.rollback();
        throw;
    }
    if (!d.commit()) {
        // The commit's error is taken before rollback() can replace lastError().
        const QString err = d.lastError().text();
        d.rollback();
        throw EDatabaseError(err);
    }
}

void SqlServer::execInTransaction(const QSqlDatabase &db, const QStringList &statements)
{
    inTransaction(db, [&] {
        for (const QString &s : statements)
            execText(db, s);
    });
}

void SqlServer::dropConnection(const QString &name)
{
    if (!QSqlDatabase::contains(name))
        return;
    {
        // The handle lives only in this scope, so no QSqlDatabase of this connection remains when
        // removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

SqlServer::ScopedConnection::ScopedConnection(const char *what)
    : m_name(QStringLiteral("valmedo4-%1-%2").arg(QLatin1String(what), QUuid::createUuid().toString(QUuid::Id128)))
{
}

SqlServer::ScopedConnection::~ScopedConnection()
{
    dropConnection(m_name);
}

QSqlDatabase SqlServer::ScopedConnection::db() const
{
    // Passing false returns the connection without opening it.
    return QSqlDatabase::database(m_name, false);
}

bool SqlServer::failWith(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

bool SqlServer::checkBackupFile(const QString &path, QString *why)
{
    const QFileInfo info(path);
    // A directory or a missing path fails here alike.
    if (!info.isFile())
        return failWith(why, QStringLiteral("Soubor %1 neexistuje").arg(path));
    if (info.size() == 0)
        return failWith(why, QStringLiteral("Soubor %1 je prázdný").arg(path));
    return true;
}

ClerkReader &SqlServer::clerkReader()
{
    // Made on first use through the engine's clerkConnection(), so an engine only opens that
    // connection when the reader is wanted.
    if (!m_clerkReader)
        m_clerkReader = std::make_unique<ClerkReader>(clerkConnection());
    return *m_clerkReader;
}

qint64 SqlServer::clerkReaderPid() const
{
    return m_clerkReader ? m_clerkReader->serverPid() : 0;
}

void SqlServer::close()
{
    // The reader's own connection goes before the program's one.
    m_clerkReader.reset(); // its connection first: nothing of this desk stays on the database
    dropConnection(QString::fromLatin1(ConnectionName));
    m_currentDatabase.clear();
}

void SqlServer::markLost(const QString &detail)
{
    m_lost = true;
    m_lossDetail = detail;
}

bool SqlServer::reconnect()
{
    // Always back to ProgramDatabase with the stored login; on failure the lost mark and its
    // detail stay.
    if (!reopen(QString::fromLatin1(ProgramDatabase)))
        return false;
    m_lost = false;
    m_lossDetail.clear();
    return true;
}

QString SqlServer::connectionLossOf(const QSqlDriver *, const QSqlError &) const
{
    // The base engine never reports a lost connection; the engines answer for themselves.
    return {};
}

bool SqlServer::isOpen() const
{
    // contains() comes first so database() is never asked for a name that was never added.
    return QSqlDatabase::contains(ConnectionName)
        && QSqlDatabase::database(ConnectionName, false).isOpen();
}

QSqlDatabase SqlServer::connection() const
{
    return CurrentConnection();
}

SqlServer *CurrentServer()
{
    return g_server.get();
}

void SetCurrentServer(std::unique_ptr<SqlServer> server)
{
    // The outgoing server is closed, dropping its connections, before the move destroys it.
    if (g_server && g_server != server)
        g_server->close();
    g_server = std::move(server);
}

QSqlDatabase CurrentConnection()
{
    // Not opened here; with no connection of that name added, the result is invalid.
    return QSqlDatabase::database(SqlServer::ConnectionName, false);
}
