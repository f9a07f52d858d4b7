/*
 * Reads the database's schema version and brings it up to the version known to the program.
 * steps() lists the upgrade scripts compiled into the resources, and programVersion() is the
 * number of the last one. databaseVersion() reads the highest row of SchemaVersion, or recognises
 * a database without that table by its tables. upgrade() holds a server lock, reads the version
 * again, then runs every later script in order and records each one once it has run. fit() and
 * mismatchText() turn a database version into a category and into the operator's message.
 */
#include "platform/SchemaVersion.h"

#include "platform/Db.h"
#include "platform/Log.h"
#include "platform/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace vlm::schema {

namespace {

// The tables of the first version: a database holding them all, without SchemaVersion,
// was made before versions were recorded.
const QStringList &firstVersionTables()
{
    // Built once, on the first call; databaseVersion lowercases these names before it looks them
    // up.
    static const QStringList t = {
        QStringLiteral("volontari"),   QStringLiteral("mezzi"),        QStringLiteral("Elenchi"),
        QStringLiteral("Dati"),        QStringLiteral("LogVlm"),       QStringLiteral("destinazioni"),
        QStringLiteral("servizi"),     QStringLiteral("standby"),      QStringLiteral("Vestiti"),
        QStringLiteral("cartellini"),  QStringLiteral("Titoli"),       QStringLiteral("Turni"),
        QStringLiteral("TurniTmp"),    QStringLiteral("OrariTurni"),   QStringLiteral("disponibilita"),
        QStringLiteral("Farmaci"),     QStringLiteral("Movimenti"),    QStringLiteral("checklist"),
        QStringLiteral("Manutenzioni"), QStringLiteral("Attivita"),    QStringLiteral("incontri"),
        QStringLiteral("Partecipanti"), QStringLiteral("Eventi"),      QStringLiteral("Eve_Vol"),
        QStringLiteral("donatori"),    QStringLiteral("donazioni"),    QStringLiteral("Medici"),
        QStringLiteral("Visite"),      QStringLiteral("Appuntamenti"), QStringLiteral("Notizie"),
        QStringLiteral("Protocollo")};
    return t;
}

// GET_LOCK names are shared by the whole MySQL server, so every desk upgrading a database there
// waits on this one name; the wait is in seconds, so 600 is the 10 minutes of the error message.
constexpr const char *kLock = "valdrena.schema-upgrade";
constexpr int kLockWaitSeconds = 600;

QStringList tablesOf(const QString &connection)
{
    Query q(connection);
    // Lowercased so that lookups such as "schemaversion" match whatever case the server reports.
    q.add(QStringLiteral("select TABLE_NAME from information_schema.TABLES where TABLE_SCHEMA=database()"));
    q.open();
    QStringList out;
    for (; !q.eof(); q.next()) out << q.str(QStringLiteral("TABLE_NAME")).toLower();
    q.close();
    return out;
}

}  // namespace

// The four-digit prefix makes name order the same as version order, e.g. 0002-x.sql before
// 0010-y.sql; files not named NNNN-*.sql, and files that can't be read, are skipped, and
// "0003-x.sql" gives version 3.
QList<Step> steps()
{
    QDir dir(QStringLiteral(":/schema/upgrade"));
    static const QRegularExpression name(QStringLiteral("^(\\d{4})-.*\\.sql$"));
    QList<Step> out;
    for (const QString &f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const auto m = name.match(f);
        if (!m.hasMatch()) continue;
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly)) continue;
        out.append({m.captured(1).toInt(), f, QString::fromUtf8(file.readAll())});
    }
    return out;
}

int programVersion()
{
    const QList<Step> s = steps();
    // The resources are read again on each call.
    return s.isEmpty() ? 1 : s.last().version;
}

int databaseVersion(const QString &connection)
{
    const QStringList tables = tablesOf(connection);
    if (tables.contains(QStringLiteral("schemaversion"))) {
        Query q(connection);
        // coalesce gives 0 when SchemaVersion exists but has no rows, which fit() then reads as
        // Empty.
        q.add(QStringLiteral("select coalesce(max(VERSION),0) V from SchemaVersion"));
        q.open();
        const int v = int(q.integer(QStringLiteral("V")));
        q.close();
        return v;
    }
    if (tables.isEmpty()) return 0;
    QStringList missing;
    for (const QString &t : firstVersionTables())
        if (!tables.contains(t.toLower())) missing << t;
    // A single missing first-version table is enough to reject the database; the message lists the
    // missing names as spelt in firstVersionTables.
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("Il database non è un database di Valdrena: mancano le tabelle ") +
                      missing.join(QStringLiteral(", ")));
    return 1;
}

QStringList upgrade(const QString &connection, const std::function<void(const QString &)> &progress)
{
    // One desk at a time: the lock belongs to this session and is let go by the server
    // if the session ends, however it ends.
    {
        Query lock(connection);
        lock.add(QStringLiteral("select GET_LOCK(:LCK, :SEC) L"));
        lock.bindText(QStringLiteral("LCK"), QString::fromLatin1(kLock)).bindInt(QStringLiteral("SEC"), kLockWaitSeconds);
        lock.open();
        // GET_LOCK returns 1 when it gets the lock, 0 when the wait times out and NULL on error;
        // anything other than 1 counts as not got.
        const bool got = lock.integer(QStringLiteral("L")) == 1;
        lock.close();
        if (!got)
            throw DbError(QStringLiteral("Un'altra postazione sta aggiornando il database da più di %1 minuti: riprovare più tardi")
                              .arg(kLockWaitSeconds / 60));
    }
    // The destructor runs whether the loop below returns or throws, so the lock is let go on both
    // paths; it swallows errors because a destructor that threw during unwinding would end the
    // program.
    struct Release {
        QString c;
        ~Release()
        {
            try {
                Query r(c);
                r.add(QStringLiteral("select RELEASE_LOCK(:LCK) R"));
                r.bindText(QStringLiteral("LCK"), QString::fromLatin1(kLock));
                r.open();
                r.close();
            } catch (...) {
                // The session is gone, and its lock with it.
            }
        }
    } release{connection};

    // Read again under the lock: another desk may have done it meanwhile.
    const int from = databaseVersion(connection);
    if (from == 0) throw DbError(QStringLiteral("Il database è vuoto: non c'è niente da aggiornare"));
    // The same message mismatchText gives for a newer database, without the database and server
    // names.
    if (from > programVersion()) throw DbError(mismatchText(from, QString(), QString()));
    QStringList applied;
    for (const Step &s : steps()) {
        // Steps already recorded are skipped: with from = 2, only 0003 onward run.
        if (s.version <= from) continue;
        if (progress) progress(s.name);
        // A failing script throws before its row is inserted, so the recorded version stays at the
        // last completed step and a later run starts again from the failed one.
        runSqlScript(connection, s.script);
        Query rec(connection);
        rec.add(QStringLiteral("insert into SchemaVersion(VERSION,NAME) values(:VER,:NAM)"));
        rec.bindInt(QStringLiteral("VER"), s.version).bindText(QStringLiteral("NAM"), s.name);
        rec.exec();
        applied << s.name;
        log::write(QStringLiteral("DATABASE"), QStringLiteral("Database %1 aggiornato alla versione %2 (%3)")
                                                   .arg(alias().name)
                                                   .arg(s.version)
                                                   .arg(s.name));
    }
    return applied;
}

Fit fit(int dbVersion)
{
    // 0 means either no tables or an empty SchemaVersion table.
    if (dbVersion == 0) return Fit::Empty;
    if (dbVersion < programVersion()) return Fit::Older;
    if (dbVersion > programVersion()) return Fit::Newer;
    return Fit::Same;
}

QString mismatchText(int dbVersion, const QString &database, const QString &server)
{
    // With no database name the message speaks of "Il database" only, leaving the server out as
    // well.
    const QString where = database.isEmpty() ? QStringLiteral("Il database")
                                             : QStringLiteral("Il database \"%1\" sul server %2").arg(database, server);
    if (fit(dbVersion) == Fit::Empty)
        return where + QStringLiteral(" è vuoto: va creato dai file di schema del programma (vedi il README).");
    if (dbVersion > programVersion())
        return QStringLiteral("Il programma è più vecchio del database.\n%1 è alla versione %2, questo programma conosce "
                              "solo fino alla versione %3: usarlo potrebbe rovinare dati scritti da una versione più "
                              "nuova. Installare su questa postazione la versione del programma usata dalle altre.")
            .arg(where)
            .arg(dbVersion)
            .arg(programVersion());
    // Any other version lands here with the text for an older database.
    return QStringLiteral("%1 è alla versione %2, questo programma richiede la versione %3: il database deve essere "
                          "aggiornato.\nL'amministratore del server lo aggiorna, dopo aver chiuso il programma su tutte "
                          "le postazioni, con:\n    valdrena --backup\n    valdrena --upgrade-database")
        .arg(where)
        .arg(dbVersion)
        .arg(programVersion());
}

}  // namespace vlm::schema
