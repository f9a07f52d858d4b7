/*
 * Sets up one MySQL database per test program, empties it back to its starting rows, and drops it
 * at the end. Work that needs full rights goes through a separate admin connection opened from the
 * environment's configuration. Work done as the program goes through the program's own connection
 * named TEST. initProgram creates the test database and a `_seed` sibling, runs the schema scripts
 * through the alias, lists the base tables and copies every non-empty one into the seed. reset()
 * and dropProgram() depend on that state, so initProgram must run first.
 */
#include "support/TestDb.h"

#include "platform/Db.h"
#include "platform/SqlScript.h"

#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QThread>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <stdexcept>

namespace vlmtest {

namespace {
// Set by initProgram to "t_" plus the application name with each '-' made '_'. It is empty until
// then, and every statement that names the database uses it.
QString g_name;
QStringList g_tables;  // base tables
QStringList g_seeded;  // tables holding rows right after the schema

// Reuses the admin connection while it is open; otherwise it sets the connection up again from the
// environment and opens it, throwing std::runtime_error when that fails. No database name is set,
// so statements name their database themselves.
QSqlDatabase admin()
{
    const QString cn = QStringLiteral("vlm-test-admin");
    if (QSqlDatabase::contains(cn)) {
        QSqlDatabase db = QSqlDatabase::database(cn);
        if (db.isOpen()) return db;
    }
    // database(cn, false) fetches the existing connection without opening it, so the settings
    // below are applied before the open.
    QSqlDatabase db = QSqlDatabase::contains(cn) ? QSqlDatabase::database(cn, false)
                                                 : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), cn);
    const vlm::DbConfig c = vlm::DbConfig::fromEnvironment();
    // The first server of a cluster's list.
    const vlm::DbConfig::Server first = c.servers().first();
    // An empty host becomes localhost; a port of 0 leaves the driver's default.
    db.setHostName(first.host.isEmpty() ? QStringLiteral("localhost") : first.host);
    if (first.port) db.setPort(first.port);
    db.setUserName(c.user);
    db.setPassword(c.password);
    if (!c.socket.isEmpty()) db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + c.socket);
    if (!db.open()) throw std::runtime_error(("test server unreachable: " + db.lastError().text()).toStdString());
    return db;
}

// Runs one statement on the admin connection and discards any result; on failure it throws with
// the server's message and the statement.
void adminExec(const QString &sql)
{
    QSqlQuery q(admin());
    if (!q.exec(sql)) throw std::runtime_error((q.lastError().text() + " in: " + sql).toStdString());
}
}  // namespace

QString TestDb::name() { return g_name; }

void TestDb::useDeskAccount()
{
    QString escaped = g_name;
    // In a GRANT's database name '_' matches any single character, so each '_' is escaped: for
    // t_app the grant names `t\_app`.* and covers only that database.
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    for (const char *host : {"localhost", "127.0.0.1"}) {
        const QString who = QStringLiteral("'%1'@'%2'").arg(deskUser(), QString::fromLatin1(host));
        adminExec(QStringLiteral("CREATE USER IF NOT EXISTS %1 IDENTIFIED BY '%2'").arg(who, deskPassword()));
        adminExec(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO %2").arg(escaped, who));
        // The escaped underscore before restore makes this grant cover exactly <name>_restore.
        adminExec(QStringLiteral("GRANT ALL PRIVILEGES ON `%1\\_restore`.* TO %2").arg(escaped, who));
    }
    vlm::DbConfig cfg = vlm::alias();
    cfg.user = deskUser();
    cfg.password = deskPassword();
    vlm::setAlias(cfg);
}

// Starts again from the environment's account and only sets the database name, so any other change
// made to the alias since is dropped.
void TestDb::useAdminAccount()
{
    vlm::DbConfig cfg = vlm::DbConfig::fromEnvironment();
    cfg.name = g_name;
    vlm::setAlias(cfg);
}

// Returns the first column of the first row, or an invalid QVariant when there is no row.
QVariant TestDb::adminScalar(const QString &sql)
{
    QSqlQuery q(admin());
    if (!q.exec(sql)) throw std::runtime_error((q.lastError().text() + " in: " + sql).toStdString());
    return q.next() ? q.value(0) : QVariant();
}

void TestDb::adminExecute(const QString &sql) { adminExec(sql); }

void TestDb::initProgram()
{
    vlm::initSchemaResources();
    // An application named tst-x gives the databases t_tst_x and t_tst_x_seed.
    QString app = QCoreApplication::applicationName();
    app.replace(QLatin1Char('-'), QLatin1Char('_'));
    g_name = QStringLiteral("t_") + app;
    // Both databases are dropped first, so nothing left by an earlier run of the same program
    // survives into this one.
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(g_name));
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS `%1_seed`").arg(g_name));
    adminExec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(g_name));
    adminExec(QStringLiteral("CREATE DATABASE `%1_seed` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(g_name));

    vlm::DbConfig cfg = vlm::DbConfig::fromEnvironment();
    cfg.name = g_name;
    vlm::setAlias(cfg);
    // The alias points at the fresh database before the scripts run on TEST, so the schema lands
    // there.
    for (const QString &script : vlm::schemaScripts()) vlm::runSqlScript(QStringLiteral("TEST"), script);

    g_tables.clear();
    g_seeded.clear();
    // Only base tables are listed, so reset() never deletes from a view.
    QSqlQuery q(admin());
    q.exec(QStringLiteral("select table_name from information_schema.tables where table_schema='%1' and table_type='BASE TABLE'").arg(g_name));
    while (q.next()) g_tables << q.value(0).toString();
    for (const QString &t : g_tables) {
        // Empty tables get no seed copy, and reset() only empties them.
        if (scalar(QStringLiteral("select count(*) from `%1`").arg(t)).toLongLong() == 0) continue;
        g_seeded << t;
        // CREATE TABLE ... LIKE copies the column layout, so INSERT ... SELECT * lines up column
        // for column.
        adminExec(QStringLiteral("CREATE TABLE `%1_seed`.`%2` LIKE `%1`.`%2`").arg(g_name, t));
        adminExec(QStringLiteral("INSERT INTO `%1_seed`.`%2` SELECT * FROM `%1`.`%2`").arg(g_name, t));
    }
    vlm::disconnectAll();
}

// Closes the program's connections, deletes every row of every base table, then copies the seed
// rows back. DELETE leaves auto-increment counters where they were, so keys made in one test case
// keep rising in the next.
void TestDb::reset()
{
    vlm::disconnectAll();
    for (const QString &t : g_tables) adminExec(QStringLiteral("DELETE FROM `%1`.`%2`").arg(g_name, t));
    for (const QString &t : g_seeded)
        adminExec(QStringLiteral("INSERT INTO `%1`.`%2` SELECT * FROM `%1_seed`.`%2`").arg(g_name, t));
}

void TestDb::dropProgram()
{
    vlm::disconnectAll();
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(g_name));
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS `%1_seed`").arg(g_name));
}

// Runs on the program's connection TEST, with the alias's account and database, not on the admin
// connection.
void TestDb::exec(const QString &sql)
{
    vlm::Query q(QStringLiteral("TEST"));
    q.setSql(sql);
    q.exec();
}

QVariant TestDb::scalar(const QString &sql)
{
    vlm::Query q(QStringLiteral("TEST"));
    q.setSql(sql);
    q.open();
    // With no row the result is an invalid QVariant, which toLongLong() turns into 0.
    return q.isEmpty() ? QVariant() : q.valueAt(0);
}

qint64 TestDb::count(const QString &table, const QString &where)
{
    // table and where are pasted in as given, so count("mezzi", "ID=4") runs select count(*) from
    // mezzi where ID=4.
    return scalar(QStringLiteral("select count(*) from ") + table + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where))
        .toLongLong();
}

// Non-empty extraCols and extraVals are each added with a leading comma: ("A", "Utente", "'a'")
// gives insert into volontari(Nome,Utente) values(:NME,'a').
qint64 TestDb::addPerson(const QString &nome, const QString &extraCols, const QString &extraVals)
{
    vlm::Query q(QStringLiteral("TEST"));
    q.add(QStringLiteral("insert into volontari(Nome%1) values(:NME%2)")
              .arg(extraCols.isEmpty() ? QString() : QStringLiteral(",") + extraCols,
                   extraVals.isEmpty() ? QString() : QStringLiteral(",") + extraVals));
    q.bindText(QStringLiteral("NME"), nome);
    q.exec();
    // LAST_INSERT_ID() is kept per connection, so it is read on the same TEST connection that did
    // the insert.
    return scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

void TestDb::killConnection(const QString &connectionName)
{
    // The id is asked on the named connection itself, so it is that session's id and not TEST's.
    const qint64 id = vlm::scalar(connectionName, QStringLiteral("select CONNECTION_ID()")).toLongLong();
    exec(QStringLiteral("KILL %1").arg(id));
    QElapsedTimer t;
    t.start();
    // Polls the process list every 20 ms until the session is gone. It gives up after 10 s and
    // returns without an error.
    while (count(QStringLiteral("information_schema.processlist"), QStringLiteral("ID=%1").arg(id)) > 0 && t.elapsed() < 10000)
        QThread::msleep(20);
}

qint64 TestDb::addVehicle(const QString &sigla, const QString &tipo, const QString &stato)
{
    vlm::Query q(QStringLiteral("TEST"));
    q.add(QStringLiteral("insert into mezzi(Siglamezzo,tipomezzo,Stato) values(:SGL,:TIP,:STA)"));
    q.bindText(QStringLiteral("SGL"), sigla).bindText(QStringLiteral("TIP"), tipo).bindText(QStringLiteral("STA"), stato);
    q.exec();
    return scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

// Both statements run on TEST with the current alias's account. The alias then keeps its account
// and server and changes only the database name.
void TestDb::useFreshDatabase(const QString &name)
{
    exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin1").arg(name));
    vlm::DbConfig c = vlm::alias();
    c.name = name;
    vlm::setAlias(c);
}

QString TestDb::firstVersionSchema()
{
    QFile f(qEnvironmentVariable("VLM_TEST_SOURCE_DIR") + QStringLiteral("/tests/data/schema-2d166bc.sql"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

void TestDb::useFirstVersionDatabase(const QString &name, const QString &connection)
{
    const QString schema = firstVersionSchema();
    if (schema.isEmpty()) throw std::runtime_error("tests/data/schema-2d166bc.sql not found");
    // The database is created first, then the script runs on the caller's connection rather than
    // on TEST.
    useFreshDatabase(name);
    vlm::runSqlScript(connection, schema);
}

}  // namespace vlmtest
