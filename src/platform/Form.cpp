/*
 * Builds the controls of hand-placed forms. Each factory makes a Qt widget as a child of the
 * current page, and place() gives it its object name and geometry. The form's box height is used
 * when no height is given. Unnamed labels are numbered from a counter kept by the Form. grid()
 * also builds the GridModel and GridTable behind a DBGrid from GridCol descriptions, which the col
 * helpers produce. The static tab() adds a named page to a tab control.
 */
#include "platform/Form.h"

#include "platform/Controls.h"
#include "platform/GridTable.h"
#include "platform/MaskEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace vlm {

QWidget *Form::place(QWidget *w, const char *name, int x, int y, int wd, int h)
{
    w->setObjectName(QString::fromLatin1(name));
    // A height of zero or less means the form's box height. For example, edit("Nome", 10, 10, 200)
    // on a Form made with the default 26 gets a 200x26 box.
    w->setGeometry(x, y, wd, h > 0 ? h : m_h);
    return w;
}

QLabel *Form::label(const char *name, const QString &text, int x, int y, int w, int h)
{
    auto *l = new QLabel(text, m_page);
    place(l, name, x, y, w, h);
    return l;
}

QLabel *Form::label(const QString &text, int x, int y, int w, int h)
{
    // The counter belongs to the Form, not the page. After page() names another page, numbering
    // goes on from where it was, so names stay unique across the form's pages.
    const QByteArray name = "Label" + QByteArray::number(++m_labels);
    return label(name.constData(), text, x, y, w, h);
}

QLineEdit *Form::edit(const char *name, int x, int y, int w, int h)
{
    auto *e = new QLineEdit(m_page);
    place(e, name, x, y, w, h);
    return e;
}

MaskEdit *Form::mask(const char *name, const QString &editMask, int x, int y, int w, int h)
{
    auto *m = new MaskEdit(editMask, m_page);
    place(m, name, x, y, w, h);
    return m;
}

QComboBox *Form::combo(const char *name, int x, int y, int w, const QStringList &items, int h)
{
    auto *c = new QComboBox(m_page);
    c->setEditable(true);
    c->addItems(items);
    // addItems selects the first item. Setting the index to -1 leaves the editable text empty
    // until the user types or picks something.
    c->setCurrentIndex(-1);
    place(c, name, x, y, w, h);
    return c;
}

QComboBox *Form::choice(const char *name, int x, int y, int w, const QStringList &items, int h)
{
    auto *c = new QComboBox(m_page);
    c->addItems(items);
    place(c, name, x, y, w, h);
    return c;
}

DropDownBox *Form::dropDown(const char *name, int x, int y, int w, int h)
{
    auto *c = new DropDownBox(m_page);
    place(c, name, x, y, w, h);
    return c;
}

QPlainTextEdit *Form::memo(const char *name, int x, int y, int w, int h)
{
    auto *m = new QPlainTextEdit(m_page);
    place(m, name, x, y, w, h);
    return m;
}

QPushButton *Form::button(const char *name, const QString &text, int x, int y, int w, int h)
{
    auto *b = new QPushButton(text, m_page);
    // An autoDefault button in a dialog becomes the default while it has focus, and Enter presses
    // it. Turning it off keeps Enter in a box from pressing this button.
    b->setAutoDefault(false);
    place(b, name, x, y, w, h);
    return b;
}

QCheckBox *Form::check(const char *name, const QString &text, int x, int y, int w, int h)
{
    auto *c = new QCheckBox(text, m_page);
    place(c, name, x, y, w, h);
    return c;
}

QRadioButton *Form::radio(const char *name, const QString &text, int x, int y, int w, int h)
{
    auto *r = new QRadioButton(text, m_page);
    place(r, name, x, y, w, h);
    return r;
}

QFrame *Form::panel(const char *name, int x, int y, int w, int h)
{
    auto *f = new QFrame(m_page);
    f->setFrameShape(QFrame::StyledPanel);
    place(f, name, x, y, w, h);
    return f;
}

DBGrid *Form::grid(const char *name, const QList<GridCol> &cols, int x, int y, int w, int h)
{
    auto *g = new DBGrid(m_page);
    // A grid given no height gets 100 pixels rather than the box height.
    place(g, name, x, y, w, h > 0 ? h : 100);
    // The model's parent is the page, and it is created after the grid. The page deletes its
    // children in order of creation, so the grid goes before the model it shows.
    auto *model = new GridModel(m_page);
    QList<GridColumn> shown;
    for (const GridCol &c : cols) {
        // Every description adds a field to the table, in order, hidden ones too. Only a width of
        // 0 or more gets a visible column. A width of 0 gives a column that keeps the grid's own
        // width, since setGridModel applies only widths above 0.
        model->table()->addField(c.field, c.type, c.size);
        if (c.whole) model->table()->keepWhole(c.field);
        if (c.width >= 0) shown.append({c.title.isEmpty() ? c.field : c.title, c.field, c.width});
    }
    model->setColumns(shown);
    g->setGridModel(model);
    // The last visible column stretches to fill the rest of the grid's width.
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

namespace col {
namespace {
// Shared builder of the col helpers. Only text() passes a size; the other types pass 0, which
// means no limit.
GridCol make(const QString &field, FieldType type, int size, int width)
{
    GridCol c{field, type};
    c.size = size;
    c.width = width;
    return c;
}
}  // namespace
GridCol text(const QString &field, int size, int width) { return make(field, FieldType::Text, size, width); }
GridCol integer(const QString &field, int width) { return make(field, FieldType::Integer, 0, width); }
GridCol real(const QString &field, int width) { return make(field, FieldType::Float, 0, width); }
GridCol date(const QString &field, int width) { return make(field, FieldType::Date, 0, width); }
GridCol dateTime(const QString &field, int width) { return make(field, FieldType::DateTime, 0, width); }
GridCol time(const QString &field, int width) { return make(field, FieldType::Time, 0, width); }
}  // namespace col

QWidget *Form::tab(QTabWidget *tabs, const char *name, const QString &caption)
{
    // Created without a parent; addTab places it in the tab control, which then holds it.
    auto *t = new QWidget;
    t->setObjectName(QString::fromLatin1(name));
    tabs->addTab(t, caption);
    return t;
}

}  // namespace vlm
