#pragma once
#include <QString>

class BrowseQuery;

// The free filter's run of a list: the condition a clerk typed runs exactly as the
// program's check read it, between the select part and the ORDER BY part that the list
// keeps, behind the engine's wall (ClerkReader).

// What became of a free filter.
struct FreeFilterOutcome {
    bool applied = false;
    // Why it did not run, as the warning's second line: the check's or the server's
    // refusal, the clerk's Esc, the time limit, a server without the reader role.
    QString detail;
};

// Opens `query` with `where`, standing on its first row; an empty text removes the
// filter. When the text is refused or stopped the query is open with no condition at
// all. Either way one log line says who filtered what and how it ended. An error of the
// unfiltered opening is thrown (EDatabaseError).
FreeFilterOutcome ApplyFreeFilter(BrowseQuery &query, const QString &where);

// A filter file read into the memo's text. Only a text file of a filter's size is read,
// never one of the program's own files (also behind a link); otherwise `refusal` says
// why, as the warning's second line, and `text` is empty.
struct FilterFileRead {
    QString text;
    QString refusal;
};
FilterFileRead ReadFilterFile(const QString &path);
// Why the file at `path` is no filter file to read or, `writing`, to write over: one of the
// program's own files (also behind a link), and for writing an existing file that is not a
// filter's text; empty when it is one.
QString FilterFileRefusal(const QString &path, bool writing);
// Writes the memo's lines into the file at `path` (UTF-8, CR LF), replacing it whole once
// the new one is written. Never one of the program's own files, nor an existing file that
// is not a filter's text: then, or when it cannot be written, the reason (the warning's
// second line) is returned and nothing is changed; empty when it was written.
QString WriteFilterFile(const QString &path, const QString &memoText);

// From now on, a free filter that a later run of its list (a sort, a refresh, a count)
// finds stopped or refused is reported as the apply reports it: the filter's warning and
// the log line. The desk calls it once as it builds its main window.
void ReportDroppedFreeFilters();
