#include "app/DatabaseReady.h"

#include "platform/Backup.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Progress.h"
#include "platform/SchemaVersion.h"

#include <QApplication>
#include <QDate>
#include <utility>


namespace vlm::startup {

namespace {

const QString kConn = QStringLiteral("Startup");

// The local server's database brought up to this version, a backup first.
void upgradeOwn(QWidget *parent, int from)
{
    const QList<schema::Step> steps = schema::steps();
    Progress p(parent, QApplication::applicationDisplayName(),
               QStringLiteral("Copia di sicurezza del database prima dell'aggiornamento ..."), int(steps.size()) + 1);
    backup::take(backup::defaultFolder(), [&](qint64) { p.tick(); });
    int done = 1;
    p.setValue(done);
    p.setLabel(QStringLiteral("Aggiornamento del database dalla versione %1 alla %2 ...").arg(from).arg(schema::programVersion()));
    schema::upgrade(kConn, [&](const QString &step) {
        p.setValue(++done);
        p.setLabel(QStringLiteral("Aggiornamento del database: %1").arg(step));
    });
    disconnect(kConn);
}

bool g_own = false;
QString g_unreachable;

}  // namespace

void setOwnServer(bool own) { g_own = own; }

QString takeUnreachable() { return std::exchange(g_unreachable, QString()); }
bool ownServer() { return g_own; }

bool databaseReady(bool ownServer, QWidget *parent)
{
    int version = 0;
    try {
        version = schema::databaseVersion(kConn);
        disconnect(kConn);
    } catch (const DbError &e) {
        // Out of reach or unreadable: the main window's first use shows why; a server that
        // never let the connection open is not tried again for that.
        if (!isConnected(kConn)) g_unreachable = e.text();
        disconnect(kConn);
        return true;
    }
    const DbConfig &c = alias();
    switch (schema::fit(version)) {
    case schema::Fit::Newer:
    case schema::Fit::Empty:
        messageBox(QApplication::applicationDisplayName(), schema::mismatchText(version, c.name, serverName(c)),
                   QMessageBox::Critical);
        return false;
    case schema::Fit::Older:
        if (!ownServer) {
            messageBox(QApplication::applicationDisplayName(), schema::mismatchText(version, c.name, serverName(c)),
                       QMessageBox::Critical);
            return false;
        }
        if (!guard([&] { upgradeOwn(parent, version); })) return false;
        break;
    case schema::Fit::Same:
        break;
    }
    // The local server's daily copy, on the first start of the day. A failure is shown and
    // the work goes on: the data are still there.
    if (ownServer && !backup::takenOn(backup::defaultFolder(), QDate::currentDate())) {
        guard([&] {
            Progress p(parent, QApplication::applicationDisplayName(), QStringLiteral("Backup giornaliero del database ..."),
                       Progress::kBusy);
            backup::take(backup::defaultFolder(), [&](qint64) { p.tick(); });
            backup::rotate(backup::defaultFolder(), QDate::currentDate());
        });
    }
    return true;
}

}  // namespace vlm::startup
