#include "platform/Db.h"
#include "platform/ErrorText.h"
#include "platform/Log.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>
#include <QTime>

#include <ctime>

namespace vlm {

// ---------------------------------------------------------------- configuration

DbConfig DbConfig::fromEnvironment()
{
    DbConfig c;
    c.host = qEnvironmentVariable("VLM_DB_HOST");
    c.socket = qEnvironmentVariable("VLM_DB_SOCKET");
    c.port = qEnvironmentVariableIntValue("VLM_DB_PORT");
    c.name = qEnvironmentVariable("VLM_DB_NAME", QStringLiteral("valdrena"));
    // A shared server's login is the desk's own configuration; the program holds none.
    c.user = qEnvironmentVariable("VLM_DB_USER");
    c.password = qEnvironmentVariable("VLM_DB_PASSWORD");
    c.sslCa = qEnvironmentVariable("VLM_DB_SSL_CA");
    c.sslCert = qEnvironmentVariable("VLM_DB_SSL_CERT");
    c.sslKey = qEnvironmentVariable("VLM_DB_SSL_KEY");
    return c;
}

static DbConfig &aliasRef()
{
    static DbConfig cfg = DbConfig::fromEnvironment();
    return cfg;
}

void setAlias(const DbConfig &cfg)
{
    disconnectAll();
    aliasRef() = cfg;
}

const DbConfig &alias() { return aliasRef(); }

// ---------------------------------------------------------------- connections

// Queries still reading from a connection's cursor, by connection name.
static QMultiHash<QString, Query *> &liveQueries()
{
    static QMultiHash<QString, Query *> live;
    return live;
}

static void materializeQueries(const QString &name)
{
    const QList<Query *> qs = liveQueries().values(name.toUpper());
    for (Query *q : qs) q->materialize();
}

static QString qtName(const QString &name) { return QStringLiteral("vlm:") + name.toUpper(); }

QList<DbConfig::Server> DbConfig::servers() const
{
    QList<Server> out;
    for (const QString &piece : host.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString part = piece.trimmed();
        if (part.isEmpty()) continue;
        Server s{part, port};
        if (part.startsWith(QLatin1Char('['))) {  // [IPv6]:port
            const qsizetype close = part.indexOf(QLatin1Char(']'));
            s.host = part.mid(1, close - 1);
            if (close > 0 && part.mid(close + 1).startsWith(QLatin1Char(':'))) s.port = part.mid(close + 2).toInt();
        } else if (part.count(QLatin1Char(':')) == 1) {
            const qsizetype colon = part.indexOf(QLatin1Char(':'));
            s.host = part.left(colon);
            s.port = part.mid(colon + 1).toInt();
        }
        out << s;
    }
    if (out.isEmpty()) out << Server{QString(), port};
    return out;
}

namespace {
QString nameOf(const DbConfig::Server &s)
{
    const QString host = s.host.isEmpty() ? QStringLiteral("localhost") : s.host;
    return s.port > 0 ? host + QLatin1Char(':') + QString::number(s.port) : host;
}

// The server of a cluster the next connection tries first: the one that answered last,
// or the one after a server whose connection was lost.
int g_preferred = 0;
QString g_inUse;
}  // namespace

QString serverName(const DbConfig &c)
{
    if (!c.socket.isEmpty()) return c.socket;
    QStringList names;
    for (const DbConfig::Server &s : c.servers()) names << nameOf(s);
    return names.join(QStringLiteral(", "));
}

QString serverInUse() { return g_inUse.isEmpty() ? serverName(alias()) : g_inUse; }

DbConfig::Server preferredServer()
{
    const QList<DbConfig::Server> servers = alias().servers();
    return servers[g_preferred % int(servers.size())];
}

bool isTlsRefusal(const QString &clientText)
{
    return clientText.contains(QLatin1String("TLS/SSL error")) || clientText.contains(QLatin1String("SSL connection error")) ||
           clientText.contains(QLatin1String("certificate"), Qt::CaseInsensitive);
}

QString tlsRefusedText(const QString &server, const QString &clientText)
{
    return QStringLiteral("Il server %1 ha presentato un certificato che non risulta valido con l'autorità indicata in "
                          "VLM_DB_SSL_CA: il collegamento è stato rifiutato. Controllare il certificato del server e "
                          "l'impostazione VLM_DB_SSL_CA di questa postazione.\n\n%2")
        .arg(server, clientText.trimmed().left(300));
}

namespace {
// What the operator reads when the database cannot be reached: which server, what to
// check, and the driver's own words below.
QString unreachableText(const DbConfig &c, const QString &driver)
{
    if (isTlsRefusal(driver)) return tlsRefusedText(serverName(c), driver);
    return QStringLiteral("Impossibile collegarsi al database \"%1\" sul server %2.\n"
                          "Controllare che il server sia acceso e raggiungibile da questa postazione "
                          "e le impostazioni VLM_DB_HOST, VLM_DB_PORT, VLM_DB_USER e VLM_DB_PASSWORD.\n\n%3")
        .arg(c.name, serverName(c), driver.trimmed());
}
}  // namespace

// The connections holding a transaction opened by startTransaction, by upper-case name.
static QSet<QString> &openTransactions()
{
    static QSet<QString> open;
    return open;
}

// The error a statement or a commit met, as the program reports it. A session the server
// has lost (stopped, restarted, a cluster node leaving) is closed here, so that the next
// action opens a new one, on a cluster on the next server that answers. A save that lost
// to another desk's says so in the operator's words: the server has undone it whole.
static DbError serverError(const QString &connectionName, const QSqlError &e)
{
    const int code = e.nativeErrorCode().toInt();
    const QString text = serverErrorLine(e);
    switch (code) {
    case 1047:  // the cluster node is not ready for work
    case 1053:  // the server is shutting down
    case 2006:  // the server has gone away
    case 2013:  // the connection was lost during the statement
    case 2055:
        disconnect(connectionName);
        if (alias().servers().size() > 1) g_preferred = (g_preferred + 1) % int(alias().servers().size());
        break;
    case kConflictError:
        return DbError(QStringLiteral("Un'altra postazione ha salvato gli stessi dati nello stesso momento: questo "
                                      "salvataggio non è stato registrato, niente ne è rimasto. Riprovare.\n\n") +
                           text,
                       code);
    default:
        break;
    }
    return DbError(text, code);
}

// The date-times the driver reads are local times. With TZ unset, the C library checks the
// zone file again for every one of them (a large list spent half its time there); naming the
// same file once lets it keep the zone it has loaded.
static void pinLocalZone()
{
    static const bool pinned = [] {
        if (qEnvironmentVariableIsEmpty("TZ")) {
            qputenv("TZ", ":/etc/localtime");
            tzset();
        }
        return true;
    }();
    Q_UNUSED(pinned);
}

QSqlDatabase connection(const QString &name)
{
    pinLocalZone();
    const QString qn = qtName(name);
    QSqlDatabase db = QSqlDatabase::contains(qn) ? QSqlDatabase::database(qn, false)
                                                 : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), qn);
    if (db.isOpen())
        return db;
    // A new session: whatever transaction the connection held before ended with it.
    openTransactions().remove(name.toUpper());
    const DbConfig &c = alias();
    db.setDatabaseName(c.name);
    db.setUserName(c.user);
    db.setPassword(c.password);
    // A server that does not answer is given a few seconds, not the driver's long default.
    QStringList opts{QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=3")};
    if (!c.socket.isEmpty()) opts << QStringLiteral("UNIX_SOCKET=") + c.socket;
    if (!c.sslCa.isEmpty()) {
        opts << QStringLiteral("SSL_CA=") + c.sslCa;
        if (!c.sslCert.isEmpty()) opts << QStringLiteral("SSL_CERT=") + c.sslCert;
        if (!c.sslKey.isEmpty()) opts << QStringLiteral("SSL_KEY=") + c.sslKey;
    }
    db.setConnectOptions(opts.join(QLatin1Char(';')));
    // The servers of a cluster in turn, from the preferred one: the first that answers.
    const QList<DbConfig::Server> servers = c.servers();
    QStringList errors;
    bool opened = false;
    for (int i = 0; i < servers.size() && !opened; ++i) {
        const int k = (g_preferred + i) % int(servers.size());
        const DbConfig::Server &s = servers[k];
        db.setHostName(s.host.isEmpty() && c.socket.isEmpty() ? QStringLiteral("localhost") : s.host);
        db.setPort(s.port > 0 ? s.port : -1);
        opened = db.open();
        if (opened) {
            g_preferred = k;
            const QString now = c.socket.isEmpty() ? nameOf(s) : c.socket;
            // The log says which server the desk works on, and when it moves to another.
            if (now != g_inUse) log::write(QStringLiteral("SERVER"), QStringLiteral("Collegato al server ") + now);
            g_inUse = now;
        } else {
            errors << (servers.size() > 1 ? nameOf(s) + QStringLiteral(": ") : QString()) + serverErrorLine(db.lastError());
        }
    }
    if (!opened) throw DbError(unreachableText(c, errors.join(QLatin1Char('\n'))));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'")))
        throw DbError(serverErrorLine(q.lastError()));
    return db;
}

void disconnect(const QString &name)
{
    const QString qn = qtName(name);
    if (!QSqlDatabase::contains(qn)) return;
    materializeQueries(name);
    openTransactions().remove(name.toUpper());
    QSqlDatabase db = QSqlDatabase::database(qn, false);
    if (db.isOpen()) db.close();
}

bool isConnected(const QString &name)
{
    const QString qn = qtName(name);
    return QSqlDatabase::contains(qn) && QSqlDatabase::database(qn, false).isOpen();
}

void disconnectAll()
{
    for (Query *q : liveQueries().values()) q->materialize();
    openTransactions().clear();
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString &qn : names) {
        if (!qn.startsWith(QStringLiteral("vlm:"))) continue;
        {
            QSqlDatabase db = QSqlDatabase::database(qn, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(qn);
    }
}

static void runPlain(const QString &name, const QString &sql)
{
    QSqlDatabase db = connection(name);
    QSqlQuery q(db);
    if (!q.exec(sql)) throw DbError(serverErrorLine(q.lastError()));
}

void startTransaction(const QString &name)
{
    // MySQL would commit the open transaction without a word on the second start.
    if (inTransaction(name))
        throw DbError(QStringLiteral("Una transazione è già aperta sulla connessione %1").arg(name));
    QSqlDatabase db = connection(name);
    if (!db.transaction()) throw DbError(serverErrorLine(db.lastError()));
    openTransactions().insert(name.toUpper());
}

void commit(const QString &name)
{
    // A connection closed since the start has lost the transaction: a commit on the
    // connection reopened for it would store nothing and report success.
    if (!inTransaction(name))
        throw DbError(QStringLiteral("Nessuna transazione aperta sulla connessione %1: niente è stato salvato").arg(name));
    openTransactions().remove(name.toUpper());  // committed or not, it is over
    QSqlDatabase db = connection(name);
    if (!db.commit()) {
        const QSqlError e = db.lastError();
        throw serverError(name, e);
    }
}

void rollback(const QString &name)
{
    openTransactions().remove(name.toUpper());
    if (!isConnected(name)) return;
    QSqlDatabase db = connection(name);
    if (!db.rollback()) runPlain(name, QStringLiteral("ROLLBACK"));
}

bool inTransaction(const QString &name) { return openTransactions().contains(name.toUpper()) && isConnected(name); }

// ---------------------------------------------------------------- parameters

namespace {

// Rewrites :NAME placeholders to ? and lists the names in order. Quoted texts and
// comments are left alone, so '10:30' stays a literal.
QString positional(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            out += c;
            for (++i; i < n; ++i) {
                out += sql[i];
                if (sql[i] == QLatin1Char('\\') && c != QLatin1Char('`') && i + 1 < n) {
                    out += sql[++i];
                    continue;
                }
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) { out += sql[++i]; continue; }
                    break;
                }
            }
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) out += sql[i++];
            if (i < n) out += sql[i];
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))
            && !(i > 0 && sql[i - 1] == QLatin1Char(':'))) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_'))) ++j;
            names->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

Query::Query(QString connectionName) : m_conn(std::move(connectionName)) {}
Query::~Query() { close(); }

void Query::clear()
{
    close();
    m_lines.clear();
    m_params.clear();
}

Query &Query::add(const QString &line)
{
    m_lines.append(line);
    return *this;
}

void Query::setSql(const QString &text)
{
    clear();
    m_lines = text.split(QLatin1Char('\n'));
}

Query &Query::bindText(const QString &name, const QString &v)
{
    m_params.insert(name.toUpper(), v.isNull() ? QString(QLatin1String("")) : v);
    return *this;
}
Query &Query::bindInt(const QString &name, qint64 v)
{
    m_params.insert(name.toUpper(), QVariant::fromValue<qlonglong>(v));
    return *this;
}
Query &Query::bindDate(const QString &name, const QDate &v)
{
    if (!v.isValid()) throw DbError(QStringLiteral("Valore di data non valido per il parametro %1").arg(name));
    m_params.insert(name.toUpper(), v);
    return *this;
}
Query &Query::bindDateTime(const QString &name, const QDateTime &v)
{
    if (!v.isValid()) throw DbError(QStringLiteral("Valore di data non valido per il parametro %1").arg(name));
    m_params.insert(name.toUpper(), v);
    return *this;
}
Query &Query::bindNull(const QString &name)
{
    m_params.insert(name.toUpper(), QVariant(QMetaType(QMetaType::QString)));
    return *this;
}
Query &Query::bindDouble(const QString &name, double v)
{
    m_params.insert(name.toUpper(), v);
    return *this;
}
Query &Query::bindBytes(const QString &name, const QByteArray &v)
{
    m_params.insert(name.toUpper(), v.isNull() ? QByteArray("") : v);
    return *this;
}

QStringList Query::paramNames() const
{
    QStringList names;
    positional(sql(), &names);
    names.removeDuplicates();
    return names;
}

void Query::run(bool reading)
{
    close();
    QStringList names;
    const QString text = positional(sql(), &names);
    QSqlDatabase db = connection(m_conn);
    for (int attempt = 0;; ++attempt) {
        m_q = std::make_unique<QSqlQuery>(db);
        m_q->setForwardOnly(true);
        bool ok;
        if (names.isEmpty()) {
            ok = m_q->exec(text);
        } else {
            ok = m_q->prepare(text);
            for (const QString &p : names) {
                auto it = m_params.constFind(p);
                if (it == m_params.constEnd()) {
                    m_q.reset();
                    throw DbError(QStringLiteral("Il parametro '%1' non ha un valore").arg(p));
                }
                m_q->addBindValue(*it, QSql::In | (it->typeId() == QMetaType::QByteArray ? QSql::Binary : QSql::In));
            }
            ok = ok && m_q->exec();
        }
        if (ok) break;
        const QSqlError e = m_q->lastError();
        const int code = e.nativeErrorCode().toInt();
        // A statement of its own that lost to another desk's was undone by the server:
        // it runs once more. Inside a transaction the whole transaction is lost, and its
        // owner decides.
        if (code == kConflictError && attempt == 0 && !inTransaction(m_conn)) continue;
        m_q.reset();
        throw serverError(m_conn, e);
    }
    if (reading || m_q->isSelect()) {
        const QSqlRecord rec = m_q->record();
        m_columns.clear();
        m_index.clear();
        QHash<QString, int> seen;
        for (int i = 0; i < rec.count(); ++i) {
            // Duplicate names in a join: the first keeps the name, the others get _1, _2...
            QString key = rec.fieldName(i).toUpper();
            int k = seen.value(key, 0);
            seen[key] = k + 1;
            if (k > 0) key += QStringLiteral("_%1").arg(k);
            m_columns.append(key);
            m_index.insert(key, i);
        }
        // The rows are read as the caller moves through them: a wide result of which a
        // list copies a few columns converts only those.
        m_open = true;
        m_pos = 0;
        m_size = m_q->size();
        m_lazy = true;
        m_atEnd = !m_q->next();
        liveQueries().insert(m_conn.toUpper(), this);
        if (m_size < 0) materialize();  // the driver does not know the size: read it all now
    }
}

void Query::open() { run(true); }

int Query::exec()
{
    run(false);
    const int n = m_q ? m_q->numRowsAffected() : 0;
    if (!m_open) m_q.reset();
    return n;
}

void Query::materialize()
{
    if (!m_lazy) return;
    liveQueries().remove(m_conn.toUpper(), this);
    m_lazy = false;
    m_rows.clear();
    const int n = m_columns.size();
    if (!m_atEnd && m_q) {
        do {
            QList<QVariant> row;
            row.reserve(n);
            for (int i = 0; i < n; ++i) row.append(m_q->value(i));
            m_rows.append(std::move(row));
        } while (m_q->next());
    }
    if (m_size < 0) m_size = m_rows.size();
    m_pos = 0;
    m_q.reset();
}

void Query::close()
{
    if (m_lazy) liveQueries().remove(m_conn.toUpper(), this);
    m_lazy = false;
    m_atEnd = true;
    m_size = 0;
    m_q.reset();
    m_rows.clear();
    m_columns.clear();
    m_index.clear();
    m_pos = -1;
    m_open = false;
}

bool Query::isOpen() const { return m_open; }
bool Query::isEmpty() const { return m_size == 0; }
bool Query::eof() const
{
    if (m_lazy) return m_atEnd;
    return m_pos < 0 || m_pos >= m_rows.size();
}
void Query::next()
{
    if (m_lazy) {
        if (!m_atEnd) m_atEnd = !m_q->next();
        return;
    }
    if (m_pos >= 0 && m_pos < m_rows.size()) ++m_pos;
}
int Query::rowCount() const { return m_size; }

QVariant Query::cell(int index) const { return m_lazy ? m_q->value(index) : m_rows[m_pos][index]; }

bool Query::hasField(const QString &col) const { return m_index.contains(col.toUpper()); }

int Query::fieldIndex(const QString &col) const { return m_index.value(col.toUpper(), -1); }

QVariant Query::current(const QString &col) const
{
    if (!m_open) throw DbError(QStringLiteral("Operazione non consentita su una query chiusa"));
    const int i = m_index.value(col.toUpper(), -1);
    if (i < 0) throw DbError(QStringLiteral("Campo '%1' non trovato").arg(col));
    if (eof()) return QVariant();
    return cell(i);
}

QVariant Query::value(const QString &col) const { return current(col); }

QVariant Query::valueAt(int index) const
{
    if (!m_open || index < 0 || index >= m_columns.size())
        throw DbError(QStringLiteral("Campo %1 non trovato").arg(index));
    return eof() ? QVariant() : cell(index);
}

QString Query::str(const QString &col) const
{
    const QVariant v = current(col);
    if (v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v.toString();
    }
}

qint64 Query::integer(const QString &col) const
{
    const QVariant v = current(col);
    if (v.isNull()) return 0;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (ok) return n;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok) return qint64(d);
    throw DbError(QStringLiteral("Il campo %1 non contiene un valore intero valido").arg(col));
}

double Query::number(const QString &col) const
{
    const QVariant v = current(col);
    if (v.isNull()) return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok) throw DbError(QStringLiteral("Il campo %1 non contiene un numero valido").arg(col));
    return d;
}

QDate Query::date(const QString &col) const
{
    const QVariant v = current(col);
    if (v.isNull()) return QDate();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) d = QDate::fromString(v.toString().left(10), QStringLiteral("dd/MM/yyyy"));
    return d;
}

QDateTime Query::dateTime(const QString &col) const
{
    const QVariant v = current(col);
    if (v.isNull()) return QDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    return v.toDateTime();
}

QByteArray Query::bytes(const QString &col) const
{
    const QVariant v = current(col);
    return v.isNull() ? QByteArray() : v.toByteArray();
}

// ---------------------------------------------------------------- lookups

QVariant scalar(const QString &connectionName, const QString &sql, const QList<QPair<QString, QVariant>> &params)
{
    Query q(connectionName);
    q.setSql(sql);
    for (const auto &p : params) {
        switch (p.second.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong: q.bindInt(p.first, p.second.toLongLong()); break;
        case QMetaType::QDate: q.bindDate(p.first, p.second.toDate()); break;
        case QMetaType::QDateTime: q.bindDateTime(p.first, p.second.toDateTime()); break;
        default: q.bindText(p.first, p.second.toString()); break;
        }
    }
    q.open();
    if (q.isEmpty()) return QVariant();
    return q.valueAt(0);
}

QStringList columnTexts(const QString &connectionName, const QString &sql, bool skipBlank)
{
    Query q(connectionName);
    q.setSql(sql);
    q.open();
    QStringList out;
    for (; !q.eof(); q.next()) {
        const QString v = q.valueAt(0).toString();
        if (!skipBlank || !v.trimmed().isEmpty()) out << v;
    }
    return out;
}

}  // namespace vlm
