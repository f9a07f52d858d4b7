#include "app/DatabaseReady.h"

#include "platform/Backup.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/SchemaVersion.h"

#include <QApplication>
#include <QDate>
#include <QProgressDialog>

#include <memory>

namespace vlm::startup {

namespace {

const QString kConn = QStringLiteral("Startup");

// A window that says what is being done while it is done (nothing to press).
std::unique_ptr<QProgressDialog> progressWindow(QWidget *parent, const QString &text, int steps)
{
    auto p = std::make_unique<QProgressDialog>(text, QString(), 0, steps, parent);
    p->setObjectName(QStringLiteral("DatabaseProgress"));
    p->setWindowTitle(QApplication::applicationDisplayName());
    p->setCancelButton(nullptr);
    p->setMinimumDuration(0);
    p->setWindowModality(Qt::ApplicationModal);
    p->setMinimumWidth(420);
    p->setValue(0);
    p->show();
    QApplication::processEvents();
    return p;
}

void tell(QProgressDialog &p, const QString &text, int value)
{
    p.setLabelText(text);
    p.setValue(value);
    QApplication::processEvents();
}

// The local server's database brought up to this version, a backup first.
void upgradeOwn(QWidget *parent, int from)
{
    const QList<schema::Step> steps = schema::steps();
    auto p = progressWindow(parent, QStringLiteral("Copia di sicurezza del database prima dell'aggiornamento ..."),
                            int(steps.size()) + 1);
    backup::take(backup::defaultFolder());
    int done = 1;
    tell(*p, QStringLiteral("Aggiornamento del database dalla versione %1 alla %2 ...").arg(from).arg(schema::programVersion()),
         done);
    schema::upgrade(kConn, [&](const QString &step) {
        tell(*p, QStringLiteral("Aggiornamento del database: %1").arg(step), ++done);
    });
    disconnect(kConn);
}

}  // namespace

namespace {
bool g_own = false;
}

void setOwnServer(bool own) { g_own = own; }
bool ownServer() { return g_own; }

bool databaseReady(bool ownServer, QWidget *parent)
{
    int version = 0;
    try {
        version = schema::databaseVersion(kConn);
        disconnect(kConn);
    } catch (const DbError &) {
        // Out of reach or unreadable: the main window's first use shows why.
        disconnect(kConn);
        return true;
    }
    const DbConfig &c = alias();
    switch (schema::fit(version)) {
    case schema::Fit::Newer:
        messageBox(QApplication::applicationDisplayName(), schema::mismatchText(version, c.name, serverName(c)),
                   QMessageBox::Critical);
        return false;
    case schema::Fit::Empty:
        messageBox(QApplication::applicationDisplayName(),
                   QStringLiteral("Il database \"%1\" sul server %2 è vuoto: va creato dai file di schema del programma "
                                  "(vedi il README).")
                       .arg(c.name, serverName(c)),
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
            auto p = progressWindow(parent, QStringLiteral("Backup giornaliero del database ..."), 0);
            backup::take(backup::defaultFolder());
            backup::rotate(backup::defaultFolder(), QDate::currentDate());
        });
    }
    return true;
}

}  // namespace vlm::startup
