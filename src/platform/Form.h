#pragma once
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

// The hand-placed forms: every control is created on its page, named with its designer
// name (which is also its objectName) and put at its position, in one line each.
namespace vlm {

class DBGrid;
class DropDownBox;
class MaskEdit;
enum class FieldType;

// A field of a list grid's table and the column that shows it, described once:
//   col::text("Nome", 40, 300), col::date("LastData", 110).titled("Ultima"), col::integer("ID").hidden()
struct GridCol {
    QString field;
    FieldType type;
    int size = 0;      // a text: cut to this many characters (0: no limit)
    int width = 0;     // the column's width (0: the grid's own); -1: no column shows the field
    QString title;     // the column's title; the field's name when empty
    bool whole = false;  // a text kept whole as the server holds it (see GridTable::keepWhole)
    GridCol &titled(const QString &t) { title = t; return *this; }
    GridCol &hidden() { width = -1; return *this; }
    GridCol &keptWhole() { whole = true; return *this; }
};
namespace col {
GridCol text(const QString &field, int size, int width = 0);
GridCol integer(const QString &field, int width = 0);
GridCol real(const QString &field, int width = 0);
GridCol date(const QString &field, int width = 0);
GridCol dateTime(const QString &field, int width = 0);
GridCol time(const QString &field, int width = 0);
}  // namespace col

// The edit masks of date and time-of-day boxes.
inline const QString kDateMask = QStringLiteral("!99/99/0000;1;_");
inline const QString kTimeMask = QStringLiteral("!90:00;1;_");
// The edit mask of a tax code box: sixteen places, letters and digits where a tax code has
// them, typed letters upper-cased.
inline const QString kTaxCodeMask = QStringLiteral(">LLLLLL00L00L000L;1;_");
// The text of an empty date box.
inline const QString kEmptyDate = QStringLiteral("  /  /    ");

class Form {
public:
    // Controls go onto `page` until page() names another one. Boxes are `boxHeight` high.
    explicit Form(QWidget *page, int boxHeight = 26) : m_page(page), m_h(boxHeight) {}

    QWidget *page() const { return m_page; }
    Form &page(QWidget *p) { m_page = p; return *this; }

    // A label with a name of its own, or numbered Label1, Label2, ... in order of creation.
    QLabel *label(const char *name, const QString &text, int x, int y, int w = 150, int h = 20);
    QLabel *label(const QString &text, int x, int y, int w = 150, int h = 20);
    QLineEdit *edit(const char *name, int x, int y, int w, int h = 0);
    MaskEdit *mask(const char *name, const QString &editMask, int x, int y, int w, int h = 0);
    MaskEdit *date(const char *name, int x, int y, int w = 100, int h = 0) { return mask(name, kDateMask, x, y, w, h); }
    MaskEdit *time(const char *name, int x, int y, int w = 60, int h = 0) { return mask(name, kTimeMask, x, y, w, h); }
    // An editable drop-down holding `items`, nothing chosen.
    QComboBox *combo(const char *name, int x, int y, int w, const QStringList &items = {}, int h = 0);
    // A fixed list to choose from (not editable).
    QComboBox *choice(const char *name, int x, int y, int w, const QStringList &items, int h = 0);
    // An editable drop-down that refills its list each time it opens.
    DropDownBox *dropDown(const char *name, int x, int y, int w, int h = 0);
    QPlainTextEdit *memo(const char *name, int x, int y, int w, int h);
    // A button that Enter in a box never presses by itself.
    QPushButton *button(const char *name, const QString &text, int x, int y, int w, int h = 32);
    QCheckBox *check(const char *name, const QString &text, int x, int y, int w, int h = 24);
    QRadioButton *radio(const char *name, const QString &text, int x, int y, int w, int h = 24);
    QFrame *panel(const char *name, int x, int y, int w, int h);
    // A read-only grid over a table of the described fields, in their order, with a column
    // for each field that has one; the model (owned by the page, made after the grid so
    // that it outlives it) through DBGrid::gridModel(), the table through DBGrid::table().
    DBGrid *grid(const char *name, const QList<GridCol> &cols, int x = 0, int y = 0, int w = 0, int h = 0);
    // A tab page added to the tab control, named and captioned.
    static QWidget *tab(QTabWidget *tabs, const char *name, const QString &caption);

private:
    QWidget *place(QWidget *w, const char *name, int x, int y, int wd, int h);
    QWidget *m_page;
    int m_h;
    int m_labels = 0;
};

}  // namespace vlm
