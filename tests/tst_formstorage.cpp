/*
 * Checks how form storage writes control values and window placement into the form-state file and
 * reads them back into new forms. init makes a fresh temporary folder the current one before each
 * test, so the relative file named by FormStateFileName belongs to that test or row alone.
 * TestForm holds one control of each stored kind under the object names listed in StoredProps, and
 * MainForm adds window placement. A test fills the file by hand or through Save, builds a new
 * form, calls Restore, and then compares the controls or the raw section lines. An active storage
 * restores on show and saves on close without explicit calls; an inactive one acts only when
 * Restore or Save is called.
 */
#include "core/FormStorage.h"
#include "core/IniFile.h"
#include "core/Log.h"
#include "core/database/Clock.h"
#include "support/ModalAnswers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// A colour control with the colour as a QColor, as the colour combo box offers it.
class ColourBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    using QWidget::QWidget;
    QColor color() const { return m_color; }
    void setColor(const QColor &c) { m_color = c; }

private:
    // Starts white, the colour damagedFileKeepsDesign expects whenever a stored colour is
    // rejected.
    QColor m_color = Qt::white;
};

// Creates a child owned by `parent` and names it, because each stored key is built from the object
// name and the property, as CheckBoxMo_Checked is built for CheckBoxMo.Checked.
template <class T> T *Named(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Each entry is an object name and a property. Plain values become keys of the form's own section,
// while the list and the memo get sections of their own, such as Test.ListBoxDate_Items.
const QStringList StoredProps = {
    "ListBoxDate.Items",      "CheckBoxMo.Checked",        "IntegerEditMaxDays.Value",
    "EditUser.Text",          "ComboBoxServer.Text",       "Notebook.PageIndex",
    "ColorComboBoxLent.ColorValue", "MemoAddress.Lines",
};

// A dialog with one control of each stored kind, in its designed state.
class TestForm : public QDialog {
public:
    // `active` is passed to the storage; when true, showing restores and closing saves on their
    // own, as dialogSavesOnEveryClose and moments check.
    explicit TestForm(bool active = false)
    {
        CheckBoxMo = Named<QCheckBox>(this, "CheckBoxMo");
        EditUser = Named<QLineEdit>(this, "EditUser");
        EditUser->setText("sa");
        IntegerEditMaxDays = Named<QSpinBox>(this, "IntegerEditMaxDays");
        IntegerEditMaxDays->setRange(-1000, 1000);
        // 14 is the designed value that the rows of damagedFileKeepsDesign and fileWrittenByHand
        // expect back when the file gives no usable value.
        IntegerEditMaxDays->setValue(14);
        ComboBoxServer = Named<QComboBox>(this, "ComboBoxServer");
        ComboBoxServer->setEditable(true);
        ComboBoxServer->addItem("(local)");
        Notebook = Named<QStackedWidget>(this, "Notebook");
        for (int i = 0; i < 3; ++i)
            Notebook->addWidget(new QWidget);
        ColorComboBoxLent = Named<ColourBox>(this, "ColorComboBoxLent");
        ListBoxDate = Named<QListWidget>(this, "ListBoxDate");
        // This is the single designed date that must survive any file whose list section is absent
        // or rejected.
        ListBoxDate->addItem("24.12.2024");
        MemoAddress = Named<QPlainTextEdit>(this, "MemoAddress");
        MemoAddress->setPlainText("Adresa");
        ButtonCancel = Named<QPushButton>(this, "ButtonCancel");
        // Cancel reads the stored state back before rejecting, so the save made on close writes
        // the restored values, not the edited ones; this is why the Cancel row expects 21 rather
        // than 30.
        connect(ButtonCancel, &QPushButton::clicked, this, [this] {
            FormStorage->Restore();
            reject();
        });
        ButtonOk = Named<QPushButton>(this, "ButtonOk");
        connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
        // The storage is built last, after every named control exists, and it keeps them under
        // section Test.
        FormStorage = std::make_unique<TFormStorage>(this, "Test", StoredProps, active);
    }

    QCheckBox *CheckBoxMo;
    QLineEdit *EditUser;
    QSpinBox *IntegerEditMaxDays;
    QComboBox *ComboBoxServer;
    QStackedWidget *Notebook;
    ColourBox *ColorComboBoxLent;
    QListWidget *ListBoxDate;
    QPlainTextEdit *MemoAddress;
    QPushButton *ButtonOk;
    QPushButton *ButtonCancel;
    std::unique_ptr<TFormStorage> FormStorage;
    // Taken in showEvent, so a test can tell whether an active storage had already restored before
    // the window's own show handler ran.
    int daysAtShow = 0;
    // When set, closeEvent ignores the close, so the window stays open and no close-time save
    // happens.
    bool refuseClose = false;

protected:
    void showEvent(QShowEvent *e) override
    {
        daysAtShow = IntegerEditMaxDays->value();
        QDialog::showEvent(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        if (refuseClose)
            e->ignore();
        else
            QDialog::closeEvent(e);
    }
};

// A main window: page index and placement.
class MainForm : public QWidget {
public:
    MainForm()
    {
        Notebook = Named<QStackedWidget>(this, "Notebook");
        Notebook->addWidget(new QWidget);
        Notebook->addWidget(new QWidget);
        // This designed placement is what placementRead expects back whenever the stored placement
        // is ignored or empty.
        setGeometry(50, 60, 300, 200);
        // Unlike TestForm's storage, this one also writes placement keys such as Flags, ShowCmd
        // and NormPos into its section, as placementWrittenAndRead expects.
        FormStorage = std::make_unique<TFormStorage>(this, "Valmedo", QStringList{"Notebook.PageIndex"},
                                                     true, true);
    }
    QStackedWidget *Notebook;
    std::unique_ptr<TFormStorage> FormStorage;
};

// Reads the whole file as UTF-8; a missing or unreadable file gives an empty text, so section
// lookups then find nothing.
QString FileText()
{
    QFile file(FormStateFileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// QVERIFY inside this void helper only returns from the helper, so a failed open does not stop the
// calling test by itself.
void WriteFile(const QByteArray &bytes)
{
    QFile file(FormStateFileName());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The non-blank lines of one section of the file, as written.
QStringList SectionLines(const QString &section)
{
    QStringList lines;
    bool inside = false;
    // Splitting on CR LF alone relies on the storage writing CR LF line ends, which
    // valuesWrittenAndRead checks separately.
    for (const QString &line : FileText().split("\r\n")) {
        // Every header line switches the state, so a line belongs to the last header above it; the
        // header must match exactly, letter case included.
        if (line.startsWith('['))
            inside = line == '[' + section + ']';
        else if (inside && !line.isEmpty())
            lines << line;
    }
    return lines;
}

QString Resolution()
{
    // Gives the suffix of resolution-specific keys: a 1920 by 1080 primary screen yields
    // (1920x1080), as in NormPos(1920x1080).
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return QStringLiteral("(%1x%2)").arg(g.width()).arg(g.height());
}

using Setter = std::function<void(TestForm &)>;
using Getter = std::function<QVariant(TestForm &)>;

} // namespace
// The macro is used at global scope, as it requires, so that the function types can be QTest data
// columns.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Getter)

class TestFormStorage : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_folder;
    // The folder that was current when the test case started; cleanup goes back to it.
    QString m_oldFolder;

private Q_SLOTS:
    void initTestCase() { m_oldFolder = QDir::currentPath(); }
    void init()
    {
        // Each test gets a new empty folder as the current one, so no form-state file carries over
        // between tests or rows.
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        QVERIFY(QDir::setCurrent(m_folder->path()));
    }
    void cleanup()
    {
        // Leaves the temporary folder before it is deleted.
        QDir::setCurrent(m_oldFolder);
        m_folder.reset();
    }

    void valuesWrittenAndRead_data()
    {
        QTest::addColumn<Setter>("set");
        QTest::addColumn<Getter>("get");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("lines"); // expected lines of `section`, in order
        QTest::addColumn<QVariant>("readBack");

        // Each getter reads only the control its row changes, on a second form after Restore.
        const Getter checked = [](TestForm &f) { return QVariant(f.CheckBoxMo->isChecked()); };
        const Getter days = [](TestForm &f) { return QVariant(f.IntegerEditMaxDays->value()); };
        const Getter user = [](TestForm &f) { return QVariant(f.EditUser->text()); };
        const Getter colour = [](TestForm &f) { return QVariant(f.ColorComboBoxLent->color()); };
        const Getter dates = [](TestForm &f) {
            QStringList l;
            for (int i = 0; i < f.ListBoxDate->count(); ++i)
                l << f.ListBoxDate->item(i)->text();
            return QVariant(l);
        };
        // Rows in section Test name the one line expected among the others; list sections are
        // compared whole and in order.
        const auto withKey = [](const QString &line) { return QStringList{line}; };

        QTest::newRow("check box ticked") << Setter([](TestForm &f) { f.CheckBoxMo->setChecked(true); })
            << checked << "Test" << withKey("CheckBoxMo_Checked=True") << QVariant(true);
        QTest::newRow("negative integer") << Setter([](TestForm &f) { f.IntegerEditMaxDays->setValue(-5); })
            << days << "Test" << withKey("IntegerEditMaxDays_Value=-5") << QVariant(-5);
        QTest::newRow("page index") << Setter([](TestForm &f) { f.Notebook->setCurrentIndex(2); })
            << Getter([](TestForm &f) { return QVariant(f.Notebook->currentIndex()); })
            << "Test" << withKey("Notebook_PageIndex=2") << QVariant(2);
        // Text values are trimmed when they are written.
        QTest::newRow("text trimmed") << Setter([](TestForm &f) { f.EditUser->setText("  Jana Nováková  "); })
            << user << "Test" << withKey("EditUser_Text=Jana Nováková") << QVariant("Jana Nováková");
        QTest::newRow("empty text") << Setter([](TestForm &f) { f.EditUser->clear(); })
            << user << "Test" << withKey("EditUser_Text=") << QVariant("");
        // A value that begins and ends with a quote is wrapped in double quotes, so the written
        // ""sa"" reads back as "sa" once the outer pair is stripped.
        QTest::newRow("double-quoted text") << Setter([](TestForm &f) { f.EditUser->setText("\"sa\""); })
            << user << "Test" << withKey("EditUser_Text=\"\"sa\"\"") << QVariant("\"sa\"");
        // Single quotes are wrapped as well, because reading strips a surrounding pair of either
        // kind, as the ITEM1='8.5.2025' line of fileWrittenByHand shows.
        QTest::newRow("single-quoted text") << Setter([](TestForm &f) { f.EditUser->setText("'sa'"); })
            << user << "Test" << withKey("EditUser_Text=\"'sa'\"") << QVariant("'sa'");
        QTest::newRow("combo box text") << Setter([](TestForm &f) { f.ComboBoxServer->setEditText("db.shop:5433"); })
            << Getter([](TestForm &f) { return QVariant(f.ComboBoxServer->currentText()); })
            << "Test" << withKey("ComboBoxServer_Text=db.shop:5433") << QVariant("db.shop:5433");
        // Colours are packed as red + green*256 + blue*65536: gray 128 gives 128 + 32768 + 8388608
        // = 8421504, pure blue gives 255*65536 = 16711680, and pure red gives 255.
        QTest::newRow("colour gray") << Setter([](TestForm &f) { f.ColorComboBoxLent->setColor(QColor(128, 128, 128)); })
            << colour << "Test" << withKey("ColorComboBoxLent_ColorValue=8421504") << QVariant(QColor(128, 128, 128));
        QTest::newRow("colour blue") << Setter([](TestForm &f) { f.ColorComboBoxLent->setColor(QColor(0, 0, 255)); })
            << colour << "Test" << withKey("ColorComboBoxLent_ColorValue=16711680") << QVariant(QColor(0, 0, 255));
        QTest::newRow("colour red") << Setter([](TestForm &f) { f.ColorComboBoxLent->setColor(QColor(255, 0, 0)); })
            << colour << "Test" << withKey("ColorComboBoxLent_ColorValue=255") << QVariant(QColor(255, 0, 0));
        // List items are written untrimmed but read back trimmed, so "  6.1.2025 " returns as
        // "6.1.2025". The quoted item is wrapped like plain text, and the empty item keeps its
        // Item3= line.
        QTest::newRow("list") << Setter([](TestForm &f) {
                f.ListBoxDate->clear();
                f.ListBoxDate->addItems({"1.1.2025", "  6.1.2025 ", "\"Vánoce\"", ""});
            })
            << dates << "Test.ListBoxDate_Items"
            << QStringList{"Count=4", "Item0=1.1.2025", "Item1=  6.1.2025 ", "Item2=\"\"Vánoce\"\"", "Item3="}
            << QVariant(QStringList{"1.1.2025", "6.1.2025", "\"Vánoce\"", ""});
        QTest::newRow("memo lines") << Setter([](TestForm &f) { f.MemoAddress->setPlainText("Videopůjčovna\nHlavní 1"); })
            << Getter([](TestForm &f) { return QVariant(f.MemoAddress->toPlainText()); })
            << "Test.MemoAddress_Lines" << QStringList{"Count=2", "Item0=Videopůjčovna", "Item1=Hlavní 1"}
            << QVariant("Videopůjčovna\nHlavní 1");
        // A final line break ends the last line; it adds no empty line of its own.
        QTest::newRow("memo with final line break") << Setter([](TestForm &f) { f.MemoAddress->setPlainText("a\nb\n"); })
            << Getter([](TestForm &f) { return QVariant(f.MemoAddress->toPlainText()); })
            << "Test.MemoAddress_Lines" << QStringList{"Count=2", "Item0=a", "Item1=b"} << QVariant("a\nb");
        // Only the single final break is dropped, so "a\n\n" keeps one empty second line and reads
        // back as "a\n".
        QTest::newRow("memo with empty line before the end") << Setter([](TestForm &f) { f.MemoAddress->setPlainText("a\n\n"); })
            << Getter([](TestForm &f) { return QVariant(f.MemoAddress->toPlainText()); })
            << "Test.MemoAddress_Lines" << QStringList{"Count=2", "Item0=a", "Item1="} << QVariant("a\n");
    }
    void valuesWrittenAndRead()
    {
        QFETCH(Setter, set);
        QFETCH(Getter, get);
        QFETCH(QString, section);
        QFETCH(QStringList, lines);
        QFETCH(QVariant, readBack);

        // Values are set on one form and saved, then read back into a second, freshly designed
        // form.
        TestForm written;
        set(written);
        written.FormStorage->Save();

        const QStringList seen = SectionLines(section);
        if (section == "Test") {
            // FormVersion=0 comes first in the form's own section.
            QCOMPARE(seen.value(0), QStringLiteral("FormVersion=0"));
            QVERIFY2(seen.contains(lines.at(0)), qPrintable(seen.join(" | ")));
            // Every stored non-list property has its key, lists have none here.
            QCOMPARE(seen.size(), 1 + 6);
        } else {
            QCOMPARE(seen, lines);
        }
        // No LF may appear without a CR before it, so every line end in the file is CR LF.
        QVERIFY(!FileText().contains(QRegularExpression("[^\r]\n")));

        // A fresh form starts from its design, so the value checked here can only come from the
        // file.
        TestForm read;
        read.FormStorage->Restore();
        QCOMPARE(get(read), readBack);
    }

    void fileWrittenByHand_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("dates");

        // Section and key names match in any letter case, blanks around keys and values are
        // ignored, and quotes keep inner blanks. The [Login] section belongs to another form and
        // leaves this one untouched.
        const QByteArray windows = "; settings\r\n[Login]\r\nEditUser_Text=pepa\r\n\r\n"
                                   "[test]\r\nFORMVERSION=0\r\n  checkboxmo_checked = true \r\n"
                                   "EditUser_Text=\"  Jan  \"\r\nIntegerEditMaxDays_Value=21\r\n\r\n"
                                   "[Test.ListBoxDate_Items]\r\ncount=2\r\nitem0=1.5.2025\r\nITEM1='8.5.2025'\r\n";
        QTest::newRow("CR LF, other letter case, quotes") << windows << true << "  Jan  " << 21
                                                          << QStringList{"1.5.2025", "8.5.2025"};
        QByteArray lf = windows;
        // The same text with bare LF line ends must read the same.
        lf.replace("\r\n", "\n");
        QTest::newRow("LF only") << lf << true << "  Jan  " << 21 << QStringList{"1.5.2025", "8.5.2025"};
        // Bytes that are not valid UTF-8 are read in the Windows-1250 code page, as the expected
        // text shows; days and dates keep their design.
        QTest::newRow("Windows-1250")
            << QByteArray("[Test]\r\nEditUser_Text=\xC8\x61pek \x9Elut\xFD\r\nCheckBoxMo_Checked=FALSE\r\n")
            << false << "Čapek žlutý" << 14 << QStringList{"24.12.2024"};
        // A UTF-8 byte order mark is skipped, so the first header is still found.
        QTest::newRow("UTF-8 with BOM")
            << QByteArray("\xEF\xBB\xBF[Test]\r\nEditUser_Text=Čapek\r\n") << false << "Čapek" << 14
            << QStringList{"24.12.2024"};
        // Count sets the length of the list; Item1 is absent, so the middle entry reads as empty.
        QTest::newRow("list with missing line")
            << QByteArray("[Test.ListBoxDate_Items]\r\nCount=3\r\nItem0=a\r\nItem2=c\r\n") << false << "sa"
            << 14 << QStringList{"a", "", "c"};
        // A FormVersion other than the form's own 0 makes the whole section ignored, so the user
        // stays sa.
        QTest::newRow("newer form version is not read")
            << QByteArray("[Test]\r\nFormVersion=-1\r\nEditUser_Text=x\r\n") << false << "sa" << 14
            << QStringList{"24.12.2024"};
    }
    void fileWrittenByHand()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, checked);
        QFETCH(QString, user);
        QFETCH(int, days);
        QFETCH(QStringList, dates);

        WriteFile(bytes);
        TestForm form;
        form.FormStorage->Restore();
        QCOMPARE(form.CheckBoxMo->isChecked(), checked);
        QCOMPARE(form.EditUser->text(), user);
        QCOMPARE(form.IntegerEditMaxDays->value(), days);
        QStringList seen;
        for (int i = 0; i < form.ListBoxDate->count(); ++i)
            seen << form.ListBoxDate->item(i)->text();
        QCOMPARE(seen, dates);
    }

    void damagedFileKeepsDesign_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("days");
        // An empty byte array here means no file at all, because damagedFileKeepsDesign skips
        // WriteFile for it.
        QTest::newRow("no file") << QByteArray() << 14;
        QTest::newRow("binary garbage") << QByteArray("\x00\xFF[\x01=\x02\n\n=\x80\x81", 11) << 14;
        // Booleans are read only as words such as True or FALSE, so 1 leaves the box unticked.
        QTest::newRow("boolean stored as 1") << QByteArray("[Test]\nCheckBoxMo_Checked=1\n") << 14;
        QTest::newRow("header without bracket, lines without =")
            << QByteArray("[Test\nCheckBoxMo_Checked\nrubbish\n") << 14;
        // A list count too large, or one that is not a number, leaves the designed list.
        QTest::newRow("huge list count")
            << QByteArray("[Test.ListBoxDate_Items]\nCount=99999999999\nItem0=x\n") << 14;
        QTest::newRow("list count not a number")
            << QByteArray("[Test.ListBoxDate_Items]\nCount=abc\nItem0=x\n") << 14;
        // Unlike the other bad values, a non-numeric or oversized integer is read as 0 instead of
        // being rejected, so these rows expect 0 days rather than 14.
        QTest::newRow("letters for a number read as 0")
            << QByteArray("[Test]\nIntegerEditMaxDays_Value=abc\n") << 0;
        QTest::newRow("number too big for the control")
            << QByteArray("[Test]\nIntegerEditMaxDays_Value=99999999999\n") << 0;
        // An out-of-range colour is rejected, and the control stays white.
        QTest::newRow("colour out of range")
            << QByteArray("[Test]\nColorComboBoxLent_ColorValue=-2147483643\n") << 14;
    }
    void damagedFileKeepsDesign()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, days);
        if (!bytes.isEmpty())
            WriteFile(bytes);
        TestForm form;
        // Every other control must still show its design, whatever the row held.
        form.FormStorage->Restore();
        QCOMPARE(form.IntegerEditMaxDays->value(), days);
        QVERIFY(!form.CheckBoxMo->isChecked());
        QCOMPARE(form.EditUser->text(), QStringLiteral("sa"));
        QCOMPARE(form.ListBoxDate->count(), 1);
        QCOMPARE(form.ListBoxDate->item(0)->text(), QStringLiteral("24.12.2024"));
        QCOMPARE(form.ColorComboBoxLent->color(), QColor(Qt::white));
    }

    // A file that is not text is kept as it is beside a new one, and the log says so.
    void notTextIsSetAside()
    {
        // A fixed clock makes both the time suffix of the set-aside name and the stamp of the log
        // line predictable, since both come from the same moment.
        SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(8, 5, 7)); });
        const auto realClock = qScopeGuard([] { SetClock({}); });
        const QByteArray garbage("\x00\xFF[\x01=\x02\n\n=\x80\x81", 11);
        WriteFile(garbage);
        TLog log;
        SetMainLog(&log);
        // This guard is declared after `log`, so the main log is unset before `log` is destroyed.
        const auto noLog = qScopeGuard([] { SetMainLog(nullptr); });
        TestForm form;
        form.FormStorage->Restore();
        QCOMPARE(form.EditUser->text(), QStringLiteral("sa"));
        const QString aside = QStringLiteral("Valmedo4.ini.20240305-080507.bad");
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The set-aside file holds the original bytes unchanged.
        QCOMPARE(kept.readAll(), garbage);
        QCOMPARE(log.Lines(), QStringList{QStringLiteral("5.3.2024 8:05:07 Soubor [Valmedo4.ini] není textový, "
                                                         "uložen jako [%1]")
                                              .arg(aside)});
        // Saving afterwards writes a fresh text file rather than adding to the garbage, so exactly
        // one EditUser_Text line is found.
        form.FormStorage->Save();
        QCOMPARE(SectionLines("Test").filter("EditUser_Text").size(), 1);
    }

    void unreadableFileIsNeverWrittenOver()
    {
        // A folder in place of the file: it cannot be read, nor written.
        QVERIFY(QDir().mkdir("Valmedo4.ini"));
        TestForm form;
        // Restore from a folder leaves the design in place.
        form.FormStorage->Restore();
        QCOMPARE(form.EditUser->text(), QStringLiteral("sa"));
        try {
            // Save must throw instead of removing or replacing the folder.
            form.FormStorage->Save();
            QFAIL("Save did not fail");
        } catch (const EIniFileError &e) {
            QCOMPARE(e.message(), QStringLiteral("Unable to write to Valmedo4.ini"));
        }
        QVERIFY(QFileInfo(FormStateFileName()).isDir());
    }

    void saveKeepsOtherSections()
    {
        const QByteArray before = "[Login]\r\nEditUser_Text=pepa\r\nComboBoxServer_Text=(local)\r\n\r\n"
                                  "[Backup]\r\n; kept as it is\r\nCheckBoxBackupDay_Checked = True\r\n\r\n"
                                  "[Test.ListBoxDate_Items]\r\nCount=1\r\nItem0=old\r\n\r\n"
                                  "[Test]\r\nEditUser_Text=old\r\nForeign=kept\r\n";
        WriteFile(before);
        TestForm form;
        form.EditUser->setText("new");
        form.ListBoxDate->clear(); // an emptied list leaves no section
        form.FormStorage->Save();
        form.FormStorage->Save(); // twice: keys are updated, not repeated

        // Other sections keep their lines exactly as written, including the comment and the blanks
        // around =.
        QCOMPARE(SectionLines("Login"), (QStringList{"EditUser_Text=pepa", "ComboBoxServer_Text=(local)"}));
        QCOMPARE(SectionLines("Backup"), (QStringList{"; kept as it is", "CheckBoxBackupDay_Checked = True"}));
        QVERIFY(!FileText().contains("[Test.ListBoxDate_Items]"));
        const QStringList test = SectionLines("Test");
        // The key is updated in place, and the section's foreign key survives both saves.
        QCOMPARE(test.count("EditUser_Text=new"), 1);
        QVERIFY(test.contains("Foreign=kept"));
        QCOMPARE(test.filter("FormVersion").size(), 1);

        // The list stored empty: restoring keeps what the list holds.
        form.ListBoxDate->addItem("added");
        // Restore finds no list section and leaves the list as it is, so the added item stays.
        form.FormStorage->Restore();
        QCOMPARE(form.ListBoxDate->count(), 1);
    }

    void placementWrittenAndRead()
    {
        {
            MainForm form;
            // The form is restored from no file, then moved and saved; the end of the scope
            // destroys it before the file is read.
            form.FormStorage->Restore();
            form.setGeometry(100, 120, 400, 300);
            form.Notebook->setCurrentIndex(1);
            form.FormStorage->Save();
        }
        const QString res = Resolution();
        const QString ppi = QString::number(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
        // NormPos is left, top, right, bottom: position 100,120 with size 400 by 300 gives
        // 100,120,500,420. Each position is written both with and without the resolution suffix,
        // and Visible=0 because the form was never shown.
        QCOMPARE(SectionLines("Valmedo"),
                 (QStringList{"FormVersion=0", "Flags=0", "ShowCmd=1", "PixelsPerInch=" + ppi,
                              "MinMaxPos" + res + "=-1,-1,-1,-1", "MinMaxPos=-1,-1,-1,-1",
                              "NormPos" + res + "=100,120,500,420", "NormPos=100,120,500,420",
                              "Visible=0", "Notebook_PageIndex=1"}));
        MainForm form;
        form.FormStorage->Restore();
        QCOMPARE(form.geometry(), QRect(100, 120, 400, 300));
        QCOMPARE(form.Notebook->currentIndex(), 1);
    }

    void placementRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("fixedSize");
        QTest::addColumn<Qt::WindowStates>("state");
        const QString ppi = QString::number(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
        const QString head = "[Valmedo]\nPixelsPerInch=" + ppi + "\n";
        const QRect design(50, 60, 300, 200);

        // The key for the current resolution wins over the plain one: 10,20,210,170 becomes a 200
        // by 150 rectangle at 10,20.
        QTest::newRow("current resolution first")
            << head + "NormPos" + Resolution() + "=10,20,210,170\nNormPos=1,2,3,4\n" << QRect(10, 20, 200, 150)
            << false << Qt::WindowStates();
        // A key for another resolution is skipped, and the plain key is used instead.
        QTest::newRow("other resolution: plain keys")
            << head + "NormPos(1x1)=10,20,210,170\nNormPos=30,40,330,280\n" << QRect(30, 40, 300, 240) << false
            << Qt::WindowStates();
        // A PixelsPerInch different from the screen's makes every stored position ignored.
        QTest::newRow("other pixels per inch: ignored")
            << "[Valmedo]\nPixelsPerInch=1\nNormPos=30,40,330,280\n" << design << false << Qt::WindowStates();
        QTest::newRow("no position keys") << head + "ShowCmd=1\n" << design << false << Qt::WindowStates();
        // A fixed-size window takes only the stored position and keeps its 300 by 200 size.
        QTest::newRow("fixed size keeps its size")
            << head + "NormPos=30,40,330,280\n" << QRect(30, 40, 300, 200) << true << Qt::WindowStates();
        // Missing numbers keep the current edges: left 30 and top 40 with the designed right 350
        // and bottom 260 give a 320 by 220 rectangle.
        QTest::newRow("missing numbers keep the current ones")
            << head + "NormPos=30,40\n" << QRect(30, 40, 320, 220) << false << Qt::WindowStates();
        // A right edge left of the left edge makes an empty rectangle, which is ignored.
        QTest::newRow("empty rectangle: design kept")
            << head + "NormPos=300,40,30,280\n" << design << false << Qt::WindowStates();
        // ShowCmd 3 maximises while the normal placement is still restored, 7 minimises, and any
        // other value leaves the normal state.
        QTest::newRow("maximised") << head + "NormPos=30,40,330,280\nShowCmd=3\n" << QRect(30, 40, 300, 240)
                                   << false << Qt::WindowStates(Qt::WindowMaximized);
        QTest::newRow("minimised") << head + "ShowCmd=7\n" << design << false
                                   << Qt::WindowStates(Qt::WindowMinimized);
        QTest::newRow("unknown show state: normal") << head + "ShowCmd=9\n" << design << false << Qt::WindowStates();
    }
    void placementRead()
    {
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        QFETCH(bool, fixedSize);
        QFETCH(Qt::WindowStates, state);
        WriteFile(text.toUtf8());
        MainForm form;
        if (fixedSize)
            form.setFixedSize(form.size());
        form.FormStorage->Restore();
        QCOMPARE(form.geometry(), geometry);
        QCOMPARE(form.windowState(), state);
    }

    // An active storage restores before the window's own show handler and saves on every close.
    void dialogSavesOnEveryClose_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("stored");
        QTest::newRow("Ok") << Answer(ClickButton("ButtonOk")) << 30;
        QTest::newRow("close box") << CloseBox() << 30;
        QTest::newRow("Esc") << PressKey(Qt::Key_Escape) << 30;
        // Cancel restores 21 before the close-time save, so 21 is stored again rather than the
        // edited 30.
        QTest::newRow("Cancel reads back first") << Answer(ClickButton("ButtonCancel")) << 21;
    }
    void dialogSavesOnEveryClose()
    {
        QFETCH(Answer, answer);
        QFETCH(int, stored);
        WriteFile("[Test]\r\nIntegerEditMaxDays_Value=21\r\n");
        // An active form restores 21 on show, and every way of closing saves.
        TestForm form(true);
        ModalAnswers answers({Fill([](QDialog *d) { static_cast<TestForm *>(d)->IntegerEditMaxDays->setValue(30); },
                                   answer)});
        ExecModal(&form);
        // A value of 21 here proves the restore ran before the form's own showEvent.
        QCOMPARE(form.daysAtShow, 21);
        QVERIFY(SectionLines("Test").contains(QStringLiteral("IntegerEditMaxDays_Value=%1").arg(stored)));
    }

    void moments()
    {
        // Active, never restored: saving writes nothing, also at destruction.
        {
            TestForm form(true);
            // An active storage that never restored writes nothing, neither here nor when the form
            // is destroyed, so no file exists afterwards.
            form.FormStorage->Save();
        }
        QVERIFY(!QFile::exists(FormStateFileName()));

        // Inactive: showing and closing touch nothing; only the explicit calls do.
        {
            WriteFile("[Test]\r\nIntegerEditMaxDays_Value=21\r\n");
            TestForm form(false);
            form.show();
            // The value is still the designed 14, because an inactive storage does not restore on
            // show.
            QCOMPARE(form.IntegerEditMaxDays->value(), 14);
            form.IntegerEditMaxDays->setValue(40);
            form.close();
            // Closing did not save 40, so the hand-written 21 remains.
            QVERIFY(SectionLines("Test").contains("IntegerEditMaxDays_Value=21"));
        }

        // A refused close saves nothing; the main window destroyed unsaved writes Visible=1.
        {
            // An empty file makes the form's section start absent.
            WriteFile("");
            TestForm form(true);
            form.refuseClose = true;
            form.show();
            form.IntegerEditMaxDays->setValue(40);
            form.close();
            // The ignored close leaves the dialog visible and the file untouched.
            QVERIFY(form.isVisible());
            QVERIFY(SectionLines("Test").isEmpty());
            form.refuseClose = false;
            form.close();
            QVERIFY(SectionLines("Test").contains("IntegerEditMaxDays_Value=40"));
        }
        {
            // Destroyed while still shown, without a close, the main window writes Visible=1.
            MainForm form;
            form.show();
        }
        QVERIFY(SectionLines("Valmedo").contains("Visible=1"));
        {
            // Closed before its destruction, the main window writes Visible=0.
            MainForm form;
            form.show();
            form.close();
        }
        QVERIFY(SectionLines("Valmedo").contains("Visible=0"));
    }

    // An automatic save that fails is reported in the program's warning window with the
    // file's bare name, and the dialog still closes.
    void failedAutomaticSaveIsReported()
    {
        {
            TestForm form(true);
            // A folder made during the dialog blocks the save on accept; the second answer clicks
            // ButtonOk in the warning window.
            ModalAnswers answers({Fill([](QDialog *) { QVERIFY(QDir().mkdir("Valmedo4.ini")); }, Accept()),
                                  ClickButton(QStringLiteral("ButtonOk"))});
            // The dialog is still accepted despite the failed save.
            QCOMPARE(ExecModal(&form), int(QDialog::Accepted));
            QVERIFY(!form.isVisible());
            QVERIFY(QDir().rmdir("Valmedo4.ini"));
            QCOMPARE(answers.shown().size(), 2); // the warning while the dialog closes, the dialog
            QCOMPARE(answers.shown().at(0).className, QStringLiteral("TFormWarning"));
            QCOMPARE(answers.shown().at(0).text, QStringLiteral("Unable to write to Valmedo4.ini"));
        }
        // Not saved since its restore: the destruction saves it.
        QVERIFY(SectionLines("Test").contains("IntegerEditMaxDays_Value=14"));
    }
};

QTEST_MAIN(TestFormStorage)
#include "tst_formstorage.moc"
