#include "app/Console.h"
#include "app/DatabaseReady.h"
#include "app/TFormMain.h"
#include "platform/Db.h"
#include "platform/Guard.h"
#include "platform/LocalServer.h"
#include "platform/SqlScript.h"
#include "platform/Startup.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // The administrator's commands (backup, restore, upgrade) need no display.
    if (const int rc = vlm::console::run(argc, argv); rc >= 0) return rc;
    // Without a display Qt would abort with its own English message: say plainly what is
    // missing and stop with an error status.
    if (const QString missing = vlm::graphicalSessionMissing(); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", missing.toLocal8Bit().constData());
        return 2;
    }
    QApplication app(argc, argv);
    vlm::installItalian(&app);
    vlm::initSchemaResources();
    QApplication::setApplicationName(QStringLiteral("Valdrena"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Valdrena"));
    QFont f(QStringLiteral("Arial"), 9);
    QApplication::setFont(f);

    // No shared server configured: run on the program's own local server.
    vlm::LocalServer local;
    const bool ownServer = vlm::alias().isLocalDefault();
    vlm::startup::setOwnServer(ownServer);
    const bool started = !ownServer || vlm::guard([&] { local.start(); });
    // A database this version cannot use as it is: upgraded on the own server, refused on
    // a shared one.
    if (started && !vlm::startup::databaseReady(ownServer)) {
        vlm::disconnectAll();
        local.stop();
        return 3;
    }

    int rc;
    {
        TFormMain w;
        w.show();
        rc = app.exec();
    }
    vlm::disconnectAll();
    local.stop();
    return rc;
}
