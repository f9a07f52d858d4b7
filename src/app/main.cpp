#include "app/Console.h"
#include "app/DatabaseReady.h"
#include "app/TFoAvvio.h"
#include "app/TFormMain.h"
#include "platform/Db.h"
#include "platform/Files.h"
#include "platform/Guard.h"
#include "platform/LocalServer.h"
#include "platform/Log.h"
#include "platform/SqlScript.h"
#include "platform/Startup.h"

#include "Version.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    // Whatever the program or the programs it starts write (log, mails, exports, PDFs, the
    // local server's files and socket) is the user's only, whatever umask the session has.
    vlm::files::privateByDefault();
    // The administrator's commands (backup, restore, upgrade) need no display.
    if (const int rc = vlm::console::run(argc, argv); rc >= 0) return rc;
    // Without a display Qt would abort with its own English message: say plainly what is
    // missing and stop with an error status.
    if (const QString missing = vlm::graphicalSessionMissing(); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", missing.toLocal8Bit().constData());
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    vlm::installItalian(&app);
    vlm::initSchemaResources();
    QApplication::setApplicationName(QStringLiteral("Valdrena"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Valdrena"));
    QApplication::setApplicationVersion(QStringLiteral(VLM_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/valdrena.png")));
    QFont f(QStringLiteral("Arial"), 9);
    QApplication::setFont(f);
    vlm::quitOnTerminationRequest(&app);
    vlm::log::write(QStringLiteral("AVVIO"), QStringLiteral("Valdrena %1 avviato").arg(QStringLiteral(VLM_VERSION)));

    // No shared server configured: run on the program's own local server, saying what
    // is being done meanwhile (the first start creates the database: several seconds).
    vlm::LocalServer local;
    const bool ownServer = vlm::alias().isLocalDefault();
    vlm::startup::setOwnServer(ownServer);
    bool started = true;
    if (ownServer) {
        TFoAvvio splash;
        splash.say(QStringLiteral("Avvio del server locale…"));
        try {
            local.start([&](const QString &s) { splash.say(s); });
        } catch (const vlm::DbError &e) {
            splash.close();
            vlm::showError(e.text());
            started = false;
        }
        splash.say(QStringLiteral("Apertura…"));
    }
    // A database this version cannot use as it is: upgraded (after a backup) on the own
    // server, refused on a shared one. The own server's daily backup is taken here too.
    if (started && !vlm::startup::databaseReady(ownServer)) {
        vlm::log::write(QStringLiteral("AVVIO"), QStringLiteral("Database di un'altra versione: programma non avviato"));
        vlm::disconnectAll();
        local.stop();
        return 3;
    }

    int rc = 0;
    // Asked to end while starting (by a signal that a start-up window's loop read): the
    // program ends here, as it would from its main window.
    if (!vlm::terminationRequested()) {
        // The main window first; the start-up expiry notice opens on top of it.
        TFormMain w(nullptr, true);
        w.show();
        vlm::log::write(QStringLiteral("AVVIO"), QStringLiteral("Finestra principale aperta dopo %1 ms").arg(clock.elapsed()));
        if (!vlm::terminationRequested()) rc = app.exec();
    }
    vlm::disconnectAll();
    local.stop();
    vlm::log::write(QStringLiteral("AVVIO"), QStringLiteral("Valdrena chiuso"));
    return rc;
}
