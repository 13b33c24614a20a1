/*
 * Gives tests a second connection working on the same database. OtherDesk starts the
 * valmedo4_otherdesk helper next to the test binary, with server, password and database as
 * arguments. It then exchanges one command line for one reply line. OtherDesk::run is the helper's
 * side: it connects as "sa", prints "ready" and answers every command that CommandLines reads
 * until "quit" or the end of input. An EDatabaseError becomes an "error ..." reply. Transactions,
 * inserts, filtered lists and backup or restore run on the helper's own connection, so they can
 * overlap with the test's work.
 */
#include "support/OtherDesk.h"

#include "catalogue/CustomerStore.h"
#include "core/database/BrowseQuery.h"

#include "core/database/Errors.h"
#include "core/database/SqlServer.h"
#include "support/TestCommands.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlDatabase>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

OtherDesk::OtherDesk(const TestDatabase &db)
{
    const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/valmedo4_otherdesk");
    // The helper's errors go to the test's stderr; its stdout carries only the reply lines.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(helper, {db.serverName(), db.password(), db.databaseName()});
    if (!m_process.waitForStarted()) {
        m_error = QStringLiteral("%1 does not start").arg(helper);
        return;
    }
    // Waits up to 30 s for the first line; anything other than "ready" is kept in m_error.
    const QString greeting = reply(30000);
    m_ready = greeting == QLatin1String("ready");
    if (!m_ready)
        m_error = greeting;
}

OtherDesk::~OtherDesk()
{
    quit();
}

QString OtherDesk::reply(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // A reply is a whole line, and the deadline covers the whole wait, not each read.
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired())
            return QStringLiteral("error no answer");
        // Reports the end only when nothing arrived, the process has stopped and no full line is
        // buffered; otherwise it waits again.
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())) && m_process.state() != QProcess::Running
            && !m_process.canReadLine())
            return QStringLiteral("error the desk has ended");
    }
    // The line is decoded as UTF-8 and its trailing newline and spaces are trimmed.
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

QString OtherDesk::ask(const QString &command, int timeoutMs)
{
    send(command);
    return reply(timeoutMs);
}

void OtherDesk::send(const QString &command)
{
    m_process.write(command.toUtf8() + '\n');
    m_process.waitForBytesWritten();
}

void OtherDesk::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

void OtherDesk::quit()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A polite "quit" first; a helper that has not ended within 10 s is killed.
    send(QStringLiteral("quit"));
    if (!m_process.waitForFinished(10000))
        kill();
}

namespace {

// The helper's commands, one a line, read straight from its input, so that a command that
// runs until the next one comes can look whether one came without taking it.
class CommandLines {
public:
    // The next line; false at the end of the input.
    bool next(QString *line)
    {
        while (!hasLine()) {
            char chunk[4096];
            // Reads the raw descriptor, so the lines not taken yet wait only in m_buffer and
            // poll() in waiting() sees exactly what is unread.
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) {
                // A read interrupted by a signal is retried; 0 (end of input) or any other error
                // ends the input.
                if (got < 0 && errno == EINTR)
                    continue;
                return false;
            }
            m_buffer.append(chunk, got);
        }
        // Takes one line and keeps the rest of the buffer for the next call.
        const qsizetype end = m_buffer.indexOf('\n');
        *line = QString::fromUtf8(m_buffer.left(end)).trimmed();
        m_buffer.remove(0, end + 1);
        return true;
    }

    // Whether a line (or the end of the input) came, waiting at most `ms` for it.
    bool waiting(int ms)
    {
        // A line already buffered counts at once. Otherwise poll() reports readable input or a
        // closed input within `ms`.
        if (hasLine())
            return true;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        return ::poll(&input, 1, ms) > 0;
    }

private:
    bool hasLine() const { return m_buffer.contains('\n'); }

    QByteArray m_buffer;
};

void insertCustomer(qint64 number)
{
    Exec(QStringLiteral("INSERT INTO tab_zakaznik (ZAKAZNIK, JMENO) VALUES (%1, 'Desk %1')").arg(number));
}

QString runCommand(SqlServer &server, const QString &line, CommandLines &input)
{
    // The first word is the command and the rest is the argument, which may contain spaces (used
    // by "exec").
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QString argument = line.section(QLatin1Char(' '), 1);
    if (command == QLatin1String("begin"))
        return CurrentConnection().transaction() ? QStringLiteral("ok") : QStringLiteral("error begin");
    if (command == QLatin1String("commit"))
        return CurrentConnection().commit() ? QStringLiteral("ok") : QStringLiteral("error commit");
    if (command == QLatin1String("insert")) {
        insertCustomer(argument.toLongLong());
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("exec")) {
        Exec(argument);
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("inserts")) {
        // A desk at work: a write every few milliseconds, each one committed on its own.
        qint64 count = 0;
        // Inserts at least one customer, numbered on from the argument, until the next command
        // arrives. For example, "inserts 100" with three writes inserts 100, 101 and 102 and
        // replies "ok 3".
        do
            insertCustomer(argument.toLongLong() + count++);
        while (!input.waiting(10));
        return QStringLiteral("ok %1").arg(count);
    }
    if (command == QLatin1String("rows"))
        return CustomerRows();
    if (command == QLatin1String("filter")) {
        BrowseQuery list;
        list.setSql(CustomerListSql());
        // The clerk's condition gets a trailing newline before openClerkWhere; the reply is the
        // number of rows listed.
        list.openClerkWhere(argument + u'\n');
        return QStringLiteral("ok %1").arg(list.recordCount());
    }
    if (command == QLatin1String("master"))
        return server.reopen(QString::fromLatin1(SqlServer::MasterDatabase)) ? QStringLiteral("ok")
                                                                             : QStringLiteral("error master");
    if (command == QLatin1String("backup")) {
        server.backup(argument);
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("restore")) {
        server.restore(argument);
        return QStringLiteral("ok");
    }
    return QStringLiteral("error unknown command ") + command;
}

void answer(const QString &text)
{
    // Flushed at once, because stdout to a pipe is buffered and the test waits for each line.
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int OtherDesk::run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name is the first argument, so the helper needs exactly three more; otherwise it
    // prints its usage and exits with 2.
    if (args.size() != 4) {
        answer(QStringLiteral("error usage: valmedo4_otherdesk SERVER PASSWORD DATABASE"));
        return 2;
    }
    SqlServer::setProgramDatabaseName(args[3]);
    SetCurrentServer(SqlServer::create(args[1]));
    SqlServer &server = *CurrentServer();
    if (!server.open(QString::fromLatin1(SqlServer::ProgramDatabase), QStringLiteral("sa"), args[2])) {
        answer(QStringLiteral("error ") + server.errorText());
        return 1;
    }
    answer(QStringLiteral("ready"));
    CommandLines input;
    QString command;
    while (input.next(&command)) {
        if (command == QLatin1String("quit"))
            break;
        try {
            answer(runCommand(server, command, input));
        } catch (const EDatabaseError &e) {
            // A database error is answered as one "error" line, and the helper goes on reading
            // commands.
            answer(QStringLiteral("error ") + e.message());
        }
    }
    SetCurrentServer(nullptr);
    return 0;
}
