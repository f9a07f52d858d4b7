#pragma once
#include <QString>

// The check that a vehicle or a crew member is not already booked, on the same day, at a
// time that overlaps the service being edited.
namespace vlm {

// The service being edited, as shown in its window.
struct ServizioInCorso {
    QString giorno;    // dd/mm/yyyy
    QString partenza;  // hh:mm
    QString durata;    // hh:mm
    qint64 id = 0;     // 0 while not yet stored
};

// tipo "M" checks a vehicle (risorsa is its code), any other letter a person (risorsa is
// the name). When another service of that day holds the resource at an overlapping time,
// shows the "Risorsa non utilizzabile" warning naming it and returns "No"; otherwise
// returns the empty text. Runs on the given connection.
QString RisorsaLibera(const QString &connection, const QString &tipo, const QString &risorsa,
                      const ServizioInCorso &servizio);

// The warning when a driver or a vehicle may not serve on the service's day: the driver's
// licence of the organisation expired before it (or he has none), the vehicle's inspection
// fell due before it. tipo "M" checks a vehicle (risorsa is its code), "A" a driver (risorsa
// is the name). The choice stays, the operator decides: the box only says it. Returns the
// text shown, empty when there was nothing to say (an unknown resource, a day that is no
// date, a licence or inspection valid on that day, a vehicle whose inspection is not known).
QString ScadenzaRisorsa(const QString &connection, const QString &tipo, const QString &risorsa, const QString &giorno);

}  // namespace vlm
