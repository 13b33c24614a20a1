// Linked into every test program and benchmark: each starts as the program does, its C
// library's numbers on C rules once the application object exists. On the runs under a
// Czech desktop (tests/CMakeLists.txt) it first makes sure that desktop's locale took, so
// that a machine without it fails those runs instead of passing them under C. Then the
// watchdog of the rows starts (support/RowWatchdog.h).
#include "core/Application.h"
#include "support/DesktopLocale.h"
#include "support/RowWatchdog.h"

#include <QCoreApplication>

namespace {

void startAsTheProgram()
{
    const QString desktop = TestDesktopLocale();
    if (!desktop.isEmpty()) {
        const QString why = DesktopLocaleMismatch(desktop);
        if (!why.isEmpty())
            qFatal("The run on the desktop locale %s cannot start: %s", qPrintable(desktop), qPrintable(why));
    }
    UseCNumericLocale();
    StartRowWatchdog();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startAsTheProgram)
