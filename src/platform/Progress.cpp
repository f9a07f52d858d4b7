/*
 * Wraps a QProgressDialog that the object owns, so the window closes when the destructor runs on
 * any way out, an exception included.
 */
#include "platform/Progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace vlm {

namespace {
// Each Progress reads this when it is built, so setShowAfter only affects windows made afterwards.
int g_showAfterMs = Progress::kShowAfterMs;
}

void Progress::setShowAfter(int ms) { g_showAfterMs = ms; }

Progress::Progress(QWidget *parent, const QString &caption, const QString &label, int total, Cancel cancel)
    : m_dlg(std::make_unique<QProgressDialog>(label, QString(), 0, total == kBusy ? 0 : qMax(total, 1), parent))
{
    m_dlg->setObjectName(QStringLiteral("ProgressDialog1"));
    m_dlg->setWindowTitle(caption);
    if (cancel == Cancel::Allowed) m_dlg->setCancelButtonText(QStringLiteral("Annulla"));
    else m_dlg->setCancelButton(nullptr);
    m_dlg->setWindowModality(Qt::WindowModal);  // setValue() then keeps it painted
    m_dlg->setMinimumDuration(g_showAfterMs);
    m_dlg->setAutoClose(false);
    m_dlg->setAutoReset(false);
    m_dlg->setMinimumWidth(360);
    m_dlg->setValue(0);
}

Progress::~Progress() { m_dlg->close(); }

// Clamped so that a count past the total shows as full.
void Progress::setValue(int done) { m_dlg->setValue(qMin(done, m_dlg->maximum())); }

void Progress::setLabel(const QString &label)
{
    m_dlg->setLabelText(label);
    tick();
}

void Progress::tick() { QApplication::processEvents(); }

bool Progress::cancelled() const { return m_dlg->wasCanceled(); }

}  // namespace vlm
