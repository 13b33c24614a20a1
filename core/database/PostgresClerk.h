#pragma once
#include <QString>
#include <memory>

class ClerkConnection;

// Where the clerk reader of a PostgreSQL server logs in: the server, the program's
// database, the reader role and its password (that of the desk's server login).
struct PostgresClerkLogin {
    QString host;
    int port = 0;
    QString database;
    QString role;
    QString password;
};

// The connection of the clerk's conditions on PostgreSQL: the reader role's, through
// libpq's extended protocol, which takes exactly one statement. Each statement runs as
//     BEGIN READ ONLY; SET LOCAL statement_timeout ...; SET LOCAL max_parallel_workers_per_gather = 0;
//     <statement>; ROLLBACK; DEALLOCATE ALL; CLOSE ALL; UNLISTEN *; SELECT pg_advisory_unlock_all()
// so that nothing it set, locked or made outlives it. Only rows are taken: a statement that
// answers otherwise (a COPY, a command) ends at once with an error, and its session with it.
std::unique_ptr<ClerkConnection> MakePostgresClerk(const PostgresClerkLogin &login);
