#pragma once
#include <QApplication>

// The program's application object: an error that escapes a handler of the main loop
// is reported in a warning window, as RunReported does, and the loop goes on instead
// of the program ending. It puts the C library's numbers on C rules as it starts
// (UseCNumericLocale).
class TValmedoApplication : public QApplication {
    Q_OBJECT
public:
    TValmedoApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Makes the C library write and read numbers with a decimal point, whatever the desktop's
// locale, and leaves its other categories (letters, messages) as the desktop set them.
// Call it right after the application object exists, before any thread starts.
void UseCNumericLocale();
