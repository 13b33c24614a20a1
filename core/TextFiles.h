#pragma once
#include <QByteArray>
#include <QString>

// What the program makes of one of its own text files (the log, the form-state file) that
// turns out not to be text: it is never read as Windows-1250 and written back in UTF-8, which
// would replace a file the program could not make sense of. It is kept as it is under
// another name beside it, the program starts a new one, and the log says so.

// Text: valid UTF-8, or bytes without NUL and the other control characters but TAB, CR and LF
// (the Windows-1250 files of the Windows desks).
bool IsTextFile(const QByteArray &bytes);
// Renames the file aside, beside it ("Valmedo4.log.20261212-093000.bad"), readable by its
// owner only; the new path, or empty when it cannot be renamed.
QString SetFileAside(const QString &fileName);
// The log line of a file set aside.
QString SetAsideLogText(const QString &fileName, const QString &aside);
