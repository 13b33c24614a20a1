#pragma once
#include <functional>

class QDialog;

// The code-book and users windows (media, genres, users) run inside one transaction: the
// main window's action creates the window by the factory the wiring gave for it, shows it
// modally, commits on Ok (then requeries the lists) and rolls back on any other close, and
// destroys it. The transaction begins with the window's first statement (FrameStatement),
// so that what the window reads before it changes anything is read as it stands. The
// factory opens the window's own query on its starting row; the window's destructor closes
// it.

// Runs `window` modally inside a transaction of the program's connection: commit when
// it closes with Ok, roll back otherwise. True when it was committed.
bool ExecInTransaction(QDialog *window);
// True while a code-book or users window runs in its transaction frame.
bool InTransactionFrame();
// Runs one statement of a window inside the transaction frame under a savepoint, so
// that a statement the server refuses undoes only itself and the transaction goes on
// (PostgreSQL would otherwise abort the whole transaction). Outside a frame it just
// runs `statement`. Rethrows the statement's error.
void FrameStatement(const std::function<void()> &statement);
