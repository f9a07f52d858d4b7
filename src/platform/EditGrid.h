#pragma once
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <limits>
#include <memory>

#include "platform/GridTable.h"

// The editable grid: a grid table edited cell by cell in place, with pick-list cells (an
// editable drop-down of names or codes), date cells typed in a date box, and the data
// grid's keys (Insert, or Down on the last row, asks for a new row). The model owns its
// table and is a child of the view, so neither can outlive the other's needs.
namespace vlm {

// One column of an editable grid.
struct EditColumn {
    QString title;
    QString field;
    int width = 0;
    bool editable = true;
    // The items of the column's drop-down, asked for each time the cell is edited; none
    // means the cell is typed into a plain box.
    std::function<QStringList()> pickList;
    // A date cell: typed in a date box, refused (the cell keeps its value) when the text
    // is no date; an empty box stores no date.
    bool date = false;
    // A date cell that refuses a text that is no date without the error box (the cell
    // simply keeps its value, as where a wrong day is common and harmless).
    bool quietRefusal = false;
    // A whole-number cell: typed in a number box from `minimum` to `maximum`.
    bool integer = false;
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
    // A text cell typed in a box that takes at most this many characters (0: no limit).
    int maxLength = 0;

    // Named settings in place of positional ones:
    //   EditColumn{"CONSEGNA", "DATACONS", 100}.dateCell(EditColumn::Quiet)
    enum Refusal { Box, Quiet };
    EditColumn &withPicks(std::function<QStringList()> fn) { pickList = std::move(fn); return *this; }
    EditColumn &dateCell(Refusal r = Box) { date = true; quietRefusal = r == Quiet; return *this; }
    EditColumn &readOnly() { editable = false; return *this; }
    EditColumn &integerCell(int min, int max) { integer = true; minimum = min; maximum = max; return *this; }
    EditColumn &maxChars(int n) { maxLength = n; return *this; }
};

class EditGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Checks a typed value before it is stored; throws DbError to refuse it (the error
    // box shows why and the cell keeps its value), or returns the value to store.
    using SetFn = std::function<QVariant(int row, const QString &field, const QVariant &typed)>;

    explicit EditGridModel(QObject *parent = nullptr);
    ~EditGridModel() override;

    GridTable *table() const { return m_table.get(); }
    void setColumns(const QList<EditColumn> &cols);
    const QList<EditColumn> &columns() const { return m_cols; }
    const EditColumn &column(int c) const { return m_cols[c]; }
    void setSetFn(SetFn fn) { m_set = std::move(fn); }
    // Called after a cell was stored (e.g. to mark the row changed).
    void setAfterSet(std::function<void(int row, const QString &field)> fn) { m_after = std::move(fn); }
    // Rows shown: all of the table unless a window hides them while it has nothing open.
    // A state, not a question to the window: the view may still ask for rows while the
    // window that owns it is being destroyed. refresh() tells the views.
    void setRowsShown(bool shown) { m_shown = shown; }
    bool rowsShown() const { return m_shown; }

    // Appends a row (the view shows it at once) and returns its index.
    int appendRow();
    // Tells the views that the table changed as a whole.
    void refresh();
    // True once a cell was typed into or a row appended since the last markClean().
    bool isModified() const { return m_modified; }
    void markClean() { m_modified = false; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    std::unique_ptr<GridTable> m_table;
    QList<EditColumn> m_cols;
    SetFn m_set;
    std::function<void(int, const QString &)> m_after;
    bool m_shown = true;
    bool m_modified = false;
};

// Pick-list cells as editable drop-downs (object name "PickList"), date cells as date boxes,
// whole-number cells as number boxes.
class PickListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PickListDelegate(EditGridModel *model, QObject *parent = nullptr);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    EditGridModel *m_model;
    bool m_titleSort = false;
};

class EditGrid : public QTableView {
    Q_OBJECT
public:
    // Creates its model (which owns the table) and its delegate.
    explicit EditGrid(QWidget *parent = nullptr);
    EditGridModel *editModel() const { return m_model; }
    GridTable *table() const { return m_model->table(); }
    void setColumns(const QList<EditColumn> &cols);
    int currentRow() const;  // -1 when none (or past the table's rows)
    // Stores what an open cell editor holds, as leaving the cell would.
    void commitEdits();
    // A click on a column's title sorts the rows by the column's field (off until asked).
    void setTitleSort(bool on);
    // Sorts the rows ascending by the column's field, as such a click does; the first row
    // becomes the current one.
    void clickTitle(int column);

Q_SIGNALS:
    // Insert, or Down on the last row (or in an empty grid).
    void newRowWanted();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    EditGridModel *m_model;
    bool m_titleSort = false;
};

}  // namespace vlm
