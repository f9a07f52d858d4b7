/*
 * Moves record values between the current query row and a window's controls through a table of
 * Field entries built by add and its helpers. load writes each column into its control, through
 * the field's shown function when set, else by its kind. bind first converts every control's text
 * and only then binds parameters, so a conversion that throws leaves the query without any value
 * bound. clear empties the controls for a new record. controlText and setControlText are the one
 * text path for every widget type, tried in a fixed order where the first match wins.
 */
#include "platform/Binding.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/MaskEdit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVariant>

namespace vlm {

QString controlText(const QWidget *control)
{
    if (auto *m = qobject_cast<const MaskEdit *>(control)) return m->text();
    if (auto *e = qobject_cast<const QLineEdit *>(control)) return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(control)) return c->currentText();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(control)) return p->toPlainText();
    // A checkable button reads "1" or "0", a plain button its caption; a widget of no listed type
    // reads empty.
    if (auto *b = qobject_cast<const QAbstractButton *>(control))
        return b->isCheckable() ? QString::number(b->isChecked()) : b->text();
    if (auto *l = qobject_cast<const QLabel *>(control)) return l->text();
    return QString();
}

void setControlText(QWidget *control, const QString &text)
{
    if (auto *m = qobject_cast<MaskEdit *>(control)) m->setText(text);
    else if (auto *e = qobject_cast<QLineEdit *>(control)) e->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(control)) {
        // An editable drop-down takes any text; a fixed one selects the matching item, and
        // findText's -1 for no match leaves no item selected.
        if (c->isEditable()) c->setEditText(text);
        else c->setCurrentIndex(c->findText(text));
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(control)) p->setPlainText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(control)) {
        // Only the exact text "1" ticks the box, the same text controlText gives for a ticked one.
        if (b->isCheckable()) b->setChecked(text == QLatin1String("1"));
        else b->setText(text);
    } else if (auto *l = qobject_cast<QLabel *>(control)) l->setText(text);
}

Binding &Binding::add(const Field &f)
{
    m_fields.append(f);
    return *this;
}

Binding &Binding::choice(const QString &column, const QString &param,
                         const QList<QPair<QString, QRadioButton *>> &choices)
{
    // The first radio button stands as the field's control so that load, bind and clear do not
    // skip the group; an empty group gets no control and is skipped everywhere.
    Field f{column, param, choices.isEmpty() ? nullptr : choices.first().second, FieldKind::Choice};
    f.choices = choices;
    return add(f);
}

Binding &Binding::key(const QString &column, const QString &param, QWidget *control,
                      std::function<qint64(const QString &)> keyOf)
{
    Field f{column, param, control, FieldKind::Text};
    // The empty flag is ignored; the key is bound as a whole number by bindValue.
    f.convert = [keyOf = std::move(keyOf)](const QString &t, bool) { return QVariant(keyOf(t)); };
    return add(f);
}

Binding &Binding::placeholderDate(const QString &column, const QString &param, QWidget *control,
                                  const QString &placeholder)
{
    Field f{column, param, control, FieldKind::Masked};
    const QDate p = QDate::fromString(placeholder, QStringLiteral("yyyy/MM/dd"));
    // On load, a stored text equal to the placeholder date as dateToStr writes it shows as an
    // empty box.
    f.shown = [p](const QString &stored) { return stored == dateToStr(p) ? QString() : stored; };
    // A text that is no date stops the save before anything is written.
    f.convert = [placeholder](const QString &t, bool empty) {
        // An empty box binds the placeholder text itself; any other text binds its day's start, a
        // date and time, so bindValue uses bindDateTime.
        return empty || t == kEmptyDate ? QVariant(placeholder) : QVariant(strToDate(t).startOfDay());
    };
    return add(f);
}

const Field *Binding::byParam(const QString &param) const
{
    // Parameters match without regard to case, and with duplicates the first field added wins.
    for (const Field &f : m_fields)
        if (f.param.compare(param, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

namespace {
// No radio button of the group chosen (an auto-exclusive button cannot be unticked alone).
void clearChoices(const Field &f)
{
    for (const auto &c : f.choices) {
        // Exclusivity is switched off just long enough to untick the button, then restored as it
        // was.
        const bool exclusive = c.second->autoExclusive();
        c.second->setAutoExclusive(false);
        c.second->setChecked(false);
        c.second->setAutoExclusive(exclusive);
    }
}

bool boxEmpty(const QWidget *control)
{
    // A masked box is judged empty by its mask, any other control by its trimmed text.
    if (auto *m = qobject_cast<const MaskEdit *>(control)) return m->isMaskEmpty();
    return controlText(control).trimmed().isEmpty();
}
// A converted field's value, bound by its type.
void bindValue(Query &q, const QString &param, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        q.bindNull(param);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QDate: q.bindDate(param, v.toDate()); break;
    case QMetaType::QDateTime: q.bindDateTime(param, v.toDateTime()); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: q.bindInt(param, v.toLongLong()); break;
    case QMetaType::Double: q.bindDouble(param, v.toDouble()); break;
    default: q.bindText(param, v.toString()); break;
    }
}
}  // namespace

void Binding::load(const Query &q) const
{
    for (const Field &f : m_fields) {
        if (f.column.isEmpty() || !f.control) continue;
        // shown overrides the kind: the column is read as text and its result goes straight into
        // the control.
        if (f.shown) {
            setControlText(f.control, f.shown(q.str(f.column)));
            continue;
        }
        switch (f.kind) {
        case FieldKind::Date:
        case FieldKind::Day: setControlText(f.control, dateToStr(q.date(f.column))); break;
        // A stored time such as "08:30:00" shows as "08:30".
        case FieldKind::Time: setControlText(f.control, q.str(f.column).left(5)); break;
        case FieldKind::Flag:
            // Ticked only when the stored text equals `on`; `off` is not consulted on load.
            if (auto *b = qobject_cast<QAbstractButton *>(f.control)) b->setChecked(q.str(f.column) == f.on);
            break;
        case FieldKind::Int:
            // A NULL column shows an empty box rather than 0.
            setControlText(f.control, q.value(f.column).isNull() ? QString() : QString::number(q.integer(f.column)));
            break;
        case FieldKind::Choice:
            // Only a button whose code matches clears the group and is ticked, so an unknown code
            // changes nothing.
            for (const auto &[code, radio] : f.choices) {
                if (code != q.str(f.column)) continue;
                clearChoices(f);
                radio->setChecked(true);
            }
            break;
        default: setControlText(f.control, q.str(f.column)); break;
        }
    }
}

void Binding::bind(Query &q) const
{
    // Convert everything first: a wrong text stops the save before any value is bound.
    QList<QPair<const Field *, QVariant>> values;
    for (const Field &f : m_fields) {
        if (f.param.isEmpty() || !f.control) continue;
        const QString t = controlText(f.control);
        QVariant v;
        if (f.convert) {
            // A custom conversion gets the raw text with boxEmpty's verdict, and its value is
            // bound by its type in the second loop.
            values.append({&f, f.convert(t, boxEmpty(f.control))});
            continue;
        }
        switch (f.kind) {
        case FieldKind::Text: v = t; break;
        case FieldKind::Trimmed: v = t.trimmed(); break;
        case FieldKind::Masked: v = boxEmpty(f.control) ? QString() : t; break;
        case FieldKind::Int: v = t.trimmed().isEmpty() ? qint64(0) : strToInt(t.trimmed()); break;
        case FieldKind::Float: v = t.trimmed().isEmpty() ? 0.0 : strToFloat(t.trimmed()); break;
        // An empty Date box becomes an invalid date, bound as NULL below; Day passes every text,
        // empty included, to strToDate.
        case FieldKind::Date: v = boxEmpty(f.control) ? QVariant(QDate()) : QVariant(strToDate(t)); break;
        case FieldKind::Day: v = strToDate(t); break;
        case FieldKind::Time: v = boxEmpty(f.control) ? QVariant(QTime()) : QVariant(strToTime(t)); break;
        case FieldKind::Flag: {
            auto *b = qobject_cast<const QAbstractButton *>(f.control);
            v = b && b->isChecked() ? f.on : f.off;
            break;
        }
        case FieldKind::Choice:
            for (const auto &[code, radio] : f.choices)
                if (radio->isChecked()) v = code;
            // Skipping the append leaves this parameter unbound.
            if (!v.isValid()) continue;  // nothing chosen: the parameter stays without a value
            break;
        }
        values.append({&f, v});
    }
    // Reached only when every conversion above succeeded.
    for (const auto &[f, v] : values) {
        if (f->convert) {
            bindValue(q, f->param, v);
            continue;
        }
        switch (f->kind) {
        case FieldKind::Int: q.bindInt(f->param, v.toLongLong()); break;
        case FieldKind::Float: q.bindDouble(f->param, v.toDouble()); break;
        case FieldKind::Date:
        case FieldKind::Day:
            // An invalid date, from an empty Date box, binds NULL.
            if (v.toDate().isValid()) q.bindDate(f->param, v.toDate());
            else q.bindNull(f->param);
            break;
        case FieldKind::Time:
            // A time is bound as "HH:mm" text, or NULL when the box was empty.
            if (v.toTime().isValid()) q.bindText(f->param, v.toTime().toString(QStringLiteral("HH:mm")));
            else q.bindNull(f->param);
            break;
        default: q.bindText(f->param, v.toString()); break;
        }
    }
}

void Binding::clear() const
{
    for (const Field &f : m_fields) {
        if (!f.control) continue;
        if (f.kind == FieldKind::Choice) {
            clearChoices(f);
            continue;
        }
        // A checkable button is unticked rather than having its caption erased.
        if (auto *b = qobject_cast<QAbstractButton *>(f.control); b && b->isCheckable()) b->setChecked(false);
        else setControlText(f.control, QString());
    }
}

}  // namespace vlm
