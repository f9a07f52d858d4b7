// A shared server that takes connections over TLS only, set up as the README's recipe says
// (an account of its own for the one database and the restore's scratch database, the
// schema loaded by root): the program, the backup and the restore work with the server's
// certificate verified; a certificate that does not verify with the desk's authority is
// refused with a message that names the server.
#include "platform/Backup.h"
#include "platform/Db.h"
#include "platform/SqlScript.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace backup = vlm::backup;

namespace {

// Runs a program in dir with stdout and stderr merged, feeds it input, and returns true only on a
// zero exit within 120 s. If the program fails to start or times out, waitForFinished returns
// false, so the result is false too.
bool run(const QString &program, const QStringList &args, const QString &dir, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // The write channel is closed even when input is empty, so a client that reads its script from
    // stdin, like mariadb loading the schema, sees end of input and exits instead of waiting.
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        // Merged channels put the server's or tool's error text into this one readAll.
        qWarning("%s: %s", qPrintable(program), p.readAll().constData());
        return false;
    }
    return true;
}

// The account the test runs as, for the server it starts.
QString osUser()
{
    QProcess p;
    p.start(QStringLiteral("id"), {QStringLiteral("-un")});
    // If id cannot run, the output is empty and so is the user name.
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

}  // namespace

// Tests a private TLS-only server. initTestCase creates the certificates and the data directory,
// starts mariadbd, and loads the account and schema; it leaves m_dir, m_port and m_password for
// the tests. Each test points the program's alias at that server through config() with a different
// authority file, and cleanupTestCase stops the server.
class TstTls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void programBackupAndRestoreOverTls();
    void certificateOfAnotherAuthorityRefused();
    void connectionWithoutTlsRefused();

private:
    // Every generated file (keys, certificates, data directory, socket, logs) lives under the
    // temporary directory.
    QString path(const QString &f) const { return m_dir.filePath(f); }
    // Always connects over TCP to the loopback address as the restricted valdrena account. An
    // empty ca is how connectionWithoutTlsRefused asks for no certificate check.
    vlm::DbConfig config(const QString &ca) const
    {
        vlm::DbConfig c;
        c.host = QStringLiteral("127.0.0.1");
        c.port = m_port;
        c.name = QStringLiteral("valdrena");
        c.user = QStringLiteral("valdrena");
        c.password = m_password;
        c.sslCa = ca;
        return c;
    }
    // Runs SQL as root over the Unix socket; mariadb-install-db set root to socket authentication,
    // so no password is passed.
    bool root(const QString &sql)
    {
        return run(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-S"), path(QStringLiteral("s.sock")),
                                               QStringLiteral("-uroot"), QStringLiteral("-e"), sql},
                   m_dir.path());
    }
    QTemporaryDir m_dir;
    QProcess m_server;
    // Stays 0 until a started server has opened its socket; a zero value fails initTestCase.
    int m_port = 0;
    QString m_password;
};

void TstTls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Must run before vlm::schemaScripts() is read for the schema load at the end.
    vlm::initSchemaResources();
    const QString d = m_dir.path();
    // The branch's authority, the server's certificate it signed, and an authority of nobody's.
    auto ssl = [&](const QString &cmd) { return run(QStringLiteral("sh"), {QStringLiteral("-c"), cmd}, d); };
    QVERIFY(ssl(QStringLiteral("openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj '/CN=Autorita sezione'")));
    QVERIFY(ssl(QStringLiteral("openssl req -x509 -newkey rsa:2048 -nodes -keyout altra.key -out altra.pem -days 2 -subj '/CN=Altra autorita'")));
    QVERIFY(ssl(QStringLiteral("openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj '/CN=127.0.0.1' && "
                               "printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > ext.cnf && "
                               "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 -extfile ext.cnf")));
    // Root gets socket authentication here, which root() depends on. The lower-case-table-names
    // value is repeated on mariadbd below.
    QVERIFY(run(QStringLiteral("mariadb-install-db"),
                {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + path(QStringLiteral("data")),
                 QStringLiteral("--auth-root-authentication-method=socket"), QStringLiteral("--skip-test-db"),
                 QStringLiteral("--user=") + osUser(), QStringLiteral("--lower-case-table-names=1")},
                d));
    // A free port: the server says when it cannot have the one tried.
    for (int attempt = 0; attempt < 20 && m_port == 0; ++attempt) {
        // Random port in 34000 to 36999.
        const int port = 34000 + QRandomGenerator::global()->bounded(3000);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // --require-secure-transport=ON makes the server refuse unencrypted TCP sessions, the case
        // connectionWithoutTlsRefused checks.
        m_server.start(QStringLiteral("mariadbd"),
                       {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + path(QStringLiteral("data")),
                        QStringLiteral("--socket=") + path(QStringLiteral("s.sock")), QStringLiteral("--port=%1").arg(port),
                        QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--user=") + osUser(),
                        QStringLiteral("--lower-case-table-names=1"), QStringLiteral("--character-set-server=utf8mb4"),
                        QStringLiteral("--collation-server=utf8mb4_general_ci"), QStringLiteral("--innodb-buffer-pool-size=64M"),
                        QStringLiteral("--ssl-ca=") + path(QStringLiteral("ca.pem")), QStringLiteral("--ssl-cert=") + path(QStringLiteral("server.pem")),
                        QStringLiteral("--ssl-key=") + path(QStringLiteral("server.key")), QStringLiteral("--require-secure-transport=ON"),
                        QStringLiteral("--log-error=") + path(QStringLiteral("err.log")),
                        // Its own temporary files: a server starting clears those it finds.
                        QStringLiteral("--tmpdir=") + m_dir.path()});
        QVERIFY(m_server.waitForStarted());
        // Polls up to 300 × 100 ms = 30 s for the socket file, and stops early if the server
        // exits, for example because the port is taken.
        for (int i = 0; i < 300 && m_server.state() == QProcess::Running; ++i) {
            if (QFile::exists(path(QStringLiteral("s.sock")))) break;
            QThread::msleep(100);
        }
        // A failed start is reaped with waitForFinished so the same QProcess can be started again
        // on the next attempt.
        if (m_server.state() == QProcess::Running && QFile::exists(path(QStringLiteral("s.sock")))) m_port = port;
        else m_server.waitForFinished();
    }
    QVERIFY2(m_port > 0, "no port for the TLS server");
    QThread::msleep(300);
    // The recipe: a random password, the one database and the restore's, TLS required.
    for (int i = 0; i < 24; ++i) m_password += QLatin1Char("abcdefghijkmnpqrstuvwxyz23456789"[QRandomGenerator::global()->bounded(32)]);
    // '127.0.0.%' matches the loopback TCP sessions config() opens. The underscore in
    // valdrena\_restore is escaped because in GRANT database names an underscore is a wildcard.
    QVERIFY(root(QStringLiteral("CREATE DATABASE valdrena CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;"
                                "CREATE USER 'valdrena'@'127.0.0.%' IDENTIFIED BY '%1' REQUIRE SSL;"
                                "GRANT ALL PRIVILEGES ON `valdrena`.* TO 'valdrena'@'127.0.0.%';"
                                "GRANT ALL PRIVILEGES ON `valdrena\\_restore`.* TO 'valdrena'@'127.0.0.%';")
                     .arg(m_password)));
    QByteArray schema;
    // All schema scripts, newline-separated, go to one root session on the valdrena database
    // through stdin.
    for (const QString &s : vlm::schemaScripts()) schema += s.toUtf8() + "\n";
    QVERIFY(run(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-S"), path(QStringLiteral("s.sock")),
                                            QStringLiteral("-uroot"), QStringLiteral("valdrena")},
                d, schema));
}

void TstTls::cleanupTestCase()
{
    // Connections are closed before the server is stopped.
    vlm::disconnectAll();
    if (m_server.state() == QProcess::Running) {
        m_server.terminate();
        m_server.waitForFinished(60000);
    }
}

void TstTls::programBackupAndRestoreOverTls()
{
    // ca.pem is the authority that signed server.pem, so verification succeeds.
    vlm::setAlias(config(path(QStringLiteral("ca.pem"))));
    {
        vlm::Query q(vlm::kDB);
        q.add(QStringLiteral("show session status like 'Ssl_version'"));
        q.open();
        // Ssl_version starts with TLS only when the session is encrypted.
        QVERIFY(q.str(QStringLiteral("Value")).startsWith(QStringLiteral("TLS")));
        q.close();
    }
    auto people = [] {
        vlm::Query q(vlm::kDB);
        q.add(QStringLiteral("select count(*) N from volontari"));
        q.open();
        return q.str(QStringLiteral("N")).toInt();
    };
    const int before = people();
    // The backup is taken before the insert, so the restore must bring the count from before + 1
    // back to before.
    const backup::Info b = backup::take(path(QStringLiteral("copie")));
    {
        vlm::Query q(vlm::kDB);
        q.add(QStringLiteral("insert into volontari(Nome) values('Dopo Il Backup')"));
        q.exec();
    }
    QCOMPARE(people(), before + 1);
    // Restores b.file, working through the same TLS account.
    backup::restore(b.file, path(QStringLiteral("copie")));
    QCOMPARE(people(), before);
    vlm::disconnectAll();
}

void TstTls::certificateOfAnotherAuthorityRefused()
{
    // altra.pem did not sign server.pem, so the handshake must fail.
    vlm::setAlias(config(path(QStringLiteral("altra.pem"))));
    const QString server = QStringLiteral("127.0.0.1:%1").arg(m_port);
    try {
        vlm::connection(vlm::kDB);
        QFAIL("a certificate of another authority was taken");
    } catch (const vlm::DbError &e) {
        // The error must mention the certificate and name the server as host:port.
        QVERIFY2(e.text().contains(QStringLiteral("certificato")) && e.text().contains(server), qPrintable(e.text()));
    }
    try {
        // The backup path must refuse the same server as the program's own connection does.
        backup::take(path(QStringLiteral("copie2")));
        QFAIL("a backup went to a server whose certificate does not verify");
    } catch (const vlm::DbError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("certificato")) && e.text().contains(server), qPrintable(e.text()));
    }
    vlm::disconnectAll();
}

void TstTls::connectionWithoutTlsRefused()
{
    // No authority file: the account is REQUIRE SSL and the server requires secure transport, so
    // connection must throw.
    vlm::setAlias(config(QString()));
    QVERIFY_THROWS_EXCEPTION(vlm::DbError, vlm::connection(vlm::kDB));
    vlm::disconnectAll();
}

QTEST_MAIN(TstTls)
#include "tst_tls.moc"
