/*
 * Tests the program's message windows (information, question, warning and progress) and the modal
 * seam they are shown through. A ModalAnswers object installs an answerer for its lifetime. The
 * tests expect it to record every window shown and to answer each modal one with the next queued
 * answer, so each Show call returns as soon as that answer runs. Fill answers inspect the open
 * dialog before closing it. Checks on the record run after the call returns. Tests that install no
 * answerer show that ExecModal then runs the dialog's own loop. Other tests show that a nested
 * answerer hands control back to the outer one when it goes out of scope.
 */
#include "core/MessageForms.h"
#include "core/Messages.h"
#include "core/Modal.h"
#include "core/UStartup.h"
#include "core/database/Clock.h"
#include "support/ModalAnswers.h"

#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

// A tiny valid wave file: 8 kHz, mono, 16 bit, 80 samples of silence.
void WriteWave(const QString &path)
{
    // The header follows the RIFF wave layout in little-endian order: 80 samples of 2 bytes give
    // the 160 data bytes, and the RIFF size counts the 36 header bytes that follow it plus the
    // data.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataSize = 160;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    // Format chunk: chunk size 16, PCM tag 1, one channel, 8000 samples per second, a byte rate of
    // 16000 (8000 × 2 bytes), a 2-byte block and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    out.writeRawData(QByteArray(dataSize, '\0').constData(), dataSize);
}

QString ButtonText(QDialog *dialog, const QString &name)
{
    auto *button = dialog->findChild<QPushButton *>(name);
    return button ? button->text() : QStringLiteral("<none>");
}

int PixelSize(QDialog *dialog, const QString &label)
{
    // Returns -1 for a missing label, a value that never equals the pixel sizes windowLook
    // expects.
    auto *l = dialog->findChild<QLabel *>(label);
    return l ? l->font().pixelSize() : -1;
}

using Routine = std::function<void()>;

// What keeps a window's two labels from showing their lines whole: a label lower than
// its font's ascent and descent on every line, a text wider or taller than its label,
// labels that overlap each other or the buttons. Empty when nothing does.
QString LabelProblems(QWidget *window, const QString &mainName)
{
    auto *main = window->findChild<QLabel *>(mainName);
    auto *spec = window->findChild<QLabel *>(QStringLiteral("LabelSpecification"));
    if (!main || !spec)
        return QStringLiteral("labels missing");
    QStringList problems;
    for (QLabel *label : {main, spec}) {
        const QFontMetrics metrics(label->font());
        const QRect box = label->contentsRect();
        // Lines are counted as line feeds plus one. A detail joined by one line feed gives 2
        // lines, so it needs ascent + descent + one lineSpacing of height.
        const int lines = int(label->text().count(u'\n')) + 1;
        if (box.height() < metrics.ascent() + metrics.descent() + (lines - 1) * metrics.lineSpacing())
            problems << label->objectName() + QStringLiteral(" lower than its lines");
        // The text's bounding rectangle is laid out inside the label's own contents box with the
        // label's alignment. Any part of it outside the box would be cut off on screen.
        if (!box.contains(metrics.boundingRect(box, int(label->alignment()), label->text())))
            problems << label->objectName() + QStringLiteral(" clips its text");
    }
    if (main->geometry().intersects(spec->geometry()))
        problems << QStringLiteral("labels overlap");
    // Only the detail label is checked against every push button of the window; the heading is
    // checked against the detail alone.
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (spec->geometry().intersects(button->geometry()))
            problems << QStringLiteral("detail over ") + button->objectName();
    }
    return problems.join(QStringLiteral(", "));
}

} // namespace
// Registers the routine type so that the data tables can hold it in a QTest column and QFETCH can
// read it back.
Q_DECLARE_METATYPE(Routine)

class TestMessages : public QObject {
    Q_OBJECT
    QTemporaryDir m_folder;
    // Holds the folder that was current before the run, restored by cleanupTestCase.
    QString m_oldFolder;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_oldFolder = QDir::currentPath();
        // The temporary folder stays current for the whole run, so the wave written below is the
        // only sound file the windows can find there.
        QVERIFY(QDir::setCurrent(m_folder.path()));
        // Only the information sound exists: the other windows show without theirs.
        WriteWave(m_folder.filePath(QStringLiteral("Information.wav")));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldFolder); }

    void windowLook_data()
    {
        QTest::addColumn<Routine>("routine");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("mainLabel");
        QTest::addColumn<QStringList>("buttons"); // name=text
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("onTop");

        // Each row pairs a routine that shows one window with what the window must look like. That
        // covers its class and caption, the heading label's name, its buttons as name=text, the
        // button holding the focus, and whether it stays on top.
        QTest::newRow("information")
            << Routine([] { ShowInformation("Zákazník nenalezen", "Zadejte jiné číslo"); })
            << "TFormInformation" << " Informace" << "LabelInformation"
            << QStringList{"ButtonOk=Ok"} << "ButtonOk" << true;
        QTest::newRow("question")
            << Routine([] { ShowQuestion("Zákazník nenalezen", "Zadejte jiné číslo", true); })
            << "TFormQuestion" << " Otázka" << "LabelQuestion"
            << QStringList{"ButtonYes=&Ano", "ButtonNo=&Ne"} << "ButtonYes" << true;
        // The warning row is the only one expected without the stay-on-top flag.
        QTest::newRow("warning")
            << Routine([] { ShowWarning(false, "Zákazník nenalezen", "Zadejte jiné číslo"); })
            << "TFormWarning" << " Upozornění" << "LabelWarning"
            << QStringList{"ButtonOk=Ok"} << "ButtonOk" << false;
    }
    void windowLook()
    {
        QFETCH(Routine, routine);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        QFETCH(QString, mainLabel);
        QFETCH(QStringList, buttons);
        QFETCH(QString, focused);
        QFETCH(bool, onTop);

        QStringList seenButtons;
        QString seenFocus;
        QSize seenSize;
        bool seenOnTop = false;
        int mainPixels = 0, specPixels = 0;
        bool mainBold = false;
        QRect imageRect;
        // The Fill callback runs while the dialog is open and copies what it sees into the locals
        // above. The ClickButton answer then closes the dialog with the button that should have
        // the focus, and the checks below run after the routine has returned.
        ModalAnswers answers({Fill(
            [&](QDialog *dialog) {
                for (const QString &b : buttons) {
                    const QString name = b.section('=', 0, 0);
                    seenButtons << name + "=" + ButtonText(dialog, name);
                }
                seenFocus = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
                seenSize = dialog->size();
                seenOnTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                mainPixels = PixelSize(dialog, mainLabel);
                specPixels = PixelSize(dialog, "LabelSpecification");
                mainBold = dialog->findChild<QLabel *>(mainLabel)->font().bold();
                imageRect = dialog->findChild<QLabel *>("Image")->geometry();
            },
            ClickButton(focused))});
        routine();

        // Exactly one window must have been recorded, and its record carries the class, caption,
        // both texts, the closing button and whether it was modal.
        QCOMPARE(answers.shown().size(), 1);
        const ShownWindow &w = answers.shown().at(0);
        QCOMPARE(w.className, className);
        QCOMPARE(w.caption, caption);
        QCOMPARE(w.text, QStringLiteral("Zákazník nenalezen"));
        QCOMPARE(w.detail, QStringLiteral("Zadejte jiné číslo"));
        QCOMPARE(w.button, focused);
        QVERIFY(w.modal);
        QCOMPARE(seenButtons, buttons);
        QCOMPARE(seenFocus, focused);
        // All three windows share the fixed size 440 × 103, a 16-pixel bold heading, an 11-pixel
        // detail and a 48 × 48 image.
        QCOMPARE(seenSize, QSize(440, 103));
        QCOMPARE(seenOnTop, onTop);
        QCOMPARE(mainPixels, 16);
        QVERIFY(mainBold);
        QCOMPARE(specPixels, 11);
        QCOMPARE(imageRect.size(), QSize(48, 48));
    }

    // The log-in failure's two-line detail under its heading, in the program's
    // own fonts: every line whole in every window.
    void labelsShowTwoLineTexts_data()
    {
        QTest::addColumn<Routine>("routine");
        QTest::addColumn<QString>("mainLabel");
        const QString text = QStringLiteral("Chyba přihlašování k SQL serveru...");
        // The detail is joined by a lone carriage return, which lineBreaks shows turning into a
        // line feed, so LabelProblems counts it as two lines.
        const QString detail = QStringLiteral("SQL server nebo databáze nejsou dostupní, uživatel neexistuje,\r"
                                              "zadaný uživatel nemá příslušné oprávnění, špatně zadané heslo...");
        QTest::newRow("information") << Routine([=] { ShowInformation(text, detail); }) << "LabelInformation";
        QTest::newRow("question") << Routine([=] { ShowQuestion(text, detail); }) << "LabelQuestion";
        QTest::newRow("warning") << Routine([=] { ShowWarning(false, text, detail); }) << "LabelWarning";
    }
    void labelsShowTwoLineTexts()
    {
        QFETCH(Routine, routine);
        QFETCH(QString, mainLabel);
        // The substitutions are installed before the window is built, so the labels are measured
        // in the same fonts the program uses.
        InstallFontSubstitutions();
        // Starts as "not shown" so that the check fails if the answer never ran and the dialog was
        // never inspected.
        QString problems = QStringLiteral("not shown");
        ModalAnswers answers({Fill([&](QDialog *dialog) { problems = LabelProblems(dialog, mainLabel); },
                                   Reject())});
        routine();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));

        // The progress window is checked as well. It is read between ShowProgress and HideProgress
        // while it is on screen, then hidden before the verdict.
        ShowProgress(QStringLiteral("Připojování k serveru a databázi..."));
        problems = LabelProblems(FormProgress, QStringLiteral("LabelInformation"));
        HideProgress();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void questionAnswer_data()
    {
        QTest::addColumn<bool>("yesIsDefault");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("button");

        // Each row holds the question's default, the answer, the expected result and the button
        // name the record should hold. An empty name means the window closed without any button.
        QTest::newRow("Ano") << false << ClickButton("ButtonYes") << true << "ButtonYes";
        QTest::newRow("Ne") << true << ClickButton("ButtonNo") << false << "ButtonNo";
        QTest::newRow("Enter, yes default") << true << PressKey(Qt::Key_Return) << true << "ButtonYes";
        QTest::newRow("Enter, no default") << false << PressKey(Qt::Key_Return) << false << "ButtonNo";
        QTest::newRow("Esc, yes default") << true << PressKey(Qt::Key_Escape) << false << "";
        QTest::newRow("close box, yes default") << true << CloseBox() << false << "";
        // A button's letter, plain (either case) or with Alt, whichever button has the focus.
        QTest::newRow("a, no default") << false << PressKey(Qt::Key_A) << true << "ButtonYes";
        QTest::newRow("n, yes default") << true << PressKey(Qt::Key_N) << false << "ButtonNo";
        // Shift+A goes to whichever widget has the focus, showing that the capital letter answers
        // like the plain one.
        const auto shifted = [](QDialog *d) {
            QTest::keyClick(d->focusWidget(), Qt::Key_A, Qt::ShiftModifier);
            return d->result();
        };
        QTest::newRow("A, no default") << false << Answer(shifted) << true << "ButtonYes";
        const auto withAlt = [](QDialog *d) {
            // A mnemonic is a key of the active window; its button presses itself visibly.
            d->activateWindow();
            // If the window never becomes active, no key is sent, and the dialog's unchanged
            // result does not match the row's expected true.
            if (QTest::qWaitForWindowActive(d)) {
                QTest::keyClick(d->focusWidget(), Qt::Key_A, Qt::AltModifier);
                // The wait's own outcome is discarded because the row is judged by the d->result()
                // returned below.
                static_cast<void>(QTest::qWaitFor([d] { return !d->isVisible(); })); // the result says
            }
            return d->result();
        };
        QTest::newRow("Alt+A, no default") << false << Answer(withAlt) << true << "ButtonYes";
        // Another letter leaves the question open: closed by nothing, it answers "Ne".
        QTest::newRow("x, yes default") << true << PressKey(Qt::Key_X) << false << "";
    }
    void questionAnswer()
    {
        QFETCH(bool, yesIsDefault);
        QFETCH(Answer, answer);
        QFETCH(bool, result);
        QFETCH(QString, button);

        ModalAnswers answers({answer});
        // ShowQuestion gives the answer as a bool, compared with the row's expected result.
        QCOMPARE(ShowQuestion("Vyřadit video ?", "Video bude vyřazeno", yesIsDefault), result);
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown().at(0).button, button);
    }

    // Ok is the default and the cancel button: Enter and Esc close both windows.
    void okWindowsClose_data()
    {
        QTest::addColumn<bool>("warning");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::newRow("information, Enter") << false << int(Qt::Key_Return) << "ButtonOk";
        QTest::newRow("information, Esc") << false << int(Qt::Key_Escape) << "";
        QTest::newRow("warning, Enter") << true << int(Qt::Key_Return) << "ButtonOk";
        QTest::newRow("warning, Esc") << true << int(Qt::Key_Escape) << "";
    }
    void okWindowsClose()
    {
        QFETCH(bool, warning);
        QFETCH(int, key);
        QFETCH(QString, button);

        bool closedByKey = false;
        // The answer sends the key to the focused widget and records whether that key alone hid
        // the window, before any answer could close it. It then returns the result the key left.
        ModalAnswers answers({[&](QDialog *d) {
            QTest::keyClick(d->focusWidget(), Qt::Key(key));
            closedByKey = !d->isVisible();
            return d->result();
        }});
        if (warning)
            ShowWarning(false, "Chyba", "Něco se nepovedlo");
        else
            ShowInformation("Hotovo", "Vše proběhlo");
        QVERIFY(closedByKey);
        // Enter records ButtonOk as the closing button; Esc closes the window with no button
        // recorded.
        QCOMPARE(answers.shown().at(0).button, button);
    }

    // Two-line texts joined by a carriage return (alone or before a line feed) show on
    // two lines.
    void lineBreaks_data()
    {
        QTest::addColumn<QString>("joined");
        QTest::newRow("cr") << QStringLiteral("první,\rdruhý");
        QTest::newRow("cr lf") << QStringLiteral("první,\r\ndruhý");
        QTest::newRow("lf") << QStringLiteral("první,\ndruhý");
    }
    void lineBreaks()
    {
        QFETCH(QString, joined);
        // Each of the three joins must come out as a single line feed, in both the heading and the
        // detail.
        ModalAnswers answers({ClickButton("ButtonOk")});
        ShowWarning(false, joined, joined);
        QCOMPARE(answers.shown().at(0).text, QStringLiteral("první,\ndruhý"));
        QCOMPARE(answers.shown().at(0).detail, QStringLiteral("první,\ndruhý"));
    }

    // A warning that comes while the clerk types or scans ignores the keys of its first
    // 300 ms (a scanned code's Enter, a space, Esc): they leave it open, and Enter after that
    // closes it. The program's clock is the test's, so that a busy machine does not matter.
    void warningIgnoresTheKeysOfItsFirstMoment()
    {
        // The clock is pinned to a fixed moment and each press moves it to its own offset, so the
        // elapsed time is what the test sets and not real time.
        QDateTime now(QDate(2026, 12, 12), QTime(9, 0));
        SetClock([&now] { return now; });
        // The guard restores the real clock even when a check below fails and returns early.
        const auto realClock = qScopeGuard([] { SetClock({}); });
        QStringList seen;
        const auto press = [&](Qt::Key key, int atMs) {
            now = QDateTime(QDate(2026, 12, 12), QTime(9, 0)).addMSecs(atMs);
            // Every key goes to the shown warning's Ok button, the widget a typed or scanned key
            // would reach.
            QTest::keyClick(FormWarning->ButtonOk, key);
            // FormWarning is checked for null because a closed warning may already be gone.
            seen << QStringLiteral("%1 at %2 ms: %3").arg(QKeySequence(key).toString()).arg(atMs)
                        .arg(FormWarning && FormWarning->isVisible() ? "open" : "closed");
        };
        // The presses are queued because ShowWarning below blocks in its modal loop, with no
        // answerer installed. The zero timer fires inside that loop, once the warning is on
        // screen.
        QTimer::singleShot(0, [&] {
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape})
                press(key, 0);
            // KeysIgnoredMs - 1 is the last moment still ignored. The expected list shows it as
            // 299 ms, and KeysIgnoredMs itself as 300 ms, where Return closes the window.
            press(Qt::Key_Return, TFormWarning::KeysIgnoredMs - 1);
            press(Qt::Key_Return, TFormWarning::KeysIgnoredMs);
        });
        // A guard: a warning that stayed open would otherwise hold the test.
        QTimer::singleShot(10000, [] {
            // Rejecting ends the modal loop so that ShowWarning returns and the comparison reports
            // what was seen.
            if (FormWarning)
                FormWarning->reject();
        });
        ShowWarning(false, QStringLiteral("Spojení s databází bylo přerušeno..."), QStringLiteral("Server spojení ukončil"));
        QCOMPARE(seen, QStringList({"Return at 0 ms: open", "Space at 0 ms: open", "Esc at 0 ms: open",
                                    "Return at 299 ms: open", "Return at 300 ms: closed"}));
    }

    void warningOnSuccessShowsNothing()
    {
        // FormWarning is compared before and after the call to show that a success flag neither
        // creates nor replaces the warning window.
        const QPointer<TFormWarning> before = FormWarning;
        ModalAnswers answers; // any window would fail the test
        ShowWarning(true, "Transakce selhala", "Změny nebyly uloženy");
        QVERIFY(answers.shown().isEmpty());
        QCOMPARE(FormWarning.data(), before.data());
    }

    void selfClosingInformation()
    {
        QWidget caller;
        caller.setWindowTitle("caller");
        auto *layout = new QVBoxLayout(&caller);
        auto *other = new QLineEdit(&caller);
        auto *edit = new QLineEdit(&caller);
        layout->addWidget(other);
        layout->addWidget(edit);
        caller.show();
        caller.activateWindow();
        other->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&caller));

        ModalAnswers answers; // nothing modal may come
        // With true the call returns at once: the record below is not modal. Here other has the
        // focus before the call, so the focus landing on edit afterwards comes from the last
        // argument.
        ShowInformation("Video nenalezeno", "Zadejte jiný titul", true, edit);

        // It returned at once, is shown beside the work and the caller's control has the focus.
        QPointer<TFormInformation> form = FormInformation;
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown().at(0).caption, QStringLiteral(" Informace"));
        QCOMPARE(answers.shown().at(0).text, QStringLiteral("Video nenalezeno"));
        QVERIFY(!answers.shown().at(0).modal);
        // QTRY_COMPARE waits because the focus moves through the event loop and not within the
        // call.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(form->Timer->interval(), 2000);
        QVERIFY(form->Timer->isActive());

        // The icon blinks.
        const bool hidden = form->Image->isHidden();
        // Polls, up to QTRY_COMPARE's default timeout, until the image's visibility has flipped at
        // least once.
        QTRY_COMPARE(form->Image->isHidden(), !hidden);

        // Ok only hides it; its timer still destroys it.
        form->ButtonOk->click();
        QVERIFY(form);
        QVERIFY(!form->isVisible());
        // The 2000 ms timer destroys the hidden window, and the QPointer turning null shows the
        // deletion. The 5000 ms limit leaves room above the timer's interval.
        QTRY_VERIFY_WITH_TIMEOUT(form.isNull(), 5000);
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    void severalSelfClosingWindows()
    {
        ModalAnswers answers;
        ShowInformation("První", "", true);
        // FormInformation points at the newest window, so each window is captured right after its
        // own call.
        QPointer<TFormInformation> first = FormInformation;
        ShowInformation("Druhá", "", true);
        QPointer<TFormInformation> second = FormInformation;
        QVERIFY(first && second && first != second);
        QVERIFY(first->isVisible() && second->isVisible());
        // Both windows end on their own timers; the second call did not take over or cancel the
        // first.
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull() && second.isNull(), 5000);
    }

    void progress()
    {
        ModalAnswers answers;
        ShowProgress("Reindexace databáze");
        QPointer<TFormProgress> form = FormProgress;
        QVERIFY(form && form->isVisible());
        // The window has a caption with a leading space, fixed texts, a fixed 340 × 93 size and no
        // buttons at all, so nothing in it can end the wait.
        QCOMPARE(form->windowTitle(), QStringLiteral(" Čekejte"));
        QCOMPARE(form->LabelInformation->text(), QStringLiteral("Čekejte prosím..."));
        QCOMPARE(form->LabelSpecification->text(), QStringLiteral("Reindexace databáze"));
        QCOMPARE(form->size(), QSize(340, 93));
        QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(form->findChildren<QPushButton *>().isEmpty());
        QCOMPARE(answers.shown().size(), 1);

        // Neither Esc nor the close box ends it while the work runs.
        QTest::keyClick(form, Qt::Key_Escape);
        // close() returning false means the window refused the close request.
        QVERIFY(!form->close());
        QVERIFY(form && form->isVisible());

        // Nested: the same window takes the inner text and stays until the outer end.
        ShowProgress("Zkracování transakčního logu");
        // The inner call reuses the open window and only replaces its detail.
        QCOMPARE(FormProgress.data(), form.data());
        QCOMPARE(form->LabelSpecification->text(), QStringLiteral("Zkracování transakčního logu"));
        HideProgress();
        QVERIFY(form && form->isVisible());
        // The second HideProgress matches the first ShowProgress, and only then is the window
        // destroyed.
        HideProgress();
        QVERIFY(form.isNull());

        // Once more is harmless, and a fresh pair works again.
        HideProgress();
        ShowProgress("Znovu");
        QVERIFY(FormProgress && FormProgress->isVisible());
        HideProgress();
        QVERIFY(FormProgress.isNull());
    }

    void seamAnswersAnyDialog()
    {
        QDialog dialog;
        dialog.setWindowTitle(" Nový zákazník");
        auto *edit = new QLineEdit(&dialog);
        edit->setObjectName("EditName");
        auto *ok = new QPushButton("Ok", &dialog);
        ok->setObjectName("ButtonOk");
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        bool shownWhileAnswered = false;

        // ExecModal routes any QDialog through the installed answerer, not only the program's
        // message windows.
        ModalAnswers answers({Fill(
            [&](QDialog *d) {
                shownWhileAnswered = d->isVisible();
                d->findChild<QLineEdit *>("EditName")->setText("Novák");
            },
            ClickButton("ButtonOk"))});
        // The dialog's own Ok handler accepts it, so ExecModal returns Accepted.
        QCOMPARE(ExecModal(&dialog), int(QDialog::Accepted));
        QVERIFY(shownWhileAnswered);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(edit->text(), QStringLiteral("Novák"));
        QCOMPARE(answers.shown().at(0).caption, QStringLiteral(" Nový zákazník"));
        QCOMPARE(answers.shown().at(0).button, QStringLiteral("ButtonOk"));

        // An answer that only returns a code closes the dialog with it.
        answers.add([](QDialog *) { return 7; });
        QCOMPARE(ExecModal(&dialog), 7);
        QVERIFY(!dialog.isVisible());
        // The dialog keeps the returned code as its result after closing.
        QCOMPARE(dialog.result(), 7);
    }

    void withoutAnswererRunsModally()
    {
        // No answerer is installed here, which shows that the earlier tests' ModalAnswers removed
        // theirs on leaving scope.
        QCOMPARE(InstalledModalAnswerer(), nullptr);
        QDialog dialog;
        // The zero timer fires inside the dialog's own loop started by ExecModal, and done(3) ends
        // that loop with the code.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(3); });
        QCOMPARE(ExecModal(&dialog), 3);
    }

    void nestedAnswerersRestore()
    {
        ModalAnswers outer({Accept()});
        {
            ModalAnswers inner({Reject()});
            QVERIFY(!ShowQuestion("Vnitřní", ""));
        }
        // Leaving the inner scope reinstalls the outer answerer in its place.
        QCOMPARE(InstalledModalAnswerer(), &outer);
        QVERIFY(ShowQuestion("Vnější", ""));
        // The outer answerer recorded only the window it answered itself, not the inner one.
        QCOMPARE(outer.shown().size(), 1);
        QCOMPARE(outer.shown().at(0).text, QStringLiteral("Vnější"));
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
