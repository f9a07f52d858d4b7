// Backups: taken while nothing stops, read back whole, restored to the very rows they hold
// (every table's CHECKSUM TABLE and every view as before), bad and crafted files refused with
// nothing changed anywhere, rotation, and the same from the console without a display.
// Everything runs on the desks' account of the README's recipe (its own database and the
// restore's scratch database, nothing else), with the schema created by another account.
#include "platform/Backup.h"
#include "platform/Db.h"
#include "platform/SchemaVersion.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

using vlmtest::TestDb;
namespace backup = vlm::backup;

namespace {

// CHECKSUM TABLE of every table, and the names of the tables and views.
QStringList checksums()
{
    // One line per table with its checksum; for each view, its security type and definition plus a
    // row count. Sorted by TABLE_NAME, so two lists compare line by line and an extra table shows
    // up as an extra line.
    QStringList out;
    vlm::Query t(QStringLiteral("TEST"));
    t.add(QStringLiteral("select TABLE_NAME, TABLE_TYPE from information_schema.TABLES where TABLE_SCHEMA=database() order by TABLE_NAME"));
    t.open();
    for (; !t.eof(); t.next()) {
        const QString name = t.str(QStringLiteral("TABLE_NAME"));
        // A view gets its definition and security type instead of a checksum, and a count that
        // fails if the view cannot be read.
        if (t.str(QStringLiteral("TABLE_TYPE")) == QLatin1String("VIEW")) {
            vlm::Query v(QStringLiteral("TEST"));
            v.add(QStringLiteral("select VIEW_DEFINITION, SECURITY_TYPE from information_schema.VIEWS where TABLE_SCHEMA=database() and TABLE_NAME=:NME"));
            v.bindText(QStringLiteral("NME"), name);
            v.open();
            out << name + QStringLiteral(" view ") + v.str(QStringLiteral("SECURITY_TYPE")) + QLatin1Char(' ') + v.str(QStringLiteral("VIEW_DEFINITION"));
            v.close();
            vlm::Query rows(QStringLiteral("TEST"));  // and it can be read
            rows.add(QStringLiteral("select count(*) N from `%1`").arg(name));
            rows.open();
            out << name + QStringLiteral(" rows ") + rows.str(QStringLiteral("N"));
            rows.close();
            continue;
        }
        vlm::Query c(QStringLiteral("TEST"));
        // The checksum covers the table's rows, so any insert, update or delete changes it.
        c.add(QStringLiteral("checksum table `%1`").arg(name));
        c.open();
        out << name + QLatin1Char(' ') + c.str(QStringLiteral("Checksum"));
        c.close();
    }
    t.close();
    return out;
}

// An insert, an update, a delete and a new table: a restore must undo all four kinds of change,
// including dropping the table Intruso.
void changeRows()
{
    TestDb::addPerson(QStringLiteral("Nuovo Arrivato"));
    TestDb::exec(QStringLiteral("update Dati set VALORE='cambiato' where NOME='MAIL_VOLONTARI'"));
    // Three rows, whichever the server picks: only the change in checksum matters.
    TestDb::exec(QStringLiteral("delete from Elenchi limit 3"));
    TestDb::exec(QStringLiteral("create table Intruso(ID int primary key)"));
}

// Gives an empty array when the file cannot be opened.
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

// Runs gzip -dc and returns what it wrote, waiting up to 60 s. A failure yields whatever output
// there was, possibly none.
QByteArray gunzip(const QString &path)
{
    QProcess gz;
    gz.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    gz.waitForFinished(60000);
    return gz.readAllStandardOutput();
}

// Pipes text through gzip -c into path.
void gzipTo(const QString &path, const QByteArray &text)
{
    QFile::remove(path);
    QProcess gz;
    gz.setStandardOutputFile(path);
    gz.start(QStringLiteral("gzip"), {QStringLiteral("-c")});
    gz.write(text);
    // Closing stdin gives gzip its end of input, so it can finish and flush.
    gz.closeWriteChannel();
    QVERIFY(gz.waitForFinished(60000));
}

// The backup's text with its header's fields replaced and lines put before its first
// statement (or, with `atEnd`, before its last line).
QByteArray crafted(const QByteArray &dump, const QByteArray &header, const QByteArray &extra, bool atEnd = false)
{
    // eol is the end of the header line. With a non-empty header, that line becomes "-- Valdrena
    // backup " plus the fields; otherwise it is kept. extra goes right after the header, or with
    // atEnd before the "-- Dump completed" line.
    const qsizetype eol = dump.indexOf('\n');
    const QByteArray head = header.isEmpty() ? dump.left(eol + 1) : "-- Valdrena backup " + header + "\n";
    QByteArray body = dump.mid(eol + 1);
    if (atEnd) body.insert(body.lastIndexOf("-- Dump completed"), extra);
    else body.prepend(extra);
    return head + body;
}

struct Run {
    // -1 until a run fills it in.
    int code = -1;
    QString out, err;
};

// Child processes log in with the desks' account and the test database, not the admin account.
QProcessEnvironment deskEnvironment()
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("VLM_DB_NAME"), TestDb::name());
    e.insert(QStringLiteral("VLM_DB_USER"), TestDb::deskUser());
    e.insert(QStringLiteral("VLM_DB_PASSWORD"), TestDb::deskPassword());
    return e;
}

// Runs the program with args and env on top of deskEnvironment(). Stdin is closed after input, so
// a question with no answer reads end of input; the wait is capped at 120 s.
Run valdrena(const QStringList &args, const QByteArray &input = QByteArray(), const QMap<QString, QString> &env = {})
{
    QProcess p;
    QProcessEnvironment e = deskEnvironment();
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
    // As admin, resets the rows, drops the table changeRows makes and any scratch "<name>_restore"
    // database, then switches to the desks' account. Each test starts with no backup folder.
    void init()
    {
        TestDb::useAdminAccount();
        TestDb::reset();
        TestDb::exec(QStringLiteral("drop table if exists Intruso"));
        // A restore cut short, as in killedHalfWayChangesNothing, can leave this scratch database
        // behind.
        TestDb::adminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1_restore`").arg(TestDb::name()));
        TestDb::useDeskAccount();
        QVERIFY(m_dir.isValid());
        // Removed so backup::list() counts only the current test's files.
        QDir(folder()).removeRecursively();
    }
    void cleanupTestCase()
    {
        TestDb::useAdminAccount();
        // The "_altro" database is created by craftedFilesRefusedWithNoSideEffect.
        TestDb::adminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1_altro`").arg(TestDb::name()));
        TestDb::dropProgram();
    }

    void backupThenRestoreGivesTheSameRows();
    void badFilesRefusedNothingChanged_data();
    void badFilesRefusedNothingChanged();
    void craftedFilesRefusedWithNoSideEffect_data();
    void craftedFilesRefusedWithNoSideEffect();
    void anotherDatabaseOnlyWhenConfirmed();
    void olderBackupWithDefinersRestores();
    void failedLoadChangesNothing();
    void accountOptionFilesChangeNothing();
    void killedHalfWayChangesNothing();
    void desksSeeTheOldRowsOrTheNew();
    void backupWithoutRowsIsNoBackup();
    void dumpToldToRetryIsTakenAgain();
    void partFileNeverFollowsALink();
    void rotationKeepsDaysWeeksMonths();
    void rotationTouchesOnlyOwnBackups();
    void console();

private:
    // The folder is not created here: backup::take() creates it, and tests that write into it
    // first call mkpath.
    QString folder() const { return m_dir.filePath(QStringLiteral("copie")); }
    QTemporaryDir m_dir;
};

void TstBackup::backupThenRestoreGivesTheSameRows()
{
    // An apostrophe, accented letters, a newline, a comma and double quotes in one value, so every
    // quoting path of the dump and the load is exercised.
    TestDb::addPerson(QStringLiteral("D'Àmico Zoë"), QStringLiteral("Note"), QStringLiteral("'riga\nnuova, \"virgolette\"'"));
    TestDb::exec(QStringLiteral("insert into Protocollo(FILE) values(unhex('00FF00FE0A0D27'))"));
    const QStringList before = checksums();
    const backup::Info b = backup::take(folder());
    // Backup names start with "valdrena-<database>-", which is also how rotation tells its own
    // files from others.
    QVERIFY(QFileInfo(b.file).fileName().startsWith(QStringLiteral("valdrena-") + TestDb::name() + QLatin1Char('-')));
    QCOMPARE(QFileInfo(b.file).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    // Others may neither list nor enter the backup folder.
    QCOMPARE(QFileInfo(folder()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::ExeOther),
             QFileDevice::Permissions());
    QVERIFY(!gunzip(b.file).contains("DEFINER"));  // the views are the reader's, on any account
    // inspect() reads only the header line: database, schema version and time taken.
    const backup::Info seen = backup::inspect(b.file);
    QCOMPARE(seen.database, TestDb::name());
    QCOMPARE(seen.version, vlm::schema::programVersion());
    QVERIFY(qAbs(seen.taken.secsTo(QDateTime::currentDateTime())) < 120);
    QCOMPARE(backup::list(folder()).size(), 1);
    QVERIFY(backup::takenOn(folder(), QDate::currentDate()));

    changeRows();
    const QStringList changed = checksums();
    QVERIFY(changed != before);
    // restore() first takes a safety backup of the current state and returns its Info. Restoring
    // that backup brings back the changed rows.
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
    // An empty expected message matches any error text, because every string contains the empty
    // string.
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
    // The good backup is taken before the folder count, so the count includes it, and changes on
    // the refused restore would show.
    const backup::Info good = backup::take(folder());
    const QByteArray bytes = readAll(good.file);
    const QString bad = m_dir.filePath(QStringLiteral("cattivo.sql.gz"));
    QFile::remove(bad);
    if (kind == QLatin1String("half")) write(bad, bytes.left(bytes.size() / 2));
    else if (kind == QLatin1String("flipped")) {
        QByteArray b = bytes;
        // XOR-ing 64 bytes a third of the way in damages the compressed stream, while the header
        // and length stay as they were.
        for (int i = b.size() / 3; i < b.size() / 3 + 64; ++i) b[i] = char(b[i] ^ 0x5a);
        write(bad, b);
    } else if (kind == QLatin1String("short")) {
        // A complete gzip stream of a dump that stops before its last line.
        QProcess gz;
        // A valid gzip stream that holds only the dump's first 20000 bytes, so it ends before the
        // final "-- Dump completed" line.
        gz.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("gzip -dc '%1' | head -c 20000 | gzip > '%2'").arg(good.file, bad)});
        QVERIFY(gz.waitForFinished(30000));
    } else if (kind == QLatin1String("plain")) write(bad, "-- Valdrena backup database=x version=1 taken=2026-01-01T00:00:00\nDROP TABLE volontari;\n");
    else if (kind == QLatin1String("foreign")) {
        QProcess gz;
        // gzip output with a completion marker but no Valdrena header line.
        gz.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo 'DROP TABLE volontari; -- Dump completed' | gzip > '%1'").arg(bad)});
        QVERIFY(gz.waitForFinished(30000));
    } else if (kind == QLatin1String("empty")) write(bad, QByteArray());

    // The change comes after the bad file is made, so a refused restore must leave exactly this
    // changed state.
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
    // The backup count is unchanged, so the file was refused before the safety backup was taken.
    QCOMPARE(int(backup::list(folder()).size()), backupsBefore);  // not even the safety copy
}

void TstBackup::craftedFilesRefusedWithNoSideEffect_data()
{
    // MARKER, OTHER and DESK in extra, and DB in header, are replaced at run time with the marker
    // path, the second database, the desks' account and the test database.
    QTest::addColumn<QByteArray>("header");  // empty: the backup's own
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("message");
    const QByteArray version = QByteArray::number(vlm::schema::programVersion());
    QTest::newRow("shell command") << QByteArray() << QByteArray("\\! touch MARKER\n") << "comando del client";
    QTest::newRow("system command") << QByteArray() << QByteArray("system touch MARKER\n") << "comando del client";
    QTest::newRow("shell inside a statement") << QByteArray() << QByteArray("SET @a = 1\n\\! touch MARKER\n;\n") << "comando del client";
    QTest::newRow("into outfile") << QByteArray() << QByteArray("SELECT 'x' INTO OUTFILE 'MARKER';\n") << "alterato";
    QTest::newRow("drop another database") << QByteArray() << QByteArray("DROP DATABASE `OTHER`;\n") << "alterato";
    // Versioned comments run on the server, so they are refused like the plain statement.
    QTest::newRow("the same in a version comment") << QByteArray() << QByteArray("/*!40101 DROP DATABASE `OTHER` */;\n") << "alterato";
    QTest::newRow("use another database") << QByteArray() << QByteArray("USE `OTHER`;\n") << "comando del client";
    QTest::newRow("create user") << QByteArray() << QByteArray("CREATE USER 'intruso'@'localhost' IDENTIFIED BY 'x';\n") << "alterato";
    QTest::newRow("set password") << QByteArray() << QByteArray("SET PASSWORD FOR 'DESK'@'localhost' = PASSWORD('preso');\n") << "alterato";
    QTest::newRow("grant") << QByteArray() << QByteArray("GRANT ALL PRIVILEGES ON *.* TO 'DESK'@'localhost';\n") << "alterato";
    QTest::newRow("global setting") << QByteArray() << QByteArray("SET GLOBAL local_infile=0;\n") << "alterato";
    QTest::newRow("a row reading a file") << QByteArray() << QByteArray("INSERT INTO `dati` VALUES (LOAD_FILE('/etc/passwd'),'x');\n") << "alterato";
    QTest::newRow("a row of another database") << QByteArray() << QByteArray("INSERT INTO `OTHER`.`t` VALUES (1);\n") << "altro database";
    QTest::newRow("a table of another database") << QByteArray() << QByteArray("DROP TABLE IF EXISTS `OTHER`.`t`;\n") << "altro database";
    QTest::newRow("a table kept elsewhere") << QByteArray() << QByteArray("CREATE TABLE `x` (a int) DATA DIRECTORY='/tmp';\n") << "alterato";
    QTest::newRow("a trigger") << QByteArray()
                               << QByteArray("DELIMITER ;;\nCREATE TRIGGER x BEFORE INSERT ON volontari FOR EACH ROW SET NEW.Nome='x' ;;\nDELIMITER ;\n")
                               << "comando del client";
    // A header naming another database is refused by default; the error quotes the name.
    QTest::newRow("another database's backup") << QByteArray("database=altro version=" + version + " taken=2026-12-13T10:00:00")
                                               << QByteArray() << "\"altro\"";
    QTest::newRow("a newer version") << QByteArray("database=DB version=999 taken=2026-12-13T10:00:00") << QByteArray() << "più recente";
    // TWOLINES builds a file of just the header and a completion line, with no tables at all.
    QTest::newRow("two lines") << QByteArray("database=DB version=" + version + " taken=2026-12-13T10:00:00")
                               << QByteArray("TWOLINES") << "non contiene le tabelle";
}

void TstBackup::craftedFilesRefusedWithNoSideEffect()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, extra);
    QFETCH(QString, message);
    // A second database with one table: any statement that reached it would change its table
    // count, checked below.
    const QString other = TestDb::name() + QStringLiteral("_altro");
    TestDb::adminExecute(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1`").arg(other));
    TestDb::adminExecute(QStringLiteral("CREATE TABLE IF NOT EXISTS `%1`.t(a int)").arg(other));
    const QString marker = m_dir.filePath(QStringLiteral("segno"));
    QFile::remove(marker);

    const backup::Info good = backup::take(folder());
    header.replace("DB", TestDb::name().toUtf8());
    extra.replace("MARKER", marker.toUtf8()).replace("OTHER", other.toUtf8()).replace("DESK", TestDb::deskUser().toUtf8());
    const QString bad = m_dir.filePath(QStringLiteral("cattivo.sql.gz"));
    // Every other row edits the real dump, so only the injected line differs from a file that
    // would be restored.
    if (extra == "TWOLINES") gzipTo(bad, "-- Valdrena backup " + header + "\n-- Dump completed on 2026-12-13 10:00:00\n");
    else gzipTo(bad, crafted(gunzip(good.file), header, extra));

    changeRows();
    const QStringList changed = checksums();
    const int backupsBefore = int(backup::list(folder()).size());
    try {
        backup::restore(bad, folder());
        QFAIL("a crafted file was restored");
    } catch (const vlm::DbError &e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        // The error also names the refused file.
        QVERIFY2(e.text().contains(QFileInfo(bad).fileName()), qPrintable(e.text()));
    }
    // Nothing anywhere: no file written, the other database whole, no account made, the
    // desks' password as it was, no scratch database, not even the safety backup.
    QVERIFY(!QFile::exists(marker));
    QCOMPARE(TestDb::adminScalar(QStringLiteral("select count(*) from information_schema.TABLES where TABLE_SCHEMA='%1'").arg(other)).toInt(), 1);
    QCOMPARE(TestDb::adminScalar(QStringLiteral("select count(*) from mysql.user where User='intruso'")).toInt(), 0);
    QCOMPARE(TestDb::adminScalar(QStringLiteral("select count(*) from information_schema.SCHEMATA where SCHEMA_NAME='%1_restore'")
                                     .arg(TestDb::name()))
                 .toInt(),
             0);
    // Every session is closed, so checksums() opens a new one with the desks' password and fails
    // if that password was changed.
    vlm::disconnectAll();
    QCOMPARE(checksums(), changed);  // a new session with the desks' password
    QCOMPARE(int(backup::list(folder()).size()), backupsBefore);
}

// A backup of "altro" is refused unless the same database name is confirmed; a different
// confirmation is refused too. With "altro" confirmed, its rows replace the current database's.
void TstBackup::anotherDatabaseOnlyWhenConfirmed()
{
    const QStringList before = checksums();
    const backup::Info good = backup::take(folder());
    const QString other = m_dir.filePath(QStringLiteral("altro.sql.gz"));
    gzipTo(other, crafted(gunzip(good.file),
                          "database=altro version=" + QByteArray::number(vlm::schema::programVersion()) + " taken=2026-12-13T10:00:00",
                          QByteArray()));
    changeRows();
    const QStringList changed = checksums();
    QVERIFY_THROWS_EXCEPTION(vlm::DbError, backup::restore(other, folder()));
    QVERIFY_THROWS_EXCEPTION(vlm::DbError, backup::restore(other, folder(), QStringLiteral("un terzo")));
    QCOMPARE(checksums(), changed);
    backup::restore(other, folder(), QStringLiteral("altro"));
    QCOMPARE(checksums(), before);
}

void TstBackup::olderBackupWithDefinersRestores()
{
    // A backup as earlier versions wrote it: the dump whole, its views naming as definer the
    // account that made the schema, which the desks' account may not name.
    const QStringList before = checksums();
    // The admin account's settings, taken from the environment.
    const vlm::DbConfig admin = vlm::DbConfig::fromEnvironment();
    QProcess dump;
    // --no-defaults keeps option files out; --hex-blob writes binary columns as hex.
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("-u") + admin.user, QStringLiteral("-p") + admin.password,
                     QStringLiteral("--single-transaction"), QStringLiteral("--hex-blob"), TestDb::name()};
    if (!admin.socket.isEmpty()) args << QStringLiteral("-S") + admin.socket;
    else args << QStringLiteral("-h") + admin.servers().first().host << QStringLiteral("-P%1").arg(admin.servers().first().port);
    dump.start(QStringLiteral("mariadb-dump"), args);
    QVERIFY(dump.waitForFinished(60000) && dump.exitCode() == 0);
    const QByteArray text = dump.readAllStandardOutput();
    // The dump names definers, which the desks' account may not name when it creates views.
    QVERIFY(text.contains("DEFINER="));
    const QString old = m_dir.filePath(QStringLiteral("vecchio.sql.gz"));
    gzipTo(old, "-- Valdrena backup database=" + TestDb::name().toUtf8() + " version=" +
                    QByteArray::number(vlm::schema::programVersion()) + " taken=2026-01-01T02:00:00\n" + text);
    changeRows();
    backup::restore(old, folder());
    QCOMPARE(checksums(), before);
    // After the restore, both views run with the reader's rights (INVOKER).
    QVERIFY(checksums().filter(QStringLiteral(" view INVOKER ")).size() == 2);
}

void TstBackup::failedLoadChangesNothing()
{
    // A statement of the right shape that the server refuses, after every table is loaded.
    const backup::Info good = backup::take(folder());
    // The added insert has the wrong number of values, so the server refuses it after every table
    // has loaded, with error 1136.
    const QString bad = m_dir.filePath(QStringLiteral("rifiutato.sql.gz"));
    gzipTo(bad, crafted(gunzip(good.file), QByteArray(), "INSERT INTO `elenchi` VALUES ('Segreto Rossi',2);\n", true));
    changeRows();
    const QStringList changed = checksums();
    try {
        backup::restore(bad, folder());
        QFAIL("a load that failed was reported as done");
    } catch (const vlm::DbError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("ERROR 1136")), qPrintable(e.text()));
        // The error must not echo row data from the refused statement.
        QVERIFY2(!e.text().contains(QStringLiteral("Segreto")), qPrintable(e.text()));  // no row data in the message
        QVERIFY2(e.text().contains(QStringLiteral("non è stato cambiato")), qPrintable(e.text()));
    }
    QCOMPARE(checksums(), changed);
    // The scratch database is gone after the failed load.
    QCOMPARE(TestDb::adminScalar(QStringLiteral("select count(*) from information_schema.SCHEMATA where SCHEMA_NAME='%1_restore'")
                                     .arg(TestDb::name()))
                 .toInt(),
             0);
}

void TstBackup::accountOptionFilesChangeNothing()
{
    // The account's own option file asks for a backup without rows and a restore that goes
    // on past errors: neither may happen.
    const QByteArray home = qgetenv("HOME");
    QDir().mkpath(m_dir.filePath(QStringLiteral("casa")));
    write(m_dir.filePath(QStringLiteral("casa/.my.cnf")),
          "[mysqldump]\nno-data\n[mariadb-dump]\nno-data\n[mysql]\nforce\n[mariadb-client]\nforce\n[client]\nforce\n");
    qputenv("HOME", m_dir.filePath(QStringLiteral("casa")).toLocal8Bit());
    const QStringList before = checksums();
    // Collects the first problem instead of asserting at once, so HOME is restored before the
    // verdict.
    QString failure;
    try {
        const backup::Info b = backup::take(folder());
        changeRows();
        backup::restore(b.file, folder());
        if (checksums() != before) failure = QStringLiteral("the backup lost rows");
        const QString bad = m_dir.filePath(QStringLiteral("rifiutato.sql.gz"));
        // A one-value insert that the server refuses; with force honoured, the load would carry on
        // and report success.
        gzipTo(bad, crafted(gunzip(b.file), QByteArray(), "INSERT INTO `elenchi` VALUES (1);\n", true));
        changeRows();
        const QStringList changed = checksums();
        try {
            backup::restore(bad, folder());
            failure = QStringLiteral("a failed load was reported as done");
        } catch (const vlm::DbError &) {
            if (checksums() != changed) failure = QStringLiteral("a failed load changed the database");
        }
    } catch (const vlm::DbError &e) {
        failure = e.text();
    }
    qputenv("HOME", home);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TstBackup::killedHalfWayChangesNothing()
{
    // Enough rows for the load to take a while.
    TestDb::exec(QStringLiteral("insert into LogVlm(POSTAZIONE,TESTO) select 'PC', repeat('x',200) from seq_1_to_150000"));
    // The extra rows are in the backup, so the restore's load of LogVlm takes long enough to be
    // killed mid-way.
    const backup::Info b = backup::take(folder());
    changeRows();
    const QStringList changed = checksums();
    // The test's own sessions are closed before the console restore runs in its own process.
    vlm::disconnectAll();

    QProcess p;
    QProcessEnvironment e = deskEnvironment();
    e.insert(QStringLiteral("VLM_BACKUP_DIR"), folder());
    p.setProcessEnvironment(e);
    // --yes restores without the question, so nothing waits on stdin.
    p.start(QStringLiteral(VALDRENA_EXE), {QStringLiteral("--restore"), b.file, QStringLiteral("--yes")});
    QVERIFY(p.waitForStarted());
    // Killed once the scratch database holds the big table.
    const QString probe = QStringLiteral("select count(*) from information_schema.TABLES where TABLE_SCHEMA='%1_restore' and TABLE_NAME='logvlm'")
                              .arg(TestDb::name());
    QElapsedTimer t;
    t.start();
    while (p.state() == QProcess::Running && TestDb::adminScalar(probe).toInt() == 0 && t.elapsed() < 60000) QThread::msleep(5);
    // If the restore ended before the probe saw logvlm, the kill below would prove nothing, so the
    // test fails here.
    QVERIFY2(p.state() == QProcess::Running, "the restore ended before it could be killed");
    p.kill();
    p.waitForFinished();
    QThread::msleep(500);  // the client it started sees its input end
    QCOMPARE(checksums(), changed);
    // And the next restore goes through.
    backup::restore(b.file, folder());
    // The next restore succeeds after the kill: 150000 is the count of rows inserted above.
    QCOMPARE(TestDb::count(QStringLiteral("LogVlm")), 150000);
}

void TstBackup::desksSeeTheOldRowsOrTheNew()
{
    // A desk reads two tables over and over while a restore runs: every read sees both as
    // they were or both as restored, never one of each, and never a table missing.
    TestDb::exec(QStringLiteral("insert into LogVlm(POSTAZIONE,TESTO) select 'PC', repeat('x',200) from seq_1_to_50000"));
    // Gives the two counts as "Elenchi/LogVlm" from a single statement, so both come from one
    // read.
    auto pair = [] {
        return TestDb::scalar(QStringLiteral("select concat((select count(*) from Elenchi),'/',(select count(*) from LogVlm))")).toString();
    };
    // restored is the pair as the backup holds it; current is the pair after 3 and 7 rows are
    // deleted.
    const QString restored = pair();
    const backup::Info b = backup::take(folder());
    TestDb::exec(QStringLiteral("delete from Elenchi limit 3"));
    TestDb::exec(QStringLiteral("delete from LogVlm limit 7"));
    const QString current = pair();
    vlm::disconnectAll();

    const QString stop = m_dir.filePath(QStringLiteral("basta"));
    QFile::remove(stop);
    // The settings of the account now in use, the desks' one.
    const vlm::DbConfig desk = vlm::alias();
    QProcess reader;
    // The shell loops the mariadb client with the same query until the stop file exists; a failed
    // read prints ERRORE.
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("while [ ! -e '%1' ]; do mariadb --no-defaults -N -u'%2' -p'%3' %4 '%5' "
                                    "-e \"select concat((select count(*) from Elenchi),'/',(select count(*) from LogVlm))\" || echo ERRORE; done")
                         .arg(stop, desk.user, desk.password,
                              desk.socket.isEmpty() ? QStringLiteral("-h%1 -P%2").arg(desk.servers().first().host).arg(desk.servers().first().port)
                                                    : QStringLiteral("-S%1").arg(desk.socket),
                              desk.name)};
    reader.start(QStringLiteral("sh"), args);
    QVERIFY(reader.waitForStarted());
    // Gives the reader time to see the old pair before the restore begins.
    QThread::msleep(200);
    backup::restore(b.file, folder());
    QThread::msleep(200);
    write(stop, "x");
    QVERIFY(reader.waitForFinished(30000));
    const QStringList seen = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(seen.size() > 5);
    QVERIFY2(seen.contains(current) && seen.contains(restored), qPrintable(seen.join(QLatin1Char(' '))));
    // An ERRORE line, or a pair mixing old and new counts, matches neither value and fails here.
    for (const QString &s : seen) QVERIFY2(s == current || s == restored, qPrintable(s));
}

// A dump stopped because another desk changed a table after its snapshot began ("please retry
// transaction", 1412) is taken again, at most three times in all; another failure that merely
// holds the number is not.
void TstBackup::dumpToldToRetryIsTakenAgain()
{
    // A mariadb-dump script placed first on PATH records each run in runs, fails the first $FAILS
    // runs with $FAKE_ERROR, then runs the real dump.
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString real = QStandardPaths::findExecutable(QStringLiteral("mariadb-dump"));
    QVERIFY(!real.isEmpty());
    const QString runs = m_dir.filePath(QStringLiteral("runs"));
    // Fails the first $FAILS runs with $FAKE_ERROR, then dumps.
    write(bin + QStringLiteral("/mariadb-dump"),
          "#!/bin/sh\necho x >> '" + runs.toUtf8() + "'\n"
          "if [ $(wc -l < '" + runs.toUtf8() + "') -le $FAILS ]; then echo \"$FAKE_ERROR\" >&2; exit 2; fi\n"
          "exec " + real.toUtf8() + " \"$@\"\n");
    // Owner read and execute only; the shell needs both to run it.
    QFile::setPermissions(bin + QStringLiteral("/mariadb-dump"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ':' + path);
    const QByteArray changed = "mariadb-dump: Couldn't execute 'show create table `Turni`': "
                               "Table definition has changed, please retry transaction (1412)";
    // With two failures the third run succeeds (3 runs). With three, take gives up after 3 runs. A
    // 1109 error whose message merely contains 1412 in a table name gets a single run.
    const struct {
        QByteArray error;
        int fails;
        bool taken;
        int runs;
    } cases[] = {{changed, 2, true, 3},
                 {changed, 3, false, 3},
                 {"mariadb-dump: Couldn't execute 'show create table `T1412`': Unknown table 'T1412' in information_schema (1109)", 1, false, 1}};
    for (const auto &c : cases) {
        // The run count starts afresh for each case.
        QFile::remove(runs);
        qputenv("FAKE_ERROR", c.error);
        qputenv("FAILS", QByteArray::number(c.fails));
        QString error;
        try {
            backup::take(folder());
        } catch (const vlm::DbError &e) {
            error = e.text();
        }
        QVERIFY2(error.isEmpty() == c.taken, qPrintable(error));
        QFile f(runs);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(int(f.readAll().count('\n')), c.runs);
    }
    qputenv("PATH", path);
    qunsetenv("FAKE_ERROR");
    qunsetenv("FAILS");
    // One backup, the one taken on the third try; no part file left behind.
    QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 1);
}

// A wrapper appends $FAKE_DUMP to the real dump's arguments. take() must notice a dump with no
// rows, or one missing the volontari table, and refuse it.
void TstBackup::backupWithoutRowsIsNoBackup()
{
    const backup::Info good = backup::take(folder());
    // A dump program that leaves out rows, or a table.
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString real = QStandardPaths::findExecutable(QStringLiteral("mariadb-dump"));
    QVERIFY(!real.isEmpty());
    // $FAKE_DUMP is unquoted, so each case's value arrives as one extra argument.
    write(bin + QStringLiteral("/mariadb-dump"), "#!/bin/sh\nexec " + real.toUtf8() + " \"$@\" $FAKE_DUMP\n");
    QFile::setPermissions(bin + QStringLiteral("/mariadb-dump"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ':' + path);
    const struct {
        QByteArray args;
        QString message;
    } cases[] = {{"--no-data", QStringLiteral("non contiene le righe della tabella")},
                 {"--ignore-table=" + TestDb::name().toUtf8() + ".volontari", QStringLiteral("non contiene la tabella volontari")}};
    for (const auto &c : cases) {
        qputenv("FAKE_DUMP", c.args);
        try {
            backup::take(folder());
            QFAIL("a backup without rows was taken");
        } catch (const vlm::DbError &e) {
            QVERIFY2(e.text().contains(c.message), qPrintable(e.text()));
        }
    }
    qputenv("PATH", path);
    qunsetenv("FAKE_DUMP");
    // Only the good one is there, and rotation keeps it.
    QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{QFileInfo(good.file).fileName()});
    // rotate() returns what it removed; the one good backup of today is kept.
    QVERIFY(backup::rotate(folder(), QDate::currentDate()).isEmpty());
}

// Symbolic links occupy the part-file names (database, timestamp, process ID) for the next five
// seconds. take() must throw rather than write through a link, leaving the target untouched.
void TstBackup::partFileNeverFollowsALink()
{
    QDir().mkpath(folder());
    const QString target = m_dir.filePath(QStringLiteral("bersaglio"));
    write(target, "intatto");
    // Links where the next seconds' temporary backups would be written.
    const QDateTime now = QDateTime::currentDateTime();
    // Five consecutive seconds, so a clock that ticks during the test still meets a link.
    for (int s = 0; s < 5; ++s)
        QFile::link(target, QDir(folder()).filePath(QStringLiteral("valdrena-%1-%2.%3.part")
                                                        .arg(TestDb::name(), now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss")))
                                                        .arg(QCoreApplication::applicationPid())));
    QVERIFY_THROWS_EXCEPTION(vlm::DbError, backup::take(folder()));
    QCOMPARE(readAll(target), QByteArray("intatto"));
}

void TstBackup::rotationKeepsDaysWeeksMonths()
{
    // A backup every night at two for more than a year, and three today.
    const QDate today(2026, 12, 13);  // a Sunday
    // One backup at 02:00 every day from 2025-11-01 to 2026-12-12, three on 2026-12-13, and one at
    // 01:00 on the 12th.
    QList<QDateTime> taken;
    for (QDate d(2025, 11, 1); d < today; d = d.addDays(1)) taken << QDateTime(d, QTime(2, 0));
    for (int h : {2, 9, 17}) taken << QDateTime(today, QTime(h, 0));
    taken << QDateTime(today.addDays(-1), QTime(1, 0));  // an older one of yesterday

    QStringList kept;
    // Formatted to the hour and sorted, so the check does not depend on the order keep() returns.
    for (const QDateTime &t : backup::keep(taken, today)) kept << t.toString(QStringLiteral("yyyy-MM-dd HH"));
    std::sort(kept.begin(), kept.end());
    // The 2025 backups are not kept. Of the 12th's two, only the 02:00 one survives.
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
    // The files only hold "x": which one rotate() drops is decided by the database and time in the
    // name.
    auto touch = [this](const QString &name) { write(QDir(folder()).filePath(name), "x"); };
    touch(QStringLiteral("valdrena-%1-%2-020000.sql.gz").arg(me, today.addDays(-1).toString(QStringLiteral("yyyyMMdd"))));
    touch(QStringLiteral("valdrena-%1-%2-010000.sql.gz").arg(me, today.addDays(-1).toString(QStringLiteral("yyyyMMdd"))));
    touch(QStringLiteral("valdrena-altro-%1-010000.sql.gz").arg(today.addDays(-1).toString(QStringLiteral("yyyyMMdd"))));
    touch(QStringLiteral("note.txt"));
    // Of the two from yesterday, the 01:00 one goes. Another database's backup and note.txt are
    // left alone.
    const QStringList removed = backup::rotate(folder(), today);
    QCOMPARE(removed, QStringList{QStringLiteral("valdrena-%1-%2-010000.sql.gz").arg(me, today.addDays(-1).toString(QStringLiteral("yyyyMMdd")))});
    QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 3);
}

void TstBackup::console()
{
    // The test's own sessions are closed before the console runs take over.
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
    // Any answer but yes gives exit status 4, and the question shows the backup's date.
    QCOMPARE(r.code, 4);
    QVERIFY(r.out.contains(made.first().taken.toString(QStringLiteral("dd/MM/yyyy"))));
    QCOMPARE(checksums(), changed);
    r = valdrena({QStringLiteral("--restore"), made.first().file}, "s\n", {{QStringLiteral("VLM_BACKUP_DIR"), folder()}});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(checksums(), before);
    // A fresh change, so the --yes restore has something to undo.
    TestDb::exec(QStringLiteral("delete from Elenchi limit 1"));
    r = valdrena({QStringLiteral("--restore"), made.first().file, QStringLiteral("--yes")}, QByteArray(), {{QStringLiteral("VLM_BACKUP_DIR"), folder()}});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(checksums(), before);

    // A server out of reach: a message and a status that is not 0, soon.
    QElapsedTimer t;
    t.start();
    // An unreachable socket: the console must fail with a nonzero status and an "Errore: " message
    // within 30 seconds.
    r = valdrena({QStringLiteral("--backup"), folder()}, QByteArray(),
                 {{QStringLiteral("VLM_DB_SOCKET"), QStringLiteral("/nonexistent/mysqld.sock")}});
    QVERIFY(r.code != 0);
    QVERIFY2(r.err.startsWith(QStringLiteral("Errore: ")), qPrintable(r.err));
    QVERIFY(t.elapsed() < 30000);
}

QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
