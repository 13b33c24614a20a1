/*
 * Checks that the program's file dialog, folder dialog, file list and calendar show Czech texts on
 * a machine whose locale is not Czech. initTestCase confirms the system language is not Czech and
 * installs the Czech language, and every later test relies on that. Modal dialogs are opened for
 * real, and the answer given to ModalAnswers copies their texts out through DialogTexts and then
 * applies Reject(). The file list and the calendar are read from child widgets that Qt creates
 * under fixed object names.
 */
#include "core/FileDialog.h"
#include "core/UFolderDialog.h"
#include "core/USetupVideo.h"
#include "core/UStartup.h"
#include "support/ModalAnswers.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

// The texts a file dialog shows: its labels, then its buttons, as "name=text".
QStringList DialogTexts(QDialog *dialog)
{
    QStringList texts;
    // Labels are found by object name and skipped when missing, so a dialog without one just gives
    // a shorter list.
    for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        if (auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name)))
            texts << QString::fromLatin1(name) + u'=' + label->text();
    }
    // Only the first button box is read, and its buttons keep the order that buttons() returns.
    if (auto *box = dialog->findChild<QDialogButtonBox *>())
        for (QAbstractButton *button : box->buttons())
            texts << QStringLiteral("button=") + button->text();
    return texts;
}

} // namespace

// Qt's own texts speak Czech whatever the machine's locale (the tests run in C.UTF-8).
class TestLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // If the machine were already Czech, Czech texts would appear anyway and the test would
        // prove nothing.
        QVERIFY(QLocale::system().language() != QLocale::Czech);
        // This must run before any dialog is built, because every test below expects the
        // translated texts.
        InstallCzechLanguage();
    }

    void fileDialogsSpeakCzech()
    {
        QStringList restoreTexts;
        {
            TFormInitialization init;
            // The callback runs while ExecModal is showing the dialog, so the texts are captured
            // before Reject() closes it.
            ModalAnswers answers({Fill([&](QDialog *d) { restoreTexts = DialogTexts(d); }, Reject())});
            ExecModal(init.OpenDialog);
        }
        // The comparison is exact and keeps the order: three labels, then the two buttons, with
        // '&' marking the mnemonic.
        QCOMPARE(restoreTexts, (QStringList{"lookInLabel=Hledat v:", "fileNameLabel=Název &souboru:",
                                            "fileTypeLabel=Soubory typu:", "button=&Otevřít", "button=Zrušit"}));

        QStringList folderTexts;
        {
            TFolderDialog folder;
            ModalAnswers answers({Fill([&](QDialog *d) { folderTexts = DialogTexts(d); }, Reject())});
            folder.Execute();
        }
        // Only membership is checked, so extra labels or buttons in the folder dialog don't break
        // the test.
        QVERIFY(folderTexts.contains(QStringLiteral("button=&Vybrat")));
        QVERIFY(folderTexts.contains(QStringLiteral("button=Zrušit")));
    }

    // The list's "Typ" of a folder is Czech, a kind Qt names itself and its Czech translation
    // lacks; a file's kind and the date beside it are seen whole.
    void fileDialogListsKindsInCzech()
    {
        QTemporaryDir dir;
        // One folder and one empty file give the list one row of each kind.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zalohy")));
        const QString file = dir.filePath(QStringLiteral("jmena.txt"));
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();
        TFileDialog dialog(nullptr, QStringLiteral("OpenDialog"), QStringLiteral("Otevřít Filtr"),
                           QFileDialog::AcceptOpen);
        dialog.setDirectory(dir.path());
        dialog.show();
        auto *model = dialog.findChild<QFileSystemModel *>();
        auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(model && list);
        const QString folder = dir.filePath(QStringLiteral("zalohy"));
        // Column 2 of QFileSystemModel is the type column. QTRY is needed because the model fills
        // in rows asynchronously.
        QTRY_COMPARE(model->index(folder, 2).data().toString(), QStringLiteral("Složka"));
        QTRY_VERIFY(!model->index(file, 2).data().toString().isEmpty());
        const QString kind = model->index(file, 2).data().toString();
        const QHeaderView *columns = list->header();
        // The type column must be at least as wide as the file's kind text, so that text isn't cut
        // off.
        QTRY_VERIFY(columns->sectionSize(2) >= list->fontMetrics().horizontalAdvance(kind));
        // The date column's right edge must lie inside the viewport, so the date shows in full.
        QVERIFY(columns->sectionViewportPosition(3) + columns->sectionSize(3) <= list->viewport()->width());
    }

    void calendarSpeaksCzech()
    {
        TFormSetupVideo setup;
        QCalendarWidget *calendar = setup.DateTimePickerDate->calendarWidget();
        // The page is set to December 2024, so the month button should read "prosinec".
        calendar->setCurrentPage(2024, 12);
        auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), QStringLiteral("prosinec"));
        // The title row: the weekdays in Czech, Monday first (after the week numbers' column, if shown).
        auto *view = calendar->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(view);
        QStringList days;
        // Row 0 of the calendar model is the title row. Empty cells are skipped so that a column
        // without a day name can't shift the comparison.
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QString day = view->model()->index(0, column).data().toString();
            if (!day.isEmpty())
                days << day;
        }
        QCOMPARE(days, (QStringList{"po", "út", "st", "čt", "pá", "so", "ne"}));
    }
};

// QTEST_MAIN creates the application object and runs the private slots in order, with initTestCase
// first.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
