#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QList>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

// In-memory tables with fixed, typed fields that a list window fills from a query, the
// read-only model over them, and the grid that shows it.
namespace vlm {

class Query;

// The colour of a dated row's text by its weekday: Sunday green, Monday red, Tuesday blue,
// Wednesday navy, Thursday lime, Friday purple, Saturday fuchsia (black without a date).
QColor weekdayColor(const QDate &d);

enum class FieldType { Integer, Float, Date, DateTime, Time, Text };

struct GridField {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;  // Text: longer texts are cut to this size (0: no limit)
    bool whole = false;  // Text: kept whole, cut only where it is read (wholeValueAt reads it uncut)
};

class GridTable {
public:
    GridTable() = default;
    GridTable &addField(const QString &name, FieldType type, int size = 0);
    GridTable &addText(const QString &name, int size) { return addField(name, FieldType::Text, size); }
    GridTable &addInt(const QString &name) { return addField(name, FieldType::Integer); }
    GridTable &addDate(const QString &name) { return addField(name, FieldType::Date); }

    // Keeps a text field's values whole, as the server holds them, while they read cut to
    // the field's size: a list ordered by that column goes on after the last value read.
    GridTable &keepWhole(const QString &name);

    int fieldCount() const { return m_fields.size(); }
    int fieldIndex(const QString &name) const;  // -1 when unknown
    const GridField &field(int i) const { return m_fields[i]; }
    const QList<GridField> &fields() const { return m_fields; }

    void clear();  // every row gone, the memory given back
    // A table with the same fields and no rows.
    GridTable emptyCopy() const;
    // Moves the rows of a table with the same fields after the rows of this one.
    void takeRows(GridTable &other);
    int rowCount() const { return m_count; }
    // Appends an empty row and returns its index; set() then fills it (Append/FieldByName/Post).
    int append();
    // Stores a value converted to the field's type; a text is cut to the field's size.
    void set(int row, const QString &field, const QVariant &v);
    QVariant value(int row, const QString &field) const;
    QVariant valueAt(int row, int fieldIndex) const;
    QVariant wholeValueAt(int row, int fieldIndex) const;
    QString text(int row, const QString &field) const;  // display text (dates dd/mm/yyyy)
    qint64 integer(int row, const QString &field) const;

    // Sorts ascending by a field, stable; an unknown field leaves the order as it is.
    void sortBy(const QString &field);

    // Fills from a query: empties the table, then one row per query row with each listed
    // column copied into the field of the same position in `fields` (column -> field).
    // The query is opened by the caller and closed afterwards.
    void fillFrom(Query &q, const QList<QPair<QString, QString>> &columnToField);
    // Same with every field taken from the query column of the same name.
    void fillFrom(Query &q);
    // As fillFrom, after the rows already in the table.
    void appendFrom(Query &q, const QList<QPair<QString, QString>> &columnToField);

    static QString displayText(const QVariant &v, FieldType type);

private:
    // One field's values, eight bytes a row whatever the type: a number, a day, a time, or
    // where a text starts in the column's UTF-8 text and how long it is. A list of 300,000
    // rows so costs tens of megabytes, not the hundreds a value object per cell would.
    struct Column {
        std::vector<qint64> cells;
        std::vector<bool> null;
        QByteArray text;
    };
    QVariant convert(const QVariant &v, const GridField &f) const;
    void store(int fieldIndex, int row, const QVariant &converted);
    void appendRows(int n);
    QList<GridField> m_fields;
    std::vector<Column> m_cols;
    int m_count = 0;
};

// A column of a grid: its title and the field it shows.
struct GridColumn {
    QString title;
    QString field;
    int width = 0;
};

// A list read a page at a time: `build` writes the statement of one page, ordered on
// columns that make the order total (the last one a key), with the page's condition and
// limit where they belong, and binds its parameters; `fill` appends the rows of the open
// query to the table.
struct PagedQuery {
    struct Page {
        // With a keyset, from the second page on: a condition (without "where" or "and")
        // that holds for the rows after the last one read, in the list's order; its
        // parameters (:KSETn) are bound by the model after build. Empty otherwise.
        QString after;
        // "limit n" (keyset), "limit n offset m", or for the rest of the list what reads it.
        QString limit;
        // With a keyset: the order to write after "order by", the keyset's columns in their
        // directions (the list's own order, or a title's column first after a click).
        QString order;
    };
    // Pages that start after the last row read: the same cost at any depth, and no gap or
    // repeat when rows are added or removed between two pages. `columns` are the columns of
    // the order as the statement can compare them (the last one a key), `fields` the table
    // fields that keep each one's value of a row exactly (a date-time as a date-time), and
    // `descending` the direction of the whole order. Without it pages go by offset.
    struct Keyset {
        QStringList columns;
        QStringList fields;
        bool descending = false;
        // A direction per column where they differ (missing ones: `descending`).
        QList<bool> columnDescending;
        bool isDescending(int i) const { return i < columnDescending.size() ? columnDescending[i] : descending; }
        QString orderBy() const;  // "c1 desc,c2 desc,..."
    };
    // A field a title click sorts on the server: the column of the statement it comes from
    // and the table field that keeps that column's value exactly (the field itself when
    // empty). The order is then that column ascending, then the list's own order, as a
    // stable sort of the list by the field would give.
    struct SortColumn {
        QString field;
        QString column;
        QString keyField;
    };

    QString connection;
    std::function<void(Query &, const Page &page)> build;
    std::function<void(GridTable &, Query &)> fill;
    bool disconnectAfter = false;  // close the connection after each page
    std::shared_ptr<const Keyset> keyset;
    QList<SortColumn> sortColumns;  // with a keyset only

    // The pages of one statement: its text, ordered to the end by a key, followed by each
    // page's limit; `bind` binds its parameters on every page. The connection is closed
    // after each page.
    static PagedQuery ofStatement(const QString &connection, const QString &text, std::function<void(Query &)> bind);
    // The same with pages after the last row read: `head` is the statement up to its order
    // (`hasWhere` when it has conditions already); each page adds the condition, the order of
    // `keyset` and the limit. The connection is closed after each page.
    static PagedQuery ofStatement(const QString &connection, const QString &head, bool hasWhere, Keyset keyset,
                                  std::function<void(Query &)> bind);

    // The condition Page::after holds for `last`, the values of the keyset's columns of the
    // last row read (NULL first in an ascending order, last in a descending one, as the
    // server orders them), with the parameters it names; for tests and for the model.
    static QString afterCondition(const Keyset &k, const QVariantList &last);
};

// The number of rows of "select count(*) from <fromWhere>", its parameters bound by `bind`:
// the count of a list read a page at a time.
qint64 countRows(const QString &connection, const QString &fromWhere, const std::function<void(Query &)> &bind);

// Read-only, whole-row model over the grid table it owns. The model is made a child of
// the grid that shows it, so the table lives exactly as long as the view that asks it for
// rows: a window destroyed while shown hides its grid first, and the table is still there.
// Cell colours come from an optional callback (background and text colour by row and field).
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using ColorFn = std::function<QVariant(int row, const QString &field, int role)>;
    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    void setColumns(const QList<GridColumn> &cols);
    const QList<GridColumn> &columns() const { return m_cols; }
    void setColorFn(ColorFn fn) { m_color = std::move(fn); }
    GridTable *table() const { return m_table.get(); }
    // Tells the views that the table's rows changed.
    void refresh();
    // The table emptied and filled with the rows of `q`, opened here and closed after (each
    // listed column into its field; none listed: every field from the column of its name),
    // the views told once.
    void readFrom(Query &q, const QList<QPair<QString, QString>> &columnToField = {});

    // Empties the table and reads the first page of `source`; the grid asks for the next
    // page (fetchMore) when it is scrolled to the last row read. A list of thousands of
    // rows costs what the grid shows, not what the server holds.
    static constexpr int kPageRows = 100;
    void loadPaged(PagedQuery source, int pageRows = kPageRows);
    // Reads every row not read yet (before the whole table is sorted or walked). With a
    // keyset, in large pages; past a moment a progress window shows how many, and its
    // cancel button stops the reading: the list is then as it was, and false returned.
    static constexpr int kRestRows = 20000;
    bool fetchAll(int pageRows = kRestRows);
    // Reads the list again ordered by a field on the server, first page first, when the
    // source can (a keyset and a sort column for it); false otherwise.
    bool sortOnServer(const QString &field);
    // Orders the list by a field ascending: on the server when the source can, else every
    // row read and sorted here. False when the reading of the rest was cancelled.
    bool sortBy(const QString &field);
    // The field the list is ordered by on the server after a title click; empty for its own order.
    QString serverSortField() const { return m_sortField; }
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    // The next page, in a table of the same fields; with `rest`, every row not read yet;
    // `rows` a page's length other than the grid's. A source that closes its connection
    // after each page keeps it open with `keepOpen`: the caller closes it (closeLater).
    GridTable readPage(bool rest = false, int rows = 0, bool keepOpen = false);
    // Closes the source's connection once no page has been asked for a moment: pages read
    // one after another while the grid scrolls share one connection.
    void closeLater();
    void closeNow();
    // Reads the first page (emptying the table) or the next one, or all the rest in one
    // statement, with the views told of a reset.
    void readPages(bool first, bool all);

    std::unique_ptr<GridTable> m_table;
    QList<GridColumn> m_cols;
    mutable QList<int> m_fieldOf;  // table field of each column, found on first use
    ColorFn m_color;
    PagedQuery m_source;
    std::shared_ptr<const PagedQuery::Keyset> m_ownOrder;  // the source's keyset before a title click
    QString m_sortField;
    bool m_reading = false;  // reading the rest: the grid asks for no page meanwhile
    QTimer *m_idle = nullptr;  // closes the connection after the last page of a scroll
    int m_burst = 0;           // rows of the last page read while scrolling
    int m_pageRows = kPageRows;
    int m_read = 0;       // rows of the paged statement read so far
    QVariantList m_last;  // with a keyset: its values of the last row read
    bool m_more = false;  // the last page read was full: there may be more
};

// The read-only grid: whole rows selected, a click on a column title sorts the table
// ascending by that column's field (each click sorts anew). A window may map a title to
// another field with setSortField, or take over the click with setTitleClick.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);
    void setGridModel(GridModel *m);
    GridModel *gridModel() const { return m_model; }
    GridTable *table() const;  // the model's table
    int currentRow() const;  // -1 when none
    void setCurrentRow(int row);
    void setSortField(const QString &title, const QString &field) { m_sortMap.insert(title, field); }
    void setTitleClick(std::function<void(const QString &field)> fn) { m_titleClick = std::move(fn); }
    // Sorts as a click on the column's title does.
    void clickTitle(int column);

Q_SIGNALS:
    void rowDoubleClicked(int row);

private:
    GridModel *m_model = nullptr;
    QHash<QString, QString> m_sortMap;
    std::function<void(const QString &)> m_titleClick;
};

}  // namespace vlm
