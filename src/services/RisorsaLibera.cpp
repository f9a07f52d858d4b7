#include "services/RisorsaLibera.h"

#include "platform/Convert.h"
#include "core/Lookups.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"

#include <QDate>
#include <QTime>

namespace vlm {

namespace {

// hh:mm[:ss] -> seconds, -1 when the text is no time.
int seconds(const QString &t)
{
    QTime tm = QTime::fromString(t.trimmed(), QStringLiteral("hh:mm:ss"));
    if (!tm.isValid()) tm = QTime::fromString(t.trimmed(), QStringLiteral("hh:mm"));
    if (!tm.isValid()) tm = QTime::fromString(t.trimmed(), QStringLiteral("h:mm"));
    return tm.isValid() ? tm.msecsSinceStartOfDay() / 1000 : -1;
}

}  // namespace

QString RisorsaLibera(const QString &connection, const QString &tipo, const QString &risorsa,
                      const ServizioInCorso &servizio)
{
    const bool mezzo = tipo == QLatin1String("M");
    const qint64 key = mezzo ? vehicleKey(connection, risorsa) : personKey(connection, risorsa);
    if (key == 0) return QString();

    const QString giorno = serverDateText(servizio.giorno.trimmed());

    // A time span contains the new start or the new end, both ends included. Times are
    // added with ADDTIME: a plain + would add them as numbers (08:45 + 00:30 = 087500).
    // The day is a range of dataservizio, so that the indexes of vehicle or crew member and
    // day serve it ("date(dataservizio)=" walked ten years of services for a crew member);
    // the first service found is the first stored, as the walk of the table found it.
    Query q(connection);
    q.add(QStringLiteral("select * from servizi"));
    q.add(QStringLiteral("where dataservizio >= :DTA and dataservizio < :DTA + interval 1 day"));
    if (mezzo) q.add(QStringLiteral("and idMezzo=:IDM"));
    else q.add(QStringLiteral("and (idAutista=:IDM or idVolontario1=:IDM or idVolontario2=:IDM or idVolontario3=:IDM)"));
    q.add(QStringLiteral("and (((time(orariopartenza) <= time(:OIN))"));
    q.add(QStringLiteral("and (ADDTIME(time(orariopartenza),time(durata)) >= time(:OIN)))"));
    q.add(QStringLiteral("OR ((time(orariopartenza) <= ADDTIME(time(:OIN),time(:DNW)))"));
    q.add(QStringLiteral("and (ADDTIME(time(orariopartenza),time(durata)) >= ADDTIME(time(:OIN),time(:DNW)))))"));
    q.add(QStringLiteral("order by ID"));
    q.bindText(QStringLiteral("DTA"), giorno);
    q.bindInt(QStringLiteral("IDM"), key);
    q.bindText(QStringLiteral("OIN"), servizio.partenza.trimmed());
    q.bindText(QStringLiteral("DNW"), servizio.durata.trimmed());
    q.open();

    while (!q.eof() && q.integer(QStringLiteral("ID")) == servizio.id) q.next();
    if (q.eof()) {
        q.close();
        return QString();
    }

    const qint64 altro = q.integer(QStringLiteral("ID"));
    const QString dalle = q.str(QStringLiteral("orariopartenza"));
    const int inizio = seconds(dalle);
    const int durata = seconds(q.str(QStringLiteral("durata")));
    QString alle;
    if (inizio >= 0 && durata >= 0)
        alle = QTime(0, 0).addSecs(inizio + durata).toString(QStringLiteral("hh:mm:ss")).left(5);
    q.close();

    messageBox(QStringLiteral("Risorsa non utilizzabile"),
               QStringLiteral("La Risorsa ") + risorsa + QStringLiteral(" è utilizzato per il servizio ") +
                   QString::number(altro) + QStringLiteral(" Dalle ") + dalle + QStringLiteral(" Alle ") + alle,
               QMessageBox::Warning, QMessageBox::Ok);
    return QStringLiteral("No");
}

QString ScadenzaRisorsa(const QString &connection, const QString &tipo, const QString &risorsa, const QString &giorno)
{
    const QDate day = QDate::fromString(giorno.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid()) return QString();
    const bool mezzo = tipo == QLatin1String("M");
    if (risorsa.trimmed().isEmpty()) return QString();

    // Found as the look-ups find a vehicle by its code and a person by name: the first one.
    Query q(connection);
    q.add(mezzo ? QStringLiteral("select Revisione SCAD from mezzi where siglamezzo=:RIS")
                : QStringLiteral("select SCADPATVLM SCAD from volontari where nome=:RIS"));
    q.bindText(QStringLiteral("RIS"), risorsa.trimmed());
    q.open();
    if (q.isEmpty()) {
        q.close();
        return QString();
    }
    const QVariant v = q.value(QStringLiteral("SCAD"));
    q.close();
    const QDate scad = v.isNull() ? QDate() : v.toDate();

    QString testo;
    if (mezzo) {
        if (scad.isValid() && scad < day)
            testo = QStringLiteral("La revisione del mezzo ") + risorsa.trimmed() + QStringLiteral(" è scaduta il ") +
                    dateToStr(scad);
    } else if (!scad.isValid()) {
        testo = risorsa.trimmed() + QStringLiteral(" non ha la patente dell'associazione");
    } else if (scad < day) {
        testo = QStringLiteral("La patente dell'associazione di ") + risorsa.trimmed() + QStringLiteral(" è scaduta il ") +
                dateToStr(scad);
    }
    if (!testo.isEmpty()) messageBox(QStringLiteral("Scadenza"), testo, QMessageBox::Warning, QMessageBox::Ok);
    return testo;
}

}  // namespace vlm
