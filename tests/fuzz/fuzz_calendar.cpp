// The calendar link of the assignment mails: any value a service or an event may hold.
#include "FuzzInput.h"
#include "core/CalendarLink.h"
#include "core/Services.h"

#include <QDate>
#include <QTime>

// The link is built from the address it is given; the setting is read only by the mails.
QString vlm::LeggiDato(const QString &) { return QString(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList t = fuzz::texts(data, size, 4);
    const QString value = vlm::valoreLink(t[0]);
    // A value never ends or changes the query it is put into, nor breaks the line.
    for (const QChar c : value)
        if (c == QLatin1Char('&') || c == QLatin1Char('#') || c == QLatin1Char('+') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            __builtin_trap();
    const QTime ora = QTime::fromString(t[2], QStringLiteral("hh:mm"));
    const QDate giorno = QDate::fromString(t[3], QStringLiteral("dd/MM/yyyy"));
    const QString date = vlm::istanteCalendario(t[1], ora) + QLatin1Char('/') + vlm::istanteCalendario(giorno, ora);
    const QString link = vlm::linkCalendario(t[1], date, QStringLiteral("&text=") + value);
    if (link.contains(QLatin1Char(' '))) __builtin_trap();
    return 0;
}
