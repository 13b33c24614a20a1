#pragma once
#include <functional>

// Runs a handler of the main loop and reports an error that leaves it in a warning
// window, as the application's default error report. It is one action of the desk
// (core/database/Reconnect.h): when its connection was lost and opened again meanwhile,
// what the desk shows is read again at its end, and a loss that the handler only reported
// as a failed transaction is shown in the connection's own warning.
void RunReported(const std::function<void()> &handler);
