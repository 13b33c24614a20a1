#include "core/Application.h"

#include "core/RunReported.h"
#include "core/controls/ActionKeys.h"
#include "core/controls/FocusRing.h"

#include <clocale>

TValmedoApplication::TValmedoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    UseCNumericLocale();
    InstallKeypadActionKeys(this);
    ShowFocusInDialogs(this);
}

bool TValmedoApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    RunReported([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void UseCNumericLocale()
{
    // QCoreApplication sets the C library's locale from the desktop. On a Czech desktop
    // printf and strtod would then write and read a decimal comma, and the libraries the
    // program hands numbers to use them: the .xlsx writer would put "44,35" into a
    // workbook, which other readers cut to 44 or refuse. What the clerk sees is formatted
    // by Qt (QLocale and the desk's own formats), which does not follow the C library.
    std::setlocale(LC_NUMERIC, "C");
}
