/*
 * Scripts answers to modal dialogs in tests. ModalAnswers installs itself as the modal answerer
 * for its lifetime and takes one Answer per modal dialog, in order. It runs that answer on the
 * dialog and records a ShownWindow for it, and also for each non-modal window shown. Answers are
 * closures built by the functions here; they click, press keys, type, accept or reject, and can be
 * chained with Fill. Nested message boxes and popup menus that open inside a blocking call are
 * caught by QTimers polling every 20 ms.
 */
#include "support/ModalAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTest>

ShownWindow DescribeWindow(QWidget *window)
{
    ShownWindow w;
    w.className = QString::fromLatin1(window->metaObject()->className());
    w.caption = window->windowTitle();
    // The first of the three labels found gives the text; any later ones are not looked at.
    for (const char *name : {"LabelInformation", "LabelQuestion", "LabelWarning"}) {
        if (auto *label = window->findChild<QLabel *>(QString::fromLatin1(name))) {
            w.text = label->text();
            break;
        }
    }
    if (auto *label = window->findChild<QLabel *>(QStringLiteral("LabelSpecification")))
        w.detail = label->text();
    return w;
}

Answer ClickButton(const QString &objectName)
{
    // A missing button fails the test and returns Rejected without touching the dialog.
    return [objectName](QDialog *dialog) {
        auto *button = dialog->findChild<QAbstractButton *>(objectName);
        if (!button) {
            QTest::qFail(qPrintable(QStringLiteral("No button %1 in %2")
                                        .arg(objectName, dialog->windowTitle())),
                         __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        button->click();
        // The result is read after the click, so a button that closes the dialog reports that
        // dialog's result code.
        return dialog->result();
    };
}

Answer PressKey(int key)
{
    return [key](QDialog *dialog) {
        // Keys go to the focused control, as they would for a clerk; with no focus, the dialog
        // itself gets them.
        QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(target, Qt::Key(key));
        return dialog->result();
    };
}

Answer CloseBox()
{
    return [](QDialog *dialog) {
        dialog->close();
        return dialog->result();
    };
}

Answer Accept()
{
    return [](QDialog *dialog) {
        dialog->accept();
        return dialog->result();
    };
}

Answer Reject()
{
    return [](QDialog *dialog) {
        dialog->reject();
        return dialog->result();
    };
}

Answer Fill(std::function<void(QDialog *)> fill, Answer then)
{
    return [fill = std::move(fill), then = std::move(then)](QDialog *dialog) {
        fill(dialog);
        return then(dialog);
    };
}

Answer ChooseFile(const QString &path, FileDialogSeen *seen)
{
    return Fill(
        [path, seen](QDialog *dialog) {
            // QVERIFY returns from the lambda when it fails, so nothing is selected on a dialog of
            // another type.
            auto *files = qobject_cast<QFileDialog *>(dialog);
            QVERIFY(files);
            if (seen) {
                seen->title = files->windowTitle();
                // Recorded before selectFile, so `proposed` is the file name (without folder) that
                // the dialog offered, not `path`.
                seen->proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
            }
            files->selectFile(path);
        },
        Accept());
}

Answer TypeFileName(const QString &name, int *questions)
{
    return [name, questions](QDialog *dialog) {
        // The name box is looked up by its object name; without it the test fails and the dialog
        // is left unanswered with Rejected.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            QTest::qFail("No file name box in the dialog", __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        edit->setFocus();
        // The box is cleared by select-all, so the typed name replaces any name the dialog
        // proposed.
        edit->selectAll();
        QTest::keyClicks(edit, name);
        // The proposals of names in the folder would take the Enter.
        if (edit->completer() && edit->completer()->popup())
            edit->completer()->popup()->hide();
        // The question whether to replace a file is a message box of the dialog's own, run
        // modally inside the Enter.
        QTimer replace;
        // The timer lives until the answer returns, so it keeps firing while keyClick is blocked
        // inside the nested box. It says Yes to any modal message box that has a Yes button.
        replace.setInterval(20);
        QObject::connect(&replace, &QTimer::timeout, [questions] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                    if (questions)
                        ++*questions;
                    yes->click();
                }
        });
        replace.start();
        QTest::keyClick(edit, Qt::Key_Return);
        return dialog->result();
    };
}

namespace {

// Fails the test with `what` unless `holds`; whether it held.
bool Check(bool holds, const QString &what)
{
    // Returns the condition, so callers can both report a failure and branch on it.
    if (!holds)
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
    return holds;
}

// Runs `work` while any message box it opens is answered "No" and counted.
int MessageBoxesDuring(const std::function<void()> &work)
{
    int boxes = 0;
    QTimer refuse;
    refuse.setInterval(20);
    // Every message box found modal is counted and closed with No, so work that would block on a
    // question returns.
    QObject::connect(&refuse, &QTimer::timeout, [&boxes] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++boxes;
            box->done(QMessageBox::No);
        }
    });
    refuse.start();
    work();
    // A box a key posted opens here, within the answering timer's reach.
    QCoreApplication::sendPostedEvents();
    return boxes;
}

// The menu the dialog's list shows on `entry`: its actions' object names, each with
// whether it can be chosen.
QList<std::pair<QString, bool>> ContextMenuOn(QAbstractItemView *list, const QModelIndex &entry)
{
    QList<std::pair<QString, bool>> actions;
    QTimer look;
    look.setInterval(20);
    // The timer records every non-separator action of the open popup, then closes it so the emit
    // below can return.
    QObject::connect(&look, &QTimer::timeout, [&actions] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    actions.append({action->objectName(), action->isEnabled()});
            menu->close();
        }
    });
    look.start();
    // Emitting the signal at the entry's centre makes the list's own handler show its menu, as a
    // right click would.
    emit list->customContextMenuRequested(list->visualRect(entry).center());
    return actions;
}

} // namespace

Answer ChooseFileByKeys(const QString &path)
{
    return [path](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!Check(files, QStringLiteral("not a file dialog")))
            return int(QDialog::Rejected);
        const QFileInfo chosen(path);
        const QDir folder = chosen.absoluteDir();
        files->setDirectory(folder);
        auto *list = files->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        // The first entry the dialog lists in the folder (its model reads the folder by and by).
        QModelIndex entry;
        // qWaitFor polls with its default timeout until the folder's model lists a row; on
        // timeout, `entry` stays invalid and the check below fails.
        QTest::qWaitFor([&] {
            if (list && list->model() && list->model()->rowCount(list->rootIndex()) > 0)
                entry = list->model()->index(0, 0, list->rootIndex());
            return entry.isValid();
        });
        if (!Check(entry.isValid(), QStringLiteral("no entry listed in %1 to try the keys on").arg(folder.path())))
            return int(QDialog::Rejected);
        const QString entryName = entry.data().toString();
        const QFileInfo before(folder.filePath(entryName));
        // Only an enabled rename, delete or new-folder action fails the test; disabled ones pass.
        for (const auto &[action, enabled] : ContextMenuOn(list, entry))
            Check(!enabled || !QStringList{"qt_rename_action", "qt_delete_action", "qt_new_folder_action"}.contains(action),
                  QStringLiteral("the menu offers %1").arg(action));
        if (auto *newFolder = files->findChild<QWidget *>(QStringLiteral("newFolderButton")))
            Check(!newFolder->isEnabled() || !newFolder->isVisible(), QStringLiteral("the new folder button is on"));
        list->setFocus();
        list->setCurrentIndex(entry);
        // Del and F2 must not raise any question; a box that does open is answered No so that the
        // file stays.
        const int boxes = MessageBoxesDuring([list] {
            QTest::keyClick(list, Qt::Key_Delete);
            QTest::keyClick(list, Qt::Key_F2);
        });
        Check(boxes == 0, QStringLiteral("Del or F2 asked a question"));
        // A name being edited in place is a box over the list.
        QLineEdit *renaming = nullptr;
        // The last visible line edit over the list's viewport is taken as an in-place rename.
        for (QLineEdit *box : list->viewport()->findChildren<QLineEdit *>())
            if (box->isVisible())
                renaming = box;
        if (!Check(!renaming, QStringLiteral("F2 began renaming")))
            QTest::keyClick(renaming, Qt::Key_Escape);
        Check(QFileInfo::exists(before.filePath()), QStringLiteral("%1 is gone").arg(entryName));
        // The entry tried is not the one chosen: the dialog would take a chosen entry before
        // the name typed.
        list->selectionModel()->clear();
        // The folder is already set, so only the file name is typed, and the dialog resolves it in
        // that folder.
        return TypeFileName(chosen.fileName())(dialog);
    };
}

ModalAnswers::ModalAnswers(QList<Answer> answers)
    : m_answers(std::move(answers)), m_previous(InstallModalAnswerer(this))
{
}

ModalAnswers::~ModalAnswers()
{
    InstallModalAnswerer(m_previous);
    // Leftover answers fail the test only if it has not failed yet, so the earlier failure stays
    // the one reported.
    if (!m_answers.isEmpty() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("%1 scripted answer(s) unused").arg(m_answers.size())),
                     __FILE__, __LINE__);
}

int ModalAnswers::answer(QDialog *dialog)
{
    ShownWindow w = DescribeWindow(dialog);
    w.modal = true;
    // With no answer left, the window is still recorded so the test can see what opened.
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("Unexpected modal window \"%1\" (%2)")
                                    .arg(w.caption, w.text)),
                     __FILE__, __LINE__);
        m_shown.append(w);
        return QDialog::Rejected;
    }
    const Answer next = m_answers.takeFirst();

    // Note which button the answer pressed, whether by click or by key.
    QString clicked;
    // The objectName of the last button clicked is recorded. The connections are removed after the
    // answer so a later click cannot write to the local `clicked` once it is gone.
    QList<QMetaObject::Connection> connections;
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        connections.append(QObject::connect(button, &QAbstractButton::clicked, button,
                                            [&clicked, button] { clicked = button->objectName(); }));
    }
    w.result = next(dialog);
    for (const auto &c : connections)
        QObject::disconnect(c);
    w.button = clicked;
    m_shown.append(w);
    return w.result;
}

void ModalAnswers::shown(QWidget *window)
{
    // A window shown without blocking gets no button or result, and its `modal` stays false.
    m_shown.append(DescribeWindow(window));
}

QStringList ShownMessages(const ModalAnswers &answers, const char *className)
{
    QStringList texts;
    for (const ShownWindow &w : answers.shown())
        if (w.className == QLatin1String(className))
            texts << w.text + QStringLiteral(" / ") + w.detail;
    return texts;
}

QList<ShownWindow> ModalWindows(const ModalAnswers &answers)
{
    QList<ShownWindow> windows;
    for (const ShownWindow &w : answers.shown())
        if (w.modal)
            windows << w;
    return windows;
}
