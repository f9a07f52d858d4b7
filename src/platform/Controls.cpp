#include "platform/Controls.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace vlm {

namespace {

constexpr QChar kGroupSeparator(0x1D);

bool isGroupSeparatorKey(const QKeyEvent &k, const QString &boxText)
{
    if (k.text() == kGroupSeparator) return true;
    if (k.key() == Qt::Key_BracketRight && (k.modifiers() & Qt::ControlModifier)) return true;
    if (k.key() == Qt::Key_F8 && !(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return true;
    return k.text() == QLatin1String("~") && boxText.startsWith(QLatin1String("010"));
}

// Writes the separator into the line edit it watches (or into the line edit of the
// drop-down it watches) in place of the key that stands for it. One filter serves every box;
// it is no child of a box, so installing it sends the box no event.
class GroupSeparatorKeys : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return QObject::eventFilter(o, e);
        auto *combo = qobject_cast<QComboBox *>(o);
        QLineEdit *box = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(o);
        const auto *k = static_cast<QKeyEvent *>(e);
        if (!box || box->isReadOnly() || !isGroupSeparatorKey(*k, box->text())) return QObject::eventFilter(o, e);
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();  // the key is the box's, no shortcut takes it
            return true;
        }
        box->insert(QString(kGroupSeparator));
        return true;
    }
};

GroupSeparatorKeys *groupSeparatorKeys()
{
    static auto *keys = new GroupSeparatorKeys;
    return keys;
}

}  // namespace

void keepGroupSeparator(QLineEdit *box) { box->installEventFilter(groupSeparatorKeys()); }

void keepGroupSeparator(QComboBox *box)
{
    // Keys reach the drop-down or its line edit, depending on which one has the focus.
    box->installEventFilter(groupSeparatorKeys());
    box->lineEdit()->installEventFilter(groupSeparatorKeys());
}

DropDownBox::DropDownBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
}

void DropDownBox::showPopup()
{
    Q_EMIT dropDown();
    QComboBox::showPopup();
}

void DropDownBox::setItems(const QStringList &items)
{
    const QString t = currentText();
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    setCurrentIndex(-1);
    setEditText(t);
}

GreyCheckBox::GreyCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    setTristate(true);
}

void GreyCheckBox::nextCheckState()
{
    switch (checkState()) {
    case Qt::Unchecked: setCheckState(Qt::Checked); break;
    case Qt::Checked: setCheckState(Qt::PartiallyChecked); break;
    default: setCheckState(Qt::Unchecked); break;
    }
}

void clearRadios(std::initializer_list<QRadioButton *> radios)
{
    for (QRadioButton *r : radios) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}

void chooseRadio(QRadioButton *chosen, std::initializer_list<QRadioButton *> radios)
{
    clearRadios(radios);
    chosen->setChecked(true);
}

}  // namespace vlm
