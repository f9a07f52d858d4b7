/*
 * An editable grid over a GridTable that the model owns. Each EditColumn maps a view column to a
 * table field. An edit goes from PickListDelegate's editor to setData, which checks date text,
 * passes the value through the optional SetFn inside guard, stores it, sets the modified flag,
 * calls the after-set hook and emits dataChanged. EditGrid connects model and delegate, sorts on
 * title clicks, commits open editors and turns Insert or Down on the last row into newRowWanted.
 * Changes made to the table outside setData or appendRow reach the views only through refresh().
 */
#include "platform/EditGrid.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace vlm {

EditGridModel::EditGridModel(QObject *parent) : QAbstractTableModel(parent), m_table(std::make_unique<GridTable>()) {}

EditGridModel::~EditGridModel() = default;

void EditGridModel::setColumns(const QList<EditColumn> &cols)
{
    beginResetModel();
    m_cols = cols;
    endResetModel();
}

int EditGridModel::appendRow()
{
    // The new row's index is the old count; beginInsertRows must run before append so the views
    // see the count change in step.
    const int r = m_table->rowCount();
    beginInsertRows(QModelIndex(), r, r);
    m_table->append();
    endInsertRows();
    m_modified = true;
    return r;
}

void EditGridModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int EditGridModel::rowCount(const QModelIndex &parent) const
{
    // With rows hidden the views see an empty table, though data() still reads the table directly.
    if (parent.isValid() || !m_shown) return 0;
    return m_table->rowCount();
}

int EditGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_cols.size(); }

QVariant EditGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_table->rowCount() || index.column() >= m_cols.size()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return m_table->text(index.row(), m_cols[index.column()].field);
}

bool EditGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_table->rowCount()) return false;
    const EditColumn &c = m_cols[index.column()];
    // Storing the same text again succeeds without calling the SetFn, setting the modified flag or
    // emitting a signal, so a cell opened and left unchanged is not marked changed.
    if (m_table->text(index.row(), c.field) == value.toString()) return true;
    // A quiet date cell refuses non-date text here, before guard, so no error box appears and the
    // cell keeps its value. A blank mask trims to "/  /" and counts as empty.
    if (c.date && c.quietRefusal) {
        const QString t = value.toString().trimmed();
        if (!t.isEmpty() && t != QLatin1String("/  /") && !isDateText(t)) return false;
    }
    const bool ok = guard([&] {
        QVariant v = value;
        if (c.date) {
            const QString t = value.toString().trimmed();
            // An empty box stores a null QDate. Any other text goes through strToDate.
            v = t.isEmpty() || t == QLatin1String("/  /") ? QVariant(QDate()) : QVariant(strToDate(t));
        }
        // The SetFn sees the converted value (a QDate for date cells), and whatever it returns is
        // what gets stored.
        if (m_set) v = m_set(index.row(), c.field, v);
        m_table->set(index.row(), c.field, v);
    });
    // When guard reports failure, nothing is marked modified, the hook is not called and no
    // dataChanged is emitted.
    if (!ok) return false;
    m_modified = true;
    if (m_after) m_after(index.row(), c.field);
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags EditGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() < m_cols.size() && m_cols[index.column()].editable) f |= Qt::ItemIsEditable;
    return f;
}

QVariant EditGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_cols.size()) return m_cols[section].title;
    return QAbstractTableModel::headerData(section, o, role);
}

// ---------------------------------------------------------------- delegate

PickListDelegate::PickListDelegate(EditGridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

QWidget *PickListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const EditColumn &c = m_model->column(index.column());
    if (c.pickList) {
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("PickList"));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // The list is asked for each time an editor opens, so it reflects current data. NoInsert
        // keeps typed text out of the list, but currentText still stores it.
        box->addItems(c.pickList());
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        return box;
    }
    if (c.date) return new MaskEdit(kDateMask, parent);
    if (c.integer) {
        auto *box = new QSpinBox(parent);
        box->setRange(c.minimum, c.maximum);
        return box;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The length limit applies only when the default editor is a QLineEdit.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && c.maxLength > 0) line->setMaxLength(c.maxLength);
    return editor;
}

void PickListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) box->setEditText(index.data(Qt::EditRole).toString());
    else if (auto *m = qobject_cast<MaskEdit *>(editor)) m->setText(index.data(Qt::EditRole).toString());
    else if (auto *n = qobject_cast<QSpinBox *>(editor)) n->setValue(index.data(Qt::EditRole).toInt());
    else QStyledItemDelegate::setEditorData(editor, index);
}

void PickListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) model->setData(index, box->currentText(), Qt::EditRole);
    else if (auto *m = qobject_cast<MaskEdit *>(editor))
        model->setData(index, m->isMaskEmpty() ? QString() : m->text(), Qt::EditRole);
    else if (auto *n = qobject_cast<QSpinBox *>(editor)) {
        // Takes digits still being typed, which value() would otherwise miss.
        n->interpretText();
        model->setData(index, n->value(), Qt::EditRole);
    } else QStyledItemDelegate::setModelData(editor, model, index);
}

// ---------------------------------------------------------------- view

EditGrid::EditGrid(QWidget *parent) : QTableView(parent), m_model(new EditGridModel(this))
{
    setModel(m_model);
    setItemDelegate(new PickListDelegate(m_model, this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // The click runs under guard, so an error while sorting is handled there rather than
        // escaping the slot.
        if (m_titleSort) guard([&] { clickTitle(c); });
    });
}

void EditGrid::setTitleSort(bool on)
{
    m_titleSort = on;
    // Titles stay clickable even when sorting is off; m_titleSort alone decides whether a click
    // sorts.
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(!on);
}

void EditGrid::clickTitle(int column)
{
    if (column < 0 || column >= m_model->columns().size()) return;
    // An open editor's text is stored before the rows move, so it lands in the row it was typed
    // into.
    commitEdits();
    table()->sortBy(m_model->column(column).field);
    // Sorting reorders the whole table, so the model is reset rather than updated row by row.
    m_model->refresh();
    if (m_model->rowCount() > 0) setCurrentIndex(m_model->index(0, 0));
}

int EditGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    // The check against the table's row count gives -1 when the view's index is past the table.
    return i.isValid() && i.row() < table()->rowCount() ? i.row() : -1;
}

void EditGrid::setColumns(const QList<EditColumn> &cols)
{
    m_model->setColumns(cols);
    // A width of 0 keeps the view's default width.
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].width > 0) setColumnWidth(i, cols[i].width);
}

void EditGrid::commitEdits()
{
    if (state() != QAbstractItemView::EditingState) return;
    for (QWidget *ed : viewport()->findChildren<QWidget *>()) {
        // Only visible editors that are direct children of the viewport are committed. NoHint
        // closes each one without moving to another cell.
        if (!ed->isWindow() && ed->parentWidget() == viewport() && ed->isVisible()) {
            commitData(ed);
            closeEditor(ed, QAbstractItemDelegate::NoHint);
        }
    }
}

void EditGrid::keyPressEvent(QKeyEvent *e)
{
    const int rows = m_model->rowCount();
    const int cur = currentIndex().isValid() ? currentIndex().row() : -1;
    // With 3 rows and row 2 current, Down emits newRowWanted instead of moving. An empty grid (or
    // hidden rows, since rowCount is then 0) has cur -1, so Down emits as well. The key is
    // consumed and nothing is appended here.
    if (e->key() == Qt::Key_Insert || (e->key() == Qt::Key_Down && (rows == 0 || cur == rows - 1))) {
        Q_EMIT newRowWanted();
        return;
    }
    QTableView::keyPressEvent(e);
}

}  // namespace vlm
