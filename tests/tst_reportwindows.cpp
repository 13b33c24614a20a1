/*
 * Drives the report preview window and its print dialog as a clerk would: paging by keys and
 * buttons, the page and zoom boxes, saving, opening and exporting page files, closing, pages shown
 * while they are still being made, and printing to PDF files collected by PdfPrints. PagedReport
 * makes a report whose every page prints "Strana n", so PrintedPages can read back from a PDF
 * which pages were printed and in what order. Open shows the preview for prepared pages and waits
 * for it to become active. The tests then act on its controls and answer its modal dialogs through
 * ModalAnswers. initTestCase points the temporary folder at the test's own folder and empties the
 * printer list, and cleanup deletes every preview left open and checks that no page file remains
 * in that folder.
 */
#include "core/UValmedo.h"
#include "core/controls/IntegerComboBox.h"
#include "core/controls/IntegerEdit.h"
#include "core/controls/PrinterComboBox.h"
#include "core/database/MemoryTable.h"
#include "reports/QrpFile.h"
#include "reports/ReportPrinting.h"
#include "reports/Report.h"
#include "reports/UPreview.h"
#include "reports/UPrint.h"
#include "reports/layouts/UQRViewVideoA4.h"
#include "support/LoggedInDesk.h"
#include "support/ModalAnswers.h"
#include "support/PdfOutput.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>

namespace {

// A report of `pages` pages, each saying its number.
struct PagedReport {
    // The report the tests prepare and preview. Its title becomes the preview's window title and
    // the name proposed for saved files.
    Report report;
    // A column header prints "Strana " and the page number on each page, and a loop band 1000
    // pixels high is printed `pages` times. The tests expect this to give exactly `pages` pages,
    // as "Stránka 1/3" for three shows.
    explicit PagedReport(int pages, const QString &title = QStringLiteral("0000000000042"))
    {
        report.title = title;
        auto *number = report.addBand(BandType::ColumnHeader, 20)->add<ReportSysData>(SysData::PageNumber, 0, 0);
        number->prefix = QStringLiteral("Strana ");
        ReportBand *body = report.addBand(BandType::Loop, 1000);
        body->printCount = pages;
    }
    PreparedReport *prepared() { return report.prepare(); }
};

TFormPreview *Open(PreparedReport *pages)
{
    // The preview interface's result is cast straight to TFormPreview. A preview that does not
    // become active only warns here, so the key checks that follow fail on their own checks.
    auto *form = static_cast<TFormPreview *>(TCustomQRPreviewInterface().Show(pages));
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form))
        qWarning("The preview did not become active");
    return form;
}

QString Status(TFormPreview *form)
{
    return form->StatusBar->currentMessage();
}

// The enabled state of the paging buttons in the order First, Prev, Next, Last.
QList<bool> PageButtons(TFormPreview *form)
{
    return {form->BitBtnFirst->isEnabled(), form->BitBtnPrev->isEnabled(), form->BitBtnNext->isEnabled(),
            form->BitBtnLast->isEnabled()};
}

// "1,2,3": the number each printed page carries.
QString PrintedPages(const QString &pdf)
{
    QStringList numbers;
    // Each PDF page's text, trimmed, is "Strana n", and its second space-separated part is n. For
    // example, "Strana 3" gives "3".
    for (const QString &page : PdfPageTexts(pdf))
        numbers << page.trimmed().section(u' ', 1, 1);
    return numbers.join(u',');
}

QStringList TempQrpFiles()
{
    // Files whose names begin with "qrp" in the temporary folder, which initTestCase made the
    // test's own.
    return QDir(QDir::tempPath()).entryList({QStringLiteral("qrp*")}, QDir::Files);
}

Answer PrintDialog(std::function<void(TFormPrint *)> fill, const QString &button = QStringLiteral("ButtonOk"))
{
    // Runs fill on the print dialog, then clicks button (ButtonOk unless another is named).
    // qobject_cast gives null if the dialog shown is not a TFormPrint.
    return Fill([fill](QDialog *dialog) { fill(qobject_cast<TFormPrint *>(dialog)); }, ClickButton(button));
}

} // namespace

class TestReportWindows : public QObject {
    Q_OBJECT
private:
    // The folder used as the temporary folder for every test in the class.
    QTemporaryDir m_temp;

private slots:
    void initTestCase()
    {
        // The print dialog's page files go to a folder this test watches.
        QVERIFY(m_temp.isValid());
        // QDir::tempPath follows TMPDIR. The check compares canonical paths, because the path it
        // returns may differ in form from the one set.
        qputenv("TMPDIR", m_temp.path().toLocal8Bit());
        QCOMPARE(QDir::tempPath(), QDir(m_temp.path()).canonicalPath());
        // Every test starts with no printers listed. Tests that list their own set the empty list
        // back when they are done.
        SetPrinterEnumeration([] { return QList<PrinterRecord>(); });
    }
    void cleanup()
    {
        // Held by QPointer, so a preview already destroyed while another is deleted reads as null
        // by its turn, and deleting null does nothing.
        QList<QPointer<TFormPreview>> previews;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<TFormPreview *>(w))
                previews << preview;
        qDeleteAll(previews);
        // No test may leave a page file behind.
        QVERIFY(TempQrpFiles().isEmpty());
    }

    void onePageReport()
    {
        PagedReport one(1);
        TFormPreview *form = Open(one.prepared());
        QCOMPARE(form->windowTitle(), QString("0000000000042"));
        // With one page, all four paging buttons are off and the zoom is 100 in both the preview
        // and its box.
        QCOMPARE(PageButtons(form), (QList<bool>{false, false, false, false}));
        QCOMPARE(Status(form), QString("Stránka 1/1"));
        QCOMPARE(form->QRPreview->Zoom(), 100);
        QCOMPARE(form->IntegerComboBoxZoom->Value(), 100);
        QVERIFY(form->isModal());
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    // The keys page through the report from whatever control has the focus.
    void pagingKeys()
    {
        PagedReport three(3);
        TFormPreview *form = Open(three.prepared());
        QCOMPARE(PageButtons(form), (QList<bool>{false, false, true, true}));
        // Each step focuses a control, presses a key and expects a page. PageDown on the last page
        // stays on 3, PageUp on the first stays on 1, Ctrl+Home goes to the first page and
        // Ctrl+End to the last.
        const QList<std::tuple<QWidget *, QKeyCombination, int>> steps = {
            {form->IntegerEditGotoPage, Qt::Key_PageDown, 2},
            {form->IntegerComboBoxZoom->Edit(), Qt::Key_PageDown, 3},
            {form->QRPreview, Qt::Key_PageDown, 3},
            {form->BitBtnPrint, Qt::Key_PageUp, 2},
            {form->IntegerEditGotoPage, Qt::CTRL | Qt::Key_Home, 1},
            {form->QRPreview, Qt::Key_PageUp, 1},
            {form->IntegerComboBoxZoom->Edit(), Qt::CTRL | Qt::Key_End, 3},
        };
        for (const auto &[control, key, page] : steps) {
            control->setFocus();
            QTest::keyClick(control, key.key(), key.keyboardModifiers());
            QCOMPARE(form->QRPreview->PageNumber(), page);
            QCOMPARE(Status(form), QStringLiteral("Stránka %1/3").arg(page));
        }
        // On the last page only First and Prev are on. One step back to page 2 turns all four on.
        QCOMPARE(PageButtons(form), (QList<bool>{true, true, false, false}));
        form->BitBtnPrev->click();
        QCOMPARE(PageButtons(form), (QList<bool>{true, true, true, true}));
        form->BitBtnFirst->click();
        QCOMPARE(form->QRPreview->PageNumber(), 1);
    }

    // Enter and the keypad's Enter press the focused button as Space does: the paging
    // buttons page, "Tisk..." opens the print dialog, "Zavřít" closes the window.
    void enterPressesFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        // The key is stored as an int with its modifier combined, so the keypad's Enter stays
        // apart from Return.
        QTest::newRow("keypad Enter") << (Qt::KeypadModifier | Qt::Key_Enter).toCombined();
    }
    void enterPressesFocusedButton()
    {
        QFETCH(int, key);
        const QKeyCombination enter = QKeyCombination::fromCombined(key);
        PagedReport three(3);
        // QPointer lets the check after closing treat a deleted window as closed.
        QPointer<TFormPreview> form = Open(three.prepared());
        const auto press = [&](QPushButton *button) {
            button->setFocus();
            QTest::keyClick(button, enter.key(), enter.keyboardModifiers());
        };
        // Next goes from 1 to 2, Last to 3, Prev back to 2 and First to 1.
        for (const auto &[button, page] : {std::pair(form->BitBtnNext, 2), std::pair(form->BitBtnLast, 3),
                                           std::pair(form->BitBtnPrev, 2), std::pair(form->BitBtnFirst, 1)}) {
            press(button);
            QCOMPARE(form->QRPreview->PageNumber(), page);
        }
        {
            // The print dialog opened by Enter is rejected, and only its class name is checked.
            ModalAnswers answers({Reject()});
            press(form->BitBtnPrintSetup);
            QCOMPARE(ModalWindows(answers).value(0).className, QStringLiteral("TFormPrint"));
        }
        press(form->BitBtnClose);
        // QTRY waits for the close to finish. The window may be deleted or only hidden.
        QTRY_VERIFY(!form || !form->isVisible());
    }

    void pageBox()
    {
        PagedReport three(3);
        TFormPreview *form = Open(three.prepared());
        TIntegerEdit *box = form->IntegerEditGotoPage;
        box->setFocus();
        // Selects the whole box before typing, so each text replaces what was there, then confirms
        // with Return.
        auto type = [&](const QString &keys) {
            box->selectAll();
            QTest::keyClicks(box, keys);
            QTest::keyClick(box, Qt::Key_Return);
        };
        type("2");
        QCOMPARE(form->QRPreview->PageNumber(), 2);
        // A number outside the report leaves the page and writes it back into the box.
        for (const QString &outside : {QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("9999")}) {
            type(outside);
            QCOMPARE(form->QRPreview->PageNumber(), 2);
            QCOMPARE(box->text(), QString("2"));
            // The page written back is also selected, so the next typing replaces it.
            QCOMPARE(box->selectedText(), QString("2"));
        }
        QCOMPARE(Status(form), QString("Stránka 2/3"));
    }

    // With the whole text selected, the boxes refuse what would leave their lower bound
    // of 1: an empty text and a 0.
    void boxBounds_data()
    {
        QTest::addColumn<bool>("zoomBox");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        // A 0 or an emptied box puts back 1 in the page box and 100 in the zoom box, while 3 and 5
        // are taken as typed.
        QTest::newRow("page 0") << false << int(Qt::Key_0) << "1";
        QTest::newRow("page emptied") << false << int(Qt::Key_Backspace) << "1";
        QTest::newRow("page deleted") << false << int(Qt::Key_Delete) << "1";
        QTest::newRow("page 3") << false << int(Qt::Key_3) << "3";
        QTest::newRow("zoom 0") << true << int(Qt::Key_0) << "100";
        QTest::newRow("zoom emptied") << true << int(Qt::Key_Backspace) << "100";
        QTest::newRow("zoom 5") << true << int(Qt::Key_5) << "5";
    }
    void boxBounds()
    {
        QFETCH(bool, zoomBox);
        QFETCH(int, key);
        QFETCH(QString, text);
        PagedReport three(3);
        TFormPreview *form = Open(three.prepared());
        // The zoom box's editor is used as a line edit, so both boxes take the same keys.
        QLineEdit *box = zoomBox ? static_cast<QLineEdit *>(form->IntegerComboBoxZoom->Edit())
                                 : form->IntegerEditGotoPage;
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key(key));
        QCOMPARE(box->text(), text);
    }

    void zoom()
    {
        PagedReport one(1);
        TFormPreview *form = Open(one.prepared());
        QWidget *page = form->QRPreview->widget();
        for (int i = 0; i < 10; ++i)
            QTest::mouseClick(page, Qt::RightButton);
        // 10 % less than 10 would be 0, which the page refuses.
        QCOMPARE(form->QRPreview->Zoom(), 10);
        // Two hundred left clicks end at 2000 and stay there, the largest zoom both the preview
        // and its box show.
        for (int i = 0; i < 200; ++i)
            QTest::mouseClick(page, Qt::LeftButton);
        QCOMPARE(form->QRPreview->Zoom(), 2000);
        QCOMPARE(form->IntegerComboBoxZoom->Value(), 2000);
        // At 2000 the page is 20 times the paper's width, rounded up, plus 20. For example, a
        // width of 793.75 would give 15875 + 20 = 15895.
        QCOMPARE(page->width(), qCeil(form->QRPrinter()->paperSize().width() * 20) + 20);

        // Fitting the height gives a zoom between 2 and 100, shown in the box too, and the page
        // then fits the viewport's height.
        form->BitBtnFitHeight->click();
        const int fit = form->QRPreview->Zoom();
        QVERIFY(fit > 2 && fit < 100);
        QCOMPARE(form->IntegerComboBoxZoom->Value(), fit);
        QVERIFY(page->height() <= form->QRPreview->maximumViewportSize().height());
        // Here fitting the width gives a larger zoom than fitting the height, and the page then
        // fits the viewport's width.
        form->BitBtnFitWidth->click();
        QVERIFY(form->QRPreview->Zoom() > fit);
        QVERIFY(page->width() <= form->QRPreview->viewport()->width());

        form->IntegerComboBoxZoom->Edit()->setFocus();
        form->IntegerComboBoxZoom->Edit()->selectAll();
        // A typed 150 is taken on Return.
        QTest::keyClicks(form->IntegerComboBoxZoom->Edit(), "150");
        QTest::keyClick(form->IntegerComboBoxZoom->Edit(), Qt::Key_Return);
        QCOMPARE(form->QRPreview->Zoom(), 150);
        form->IntegerComboBoxZoom->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to act as the
        // clerk's choice. The second item is 50.
        emit form->IntegerComboBoxZoom->activated(1);
        QCOMPARE(form->QRPreview->Zoom(), 50);
    }

    void saveOpenAndExport()
    {
        QTemporaryDir dir;
        PagedReport three(3);
        PreparedReport *pages = three.prepared();
        TFormPreview *form = Open(pages);

        FileDialogSeen seen;
        {
            // seen receives the name the save dialog proposed, the title plus ".qrp".
            ModalAnswers answers({ChooseFile(dir.filePath("kopie.qrp"), &seen)});
            form->BitBtnSave->click();
        }
        QCOMPARE(seen.proposed, QString("0000000000042.qrp"));
        const QByteArray saved = ReadBytes(dir.filePath("kopie.qrp"));
        // The saved copy holds all three pages.
        QCOMPARE(qFromLittleEndian<qint32>(saved.constData() + QrpPageCountOffset), 3);

        QVERIFY(WriteBytes(dir.filePath("Starsi.rtf"), "{\\rtf1}")); // to try the dialog's keys on
        {
            // The dialogs rename, delete and make nothing; files are chosen in them by keys.
            ModalAnswers answers({Fill([&seen](QDialog *d) {
                                           // The proposed name is read from the dialog before the
                                           // keys type "kopie" without an extension. The file is
                                           // found afterwards as kopie.rtf.
                                           seen.proposed = QFileInfo(qobject_cast<QFileDialog *>(d)->selectedFiles().value(0)).fileName();
                                       },
                                       ChooseFileByKeys(dir.filePath("kopie")))});
            form->BitBtnExport->click();
        }
        QCOMPARE(seen.proposed, QString("0000000000042.rtf"));
        // The export holds the last page's number.
        QVERIFY(ReadBytes(dir.filePath("kopie.rtf")).contains("Strana 3"));

        // A file of the program's own is refused before the question whether to replace it,
        // and stays as it was.
        QVERIFY(WriteBytes(dir.filePath("Valmedo4.ini"), "[Valmedo]\r\n"));
        for (QPushButton *button : {form->BitBtnSave, form->BitBtnExport}) {
            int questions = 0;
            // Each dialog is turned to the test's folder and the name is typed in. questions
            // counts the questions whether to replace a file, and the warning that follows, the
            // second dialog shown, is confirmed with OK.
            ModalAnswers answers({Fill([&dir](QDialog *d) { qobject_cast<QFileDialog *>(d)->setDirectory(dir.path()); },
                                       TypeFileName("Valmedo4.ini", &questions)),
                                  ClickButton("ButtonOk")});
            button->click();
            QCOMPARE(answers.shown().value(1).text, QString("Soubor nelze uložit..."));
            QCOMPARE(answers.shown().value(1).detail, QString("Valmedo4.ini je soubor programu Valmedo"));
            QCOMPARE(questions, 0);
        }
        // The program's file keeps its bytes.
        QCOMPARE(ReadBytes(dir.filePath("Valmedo4.ini")), QByteArray("[Valmedo]\r\n"));

        // A damaged file is refused with a message; the pages stay.
        WriteBytes(dir.filePath("bad.qrp"), saved.left(200));
        // The last page is shown first, so the status afterwards shows that the refused file left
        // the page as it was.
        form->BitBtnLast->click();
        {
            ModalAnswers answers({ChooseFile(dir.filePath("bad.qrp")), ClickButton("ButtonOk")});
            form->ButtonOpen->click();
            QCOMPARE(answers.shown().at(1).caption, QString(" Upozornění"));
            QCOMPARE(answers.shown().at(1).text, QString("Soubor nelze otevřít..."));
        }
        // The report's own pages still number three after the refusal.
        QCOMPARE(pages->pageCount(), 3);
        QCOMPARE(Status(form), QString("Stránka 3/3"));

        // Another report's file shows its own first page and page count.
        PagedReport other(2, QStringLiteral(" Tržby"));
        // Two pages under another title are saved straight to a file, without the preview.
        SaveQrpFile(dir.filePath("other.qrp"), *other.prepared());
        {
            ModalAnswers answers({ChooseFileByKeys(dir.filePath("other.qrp"))});
            form->ButtonOpen->click();
        }
        // After loading, the preview shows the first page of the loaded file and its count of 2,
        // with only Next and Last on.
        QCOMPARE(Status(form), QString("Stránka 1/2"));
        QCOMPARE(PageButtons(form), (QList<bool>{false, false, true, true}));
        QVERIFY(!pages->closePreviewNotice);
    }

    // Closing by Esc, "Zavřít" or the close box ends the caller's wait, and the main window
    // takes keys again; a failing close notice does not keep the window open.
    void closingLetsTheCallerGoOn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("Zavřít") << "Zavřít";
        QTest::newRow("close box") << "close box";
    }
    void closingLetsTheCallerGoOn()
    {
        QFETCH(QString, how);
        // A logged-in desk supplies the main window that must take keys again after the preview
        // closes.
        LoggedInDesk desk(Engine::SQLite);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        PagedReport two(2);
        QString seenOpen;
        // Runs once the preview's own loop is going, since preview() returns only when the window
        // closes. "1 1" records that the report counted its preview as open and the form was the
        // active modal window.
        QTimer::singleShot(0, [&] {
            TFormPreview *form = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<TFormPreview *>(w); f && f->isVisible())
                    form = f;
            QVERIFY(form);
            seenOpen = QStringLiteral("%1 %2").arg(two.report.previewOpen()).arg(QApplication::activeModalWidget() == form);
            // A close notice that throws must not keep the window open.
            form->QRPrinter()->closePreviewNotice = [] { throw std::runtime_error("notice"); };
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form));
            if (how == "Esc")
                QTest::keyClick(form->QRPreview, Qt::Key_Escape);
            else if (how == "Zavřít")
                form->BitBtnClose->click();
            else
                form->close();
        });
        // After 10 seconds any preview still open is closed, so a stuck close ends the wait and
        // the elapsed-time check fails.
        QTimer guard;
        guard.callOnTimeout([] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<TFormPreview *>(w))
                    w->close();
        });
        guard.start(10000);
        QElapsedTimer waited;
        waited.start();
        // Blocks until the preview is closed.
        two.report.preview();
        QVERIFY(waited.elapsed() < 10000);
        QCOMPARE(seenOpen, QString("1 1"));
        QVERIFY(!two.report.previewOpen());
        // The main window is enabled again and no modal window remains.
        QVERIFY(desk.window()->isEnabled());
        QVERIFY(!QApplication::activeModalWidget());
        desk.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(desk.window()));
    }

    // The preview opens before the pages are made, with the hour-glass until the first is
    // there; the page count grows as they come, and what works on the whole report waits
    // for the last page. Closing the window meanwhile stops the pages.
    void pagesShowWhileTheyAreMade_data()
    {
        // 0 leaves the window open until every page is made. 2 closes it once two pages are there.
        QTest::addColumn<int>("closeAt"); // pages made when the clerk closes; 0: left open
        QTest::newRow("left open") << 0;
        QTest::newRow("closed at the second page") << 2;
    }
    void pagesShowWhileTheyAreMade()
    {
        QFETCH(int, closeAt);
        constexpr int Pages = 40;
        PagedReport many(Pages);
        // Each page takes a while, so that the window answers between pages.
        many.report.bands().back()->beforePrint = [](bool &) { QThread::msleep(8); };
        struct Seen {
            int pages;
            bool complete, hourGlass, printable, modal;
            QString status;
        };
        QList<Seen> seen;
        QTimer sampler;
        // An interval of 0 runs the sampler whenever the event loop is idle, including while pages
        // are being made.
        sampler.setInterval(0);
        sampler.callOnTimeout([&] {
            TFormPreview *form = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<TFormPreview *>(w); f && f->isVisible())
                    form = f;
            if (!form)
                return;
            const PreparedReport *pages = form->QRPrinter();
            const QCursor *cursor = QApplication::overrideCursor();
            seen << Seen{pages->pageCount(), pages->complete, cursor && cursor->shape() == Qt::WaitCursor,
                         form->BitBtnPrint->isEnabled() && form->BitBtnSave->isEnabled(),
                         QApplication::activeModalWidget() == form, Status(form)};
            // The window is closed once the pages are complete, or once closeAt pages are there.
            if (pages->complete || (closeAt > 0 && pages->pageCount() >= closeAt))
                form->close();
        });
        sampler.start();
        many.report.preview();
        sampler.stop();
        QVERIFY(seen.size() >= 3);
        // The first sample comes before any page: hour-glass on, Print and Save off, and the
        // window already modal.
        QCOMPARE(seen.first().pages, 0);
        QVERIFY(seen.first().hourGlass);
        QVERIFY(!seen.first().printable);
        QVERIFY(seen.first().modal);
        bool growing = false;
        // From the first page on, the hour-glass is gone, Print and Save are on exactly when the
        // pages are complete, and the status stays on page 1 while the count grows.
        for (const Seen &s : seen.mid(1)) {
            QVERIFY(s.pages > 0);
            QVERIFY(!s.hourGlass);
            QCOMPARE(s.printable, s.complete);
            QCOMPARE(s.status, QStringLiteral("Stránka 1/%1").arg(s.pages));
            // At least one sample must fall between the first page and the last.
            growing = growing || (s.pages < Pages && !s.complete);
        }
        QVERIFY(growing);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!many.report.previewOpen());
        if (closeAt > 0) {
            // Closed early, the report stops short of 40 pages.
            QVERIFY(many.report.prepared()->pageCount() < Pages);
        } else {
            QVERIFY(seen.last().complete);
            QCOMPARE(seen.last().pages, Pages);
        }
    }

    // The lent-videos overview shows its progress window over the preview, painted with
    // the page being made, until its last page is made.
    void overviewShowsItsProgress()
    {
        // A table in memory with the fields the lent-videos overview reads, filled with 400 lines
        // so that its pages take a while to make.
        MemoryTable lines;
        for (const char *field : {"VIDEO", "ZAKAZNIK"})
            lines.addField(QString::fromLatin1(field), FieldKind::Int64);
        for (const char *field : {"TITUL", "NOSIC", "JMENO", "TELEFON", "ADRESA1"})
            lines.addField(QString::fromLatin1(field), FieldKind::Text);
        for (const char *field : {"PUJCENO", "VRATIT"})
            lines.addField(QString::fromLatin1(field), FieldKind::DateTime);
        lines.open();
        const QDateTime lent(QDate(2026, 3, 2), QTime(10, 15));
        for (int i = 1; i <= 400; ++i)
            lines.append({{"VIDEO", i}, {"ZAKAZNIK", 1000 + i}, {"TITUL", QStringLiteral("Titul č. %1").arg(i)},
                          {"NOSIC", "DVD"}, {"JMENO", "Novák"}, {"TELEFON", "603123456"}, {"ADRESA1", "Brno"},
                          {"PUJCENO", lent}, {"VRATIT", lent.addDays(1)}});
        struct Seen {
            bool complete, progress;
            QString text;
        };
        QList<Seen> seen;
        int paints = 0;
        // Counts paint events of any object named LabelProgress. It returns false, so the events
        // still reach the label.
        struct PaintCounter : QObject {
            int &count;
            explicit PaintCounter(int &count) : count(count) {}
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && watched->objectName() == "LabelProgress")
                    ++count;
                return false;
            }
        } counter(paints);
        // Installed on the application so that it sees the progress window's label as well.
        qApp->installEventFilter(&counter);
        QTimer sampler;
        sampler.setInterval(0);
        sampler.callOnTimeout([&] {
            TFormPreview *form = nullptr;
            QWidget *progress = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *f = qobject_cast<TFormPreview *>(w); f && f->isVisible())
                    form = f;
                // The progress window is found by its object name among the top-level windows.
                if (w->objectName() == "QRProgressForm" && w->isVisible())
                    progress = w;
            }
            if (!form)
                return;
            auto *label = progress ? progress->findChild<QLabel *>("LabelProgress") : nullptr;
            seen << Seen{form->QRPrinter()->complete, progress != nullptr, label ? label->text() : QString()};
            if (form->QRPrinter()->complete)
                form->close();
        });
        sampler.start();
        // Blocks until the sampler closes the preview once the pages are complete.
        PrintLentVideos(lines, QStringLiteral(" Vypůjčená videa"));
        sampler.stop();
        qApp->removeEventFilter(&counter);
        QVERIFY(!seen.isEmpty());
        // The progress window is there at the first sample with "Připravuje se stránka ...", its
        // label has been painted, and it shows exactly while the pages are not yet complete.
        QVERIFY(seen.first().progress);
        QVERIFY(seen.first().text.startsWith("Připravuje se stránka "));
        QVERIFY(paints > 0);
        for (const Seen &s : seen)
            QCOMPARE(s.progress, !s.complete);
        QVERIFY(seen.last().complete);
    }

    // A long print shows the hour-glass and keeps the window answering its painting, while
    // the window stays until it ends.
    void printingShowsTheHourGlass()
    {
        QTemporaryDir dir;
        // Prints made meanwhile go as PDF files into dir, where the checks read them.
        PdfPrints prints(dir.path());
        PagedReport many(30);
        TFormPreview *form = Open(many.prepared());
        bool printing = false;
        QList<bool> hourGlass;
        QTimer sampler;
        sampler.setInterval(0);
        // Samples only while the print click is running. Each sample records the cursor and asks
        // the window to close, which the window must not do before the print ends.
        sampler.callOnTimeout([&] {
            if (!printing)
                return;
            const QCursor *cursor = QApplication::overrideCursor();
            hourGlass << (cursor && cursor->shape() == Qt::WaitCursor);
            form->close();
        });
        sampler.start();
        printing = true;
        form->BitBtnPrint->click();
        printing = false;
        sampler.stop();
        QVERIFY(!hourGlass.isEmpty());
        QVERIFY(!hourGlass.contains(false));
        // The window is still open after the print, and the hour-glass is gone.
        QVERIFY(form->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        // Thirty page numbers mean 29 commas.
        QCOMPARE(PrintedPages(prints.lastFile()).count(u',') + 1, 30);
    }

    void printButtonPrintsAllPagesOnce()
    {
        QTemporaryDir dir;
        PdfPrints prints(dir.path());
        PagedReport three(3);
        // The printer named by the report is the one the print button uses.
        three.report.printerName = QStringLiteral("Laser");
        TFormPreview *form = Open(three.prepared());
        form->BitBtnPrint->click();
        QCOMPARE(prints.files().size(), 1);
        QCOMPARE(PrintedPages(prints.lastFile()), QString("1,2,3"));
        QCOMPARE(prints.printerNames(), QStringList{"Laser"});
        QProcess info;
        info.start("pdfinfo", {prints.lastFile()});
        QVERIFY(info.waitForFinished());
        // pdfinfo reports the report's title as the PDF's title.
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Title: +0000000000042")));
    }

    // The pages and copies asked for are printed in order, in one job, straight from the
    // report's pages (the preview holds its own all the while); an empty selection prints
    // nothing; no page file is made.
    void printDialog_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("printed");
        // A from of 0 leaves the page numbers untouched. From 4 to 9 prints pages 4 and 5, while 4
        // to 2 and 7 to 9 select nothing.
        QTest::newRow("Ok untouched") << 0 << 0 << 1 << "1,2,3,4,5";
        QTest::newRow("all pages twice") << 0 << 0 << 2 << "1,2,3,4,5,1,2,3,4,5";
        QTest::newRow("pages 2 to 3, three copies") << 2 << 3 << 3 << "2,3,2,3,2,3";
        QTest::newRow("one page") << 5 << 5 << 1 << "5";
        QTest::newRow("to beyond the last") << 4 << 9 << 2 << "4,5,4,5";
        QTest::newRow("first after last") << 4 << 2 << 1 << "";
        QTest::newRow("beyond the report") << 7 << 9 << 1 << "";
    }
    void printDialog()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, copies);
        QFETCH(QString, printed);
        QTemporaryDir dir;
        PdfPrints prints(dir.path());
        PagedReport five(5);
        TFormPreview *form = Open(five.prepared());
        // The preview moves to page 2, and the status at the end shows it stayed there through the
        // print.
        form->BitBtnNext->click();
        // While the selection prints the preview's report keeps its pages.
        QList<int> heldWhilePrinting;
        QTimer sampler;
        sampler.setInterval(0);
        // Records the preview's page count whenever the loop is idle during the print.
        sampler.callOnTimeout([&] { heldWhilePrinting << form->QRPrinter()->pageCount(); });
        sampler.start();
        bool allPagesChosen = false;
        ModalAnswers answers({PrintDialog([&](TFormPrint *dialog) {
            // The dialog opens on all pages, 1 to 5, with 5 as the highest page it allows.
            QCOMPARE(dialog->windowTitle(), QString("  Tisk"));
            QCOMPARE(dialog->RxSpinEditFrom->value(), 1);
            QCOMPARE(dialog->RxSpinEditTo->value(), 5);
            QCOMPARE(dialog->RxSpinEditTo->maximum(), 5);
            allPagesChosen = dialog->RadioButtonAllPages->isChecked();
            if (from > 0) {
                // Changing a page number chooses "Stránky".
                dialog->RxSpinEditTo->setMaximum(9999);
                dialog->RxSpinEditFrom->setValue(from);
                dialog->RxSpinEditTo->setValue(to);
                QVERIFY(dialog->RadioButtonPages->isChecked());
            }
            dialog->RxSpinEditCopy->setValue(copies);
        })});
        form->BitBtnPrintSetup->click();
        QVERIFY(allPagesChosen);
        // An empty selection prints no file and shows "Není co tisknout..." as information.
        if (printed.isEmpty()) {
            QVERIFY(prints.files().isEmpty());
            QCOMPARE(answers.shown().last().className, QString("TFormInformation"));
            QCOMPARE(answers.shown().last().text, QString("Není co tisknout..."));
        } else {
            QCOMPARE(prints.files().size(), 1);
            QCOMPARE(PrintedPages(prints.lastFile()), printed);
            QVERIFY(!heldWhilePrinting.isEmpty());
            // Every sample taken during the print saw the preview's five pages.
            QCOMPARE(QSet<int>(heldWhilePrinting.cbegin(), heldWhilePrinting.cend()), QSet<int>{5});
        }
        sampler.stop();
        QVERIFY(TempQrpFiles().isEmpty());
        // The preview's report keeps its five pages and the page shown.
        QCOMPARE(form->QRPrinter()->pageCount(), 5);
        QCOMPARE(Status(form), QString("Stránka 2/5"));
    }

    void printDialogOfOnePageAndCancel()
    {
        QTemporaryDir dir;
        PdfPrints prints(dir.path());
        PagedReport one(1);
        TFormPreview *form = Open(one.prepared());
        ModalAnswers answers({PrintDialog(
            [](TFormPrint *dialog) {
                QCOMPARE(dialog->RxSpinEditFrom->value(), 1);
                QCOMPARE(dialog->RxSpinEditTo->value(), 1);
                QCOMPARE(dialog->RxSpinEditTo->maximum(), 1);
                QVERIFY(dialog->RadioButtonAllPages->isChecked());
            },
            "ButtonCancel")});
        form->BitBtnPrintSetup->click();
        QVERIFY(prints.files().isEmpty());
        QVERIFY(prints.printerNames().isEmpty());
    }

    // The printer is chosen by its name; the one chosen is kept for the printer button.
    void printerChosenByName()
    {
        // Three printers are listed, with Laser as the default.
        SetPrinterEnumeration([] {
            PrinterRecord a, b, c;
            a.printerName = "Jehličková";
            b.printerName = "Laser";
            b.isDefault = true;
            c.printerName = "Štítky";
            return QList<PrinterRecord>{a, b, c};
        });
        QTemporaryDir dir;
        PdfPrints prints(dir.path());
        PagedReport two(2);
        // The dialog must open on the report's Štítky rather than on the default.
        two.report.printerName = "Štítky";
        TFormPreview *form = Open(two.prepared());
        QString opened;
        ModalAnswers answers({PrintDialog([&](TFormPrint *dialog) {
            opened = dialog->PrinterComboBox->PrinterName();
            // Jehličková chosen in the dialog is used for that print and then again by the print
            // button.
            QVERIFY(dialog->PrinterComboBox->SetPrinterName("Jehličková"));
        })});
        form->BitBtnPrintSetup->click();
        form->BitBtnPrint->click();
        // The empty printer list is set back for the tests after this one.
        SetPrinterEnumeration([] { return QList<PrinterRecord>(); });
        QCOMPARE(opened, QString("Štítky"));
        QCOMPARE(prints.printerNames(), (QStringList{"Jehličková", "Jehličková"}));
        QCOMPARE(prints.files().size(), 2);
    }

    // The PDF printer listed after the system's printers writes the pages to the file the
    // clerk names (the report's name proposed); cancelling that dialog prints nothing.
    void printToPdfFile()
    {
        SetPrinterEnumeration(nullptr);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("Strany.pdf");
        // A file already in the folder for the dialog's keys to move over.
        QVERIFY(WriteBytes(dir.filePath("Starsi.pdf"), "%PDF")); // to try the dialog's keys on
        PagedReport three(3);
        TFormPreview *form = Open(three.prepared());
        FileDialogSeen seen;
        {
            ModalAnswers answers({PrintDialog([](TFormPrint *dialog) {
                                      QVERIFY(dialog->PrinterComboBox->SetPrinterName(PdfPrinterName()));
                                  }),
                                  Fill(
                                      [&seen](QDialog *d) {
                                          seen.title = d->windowTitle();
                                          seen.proposed = QFileInfo(qobject_cast<QFileDialog *>(d)->selectedFiles().value(0)).fileName();
                                      },
                                      ChooseFileByKeys(pdf))});
            form->BitBtnPrintSetup->click();
            // Two dialogs are shown: the print dialog and the PDF file dialog.
            QCOMPARE(answers.shown().size(), 2);
        }
        QCOMPARE(seen.title, QString("Tisk do souboru PDF"));
        // The name proposed is the window title without its spaces, plus ".pdf".
        QCOMPARE(seen.proposed, form->windowTitle().trimmed() + ".pdf");
        QCOMPARE(PdfPageTexts(pdf).size(), 3);
        // Removed, so the check after the next print shows that nothing was written again.
        QFile::remove(pdf);
        {
            ModalAnswers answers({Reject()});
            // The print button uses the PDF printer kept from the dialog, so the file dialog opens
            // again. It is rejected, so nothing is written.
            form->BitBtnPrint->click(); // the preview keeps the printer chosen
            QCOMPARE(answers.shown().size(), 1);
        }
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(TempQrpFiles().isEmpty());
        SetPrinterEnumeration([] { return QList<PrinterRecord>(); });
    }

    // A printer that cannot print is reported, and the page files still go.
    void failedPrintIsReported()
    {
        // Every print goes to a printer whose name does not exist.
        SetReportPrinterFactory([](const QString &) {
            auto printer = std::make_unique<QPrinter>();
            printer->setPrinterName("Neexistující tiskárna");
            return printer;
        });
        PagedReport two(2);
        TFormPreview *form = Open(two.prepared());
        // The print dialog is confirmed untouched, then OK is clicked on the warning that follows.
        ModalAnswers answers({PrintDialog([](TFormPrint *) {}), ClickButton("ButtonOk")});
        form->BitBtnPrintSetup->click();
        SetReportPrinterFactory(nullptr);
        QCOMPARE(answers.shown().last().caption, QString(" Upozornění"));
        QCOMPARE(answers.shown().last().text, QString("Tisk se nezdařil..."));
        const QString why = answers.shown().last().detail;
        // Either reason is accepted, depending on where printing stops.
        QVERIFY2(why == "Tiskárna není k dispozici." || why == "Tisk sestavy \"0000000000042\" nelze zahájit.",
                 qPrintable(why));
        // No page file is left, and the preview stays open.
        QVERIFY(TempQrpFiles().isEmpty());
        QVERIFY(form->isVisible());
    }
};

QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
