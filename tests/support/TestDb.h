#pragma once
#include <QString>
#include <QVariant>

// The test database: one database per test program, created from schema/ on a private
// server (scripts/test starts it and sets VLM_DB_SOCKET), and brought back to its
// starting content before every test case.
namespace vlmtest {

class TestDb {
public:
    // Creates the database of this test program and points the alias at it.
    static void initProgram();
    // Every table back to the rows the schema starts with; every connection closed.
    static void reset();
    // Drops the database (call from cleanupTestCase).
    static void dropProgram();

    static QString name();
    // Runs a statement on the test's own connection "TEST"; throws on error.
    static void exec(const QString &sql);
    // First column of the first row, invalid when no row.
    static QVariant scalar(const QString &sql);
    static qint64 count(const QString &table, const QString &where = QString());
    // Inserts a person and returns the key.
    static qint64 addPerson(const QString &nome, const QString &extraCols = QString(), const QString &extraVals = QString());
    // Ends the server's session of a program connection (by its name), as a dropped
    // network link or a restarted server would, and waits until the server has let go of
    // it; the program's side still believes it open.
    static void killConnection(const QString &connectionName);
    static qint64 addVehicle(const QString &sigla, const QString &tipo = QStringLiteral("AMBULANZA"),
                             const QString &stato = QStringLiteral("Attivo"));

    // The desks' account of the README's server recipe: every right on the test's database
    // and on the scratch database of a restore (<name>_restore), nothing else. Points the
    // alias at it; useAdminAccount() goes back to the test server's own account.
    static void useDeskAccount();
    static void useAdminAccount();
    static QString deskUser() { return QStringLiteral("vlm_banco"); }
    static QString deskPassword() { return QStringLiteral("banco-di-prova-7319"); }
    // On the test server's own account, which may do everything.
    static QVariant adminScalar(const QString &sql);
    static void adminExecute(const QString &sql);

    // Points the program at database `name`, created afresh with latin1 as its default (the
    // server's own default, as on a server set up by hand).
    static void useFreshDatabase(const QString &name);
    // The schema of the first version, as the first desks installed it
    // (tests/data/schema-2d166bc.sql); empty when the file cannot be read.
    static QString firstVersionSchema();
    // useFreshDatabase, then that schema run on `connection`.
    static void useFirstVersionDatabase(const QString &name, const QString &connection);
};

}  // namespace vlmtest

// Use in a test class: initTestCase() { VLM_TEST_INIT; } init() { vlmtest::TestDb::reset(); }
#define VLM_TEST_INIT vlmtest::TestDb::initProgram()
