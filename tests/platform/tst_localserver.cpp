// The program's own server: created on first use with the schema, the demo data and the
// administrator account, reused on the next start, shared by the instances of the program
// that use one data folder and stopped by the last one to leave, also after a crash.
#include "platform/Db.h"
#include "platform/LocalServer.h"
#include "platform/SqlScript.h"
#include "support/FileMode.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

class TstLocalServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { vlm::initSchemaResources(); }
    void firstStartCreatesEverythingAndStopStops();
    void twoInstancesShareTheServerUntilTheLastLeaves();
    void startAfterKillLeavesOneServerAndStopsIt();
    void serverThatDiedIsStartedAgain();
    void endsWhenAskedAtAnyMomentOfItsStart();

private:
    QTemporaryDir m_home;  // the user's home of the program instances
};

namespace {

// The account the tests run under, asked of the system as the program asks it.
QString osAccount()
{
    const passwd *pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

// The account's name as a quoted SQL text.
QString quoted(const QString &t) { return QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// Environment variables that name another account: the program must not take them.
void claimAnotherAccount()
{
    for (const char *v : {"USERNAME", "USER", "LOGNAME"}) qputenv(v, "desk.user");
}

qint64 count(const QString &sql)
{
    vlm::Query q(QStringLiteral("DB"));
    q.setSql(sql);
    q.open();
    return q.valueAt(0).toLongLong();
}

// The MariaDB processes that run on this data folder.
int serverProcesses(const QString &base)
{
    const QByteArray wanted = QFile::encodeName(QStringLiteral("--datadir=") + base + QStringLiteral("/data"));
    int n = 0;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(wanted)) ++n;
    }
    return n;
}

// Asks the server of that folder something over its socket, as the program does.
bool serverWorks(const QString &base)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("probe"));
        db.setHostName(QStringLiteral("localhost"));
        db.setDatabaseName(QStringLiteral("valdrena"));
        db.setUserName(QStringLiteral("SYSDBA"));
        QFile key(base + QStringLiteral("/account.key"));
        key.open(QIODevice::ReadOnly);
        db.setPassword(QString::fromLatin1(key.readAll()));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + base + QStringLiteral("/mysqld.sock;MYSQL_OPT_CONNECT_TIMEOUT=2"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("select count(*) from volontari where Utente=") + quoted(osAccount())) && q.next() &&
                 q.value(0).toInt() == 1;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return ok;
}

// One instance of the program, started as a desk user would start it, with its own
// home: no shared server configured, so it runs on its local server.
class Instance {
public:
    explicit Instance(const QString &home) : m_home(home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"VLM_DB_HOST", "VLM_DB_PORT", "VLM_DB_SOCKET", "VLM_DB_NAME", "VLM_LOG_DIR"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The administrator account is the system's account, whatever these say.
        for (const char *v : {"USERNAME", "USER", "LOGNAME"}) env.insert(QString::fromLatin1(v), QStringLiteral("desk.user"));
        env.insert(QStringLiteral("VLM_MAIL_CLIENT"), QStringLiteral("true"));
        env.insert(QStringLiteral("VLM_TEMP_DIR"), home);
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(QStringLiteral(VALDRENA_EXE), {});
        m_p.waitForStarted(30000);
    }
    ~Instance()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(10000);
        }
    }
    QProcess &process() { return m_p; }
    bool running() const { return m_p.processId() > 0 && QFile::exists(QStringLiteral("/proc/%1").arg(m_p.processId())); }

    static QString base(const QString &home) { return home + QStringLiteral("/data/Velmora/Valdrena/mariadb"); }
    static QString log(const QString &home)
    {
        QFile f(home + QStringLiteral("/data/Velmora/Valdrena/log/valdrena.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Waits until the log says that n instances in all have had the server in use.
    static bool waitInUse(const QString &home, int n)
    {
        QDeadlineTimer t(120000);
        while (!t.hasExpired()) {
            if (log(home).count(QStringLiteral("SERVER Server locale in uso")) >= n) return true;
            QThread::msleep(100);
        }
        return false;
    }
    // Asks the instance to end as the system does at logout; true when it ended well.
    bool close()
    {
        m_p.terminate();
        return m_p.waitForFinished(90000) && m_p.exitStatus() == QProcess::NormalExit && m_p.exitCode() == 0;
    }

private:
    QString m_home;
    QProcess m_p;
};

}  // namespace

void TstLocalServer::firstStartCreatesEverythingAndStopStops()
{
    QTemporaryDir dir(QStringLiteral("/tmp/vlm-local-XXXXXX"));
    claimAnotherAccount();
    const vlm::DbConfig saved = vlm::alias();
    {
        vlm::LocalServer s(dir.path());
        s.start();
        QVERIFY(s.createdDatabase());
        QCOMPARE(vlm::alias().socket, s.socketPath());
        QVERIFY(!osAccount().isEmpty());
        QCOMPARE(count(QStringLiteral("select count(*) from volontari where Utente=") + quoted(osAccount()) +
                       QStringLiteral(" and Nome=") + quoted(QStringLiteral("Amministratore ") + osAccount()) +
                       QStringLiteral(" and Password='' and LivelloF=9 and LivelloM=9 and LivelloS=9 and LivelloV=9 "
                                      "and LivelloA=9 and LivelloP=9")), 1);
        QCOMPARE(count(QStringLiteral("select count(*) from volontari where Utente='desk.user'")), 0);
        QVERIFY(count(QStringLiteral("select count(*) from mezzi")) > 0);
        QVERIFY(count(QStringLiteral("select count(*) from servizi where date(dataservizio)=current_date")) > 0);
        QVERIFY(count(QStringLiteral("select count(*) from Elenchi")) > 0);
        QCOMPARE(vlm::LocalServer::owners(dir.path()), 1);
        // The program's account: a password of its own, kept for this user only, and rights
        // on its own database alone (no other database, no file of the server's, no account).
        const QFileInfo key(dir.path() + QStringLiteral("/account.key"));
        QVERIFY(key.exists());
        QCOMPARE(key.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        QVERIFY(vlm::alias().password.size() >= 24);
        QVERIFY(vlm::alias().password != QLatin1String("dorvanixe"));
        for (const char *forbidden : {"create database altro", "select 1 into outfile '/tmp/vlm-non-scritto'",
                                      "create user intruso@localhost", "select count(*) from mysql.user"}) {
            vlm::Query q(vlm::kDB);
            q.add(QString::fromLatin1(forbidden));
            QVERIFY_THROWS_EXCEPTION(vlm::DbError, q.exec());
        }
        vlm::disconnectAll();
        s.stop();
        QVERIFY(!QFile::exists(s.socketPath()));
        QCOMPARE(serverProcesses(dir.path()), 0);
        QCOMPARE(vlm::LocalServer::owners(dir.path()), 0);
    }
    {
        // The second start finds the database and creates nothing again.
        vlm::LocalServer s(dir.path());
        s.start();
        QVERIFY(!s.createdDatabase());
        QCOMPARE(count(QStringLiteral("select count(*) from volontari where Utente=") + quoted(osAccount())), 1);
    }  // stopped by the destructor
    {
        // A server made by an older version: the account with the password everybody knew
        // and every right. The next start takes both away.
        vlm::LocalServer s(dir.path());
        s.start();
        vlm::disconnectAll();
        {
            QSqlDatabase root = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("root"));
            root.setHostName(QStringLiteral("localhost"));
            root.setUserName(QStringLiteral("root"));
            root.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + s.socketPath());
            QVERIFY(root.open());
            QSqlQuery q(root);
            QVERIFY(q.exec(QStringLiteral("ALTER USER 'SYSDBA'@'localhost' IDENTIFIED BY 'dorvanixe'")));
            QVERIFY(q.exec(QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO 'SYSDBA'@'localhost'")));
            root.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("root"));
        QVERIFY(QFile::remove(dir.path() + QStringLiteral("/account.key")));
    }
    {
        vlm::LocalServer s(dir.path());
        s.start();
        const vlm::DbConfig mine = vlm::alias();
        vlm::DbConfig old = mine;
        old.password = QStringLiteral("dorvanixe");
        vlm::setAlias(old);
        QVERIFY_THROWS_EXCEPTION(vlm::DbError, count(QStringLiteral("select 1")));
        vlm::setAlias(mine);
        QCOMPARE(count(QStringLiteral("select count(*) from volontari where Utente=") + quoted(osAccount())), 1);
        vlm::Query q(vlm::kDB);
        q.add(QStringLiteral("create database altro"));
        QVERIFY_THROWS_EXCEPTION(vlm::DbError, q.exec());
        vlm::disconnectAll();
    }
    QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/mysqld.sock")));
    QCOMPARE(serverProcesses(dir.path()), 0);
    vlm::setAlias(saved);
}

void TstLocalServer::twoInstancesShareTheServerUntilTheLastLeaves()
{
    vlmtest::OpenUmask umask;  // started from a session whose files are readable by all
    const QString home = m_home.path();
    const QString base = Instance::base(home);
    Instance first(home);
    QVERIFY2(Instance::waitInUse(home, 1), qPrintable(Instance::log(home)));
    Instance second(home);
    QVERIFY2(Instance::waitInUse(home, 2), qPrintable(Instance::log(home)));
    QCOMPARE(vlm::LocalServer::owners(base), 2);
    QCOMPARE(serverProcesses(base), 1);

    // The first one closes: the server stays for the second, which still works on it.
    QVERIFY2(first.close(), qPrintable(Instance::log(home)));
    QVERIFY(second.running());
    QCOMPARE(vlm::LocalServer::owners(base), 1);
    QVERIFY(serverWorks(base));
    QVERIFY(Instance::log(home).contains(QStringLiteral("Server locale lasciato in funzione per 1 altre istanze")));

    // The last one closes: the server goes with it.
    QVERIFY2(second.close(), qPrintable(Instance::log(home)));
    QCOMPARE(serverProcesses(base), 0);
    QVERIFY(!QFile::exists(base + QStringLiteral("/mysqld.sock")));
    QVERIFY(Instance::log(home).trimmed().endsWith(QStringLiteral("Valdrena chiuso")));
    QVERIFY(Instance::log(home).contains(QStringLiteral("SERVER Server locale fermato")));

    // Whatever the program and its server wrote (log, data files, error log, backups) is the
    // user's only, whatever the umask the program was started with.
    QStringList open;
    QDirIterator it(home + QStringLiteral("/data"), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    int seen = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        ++seen;
        if (vlmtest::fileMode(path) & 077) open << QString::number(vlmtest::fileMode(path), 8) + QLatin1Char(' ') + path;
    }
    QVERIFY(seen > 100);
    QVERIFY2(open.isEmpty(), qPrintable(open.join(QLatin1Char('\n'))));
}

void TstLocalServer::startAfterKillLeavesOneServerAndStopsIt()
{
    const QString home = m_home.path();
    const QString base = Instance::base(home);
    const int before = Instance::log(home).count(QStringLiteral("SERVER Server locale in uso"));
    {
        Instance crashed(home);
        QVERIFY(Instance::waitInUse(home, before + 1));
        crashed.process().kill();  // kill -9: no chance to stop anything
        QVERIFY(crashed.process().waitForFinished(10000));
    }
    QCOMPARE(serverProcesses(base), 1);  // left running

    Instance next(home);
    QVERIFY(Instance::waitInUse(home, before + 2));
    QCOMPARE(serverProcesses(base), 1);  // found and reused, not a second one
    QVERIFY(Instance::log(home).contains(QStringLiteral("Server locale già in funzione, riusato")));
    QCOMPARE(vlm::LocalServer::owners(base), 1);  // the crashed instance no longer counts
    QVERIFY(serverWorks(base));

    QVERIFY(next.close());
    QCOMPARE(serverProcesses(base), 0);
    QVERIFY(!QFile::exists(base + QStringLiteral("/mysqld.sock")));
}

// Asked to end at any moment of its start (creating the database, taking the day's backup,
// opening the main window and its notices), an instance ends, and leaves no server behind.
void TstLocalServer::endsWhenAskedAtAnyMomentOfItsStart()
{
    QTemporaryDir home(QStringLiteral("/tmp/vlm-home-XXXXXX"));
    int started = 0;
    for (const int ms : {0, 300, 800, 1500, 2500, 4000, 6000}) {
        {
            Instance i(home.path());
            // From its first line in the log on, the program handles the request itself.
            ++started;
            QTRY_VERIFY_WITH_TIMEOUT(Instance::log(home.path()).count(QRegularExpression(QStringLiteral("AVVIO Valdrena \\S+ avviato"))) >= started,
                                     30000);
            QTest::qWait(ms);
            QVERIFY2(i.close(), qPrintable(QStringLiteral("after %1 ms:\n").arg(ms) + Instance::log(home.path())));
        }
        QCOMPARE(serverProcesses(Instance::base(home.path())), 0);
    }
    QVERIFY(Instance::log(home.path()).contains(QStringLiteral("Chiusura chiesta dal sistema")));
}

void TstLocalServer::serverThatDiedIsStartedAgain()
{
    QTemporaryDir dir(QStringLiteral("/tmp/vlm-local-XXXXXX"));
    claimAnotherAccount();
    const vlm::DbConfig saved = vlm::alias();
    vlm::LocalServer s(dir.path());
    s.start();
    QFile pidFile(dir.path() + QStringLiteral("/mysqld.pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const QString pid = QString::fromLatin1(pidFile.readAll().trimmed());
    pidFile.close();
    // The server dies and leaves its socket and process-number files behind.
    QCOMPARE(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-9"), pid}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(serverProcesses(dir.path()), 0, 10000);
    QVERIFY(QFile::exists(s.socketPath()));

    vlm::LocalServer again(dir.path());
    again.start();
    QCOMPARE(serverProcesses(dir.path()), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from volontari where Utente=") + quoted(osAccount())), 1);
    s.stop();  // another owner is still there
    QCOMPARE(serverProcesses(dir.path()), 1);
    again.stop();
    QCOMPARE(serverProcesses(dir.path()), 0);
    vlm::setAlias(saved);
}

QTEST_MAIN(TstLocalServer)
#include "tst_localserver.moc"
