#pragma once
#include "core/database/SqlDialect.h"
#include "core/database/SqlServer.h"

// The embedded engine: a folder is the server. It holds "master.db" with the server
// logins (name, salt, salted password hash) and one SQLite file per database
// ("valmedo4.db"). The first "sa" connection to a folder without logins installs the
// server there: the folder, the sa login with the password given, and an empty
// program database made by the schema script.
//
// Every connection on the program's database holds a shared lock on the lock file
// beside it ("valmedo4.db.lock") while it is open; the restore, the reset, the drop and
// the creation take it exclusively for as long as they run, and fail while another desk
// is connected.
//
// The database file stays open beside SQLite's own handle from the log-in on, so that a
// write is refused into a file that is no longer the one in its place: deleted, replaced
// by another or cut short under the running desk (databaseTakenAway()). A desk that finds
// it so closes its connections to the old file without writing into it or into what now
// stands at its path (no checkpoint, its log and shared memory left as they are), and does
// not open the path again by itself: the clerk ends the program and logs in again.
//
// SQLite replays the log ("-wal") beside a database file into it, and cannot tell a log
// of another file that once stood at the path. Every open therefore records beside the
// lock which file the log belongs to ("valmedo4.db.owner", FileIdentity.h) and compares it
// with the file found there: a "-wal" and "-shm" of another file are set aside, renamed to
// "<name>.<time>.bad" and logged, never replayed; the log of the same file is kept, as
// SQLite promises. The restore and the reset record the file they put in place.
class EmbeddedServer : public SqlServer {
public:
    EmbeddedServer(const QString &serverName, const QString &folder);
    ~EmbeddedServer() override;

    QString folder() const { return m_folder; }
    QString databaseFile() const;
    QString masterFile() const;
    QString lockFile() const;
    // The record of the file the database's log belongs to.
    QString ownerFile() const;

    bool open(const QString &database, const QString &user, const QString &password) override;
    void close() override;
    // Never installs a server: a folder emptied under the desk is not made anew.
    bool reconnect() override;
    QString connectionLossOf(const QSqlDriver *driver, const QSqlError &error) const override;
    QString databaseTakenAway() const override;
    // Closes the connections at once when the database file was taken away.
    void markLost(const QString &detail) override;
    QString backupRefused() const override;
    bool diskFull() const override;

    bool databaseExists() override;
    void dropDatabase() override;
    void createDatabase() override;
    void resetDatabase() override;
    void reindex() override;
    void truncateLog() override;
    FileStats fileStats() override;
    void backup(const QString &path) override;
    bool verifyBackup(const QString &path, QString *why = nullptr) override;
    void restore(const QString &path) override;

    const SqlDialect &dialect() const override { return m_dialect; }
    std::unique_ptr<ClerkConnection> clerkConnection() const override;

    // Registers the case-folding like() and fold() and the CZECH collation on an
    // open SQLite connection, and switches its foreign keys on.
    static void prepareConnection(const QSqlDatabase &db);

    // The server name of the desk's own server folder ("(local)").
    static constexpr const char *DeskFolderName = "(local)";

private:
    // The desk's own server folder and its files are its account's alone (0700, 0600):
    // the databases hold the users' passwords. A folder named as the server (one that
    // several accounts' desks may share) stays as its owner set it.
    void keepPrivate() const;
    void install(const QString &password);
    void checkLogin(const QString &user, const QString &password);
    void createDatabaseFile(const QString &path);
    // The schema and its seed rows written into a new, empty file.
    static void writeSchema(const QString &file);
    QSqlDatabase programConnection() const;
    // The database for this desk alone: the exclusive lock, or EDatabaseError while
    // another desk is connected. This desk's own connection must be closed first.
    FileLock takeDatabase() const;
    // The database's file put in place of the old one; the caller holds takeDatabase().
    void replaceDatabaseFile(WorkFile &staging);
    // A new database file made by `fill` in a work file ("<database>.<what>-<id>") and put
    // in the place of the old one, under takeDatabase() from the start to the end.
    void replaceDatabase(const char *what, const std::function<void(const QString &file)> &fill);

    // Keeps the database file at `path` open as the file the connection is on.
    void keepDatabaseFile(const QString &path);
    void releaseDatabaseFile();

    enum class FileState { InPlace, Deleted, Replaced, CutShort };
    // Whether the file kept open is still the one at the database's path, and whole.
    FileState databaseFileState() const;
    // What became of the file in that state ("byl odstraněn"), for the log and the clerk.
    static QString foundText(FileState state);
    // Sets aside a log and shared memory at the database's path that do not belong to the
    // file open as `fd` (the database file at the path), then records that file as their
    // owner. Throws EDatabaseError when it cannot tell or cannot set them aside.
    void claimLog(int fd);
    // The same for the file at the path, when this process has no SQLite connection on it.
    void claimLogOfFileAtPath();
    // A file the program has just put at the path recorded as the owner of its log to come.
    void recordNewFile();
    // Closes the connections on a database file taken away without writing anything (see
    // above), and lets the file go.
    void closeLeavingFile();

    QString m_folder;
    FileLock m_useLock; // while the connection is open on the program's database
    // The database file as opened at the log-in; closed only after SQLite's connection, as
    // closing any descriptor of a file drops the process's POSIX locks on it.
    int m_databaseFd = -1;
    // What the log is told of a database file taken away (its path, what was found).
    QString m_fileLoss;
    SqliteDialect m_dialect;
};
