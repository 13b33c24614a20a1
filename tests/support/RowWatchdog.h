#pragma once

// A row that does not end (a statement whose time limit failed, a window that nobody answers)
// would hold its test program until CTest kills it, and the report would name no row. Every
// test program watches its rows (support/start/TestStart.cpp): once one has run for the row
// limit, the watchdog says so on the error output and presses Esc where the program waits
// (the clerk's statement stops, an open menu or modal window closes), so that the row fails
// on what it then finds and the rows after it run; a row still running a while later ends the
// program with a message that names it, within CTest's time for the program.
//
// The limit is VALMEDO_TEST_ROW_LIMIT seconds, RowLimitSeconds when that is unset.
inline constexpr int RowLimitSeconds = 120;
// Starts the watchdog thread; call it once the application object exists.
void StartRowWatchdog();
