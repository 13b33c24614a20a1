#pragma once
#include <QString>

// Some tests run a second time on a Czech desktop: CTest sets LC_ALL to the desktop's locale
// and VALMEDO_TEST_DESKTOP to its name. Such a run proves something only when that locale
// really took, in Qt and in the C library alike.

// The desktop locale the run asks for (VALMEDO_TEST_DESKTOP), or the empty text.
QString TestDesktopLocale();
// Why the C library and Qt do not follow the desktop locale `name` with a decimal comma
// (the locale missing on this machine, say); the empty text when they do. Call it before
// the C library's numbers are put on C rules.
QString DesktopLocaleMismatch(const QString &name);
