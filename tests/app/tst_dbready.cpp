// Before the main window: a shared server's database of another version is never touched
// and the operator is told what to do; the program's own server is backed up and upgraded
// by itself, and takes its daily backup once a day.
#include "app/DatabaseReady.h"
#include "platform/Backup.h"
#include "platform/Db.h"
#include "platform/SchemaVersion.h"
#include "support/OutOfReach.h"
#include "support/Answerer.h"
#include "support/TestDb.h"

#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;
namespace schema = vlm::schema;

namespace {
const QString kConn = QStringLiteral("CHK");
}

class TstDbReady : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        VLM_TEST_INIT;
        m_base = vlm::alias();
        m_old = TestDb::name() + QStringLiteral("_old");
        QVERIFY(m_dir.isValid());
        qputenv("VLM_BACKUP_DIR", m_dir.path().toUtf8());
    }
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }
    void cleanup()
    {
        vlm::setAlias(m_base);
        TestDb::exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_old));
    }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void sharedServerOtherVersionRefused_data();
    void sharedServerOtherVersionRefused();
    void ownServerUpgradedAfterBackup();
    void ownServerDailyBackupOnce();
    void serverOutOfReachLeftToTheMainWindow();

private:
    // A database of the first version, as the first desks installed it.
    void useFirstVersion()
    {
        TestDb::useFirstVersionDatabase(m_old, kConn);
        vlm::disconnectAll();
    }
    int backups() const { return int(QDir(m_dir.path()).entryList({QStringLiteral("*.sql.gz")}).size()); }

    vlm::DbConfig m_base;
    QString m_old;
    QTemporaryDir m_dir;
};

void TstDbReady::sharedServerOtherVersionRefused_data()
{
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QString>("says");
    QTest::newRow("older") << false << "valdrena --upgrade-database";
    QTest::newRow("newer") << true << "Il programma è più vecchio del database";
}

void TstDbReady::sharedServerOtherVersionRefused()
{
    QFETCH(bool, newer);
    QFETCH(QString, says);
    useFirstVersion();
    if (newer) {
        schema::upgrade(kConn);
        TestDb::exec(QStringLiteral("insert into `%1`.SchemaVersion(VERSION) values(%2)").arg(m_old).arg(schema::programVersion() + 1));
    }
    const int before = schema::databaseVersion(kConn);
    Answerer a;
    QVERIFY(!vlm::startup::databaseReady(false));
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages().first().icon, QMessageBox::Critical);
    QVERIFY2(a.texts().first().contains(says), qPrintable(a.texts().first()));
    QVERIFY(a.texts().first().contains(m_old));
    QCOMPARE(schema::databaseVersion(kConn), before);  // never changed by a desk
    QCOMPARE(backups(), 0);
}

void TstDbReady::ownServerUpgradedAfterBackup()
{
    useFirstVersion();
    Answerer a;
    QVERIFY(vlm::startup::databaseReady(true));
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join('|')));
    QCOMPARE(schema::databaseVersion(kConn), schema::programVersion());
    // The backup taken before the upgrade holds the first version; no second one today.
    const QList<vlm::backup::Info> made = vlm::backup::list(m_dir.path());
    QCOMPARE(made.size(), 1);
    QCOMPARE(vlm::backup::inspect(made.first().file).version, 1);
}

void TstDbReady::ownServerDailyBackupOnce()
{
    vlm::setAlias(m_base);
    Answerer a;
    QVERIFY(vlm::startup::databaseReady(true));
    QCOMPARE(backups(), 1);
    QVERIFY(vlm::startup::databaseReady(true));
    QCOMPARE(backups(), 1);
    // A shared server takes no backup by itself.
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(vlm::startup::databaseReady(false));
    QCOMPARE(backups(), 0);
    QVERIFY(a.messages().isEmpty());
}

void TstDbReady::serverOutOfReachLeftToTheMainWindow()
{
    vlm::setAlias(vlmtest::outOfReach(m_base));
    Answerer a;
    QVERIFY(vlm::startup::databaseReady(false));
    QVERIFY(a.messages().isEmpty());
}

QTEST_MAIN(TstDbReady)
#include "tst_dbready.moc"
