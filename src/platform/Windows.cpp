#include "platform/Windows.h"

#include "platform/Dialogs.h"
#include "platform/EditGrid.h"
#include "platform/Guard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vlm {

void ModuleWindow::stepAside(const std::function<void()> &open)
{
    m_aside = true;
    hide();
    struct Back {
        ModuleWindow *w;
        ~Back()
        {
            w->show();  // the show handler rebuilds the list
            w->m_aside = false;
        }
    } back{this};
    open();
}

void ModuleWindow::setVisible(bool visible)
{
    // QDialog::hide() would end the window's own modal loop; while the other window is open
    // this one only steps out of sight.
    if (m_aside) QWidget::setVisible(visible);
    else QDialog::setVisible(visible);
}

ActivationRefresh::ActivationRefresh() : m_boxesAtActivation(messageBoxesRun()) {}

bool ActivationRefresh::refreshes(const QWidget *window, const QEvent *e)
{
    if (e->type() != QEvent::ActivationChange) return false;
    if (!window->isActiveWindow()) {
        // Left for a message box of the program: the activation that follows its closing
        // is no return from elsewhere. The window system may report the leaving only once
        // the box has closed again: a box run since the last activation counts as well.
        m_leftForBox = messageBoxesOpen() > 0 || messageBoxesRun() != m_boxesAtActivation;
        return false;
    }
    // A box run since the last activation (or since the window was made: the error box of
    // its first reads) took the front from it, whether or not the window system reported the
    // leaving before this return: a loaded machine may report it late, or not at all.
    const bool back = m_leftForBox || messageBoxesRun() != m_boxesAtActivation;
    m_boxesAtActivation = messageBoxesRun();
    m_leftForBox = false;
    return !back;
}

QStringList RecordWindow::state() const
{
    QStringList s;
    // Controls in creation order; the line box inside a drop-down is the drop-down's text.
    for (QObject *o : findChildren<QObject *>()) {
        if (auto *c = qobject_cast<QComboBox *>(o)) s << c->objectName() + QLatin1Char('=') + c->currentText();
        else if (auto *e = qobject_cast<QLineEdit *>(o)) {
            QWidget *p = e->parentWidget();
            if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p)) continue;
            if (p && p->inherits("QAbstractItemView")) continue;  // a cell being edited
            if (p && p->parentWidget() && p->parentWidget()->inherits("QAbstractItemView")) continue;
            s << e->objectName() + QLatin1Char('=') + e->text();
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(o)) s << m->objectName() + QLatin1Char('=') + m->toPlainText();
        else if (auto *t = qobject_cast<QTextEdit *>(o)) s << t->objectName() + QLatin1Char('=') + t->toPlainText();
        else if (auto *b = qobject_cast<QAbstractButton *>(o)) {
            if (b->isCheckable()) s << b->objectName() + QLatin1Char('=') + QString::number(b->isChecked());
        } else if (auto *sp = qobject_cast<QAbstractSpinBox *>(o)) s << sp->objectName() + QLatin1Char('=') + sp->text();
    }
    s << extraState();
    return s;
}

bool RecordWindow::isModified() const
{
    for (EditGridModel *m : findChildren<EditGridModel *>())
        if (m->isModified()) return true;
    return state() != m_saved;
}

void RecordWindow::markSaved()
{
    m_saved = state();
    for (EditGridModel *m : findChildren<EditGridModel *>()) m->markClean();
}

void RecordWindow::closeDiscarding()
{
    m_discarding = true;
    close();
    m_discarding = false;
}

bool RecordWindow::event(QEvent *e)
{
    const bool r = QDialog::event(e);
    // The window's show handler has loaded the record: that is the state to compare with.
    // Shown again after a window it opened in its place, it still holds what was typed
    // before: that stays unsaved.
    if (e->type() == QEvent::Show && !e->spontaneous() && !isSteppedAside()) markSaved();
    return r;
}

void RecordWindow::reject()
{
    if (m_discarding || !isVisible() || !isModified()) {
        QDialog::reject();
        return;
    }
    QMessageBox box(QMessageBox::Question, windowTitle(), saveQuestion(),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
    box.button(QMessageBox::No)->setText(QStringLiteral("No"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    const auto b = static_cast<QMessageBox::StandardButton>(execMessageBox(box));
    if (b == QMessageBox::No) {
        QDialog::reject();
        return;
    }
    if (b != QMessageBox::Yes) return;  // Annulla, or the box closed: keep working
    // A save that fails shows its error and the window stays open with what was typed.
    if (!guard([this] { saveRecord(); })) return;
    if (isModified()) return;  // the save did not store everything: nothing is thrown away
    if (isVisible()) QDialog::reject();
}

}  // namespace vlm
