#pragma once
#include <QString>
#include <stdexcept>

// An error of the database layer: a statement the server refused, a lost connection,
// a parameter name the statement does not hold, a value statement that gave no row.
// The command routines throw it; the transactions and the entry points of actions,
// handlers and timer slots catch it and report it.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A statement that the server (or the embedded engine) refused: message() is its own text,
// often English, which a warning shows on its second line under Warning().
class EServerRefused : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
    static QString Warning() { return QStringLiteral("Databáze ohlásila chybu..."); }
};

// The desk's connection to the database is gone (the server restarted, the session was
// ended, the network cut, the database file taken away), or could not be opened again:
// message() is the warning the desk shows, detail() what the server or the file check
// said, for the warning's second line.
class EConnectionLost : public EDatabaseError {
public:
    explicit EConnectionLost(const QString &detail) : EDatabaseError(Warning()), m_detail(detail) {}
    QString detail() const { return m_detail; }
    static QString Warning() { return QStringLiteral("Spojení s databází bylo přerušeno..."); }

private:
    QString m_detail;
};
