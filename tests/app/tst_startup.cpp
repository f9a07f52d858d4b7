// Before the first window: a workstation without a graphical session gets a plain message
// and an error status, Qt's own dialogs speak Italian, and a server that cannot be reached
// is named in Italian with what to check.
#include "app/DatabaseReady.h"
#include "app/TFormMain.h"
#include "platform/Db.h"
#include "platform/Startup.h"
#include "support/Answerer.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using vlmtest::TestDb;

class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { VLM_TEST_INIT; }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void noDisplaySaysSoAndFails();
    void qtDialogsInItalian();
    void unreachableServerNamedInItalian();
    void silentServerTriedOnceAtStart();
};

void TstStartup::noDisplaySaysSoAndFails()
{
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VLM_DB_HOST", "VLM_DB_PORT", "VLM_DB_SOCKET"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("HOME"), home.path());  // nothing of the user's own data is touched
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VALDRENA_EXE), {});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("sessione grafica")), qPrintable(err));
    QVERIFY(!err.contains(QStringLiteral("Reinstalling")));
    // It stopped before starting anything: no local server was created.
    QVERIFY(!QDir(home.filePath(QStringLiteral("data"))).exists());
}

void TstStartup::qtDialogsInItalian()
{
    QVERIFY(vlm::installItalian(QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
    QMessageBox box(QMessageBox::Question, QStringLiteral("Prova"), QStringLiteral("Testo"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Annulla"));
    QVERIFY(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')) == QStringLiteral("Sì"));
}

void TstStartup::unreachableServerNamedInItalian()
{
    const vlm::DbConfig saved = vlm::alias();
    vlm::DbConfig c = saved;
    c.socket.clear();
    c.host = QStringLiteral("127.0.0.1");
    c.port = 1;  // nothing listens there
    vlm::setAlias(c);
    QString text;
    try {
        vlm::connection(QStringLiteral("Db2"));
    } catch (const vlm::DbError &e) {
        text = e.text();
    }
    vlm::disconnectAll();
    vlm::setAlias(saved);
    QVERIFY2(text.startsWith(QStringLiteral("Impossibile collegarsi al database \"%1\" sul server 127.0.0.1:1.").arg(c.name)),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("VLM_DB_HOST")));
    const QString driver = text.section(QStringLiteral("\n\n"), 1);
    QVERIFY2(!driver.trimmed().isEmpty(), qPrintable(text));  // the driver's own words below
}

// A server that takes the connection and never answers (each try waits for its greeting until
// the timeout): the start and the main window's first use try it once in all, and the desk is
// told why in one box.
void TstStartup::silentServerTriedOnceAtStart()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&a), len) == 0 && ::listen(fd, 8) == 0);
    QVERIFY(::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0);
    const vlm::DbConfig saved = vlm::alias();
    vlm::DbConfig c = saved;
    c.socket.clear();
    c.host = QStringLiteral("127.0.0.1");
    c.port = ntohs(a.sin_port);
    vlm::setAlias(c);
    vlmtest::Answerer answers;
    QVERIFY(vlm::startup::databaseReady(false));
    {
        TFormMain w(nullptr, true);
        w.show();
        QCoreApplication::processEvents();
    }
    vlm::disconnectAll();
    vlm::setAlias(saved);
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    int tries = 0;
    for (int s; (s = ::accept(fd, nullptr, nullptr)) >= 0; ++tries) ::close(s);
    ::close(fd);
    QCOMPARE(tries, 1);
    QCOMPARE(answers.messages().size(), 1);
    QVERIFY2(answers.texts().first().startsWith(QStringLiteral("Impossibile collegarsi al database")), qPrintable(answers.texts().first()));
    // The desk is told within seconds, not after the minutes a read with no end would take.
    QVERIFY2(answers.messages().first().at < 4000, qPrintable(QString::number(answers.messages().first().at)));
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
