/*
 * Tests TLog, the application's log: each case points a fresh TLog at a file in a temporary
 * folder, drives it through Loaded, AddLog, AppendLog and LimitLog, and compares its in-memory
 * Lines, its signals, and the bytes and permission bits of the file. initTestCase fixes the clock
 * and the tick source, so every line begins with the same timestamp. init removes whatever the
 * previous case left at the log path and clears the main log. Small static helpers read, write and
 * stat files and build numbered CR LF lines. The last cases drive LogTransaction and LogBackup
 * through the log set with SetMainLog.
 */
#include "core/Log.h"
#include "core/RunGlobals.h"

#include "support/ModalAnswers.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// QtTest runs the private slots as cases in declaration order, calling init before each case and
// each data row. m_dir lives for the whole run, so files one case leaves are seen by the next
// unless init or the case removes them.
class TestLog : public QObject {
    Q_OBJECT

private:
    // Temporary folder shared by every case; cases that take permissions away give them back
    // before they end.
    QTemporaryDir m_dir;
    // Path of the log under test, set again by init before each case; cases that need other paths
    // build them from m_dir.
    QString m_file;

    // Whole content of a file, or an empty array when it cannot be opened, so a missing or
    // unreadable file compares equal to empty bytes.
    static QByteArray Read(const QString &name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Permission bits, including setuid, setgid and sticky; all bits set when stat fails, so a
    // missing file never matches 0600.
    static mode_t Mode(const QString &name)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(07777);
    }

    // Replaces a file's content. QVERIFY inside a void helper returns from the helper only: a
    // failed open is recorded and the calling case goes on.
    static void Write(const QString &name, const QByteArray &bytes)
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray Numbered(int from, int to)
    {
        QByteArray bytes;
        for (int i = from; i <= to; ++i)
            bytes += "line " + QByteArray::number(i) + "\r\n";
        return bytes;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Every line then starts with "5.3.2024 8:05:07 ": day and month without leading zeros,
        // minutes and seconds with them. A set-aside file takes the stamp 20240305-080507.
        SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(8, 5, 7)); });
        // A constant tick of 1000 makes a transaction's duration 1000 minus its start: start 958
        // gives 42 ms.
        SetTickSource([] { return quint32(1000); });
    }
    void init()
    {
        m_file = m_dir.filePath(QStringLiteral("Valmedo4.log"));
        // QFile::remove cannot delete a folder; a case that put a folder here and failed a check
        // returns before removing it itself.
        if (QFileInfo(m_file).isDir())
            QDir(m_file).removeRecursively();
        QFile::remove(m_file);
        // transactionLines and backupLines set a local TLog as main log; left set, it would point
        // at a destroyed object.
        SetMainLog(nullptr);
    }

    void firstEventCreatesTheFile()
    {
        TLog log;
        log.LogFile = m_file;
        QSignalSpy changed(&log, &TLog::OnChangeLog);
        QSignalSpy added(&log, &TLog::OnAddLog);
        QSignalSpy errors(&log, &TLog::OnErrorLog);
        // Loading a missing file gives an empty log and creates nothing.
        log.Loaded();
        QCOMPARE(log.LogCount(), 0);
        QVERIFY(!QFile::exists(m_file));

        log.AddLog(QStringLiteral("Připojení k SQL serveru"));
        // The first AddLog creates the file; Czech text is written as UTF-8 and the line ends with
        // CR LF.
        QCOMPARE(Read(m_file), QStringLiteral("5.3.2024 8:05:07 Připojení k SQL serveru\r\n").toUtf8());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(added.count(), 1);
        // OnAddLog carries the text without its timestamp.
        QCOMPARE(added.at(0).at(0).toString(), QStringLiteral("Připojení k SQL serveru"));
        QCOMPARE(errors.count(), 0);
        // It holds the clerks' conditions with customers' names: its owner's only.
        QCOMPARE(Mode(m_file), mode_t(0600));
    }

    // A control character in a line's text (typed inside a filter's apostrophes) is written
    // as \x and its code: raw, it would act on the terminal that shows the log, or split
    // the line.
    void controlCharactersEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        // ESC and BS become \x1B and \x08, two upper-case hex digits each; the printable "[2J"
        // between them is kept.
        QTest::newRow("escape and backspace") << QStringLiteral("WHERE JMENO='\x1b[2J\bx'") << QStringLiteral("WHERE JMENO='\\x1B[2J\\x08x'");
        // CR, LF and DEL are escaped too, so the text cannot break the line in the file.
        QTest::newRow("line break and delete") << QStringLiteral("a\r\nb\x7f") << QStringLiteral("a\\x0D\\x0Ab\\x7F");
        // U+009B is a C1 control and is escaped by its code like the C0 ones.
        QTest::newRow("C1 control") << QStringLiteral("a\u009bb") << QStringLiteral("a\\x9Bb");
        // Non-ASCII letters are not controls and pass unchanged.
        QTest::newRow("Czech letters stay") << QStringLiteral("Žluťoučký kůň") << QStringLiteral("Žluťoučký kůň");
    }
    void controlCharactersEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        TLog log;
        log.LogFile = m_file;
        // The same text goes through both AddLog and AppendLog; the appended part joins the same
        // line after a space.
        log.AddLog(text);
        log.AppendLog(text);
        const QString line = QStringLiteral("5.3.2024 8:05:07 ") + written + u' ' + written;
        QCOMPARE(log.Lines(), QStringList{line});
        // The file holds that one line once: AppendLog rewrites the last line instead of adding
        // the text after it.
        QCOMPARE(Read(m_file), (line + QStringLiteral("\r\n")).toUtf8());
    }

    void appendLog()
    {
        TLog log;
        log.LogFile = m_file;
        QSignalSpy added(&log, &TLog::OnAddLog);
        // On an empty log the text still becomes a line.
        log.AppendLog(QStringLiteral("[Ok]"));
        QCOMPARE(log.Lines(), QStringList{QStringLiteral("5.3.2024 8:05:07 [Ok]")});
        log.AddLog(QStringLiteral("Otevírání databáze"));
        log.AppendLog(QStringLiteral("[Error]"));
        // AppendLog extends the last line, so two calls to it with one AddLog still give two
        // lines.
        QCOMPARE(log.LogCount(), 2);
        QCOMPARE(log.Lines().last(), QStringLiteral("5.3.2024 8:05:07 Otevírání databáze [Error]"));
        QVERIFY(Read(m_file).endsWith(QStringLiteral("databáze [Error]\r\n").toUtf8()));
        // OnAddLog came from AddLog alone; AppendLog does not emit it, not even when it starts the
        // first line.
        QCOMPARE(added.count(), 1);
    }

    void limitLog_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("firstKept");
        // firstKept is the number of the first line left: lines - limit + 1 when there are more
        // lines than the limit, here 3000 - 2048 + 1 = 953.
        QTest::newRow("3000 cut to 2048") << 3000 << 2048 << 953;
        QTest::newRow("100 under 2048") << 100 << 2048 << 1;
        // Limit 0 leaves no line; Numbered(6, 5) is then the expected empty file.
        QTest::newRow("limit 0") << 5 << 0 << 6;
    }
    void limitLog()
    {
        QFETCH(int, lines);
        QFETCH(int, limit);
        QFETCH(int, firstKept);
        Write(m_file, Numbered(1, lines));
        TLog log;
        log.LogFile = m_file;
        log.Loaded();
        QCOMPARE(log.LogCount(), lines);
        Write(m_file, "changed meanwhile\r\n");  // shows that the limit saves even when it removes nothing
        QSignalSpy changed(&log, &TLog::OnChangeLog);
        // In every row LimitLog saves the lines in memory over the file and emits OnChangeLog
        // once, even when nothing is cut.
        log.LimitLog(limit);
        QCOMPARE(changed.count(), 1);
        // The file is rewritten from memory, so the text written there meanwhile is gone.
        QCOMPARE(Read(m_file), Numbered(firstKept, lines));
        QCOMPARE(log.LogCount(), lines - firstKept + 1);
    }

    void readsOldAndNewFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8, CR LF") << QByteArray("1.2.2024 9:00:00 Záloha\r\n1.2.2024 9:00:01 Ok\r\n");
        // Bytes that are not valid UTF-8 are read as Windows-1250 and give the same text as the
        // UTF-8 row.
        QTest::newRow("Windows-1250") << QByteArray("1.2.2024 9:00:00 Z\xe1loha\r\n1.2.2024 9:00:01 Ok\r\n");
        // LF alone ends a line too, and a last line with no break is still read.
        QTest::newRow("LF, no final break") << QByteArray("1.2.2024 9:00:00 Záloha\n1.2.2024 9:00:01 Ok");
    }
    void readsOldAndNewFiles()
    {
        QFETCH(QByteArray, bytes);
        Write(m_file, bytes);
        TLog log;
        log.LogFile = m_file;
        log.Loaded();
        QCOMPARE(log.Lines(), (QStringList{QStringLiteral("1.2.2024 9:00:00 Záloha"),
                                           QStringLiteral("1.2.2024 9:00:01 Ok")}));
    }

    // A start reads only the lines it keeps, from the file's end: they come out as the whole
    // file read and cut would give them, whatever ends the lines.
    void lastLinesAsTheWholeFileCut_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("keep");
        QTest::newRow("CR LF, more lines") << Numbered(1, 3000) << 2048;
        QTest::newRow("fewer lines") << Numbered(1, 10) << 2048;
        QTest::newRow("LF, no final break") << QByteArray("a\nb\nc") << 2;
        // Lines ended by CR alone must split the same way whether read from the end or whole.
        QTest::newRow("lone CR") << QByteArray("a\rb\rc\r") << 2;
        QTest::newRow("empty lines at the end") << QByteArray("a\r\nb\r\n\r\n\r\n") << 2;
        // A single 70000-byte line is longer than a block, so it has to be gathered across several
        // block reads.
        QTest::newRow("a line longer than a block") << QByteArray(70000, 'x') + "\r\ny\r\n" << 2;
        // Its CR ends one block read, its LF begins the next.
        QTest::newRow("CR LF across blocks") << QByteArray(100, 'a') + "\r\n" + QByteArray(65533, 'b') + "\r\n" << 2;
        QTest::newRow("Windows-1250") << QByteArray("1.2.2024 Z\xe1loha\r\n1.2.2024 Ok\r\n") << 1;
    }
    void lastLinesAsTheWholeFileCut()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, keep);
        Write(m_file, bytes);
        TLog end;
        end.LogFile = m_file;
        end.KeepLines = keep;
        // end reads only its last KeepLines lines at Loaded. It loads first, because LimitLog on
        // whole rewrites the file.
        end.Loaded();
        TLog whole;
        whole.LogFile = m_file;
        whole.Loaded();
        whole.LimitLog(keep);
        QCOMPARE(end.Lines(), whole.Lines());
    }

    // A log of a million and a half lines: a start reads only its end, so that it takes no
    // more memory than a small one, and keeps the last lines.
    void hugeLogReadFromItsEnd()
    {
        constexpr int Lines = 1500000;
        {
            QFile file(m_file);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            for (int from = 1; from <= Lines; from += 10000)
                QVERIFY(file.write(Numbered(from, from + 9999)) > 0);
        }
        // ru_maxrss is the peak resident size, in kilobytes on Linux, so the difference bounds how
        // much the peak grew while loading and limiting; 8 * 1024 is 8 MB.
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        TLog log;
        log.LogFile = m_file;
        log.KeepLines = LogKeptLines;
        log.Loaded();
        log.LimitLog(LogKeptLines);
        getrusage(RUSAGE_SELF, &after);
        QCOMPARE(log.LogCount(), LogKeptLines);
        // The lines were written raw, so the first kept line is "line N" with no timestamp, N
        // being 1500000 - LogKeptLines + 1.
        QCOMPARE(log.Lines().first(), QStringLiteral("line %1").arg(Lines - LogKeptLines + 1));
        QCOMPARE(Read(m_file), Numbered(Lines - LogKeptLines + 1, Lines));
        // The whole file is some 20 MB: read at once it would take that much and more.
        QVERIFY2(after.ru_maxrss - before.ru_maxrss < 8 * 1024,
                 qPrintable(QStringLiteral("%1 KB more").arg(after.ru_maxrss - before.ru_maxrss)));
    }

    // A log that is not text (bytes no program writes as text) is kept as it is under
    // another name beside it, and a new log begins with a line that says so.
    void notTextIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("text");
        // The NUL among these bytes marks the file as not text.
        QTest::newRow("random bytes with NUL") << QByteArray("\x00\x9a\xff\x01\r\n\xc3\x28\x10", 9) << false;
        QTest::newRow("control characters, no UTF-8") << QByteArray("Z\xe1loha\x1b[0m\r\n") << false;
        // TAB is a control character but still counts as text.
        QTest::newRow("UTF-8 with a TAB") << QByteArray("Záloha\tOk\r\n") << true;
        // Non-UTF-8 bytes with no control character among them are text in the legacy encoding.
        QTest::newRow("Windows-1250") << QByteArray("Z\xe1loha\r\n") << true;
    }
    void notTextIsSetAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, text);
        const QDir folder(m_dir.path());
        // Earlier rows leave set-aside files in the shared folder; they are removed so each row
        // sees only its own.
        for (const QString &old : folder.entryList({QStringLiteral("Valmedo4.log.*.bad")}))
            QFile::remove(folder.filePath(old));
        Write(m_file, bytes);
        TLog log;
        log.LogFile = m_file;
        QSignalSpy errors(&log, &TLog::OnErrorLog);
        log.Loaded();
        // Setting a file aside is not an error: no OnErrorLog in any row.
        QCOMPARE(errors.count(), 0);
        const QStringList aside = folder.entryList({QStringLiteral("Valmedo4.log.*.bad")});
        if (text) {
            QCOMPARE(aside, QStringList());
            // A text file is loaded as it is: its one line is kept.
            QCOMPARE(log.LogCount(), 1);
            return;
        }
        // The set-aside name is the log's name, the clock's stamp and ".bad"; with the fixed clock
        // it is the same in every row.
        QCOMPARE(aside, QStringList{QStringLiteral("Valmedo4.log.20240305-080507.bad")});
        QCOMPARE(Read(folder.filePath(aside.first())), bytes);
        // The kept bytes are readable by their owner only, like the log itself.
        QCOMPARE(Mode(folder.filePath(aside.first())), mode_t(0600));
        const QString line = QStringLiteral(
            "5.3.2024 8:05:07 Soubor [Valmedo4.log] není textový, uložen jako [Valmedo4.log.20240305-080507.bad]");
        QCOMPARE(log.Lines(), QStringList{line});
        QCOMPARE(Read(m_file), (line + QStringLiteral("\r\n")).toUtf8());
    }

    void unreadableLogIsLeftUntouched_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::newRow("a folder in its place") << true;
        if (geteuid() != 0)  // the owner can always read as root
            QTest::newRow("no read permission") << false;
    }
    void unreadableLogIsLeftUntouched()
    {
        QFETCH(bool, directory);
        const QByteArray old = Numbered(1, 10);
        if (directory) {
            // A folder stands where the log should be; the file inside shows afterwards that the
            // log did not replace or empty it.
            QVERIFY(QDir().mkpath(m_file));
            Write(m_file + QStringLiteral("/inside"), old);
        } else {
            Write(m_file, old);
            // Write permission alone: the file exists, but opening it for reading fails with
            // EACCES.
            QFile::setPermissions(m_file, QFileDevice::WriteOwner);
        }
        TLog log;
        log.LogFile = m_file;
        QSignalSpy errors(&log, &TLog::OnErrorLog);
        log.Loaded();
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Log soubor nelze nahrát..."));
        // The detail carries the errno number: EISDIR for the folder, EACCES for the missing
        // permission.
        QCOMPARE(errors.at(0).at(1).toString(),
                 QStringLiteral("Error [%1]...").arg(directory ? EISDIR : EACCES));

        log.AddLog(QStringLiteral("Start"));
        log.LimitLog(2048);
        QCOMPARE(errors.count(), 1);  // nothing more is tried on that file
        // The line still goes to memory though the file is left alone.
        QCOMPARE(log.LogCount(), 1);
        if (directory) {
            QVERIFY(QFileInfo(m_file).isDir());
            QCOMPARE(Read(m_file + QStringLiteral("/inside")), old);
            QDir(m_file).removeRecursively();
        } else {
            // Read permission is given back so the old content can be checked and the temporary
            // folder later removed.
            QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(Read(m_file), old);
        }
    }

    void failedSaveWarns()
    {
        TLog log;
        // The folder "missing" does not exist, so the save fails with ENOENT.
        log.LogFile = m_dir.filePath(QStringLiteral("missing/Valmedo4.log"));
        // After AttachWarnings a failed save shows a modal warning, which ModalAnswers answers
        // with the Ok button.
        log.AttachWarnings();
        ModalAnswers answers({ClickButton(QStringLiteral("ButtonOk"))});
        log.AddLog(QStringLiteral("Start"));
        QCOMPARE(log.LogCount(), 1);  // kept in memory
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown().at(0).caption, QStringLiteral(" Upozornění"));
        QCOMPARE(answers.shown().at(0).text, QStringLiteral("Log soubor nelze uložit..."));
        QCOMPARE(answers.shown().at(0).detail, QStringLiteral("Error [%1]...").arg(ENOENT));
    }

    // A log that cannot be saved warns at the first failed save only, and again at the
    // first failure after a save has succeeded; no line is lost meanwhile.
    void failedSavesWarnOnce_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("folder gone") << true;
        if (geteuid() != 0)  // root writes past permissions
            QTest::newRow("read-only log") << false;
    }
    void failedSavesWarnOnce()
    {
        QFETCH(bool, folder);
        const QString dir = m_dir.filePath(QStringLiteral("desk"));
        QVERIFY(QDir().mkpath(dir));
        TLog log;
        log.LogFile = dir + QStringLiteral("/Valmedo4.log");
        Write(log.LogFile, Numbered(1, 2));
        log.Loaded();
        // refuse(true) makes saves fail, by removing the folder or by taking write permission from
        // the file; refuse(false) undoes it.
        const auto refuse = [&](bool refused) {
            if (folder)
                QVERIFY(refused ? QDir(dir).removeRecursively() : QDir().mkpath(dir));
            else
                QVERIFY(QFile::setPermissions(log.LogFile, refused ? QFileDevice::ReadOwner
                                                                   : QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        };
        // The folder goes when the case ends, however it ends.
        const auto cleanup = qScopeGuard([&] { QDir(dir).removeRecursively(); });
        log.AttachWarnings();
        // Two Ok answers are ready; the checks below show how many warnings were actually shown.
        ModalAnswers answers({ClickButton(QStringLiteral("ButtonOk")), ClickButton(QStringLiteral("ButtonOk"))});
        refuse(true);
        // AddLog, AppendLog, LimitLog and AddLog all fail to save here, yet only the first failure
        // warns.
        log.AddLog(QStringLiteral("Start"));
        log.AppendLog(QStringLiteral("[Ok]"));
        log.LimitLog(2048);
        log.AddLog(QStringLiteral("Přihlášení"));
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown().at(0).text, QStringLiteral("Log soubor nelze uložit..."));

        refuse(false);
        log.AddLog(QStringLiteral("Zápis"));
        QCOMPARE(answers.shown().size(), 1);
        // The successful save ends the run of failures without a warning and writes all five
        // lines: the two old ones, "Start [Ok]", "Přihlášení" and "Zápis".
        QCOMPARE(Read(log.LogFile).count("\r\n"), 5);

        refuse(true);
        log.AddLog(QStringLiteral("Znovu"));
        log.AddLog(QStringLiteral("A znovu"));
        QCOMPARE(answers.shown().size(), 2);
        QCOMPARE(answers.shown().at(1).text, QStringLiteral("Log soubor nelze uložit..."));
        // 5 lines plus "Znovu" and "A znovu": nothing was dropped while saving failed.
        QCOMPARE(log.LogCount(), 7);
    }

    // A save that fails part of the way leaves the old file whole: the text goes to a new
    // file beside it first. The size limit stands in for a full disk; root is bound by it too.
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("code");
        QTest::newRow("no room for the new text") << QStringLiteral("size") << EFBIG;
        if (geteuid() != 0)  // root writes past permissions
            QTest::newRow("read-only log") << QStringLiteral("file") << EACCES;
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(QString, cause);
        QFETCH(int, code);
        const QByteArray old = Numbered(1, 50);
        Write(m_file, old);
        // Group read is added so that the final check shows the next save leaves the owner's bits
        // alone.
        QVERIFY(QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ReadGroup));
        TLog log;
        log.LogFile = m_file;
        QSignalSpy errors(&log, &TLog::OnErrorLog);
        log.Loaded();

        rlimit limit {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit unlimited = limit;
        // The kernel sends SIGXFSZ when a write passes the size limit, and by default it ends the
        // process; ignored, the write fails with EFBIG instead.
        const auto sigxfsz = std::signal(SIGXFSZ, SIG_IGN);
        if (cause == QLatin1String("size")) {
            // The old file is 9 lines of 8 bytes plus 41 of 9, 441 bytes, so the limit is 220 and
            // the longer new text cannot be written whole.
            limit.rlim_cur = rlim_t(old.size() / 2);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        } else {
            // In this row the log's own permission refuses the write.
            QVERIFY(QFile::setPermissions(m_file, QFileDevice::ReadOwner));
        }
        log.AddLog(QStringLiteral("Start"));
        // Limit, signal and permissions are restored right after the failed save, before any check
        // can return early with them still in force.
        setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, sigxfsz);
        QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Log soubor nelze uložit..."));
        QCOMPARE(errors.at(0).at(1).toString(), QStringLiteral("Error [%1]...").arg(code));
        QCOMPARE(Read(m_file), old);
        // No half-written file is left beside the log.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Valmedo4.log")});
        QCOMPARE(log.LogCount(), 51);  // kept in memory

        // The next save writes it all, with the owner's permissions of the file and none for
        // anyone else (the log holds customers' names).
        log.AddLog(QStringLiteral("Znovu"));
        // The next save succeeds and reports no new error.
        QCOMPARE(errors.count(), 1);
        QCOMPARE(Read(m_file), old + "5.3.2024 8:05:07 Start\r\n5.3.2024 8:05:07 Znovu\r\n");
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }

    // In a folder the desk may not write, where no new file can be made beside the log,
    // a log that may be written is rewritten in place. Root writes past permissions, so
    // as root the folder and the log are given to "nobody" and the test acts as him.
    void savedInPlaceWhereTheFolderMayNotBeWritten()
    {
        const QString folder = m_dir.filePath(QStringLiteral("readonly"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/Valmedo4.log");
        const QByteArray old = Numbered(1, 3);
        Write(file, old);
        const bool root = geteuid() == 0;
        // The uid the test acts as when run as root.
        const uid_t nobody = 65534;
        const QByteArray dir = QFile::encodeName(m_dir.path());
        struct stat dirStat {};
        QCOMPARE(::stat(dir.constData(), &dirStat), 0);
        if (root) {
            QVERIFY(::chown(QFile::encodeName(folder).constData(), nobody, nobody) == 0);
            QVERIFY(::chown(QFile::encodeName(file).constData(), nobody, nobody) == 0);
            // Acting as nobody, the test must still pass through the temporary folder, so search
            // permission is added for group and others.
            QCOMPARE(::chmod(dir.constData(), (dirStat.st_mode & 07777) | S_IXGRP | S_IXOTH), 0);
        }
        // Read and search only: files inside can be opened but none created or renamed.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Back to root first, since the temporary folder belongs to root; then the folder is made
        // writable again so it can be removed, and the temporary folder gets its old mode.
        const auto restore = qScopeGuard([&] {
            if (root)
                QVERIFY(::seteuid(0) == 0);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner);
            ::chmod(dir.constData(), dirStat.st_mode & 07777);
        });
        if (root)
            QVERIFY(::seteuid(nobody) == 0);

        TLog log;
        log.LogFile = file;
        QSignalSpy errors(&log, &TLog::OnErrorLog);
        log.Loaded();
        log.AddLog(QStringLiteral("Start"));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(Read(file), old + "5.3.2024 8:05:07 Start\r\n");
        // A shorter log cuts the file to its new length.
        log.LimitLog(2);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(Read(file), "line 3\r\n5.3.2024 8:05:07 Start\r\n");
        // No other file was made in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Valmedo4.log")});

        // A log that is not there yet cannot be made in such a folder: that is reported.
        TLog fresh;
        fresh.LogFile = folder + QStringLiteral("/Novy.log");
        QSignalSpy freshErrors(&fresh, &TLog::OnErrorLog);
        fresh.AddLog(QStringLiteral("Start"));
        QCOMPARE(freshErrors.count(), 1);
        QCOMPARE(freshErrors.at(0).at(1).toString(), QStringLiteral("Error [%1]...").arg(EACCES));
    }

    void noSaveWhenSwitchedOff()
    {
        TLog log;
        log.LogFile = m_dir.filePath(QStringLiteral("missing/Valmedo4.log"));
        // With LogSave false, neither a bad path nor a good one is touched.
        log.LogSave = false;
        QSignalSpy errors(&log, &TLog::OnErrorLog);
        log.AddLog(QStringLiteral("Start"));
        // A path that could be written: the file not existing afterwards shows that no save was
        // tried.
        log.LogFile = m_file;
        log.AddLog(QStringLiteral("Znovu"));
        QCOMPARE(errors.count(), 0);
        QVERIFY(!QFile::exists(m_file));
    }

    void listBoxMirrorsTheLines()
    {
        QListWidget listBox;
        TLog log;
        log.LogFile = m_file;
        log.ShowLog(nullptr);  // no list box: nothing happens
        log.AddLog(QStringLiteral("první"));
        // AttachListBox fills the box with the lines already logged.
        log.AttachListBox(&listBox);
        QCOMPARE(listBox.count(), 1);
        log.AddLog(QStringLiteral("druhý"));
        log.AppendLog(QStringLiteral("[Ok]"));
        QCOMPARE(listBox.count(), 2);
        QCOMPARE(listBox.item(1)->text(), QStringLiteral("5.3.2024 8:05:07 druhý [Ok]"));
        // AppendLog changes the box's last item instead of adding one, and that last row is
        // current.
        QCOMPARE(listBox.currentRow(), 1);
    }

    void transactionLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("start");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("line");
        // A document number is padded to 13 digits: 42 becomes 0000000000042.
        QTest::newRow("document 42") << QStringLiteral("Půjčení") << 958u << QVariant(QStringLiteral("42"))
                                     << true << QStringLiteral("Transakce [Půjčení] [42 ms] [0000000000042] [Ok]");
        // No number (an invalid variant) prints "-".
        QTest::newRow("no document") << QStringLiteral("Vracení") << 1000u << QVariant()
                                     << true << QStringLiteral("Transakce [Vracení] [0 ms] [-] [Ok]");
        // A null number prints "-" as well.
        QTest::newRow("null number") << QStringLiteral("Vracení") << 1000u
                                     << QVariant(QMetaType::fromType<qlonglong>())
                                     << false << QStringLiteral("Transakce [Vracení] [0 ms] [-] [Error]");
        // A 13-digit number fills the width with no padding; start 0 gives 1000 ms.
        QTest::newRow("13-digit customer") << QStringLiteral("Nový zákazník") << 0u
                                           << QVariant(qlonglong(9999999999999))
                                           << false
                                           << QStringLiteral("Transakce [Nový zákazník] [1000 ms] [9999999999999] [Error]");
        // A number given as text, up to the largest 64-bit value, is printed as it is, past 13
        // digits.
        QTest::newRow("64-bit range") << QStringLiteral("Editace videa") << 1000u
                                      << QVariant(QStringLiteral("9223372036854775807")) << true
                                      << QStringLiteral("Transakce [Editace videa] [0 ms] [9223372036854775807] [Ok]");
        // Start 0xFFFFFFF0 is 16 ticks before the counter wraps: 1000 - 0xFFFFFFF0 modulo 2^32 is
        // 1016.
        QTest::newRow("tick counter wrapped") << QStringLiteral("Nové video") << 0xFFFFFFF0u
                                              << QVariant(7) << true
                                              << QStringLiteral("Transakce [Nové video] [1016 ms] [0000000000007] [Ok]");
    }
    void transactionLines()
    {
        QFETCH(QString, name);
        QFETCH(quint32, start);
        QFETCH(QVariant, number);
        QFETCH(bool, success);
        QFETCH(QString, line);
        TLog log;
        log.LogFile = m_file;
        SetMainLog(&log);
        // LogTransaction writes to the log set by SetMainLog.
        LogTransaction(name, start, number, success);
        QCOMPARE(log.Lines(), QStringList{QStringLiteral("5.3.2024 8:05:07 ") + line});
    }

    void backupLines()
    {
        TLog log;
        log.LogFile = m_file;
        SetMainLog(&log);
        // Each line reads "Zálohování [kind] [path] [Ok or Error]".
        LogBackup(QStringLiteral("Denní"), QStringLiteral("/zalohy/valmedo4.bak"), true);
        LogBackup(QStringLiteral("Okamžité"), QStringLiteral("/zalohy/x.bak"), false);
        QCOMPARE(log.Lines(),
                 (QStringList{QStringLiteral("5.3.2024 8:05:07 Zálohování [Denní] [/zalohy/valmedo4.bak] [Ok]"),
                              QStringLiteral("5.3.2024 8:05:07 Zálohování [Okamžité] [/zalohy/x.bak] [Error]")}));
        SetMainLog(nullptr);
        LogBackup(QStringLiteral("Denní"), QStringLiteral("x"), true);  // no main log: nothing
        // Without a main log, LogBackup added nothing to the log that had been the main one.
        QCOMPARE(log.LogCount(), 2);
    }
};

// Builds main, making the application object and running every private slot as a case.
QTEST_MAIN(TestLog)
#include "tst_log.moc"
