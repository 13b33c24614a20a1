// The embedded database file under running desks: deleted, moved aside with a copy put in
// its place, replaced, cut short, or removed and a good copy put back with cp. The desks write
// nothing into it nor into what stands at the path, do not open the path again by themselves,
// say so in Czech and end by Alt+V K; the next log-in opens a good copy whole with exactly its
// own rows, the old file's log set aside. The log of the same file, which a desk killed right
// after a lend's commit leaves, is still replayed.
#include "catalogue/CustomerStore.h"
#include "core/Log.h"
#include "core/RunGlobals.h"
#include "core/UBackup.h"
#include "core/UValmedo.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/database/Database.h"
#include "core/database/Errors.h"
#include "core/database/EmbeddedServer.h"
#include "core/database/FileIdentity.h"
#include "core/database/SqlServer.h"
#include "rental/LendStore.h"
#include "support/Clerk.h"
#include "support/DeskFixture.h"
#include "support/LendDesks.h"
#include "support/LendShop.h"
#include "support/ModalAnswers.h"
#include "support/TestCommands.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <cstdio>

#include <sys/stat.h>

namespace {

const QString Lost = QStringLiteral("Spojení s databází bylo přerušeno...");
const QString LendFailed = QStringLiteral("Transakce půjčení skončila s chybou...");
const QString EndAndLogIn = QStringLiteral(" Ukončete program a přihlaste se znovu.");

QString DatabaseFile()
{
    return static_cast<EmbeddedServer *>(CurrentServer())->databaseFile();
}

QByteArray FileHash(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray("missing");
}

quint64 InodeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The files this process has open whose path begins with `prefix`, as the system names them
// (a deleted one with " (deleted)").
QStringList OpenFilesUnder(const QString &prefix)
{
    QStringList open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        if (target.startsWith(prefix))
            open << target;
    }
    return open;
}

bool Cp(const QString &from, const QString &to)
{
    return QProcess::execute(QStringLiteral("cp"), {from, to}) == 0;
}

// The file taken away from under the desks, in the ways a person or a tool might; `copy` is a
// good copy of the shop made before.
enum class TakenAway { Deleted, MovedAsideAndReplaced, Replaced, CutShort, RemovedAndCopiedBack };

void TakeAway(TakenAway how, const QString &file, const QString &copy)
{
    switch (how) {
    case TakenAway::Deleted:
        QVERIFY(QFile::remove(file));
        break;
    case TakenAway::MovedAsideAndReplaced:
        // The old file stays whole beside: only its place tells it from the copy.
        QVERIFY(QFile::rename(file, file + QStringLiteral(".aside")));
        QVERIFY(Cp(copy, file));
        break;
    case TakenAway::Replaced:
        QVERIFY(Cp(copy, file + QStringLiteral(".copy")));
        QVERIFY(std::rename(QFile::encodeName(file + QStringLiteral(".copy")).constData(),
                            QFile::encodeName(file).constData())
                == 0);
        break;
    case TakenAway::CutShort: {
        QFile f(file);
        QVERIFY(f.resize(f.size() / 2));
        break;
    }
    case TakenAway::RemovedAndCopiedBack:
        QVERIFY(QFile::remove(file));
        QVERIFY(Cp(copy, file));
        break;
    }
}

// The second line of the desk's warning for the file taken away so.
QString FoundText(TakenAway how)
{
    switch (how) {
    case TakenAway::Deleted:
        return QStringLiteral("Soubor databáze byl odstraněn.") + EndAndLogIn;
    case TakenAway::CutShort:
        return QStringLiteral("Soubor databáze byl zkrácen.") + EndAndLogIn;
    default:
        return QStringLiteral("Soubor databáze byl přesunut nebo nahrazen jiným.") + EndAndLogIn;
    }
}

// The warning's Ok, after noting whether its detail shows whole within its label (on as many
// lines as the label holds, broken between words).
Answer SeenWhole(bool *whole)
{
    return Fill(
        [whole](QDialog *dialog) {
            const auto *label = dialog->findChild<QLabel *>(QStringLiteral("LabelSpecification"));
            const QRect box = label->contentsRect();
            *whole = label->wordWrap()
                && box.contains(label->fontMetrics().boundingRect(box, int(label->alignment()) | Qt::TextWordWrap,
                                                                  label->text()));
        },
        ClickButton(QStringLiteral("ButtonOk")));
}

// The lines the engine wrote for the log while one lives.
struct EngineLog {
    QStringList lines;
    EngineLog()
    {
        SqlServer::setLogSink([this](const QString &line) { lines << line; });
    }
    ~EngineLog() { SqlServer::setLogSink({}); }
};

// Logs in again, as the clerk does after ending the program; true when the database opened.
bool LogInAgain(const TestDatabase &db)
{
    return ConnectDatabase(db.serverName(), QString::fromLatin1(SqlServer::ProgramDatabase), TestDatabase::user(),
                           db.password());
}

QString IntegrityCheck()
{
    SetCommand(QStringLiteral("PRAGMA integrity_check"));
    return ExecCommandValue().toString();
}

} // namespace

Q_DECLARE_METATYPE(TakenAway)

class TestDatabaseFile : public QObject {
    Q_OBJECT
private slots:
    // The file taken away while this desk (with its free filter's reader open) and, in the
    // rows of two desks, a desk process have written lends into it. Each desk's next lend is
    // refused and this desk says why in Czech, also at its next action (it does not open the
    // path again); every descriptor of the old file goes at once; the file at the path is
    // byte for byte what was put there until a desk opens it, also after Alt+V K has ended the
    // program, whose daily backup is left out with the reason in the log. The next log-in
    // opens a good copy with exactly its rows, whole, the old file's log and shared memory set
    // aside and logged; a file deleted or cut short is not opened.
    void fileTakenAwayUnderDesks_data()
    {
        QTest::addColumn<TakenAway>("how");
        QTest::addColumn<bool>("twoDesks");
        QTest::newRow("deleted") << TakenAway::Deleted << false;
        QTest::newRow("moved aside and replaced") << TakenAway::MovedAsideAndReplaced << false;
        QTest::newRow("moved aside and replaced, two desks") << TakenAway::MovedAsideAndReplaced << true;
        QTest::newRow("replaced") << TakenAway::Replaced << false;
        QTest::newRow("cut short") << TakenAway::CutShort << false;
        QTest::newRow("cut short, two desks") << TakenAway::CutShort << true;
        QTest::newRow("removed and copied back") << TakenAway::RemovedAndCopiedBack << false;
        QTest::newRow("removed and copied back, two desks") << TakenAway::RemovedAndCopiedBack << true;
    }
    void fileTakenAwayUnderDesks()
    {
        QFETCH(TakenAway, how);
        QFETCH(bool, twoDesks);
        DeskFixture desk(Engine::SQLite, AddSmallLendShop, nullptr, [] { FormValmedo->setPageIndex(TFormValmedo::PageLend); });
        QVERIFY2(desk.loggedIn(), qPrintable(desk.error()));
        const QString file = DatabaseFile();
        const QString copy = desk.db.scratchDir() + QStringLiteral("/dobra-kopie.db");
        CurrentServer()->backup(copy);
        const QString backups = desk.db.scratchDir() + QStringLiteral("/zalohy");
        QVERIFY(QDir().mkpath(backups));
        FormBackup->CheckBoxBackupDay->setChecked(true);
        TypeOver(FormBackup->EditBackupPathDay, backups);

        std::unique_ptr<LendDeskProcess> other;
        if (twoDesks) {
            other = std::make_unique<LendDeskProcess>(desk.db.serverName(), desk.db.databaseName(),
                                                      desk.db.password());
            QString error;
            QVERIFY2(other->start(&error), qPrintable(error));
            other->lend(2, {2});
            QCOMPARE(other->reply(), QStringLiteral("written 1"));
            RefreshDesk(); // this desk reads what the other wrote
        }
        {
            ModalAnswers answers;
            LendByKeys(answers, 1, {{1, 1}}, false);
            QCOMPARE(answers.pending(), 0);
            QCOMPARE(ShownMessages(answers, "TFormWarning"), QStringList());
        }
        // The free filter's reader has the file open too.
        BrowseQuery filtered;
        filtered.setSql(CustomerListSql());
        filtered.openClerkWhere(QStringLiteral("WHERE ZAKAZNIK > 0\n"));
        QCOMPARE(filtered.recordCount(), 2);
        QVERIFY(QFileInfo(file + QStringLiteral("-wal")).size() > 0);

        TakeAway(how, file, copy);
        if (QTest::currentTestFailed())
            return;
        const QByteArray put = FileHash(file);
        EngineLog engineLog;
        {
            ModalAnswers answers;
            bool whole = false;
            LendByKeys(answers, 1, {{3, 1}}, false, nullptr, {ClickButton(QStringLiteral("ButtonOk")), SeenWhole(&whole)});
            QCOMPARE(answers.pending(), 0);
            QVERIFY(whole);
            QCOMPARE(ShownMessages(answers, "TFormWarning"),
                     (QStringList{LendFailed + QStringLiteral(" / Půjčení videa neproběhlo..."),
                                  Lost + QStringLiteral(" / ") + FoundText(how)}));
        }
        // Nothing of the old file stays open in this desk: neither its connection nor the
        // filter's reader, nor its log, shared memory or lock.
        QCOMPARE(OpenFilesUnder(file), QStringList());
        // The loss, as every lost connection is logged, then what the engine found, with the path.
        QCOMPARE(engineLog.lines.size(), 2);
        QVERIFY2(engineLog.lines.first().startsWith(QStringLiteral("Spojení s databází bylo přerušeno: ") + FoundText(how)),
                 qPrintable(engineLog.lines.first()));
        QVERIFY2(engineLog.lines.at(1).startsWith(QStringLiteral("Soubor databáze [%1] ").arg(file)),
                 qPrintable(engineLog.lines.at(1)));
        if (other) {
            other->lend(2, {3});
            const QString reply = other->reply();
            QVERIFY2(reply.startsWith(QStringLiteral("failed ")), qPrintable(reply));
            other.reset(); // the desk process ends as closing it would
        }
        QCOMPARE(FileHash(file), put);
        {
            // The next action says it again: the desk does not open what stands at the path.
            ModalAnswers answers({ClickButton(QStringLiteral("ButtonOk"))});
            RefreshDesk();
            QCOMPARE(ShownMessages(answers, "TFormWarning"),
                     QStringList{Lost + QStringLiteral(" / ") + FoundText(how)});
        }
        {
            // Alt+V K and "Ano" by its letter.
            ModalAnswers answers({PressKey(Qt::Key_A)});
            ActivateDesk();
            KeyToDesk(Qt::Key_V, Qt::AltModifier);
            KeyToDesk(Qt::Key_K);
            QCOMPARE(answers.pending(), 0);
            QCOMPARE(answers.shown().size(), 1);
            QCOMPARE(answers.shown().first().text, QStringLiteral("Ukončit program ?"));
        }
        QVERIFY(!desk.window()->isVisible());
        const QStringList log = DeskLogTexts();
        QVERIFY2(log.size() >= 2, qPrintable(log.join(u'\n')));
        QVERIFY2(log.at(log.size() - 2).startsWith(
                     QStringLiteral("Zálohování [Denní] [%1/").arg(backups)),
                 qPrintable(log.at(log.size() - 2)));
        QVERIFY2(log.at(log.size() - 2).contains(QStringLiteral("] vynecháno: Soubor databáze [%1] ").arg(file)),
                 qPrintable(log.at(log.size() - 2)));
        QCOMPARE(log.last(), QStringLiteral("Ukončování programu [Ok]"));
        QCOMPARE(QDir(backups).entryList(QDir::Files), QStringList());
        SetCurrentServer(nullptr);
        QCOMPARE(FileHash(file), put);

        // The clerk logs in again.
        const bool opens = how != TakenAway::Deleted && how != TakenAway::CutShort;
        QCOMPARE(LogInAgain(desk.db), opens);
        if (!opens) {
            QCOMPARE(FileHash(file), put);
            return;
        }
        QCOMPARE(CustomerRows(), QStringLiteral("1=Novák,2=Svoboda"));
        QCOMPARE(ValueOf(QStringLiteral("SELECT COUNT(*) FROM tab_pujcky")), 0);
        QCOMPARE(IntegrityCheck(), QStringLiteral("ok"));
        QCOMPARE(engineLog.lines.size(), 4);
        for (int i = 2; i <= 3; ++i) {
            const QString companion = QFileInfo(file).fileName() + QLatin1String(i == 2 ? "-wal" : "-shm");
            QVERIFY2(engineLog.lines.at(i).startsWith(
                         QStringLiteral("Soubor [%1] nepatří k souboru databáze, uložen jako [%1.").arg(companion)),
                     qPrintable(engineLog.lines.at(i)));
        }
        QCOMPARE(QDir(QFileInfo(file).path()).entryList({QStringLiteral("*.bad")}).size(), 2);
    }

    // The free filter's reader, opened at its first filter, never reads a file put in the
    // place of the one the desk has open: the filter is refused with the reason, and the list
    // keeps the desk's own rows.
    void filterNeverReadsAFilePutInPlace()
    {
        OPEN_TEST_DATABASE_ON(db, Engine::SQLite);
        AddSmallLendShop();
        const QString file = DatabaseFile();
        const QString copy = db.scratchDir() + QStringLiteral("/dobra-kopie.db");
        CurrentServer()->backup(copy);
        Exec(QStringLiteral("INSERT INTO tab_zakaznik (ZAKAZNIK, JMENO) VALUES (3, 'Dvořák')"));
        TakeAway(TakenAway::MovedAsideAndReplaced, file, copy);
        BrowseQuery list;
        list.setSql(CustomerListSql());
        try {
            list.openClerkWhere(QStringLiteral("WHERE ZAKAZNIK > 0\n"));
            QFAIL("the filter read the file put in place");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.message(), FoundText(TakenAway::MovedAsideAndReplaced));
        }
        QCOMPARE(list.recordCount(), 3);
    }

    // The record of the file a log belongs to, as written and read back, tells a file from
    // another given its inode number by the birth time and the generation; the device number
    // only where neither is known, as it may change when the machine starts again.
    void fileIdentityTellsFilesApart_data()
    {
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("same");
        const QString file = QStringLiteral("device=2049 inode=77 birth=1797138200.320368664 generation=3159621296");
        QTest::newRow("the same file") << file << file << true;
        QTest::newRow("its device numbered anew")
            << file << QStringLiteral("device=2065 inode=77 birth=1797138200.320368664 generation=3159621296") << true;
        QTest::newRow("a copy given its inode number")
            << file << QStringLiteral("device=2049 inode=77 birth=1797138200.343064277 generation=1018465959") << false;
        QTest::newRow("born in the same tick, another generation")
            << file << QStringLiteral("device=2049 inode=77 birth=1797138200.320368664 generation=1018465959") << false;
        QTest::newRow("another birth, no generation kept")
            << QStringLiteral("device=2049 inode=77 birth=1797138200.320368664 generation=-")
            << QStringLiteral("device=2049 inode=77 birth=1797138200.343064277 generation=-") << false;
        QTest::newRow("another inode") << file
                                       << QStringLiteral("device=2049 inode=78 birth=1797138200.320368664 "
                                                         "generation=3159621296")
                                       << false;
        QTest::newRow("neither kept, same device and inode")
            << QStringLiteral("device=37 inode=77 birth=- generation=-")
            << QStringLiteral("device=37 inode=77 birth=- generation=-") << true;
        QTest::newRow("neither kept, another device")
            << QStringLiteral("device=37 inode=77 birth=- generation=-")
            << QStringLiteral("device=38 inode=77 birth=- generation=-") << false;
    }
    void fileIdentityTellsFilesApart()
    {
        QFETCH(QString, recorded);
        QFETCH(QString, found);
        QFETCH(bool, same);
        const std::optional<FileIdentity> a = FileIdentity::fromText(recorded);
        const std::optional<FileIdentity> b = FileIdentity::fromText(found);
        QVERIFY(a && b);
        QCOMPARE(a->toText(), recorded);
        QCOMPARE(a->sameFileAs(*b), same);
        QCOMPARE(b->sameFileAs(*a), same);
    }
    // A record cut short or of another shape is no record: the log is then taken for the
    // file's own, as SQLite takes it.
    void brokenRecordIsNone()
    {
        for (const char *broken : {"", "device=1 inode=2", "device=x inode=2 birth=- generation=-",
                                   "device=1 inode=2 birth=5 generation=-", "inode=2 device=1 birth=- generation=-"})
            QVERIFY2(!FileIdentity::fromText(QString::fromLatin1(broken)), broken);
    }

    // The file replaced while a lend is being written, between its first line and its
    // commit: the commit is refused, and the file in the path is untouched.
    void fileReplacedBeforeTheCommit()
    {
        OPEN_TEST_DATABASE_ON(db, Engine::SQLite);
        AddSmallLendShop();
        SetUserName(QStringLiteral("sa"));
        const QString file = DatabaseFile();
        const QString copy = db.scratchDir() + QStringLiteral("/dobra-kopie.db");
        CurrentServer()->backup(copy);
        QByteArray replaced;
        LendWriteProgress progress;
        progress.line = [&](int) {
            TakeAway(TakenAway::Replaced, file, copy);
            replaced = FileHash(file);
        };
        QList<LendDocumentLine> lines(1);
        lines[0].video = 1;
        lines[0].fee = Money::fromCrowns(30);
        lines[0].due = QDate::currentDate().addDays(1);
        lines[0].days = 1;
        const LendWriteResult result = WriteLendDocument(1, lines, progress);
        QCOMPARE(result.outcome, LendWriteResult::Failed);
        QCOMPARE(result.error, Lost);
        QCOMPARE(FileHash(file), replaced);
        QVERIFY(CurrentServer()->connectionLost());
    }

    // A desk killed right after a lend's commit leaves the lend in the log beside the file:
    // the next log-in replays it into the same file. A good copy put at the path with cp after
    // the file was removed (often given the freed inode number at once) opens with exactly
    // its own rows instead, that log set aside.
    void logOfADeskKilledAfterItsCommit_data()
    {
        QTest::addColumn<bool>("copiedBack");
        QTest::newRow("same file") << false;
        QTest::newRow("removed and copied back") << true;
    }
    void logOfADeskKilledAfterItsCommit()
    {
        QFETCH(bool, copiedBack);
        OPEN_TEST_DATABASE_ON(db, Engine::SQLite);
        AddSmallLendShop();
        const QString file = DatabaseFile();
        const QString copy = db.scratchDir() + QStringLiteral("/dobra-kopie.db");
        CurrentServer()->backup(copy);
        SetCurrentServer(nullptr);
        {
            LendDeskProcess killed(db.serverName(), db.databaseName(), db.password());
            QString error;
            QVERIFY2(killed.start(&error), qPrintable(error));
            killed.lend(1, {1, 2});
            QCOMPARE(killed.reply(), QStringLiteral("written 1"));
            killed.kill();
        }
        QVERIFY(QFileInfo(file + QStringLiteral("-wal")).size() > 0);
        if (copiedBack) {
            // The copy put where the file was is the case to show when it carries the freed
            // inode number, as it mostly does at once; other files made on the machine may
            // take the number first, and then it is tried a few times more.
            const quint64 inode = InodeOf(file);
            QVERIFY(QFile::remove(file));
            QVERIFY(Cp(copy, file));
            for (int again = 0; again < 20 && InodeOf(file) != inode; ++again) {
                QVERIFY(QFile::remove(file));
                QVERIFY(Cp(copy, file));
            }
            QCOMPARE(FileHash(file), FileHash(copy));
            qInfo("the copy %s the removed file's inode number", InodeOf(file) == inode ? "was given" : "did not get");
        }
        EngineLog engineLog;
        QVERIFY(LogInAgain(db));
        QCOMPARE(ValueOf(QStringLiteral("SELECT COUNT(*) FROM tab_pujckydetail")), copiedBack ? 0 : 2);
        QCOMPARE(ValueOf(QStringLiteral("SELECT COUNT(*) FROM tab_pujcky")), copiedBack ? 0 : 1);
        QCOMPARE(CustomerRows(), QStringLiteral("1=Novák,2=Svoboda"));
        QCOMPARE(IntegrityCheck(), QStringLiteral("ok"));
        QCOMPARE(engineLog.lines.size(), copiedBack ? 2 : 0);
        QCOMPARE(QDir(QFileInfo(file).path()).entryList({QStringLiteral("*.bad")}).size(), copiedBack ? 2 : 0);
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (const std::optional<int> desk = RunAsLendDesk())
        return *desk;
    TestDatabaseFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_databasefile.moc"
