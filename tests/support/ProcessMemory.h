#pragma once
#include <QtGlobal>

// The memory of a process of this machine (0: this one), from /proc.

// Its largest resident memory since it started or since ResetPeakMemory, in kilobytes; -1
// when it cannot be read (the process is gone).
qint64 PeakMemoryKb(qint64 pid = 0);
// Its resident memory now, in kilobytes; -1 when it cannot be read.
qint64 ResidentMemoryKb(qint64 pid = 0);
// Starts its largest memory again from what it holds now; false when the system refuses
// (another user's process, for anyone but root).
bool ResetPeakMemory(qint64 pid = 0);
// The memory it may map at most (ulimit -v) in bytes, -1 when unbounded or unknown.
qint64 AddressSpaceLimit(qint64 pid);
