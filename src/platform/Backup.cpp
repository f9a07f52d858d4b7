#include "platform/Backup.h"

#include "platform/Connection.h"
#include "platform/Db.h"
#include "platform/Log.h"
#include "platform/SchemaVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <memory>
#include <zlib.h>

namespace vlm::backup {

namespace {

const QString kConn = QStringLiteral("Backup");
constexpr int kChunk = 1 << 16;

QString fileNameOf(const QString &path) { return QDir::toNativeSeparators(path); }

// The client programs of MariaDB (the MySQL names on older installations).
QString tool(const char *name, const char *older)
{
    QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (p.isEmpty()) p = QStandardPaths::findExecutable(QString::fromLatin1(older));
    if (p.isEmpty())
        throw DbError(QStringLiteral("Il programma %1 non è installato: serve il client di MariaDB").arg(QString::fromLatin1(name)));
    return p;
}

// The login for the client programs, in an option file only this user can read: a password
// on the command line would be visible to every user of the machine.
std::unique_ptr<QTemporaryFile> optionFile()
{
    const DbConfig &c = alias();
    auto f = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("valdrena-XXXXXX.cnf")));
    if (!f->open()) throw DbError(QStringLiteral("Impossibile scrivere un file temporaneo in ") + QDir::tempPath());
    auto quoted = [](QString v) {
        v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return QLatin1Char('"') + v + QLatin1Char('"');
    };
    QString t = QStringLiteral("[client]\n");
    if (!c.user.isEmpty()) t += QStringLiteral("user=") + quoted(c.user) + QLatin1Char('\n');
    t += QStringLiteral("password=") + quoted(c.password) + QLatin1Char('\n');
    if (!c.socket.isEmpty()) {
        t += QStringLiteral("socket=") + quoted(c.socket) + QLatin1Char('\n');
    } else if (!c.host.isEmpty()) {
        // Of a cluster's servers, the one the program's last connection found answering.
        const DbConfig::Server s = preferredServer();
        t += QStringLiteral("host=") + quoted(s.host) + QLatin1Char('\n');
        if (s.port > 0) t += QStringLiteral("port=%1\n").arg(s.port);
    } else if (c.port > 0) {
        t += QStringLiteral("port=%1\n").arg(c.port);
    }
    f->write(t.toUtf8());
    f->flush();
    return f;
}

QString clientError(QProcess &p)
{
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (p.error() == QProcess::FailedToStart) return QStringLiteral("impossibile avviare ") + p.program();
    return err.isEmpty() ? QStringLiteral("codice di uscita %1").arg(p.exitCode()) : err;
}

const QRegularExpression &nameRule()
{
    static const QRegularExpression r(QStringLiteral("^valdrena-(.+)-(\\d{8}-\\d{6})(-\\d+)?\\.sql\\.gz$"));
    return r;
}

const QRegularExpression &headerRule()
{
    static const QRegularExpression r(QStringLiteral("^-- Valdrena backup database=(\\S*) version=(\\d+) taken=(\\S+)\\s*$"));
    return r;
}

// Every table and view of the database, dropped, as the first statements of a load.
QByteArray dropEverything()
{
    ConnectionScope scope(kConn);
    Query q(kConn);
    q.add(QStringLiteral("select TABLE_NAME, TABLE_TYPE from information_schema.TABLES where TABLE_SCHEMA=database()"));
    q.open();
    QByteArray views, tables;
    for (; !q.eof(); q.next()) {
        QString n = q.str(QStringLiteral("TABLE_NAME"));
        n.replace(QLatin1Char('`'), QStringLiteral("``"));
        const bool view = q.str(QStringLiteral("TABLE_TYPE")) == QLatin1String("VIEW");
        (view ? views : tables) += (view ? "DROP VIEW IF EXISTS `" : "DROP TABLE IF EXISTS `") + n.toUtf8() + "`;\n";
    }
    q.close();
    return "SET FOREIGN_KEY_CHECKS=0;\n" + views + tables;
}

// Feeds a backup into the database: everything there is dropped and the backup's tables,
// views and rows take their place, in one client session that stops at the first error.
void load(const QString &file, const std::function<void(qint64)> &progress)
{
    const QByteArray prelude = dropEverything();
    gzFile gz = gzopen(QFile::encodeName(file).constData(), "rb");
    if (!gz) throw DbError(QStringLiteral("Impossibile leggere il file di backup ") + fileNameOf(file));
    struct Close {
        gzFile g;
        ~Close() { gzclose(g); }
    } close{gz};

    const auto opts = optionFile();
    QProcess m;
    m.setProgram(tool("mariadb", "mysql"));
    m.setArguments({QStringLiteral("--defaults-extra-file=") + opts->fileName(), QStringLiteral("--default-character-set=utf8mb4"),
                    alias().name});
    m.start();
    if (!m.waitForStarted(10000)) throw DbError(QStringLiteral("Ripristino non riuscito: ") + clientError(m));
    auto send = [&m](const char *data, qint64 n) {
        m.write(data, n);
        while (m.bytesToWrite() > 4 * kChunk && m.state() == QProcess::Running) m.waitForBytesWritten(1000);
    };
    send(prelude.constData(), prelude.size());
    QByteArray buf(kChunk, Qt::Uninitialized);
    qint64 total = 0;
    int n = 0;
    while (m.state() == QProcess::Running && (n = gzread(gz, buf.data(), unsigned(buf.size()))) > 0) {
        send(buf.constData(), n);
        total += n;
        if (progress) progress(total);
    }
    m.closeWriteChannel();
    m.waitForFinished(-1);
    if (n < 0) throw DbError(QStringLiteral("Il file di backup ") + fileNameOf(file) + QStringLiteral(" è danneggiato"));
    if (m.exitStatus() != QProcess::NormalExit || m.exitCode() != 0)
        throw DbError(QStringLiteral("Ripristino non riuscito: ") + clientError(m));
}

}  // namespace

void setChosenFolder(const QString &folder) { QSettings().setValue(QStringLiteral("backup/folder"), folder); }

QString sizeText(qint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB"); }

QString defaultFolder()
{
    const QString env = qEnvironmentVariable("VLM_BACKUP_DIR");
    if (!env.isEmpty()) return env;
    const QString chosen = QSettings().value(QStringLiteral("backup/folder")).toString();
    if (!chosen.isEmpty()) return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/backup");
}

Info take(const QString &folder, const std::function<void(qint64)> &progress)
{
    const DbConfig &c = alias();
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("Impossibile creare la cartella dei backup ") + fileNameOf(folder));
    int version = 0;
    {
        ConnectionScope scope(kConn);
        version = schema::databaseVersion(kConn);
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QString stem = QStringLiteral("valdrena-%1-%2").arg(c.name, now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // Written under a name of this process's own: two desks may take one in the same second.
    const QString part = QDir(folder).filePath(stem + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid()));

    gzFile gz = gzopen(QFile::encodeName(part).constData(), "wb6");
    if (!gz) throw DbError(QStringLiteral("Impossibile scrivere il backup in ") + fileNameOf(folder));
    // People's data and the accounts' passwords: for this user's eyes only.
    QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool written = true;
    const QByteArray header = QStringLiteral("-- Valdrena backup database=%1 version=%2 taken=%3\n")
                                  .arg(c.name)
                                  .arg(version)
                                  .arg(now.toString(Qt::ISODate))
                                  .toUtf8();
    written = gzwrite(gz, header.constData(), unsigned(header.size())) == header.size();

    const auto opts = optionFile();
    QProcess p;
    p.setProgram(tool("mariadb-dump", "mysqldump"));
    // One transaction: a consistent copy without locking the desks out of their tables.
    p.setArguments({QStringLiteral("--defaults-extra-file=") + opts->fileName(), QStringLiteral("--single-transaction"),
                    QStringLiteral("--routines"), QStringLiteral("--triggers"), QStringLiteral("--hex-blob"),
                    QStringLiteral("--default-character-set=utf8mb4"), c.name});
    p.setReadChannel(QProcess::StandardOutput);
    p.start();
    qint64 total = 0;
    auto drain = [&] {
        const QByteArray b = p.readAllStandardOutput();
        if (b.isEmpty()) return;
        if (gzwrite(gz, b.constData(), unsigned(b.size())) != b.size()) written = false;
        total += b.size();
        if (progress) progress(total);
    };
    if (p.waitForStarted(10000)) {
        while (p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(250);
            drain();
        }
        drain();
    }
    const bool closed = gzclose(gz) == Z_OK;
    if (p.error() == QProcess::FailedToStart || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QFile::remove(part);
        throw DbError(QStringLiteral("Backup non riuscito: ") + clientError(p));
    }
    if (!written || !closed) {
        QFile::remove(part);
        throw DbError(QStringLiteral("Backup non riuscito: impossibile scrivere in ") + fileNameOf(folder) +
                      QStringLiteral(" (disco pieno?)"));
    }
    Info info;
    try {
        info = inspect(part);  // read back whole before it counts as a backup
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // The first free name: rename never replaces a file.
    QString path = QDir(folder).filePath(stem + QStringLiteral(".sql.gz"));
    for (int i = 2; !QFile::rename(part, path); ++i) {
        if (i > 100) {
            QFile::remove(part);
            throw DbError(QStringLiteral("Backup non riuscito: impossibile scrivere ") + fileNameOf(path));
        }
        path = QDir(folder).filePath(stem + QStringLiteral("-%1.sql.gz").arg(i));
    }
    info.file = path;
    log::write(QStringLiteral("BACKUP"), QStringLiteral("Backup del database %1 (versione %2) in %3, %4 byte")
                                             .arg(c.name)
                                             .arg(version)
                                             .arg(fileNameOf(path))
                                             .arg(QFileInfo(path).size()));
    return info;
}

Info inspect(const QString &file)
{
    const QString name = fileNameOf(file);
    QFile plain(file);
    if (!plain.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("Impossibile leggere il file ") + name);
    const QByteArray magic = plain.read(2);
    plain.close();
    if (magic != QByteArray("\x1f\x8b", 2))
        throw DbError(QStringLiteral("Il file ") + name + QStringLiteral(" non è un backup di Valdrena"));

    gzFile gz = gzopen(QFile::encodeName(file).constData(), "rb");
    if (!gz) throw DbError(QStringLiteral("Impossibile leggere il file ") + name);
    char line[1024] = {};
    const bool hasLine = gzgets(gz, line, sizeof line) != nullptr;
    const auto m = headerRule().match(QString::fromUtf8(line));
    if (!hasLine || !m.hasMatch()) {
        gzclose(gz);
        throw DbError(QStringLiteral("Il file ") + name + QStringLiteral(" non è un backup di Valdrena"));
    }
    QByteArray buf(kChunk, Qt::Uninitialized), tail;
    int n = 0;
    while ((n = gzread(gz, buf.data(), unsigned(buf.size()))) > 0) {
        tail += QByteArray::fromRawData(buf.constData(), n);
        if (tail.size() > 4096) tail = tail.right(512);
    }
    const int closed = gzclose(gz);
    if (n < 0 || closed != Z_OK || !tail.contains("-- Dump completed"))
        throw DbError(QStringLiteral("Il file di backup ") + name +
                      QStringLiteral(" è incompleto o danneggiato: non può essere ripristinato"));
    Info info;
    info.file = file;
    info.database = m.captured(1);
    info.version = m.captured(2).toInt();
    info.taken = QDateTime::fromString(m.captured(3), Qt::ISODate);
    return info;
}

Info restore(const QString &file, const QString &safetyFolder, const std::function<void(qint64)> &progress)
{
    try {
        inspect(file);  // a bad file stops here, with nothing changed
    } catch (const DbError &e) {
        log::write(QStringLiteral("BACKUP"), QStringLiteral("Ripristino rifiutato: ") + e.text());
        throw;
    }
    const Info safety = take(safetyFolder);
    try {
        load(file, progress);
    } catch (const DbError &e) {
        QString back;
        try {
            load(safety.file, {});
            back = QStringLiteral("Il database è stato riportato allo stato di prima.");
        } catch (const DbError &) {
            back = QStringLiteral("Non è stato possibile riportare il database allo stato di prima: la sua copia è ") +
                   fileNameOf(safety.file);
        }
        disconnectAll();
        log::write(QStringLiteral("BACKUP"), QStringLiteral("Ripristino da %1 non riuscito: %2 %3").arg(fileNameOf(file), e.text(), back));
        throw DbError(e.text() + QLatin1Char('\n') + back);
    }
    log::write(QStringLiteral("BACKUP"), QStringLiteral("Database %1 ripristinato da %2; lo stato di prima è in %3")
                                             .arg(alias().name, fileNameOf(file), fileNameOf(safety.file)));
    // Every connection opens afresh on the restored database.
    disconnectAll();
    return safety;
}

QList<Info> list(const QString &folder)
{
    QList<Info> out;
    const QDir dir(folder);
    for (const QString &f : dir.entryList({QStringLiteral("valdrena-*.sql.gz")}, QDir::Files)) {
        const auto m = nameRule().match(f);
        if (!m.hasMatch()) continue;
        Info i;
        i.file = dir.filePath(f);
        i.database = m.captured(1);
        i.taken = QDateTime::fromString(m.captured(2), QStringLiteral("yyyyMMdd-HHmmss"));
        if (i.taken.isValid()) out << i;
    }
    std::sort(out.begin(), out.end(), [](const Info &a, const Info &b) { return a.taken > b.taken; });
    return out;
}

bool takenOn(const QString &folder, const QDate &day)
{
    for (const Info &i : list(folder))
        if (i.database == alias().name && i.taken.date() == day) return true;
    return false;
}

QList<QDateTime> keep(const QList<QDateTime> &taken, const QDate &today)
{
    QList<QDateTime> sorted = taken;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    QSet<QString> seen;  // the days, weeks and months that already have their newest
    QList<QDateTime> out;
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    for (const QDateTime &t : sorted) {
        const QDate d = t.date();
        bool k = d >= today;  // today's, all of them (and any from a clock set ahead)
        if (d > today.addDays(-7) && !seen.contains(QStringLiteral("d") + d.toString(Qt::ISODate))) k = true;
        const QDate weekStart = d.addDays(1 - d.dayOfWeek());
        if (weekStart > monday.addDays(-28) && !seen.contains(QStringLiteral("w") + weekStart.toString(Qt::ISODate))) k = true;
        const int months = (today.year() - d.year()) * 12 + today.month() - d.month();
        if (months < 12 && !seen.contains(QStringLiteral("m%1-%2").arg(d.year()).arg(d.month()))) k = true;
        seen.insert(QStringLiteral("d") + d.toString(Qt::ISODate));
        seen.insert(QStringLiteral("w") + weekStart.toString(Qt::ISODate));
        seen.insert(QStringLiteral("m%1-%2").arg(d.year()).arg(d.month()));
        if (k) out << t;
    }
    return out;
}

QStringList rotate(const QString &folder, const QDate &today)
{
    QList<Info> mine;
    for (const Info &i : list(folder))
        if (i.database == alias().name) mine << i;
    QList<QDateTime> times;
    for (const Info &i : mine) times << i.taken;
    const QList<QDateTime> kept = keep(times, today);
    QStringList removed;
    for (const Info &i : mine) {
        if (kept.contains(i.taken)) continue;
        if (QFile::remove(i.file)) {
            removed << QFileInfo(i.file).fileName();
            log::write(QStringLiteral("BACKUP"), QStringLiteral("Eliminato il backup vecchio ") + fileNameOf(i.file));
        }
    }
    return removed;
}

}  // namespace vlm::backup
