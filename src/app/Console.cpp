/*
 * Runs the program's commands without windows: a backup, a restore and a database upgrade.
 * Progress goes to standard output and errors to the error output. run parses the arguments first
 * and returns -1 before any Qt application object exists when no command is named. Otherwise it
 * creates a QCoreApplication, starts the program's own local server when no shared one is
 * configured, and dispatches. A DbError from any command becomes status 1; a refused restore gives
 * 4, a restore without a file 2, and a newer database on upgrade 3. After the command, every
 * connection is closed and the local server is stopped.
 */
#include "app/Console.h"

#include "platform/Backup.h"
#include "platform/Db.h"
#include "platform/LocalServer.h"
#include "platform/SchemaVersion.h"
#include "platform/SqlScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace vlm::console {

namespace {

// None means no command was named, and run returns -1 so the windowed program starts.
enum class Command { None, Backup, Restore, Upgrade, Usage };

// Standard output is flushed after each line so progress shows at once even when it is piped or
// redirected.
void say(const QString &text) { std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData()), std::fflush(stdout); }
void fail(const QString &text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }

// Quoted database name followed by its server, used in every message about the target.
QString where()
{
    const DbConfig &c = alias();
    return QStringLiteral("\"%1\" sul server %2").arg(c.name, serverName(c));
}

// An empty folder argument means the default backup folder.
int backup(const QString &folderArg)
{
    const QString folder = folderArg.isEmpty() ? backup::defaultFolder() : folderArg;
    say(QStringLiteral("Backup del database %1 in %2 ...").arg(where(), QDir::toNativeSeparators(folder)));
    QElapsedTimer t;
    t.start();
    const backup::Info b = backup::take(folder);
    say(QStringLiteral("Scritto %1 (%2, %3 s)")
            .arg(QDir::toNativeSeparators(b.file), backup::sizeText(QFileInfo(b.file).size()))
            .arg(double(t.elapsed()) / 1000.0, 0, 'f', 1));
    // rotate returns the names of the backups it removed, and each one is printed.
    for (const QString &old : backup::rotate(folder, QDate::currentDate())) say(QStringLiteral("Eliminato il backup vecchio ") + old);
    return 0;
}

// Reads one line, trims it and lower-cases it, then accepts s, si, sì, y or yes. An empty line or
// end of input counts as no, matching the [s/N] default.
bool answeredYes()
{
    std::string answer;
    std::getline(std::cin, answer);
    const QString a = QString::fromLocal8Bit(answer.c_str()).trimmed().toLower();
    return a == QLatin1String("s") || a == QLatin1String("si") || a == QStringLiteral("sì") || a == QLatin1String("y") ||
           a == QLatin1String("yes");
}

// No newline is written, so the answer is typed on the same line; the flush makes the question
// visible before getline blocks.
void prompt(const QString &question)
{
    std::fprintf(stdout, "%s", question.toLocal8Bit().constData());
    std::fflush(stdout);
}

// `otherDatabase`: the name of the database the backup was taken from, when the operator
// confirms restoring a backup of another database (--database-del-backup NAME).
int restore(const QString &file, bool yes, const QString &otherDatabase)
{
    // A file that cannot be inspected throws here, before any question, and the database is left
    // untouched.
    const backup::Info b = backup::inspect(file);
    say(QStringLiteral("Backup del database \"%1\" (versione %2) del %3 alle %4")
            .arg(b.database)
            .arg(b.version)
            .arg(b.taken.toString(QStringLiteral("dd/MM/yyyy")), b.taken.toString(QStringLiteral("HH:mm:ss"))));
    // Stays empty when the backup is of the configured database.
    QString accepted;
    // A backup of another database is accepted in one of two ways: --database-del-backup names the
    // backup's database, or an interactive yes is given. --yes alone is refused with status 4.
    // Example: a backup of "sede" with "filiale" configured and only --yes gives 4; adding
    // --database-del-backup sede restores it without asking.
    if (b.database != alias().name) {
        if (otherDatabase == b.database) {
            accepted = b.database;
        } else if (!yes) {
            prompt(QStringLiteral("Il backup è del database \"%1\", non di \"%2\". Ripristinarlo comunque in \"%2\"? [s/N] ")
                       .arg(b.database, alias().name));
            if (!answeredYes()) {
                fail(QStringLiteral("Ripristino annullato: il database non è stato toccato."));
                return 4;
            }
            accepted = b.database;
        } else {
            fail(QStringLiteral("Il backup è del database \"%1\", non di \"%2\": per ripristinarlo comunque aggiungere "
                                "--database-del-backup %1")
                     .arg(b.database, alias().name));
            return 4;
        }
    }
    // --yes also skips this final confirmation, so a scheduler can restore without input.
    if (!yes) {
        prompt(QStringLiteral("Sostituire con questo backup il database %1? Il programma deve essere chiuso "
                              "su tutte le postazioni. [s/N] ")
                   .arg(where()));
        if (!answeredYes()) {
            fail(QStringLiteral("Ripristino annullato: il database non è stato toccato."));
            return 4;
        }
    }
    say(QStringLiteral("Copia dello stato attuale e ripristino ..."));
    // The returned info describes the backup of the state that was replaced.
    const backup::Info safety = backup::restore(file, backup::defaultFolder(), accepted);
    say(QStringLiteral("Ripristinato. Lo stato di prima è nel backup ") + QDir::toNativeSeparators(safety.file));
    // No upgrade is run here; the operator is only told which command does it.
    if (b.version < schema::programVersion())
        say(QStringLiteral("Il database ripristinato è alla versione %1: aggiornarlo con valdrena --upgrade-database").arg(b.version));
    return 0;
}

int upgrade()
{
    const QString conn = QStringLiteral("Upgrade");
    // The database's version is read through its own named connection, and every branch below
    // closes it.
    const int v = schema::databaseVersion(conn);
    switch (schema::fit(v)) {
    case schema::Fit::Same:
        say(QStringLiteral("Il database %1 è già alla versione %2: niente da fare.").arg(where()).arg(v));
        disconnect(conn);
        return 0;
    case schema::Fit::Newer:
    case schema::Fit::Empty:
        fail(schema::mismatchText(v, alias().name, serverName(alias())));
        disconnect(conn);
        // An empty database gives status 1 and a newer one gives 3.
        return schema::fit(v) == schema::Fit::Newer ? 3 : 1;
    case schema::Fit::Older:
        break;
    }
    disconnect(conn);
    say(QStringLiteral("Il database %1 è alla versione %2; questo programma richiede la %3.").arg(where()).arg(v).arg(schema::programVersion()));
    const QString folder = backup::defaultFolder();
    // The backup comes before any upgrade step. If it throws, the upgrade never starts and run
    // reports status 1.
    const backup::Info b = backup::take(folder);
    say(QStringLiteral("Backup prima dell'aggiornamento: ") + QDir::toNativeSeparators(b.file));
    // Each step is printed as it runs. An empty result is reported as another station having
    // already upgraded the database.
    const QStringList done = schema::upgrade(conn, [](const QString &step) { say(QStringLiteral("  passo ") + step); });
    disconnect(conn);
    say(done.isEmpty() ? QStringLiteral("Un'altra postazione lo ha già aggiornato: niente da fare.")
                       : QStringLiteral("Database aggiornato alla versione %1.").arg(schema::programVersion()));
    return 0;
}

}  // namespace

int run(int argc, char **argv)
{
    Command cmd = Command::None;
    QString arg;
    bool yes = false;
    QString otherDatabase;
    // Later command flags override earlier ones. Only the first argument not starting with "--"
    // becomes the argument, so --restore a.sql.gz b.sql.gz restores a.sql.gz. A trailing
    // --database-del-backup with no value is ignored.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--database-del-backup") && i + 1 < argc) {
            otherDatabase = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (a == QLatin1String("--backup")) cmd = Command::Backup;
        else if (a == QLatin1String("--restore")) cmd = Command::Restore;
        else if (a == QLatin1String("--upgrade-database")) cmd = Command::Upgrade;
        else if (a == QLatin1String("--yes")) yes = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) cmd = Command::Usage;
        else if (!a.startsWith(QLatin1String("--")) && arg.isEmpty()) arg = a;
    }
    // Returned before a QCoreApplication is created, since Qt allows only one application object
    // and the windowed program needs its own.
    if (cmd == Command::None) return -1;

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Valdrena"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    initSchemaResources();
    // Usage is printed without touching the database or the local server.
    if (cmd == Command::Usage) {
        say(QStringLiteral("valdrena                        il programma\n"
                           "valdrena --backup [CARTELLA]    backup del database (VLM_BACKUP_DIR, se non indicata)\n"
                           "valdrena --restore FILE [--yes] [--database-del-backup NOME]\n"
                           "                                sostituisce il database con un backup\n"
                           "valdrena --upgrade-database     aggiorna il database alla versione del programma"));
        return 0;
    }
    // A restore without a file stops with status 2; a backup without a folder uses the default
    // one.
    if (cmd == Command::Restore && arg.isEmpty()) {
        fail(QStringLiteral("Indicare il file di backup: valdrena --restore FILE"));
        return 2;
    }

    // Starts at 1 so that a DbError, or a command that never sets it, ends in failure.
    int rc = 1;
    LocalServer local;
    try {
        // No shared server configured: the program's own local server, started for the command.
        if (alias().isLocalDefault()) local.start();
        switch (cmd) {
        case Command::Backup: rc = backup(arg); break;
        case Command::Restore: rc = restore(arg, yes, otherDatabase); break;
        case Command::Upgrade: rc = upgrade(); break;
        // Unreachable for None and Usage, which have already returned.
        default: break;
        }
    } catch (const DbError &e) {
        fail(QStringLiteral("Errore: ") + e.text());
        rc = 1;
    }
    disconnectAll();
    local.stop();
    return rc;
}

}  // namespace vlm::console
