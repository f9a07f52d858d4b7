// Servers and clusters: the list of servers VLM_DB_HOST may name, the first that answers
// taken, a lost session closed so that the next action opens a new one (on a cluster on
// the next server), a save that lost to another desk's run once more, and every table fit
// for a Galera cluster. With VLM_CLUSTER_DIR set (scripts/test --cluster) the same against a
// real three-node cluster: saves from two nodes at once, a node stopped during a burst of
// saves, conflicting saves on two nodes, and the shift-sheet import seen on every node.
#include "platform/Db.h"
#include "shifts/TFoTurni.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace vlm;
using vlmtest::TestDb;

namespace {

qint64 insertPerson(const QString &nome)
{
    Query q(kDB);
    q.add(QStringLiteral("insert into volontari(Nome) values(:NOM)"));
    q.bindText(QStringLiteral("NOM"), nome);
    return insertWithKey(q);
}

// A desk of the cluster tests, in a process of its own: it saves and prints one line per
// save ("ok<TAB>i<TAB>key<TAB>server<TAB>ms" or "fail<TAB>i<TAB>code<TAB>message<TAB>ms") and goes on after a
// failure, as an operator would with the next action.
//   VLM_SERVERS_WRITER=insert: inserts people named <tag>-<i>
//   VLM_SERVERS_WRITER=conflict: in one transaction adds 1 to a shared counter and inserts
//   a person, so that two desks on two nodes save the same row at the same time
int writerMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DbConfig cfg = DbConfig::fromEnvironment();
    cfg.name = qEnvironmentVariable("VLM_SERVERS_DB");
    setAlias(cfg);
    const QString mode = qEnvironmentVariable("VLM_SERVERS_WRITER");
    const QString tag = qEnvironmentVariable("VLM_SERVERS_TAG");
    const int n = qEnvironmentVariableIntValue("VLM_SERVERS_COUNT");
    const int pause = qEnvironmentVariableIntValue("VLM_SERVERS_PAUSE_MS");
    QTextStream out(stdout);
    for (int i = 0; i < n; ++i) {
        const QString nome = QStringLiteral("%1-%2").arg(tag).arg(i);
        try {
            qint64 id = 0;
            if (mode == QLatin1String("conflict")) {
                startTransaction(kDB);
                Query u(kDB);
                u.add(QStringLiteral("update Dati set VALORE=VALORE+1 where NOME='CONTATORE'"));
                u.exec();
                id = insertPerson(nome);
                commit(kDB);
            } else {
                id = insertPerson(nome);
            }
            out << "ok\t" << i << '\t' << id << '\t' << serverInUse() << '\t' << QDateTime::currentMSecsSinceEpoch() << Qt::endl;
        } catch (const DbError &e) {
            try {
                rollback(kDB);
            } catch (...) {
            }
            out << "fail\t" << i << '\t' << e.code() << '\t' << e.text().simplified() << '\t'
                << QDateTime::currentMSecsSinceEpoch() << Qt::endl;
        }
        if (pause > 0) QThread::msleep(pause);
    }
    disconnectAll();
    return 0;
}

struct Line {
    bool ok;
    int i;
    qint64 key;
    int code;
    QString text;  // the message of a failure, the server of a save
    qint64 ms;     // when it ended
};

QList<Line> linesOf(QProcess &p)
{
    QList<Line> out;
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = l.split(QLatin1Char('\t'));
        if (f.size() < 3) continue;
        const bool ok = f[0] == QLatin1String("ok");
        out.append({ok, f[1].toInt(), ok ? f[2].toLongLong() : 0, ok ? 0 : f[2].toInt(), f.value(3), f.value(4).toLongLong()});
    }
    return out;
}

QString clusterDir() { return qEnvironmentVariable("VLM_CLUSTER_DIR"); }

// The VLM_DB_HOST entry of node n (1-3).
QString node(int n)
{
    const int base = qEnvironmentVariableIsSet("VLM_CLUSTER_PORT") ? qEnvironmentVariableIntValue("VLM_CLUSTER_PORT") : 23306;
    return QStringLiteral("127.0.0.1:%1").arg(base + n - 1);
}

bool cluster(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("bash"), QStringList{qEnvironmentVariable("VLM_TEST_SOURCE_DIR") + QStringLiteral("/scripts/cluster")} + args);
    return p.waitForFinished(180000) && p.exitCode() == 0;
}

}  // namespace

class TstServers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        VLM_TEST_INIT;
        m_base = alias();
    }
    void init() { TestDb::reset(); }
    void cleanup()
    {
        setBeforeKeyReadHook({});
        setAlias(m_base);
    }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void serverList_data();
    void serverList();
    void noServerAnswersEachNamed();
    void lostSessionNextActionOpensNew();
    void conflictRunOnceMore();
    void everyTableFitForACluster();

    void clusterSavesFromTwoNodesAtOnce();
    void clusterNodeStoppedDuringBurst();
    void clusterConflictingSaves();
    void clusterShiftImportSeenEverywhere();

private:
    QProcess *writer(const QString &mode, const QString &tag, const QString &hosts, int count, int pauseMs = 0)
    {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VLM_SERVERS_WRITER"), mode);
        env.insert(QStringLiteral("VLM_SERVERS_TAG"), tag);
        env.insert(QStringLiteral("VLM_SERVERS_DB"), TestDb::name());
        env.insert(QStringLiteral("VLM_SERVERS_COUNT"), QString::number(count));
        env.insert(QStringLiteral("VLM_SERVERS_PAUSE_MS"), QString::number(pauseMs));
        env.insert(QStringLiteral("VLM_DB_HOST"), hosts);
        env.insert(QStringLiteral("VLM_LOG_DIR"), m_logs.path());
        env.remove(QStringLiteral("VLM_DB_SOCKET"));
        p->setProcessEnvironment(env);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->start();
        return p;
    }

    DbConfig m_base;
    QTemporaryDir m_logs;  // the writers' log
};

void TstServers::serverList_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QStringList>("servers");
    QTest::newRow("none") << QString() << 0 << QStringList{QStringLiteral("localhost")};
    QTest::newRow("one") << QStringLiteral("db.branch") << 3306 << QStringList{QStringLiteral("db.branch:3306")};
    QTest::newRow("three, own ports") << QStringLiteral("host1, host2:3307 ,host3") << 3306
                                      << QStringList{QStringLiteral("host1:3306"), QStringLiteral("host2:3307"), QStringLiteral("host3:3306")};
    QTest::newRow("empty pieces") << QStringLiteral(",a,,b:1,") << 0 << QStringList{QStringLiteral("a"), QStringLiteral("b:1")};
    QTest::newRow("IPv6") << QStringLiteral("[::1]:3310,[fe80::2]") << 3306
                          << QStringList{QStringLiteral("::1:3310"), QStringLiteral("fe80::2:3306")};
}

void TstServers::serverList()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QStringList, servers);
    DbConfig c;
    c.host = host;
    c.port = port;
    QStringList got;
    const auto text = [](const DbConfig::Server &s) {
        return (s.host.isEmpty() ? QStringLiteral("localhost") : s.host) + (s.port > 0 ? QStringLiteral(":%1").arg(s.port) : QString());
    };
    for (const DbConfig::Server &s : c.servers()) got << text(s);
    QCOMPARE(got, servers);
    // The server the client programs (backups) are pointed at is one of them, whole.
    const DbConfig saved = alias();
    setAlias(c);
    const QString preferred = text(preferredServer());
    setAlias(saved);
    QVERIFY2(servers.contains(preferred), qPrintable(preferred));
}

void TstServers::noServerAnswersEachNamed()
{
    DbConfig c = m_base;
    c.socket.clear();
    c.host = QStringLiteral("127.0.0.1:1,127.0.0.1:2");
    setAlias(c);
    QElapsedTimer t;
    t.start();
    try {
        connection(kDB);
        QFAIL("connected to nothing");
    } catch (const DbError &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("Impossibile collegarsi al database")), qPrintable(e.text()));
        QVERIFY(e.text().contains(QStringLiteral("127.0.0.1:1, 127.0.0.1:2")));
        QVERIFY(e.text().contains(QStringLiteral("127.0.0.1:2: ")));
    }
    QVERIFY(t.elapsed() < 15000);
}

void TstServers::lostSessionNextActionOpensNew()
{
    const qint64 first = scalar(kDB, QStringLiteral("select CONNECTION_ID()")).toLongLong();
    TestDb::killConnection(kDB);
    // The action running when the session is lost fails, with the error box...
    QVERIFY_THROWS_EXCEPTION(DbError, scalar(kDB, QStringLiteral("select 1")));
    QVERIFY(!isConnected(kDB));
    // ...and the next one works on a new session.
    const qint64 second = scalar(kDB, QStringLiteral("select CONNECTION_ID()")).toLongLong();
    QVERIFY(second != first);
    vlm::disconnect(kDB);
}

void TstServers::conflictRunOnceMore()
{
    // The first insert loses (the server undoes it whole), the second is stored: one row.
    int calls = 0;
    setBeforeKeyReadHook([&](const QString &) {
        if (++calls == 1) throw DbError(QStringLiteral("Deadlock found when trying to get lock"), kConflictError);
    });
    const qint64 id = insertPerson(QStringLiteral("Riprovato Una Volta"));
    QCOMPARE(calls, 2);
    QCOMPARE(TestDb::count(QStringLiteral("volontari"), QStringLiteral("Nome='Riprovato Una Volta'")), qint64(1));
    QCOMPARE(TestDb::scalar(QStringLiteral("select Nome from volontari where ID=%1").arg(id)).toString(), QStringLiteral("Riprovato Una Volta"));

    // Losing twice is told; nothing stays.
    calls = 0;
    setBeforeKeyReadHook([&](const QString &) { ++calls; throw DbError(QStringLiteral("deadlock"), kConflictError); });
    QVERIFY_THROWS_EXCEPTION(DbError, insertPerson(QStringLiteral("Mai Salvato")));
    QCOMPARE(calls, 2);
    QCOMPARE(TestDb::count(QStringLiteral("volontari"), QStringLiteral("Nome='Mai Salvato'")), qint64(0));

    // Inside the caller's transaction nothing is run again: the caller's whole work is lost.
    calls = 0;
    setBeforeKeyReadHook([&](const QString &) { ++calls; throw DbError(QStringLiteral("deadlock"), kConflictError); });
    startTransaction(kDB);
    QVERIFY_THROWS_EXCEPTION(DbError, insertPerson(QStringLiteral("Nel Chiamante")));
    QCOMPARE(calls, 1);
    QVERIFY(!inTransaction(kDB));
    vlm::disconnect(kDB);
}

void TstServers::everyTableFitForACluster()
{
    // Galera replicates InnoDB tables only, and needs a primary key on each.
    const QStringList unfit = TestDb::scalar(QStringLiteral(
        "select group_concat(t.TABLE_NAME) from information_schema.TABLES t where t.TABLE_SCHEMA=database() and "
        "t.TABLE_TYPE='BASE TABLE' and (t.ENGINE<>'InnoDB' or not exists (select 1 from information_schema.STATISTICS s "
        "where s.TABLE_SCHEMA=t.TABLE_SCHEMA and s.TABLE_NAME=t.TABLE_NAME and s.INDEX_NAME='PRIMARY'))")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(QStringLiteral(", "))));
}

void TstServers::clusterSavesFromTwoNodesAtOnce()
{
    if (clusterDir().isEmpty()) QSKIP("no cluster (scripts/test --cluster)");
    const int n = 200;
    QProcess *a = writer(QStringLiteral("insert"), QStringLiteral("N1"), node(1), n);
    QProcess *b = writer(QStringLiteral("insert"), QStringLiteral("N2"), node(2), n);
    QHash<qint64, QString> byKey;
    for (auto [p, tag] : {std::pair{a, QStringLiteral("N1")}, std::pair{b, QStringLiteral("N2")}}) {
        QVERIFY(p->waitForFinished(180000));
        const QList<Line> lines = linesOf(*p);
        QCOMPARE(lines.size(), n);
        for (const Line &l : lines) {
            QVERIFY2(l.ok, qPrintable(l.text));
            QVERIFY2(!byKey.contains(l.key), qPrintable(QStringLiteral("key %1 given twice").arg(l.key)));
            byKey.insert(l.key, QStringLiteral("%1-%2").arg(tag).arg(l.i));
        }
    }
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), qint64(2 * n));
    for (auto it = byKey.begin(); it != byKey.end(); ++it)
        QCOMPARE(TestDb::scalar(QStringLiteral("select Nome from volontari where ID=%1").arg(it.key())).toString(), it.value());
}

void TstServers::clusterNodeStoppedDuringBurst()
{
    if (clusterDir().isEmpty()) QSKIP("no cluster (scripts/test --cluster)");
    // A desk working on node 2, with node 3 as its second server.
    QProcess *p = writer(QStringLiteral("insert"), QStringLiteral("B"), node(2) + QLatin1Char(',') + node(3), 300, 10);
    QTest::qWait(800);
    QVERIFY(cluster({QStringLiteral("stop-node"), clusterDir(), QStringLiteral("2")}));
    QVERIFY(p->waitForFinished(180000));
    const bool restarted = cluster({QStringLiteral("start-node"), clusterDir(), QStringLiteral("2")});
    const QList<Line> lines = linesOf(*p);
    QCOMPARE(lines.size(), 300);
    int failed = 0, okAfter = 0;
    for (const Line &l : lines) {
        if (!l.ok) {
            ++failed;
            continue;
        }
        if (failed > 0 || l.i > 200) ++okAfter;
        // Every save confirmed to the desk is there.
        QCOMPARE(TestDb::scalar(QStringLiteral("select Nome from volontari where ID=%1").arg(l.key)).toString(),
                 QStringLiteral("B-%1").arg(l.i));
    }
    QVERIFY2(failed <= 3, qPrintable(QString::number(failed)));  // the action running when the node stopped
    // What the desk saw: from its last save on node 2 to its first on node 3.
    qint64 lastOn2 = 0, firstOn3 = 0;
    for (const Line &l : lines) {
        if (l.ok && l.text == node(2)) lastOn2 = l.ms;
        if (l.ok && l.text == node(3) && !firstOn3) firstOn3 = l.ms;
    }
    if (lastOn2 && firstOn3) qInfo("failover: %lld ms from the last save on node 2 to the first on node 3", firstOn3 - lastOn2);
    QVERIFY(okAfter > 50);  // and the desk went on, on node 3
    // Its log names the server it moved to.
    QFile log(m_logs.filePath(QStringLiteral("valdrena.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Collegato al server ") + node(3)));
    QVERIFY(restarted);
}

void TstServers::clusterConflictingSaves()
{
    if (clusterDir().isEmpty()) QSKIP("no cluster (scripts/test --cluster)");
    TestDb::exec(QStringLiteral("insert into Dati(NOME,VALORE) values('CONTATORE','0')"));
    const int n = 150;
    QProcess *a = writer(QStringLiteral("conflict"), QStringLiteral("C1"), node(1), n);
    QProcess *b = writer(QStringLiteral("conflict"), QStringLiteral("C3"), node(3), n);
    int ok = 0;
    for (QProcess *p : {a, b}) {
        QVERIFY(p->waitForFinished(180000));
        for (const Line &l : linesOf(*p)) {
            if (l.ok) ++ok;
            else QVERIFY2(l.code == kConflictError && l.text.startsWith(QStringLiteral("Un'altra postazione")), qPrintable(l.text));
        }
    }
    // Nothing half-stored: each confirmed save counted once, each lost one not at all.
    QCOMPARE(TestDb::scalar(QStringLiteral("select VALORE from Dati where NOME='CONTATORE'")).toInt(), ok);
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), qint64(ok));
    qInfo("%d of %d conflicting saves stored", ok, 2 * n);
}

void TstServers::clusterShiftImportSeenEverywhere()
{
    if (clusterDir().isEmpty()) QSKIP("no cluster (scripts/test --cluster)");
    const qint64 rossi = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("turni.csv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(",,Turni Marzo 2026,,,,,,,,\r\n,,,MSA1,,,,,,,\r\n,,,8-14,,,,,,,\r\n3,Mar,Notte,Rossi Mario,,,,,,\r\n");
    f.close();
    DbConfig c = m_base;
    c.socket.clear();
    c.host = node(1);
    setAlias(c);
    {
        TFoTurni w;
        w.importa(path);
    }
    for (int n : {2, 3}) {
        c.host = node(n);
        setAlias(c);
        QCOMPARE(scalar(kDB, QStringLiteral("select IDV from Turni where DATA='2026-03-03'")).toLongLong(), rossi);
        disconnectAll();
    }
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("VLM_SERVERS_WRITER")) return writerMain(argc, argv);
    QApplication app(argc, argv);
    TstServers tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_servers.moc"
