#pragma once
#include <QString>

// The program's own files, which no file dialog of a clerk's reads as a filter or writes
// over: the password file, the form-state file, the log and those of them set aside or
// being written, the databases and their companion and lock files, the server's logins,
// backups, and the work files made beside them.

// Whether a file of this name is one of them.
bool IsProgramFileName(const QString &fileName);
// Whether the file at `path` is one of them, by its name or by the name of the file a
// link leads to.
bool IsProgramFile(const QString &path);
