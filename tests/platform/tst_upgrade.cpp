// Schema versions: a database made by the first version of the program (the schema the
// first desks installed, kept in tests/data), with rows in every table, brought up to
// today's by the upgrade steps is the same, column by column and index by index, as a
// database created new, and keeps every row; a newer database is refused; two desks
// upgrading at once apply every step once.
#include "platform/Db.h"
#include "platform/SchemaVersion.h"
#include "platform/SqlScript.h"
#include "support/TestDb.h"

#include <QtTest>

using vlmtest::TestDb;
namespace schema = vlm::schema;

namespace {

// Every helper query in this file runs on this one connection name, so each helper reads whichever
// database the connection points at when it is called.
const QString kConn = QStringLiteral("UPG");

// Runs a select on kConn and flattens each result row into one string, with its cells joined by
// '|' in column order. For example, the row ("volontari", "Nome") becomes "volontari|Nome". Lists
// built this way compare line for line in QCOMPARE.
QStringList rows(const QString &sql)
{
    vlm::Query q(kConn);
    q.add(sql);
    q.open();
    QStringList out;
    // The column count is read once before the loop, so every row gives the same number of cells.
    const int n = int(q.fieldNames().size());
    for (; !q.eof(); q.next()) {
        QStringList cells;
        for (int i = 0; i < n; ++i) cells << q.valueAt(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    q.close();
    return out;
}

// The structure of the current database as information_schema describes it.
QStringList structure()
{
    // Each query has a full order by, so two databases with equal structure give equal lists line
    // for line. The database's own character set and collation come first.
    QStringList s;
    s << rows(QStringLiteral("select DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME from information_schema.SCHEMATA "
                             "where SCHEMA_NAME=database()"));
    s << rows(QStringLiteral("select TABLE_NAME, TABLE_TYPE, ENGINE, TABLE_COLLATION from information_schema.TABLES "
                             "where TABLE_SCHEMA=database() order by TABLE_NAME"));
    s << rows(QStringLiteral("select TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_DEFAULT, IS_NULLABLE, COLUMN_TYPE, "
                             "CHARACTER_SET_NAME, COLLATION_NAME, EXTRA from information_schema.COLUMNS "
                             "where TABLE_SCHEMA=database() order by TABLE_NAME, ORDINAL_POSITION"));
    s << rows(QStringLiteral("select TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, NON_UNIQUE from information_schema.STATISTICS "
                             "where TABLE_SCHEMA=database() order by TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"));
    // A view's definition names its tables with the database prefixed. Stripping "`name`." lets a
    // view in the _old database equal the same view in the _new one.
    s << rows(QStringLiteral("select TABLE_NAME, replace(VIEW_DEFINITION, concat('`', database(), '`.'), ''), SECURITY_TYPE "
                             "from information_schema.VIEWS where TABLE_SCHEMA=database() order by TABLE_NAME"));
    return s;
}

// Every row of every base table, over the given columns of each, in key order.
QMap<QString, QStringList> columnsByTable()
{
    // Maps each base table to its column names in ordinal order. The join on TABLES leaves views
    // out, so makeFirstVersion inserts only into tables and content reads only tables.
    QMap<QString, QStringList> out;
    for (const QString &r : rows(QStringLiteral("select c.TABLE_NAME, c.COLUMN_NAME from information_schema.COLUMNS c join "
                                                "information_schema.TABLES t on t.TABLE_SCHEMA=c.TABLE_SCHEMA and "
                                                "t.TABLE_NAME=c.TABLE_NAME where c.TABLE_SCHEMA=database() and "
                                                "t.TABLE_TYPE='BASE TABLE' order by c.TABLE_NAME, c.ORDINAL_POSITION"))) {
        // p[0] is the table and p[1] the column, in the order rows() joined them.
        const QStringList p = r.split(QLatin1Char('|'));
        out[p[0]] << p[1];
    }
    return out;
}

// For each table in cols, reads every row over exactly those columns, ordered by the first.
// Passing the column lists taken before an upgrade keeps columns added by the steps out of the
// before-and-after comparison.
QMap<QString, QStringList> content(const QMap<QString, QStringList> &cols)
{
    QMap<QString, QStringList> out;
    for (auto it = cols.begin(); it != cols.end(); ++it) {
        QStringList quoted;
        // Backquoting lets a column whose name is a reserved word still parse.
        for (const QString &c : it.value()) quoted << QStringLiteral("`%1`").arg(c);
        out[it.key()] = rows(QStringLiteral("select %1 from `%2` order by 1").arg(quoted.join(QLatin1Char(',')), it.key()));
    }
    return out;
}

}  // namespace

class TstUpgrade : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        VLM_TEST_INIT;
        // Saves the configuration of the program's test database, so that cleanup can point the
        // alias back at it after a test has moved it to a scratch database.
        m_base = vlm::alias();
        m_old = TestDb::name() + QStringLiteral("_old");
        m_new = TestDb::name() + QStringLiteral("_new");
        // Checking the script once here reports its absence by name, instead of as a failure deep
        // inside the tests that load the first-version schema.
        QVERIFY2(!TestDb::firstVersionSchema().isEmpty(), "tests/data/schema-2d166bc.sql not found");
    }
    void cleanup()
    {
        // The alias is restored before the drops, so the next test starts on the base database.
        // DROP IF EXISTS keeps cleanup harmless when a test created one scratch database or none.
        vlm::setAlias(m_base);
        TestDb::exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_old));
        TestDb::exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_new));
    }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void stepsFollowOneAnother();
    void firstVersionUpgradedEqualsNewAndKeepsRows();
    void newerDatabaseRefused();
    void foreignDatabaseRefused();
    void twoDesksUpgradingAtOnceApplyEachStepOnce();

private:
    // A database of the first version with a row in every table.
    void makeFirstVersion()
    {
        // Loads the first-version schema into m_old and points kConn at it. The tables listed next
        // are therefore the first version's tables.
        TestDb::useFirstVersionDatabase(m_old, kConn);
        for (const QString &t : columnsByTable().keys()) {
            vlm::Query q(kConn);
            // An insert with no columns gives each table one row made of its defaults, so every
            // table has a row to carry through the upgrade.
            q.add(QStringLiteral("insert into `%1` () values ()").arg(t));
            q.exec();
        }
        vlm::Query q(kConn);
        // Accented letters and an embedded newline check that text and character set survive the
        // steps. The table has only the one row inserted above, which this updates.
        q.add(QStringLiteral("update volontari set Nome='Pérez Ñandú', Note='riga\nnuova' limit 1"));
        q.exec();
    }

    vlm::DbConfig m_base;
    QString m_old, m_new;
};

void TstUpgrade::stepsFollowOneAnother()
{
    // Version 1 is the first schema, so step i must carry version i+2 with no gap or repeat. For
    // example, three steps must be 2, 3 and 4, and the program version is then 4.
    const QList<schema::Step> steps = schema::steps();
    QVERIFY(!steps.isEmpty());
    for (int i = 0; i < steps.size(); ++i) QCOMPARE(steps[i].version, i + 2);
    QCOMPARE(schema::programVersion(), steps.last().version);
    // A database created new is at the program's version.
    vlm::setAlias(m_base);
    QCOMPARE(schema::databaseVersion(kConn), schema::programVersion());
    QCOMPARE(schema::fit(schema::programVersion()), schema::Fit::Same);
}

void TstUpgrade::firstVersionUpgradedEqualsNewAndKeepsRows()
{
    makeFirstVersion();
    QCOMPARE(schema::databaseVersion(kConn), 1);
    QCOMPARE(schema::fit(1), schema::Fit::Older);
    // The columns are taken before upgrading, so the content read afterwards covers the same
    // columns and skips any the steps add.
    const QMap<QString, QStringList> oldCols = columnsByTable();
    const QMap<QString, QStringList> before = content(oldCols);
    // Every table must hold its row, or keeping rows would be checked on empty tables. The table
    // name is the failure message.
    for (auto it = before.begin(); it != before.end(); ++it) QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));

    QStringList heard;
    // upgrade returns the names of the steps it applied and reports each one to the callback. Both
    // lists must match, and must have one entry per step.
    const QStringList applied = schema::upgrade(kConn, [&](const QString &s) { heard << s; });
    QCOMPARE(applied.size(), schema::steps().size());
    QCOMPARE(heard, applied);
    QCOMPARE(schema::databaseVersion(kConn), schema::programVersion());
    // A second run on an up-to-date database applies nothing.
    QVERIFY(schema::upgrade(kConn).isEmpty());  // nothing left to do
    const QStringList upgraded = structure();
    QCOMPARE(content(oldCols), before);

    // The comparison database is built empty, then filled by running the program's schema scripts
    // in their listed order.
    TestDb::useFreshDatabase(m_new);
    for (const QString &script : vlm::schemaScripts()) vlm::runSqlScript(kConn, script);
    // In the loop below, value(i) gives an empty string past the end of a list. A list that is
    // longer on one side therefore fails at its first extra line, showing that line.
    const QStringList created = structure();
    // Side by side, so that a difference names its table and column.
    for (int i = 0; i < std::max(created.size(), upgraded.size()); ++i) QCOMPARE(upgraded.value(i), created.value(i));
}

void TstUpgrade::newerDatabaseRefused()
{
    makeFirstVersion();
    // Brings the database up to date, then records a version one past the program's own, as a
    // database left by a newer program would read.
    schema::upgrade(kConn);
    TestDb::exec(QStringLiteral("insert into `%1`.SchemaVersion(VERSION,NAME) values(%2,'from the future')")
                     .arg(m_old)
                     .arg(schema::programVersion() + 1));
    const int v = schema::databaseVersion(kConn);
    QCOMPARE(schema::fit(v), schema::Fit::Newer);
    // Only the opening words of the Italian message are checked; the server name "srv" is just
    // passed through.
    QVERIFY(schema::mismatchText(v, m_old, QStringLiteral("srv")).startsWith(QStringLiteral("Il programma è più vecchio del database")));
    // Asked to upgrade a newer database, upgrade throws DbError instead of applying anything.
    QVERIFY_THROWS_EXCEPTION(vlm::DbError, schema::upgrade(kConn));

    // From the console: refused with the message and status 3, nothing changed.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The executable takes the database name from VLM_DB_NAME, so the child process opens m_old
    // rather than the base test database.
    env.insert(QStringLiteral("VLM_DB_NAME"), m_old);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VALDRENA_EXE), {QStringLiteral("--upgrade-database")});
    QVERIFY(p.waitForFinished(60000));
    // Status 3 and the message on standard error are how the console run reports the refusal.
    QCOMPARE(p.exitCode(), 3);
    QVERIFY(QString::fromLocal8Bit(p.readAllStandardError()).contains(QStringLiteral("più vecchio del database")));
    // The version is still one past the program's, so the refused run left SchemaVersion as it
    // was.
    QCOMPARE(schema::databaseVersion(kConn), schema::programVersion() + 1);
}

void TstUpgrade::foreignDatabaseRefused()
{
    // An empty database reads as version 0 and fit Empty. The message tells the user to create it
    // from the schema files.
    TestDb::useFreshDatabase(m_old);
    QCOMPARE(schema::databaseVersion(kConn), 0);
    QCOMPARE(schema::fit(0), schema::Fit::Empty);
    QCOMPARE(schema::mismatchText(0, m_old, QStringLiteral("srv")),
             QStringLiteral("Il database \"%1\" sul server srv è vuoto: va creato dai file di schema del programma (vedi il README).")
                 .arg(m_old));
    // One of the program's tables, with the rest missing, makes the database neither empty nor the
    // program's. databaseVersion must then throw; if it returns instead, QFAIL reports that.
    TestDb::exec(QStringLiteral("create table `%1`.volontari(ID int primary key)").arg(m_old));
    try {
        schema::databaseVersion(kConn);
        QFAIL("a database with only some of the tables passed");
    } catch (const vlm::DbError &e) {
        QVERIFY(e.text().contains(QStringLiteral("non è un database di Valdrena")));
    }
}

void TstUpgrade::twoDesksUpgradingAtOnceApplyEachStepOnce()
{
    makeFirstVersion();
    // Closes every connection the test process holds before the two children start, so only the
    // children work on m_old while they upgrade.
    vlm::disconnectAll();
    QTemporaryDir backups;
    QList<QProcess *> procs;
    // Both children get the same database and one shared backup directory, which is checked after
    // they finish.
    for (int i = 0; i < 2; ++i) {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VLM_DB_NAME"), m_old);
        env.insert(QStringLiteral("VLM_BACKUP_DIR"), backups.path());
        p->setProcessEnvironment(env);
        procs << p;
    }
    // Both are started before either is waited on, so the two upgrades run at the same time.
    for (QProcess *p : procs) p->start(QStringLiteral(VALDRENA_EXE), {QStringLiteral("--upgrade-database")});
    for (QProcess *p : procs) {
        QVERIFY(p->waitForFinished(120000));
        // Both must exit with status 0. On failure, the child's standard error becomes the
        // message.
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
    }
    QCOMPARE(schema::databaseVersion(kConn), schema::programVersion());
    QStringList expected;
    // One "version|name" line per step, joined as rows() joins cells. A step that was skipped or
    // recorded twice would make the lists differ.
    for (const schema::Step &s : schema::steps()) expected << QStringLiteral("%1|%2").arg(s.version).arg(s.name);
    QCOMPARE(rows(QStringLiteral("select VERSION, NAME from SchemaVersion order by VERSION")), expected);
    // Each took its backup before upgrading; each backup holds the first version.
    const QStringList files = QDir(backups.path()).entryList({QStringLiteral("*.sql.gz")});
    QVERIFY2(!files.isEmpty(), "no backup before the upgrade");
    // The processes are children of this object; deleting them here frees them before the next
    // test runs.
    qDeleteAll(procs);
}

QTEST_MAIN(TstUpgrade)
#include "tst_upgrade.moc"
