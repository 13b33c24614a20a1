/*
 * Runs the program as a separate clerk desk that a test drives line by line. RunAsClerkDesk starts
 * desk mode only when the server variable is set. RunDesk then prepares a temporary working
 * folder, the database name, a password file and the login answer, and starts the main window. The
 * window's running callback reads commands from standard input, runs each one through RunCommand
 * with the Clerk helpers and a CommandAnswers, and writes each reply with DeskSays until "quit" or
 * end of input. ClerkDeskProcess is the test side: it starts a DeskProcess with the three
 * variables and pairs each sent command with one reply.
 */
#include "support/ClerkDesks.h"

#include "app/Wiring.h"
#include "catalogue/UCustomerEdit.h"
#include "catalogue/UCustomerPage.h"
#include "catalogue/UVideoEdit.h"
#include "catalogue/UVideoPage.h"
#include "core/MessageForms.h"
#include "core/SystemPassword.h"
#include "core/USetupPrint.h"
#include "core/USetupVideo.h"
#include "core/UStartup.h"
#include "core/UValmedo.h"
#include "core/database/BrowseQuery.h"
#include "core/database/SqlServer.h"
#include "rental/ULendsPage.h"
#include "support/Clerk.h"
#include "support/DeskAnswers.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <string>

namespace {

// The server variable's presence alone switches a run into desk mode.
const char *const ServerVariable = "VALMEDO_CLERK_DESK_SERVER";
const char *const DatabaseVariable = "VALMEDO_CLERK_DESK_DATABASE";
const char *const PasswordVariable = "VALMEDO_CLERK_DESK_PASSWORD";

// Answers the windows a command expects, in order. The messages are kept: those that close
// themselves, and those that come after the expected windows (a refused lend's message and
// warning), which are acknowledged with Ok as the clerk does.
class CommandAnswers : public ModalAnswers {
public:
    using ModalAnswers::shown;
    int answer(QDialog *dialog) override
    {
        // Once no answers are pending, an information or warning is recorded and accepted instead
        // of failing the command.
        if (pending() == 0 && (qobject_cast<TFormInformation *>(dialog) || qobject_cast<TFormWarning *>(dialog))) {
            messages << DescribeWindow(dialog).text;
            dialog->accept();
            // After accept() the result is QDialog::Accepted.
            return dialog->result();
        }
        // An edit dialog that reappears after all answers are used is closed with Storno, but only
        // when the command asks for it.
        if (pending() == 0 && closeEditAgain
            && (qobject_cast<TFormCustomerEdit *>(dialog) || qobject_cast<TFormVideoEdit *>(dialog))) {
            dialog->reject();
            return dialog->result();
        }
        return ModalAnswers::answer(dialog);
    }
    void shown(QWidget *window) override
    {
        ModalAnswers::shown(window);
        // Information windows are recorded here as well, because those that close themselves never
        // reach answer().
        if (qobject_cast<TFormInformation *>(window))
            messages << DescribeWindow(window).text;
    }
    QStringList messages;
    // An edit dialog opening again after the warning that another desk changed its row is
    // closed with Storno.
    bool closeEditAgain = false;
};

// "a=b,c=d": the list's values of two fields a row.
QString ListText(const BrowseQuery &list, const char *key, const char *value, QChar separator)
{
    // Each row gives key, separator and value; customers 3 "Ann" and 5 "Bob" with '=' give
    // "3=Ann,5=Bob", and an empty list gives "".
    QStringList rows;
    for (int row = 0; row < list.recordCount(); ++row)
        rows << list.valueAt(row, list.fieldIndex(QLatin1String(key))).toString() + separator
                + list.valueAt(row, list.fieldIndex(QLatin1String(value))).toString();
    return rows.join(QLatin1Char(','));
}

// The reply to a lend: its document from the transaction's log line, or the messages shown.
// A lend refused before its recapitulation leaves the answers for it unused.
QString LendReply(CommandAnswers &answers, qsizetype logLines)
{
    static const QRegularExpression written(
        QStringLiteral("^Transakce \\[Půjčení\\] \\[\\d+ ms\\] \\[(\\d+)\\] \\[Ok\\]$"));
    const QStringList log = DeskLogTexts();
    const QRegularExpressionMatch match
        = log.size() > logLines ? written.match(log.constLast()) : QRegularExpressionMatch();
    if (match.hasMatch())
        return QStringLiteral("written %1").arg(match.captured(1).toLongLong());
    // The unused answers are dropped, so the pending check in RunCommand reports a refusal rather
    // than an error.
    answers.clear();
    return QStringLiteral("refused ") + answers.messages.join(QStringLiteral(" / "));
}

// Runs one command at the running main window; its reply.
QString RunCommand(const QStringList &words)
{
    const QString command = words.value(0);
    // Words from the third on form the text; "customer 12 Jan Novak" gives number 12 and name "Jan
    // Novak".
    const QString rest = words.mid(2).join(QLatin1Char(' '));
    CommandAnswers answers;
    QString reply = QStringLiteral("ok");
    if (command == QLatin1String("customer") && words.size() >= 3) {
        CustomerRecord customer;
        customer.number = words.at(1).toLongLong();
        customer.name = rest;
        customer.limit = 2;
        AddCustomerByKeys(answers, customer);
    } else if (command == QLatin1String("video") && words.size() >= 3) {
        // A new video always gets medium DVD, direction "-" and price "100".
        AddVideoByKeys(answers, {words.at(1).toLongLong(), rest, QStringLiteral("DVD"), QStringLiteral("-"),
                                 QStringLiteral("100")});
    } else if (command == QLatin1String("lend") && words.size() >= 3) {
        QList<LentVideo> videos;
        for (const QString &video : words.mid(2))
            videos << LentVideo{video.toLongLong(), 1};
        // The log size before the lend lets LendReply look only at new lines.
        const qsizetype logLines = DeskLogTexts().size();
        LendByKeys(answers, words.at(1).toLongLong(), videos, false);
        reply = LendReply(answers, logLines);
    } else if ((command == QLatin1String("edit-customer") || command == QLatin1String("edit-video"))
               && words.size() >= 4) {
        // For edits the text starts at the fourth word, after the number and the box name, as in
        // "edit-video 7 EditTitle New title".
        const QString text = words.mid(3).join(QLatin1Char(' '));
        answers.closeEditAgain = true;
        if (command == QLatin1String("edit-customer"))
            EditCustomerByKeys(answers, words.at(1).toLongLong(), words.at(2), text);
        else
            EditVideoByKeys(answers, words.at(1).toLongLong(), words.at(2), text);
        // Any recorded message means the edit was not written.
        if (!answers.messages.isEmpty())
            reply = QStringLiteral("refused ") + answers.messages.join(QStringLiteral(" / "));
    } else if (command == QLatin1String("refresh")) {
        RefreshDesk();
    } else if (command == QLatin1String("customers")) {
        reply = ListText(*FormValmedo->customerPage()->ADOQueryCustomer, "ZAKAZNIK", "JMENO", u'=');
    } else if (command == QLatin1String("videos")) {
        reply = ListText(*FormValmedo->videoPage()->ADOQueryVideo, "VIDEO", "VYPUJCENA", u':');
    } else if (command == QLatin1String("journal")) {
        reply = ListText(*FormValmedo->lendsPage()->ADOQueryLends, "DOKLAD", "ZAKAZNIK", u':');
    } else {
        // Unknown commands, and known ones with too few words, return before the answer check.
        return QStringLiteral("error unknown command");
    }
    // Leftover answers or a failed test check turn any reply into an error that lists the windows
    // shown.
    if (answers.pending() != 0 || QTest::currentTestFailed()) {
        QStringList shown;
        for (const ShownWindow &w : answers.shown())
            shown << w.className + QLatin1Char(' ') + w.text;
        return QStringLiteral("error ") + shown.join(QStringLiteral(" / "));
    }
    return reply;
}

int RunDesk(QApplication &app, const QProcessEnvironment &environment)
{
    // The folder lives only as long as RunDesk, and the password file is written into it.
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        DeskSays(QStringLiteral("no working folder"));
        return 2;
    }
    SqlServer::setProgramDatabaseName(environment.value(QString::fromLatin1(DatabaseVariable)));
    const QString password = environment.value(QString::fromLatin1(PasswordVariable));
    WritePasswordFile(QString::fromLatin1(PasswordFileName), password);
    // The login dialog is answered as sa with the variable's password and server.
    ModalAnswers login({Login(QStringLiteral("sa"), password, environment.value(QString::fromLatin1(ServerVariable)))});
    StartupOptions options;
    options.arguments = {QStringLiteral("valmedo4")};
    // The process id keeps the instance names of concurrent desks apart.
    options.instanceName = QStringLiteral("clerk-desk-%1").arg(QCoreApplication::applicationPid());
    options.running = [] {
        // This desk's settings: no list of the videos a customer has out, no receipt.
        FormSetupVideo->CheckBoxLendInformation->setChecked(false);
        FormSetupVideo->CheckBoxCash->setChecked(false);
        FormSetupPrint->CheckBoxOriginal->setChecked(false);
        DeskSays(QStringLiteral("ready"));
        std::string input;
        // Blank lines are skipped, and the loop ends on "quit" or at the end of input.
        while (std::getline(std::cin, input)) {
            const QStringList words = QString::fromStdString(input).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.value(0) == QLatin1String("quit"))
                break;
            if (!words.isEmpty())
                DeskSays(RunCommand(words));
        }
        // The answer is queued before close() so the exit confirmation is answered with Yes.
        ModalAnswers closing({ClickButton(QStringLiteral("ButtonYes"))}); // "Ukončit program ?"
        FormValmedo->close();
    };
    RunValmedo(app, BuildFormValmedo, options);
    return 0;
}

} // namespace

std::optional<int> RunAsClerkDesk()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without the server variable the caller runs normally.
    if (!environment.contains(QString::fromLatin1(ServerVariable)))
        return std::nullopt;
    return RunDesk(*qApp, environment);
}

ClerkDeskProcess::ClerkDeskProcess(const TestDatabase &db)
    : DeskProcess({{QString::fromLatin1(ServerVariable), db.serverName()},
                   {QString::fromLatin1(DatabaseVariable), db.databaseName()},
                   {QString::fromLatin1(PasswordVariable), db.password()}})
{
}

QString ClerkDeskProcess::ask(const QString &command)
{
    // Each command is sent as one line and answered by the desk's next reply.
    send(command);
    return reply(60000);
}
