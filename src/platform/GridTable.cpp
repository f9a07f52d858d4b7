/*
 * Holds list data for read-only grids in column form. A GridTable keeps each field as a vector of
 * 64-bit cells and a null flag per row, and text cells point into one UTF-8 buffer per column.
 * GridModel shows a table to Qt views and reads it from a PagedQuery a page at a time. It reads
 * either by keyset (a condition after the last row read, in the list's order) or by limit and
 * offset, and it can read the rest at once or sort on the server. A single-shot idle timer closes
 * a per-page connection one second after the last page. readPage saves the last row's key values
 * in m_last, and the next page's afterCondition and KSET bindings depend on them. DBGrid is the
 * QTableView over the model, and it turns a click on a column title into a sort.
 */
#include "platform/GridTable.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Guard.h"
#include "platform/Progress.h"

#include <QHeaderView>
#include <QTimer>
#include <QTime>
#include <algorithm>
#include <cstring>

namespace vlm {

QColor weekdayColor(const QDate &d)
{
    // An invalid date is black. Otherwise the colour follows dayOfWeek: values 1 to 6 each have
    // their own colour, and any other value is magenta.
    if (!d.isValid()) return QColor(Qt::black);
    switch (dayOfWeek(d)) {
    case 1: return QColor(0, 128, 0);
    case 2: return QColor(255, 0, 0);
    case 3: return QColor(0, 0, 255);
    case 4: return QColor(0, 0, 128);
    case 5: return QColor(0, 255, 0);
    case 6: return QColor(128, 0, 128);
    default: return QColor(255, 0, 255);
    }
}

// The new field's column gets as many null cells as there are rows already. Fields can therefore
// be added after rows, and every column stays m_count long.
GridTable &GridTable::addField(const QString &name, FieldType type, int size)
{
    m_fields.append(GridField{name, type, size});
    Column c;
    c.cells.assign(m_count, 0);
    c.null.assign(m_count, true);
    m_cols.push_back(std::move(c));
    return *this;
}

GridTable &GridTable::keepWhole(const QString &name)
{
    // An unknown name leaves every field as it was.
    const int i = fieldIndex(name);
    if (i >= 0) m_fields[i].whole = true;
    return *this;
}

int GridTable::fieldIndex(const QString &name) const
{
    // Case-insensitive linear search. With duplicate names the first one wins; -1 means not found.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void GridTable::clear()
{
    // The memory goes back too: a list read again may be far shorter.
    for (Column &c : m_cols) c = Column();
    // The fields stay; only their columns and the row count go back to empty.
    m_count = 0;
}

GridTable GridTable::emptyCopy() const
{
    // Same fields and the same number of empty columns, with no rows. This is the shape a page
    // needs so that takeRows can join it column by column.
    GridTable t;
    t.m_fields = m_fields;
    t.m_cols.resize(m_cols.size());
    return t;
}

namespace {
// A text cell: where it starts in the column's text (40 bits) and its length (24 bits).
constexpr int kLengthBits = 24;
// 2^24 - 1 = 16,777,215. This is the longest text a cell can hold, in bytes, and also the mask of
// a cell's length bits.
constexpr qint64 kMaxLength = (qint64(1) << kLengthBits) - 1;
// 24 * 60 * 60 * 1000 milliseconds.
constexpr qint64 kMsPerDay = 86400000;
}  // namespace

void GridTable::takeRows(GridTable &other)
{
    // Appends other's rows and leaves other empty. Tables made by emptyCopy have the same column
    // count, so every column is joined.
    for (size_t f = 0; f < m_cols.size() && f < other.m_cols.size(); ++f) {
        Column &to = m_cols[f];
        Column &from = other.m_cols[f];
        if (m_fields[int(f)].type == FieldType::Text && !to.text.isEmpty()) {
            // Text cells hold offsets into their own column's buffer, and from's buffer goes after
            // to's. Every offset therefore moves by to's buffer size. Example: to.text holds 10
            // bytes and a cell of from is offset 0, length 5; adding 10 << 24 makes it offset 10,
            // length 5.
            const qint64 shift = qint64(to.text.size()) << kLengthBits;
            for (qint64 &c : from.cells) c += shift;
        }
        // Into an empty column, such as the first page after clear(), the whole column is moved
        // and nothing is copied.
        if (to.cells.empty()) {
            to = std::move(from);
        } else {
            to.cells.insert(to.cells.end(), from.cells.begin(), from.cells.end());
            to.null.insert(to.null.end(), from.null.begin(), from.null.end());
            to.text.append(from.text);
        }
        // Leaves other's column empty, so other ends with no rows and no buffers.
        from = Column();
    }
    m_count += other.m_count;
    other.m_count = 0;
}

void GridTable::appendRows(int n)
{
    for (Column &c : m_cols) {
        // New rows are null, with a zero cell, in every column.
        c.cells.resize(c.cells.size() + n, 0);
        c.null.resize(c.null.size() + n, true);
    }
    m_count += n;
}

int GridTable::append()
{
    appendRows(1);
    // The new row's index, the last one.
    return m_count - 1;
}

void GridTable::store(int f, int row, const QVariant &v)
{
    Column &c = m_cols[size_t(f)];
    // An invalid or null variant makes a null cell; the cell's value is then 0 and the type is not
    // looked at.
    const bool null = v.isNull() || !v.isValid();
    qint64 cell = 0;
    if (!null) {
        switch (m_fields[f].type) {
        case FieldType::Integer: cell = v.toLongLong(); break;
        case FieldType::Float: {
            const double d = v.toDouble();
            // A double keeps its exact bit pattern in the 64-bit cell.
            std::memcpy(&cell, &d, sizeof cell);
            break;
        }
        case FieldType::Date: cell = v.toDate().toJulianDay(); break;
        case FieldType::DateTime: {
            // The day and the time as written, not an instant: no time zone in between.
            const QDateTime dt = v.toDateTime();
            // A date with Julian day J and time 10:30 gives J * 86,400,000 + 37,800,000.
            // wholeValueAt splits the two back apart by division and remainder.
            cell = dt.date().toJulianDay() * kMsPerDay + dt.time().msecsSinceStartOfDay();
            break;
        }
        case FieldType::Time: cell = v.toTime().msecsSinceStartOfDay(); break;
        case FieldType::Text: {
            QByteArray u = v.toString().toUtf8();
            // Text longer than kMaxLength bytes is cut to that many bytes.
            if (u.size() > kMaxLength) u.truncate(kMaxLength);
            // Offset in the upper 40 bits, length in the lower 24. Example: a buffer of 100 bytes
            // and the value "abc" give (100 << 24) | 3. The bytes are appended after it.
            cell = (qint64(c.text.size()) << kLengthBits) | u.size();
            c.text.append(u);
            break;
        }
        }
    }
    c.cells[size_t(row)] = cell;
    c.null[size_t(row)] = null;
}

QVariant GridTable::valueAt(int row, int f) const
{
    QVariant v = wholeValueAt(row, f);
    const GridField &field = m_fields[f];
    // Whole texts are stored in full and cut to the field's size only here, when read. A stored
    // text of 50 characters in a field of size 40 comes back as 40 characters, while wholeValueAt
    // still gives all 50.
    if (field.whole && field.size > 0 && v.typeId() == QMetaType::QString) {
        QString s = v.toString();
        if (s.size() > field.size) {
            s.truncate(field.size);
            v = s;
        }
    }
    return v;
}

QVariant GridTable::wholeValueAt(int row, int f) const
{
    const Column &c = m_cols[size_t(f)];
    // A null cell reads back as an invalid QVariant, whatever its type.
    if (c.null[size_t(row)]) return QVariant();
    const qint64 cell = c.cells[size_t(row)];
    switch (m_fields[f].type) {
    case FieldType::Integer: return qlonglong(cell);
    case FieldType::Float: {
        double d;
        std::memcpy(&d, &cell, sizeof d);
        return d;
    }
    case FieldType::Date: return QDate::fromJulianDay(cell);
    case FieldType::DateTime:
        return QDateTime(QDate::fromJulianDay(cell / kMsPerDay), QTime::fromMSecsSinceStartOfDay(int(cell % kMsPerDay)));
    case FieldType::Time: return QTime::fromMSecsSinceStartOfDay(int(cell));
    case FieldType::Text:
        // The upper 40 bits give the start in the column's buffer, and the lower 24 bits give the
        // byte count.
        return QString::fromUtf8(c.text.constData() + (cell >> kLengthBits), int(cell & kMaxLength));
    }
    return QVariant();
}

QVariant GridTable::convert(const QVariant &v, const GridField &f) const
{
    // Brings a value from a query or a caller to the field's type before store(). A null or
    // invalid value stays null.
    if (v.isNull() || !v.isValid()) return QVariant();
    switch (f.type) {
    case FieldType::Integer: {
        bool ok = false;
        // Text is trimmed and parsed as an integer. Failing that, it is parsed as a double and cut
        // toward zero, so "12.7" gives 12. Anything else throws DbError.
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) return qlonglong(d);
        throw DbError(QStringLiteral("'%1' non è un valore intero valido").arg(v.toString()));
    }
    case FieldType::Float: return v.toDouble();
    case FieldType::Date:
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
        if (v.typeId() == QMetaType::QString) {
            // Only the first ten characters count, so a trailing time is ignored. Day/month/year
            // is tried first, then year-month-day. A string that is neither gives a null value,
            // not an error.
            QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid()) d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
            return d.isValid() ? QVariant(d) : QVariant();
        }
        return v.toDate().isValid() ? QVariant(v.toDate()) : QVariant();
    case FieldType::DateTime: {
        // A date becomes a date-time at the start of that day.
        const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Time: {
        // A time in text must be hh:mm:ss, or the value becomes null.
        const QTime t = v.typeId() == QMetaType::QTime ? v.toTime() : QTime::fromString(v.toString(), QStringLiteral("hh:mm:ss"));
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::Text: {
        QString s = v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                  : v.typeId() == QMetaType::QTime ? v.toTime().toString(QStringLiteral("hh:mm:ss"))
                                                   : v.toString();
        // A text not kept whole is cut to its size here. A whole one is stored in full and cut by
        // valueAt.
        if (f.size > 0 && !f.whole && s.size() > f.size) s.truncate(f.size);
        return s;
    }
    }
    return v;
}

void GridTable::set(int row, const QString &field, const QVariant &v)
{
    const int i = fieldIndex(field);
    if (i < 0) throw DbError(QStringLiteral("Campo '%1' non trovato").arg(field));
    // The row must already exist, for example one made by append(). An unknown field throws
    // DbError.
    store(i, row, convert(v, m_fields[i]));
}

QVariant GridTable::value(int row, const QString &field) const
{
    const int i = fieldIndex(field);
    // An unknown field or a row out of range gives an invalid QVariant, not an error.
    if (i < 0 || row < 0 || row >= m_count) return QVariant();
    return valueAt(row, i);
}

QString GridTable::displayText(const QVariant &v, FieldType type)
{
    if (v.isNull() || !v.isValid()) return QString();
    switch (type) {
    case FieldType::Date: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight shows as the date alone.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case FieldType::Time: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    default: return v.toString();
    }
}

QString GridTable::text(int row, const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || row < 0 || row >= m_count) return QString();
    return displayText(valueAt(row, i), m_fields[i].type);
}

// A null value or an unknown field reads as 0.
qint64 GridTable::integer(int row, const QString &field) const { return value(row, field).toLongLong(); }

static int compareValues(const QVariant &a, const QVariant &b, FieldType t)
{
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    // Result is -1, 0 or 1. For types other than text, the "greater than" test converts to 1 or 0.
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);  // empty values first
    switch (t) {
    case FieldType::Integer: return a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong();
    case FieldType::Float: return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble();
    case FieldType::Date: return a.toDate() < b.toDate() ? -1 : a.toDate() > b.toDate();
    case FieldType::DateTime: return a.toDateTime() < b.toDateTime() ? -1 : a.toDateTime() > b.toDateTime();
    case FieldType::Time: return a.toTime() < b.toTime() ? -1 : a.toTime() > b.toTime();
    case FieldType::Text: return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    }
    return 0;
}

void GridTable::sortBy(const QString &field)
{
    const int i = fieldIndex(field);
    // An unknown field leaves the rows in their order.
    if (i < 0) return;
    const FieldType t = m_fields[i].type;
    // The values once, then the order of the rows, then every column put in that order.
    std::vector<QVariant> keys(static_cast<size_t>(m_count));
    for (int r = 0; r < m_count; ++r) keys[size_t(r)] = valueAt(r, i);
    std::vector<int> order(static_cast<size_t>(m_count));
    for (int r = 0; r < m_count; ++r) order[size_t(r)] = r;
    // Keys come from valueAt, so whole texts compare on their cut value. A stable sort keeps rows
    // with equal keys in their previous order. Text buffers are not touched, because cells keep
    // their offsets.
    std::stable_sort(order.begin(), order.end(),
                     [&keys, t](int a, int b) { return compareValues(keys[size_t(a)], keys[size_t(b)], t) < 0; });
    keys.clear();
    // The keys are freed before the columns are rebuilt, so at most one column's copy exists
    // beside the table at a time.
    keys.shrink_to_fit();
    for (Column &c : m_cols) {
        std::vector<qint64> cells(c.cells.size());
        std::vector<bool> null(c.null.size());
        for (size_t r = 0; r < order.size(); ++r) {
            cells[r] = c.cells[size_t(order[r])];
            null[r] = c.null[size_t(order[r])];
        }
        c.cells.swap(cells);
        c.null.swap(null);
    }
}

void GridTable::fillFrom(Query &q, const QList<QPair<QString, QString>> &columnToField)
{
    // Replaces the table's rows with the query's.
    clear();
    appendFrom(q, columnToField);
}

void GridTable::appendFrom(Query &q, const QList<QPair<QString, QString>> &columnToField)
{
    // Column and field positions are looked up once, not for every row.
    QList<QPair<int, int>> map;
    for (const auto &cf : columnToField) {
        const int c = q.fieldIndex(cf.first);
        // Every name is checked before any row is added: an unknown column or field throws DbError
        // and leaves the table as it was.
        if (c < 0) throw DbError(QStringLiteral("Campo '%1' non trovato").arg(cf.first));
        const int f = fieldIndex(cf.second);
        if (f < 0) throw DbError(QStringLiteral("Campo '%1' non trovato").arg(cf.second));
        map.append({c, f});
    }
    // Room for the result's rows at once, growing as a vector grows: a list read page after
    // page must not be copied whole at every page.
    const size_t needed = size_t(m_count) + size_t(qMax(0, q.rowCount()));
    for (Column &c : m_cols) {
        if (needed > c.cells.capacity()) c.cells.reserve(qMax(needed, c.cells.capacity() * 2));
        if (needed > c.null.capacity()) c.null.reserve(qMax(needed, c.null.capacity() * 2));
    }
    for (; !q.eof(); q.next()) {
        const int row = m_count;
        appendRows(1);
        // Fields that are not in the map stay null in the new rows.
        for (const auto &cf : map) store(cf.second, row, convert(q.valueAt(cf.first), m_fields[cf.second]));
    }
}

void GridTable::fillFrom(Query &q)
{
    QList<QPair<QString, QString>> map;
    for (const auto &f : m_fields)
        if (q.hasField(f.name)) map.append({f.name, f.name});
    fillFrom(q, map);
}

// ---------------------------------------------------------------- model

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent), m_table(std::make_unique<GridTable>())
{
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    // One second after the last page, the connection of a source that closes after each page is
    // closed (see closeNow).
    m_idle->setInterval(1000);
    connect(m_idle, &QTimer::timeout, this, [this] { closeNow(); });
}

GridModel::~GridModel()
{
    // A close that was still waiting for the timer happens now.
    if (m_idle->isActive()) closeNow();
}

// Each call starts the second again, so a quick run of pages keeps the connection open until one
// second after the last of them.
void GridModel::closeLater() { m_idle->start(); }

void GridModel::closeNow()
{
    m_idle->stop();
    // Not while the window has begun a transaction on it since the last page.
    if (m_source.disconnectAfter && !inTransaction(m_source.connection)) {
        // Errors while disconnecting are swallowed.
        try {
            vlm::disconnect(m_source.connection);
        } catch (...) {  // nothing of it is open any more
        }
    }
}

void GridModel::setColumns(const QList<GridColumn> &cols)
{
    beginResetModel();
    m_cols = cols;
    // Emptied so that data() rebuilds its column-to-field map for the new columns.
    m_fieldOf.clear();
    endResetModel();
}

void GridModel::refresh()
{
    // A reset makes the views read every row and column again.
    beginResetModel();
    endResetModel();
}

void GridModel::readFrom(Query &q, const QList<QPair<QString, QString>> &columnToField)
{
    q.open();
    // The whole result, with no paging. An empty map takes the fields by matching name.
    if (columnToField.isEmpty()) m_table->fillFrom(q);
    else m_table->fillFrom(q, columnToField);
    q.close();
    refresh();
}

PagedQuery PagedQuery::ofStatement(const QString &connection, const QString &text, std::function<void(Query &)> bind)
{
    PagedQuery p;
    p.connection = connection;
    p.disconnectAfter = true;
    // With no keyset, readPage pages by limit and offset. The page's limit clause is added after
    // the text, so the text must be able to take it at its end.
    p.build = [text, bind = std::move(bind)](Query &q, const Page &page) {
        q.setSql(text);
        q.add(page.limit);
        if (bind) bind(q);
    };
    return p;
}

PagedQuery PagedQuery::ofStatement(const QString &connection, const QString &head, bool hasWhere, Keyset keyset,
                                   std::function<void(Query &)> bind)
{
    PagedQuery p;
    p.connection = connection;
    p.disconnectAfter = true;
    p.keyset = std::make_shared<const Keyset>(std::move(keyset));
    // head is the statement up to the order. hasWhere says whether the condition for the next page
    // joins an existing where with "and" or opens its own.
    p.build = [head, hasWhere, bind = std::move(bind)](Query &q, const Page &page) {
        q.setSql(head);
        if (!page.after.isEmpty()) q.add((hasWhere ? QStringLiteral(" and ") : QStringLiteral(" where ")) + page.after);
        q.add(QStringLiteral(" order by ") + page.order);
        q.add(page.limit);
        if (bind) bind(q);
    };
    return p;
}

QString PagedQuery::Keyset::orderBy() const
{
    QStringList terms;
    // Columns Nome and ID, with ID descending, give "Nome,ID desc".
    for (int i = 0; i < columns.size(); ++i) terms << (isDescending(i) ? columns[i] + QStringLiteral(" desc") : columns[i]);
    return terms.join(QLatin1Char(','));
}

QString PagedQuery::afterCondition(const Keyset &k, const QVariantList &last)
{
    // after(0) or (same(0) and (after(1) or (same(1) and ... after(n)))), where a NULL sorts
    // before every value: nothing comes after it in a descending order, every value after it
    // in an ascending one.
    QString cond;
    // Built from the last column back to the first. With two ascending columns A and B whose last
    // values are not null: B gives "B>:KSET1", then A gives "(A>:KSET0 or (A=:KSET0 and
    // B>:KSET1))". A null value writes no parameter, and readPage binds nothing for it.
    for (int i = int(k.columns.size()) - 1; i >= 0; --i) {
        const QString &c = k.columns[i];
        // A value missing from the last row counts as null.
        const bool null = i >= last.size() || last[i].isNull();
        const QString p = QStringLiteral(":KSET%1").arg(i);
        QString after;
        if (k.isDescending(i)) after = null ? QStringLiteral("1=0") : QStringLiteral("(%1<%2 or %1 is null)").arg(c, p);
        else after = null ? QStringLiteral("%1 is not null").arg(c) : QStringLiteral("%1>%2").arg(c, p);
        if (cond.isEmpty()) {
            cond = after;
            continue;
        }
        const QString same = null ? QStringLiteral("%1 is null").arg(c) : QStringLiteral("%1=%2").arg(c, p);
        cond = QStringLiteral("(%1 or (%2 and %3))").arg(after, same, cond);
    }
    return cond;
}

qint64 countRows(const QString &connection, const QString &fromWhere, const std::function<void(Query &)> &bind)
{
    Query q(connection);
    // fromWhere is everything after "from". The count is named n so that it can be read back by
    // that name.
    q.add(QStringLiteral("select count(*) n from ") + fromWhere);
    if (bind) bind(q);
    q.open();
    const qint64 n = q.integer(QStringLiteral("n"));
    q.close();
    return n;
}

void GridModel::loadPaged(PagedQuery source, int pageRows)
{
    // A close still waiting for the timer is done now, before m_source changes, so the old
    // source's connection is closed.
    if (m_idle->isActive()) closeNow();
    m_source = std::move(source);
    // The source's own order is kept so that a server sort can be built on it again later.
    m_ownOrder = m_source.keyset;
    m_sortField.clear();
    // At least one row per page.
    m_pageRows = qMax(1, pageRows);
    m_read = 0;
    m_last.clear();
    readPages(true, false);
}

bool GridModel::sortOnServer(const QString &field)
{
    const PagedQuery::Keyset *own = m_ownOrder.get();
    // Possible only with a keyset order and a field listed among the source's sort columns.
    // Otherwise the caller sorts locally.
    if (!own) return false;
    const auto sc = std::find_if(m_source.sortColumns.cbegin(), m_source.sortColumns.cend(), [&](const PagedQuery::SortColumn &c) {
        return c.field.compare(field, Qt::CaseInsensitive) == 0;
    });
    if (sc == m_source.sortColumns.cend()) return false;
    // The clicked column first, ascending; then the list's own order, which keeps rows of
    // equal value where they were and ends on the key.
    auto k = std::make_shared<PagedQuery::Keyset>();
    k->columns << sc->column;
    // keyField, when set, names the table field that holds the column's value; that field is read
    // into m_last for the next page.
    k->fields << (sc->keyField.isEmpty() ? sc->field : sc->keyField);
    k->columnDescending << false;
    for (int i = 0; i < own->columns.size(); ++i) {
        // With the own order Nome, ID: a click on Citta gives Citta asc, Nome, ID, and a click on
        // Nome gives Nome asc, ID. The clicked column is not repeated.
        if (own->columns[i].compare(sc->column, Qt::CaseInsensitive) == 0) continue;
        k->columns << own->columns[i];
        k->fields << own->fields[i];
        k->columnDescending << own->isDescending(i);
    }
    m_source.keyset = k;
    m_sortField = field;
    m_read = 0;
    m_last.clear();
    // The list is read again from its first page in the new order.
    readPages(true, false);
    return true;
}

bool GridModel::sortBy(const QString &field)
{
    if (sortOnServer(field)) return true;
    // Otherwise the rest is read and the table sorted locally. The result is false when the
    // reading is cancelled, and the order is left as it was.
    if (!fetchAll()) return false;
    m_table->sortBy(field);
    refresh();
    return true;
}

void GridModel::readPages(bool first, bool all)
{
    beginResetModel();
    try {
        if (first) m_table->clear();
        GridTable page = readPage(all);
        m_table->takeRows(page);
    } catch (...) {
        // The reset is ended before the error goes on, so every begin has its end.
        endResetModel();
        throw;
    }
    endResetModel();
}

GridTable GridModel::readPage(bool rest, int rows, bool keepOpen)
{
    // Cleared first, so a page that fails leaves no more to read.
    m_more = false;
    // The page is filled apart from m_table, which only the caller changes.
    GridTable page = m_table->emptyCopy();
    if (!m_source.build) return page;
    const int length = rows > 0 ? rows : m_pageRows;
    // The connection of a source that closes it after each page is closed however the page
    // ends, a failed one too.
    struct Closer {
        GridModel &m;
        bool keepOpen;
        ~Closer()
        {
            // Callers that pass keepOpen decide on their own when to close.
            if (!keepOpen) m.closeNow();
        }
    } closer{*this, keepOpen};
    {
        Query q(m_source.connection);
        PagedQuery::Page p;
        const PagedQuery::Keyset *k = m_source.keyset.get();
        if (k) {
            // The next rows after the last one read, found in the order's index.
            if (m_read > 0) p.after = PagedQuery::afterCondition(*k, m_last);
            // The rest of a keyset list is read with no limit.
            if (!rest) p.limit = QStringLiteral("limit %1").arg(length);
            p.order = k->orderBy();
        } else {
            // The rest of the list is one statement: page after page, each walking the rows
            // before it again, would cost the square of the list's length.
            p.limit = rest ? QStringLiteral("limit 18446744073709551615 offset %1").arg(m_read)
                           : QStringLiteral("limit %1 offset %2").arg(length).arg(m_read);
        }
        m_source.build(q, p);
        if (k && m_read > 0) {
            // The last row's key values are bound to the KSET parameters, each by its table
            // field's type. Nulls are skipped, matching afterCondition. A time is bound as text
            // with milliseconds.
            for (int i = 0; i < k->columns.size(); ++i) {
                const QVariant &v = m_last.value(i);
                if (v.isNull()) continue;
                const QString name = QStringLiteral("KSET%1").arg(i);
                switch (m_table->field(m_table->fieldIndex(k->fields[i])).type) {
                case FieldType::Integer: q.bindInt(name, v.toLongLong()); break;
                case FieldType::Float: q.bindDouble(name, v.toDouble()); break;
                case FieldType::Date: q.bindDate(name, v.toDate()); break;
                case FieldType::DateTime: q.bindDateTime(name, v.toDateTime()); break;
                case FieldType::Time: q.bindText(name, v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"))); break;
                case FieldType::Text: q.bindText(name, v.toString()); break;
                }
            }
        }
        q.open();
        // The source's fill puts the statement's rows into page.
        m_source.fill(page, q);
        q.close();
    }
    // The last row's key values are kept in full, not cut to a size, for the next page's
    // condition.
    if (m_source.keyset && page.rowCount() > 0) {
        m_last.clear();
        for (const QString &f : m_source.keyset->fields)  // empty: the server's NULL
            m_last << page.wholeValueAt(page.rowCount() - 1, page.fieldIndex(f));
    }
    m_read += page.rowCount();
    // A full page may have more after it. With pages of 100, a page of 100 rows sets m_more and a
    // page of 37 clears it. A rest read never leaves more to read.
    m_more = !rest && page.rowCount() >= length;
    return page;
}

bool GridModel::fetchAll(int pageRows)
{
    if (!m_more) {
        if (m_idle->isActive()) closeNow();  // the list is read: its connection goes now
        return true;
    }
    if (!m_source.keyset) {
        // Without a keyset, the rest comes as one statement from the current offset.
        readPages(false, true);
        return true;
    }
    // Large pages, each after the last row read: the driver holds one page at a time, not
    // the whole list beside the table, and the window can show how far it got. The rows
    // join the table only at the end, so that a cancelled or failed read leaves it as it was.
    const int read = m_read;
    const QVariantList last = m_last;
    GridTable rest = m_table->emptyCopy();
    // While set, canFetchMore and fetchMore do nothing, so the view cannot read a page of its own
    // into the middle of this loop.
    m_reading = true;
    try {
        Progress progress(qobject_cast<QWidget *>(QObject::parent()), QStringLiteral("Elenco"),
                          QStringLiteral("Lettura dell'elenco..."), Progress::kBusy, Progress::Cancel::Allowed);
        for (;;) {
            GridTable page = readPage(false, qMax(1, pageRows), true);
            rest.takeRows(page);
            if (!m_more) break;
            progress.setLabel(QStringLiteral("Righe lette: %1").arg(m_table->rowCount() + rest.rowCount()));
            progress.setValue(0);
            if (progress.cancelled()) {
                // Puts back where the list was read up to, so a later read goes on from the end of
                // the table.
                m_read = read;
                m_last = last;
                m_more = true;
                m_reading = false;
                closeNow();
                return false;
            }
        }
    } catch (...) {
        // As a failed page while scrolling: the box is shown once, and no more is read.
        m_read = read;
        m_last = last;
        m_reading = false;
        closeNow();
        throw;
    }
    m_reading = false;
    closeNow();
    if (rest.rowCount() > 0) {
        const int first = m_table->rowCount();
        // Rows are added with insert notices, not a reset, so the view keeps its current row and
        // scroll position.
        beginInsertRows(QModelIndex(), first, first + rest.rowCount() - 1);
        m_table->takeRows(rest);
        endInsertRows();
    }
    return true;
}

// Only the top level has rows, and only while more remain and no full read is running.
bool GridModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && m_more && !m_reading; }

void GridModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_more || m_reading) return;
    // Asked by the grid while it scrolls: an error shows its box and ends the paging (the
    // failed read left m_more false), so the next scroll does not bring the same box again.
    guard([this] {
        // Pages asked for one right after another (a scroll to the end) grow, twice as long
        // each time up to the rest's pages: the end of a long list is a few statements away.
        m_burst = m_idle->isActive() ? qMin(m_burst * 2, kRestRows) : m_pageRows;
        GridTable page;
        try {
            page = readPage(false, m_burst, true);
        } catch (...) {
            // On failure the connection closes at once, and m_more stays false from readPage.
            closeNow();
            throw;
        }
        // On success the connection stays open for one second, waiting for the next scroll.
        closeLater();
        if (page.rowCount() == 0) return;
        const int first = m_table->rowCount();
        beginInsertRows(QModelIndex(), first, first + page.rowCount() - 1);
        m_table->takeRows(page);
        endInsertRows();
    });
}

int GridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_table->rowCount(); }
int GridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_cols.size(); }

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_table->rowCount() || index.column() >= m_cols.size()) return QVariant();
    const QString &field = m_cols[index.column()].field;
    if (role == Qt::DisplayRole) {
        // The grid asks for every visible cell at every paint: the column's field is looked
        // up once per column, not once per cell.
        if (m_fieldOf.size() != m_cols.size()) {
            m_fieldOf.clear();
            for (const GridColumn &c : m_cols) m_fieldOf.append(m_table->fieldIndex(c.field));
        }
        const int f = m_fieldOf[index.column()];
        // A column whose field is not in the table shows empty text.
        return f < 0 ? QString() : GridTable::displayText(m_table->valueAt(index.row(), f), m_table->field(f).type);
    }
    // Background and text colours come from m_color, given the row and the column's field name.
    if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && m_color) return m_color(index.row(), field, role);
    return QVariant();
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_cols.size()) return m_cols[section].title;
    return QAbstractTableModel::headerData(section, o, role);
}

// ---------------------------------------------------------------- grid

DBGrid::DBGrid(QWidget *parent) : QTableView(parent)
{
    // Whole rows are selected, one at a time, and cells cannot be edited.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    // Rows are 20 pixels high, with no row header.
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // Columns sized to their contents measure the rows in view, not every row read.
    horizontalHeader()->setResizeContentsPrecision(0);
    // A title click runs inside guard. A double-click reports only the row.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { guard([&] { clickTitle(c); }); });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { Q_EMIT rowDoubleClicked(i.row()); });
}

void DBGrid::setGridModel(GridModel *m)
{
    m_model = m;
    setModel(m);
    // Widths above 0 are applied; a width of 0 keeps the view's default.
    for (int i = 0; i < m->columns().size(); ++i)
        if (m->columns()[i].width > 0) setColumnWidth(i, m->columns()[i].width);
}

// No table without a model.
GridTable *DBGrid::table() const { return m_model ? m_model->table() : nullptr; }

int DBGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DBGrid::setCurrentRow(int row)
{
    // A row outside the model is ignored.
    if (!m_model || row < 0 || row >= m_model->rowCount()) return;
    setCurrentIndex(m_model->index(row, 0));
    selectRow(row);
}

void DBGrid::clickTitle(int column)
{
    if (!m_model || column < 0 || column >= m_model->columns().size()) return;
    const GridColumn &c = m_model->columns()[column];
    // m_sortMap can send a column title to another field to sort by. By default the column's own
    // field is used.
    const QString field = m_sortMap.value(c.title, c.field);
    // A title-click handler, when set, takes the place of the built-in sort.
    if (m_titleClick) {
        m_titleClick(field);
        return;
    }
    // After a sort, the first row becomes current.
    if (m_model->sortBy(field)) setCurrentRow(0);
}

}  // namespace vlm
