#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QRadioButton;
class QWidget;

// The field table of a record window: each field names the column it is read from, the
// parameter its save binds, the control that shows it and how its text converts. One
// table drives both the load (query -> controls) and the save (controls -> parameters),
// so a column, its control and its parameter cannot drift apart; the SQL text itself
// stays written out in the window.
namespace vlm {

class Query;

enum class FieldKind {
    Text,      // the control's text as it stands
    Trimmed,   // the text without blanks at either end
    Masked,    // a masked box's text; empty when nothing was typed into it
    Int,       // a whole number; an empty box is 0, anything else that is no number is refused
    Float,     // a number with , or . as decimal mark; an empty box is 0
    Date,      // a date box dd/mm/yyyy; an empty box is no date (NULL), a wrong one is refused
    Time,      // a time box hh:mm; an empty box is NULL, a wrong one is refused
    Flag,      // a tick box stored as `on` / `off` texts
    Day,       // a date box that must hold a date: an empty box is refused like a wrong one
    Choice,    // one of a group of radio buttons, stored as its code
};

// A field's own conversion for the save: the control's text and whether its box is
// empty in, the value to bind out (throw DbError to refuse the text). The value's type
// picks the bind: no value NULL, a date, a date and time, a whole number, a number, else
// text.
using FieldConvert = std::function<QVariant(const QString &text, bool empty)>;

struct Field {
    QString column;            // read from this column (empty: not loaded)
    QString param;             // bound to this parameter, without the colon (empty: not saved)
    QWidget *control = nullptr;
    FieldKind kind = FieldKind::Text;
    QString on = QStringLiteral("SI"), off;  // Flag: the stored texts
    FieldConvert convert;      // set: the save binds this instead of the kind's conversion
    // set: the load shows this text for the stored one (the column read as text) instead
    // of the kind's conversion
    std::function<QString(const QString &stored)> shown;
    // Choice: each radio button and the code stored for it
    QList<QPair<QString, QRadioButton *>> choices;
};

// The text of a line box, masked box, drop-down, memo or label; a tick box reads "1"/"0".
QString controlText(const QWidget *control);
void setControlText(QWidget *control, const QString &text);

class Binding {
public:
    Binding &add(const Field &f);
    Binding &text(const QString &column, const QString &param, QWidget *control)
    {
        return add({column, param, control, FieldKind::Text});
    }
    Binding &trimmed(const QString &column, const QString &param, QWidget *control)
    {
        return add({column, param, control, FieldKind::Trimmed});
    }
    Binding &masked(const QString &column, const QString &param, QWidget *control)
    {
        return add({column, param, control, FieldKind::Masked});
    }
    Binding &integer(const QString &column, const QString &param, QWidget *control)
    {
        return add({column, param, control, FieldKind::Int});
    }
    Binding &number(const QString &column, const QString &param, QWidget *control)
    {
        return add({column, param, control, FieldKind::Float});
    }
    Binding &date(const QString &column, const QString &param, QWidget *control)
    {
        return add({column, param, control, FieldKind::Date});
    }
    Binding &day(const QString &column, const QString &param, QWidget *control)
    {
        return add({column, param, control, FieldKind::Day});
    }
    Binding &time(const QString &column, const QString &param, QWidget *control)
    {
        return add({column, param, control, FieldKind::Time});
    }
    Binding &flag(const QString &column, const QString &param, QWidget *control, const QString &on = QStringLiteral("SI"),
                  const QString &off = QString())
    {
        return add({column, param, control, FieldKind::Flag, on, off});
    }

    // A field loaded as `loadAs` whose save converts the text its own way (a weight kept
    // as text, a default for a number, a date that may not be left empty).
    Binding &converted(const QString &column, const QString &param, QWidget *control, FieldKind loadAs,
                       FieldConvert convert)
    {
        Field f{column, param, control, loadAs};
        f.convert = std::move(convert);
        return add(f);
    }

    // A group of radio buttons stored as the code of the chosen one: loaded, the button of
    // the stored code is chosen (an unknown code leaves them as they are); saved, no button
    // chosen leaves the parameter without a value.
    Binding &choice(const QString &column, const QString &param, const QList<QPair<QString, QRadioButton *>> &choices);
    // A name shown in its box and stored as the key `keyOf` finds for it (a person, a vehicle).
    Binding &key(const QString &column, const QString &param, QWidget *control,
                 std::function<qint64(const QString &name)> keyOf);
    // A date stored as the text `placeholder` (yyyy/mm/dd) when its box is empty, and shown
    // as an empty box when the stored date is that placeholder.
    Binding &placeholderDate(const QString &column, const QString &param, QWidget *control, const QString &placeholder);

    const QList<Field> &fields() const { return m_fields; }
    const Field *byParam(const QString &param) const;

    // Every field with a column: the query's value of the current row into its control.
    void load(const Query &q) const;
    // Every field with a parameter: the control's value bound to its parameter. A text that
    // does not convert raises the conversion error before anything is bound, so a save
    // that fails here has sent nothing.
    void bind(Query &q) const;
    // Every control emptied (a new record).
    void clear() const;

private:
    QList<Field> m_fields;
};

}  // namespace vlm
