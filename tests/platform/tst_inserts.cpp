// An insert and the read of its key as one unit (insertWithKey): the key is the row's own,
// an error between the insert and the key read (a failed read, a connection dropped there)
// leaves no row, the caller's transaction is neither committed early nor kept after an
// error, and the transaction bookkeeping of the data layer. Then saves from two
// connections and from two processes at once: every key belongs to its own row.
#include "platform/Connection.h"
#include "platform/Db.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <QtTest>
#include <cstdio>

using namespace vlm;
using vlmtest::TestDb;

namespace {

// One person through the kit, on a connection.
qint64 insertPerson(const QString &conn, const QString &nome)
{
    Query q(conn);
    q.add(QStringLiteral("insert into volontari(Nome,stato) values(:NME,'Attivo')"));
    q.bindText(QStringLiteral("NME"), nome);
    return insertWithKey(q);
}

QString nameOf(qint64 id)
{
    return TestDb::scalar(QStringLiteral("select Nome from volontari where ID=%1").arg(id)).toString();
}

qint64 serverId(const QString &conn) { return scalar(conn, QStringLiteral("select CONNECTION_ID()")).toLongLong(); }

// The writer process of the two-process test: inserts its rows through the kit,
// alternating two named connections, and prints "key<TAB>name" for each.
int writerMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DbConfig cfg = DbConfig::fromEnvironment();
    cfg.name = qEnvironmentVariable("VLM_INSERT_DB");
    setAlias(cfg);
    const QString tag = qEnvironmentVariable("VLM_INSERT_WRITER");
    const int n = qEnvironmentVariableIntValue("VLM_INSERT_COUNT");
    QTextStream out(stdout);
    try {
        for (int i = 0; i < n; ++i) {
            const QString nome = QStringLiteral("%1-%2").arg(tag).arg(i);
            const qint64 id = insertPerson(i % 2 ? kDb2 : kDB, nome);
            out << id << '\t' << nome << '\n';
        }
    } catch (const DbError &e) {
        out.flush();
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    out.flush();
    disconnectAll();
    return 0;
}

}  // namespace

class TstInserts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    void init()
    {
        TestDb::reset();
        TestDb::exec(QStringLiteral("delete from volontari"));
    }
    void cleanup() { setBeforeKeyReadHook({}); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void insertStoresAndReturnsItsKey();
    void failedKeyReadLeavesNoRow();
    void droppedConnectionBeforeKeyReadLeavesNoRow();
    void failedInsertLeavesNoTransaction();
    void insideCallersTransactionNothingIsCommittedEarly();
    void errorInsideCallersTransactionStoresNothingOfIt();
    void transactionBookkeeping();
    void twoConnectionsInterleaved();
    void twoProcessesAtOnce();
};

void TstInserts::insertStoresAndReturnsItsKey()
{
    const qint64 id = insertPerson(kDB, QStringLiteral("Rossi Mario"));
    QVERIFY(id > 0);
    QCOMPARE(nameOf(id), QStringLiteral("Rossi Mario"));  // committed: another connection sees it
    QVERIFY(!inTransaction(kDB));
    // The next one gets its own key.
    const qint64 id2 = insertPerson(kDB, QStringLiteral("Bianchi Anna"));
    QVERIFY(id2 > id);
    QCOMPARE(nameOf(id2), QStringLiteral("Bianchi Anna"));
}

void TstInserts::failedKeyReadLeavesNoRow()
{
    setBeforeKeyReadHook([](const QString &) { throw DbError(QStringLiteral("lettura della chiave fallita")); });
    try {
        insertPerson(kDB, QStringLiteral("Mai Salvato"));
        QFAIL("the insert should have failed");
    } catch (const DbError &e) {
        QCOMPARE(e.text(), QStringLiteral("lettura della chiave fallita"));
    }
    setBeforeKeyReadHook({});
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 0);
    QVERIFY(!inTransaction(kDB));
    // The connection goes on working: the retry stores the row once.
    const qint64 id = insertPerson(kDB, QStringLiteral("Mai Salvato"));
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 1);
    QCOMPARE(nameOf(id), QStringLiteral("Mai Salvato"));
}

void TstInserts::droppedConnectionBeforeKeyReadLeavesNoRow()
{
    const qint64 sid = serverId(kDB);
    setBeforeKeyReadHook([](const QString &c) { TestDb::killConnection(c); });
    bool failed = false;
    try {
        insertPerson(kDB, QStringLiteral("Interrotto"));
    } catch (const DbError &) {
        failed = true;
    }
    setBeforeKeyReadHook({});
    QVERIFY(failed);
    // The server has ended the session: what it had not committed is gone.
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 0);
    // The dead connection was closed by the kit; the retry opens a fresh one and stores
    // the row once.
    QVERIFY(!isConnected(kDB));
    const qint64 id = insertPerson(kDB, QStringLiteral("Interrotto"));
    QVERIFY(serverId(kDB) != sid);
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 1);
    QCOMPARE(nameOf(id), QStringLiteral("Interrotto"));
}

void TstInserts::failedInsertLeavesNoTransaction()
{
    // The server refuses the row (a level that is no number): nothing stored, no
    // transaction left open to swallow the next statements.
    Query q(kDB);
    q.add(QStringLiteral("insert into volontari(Nome,LivelloF) values('Neri Carla',:LVF)"));
    q.bindText(QStringLiteral("LVF"), QStringLiteral("x"));
    QVERIFY_THROWS_EXCEPTION(DbError, insertWithKey(q));
    QVERIFY(!inTransaction(kDB));
    Query u(kDB);
    u.add(QStringLiteral("insert into LogVlm(POSTAZIONE,TESTO) values('P','dopo')"));
    u.exec();  // autocommit again
    QCOMPARE(TestDb::count(QStringLiteral("LogVlm"), QStringLiteral("TESTO='dopo'")), 1);
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 0);
}

void TstInserts::insideCallersTransactionNothingIsCommittedEarly()
{
    startTransaction(kDB);
    Query before(kDB);
    before.add(QStringLiteral("insert into LogVlm(POSTAZIONE,TESTO) values('P','prima')"));
    before.exec();
    const qint64 a = insertPerson(kDB, QStringLiteral("Dentro Uno"));
    const qint64 b = insertPerson(kDB, QStringLiteral("Dentro Due"));
    QVERIFY(a > 0 && b > a);
    // Still the caller's transaction: the kit started none (which would have committed it).
    QVERIFY(inTransaction(kDB));
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 0);
    QCOMPARE(TestDb::count(QStringLiteral("LogVlm")), 0);
    rollback(kDB);
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 0);
    QCOMPARE(TestDb::count(QStringLiteral("LogVlm")), 0);

    // Committed by the caller, both rows are there under their keys.
    startTransaction(kDB);
    const qint64 c = insertPerson(kDB, QStringLiteral("Dentro Tre"));
    const qint64 d = insertPerson(kDB, QStringLiteral("Dentro Quattro"));
    commit(kDB);
    QCOMPARE(nameOf(c), QStringLiteral("Dentro Tre"));
    QCOMPARE(nameOf(d), QStringLiteral("Dentro Quattro"));
}

void TstInserts::errorInsideCallersTransactionStoresNothingOfIt()
{
    startTransaction(kDB);
    insertPerson(kDB, QStringLiteral("Primo"));
    setBeforeKeyReadHook([](const QString &) { throw DbError(QStringLiteral("chiave persa")); });
    QVERIFY_THROWS_EXCEPTION(DbError, insertPerson(kDB, QStringLiteral("Secondo")));
    setBeforeKeyReadHook({});
    // The transaction is over: a caller that went on to commit learns that nothing was
    // stored instead of committing half of its work.
    QVERIFY(!inTransaction(kDB));
    QVERIFY_THROWS_EXCEPTION(DbError, commit(kDB));
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 0);

    // The same with the connection dropped between the insert and the key read.
    startTransaction(kDB);
    insertPerson(kDB, QStringLiteral("Terzo"));
    setBeforeKeyReadHook([](const QString &c) { TestDb::killConnection(c); });
    QVERIFY_THROWS_EXCEPTION(DbError, insertPerson(kDB, QStringLiteral("Quarto")));
    setBeforeKeyReadHook({});
    QVERIFY(!inTransaction(kDB));
    QVERIFY_THROWS_EXCEPTION(DbError, commit(kDB));
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 0);
}

void TstInserts::transactionBookkeeping()
{
    QVERIFY(!inTransaction(kDB));
    startTransaction(kDB);
    QVERIFY(inTransaction(kDB));
    QVERIFY(!inTransaction(kDb2));
    // A second start on the same connection would commit the first on the server: refused.
    QVERIFY_THROWS_EXCEPTION(DbError, startTransaction(kDB));
    QVERIFY(inTransaction(kDB));
    insertPerson(kDB, QStringLiteral("Sospeso"));
    // Closing the connection ends the transaction (the server rolls it back); a commit on
    // the connection reopened for it would store nothing and report success: refused.
    vlm::disconnect(kDB);
    QVERIFY(!inTransaction(kDB));
    QVERIFY_THROWS_EXCEPTION(DbError, commit(kDB));
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 0);
    rollback(kDB);  // harmless
    startTransaction(kDB);
    commit(kDB);
    QVERIFY(!inTransaction(kDB));
    startTransaction(kDB);
    disconnectAll();
    QVERIFY(!inTransaction(kDB));
}

void TstInserts::twoConnectionsInterleaved()
{
    // Two workstations (two connections) saving in turn, each insert of one overtaken by
    // an insert of the other between its own insert and its key read.
    QList<QPair<qint64, QString>> saved;
    int step = 0;
    setBeforeKeyReadHook([&](const QString &c) {
        if (c != kDB) return;  // only the first workstation is overtaken
        const QString nome = QStringLiteral("B-%1").arg(step);
        saved.append({insertPerson(kDb2, nome), nome});
    });
    for (step = 0; step < 50; ++step) {
        const QString nome = QStringLiteral("A-%1").arg(step);
        saved.append({insertPerson(kDB, nome), nome});
    }
    setBeforeKeyReadHook({});
    QCOMPARE(saved.size(), 100);
    QSet<qint64> keys;
    for (const auto &[id, nome] : saved) {
        QVERIFY(!keys.contains(id));
        keys.insert(id);
        QCOMPARE(nameOf(id), nome);
    }
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 100);
}

void TstInserts::twoProcessesAtOnce()
{
    // Two processes, each alternating two connections, insert at the same time.
    const int perProcess = 300;
    QList<QProcess *> writers;
    for (const QString &tag : {QStringLiteral("P1"), QStringLiteral("P2")}) {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VLM_INSERT_WRITER"), tag);
        env.insert(QStringLiteral("VLM_INSERT_DB"), TestDb::name());
        env.insert(QStringLiteral("VLM_INSERT_COUNT"), QString::number(perProcess));
        p->setProcessEnvironment(env);
        p->setProgram(QCoreApplication::applicationFilePath());
        writers << p;
    }
    for (QProcess *p : writers) p->start();
    QHash<qint64, QString> byKey;
    for (QProcess *p : writers) {
        QVERIFY(p->waitForFinished(120000));
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
        const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), perProcess);
        for (const QString &l : lines) {
            const QStringList f = l.split(QLatin1Char('\t'));
            QCOMPARE(f.size(), 2);
            const qint64 id = f[0].toLongLong();
            QVERIFY2(!byKey.contains(id), qPrintable(QStringLiteral("key %1 given twice").arg(id)));
            byKey.insert(id, f[1]);
        }
        delete p;
    }
    QCOMPARE(byKey.size(), 2 * perProcess);
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 2 * perProcess);
    // Every key reads back the row its writer stored under it.
    Query q(QStringLiteral("TEST"));
    q.add(QStringLiteral("select ID,Nome from volontari"));
    q.open();
    int seen = 0;
    for (; !q.eof(); q.next(), ++seen)
        QCOMPARE(q.str(QStringLiteral("Nome")), byKey.value(q.integer(QStringLiteral("ID"))));
    QCOMPARE(seen, 2 * perProcess);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("VLM_INSERT_WRITER")) return writerMain(argc, argv);
    QCoreApplication app(argc, argv);
    TstInserts tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_inserts.moc"
