#include "platform/Backup.h"

#include "platform/Connection.h"
#include "platform/DumpReader.h"
#include "platform/SqlScript.h"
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

#include <cstring>
#include <memory>
#include <zlib.h>

#if defined(Q_OS_WIN)
#include <io.h>
static int dupFd(int fd) { return _dup(fd); }
static void closeFd(int fd) { _close(fd); }
#else
#include <unistd.h>
static int dupFd(int fd) { return ::dup(fd); }
static void closeFd(int fd) { ::close(fd); }
#endif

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

// The login for the client programs, in an option file only this user can read (a password
// on the command line would be visible to every user of the machine). It is the only option
// file they read (--defaults-file): the account's ~/.my.cnf or the machine's /etc/mysql may
// not add "no-data" to a backup or "force" to a restore.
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
    if (!c.sslCa.isEmpty()) {
        t += QStringLiteral("ssl-ca=") + quoted(c.sslCa) + QStringLiteral("\nssl-verify-server-cert\n");
        if (!c.sslCert.isEmpty()) t += QStringLiteral("ssl-cert=") + quoted(c.sslCert) + QLatin1Char('\n');
        if (!c.sslKey.isEmpty()) t += QStringLiteral("ssl-key=") + quoted(c.sslKey) + QLatin1Char('\n');
    }
    f->write(t.toUtf8());
    f->flush();
    return f;
}

// The client's last words, cut short: a failed statement's text (rows of people, their
// logins) is echoed by the client and must not reach the log or the error box.
QString clientError(QProcess &p)
{
    if (p.error() == QProcess::FailedToStart) return QStringLiteral("impossibile avviare ") + p.program();
    QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (isTlsRefusal(err)) return tlsRefusedText(serverName(alias()), err.section(QLatin1Char('\n'), 0, 0));
    static const QRegularExpression errorLine(QStringLiteral("(ERROR \\d+ \\([0-9A-Z]+\\))( at line \\d+)?"));
    static const QRegularExpression dumpLine(QStringLiteral("^(mariadb-dump|mysqldump): (Couldn't execute|Got error:?) '.*': (.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    // The client may echo the failed statement around its error line: only that line counts.
    const auto m = errorLine.match(err);
    if (m.hasMatch()) {
        const qsizetype from = err.lastIndexOf(QLatin1Char('\n'), m.capturedStart()) + 1;
        err = err.mid(from).section(QLatin1Char('\n'), 0, 0);
    } else {
        for (const QString &line : err.split(QLatin1Char('\n')))
            if (dumpLine.match(line).hasMatch()) err = line;
        err = err.section(QLatin1Char('\n'), 0, 0);
    }
    const auto d = dumpLine.match(err);
    if (m.hasMatch()) {
        // "ERROR 1227 (42000) at line 9: Access denied; ..." without what follows a quote.
        const auto again = errorLine.match(err);
        QString rest = err.mid(again.capturedEnd());
        const qsizetype quote = rest.indexOf(QLatin1Char('\''));
        if (quote >= 0) rest = rest.left(quote) + QStringLiteral("...");
        err = again.captured(1) + again.captured(2) + rest.left(200);
    } else if (d.hasMatch()) {
        // "mariadb-dump: Couldn't execute 'statement': reason (code)": the reason, not the statement.
        err = d.captured(1) + QStringLiteral(": ") + d.captured(3).left(200);
    } else {
        err = err.left(200);
    }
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

QString quotedName(QString n) { return QLatin1Char('`') + n.replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`'); }

// The tables the program's schema creates, in lower case as the server names them.
QSet<QString> schemaTables()
{
    static const QSet<QString> tables = [] {
        QSet<QString> out;
        static const QRegularExpression create(QStringLiteral("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?(\\w+)"),
                                               QRegularExpression::CaseInsensitiveOption);
        for (const QString &script : schemaScripts())
            for (auto it = create.globalMatch(script); it.hasNext();) out.insert(it.next().captured(1).toLower());
        return out;
    }();
    return tables;
}

// What reading a backup through found.
struct Content {
    Info info;
    QSet<QString> tables;       // created
    QSet<QString> withRows;     // with at least one row inserted
    QList<QByteArray> views;    // their CREATE statements, in order
};

// Reads the backup whole: its header, every statement checked (DumpReader), its end.
// `each` hears every statement and the bytes read so far. Throws DbError for a file that
// cannot be read, is no backup of this program, holds what a backup never holds, or is
// cut short.
Content read(const QString &file, const std::function<void(const Statement &, qint64)> &each = {},
             const QString &shownAs = QString())
{
    // A private copy is named after the file it was copied from.
    const QString name = fileNameOf(shownAs.isEmpty() ? file : shownAs);
    const QString notOurs = QStringLiteral("Il file ") + name + QStringLiteral(" non è un backup di Valdrena");
    QFile plain(file);
    if (!plain.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("Impossibile leggere il file ") + name);
    const QByteArray magic = plain.read(2);
    plain.close();
    if (magic != QByteArray("\x1f\x8b", 2)) throw DbError(notOurs);

    gzFile gz = gzopen(QFile::encodeName(file).constData(), "rb");
    if (!gz) throw DbError(QStringLiteral("Impossibile leggere il file ") + name);
    struct Close {
        gzFile g;
        ~Close()
        {
            if (g) gzclose(g);
        }
    } close{gz};
    char line[1024] = {};
    const bool hasLine = gzgets(gz, line, sizeof line) != nullptr;
    const auto m = headerRule().match(QString::fromUtf8(line));
    if (!hasLine || !m.hasMatch()) throw DbError(notOurs);

    Content c;
    c.info.file = file;
    c.info.database = m.captured(1);
    c.info.version = m.captured(2).toInt();
    c.info.taken = QDateTime::fromString(m.captured(3), Qt::ISODate);
    qint64 total = qint64(std::strlen(line));
    DumpReader reader([&](const Statement &st) {
        if (st.kind == Stmt::CreateTable) c.tables.insert(st.object);
        if (st.kind == Stmt::Insert) c.withRows.insert(st.object);
        if (st.kind == Stmt::CreateView) c.views << st.sql;
        if (st.kind == Stmt::DropView || st.kind == Stmt::CreateView) c.tables.remove(st.object);  // a view's stand-in
        if (each) each(st, total);
    }, 2);  // the header is the first line
    QByteArray buf(kChunk, Qt::Uninitialized), tail;
    int n = 0;
    const QString damaged = QStringLiteral("Il file di backup ") + name + QStringLiteral(" è incompleto o danneggiato: non può essere ripristinato");
    try {
        while ((n = gzread(gz, buf.data(), unsigned(buf.size()))) > 0) {
            total += n;
            tail += QByteArray::fromRawData(buf.constData(), n);
            if (tail.size() > 4096) tail = tail.right(512);
            reader.feed(buf.constData(), n);
        }
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("Il file ") + name + QStringLiteral(" non è un backup di Valdrena o è stato alterato: ") + e.text());
    }
    if (n < 0) throw DbError(damaged);
    try {
        reader.finish();
    } catch (const DbError &) {
        throw DbError(damaged);  // it stops in the middle of a statement: cut short
    }
    const int closed = gzclose(gz);
    close.g = nullptr;
    if (n < 0 || closed != Z_OK || !tail.contains("-- Dump completed")) throw DbError(damaged);
    return c;
}

// A private copy of the file, read once: the checks and the load read the copy, which
// nobody else can change between them.
std::unique_ptr<QTemporaryFile> privateCopy(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("Impossibile leggere il file ") + fileNameOf(file));
    auto out = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("valdrena-ripristino-XXXXXX.sql.gz")));
    if (!out->open()) throw DbError(QStringLiteral("Impossibile scrivere un file temporaneo in ") + QDir::tempPath());
    QByteArray buf(kChunk, Qt::Uninitialized);
    qint64 n = 0;
    while ((n = in.read(buf.data(), buf.size())) > 0)
        if (out->write(buf.constData(), n) != n)
            throw DbError(QStringLiteral("Impossibile scrivere un file temporaneo in ") + QDir::tempPath() +
                          QStringLiteral(" (disco pieno?)"));
    if (n < 0) throw DbError(QStringLiteral("Impossibile leggere il file ") + fileNameOf(file));
    out->flush();
    return out;
}

// The database a restore is loaded into before it takes the place of the real one.
QString scratchName() { return alias().name + QStringLiteral("_restore"); }

void exec(const QString &sql)
{
    Query q(kConn);
    q.add(sql);
    q.exec();
}

QStringList baseTables(const QString &database)
{
    Query q(kConn);
    q.add(QStringLiteral("select TABLE_NAME from information_schema.TABLES where TABLE_SCHEMA=:DBN and TABLE_TYPE='BASE TABLE'"));
    q.bindText(QStringLiteral("DBN"), database);
    QStringList out;
    for (q.open(); !q.eof(); q.next()) out << q.str(QStringLiteral("TABLE_NAME"));
    q.close();
    return out;
}

// Loads the checked statements of a backup into the scratch database, in one client
// session that stops at the first error and runs no command of its own.
void loadIntoScratch(const QString &file, const QString &shownAs, const std::function<void(qint64)> &progress)
{
    const auto opts = optionFile();
    QProcess m;
    m.setProgram(tool("mariadb", "mysql"));
    m.setArguments({QStringLiteral("--defaults-file=") + opts->fileName(), QStringLiteral("--sandbox"),
                    QStringLiteral("--skip-force"), QStringLiteral("--binary-mode"), QStringLiteral("--batch"),
                    QStringLiteral("--default-character-set=utf8mb4"), scratchName()});
    m.start();
    if (!m.waitForStarted(10000)) throw DbError(QStringLiteral("Ripristino non riuscito: ") + clientError(m));
    auto send = [&m](const QByteArray &b) {
        m.write(b);
        while (m.bytesToWrite() > 4 * kChunk && m.state() == QProcess::Running) m.waitForBytesWritten(1000);
    };
    send("SET FOREIGN_KEY_CHECKS=0;\n");
    qint64 told = 0;
    read(file, [&](const Statement &st, qint64 bytes) {
        if (m.state() != QProcess::Running) throw DbError(QStringLiteral("Ripristino non riuscito: ") + clientError(m));
        send(st.sql + ";\n");
        if (progress && bytes - told >= kChunk) progress(told = bytes);
    }, shownAs);
    m.closeWriteChannel();
    m.waitForFinished(-1);
    if (m.exitStatus() != QProcess::NormalExit || m.exitCode() != 0)
        throw DbError(QStringLiteral("Ripristino non riuscito: ") + clientError(m));
}

// The restored tables take the place of the database's in one statement (the desks see
// the old rows or the new ones, never a mix); the old ones go to the scratch database,
// which is then dropped. The views are made again over the new tables.
void swapIn(const QList<QByteArray> &views)
{
    const QString live = alias().name, scratch = scratchName();
    const QStringList oldTables = baseTables(live), newTables = baseTables(scratch);
    auto q = [](const QString &db, const QString &t) { return quotedName(db) + QLatin1Char('.') + quotedName(t); };
    QStringList there, back;
    for (const QString &t : oldTables) {
        there << q(live, t) + QStringLiteral(" TO ") + q(scratch, QStringLiteral("~old~") + t);
        back << q(scratch, QStringLiteral("~old~") + t) + QStringLiteral(" TO ") + q(live, t);
    }
    for (const QString &t : newTables) {
        there << q(scratch, t) + QStringLiteral(" TO ") + q(live, t);
        back.prepend(q(live, t) + QStringLiteral(" TO ") + q(scratch, t));
    }
    exec(QStringLiteral("RENAME TABLE ") + there.join(QStringLiteral(", ")));
    try {
        QSet<QString> kept;
        for (const QByteArray &v : views) {
            const Statement st = DumpReader::parse(v);
            kept.insert(st.object);
            exec(QStringLiteral("CREATE OR REPLACE") + QString::fromUtf8(st.sql.mid(int(std::strlen("CREATE")))));
        }
        Query old(kConn);
        old.add(QStringLiteral("select TABLE_NAME from information_schema.VIEWS where TABLE_SCHEMA=:DBN"));
        old.bindText(QStringLiteral("DBN"), live);
        QStringList gone;
        for (old.open(); !old.eof(); old.next())
            if (!kept.contains(old.str(QStringLiteral("TABLE_NAME")).toLower())) gone << old.str(QStringLiteral("TABLE_NAME"));
        old.close();
        for (const QString &v : gone) exec(QStringLiteral("DROP VIEW IF EXISTS ") + quotedName(v));
    } catch (const DbError &) {
        exec(QStringLiteral("RENAME TABLE ") + back.join(QStringLiteral(", ")));
        throw;
    }
}

// Writes the dump's output into the backup, without the definer of its views: the views
// run with the rights of whoever reads them, and a restore by the desks' account may not
// name another account as definer.
class DefinerFilter {
public:
    explicit DefinerFilter(gzFile gz) : m_gz(gz) {}
    bool write(const QByteArray &b, bool last = false)
    {
        m_line += b;
        qsizetype from = 0, nl = 0;
        bool ok = true;
        while ((nl = m_line.indexOf('\n', from)) >= 0) {
            ok = put(m_line.constData() + from, nl + 1 - from) && ok;
            from = nl + 1;
        }
        m_line.remove(0, from);
        if (last && !m_line.isEmpty()) {
            ok = put(m_line.constData(), m_line.size()) && ok;
            m_line.clear();
        }
        return ok;
    }

private:
    bool put(const char *s, qsizetype n)
    {
        static const QByteArray head = QByteArrayLiteral("/*!50013 DEFINER=");
        if (n > head.size() && std::memcmp(s, head.constData(), size_t(head.size())) == 0) {
            QByteArray l(s, n);
            static const QRegularExpression definer(QStringLiteral("DEFINER=(`[^`]*`|'[^']*'|\\S+)@(`[^`]*`|'[^']*'|\\S+)\\s*"));
            l = QString::fromUtf8(l).remove(definer).toUtf8();
            return gzwrite(m_gz, l.constData(), unsigned(l.size())) == l.size();
        }
        return gzwrite(m_gz, s, unsigned(n)) == n;
    }
    gzFile m_gz;
    QByteArray m_line;
};

// A new file for this user only (0600), refused when the name exists, a link included.
gzFile createPrivate(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return nullptr;
    const int fd = dupFd(f.handle());
    f.close();
    if (fd < 0) return nullptr;
    gzFile gz = gzdopen(fd, "wb6");
    if (!gz) closeFd(fd);
    return gz;
}

// A folder the program makes is its user's only; one that exists is left as it is.
bool makeFolder(const QString &folder)
{
    if (QDir(folder).exists()) return true;
    if (!QDir().mkpath(folder)) return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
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
    if (!makeFolder(folder)) throw DbError(QStringLiteral("Impossibile creare la cartella dei backup ") + fileNameOf(folder));
    int version = 0;
    // What the backup must hold: the tables there when it starts (at the program's version,
    // the schema's), with rows wherever they have rows then. One made later by another desk
    // (an upgrade under way) may be missing.
    QSet<QString> expected, withRows;
    {
        ConnectionScope scope(kConn);
        version = schema::databaseVersion(kConn);
        if (version == schema::programVersion()) expected = schemaTables();
        for (const QString &t : baseTables(c.name)) {
            expected.insert(t.toLower());
            Query rows(kConn);
            rows.add(QStringLiteral("select 1 from ") + quotedName(t) + QStringLiteral(" limit 1"));
            rows.open();
            if (!rows.isEmpty()) withRows.insert(t.toLower());
            rows.close();
        }
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QString stem = QStringLiteral("valdrena-%1-%2").arg(c.name, now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // Written under a name of this process's own: two desks may take one in the same second.
    const QString part = QDir(folder).filePath(stem + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid()));

    // People's data and the accounts' passwords: for this user's eyes only.
    // A table made or changed by another desk after the dump's snapshot began (an upgrade
    // under way) stops the dump with "please retry transaction": it is taken again.
    for (int attempt = 1;; ++attempt) {
        gzFile gz = createPrivate(part);
        if (!gz) throw DbError(QStringLiteral("Impossibile scrivere il backup in ") + fileNameOf(folder));
        bool written = true;
        const QByteArray header = QStringLiteral("-- Valdrena backup database=%1 version=%2 taken=%3\n")
                                      .arg(c.name)
                                      .arg(version)
                                      .arg(now.toString(Qt::ISODate))
                                      .toUtf8();
        written = gzwrite(gz, header.constData(), unsigned(header.size())) == header.size();
        DefinerFilter out(gz);

        const auto opts = optionFile();
        QProcess p;
        p.setProgram(tool("mariadb-dump", "mysqldump"));
        // One transaction: a consistent copy without locking the desks out of their tables.
        p.setArguments({QStringLiteral("--defaults-file=") + opts->fileName(), QStringLiteral("--single-transaction"),
                        QStringLiteral("--hex-blob"), QStringLiteral("--default-character-set=utf8mb4"), c.name});
        p.setReadChannel(QProcess::StandardOutput);
        p.start();
        qint64 total = 0;
        auto drain = [&](bool last) {
            const QByteArray b = p.readAllStandardOutput();
            if (!out.write(b, last)) written = false;
            total += b.size();
            if (progress && !b.isEmpty()) progress(total);
        };
        if (p.waitForStarted(10000)) {
            while (p.state() != QProcess::NotRunning) {
                p.waitForReadyRead(250);
                drain(false);
            }
            drain(true);
        }
        const bool closed = gzclose(gz) == Z_OK;
        if (p.error() == QProcess::FailedToStart || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            QFile::remove(part);
            const QString err = clientError(p);
            // The server's code as the client writes it, "... transaction (1412)" or
            // "Got error: 1412: ...", not a number found anywhere in the line.
            static const QRegularExpression retry(QStringLiteral("\\(1412\\)|[Ee]rror:? 1412\\b"));
            if (attempt < 3 && retry.match(err).hasMatch()) continue;
            throw DbError(QStringLiteral("Backup non riuscito: ") + err);
        }
        if (!written || !closed) {
            QFile::remove(part);
            throw DbError(QStringLiteral("Backup non riuscito: impossibile scrivere in ") + fileNameOf(folder) +
                          QStringLiteral(" (disco pieno?)"));
        }
        break;
    }
    Info info;
    try {
        // Read back whole before it counts as a backup: every table of the database there,
        // and the rows of every table that has rows.
        const Content got = read(part);
        info = got.info;
        for (const QString &t : expected) {
            if (!got.tables.contains(t))
                throw DbError(QStringLiteral("Backup non riuscito: il backup non contiene la tabella ") + t);
            if (withRows.contains(t) && !got.withRows.contains(t))
                throw DbError(QStringLiteral("Backup non riuscito: il backup non contiene le righe della tabella ") + t);
        }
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

Info inspect(const QString &file) { return read(file).info; }

Info restore(const QString &file, const QString &safetyFolder, const QString &otherDatabase,
             const std::function<void(qint64)> &progress)
{
    const QString live = alias().name;
    std::unique_ptr<QTemporaryFile> copy;
    Content c;
    try {
        // Everything below reads one private copy: the file checked is the file loaded.
        copy = privateCopy(file);
        c = read(copy->fileName(), {}, file);
        c.info.file = file;
        if (c.info.database != live && c.info.database != otherDatabase)
            throw DbError(QStringLiteral("Il file %1 è un backup del database \"%2\", non di \"%3\": non è stato ripristinato")
                              .arg(fileNameOf(file), c.info.database, live));
        if (c.info.version > schema::programVersion())
            throw DbError(QStringLiteral("Il file %1 è un backup della versione %2 del database, più recente di questo programma "
                                         "(versione %3): ripristinarlo con un programma aggiornato")
                              .arg(fileNameOf(file))
                              .arg(c.info.version)
                              .arg(schema::programVersion()));
        QStringList missing;
        for (const QString &t : schemaTables())
            if (!c.tables.contains(t) && !(t == QLatin1String("schemaversion") && c.info.version < 2)) missing << t;
        if (!missing.isEmpty()) {
            missing.sort();
            throw DbError(QStringLiteral("Il file %1 non contiene le tabelle %2: non è un backup completo e non è stato ripristinato")
                              .arg(fileNameOf(file), missing.join(QStringLiteral(", "))));
        }
    } catch (const DbError &e) {
        log::write(QStringLiteral("BACKUP"), QStringLiteral("Ripristino rifiutato: ") + e.text());
        throw;
    }
    const Info safety = take(safetyFolder);
    try {
        ConnectionScope scope(kConn);
        const QString scratch = quotedName(scratchName());
        exec(QStringLiteral("DROP DATABASE IF EXISTS ") + scratch);
        exec(QStringLiteral("CREATE DATABASE ") + scratch + QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"));
        try {
            loadIntoScratch(copy->fileName(), file, progress);
            swapIn(c.views);
        } catch (...) {
            try {
                exec(QStringLiteral("DROP DATABASE IF EXISTS ") + scratch);
            } catch (const DbError &) {
            }
            throw;
        }
        exec(QStringLiteral("DROP DATABASE IF EXISTS ") + scratch);
    } catch (const DbError &e) {
        disconnectAll();
        log::write(QStringLiteral("BACKUP"), QStringLiteral("Ripristino da %1 non riuscito: %2").arg(fileNameOf(file), e.text()));
        throw DbError(e.text() + QStringLiteral("\nIl database non è stato cambiato."));
    }
    log::write(QStringLiteral("BACKUP"), QStringLiteral("Database %1 ripristinato da %2; lo stato di prima è in %3")
                                             .arg(live, fileNameOf(file), fileNameOf(safety.file)));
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
