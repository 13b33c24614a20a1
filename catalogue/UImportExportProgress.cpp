/*
 * A progress window that runs a given work function once it is shown, then closes itself with
 * Accepted. The work calls Begin once, then Step or Reading as it goes. These let pending events
 * in at most every EventsEveryMs and answer whether a stop was asked for. The stop request is only
 * the disabled state of "Přerušit", which its click and reject set.
 */
#include "catalogue/UImportExportProgress.h"

#include "core/DialogButton.h"
#include "core/RunReported.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// How often a long run lets the events in.
constexpr int EventsEveryMs = 50;
} // namespace

TFormImportExportProgress::TFormImportExportProgress(Work work, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_work(std::move(work))
{
    setObjectName(QStringLiteral("FormImportExportProgress"));
    auto *layout = new QVBoxLayout(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // Range 0..0 is a busy bar until the work sets a maximum.
    ProgressBar->setRange(0, 0);
    ProgressBar->setTextVisible(false);
    layout->addWidget(ProgressBar);
    ButtonAbort = new TDialogButton(QStringLiteral("Přerušit"), this);
    ButtonAbort->setObjectName(QStringLiteral("ButtonAbort"));
    ButtonAbort->setDefault(true);
    layout->addWidget(ButtonAbort, 0, Qt::AlignHCenter);
    connect(ButtonAbort, &QPushButton::clicked, this, &TFormImportExportProgress::ButtonAbortClick);
    setFixedSize(320, 90);
}

void TFormImportExportProgress::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ButtonAbort->setFocus();
    // The work starts from the event loop once the window is up, once per showing.
    if (!event->spontaneous() && !m_started) {
        m_started = true;
        QMetaObject::invokeMethod(this, &TFormImportExportProgress::RunImportExport, Qt::QueuedConnection);
    }
}

void TFormImportExportProgress::RunImportExport()
{
    // Whether the work ends, stops or throws into RunReported, the window then closes with
    // Accepted.
    RunReported([this] {
        if (m_work)
            m_work(*this);
    });
    done(QDialog::Accepted);
}

void TFormImportExportProgress::Begin(const QString &caption)
{
    setWindowTitle(caption);
    letEventsIn();
}

bool TFormImportExportProgress::Step(int row, const QString &caption)
{
    // Example: with maximum 250, row 250 updates even if less than 50 ms passed, so the bar ends
    // full.
    if (eventsDue() || (row > 0 && row == ProgressBar->maximum())) {
        if (row > 0) {
            if (ProgressBar->maximum() > 0)
                ProgressBar->setValue(row);
            setWindowTitle(caption.arg(row));
        }
        letEventsIn();
    }
    return !AbortRequested();
}

bool TFormImportExportProgress::Reading(qint64 done, qint64 total)
{
    if (eventsDue()) {
        if (total > 0) {
            ProgressBar->setRange(0, 100);
            // Example: 512 of 2048 bytes read sets the bar to 25.
            ProgressBar->setValue(int(done * 100 / total));
        }
        letEventsIn();
    }
    return !AbortRequested();
}

bool TFormImportExportProgress::eventsDue() const
{
    // A timer never started counts as due, so the first call lets events in at once.
    return !m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= EventsEveryMs;
}

void TFormImportExportProgress::letEventsIn()
{
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

bool TFormImportExportProgress::AbortRequested() const
{
    // No separate flag is kept; the button's disabled state is the stop request.
    return !ButtonAbort->isEnabled();
}

void TFormImportExportProgress::ButtonAbortClick()
{
    ButtonAbort->setEnabled(false);
}

void TFormImportExportProgress::reject()
{
    ButtonAbortClick();
}
