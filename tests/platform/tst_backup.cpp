// Backups: taken while nothing stops, read back whole, restored to the very rows they hold
// (every table's CHECKSUM TABLE as before), bad files refused with nothing changed,
// rotation, and the same from the console without a display.
#include "platform/Backup.h"
#include "platform/Db.h"
#include "platform/SchemaVersion.h"
#include "support/TestDb.h"

#include <QtTest>

using vlmtest::TestDb;
namespace backup = vlm::backup;

namespace {

// CHECKSUM TABLE of every table, and the names of the tables and views.
QStringList checksums()
{
    QStringList out;
    vlm::Query t(QStringLiteral("TEST"));
    t.add(QStringLiteral("select TABLE_NAME, TABLE_TYPE from information_schema.TABLES where TABLE_SCHEMA=database() order by TABLE_NAME"));
    t.open();
    for (; !t.eof(); t.next()) {
        const QString name = t.str(QStringLiteral("TABLE_NAME"));
        if (t.str(QStringLiteral("TABLE_TYPE")) == QLatin1String("VIEW")) {
            out << name + QStringLiteral(" view");
            continue;
        }
        vlm::Query c(QStringLiteral("TEST"));
        c.add(QStringLiteral("checksum table `%1`").arg(name));
        c.open();
        out << name + QLatin1Char(' ') + c.str(QStringLiteral("Checksum"));
        c.close();
    }
    t.close();
    return out;
}

void changeRows()
{
    TestDb::addPerson(QStringLiteral("Nuovo Arrivato"));
    TestDb::exec(QStringLiteral("update Dati set VALORE='cambiato' where NOME='MAIL_VOLONTARI'"));
    TestDb::exec(QStringLiteral("delete from Elenchi limit 3"));
    TestDb::exec(QStringLiteral("create table Intruso(ID int primary key)"));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &b)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

struct Run {
    int code = -1;
    QString out, err;
};

Run valdrena(const QStringList &args, const QByteArray &input = QByteArray(), const QMap<QString, QString> &env = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("VLM_DB_NAME"), TestDb::name());
    for (auto it = env.begin(); it != env.end(); ++it) e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(VALDRENA_EXE), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

}  // namespace

class TstBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    void init()
    {
        TestDb::reset();
        TestDb::exec(QStringLiteral("drop table if exists Intruso"));
        QVERIFY(m_dir.isValid());
        QDir(folder()).removeRecursively();
    }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void backupThenRestoreGivesTheSameRows();
    void badFilesRefusedNothingChanged_data();
    void badFilesRefusedNothingChanged();
    void rotationKeepsDaysWeeksMonths();
    void rotationTouchesOnlyOwnBackups();
    void console();

private:
    QString folder() const { return m_dir.filePath(QStringLiteral("copie")); }
    QTemporaryDir m_dir;
};

void TstBackup::backupThenRestoreGivesTheSameRows()
{
    TestDb::addPerson(QStringLiteral("D'Àmico Zoë"), QStringLiteral("Note"), QStringLiteral("'riga\nnuova, \"virgolette\"'"));
    TestDb::exec(QStringLiteral("insert into Protocollo(FILE) values(unhex('00FF00FE0A0D27'))"));
    const QStringList before = checksums();
    const backup::Info b = backup::take(folder());
    QVERIFY(QFileInfo(b.file).fileName().startsWith(QStringLiteral("valdrena-") + TestDb::name() + QLatin1Char('-')));
    QCOMPARE(QFileInfo(b.file).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    const backup::Info seen = backup::inspect(b.file);
    QCOMPARE(seen.database, TestDb::name());
    QCOMPARE(seen.version, vlm::schema::programVersion());
    QVERIFY(qAbs(seen.taken.secsTo(QDateTime::currentDateTime())) < 120);
    QCOMPARE(backup::list(folder()).size(), 1);
    QVERIFY(backup::takenOn(folder(), QDate::currentDate()));

    changeRows();
    const QStringList changed = checksums();
    QVERIFY(changed != before);
    const backup::Info safety = backup::restore(b.file, folder());
    QCOMPARE(checksums(), before);
    // The state before the restore was kept, and holds the change.
    QVERIFY(backup::inspect(safety.file).taken >= b.taken);
    QVERIFY(readAll(safety.file) != readAll(b.file));
    backup::restore(safety.file, folder());
    QCOMPARE(checksums(), changed);
}

void TstBackup::badFilesRefusedNothingChanged_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("cut in half") << "half" << "incompleto o danneggiato";
    QTest::newRow("cut before the end of the dump") << "short" << "incompleto o danneggiato";
    QTest::newRow("damaged in the middle") << "flipped" << "";  // refused, as damaged or as no backup
    QTest::newRow("plain SQL") << "plain" << "non è un backup di Valdrena";
    QTest::newRow("another program's gzip") << "foreign" << "non è un backup di Valdrena";
    QTest::newRow("empty") << "empty" << "non è un backup di Valdrena";
    QTest::newRow("missing") << "missing" << "Impossibile leggere";
}

void TstBackup::badFilesRefusedNothingChanged()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const backup::Info good = backup::take(folder());
    const QByteArray bytes = readAll(good.file);
    const QString bad = m_dir.filePath(QStringLiteral("cattivo.sql.gz"));
    QFile::remove(bad);
    if (kind == QLatin1String("half")) write(bad, bytes.left(bytes.size() / 2));
    else if (kind == QLatin1String("flipped")) {
        QByteArray b = bytes;
        for (int i = b.size() / 3; i < b.size() / 3 + 64; ++i) b[i] = char(b[i] ^ 0x5a);
        write(bad, b);
    } else if (kind == QLatin1String("short")) {
        // A complete gzip stream of a dump that stops before its last line.
        QProcess gz;
        gz.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("gzip -dc '%1' | head -c 20000 | gzip > '%2'").arg(good.file, bad)});
        QVERIFY(gz.waitForFinished(30000));
    } else if (kind == QLatin1String("plain")) write(bad, "-- Valdrena backup database=x version=1 taken=2026-01-01T00:00:00\nDROP TABLE volontari;\n");
    else if (kind == QLatin1String("foreign")) {
        QProcess gz;
        gz.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo 'DROP TABLE volontari; -- Dump completed' | gzip > '%1'").arg(bad)});
        QVERIFY(gz.waitForFinished(30000));
    } else if (kind == QLatin1String("empty")) write(bad, QByteArray());

    changeRows();
    const QStringList changed = checksums();
    const int backupsBefore = int(backup::list(folder()).size());
    try {
        backup::restore(bad, folder());
        QFAIL("a bad file was restored");
    } catch (const vlm::DbError &e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
    QCOMPARE(checksums(), changed);
    QCOMPARE(int(backup::list(folder()).size()), backupsBefore);  // not even the safety copy
}

void TstBackup::rotationKeepsDaysWeeksMonths()
{
    // A backup every night at two for more than a year, and three today.
    const QDate today(2026, 12, 13);  // a Sunday
    QList<QDateTime> taken;
    for (QDate d(2025, 11, 1); d < today; d = d.addDays(1)) taken << QDateTime(d, QTime(2, 0));
    for (int h : {2, 9, 17}) taken << QDateTime(today, QTime(h, 0));
    taken << QDateTime(today.addDays(-1), QTime(1, 0));  // an older one of yesterday

    QStringList kept;
    for (const QDateTime &t : backup::keep(taken, today)) kept << t.toString(QStringLiteral("yyyy-MM-dd HH"));
    std::sort(kept.begin(), kept.end());
    const QStringList expected = {
        // the newest of each of the twelve months
        "2026-01-31 02", "2026-02-28 02", "2026-03-31 02", "2026-04-30 02", "2026-05-31 02", "2026-06-30 02",
        "2026-07-31 02", "2026-08-31 02", "2026-09-30 02", "2026-10-31 02",
        // the newest of each of the four weeks (Sundays), then November's last
        "2026-11-22 02", "2026-11-29 02", "2026-11-30 02",
        // the last seven days, yesterday's newest only
        "2026-12-06 02", "2026-12-07 02", "2026-12-08 02", "2026-12-09 02", "2026-12-10 02", "2026-12-11 02", "2026-12-12 02",
        // every one of today
        "2026-12-13 02", "2026-12-13 09", "2026-12-13 17"};
    QCOMPARE(kept, expected);
}

void TstBackup::rotationTouchesOnlyOwnBackups()
{
    QDir().mkpath(folder());
    const QString me = TestDb::name();
    const QDate today = QDate::currentDate();
    auto touch = [this](const QString &name) { write(QDir(folder()).filePath(name), "x"); };
    touch(QStringLiteral("valdrena-%1-%2-020000.sql.gz").arg(me, today.addDays(-1).toString(QStringLiteral("yyyyMMdd"))));
    touch(QStringLiteral("valdrena-%1-%2-010000.sql.gz").arg(me, today.addDays(-1).toString(QStringLiteral("yyyyMMdd"))));
    touch(QStringLiteral("valdrena-altro-%1-010000.sql.gz").arg(today.addDays(-1).toString(QStringLiteral("yyyyMMdd"))));
    touch(QStringLiteral("note.txt"));
    const QStringList removed = backup::rotate(folder(), today);
    QCOMPARE(removed, QStringList{QStringLiteral("valdrena-%1-%2-010000.sql.gz").arg(me, today.addDays(-1).toString(QStringLiteral("yyyyMMdd")))});
    QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 3);
}

void TstBackup::console()
{
    vlm::disconnectAll();
    // A backup into the folder named.
    Run r = valdrena({QStringLiteral("--backup"), folder()});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QList<backup::Info> made = backup::list(folder());
    QCOMPARE(made.size(), 1);
    QVERIFY(r.out.contains(QFileInfo(made.first().file).fileName()));
    const QStringList before = checksums();
    changeRows();
    const QStringList changed = checksums();

    // Restore asks first: anything but yes leaves the database alone.
    r = valdrena({QStringLiteral("--restore"), made.first().file}, "n\n", {{QStringLiteral("VLM_BACKUP_DIR"), folder()}});
    QCOMPARE(r.code, 4);
    QVERIFY(r.out.contains(made.first().taken.toString(QStringLiteral("dd/MM/yyyy"))));
    QCOMPARE(checksums(), changed);
    r = valdrena({QStringLiteral("--restore"), made.first().file}, "s\n", {{QStringLiteral("VLM_BACKUP_DIR"), folder()}});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(checksums(), before);
    TestDb::exec(QStringLiteral("delete from Elenchi limit 1"));
    r = valdrena({QStringLiteral("--restore"), made.first().file, QStringLiteral("--yes")}, QByteArray(), {{QStringLiteral("VLM_BACKUP_DIR"), folder()}});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(checksums(), before);

    // A server out of reach: a message and a status that is not 0, soon.
    QElapsedTimer t;
    t.start();
    r = valdrena({QStringLiteral("--backup"), folder()}, QByteArray(),
                 {{QStringLiteral("VLM_DB_SOCKET"), QStringLiteral("/nonexistent/mysqld.sock")}});
    QVERIFY(r.code != 0);
    QVERIFY2(r.err.startsWith(QStringLiteral("Errore: ")), qPrintable(r.err));
    QVERIFY(t.elapsed() < 30000);
}

QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
