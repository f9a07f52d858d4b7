#include "platform/Windows.h"

#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/GridTable.h"
#include "platform/EditGrid.h"
#include "platform/Guard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QShowEvent>
#include <QFontMetrics>
#include <QHeaderView>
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

ListLayout &ListLayout::column(int width, int top)
{
    m_columnWidth = width;
    m_columnTop = top;
    m_area = Column;
    return *this;
}

ListLayout &ListLayout::top(int height, bool fromRight)
{
    m_topHeight = height;
    m_topFromRight = fromRight;
    m_area = Top;
    return *this;
}

ListLayout &ListLayout::bottom(int height, bool fromRight)
{
    m_bottomHeight = height;
    m_bottomFromRight = fromRight;
    m_area = Bottom;
    return *this;
}

ListLayout &ListLayout::add(QWidget *w, int size)
{
    m_slots.append({m_area, w, nullptr, nullptr, size});
    return *this;
}

ListLayout &ListLayout::stretch(QWidget *w)
{
    m_slots.append({m_area, w, nullptr, nullptr, -1});
    return *this;
}

ListLayout &ListLayout::beside(QWidget *w, int width)
{
    m_slots.append({m_area, w, nullptr, nullptr, width, true});
    return *this;
}

ListLayout &ListLayout::labeled(QWidget *label, QWidget *box)
{
    m_slots.append({m_area, box, label, nullptr, 0});
    return *this;
}

ListLayout &ListLayout::labeled(const char *label, QWidget *box)
{
    m_slots.append({m_area, box, nullptr, label, 0});
    return *this;
}

ListLayout &ListLayout::buttons(const QList<QWidget *> &buttons, int size)
{
    for (QWidget *b : buttons) add(b, size);
    return *this;
}

ListLayout &ListLayout::space(int size)
{
    m_slots.append({m_area, nullptr, nullptr, nullptr, size});
    return *this;
}

void ListLayout::apply(QWidget *window) const
{
    const int w = window->width(), h = window->height(), m = m_margin;
    const int colX = w - m - m_columnWidth;
    const int gridTop = m + (m_topHeight ? m_topHeight + m : 0);
    const int gridBottom = h - m - (m_bottomHeight ? m_bottomHeight + m : 0);
    const int gridRight = m_columnWidth ? colX - 2 * m : w - m;
    m_grid->setGeometry(m, gridTop, qMax(0, gridRight - m), qMax(0, gridBottom - gridTop));

    constexpr int kGap = 8;  // between two controls of a strip or of the column
    // What a stretched control of a strip has: the grid's width less the others and the gaps.
    auto widthOf = [](const Slot &s) { return !s.w ? s.size : (s.size ? s.size : s.w->sizeHint().width()); };
    int topLeft = gridRight - m, bottomLeft = gridRight - m;
    for (const Slot &s : m_slots) {
        if (s.area == Column || s.size < 0) continue;
        (s.area == Top ? topLeft : bottomLeft) -= widthOf(s) + kGap;
    }
    int y = m_columnTop >= 0 ? m_columnTop : gridTop;
    QWidget *last = nullptr;  // the column's control placed last
    // Strips: left to right, or right to left from the right edge.
    int topX = m_topFromRight ? w - m : m, bottomX = m_bottomFromRight ? w - m : m;
    for (const Slot &s : m_slots) {
        if (s.area == Column && s.beside && last) {
            const QRect r = last->geometry();
            last->setGeometry(r.x(), r.y(), r.width() - s.size - kGap, r.height());
            s.w->setGeometry(r.right() + 1 - s.size, r.y(), s.size, r.height());
            continue;
        }
        if (s.area == Column) {
            if (!s.w) {
                y += s.size;
                continue;
            }
            QWidget *label = s.labelName ? window->findChild<QWidget *>(QString::fromLatin1(s.labelName)) : s.label;
            if (label) {
                label->setGeometry(colX, y, m_columnWidth, 20);
                y += 22;
            }
            const bool captioned = label || s.labelName;
            const int bh = s.size ? s.size : (captioned ? 28 : s.w->sizeHint().height());
            s.w->setGeometry(colX, y, m_columnWidth, bh);
            last = s.w;
            y += bh + (captioned ? 12 : kGap + 2);
            continue;
        }
        const bool top = s.area == Top;
        int &x = top ? topX : bottomX;
        const bool fromRight = top ? m_topFromRight : m_bottomFromRight;
        const int sh = top ? m_topHeight : m_bottomHeight;
        const int sy = top ? m : h - m - sh;
        const int sw = s.size >= 0 ? widthOf(s) : qMax(0, top ? topLeft : bottomLeft);
        if (fromRight) x -= sw;
        if (s.w) s.w->setGeometry(x, sy, sw, sh);
        x += fromRight ? -kGap : sw + kGap;
    }

    if (m_rowsInView > 0) {
        const int size = m_grid->height() / m_rowsInView;
        if (size > 0) {
            QFont f = m_grid->font();
            f.setPointSize(size);
            m_grid->setFont(f);
            m_grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
        }
    }
}

int ListWindow::currentRow() const { return m_grid ? m_grid->currentRow() : -1; }

void ListWindow::setListLayout(const ListLayout &layout)
{
    m_layout = std::make_shared<ListLayout>(layout);
    if (!m_grid) m_grid = layout.grid();
}

void ListWindow::readList(GridModel *model, const std::function<void()> &read)
{
    try {
        read();
    } catch (...) {
        model->loadPaged({});
        throw;
    }
}

void ListWindow::deleteCurrent(const QString &connection, const QStringList &texts, const QString &param,
                               const QString &keyField)
{
    const int r = currentRow();
    if (r < 0) return;
    deleteByKey(connection, texts, param, m_grid->table()->integer(r, keyField));
    reload();
}

void deleteByKey(const QString &connection, const QStringList &texts, const QString &param, qint64 key)
{
    Query q(connection);
    for (const QString &text : texts) {
        q.clear();
        q.add(text);
        q.bindInt(param, key);
        q.exec();
    }
}

void ListWindow::showEvent(QShowEvent *e)
{
    ModuleWindow::showEvent(e);
    if (e->spontaneous()) return;  // the window system's, not an opening or a return
    guard([this] { refreshLists(); });
    guard([this] { reload(); });
}

void ListWindow::changeEvent(QEvent *e)
{
    ModuleWindow::changeEvent(e);
    if (m_activation.refreshes(this, e) && isVisible() && !isSteppedAside()) guard([this] { refreshLists(); });
}

void ListWindow::resizeEvent(QResizeEvent *e)
{
    ModuleWindow::resizeEvent(e);
    if (m_layout) m_layout->apply(this);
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

void RecordWindow::showEvent(QShowEvent *e)
{
    ModuleWindow::showEvent(e);
    if (e->spontaneous() || (m_load == Load::FirstShow && m_loaded)) return;
    m_loaded = true;
    guard([this] { load(); });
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
