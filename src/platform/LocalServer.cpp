#include "platform/LocalServer.h"
#include "platform/Db.h"
#include "platform/Env.h"
#include "platform/Log.h"
#include "platform/SqlScript.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/types.h>
#endif

namespace vlm {

namespace {

// How long an instance waits for another one that is starting or stopping the server.
constexpr int kSerialiseMs = 180000;

// Root logs in over the private socket without a password; the folder is the user's own.
bool rootQuery(const QString &socket, const QStringList &statements, QString *error = nullptr)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("vlm-local-root"));
        db.setHostName(QStringLiteral("localhost"));
        db.setUserName(QStringLiteral("root"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket + QStringLiteral(";MYSQL_OPT_CONNECT_TIMEOUT=2"));
        if (!db.open()) {
            ok = false;
            if (error) *error = db.lastError().text();
        } else {
            for (const QString &s : statements) {
                QSqlQuery q(db);
                if (!q.exec(s)) {
                    ok = false;
                    if (error) *error = q.lastError().text();
                    break;
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vlm-local-root"));
    return ok;
}

// Waits until done() holds or the time is up, keeping a start-up window painted meanwhile.
bool waitUntil(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer t(ms);
    for (;;) {
        if (done()) return true;
        if (t.hasExpired()) return false;
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(50);
    }
}

qint64 readPid(const QString &pidFile)
{
    QFile f(pidFile);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().trimmed().toLongLong();
}

// The server process of this data folder is still there. A process number is reused after
// a restart of the machine, so on Linux the process must also name the folder.
bool serverProcessAlive(qint64 pid, const QString &dataDir)
{
    if (pid <= 0) return false;
#if defined(Q_OS_LINUX)
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.readAll().contains(QFile::encodeName(QStringLiteral("--datadir=") + dataDir));
#elif defined(Q_OS_UNIX)
    return ::kill(pid_t(pid), 0) == 0;
#else
    Q_UNUSED(dataDir);
    return false;
#endif
}

// Whether the process is there at all. A process just started may not have become the
// server yet (its command line is still the program's, for a moment after the start): it
// is waited for, not taken for a server that died.
bool processExists(qint64 pid)
{
    if (pid <= 0) return false;
#if defined(Q_OS_LINUX)
    return QFile::exists(QStringLiteral("/proc/%1").arg(pid));
#elif defined(Q_OS_UNIX)
    return ::kill(pid_t(pid), 0) == 0;
#else
    return false;
#endif
}

// Asks a server process that no longer answers to end (hard: at once).
void endProcess(qint64 pid, bool hard)
{
#if defined(Q_OS_UNIX)
    if (pid > 0) ::kill(pid_t(pid), hard ? SIGKILL : SIGTERM);
#else
    Q_UNUSED(pid);
    Q_UNUSED(hard);
#endif
}

// Ends a server process that does not answer: politely first, then at once.
void endServerProcess(qint64 pid, const QString &dataDir)
{
    if (!serverProcessAlive(pid, dataDir)) return;
    endProcess(pid, false);
    if (waitUntil([&] { return !serverProcessAlive(pid, dataDir); }, 30000)) return;
    endProcess(pid, true);
    waitUntil([&] { return !serverProcessAlive(pid, dataDir); }, 10000);
}

}  // namespace

LocalServer::LocalServer(QString baseDir) : m_base(std::move(baseDir))
{
    if (m_base.isEmpty()) m_base = defaultBaseDir();
}

LocalServer::~LocalServer()
{
    try {
        stop();
    } catch (...) {
    }
}

QString LocalServer::defaultBaseDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/mariadb");
}

QString LocalServer::socketPath() const { return m_base + QStringLiteral("/mysqld.sock"); }

QString LocalServer::findProgram(const QString &name) const
{
    QString p = QStandardPaths::findExecutable(name);
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                                                  QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/mysql/bin")});
    if (p.isEmpty()) throw DbError(QStringLiteral("Programma %1 non trovato: installare MariaDB").arg(name));
    return p;
}

bool LocalServer::answers() const { return QFile::exists(socketPath()) && rootQuery(socketPath(), {QStringLiteral("select 1")}); }

int LocalServer::owners(const QString &baseDir)
{
    int n = 0;
    const QDir dir(baseDir + QStringLiteral("/owners"));
    const QStringList files = dir.entryList({QStringLiteral("*.lock")}, QDir::Files);
    for (const QString &f : files) {
        // A lock we can take belonged to an instance that is gone: taking it removes it.
        // Any other answer (held, or unreadable) counts as an instance still there.
        QLockFile l(dir.filePath(f));
        l.setStaleLockTime(0);
        if (l.tryLock(0)) l.unlock();
        else ++n;
    }
    return n;
}

void LocalServer::start(const Progress &progress)
{
    if (m_owner) return;
    auto say = [&](const QString &s) {
        if (progress) progress(s);
    };
    QDir().mkpath(m_base + QStringLiteral("/owners"));
    QFile::setPermissions(m_base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QLockFile serial(m_base + QStringLiteral("/server.lock"));
    serial.setStaleLockTime(0);
    if (!serial.tryLock(kSerialiseMs))
        throw DbError(QStringLiteral("Un altro avvio di Valdrena sta preparando il server locale in %1: riprovare tra poco.")
                          .arg(m_base));

    static int instance = 0;  // more than one owner in one process (tests)
    auto owner = std::make_unique<QLockFile>(
        QStringLiteral("%1/owners/%2-%3.lock").arg(m_base).arg(QCoreApplication::applicationPid()).arg(++instance));
    owner->setStaleLockTime(0);
    if (!owner->tryLock(0))
        throw DbError(QStringLiteral("Impossibile registrare il programma nel server locale (%1)").arg(owner->fileName()));

    try {
        if (answers()) {
            log::write(QStringLiteral("SERVER"), QStringLiteral("Server locale già in funzione, riusato: ") + socketPath());
        } else {
            launch(say);
        }
        createDatabase(say);
    } catch (...) {
        owner.reset();  // unlocking removes the file
        if (m_pid && owners(m_base) == 0) shutdown();
        m_pid = 0;
        throw;
    }
    m_owner = std::move(owner);
    log::write(QStringLiteral("SERVER"),
               QStringLiteral("Server locale in uso: %1 (istanze: %2)").arg(socketPath()).arg(owners(m_base)));
}

void LocalServer::launch(const Progress &say)
{
    const QString data = m_base + QStringLiteral("/data");
    const QString pidFile = m_base + QStringLiteral("/mysqld.pid");

    // A server of this folder that is there but does not answer: still starting or
    // stopping (it gets some time), or hung (it is ended).
    const qint64 old = readPid(pidFile);
    if (serverProcessAlive(old, data)) {
        say(QStringLiteral("Attesa del server locale…"));
        waitUntil([&] { return answers() || !serverProcessAlive(old, data); }, 30000);
        if (answers()) {
            log::write(QStringLiteral("SERVER"), QStringLiteral("Server locale già in funzione, riusato: ") + socketPath());
            return;
        }
        log::write(QStringLiteral("SERVER"),
                   QStringLiteral("Il server locale (processo %1) non risponde: viene fermato e riavviato").arg(old));
        endServerProcess(old, data);
    } else if (QFile::exists(socketPath()) || QFile::exists(pidFile)) {
        log::write(QStringLiteral("SERVER"), QStringLiteral("Il server locale si era fermato senza chiudersi: viene riavviato"));
    }
    // What a server that died leaves behind.
    QFile::remove(socketPath());
    QFile::remove(pidFile);

    // The account the server runs as: the owner of its own folder, that is whoever runs the program.
    QString user = QFileInfo(m_base).owner();
    if (user.isEmpty()) user = env::userName();

    if (!QDir(data + QStringLiteral("/mysql")).exists()) {
        say(QStringLiteral("Creazione del database locale…"));
        QProcess init;
        init.setProcessChannelMode(QProcess::MergedChannels);
        init.start(findProgram(QStringLiteral("mariadb-install-db")),
                   {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                    QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db"),
                    QStringLiteral("--user=") + user, QStringLiteral("--lower-case-table-names=1")});
        waitUntil([&] { return init.waitForFinished(0) || init.state() == QProcess::NotRunning; }, 180000);
        if (init.state() != QProcess::NotRunning || init.exitStatus() != QProcess::NormalExit || init.exitCode() != 0) {
            init.kill();
            init.waitForFinished(5000);
            throw DbError(QStringLiteral("Impossibile creare il database locale:\n") + QString::fromLocal8Bit(init.readAll()));
        }
    }

    say(QStringLiteral("Avvio del server locale…"));
    QDir().mkpath(m_base + QStringLiteral("/files"));
    QDir().mkpath(m_base + QStringLiteral("/tmp"));
    // Detached: the server belongs to every instance that uses it, not to this one, and
    // stays when this instance ends while another still works on it.
    const QString errorLog = m_base + QStringLiteral("/mysqld.log");
    QProcess p;
    p.setProgram(findProgram(QStringLiteral("mariadbd")));
    p.setArguments({QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                    QStringLiteral("--socket=") + socketPath(), QStringLiteral("--pid-file=") + pidFile,
                    QStringLiteral("--log-error=") + errorLog, QStringLiteral("--skip-networking"),
                    QStringLiteral("--user=") + user, QStringLiteral("--lower-case-table-names=1"),
                    QStringLiteral("--character-set-server=utf8mb4"), QStringLiteral("--collation-server=utf8mb4_general_ci"),
                    QStringLiteral("--local-infile=1"), QStringLiteral("--innodb-buffer-pool-size=128M"),
                    // The server reads and writes no file of its own for a statement.
                    QStringLiteral("--secure-file-priv=") + m_base + QStringLiteral("/files"),
                    // Temporary tables hold rows too, and a server starting clears the
                    // temporary files it finds in its folder: one of its own.
                    QStringLiteral("--tmpdir=") + m_base + QStringLiteral("/tmp")});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(m_base + QStringLiteral("/mysqld.out"));
    p.setWorkingDirectory(m_base);
    qint64 pid = 0;
    if (!p.startDetached(&pid)) throw DbError(QStringLiteral("Impossibile avviare il server MariaDB locale"));
    m_pid = pid;
    waitUntil([&] { return answers() || !processExists(pid); }, 60000);
    if (!answers()) {
        endServerProcess(pid, data);
        m_pid = 0;
        QFile log(errorLog);
        log.open(QIODevice::ReadOnly);
        throw DbError(QStringLiteral("Il server MariaDB locale non risponde:\n") + QString::fromLocal8Bit(log.readAll().right(2000)));
    }
    log::write(QStringLiteral("SERVER"), QStringLiteral("Server locale avviato (processo %1): %2").arg(pid).arg(socketPath()));
}

namespace {

// The password of the program's account on its own server: made at random when the server
// is first used and kept in the server's folder, which is the user's only.
QString accountPassword(const QString &base)
{
    const QString path = base + QStringLiteral("/account.key");
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QString p = QString::fromLatin1(f.readAll()).trimmed();
        if (p.size() >= 24) return p;
        f.close();
    }
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString p;
    for (int i = 0; i < 32; ++i) p += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    QFile::remove(path);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        out.write(p.toLatin1()) != p.size())
        throw DbError(QStringLiteral("Impossibile scrivere la chiave del server locale in ") + QDir::toNativeSeparators(path));
    return p;
}

QString backquoted(QString n) { return QLatin1Char('`') + n.replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`'); }

}  // namespace

void LocalServer::createDatabase(const Progress &say)
{
    DbConfig cfg = DbConfig::fromEnvironment();
    cfg.socket = socketPath();
    cfg.host.clear();
    cfg.port = 0;
    cfg.user = QStringLiteral("SYSDBA");
    cfg.password = accountPassword(m_base);

    // The program's account may do everything on its own database and on the scratch
    // database of a restore, and nothing else: no other database, no files of the server,
    // no accounts. Set at every start, which also brings a server made by an older
    // version (with a password known to everybody and every right) to this.
    QString pattern = cfg.name;
    pattern.replace(QLatin1Char('_'), QStringLiteral("\\_")).replace(QLatin1Char('%'), QStringLiteral("\\%"));
    const QString who = QStringLiteral("'SYSDBA'@'localhost'");
    QString err;
    if (!rootQuery(socketPath(),
                   {QStringLiteral("CREATE USER IF NOT EXISTS %1 IDENTIFIED BY '%2'").arg(who, cfg.password),
                    QStringLiteral("ALTER USER %1 IDENTIFIED BY '%2'").arg(who, cfg.password),
                    QStringLiteral("REVOKE ALL PRIVILEGES, GRANT OPTION FROM %1").arg(who),
                    QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2").arg(backquoted(pattern), who),
                    QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2").arg(backquoted(pattern + QStringLiteral("\\_restore")), who)},
                   &err))
        throw DbError(err);

    // First use: the database, its schema, the demo data and the administrator account.
    // Another instance cannot be doing the same meanwhile: this runs under server.lock.
    const bool fresh = rootQuery(socketPath(), {QStringLiteral("CREATE DATABASE `") + cfg.name +
                                                    QStringLiteral("` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")});
    setAlias(cfg);
    m_created = fresh;
    if (!fresh) return;
    try {
        say(QStringLiteral("Creazione delle tabelle…"));
        for (const QString &s : schemaScripts()) {
            runSqlScript(vlm::kDB, s);
            if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        say(QStringLiteral("Caricamento dei dati dimostrativi…"));
        runSqlScript(vlm::kDB, demoScript());
        Query q(vlm::kDB);
        q.add(QStringLiteral("insert into volontari(Nome,Utente,Password,stato,TIPO,LivelloF,LivelloM,LivelloS,LivelloV,LivelloA,LivelloP)"));
        q.add(QStringLiteral("values(:NME,:UTT,'','Attivo','Volontario',9,9,9,9,9,9)"));
        q.bindText(QStringLiteral("NME"), QStringLiteral("Amministratore ") + env::userName().trimmed());
        q.bindText(QStringLiteral("UTT"), env::userName().trimmed());
        q.exec();
    } catch (...) {
        disconnect(vlm::kDB);
        rootQuery(socketPath(), {QStringLiteral("DROP DATABASE `") + cfg.name + QStringLiteral("`")});
        m_created = false;
        throw;
    }
    disconnect(vlm::kDB);
    log::write(QStringLiteral("SERVER"), QStringLiteral("Database locale creato con i dati dimostrativi: ") + cfg.name);
}

void LocalServer::shutdown()
{
    disconnectAll();
    const QString data = m_base + QStringLiteral("/data");
    const qint64 pid = m_pid ? m_pid : readPid(m_base + QStringLiteral("/mysqld.pid"));
    rootQuery(socketPath(), {QStringLiteral("SHUTDOWN")});
    const bool down = waitUntil([&] { return !serverProcessAlive(pid, data) && !answers(); }, 60000);
    if (!down) endServerProcess(pid, data);
    log::write(QStringLiteral("SERVER"), down ? QStringLiteral("Server locale fermato")
                                              : QStringLiteral("Server locale fermato d'autorità: non si chiudeva"));
}

void LocalServer::stop()
{
    if (!m_owner) return;
    disconnectAll();
    QLockFile serial(m_base + QStringLiteral("/server.lock"));
    serial.setStaleLockTime(0);
    const bool alone = serial.tryLock(kSerialiseMs);
    m_owner.reset();  // this instance leaves
    const int others = owners(m_base);
    if (!alone) {
        // Another instance is starting or stopping it: that one decides.
        log::write(QStringLiteral("SERVER"), QStringLiteral("Server locale lasciato a un'altra istanza"));
    } else if (others == 0) {
        shutdown();
    } else {
        log::write(QStringLiteral("SERVER"),
                   QStringLiteral("Server locale lasciato in funzione per %1 altre istanze").arg(others));
    }
    m_pid = 0;
}

}  // namespace vlm
