#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "core/Services.h"

// Calendar invitations and calendar files (iCalendar, with the scheduling methods of iTIP):
// the text of a VCALENDAR with its events, and the clock of the branch (Europe/Rome) that
// their times are written in. Nothing here needs a server or a process.
namespace vlm::ical {

enum class Method { Request, Cancel, Publish };

// "REQUEST", "CANCEL", "PUBLISH".
QString methodName(Method m);

struct Event {
    QString uid;               // stable for one service or event and one person (see uid())
    int sequence = 0;          // raised at every new sending of the same uid
    QDateTime stamp;           // when this version was written (in any zone; written in UTC)
    QDateTime start, end;      // instants (in any zone; written as Rome's clock shows them);
                               // an end not after the start is left out
    QString summary;
    QString location;
    QString description;       // may hold line breaks
    QString organizer;         // an address (the branch's mailbox)
    QString attendee;          // an address (the person)
    QString attendeeName;      // the person's name, as the attendee's common name
    int alarmMinutes = 60;     // a display alarm this many minutes before the start; 0 for none
};

// A uid stable for one thing and one person: "<kind>-<id>-<person>@<domain>", the domain
// being that of the branch's mailbox (a fixed one when the mailbox has none).
QString uid(const QString &kind, qint64 id, qint64 person, const QString &mailbox);

// The whole calendar: VCALENDAR with PRODID, VERSION, METHOD, the Europe/Rome VTIMEZONE and
// one VEVENT per event, in order. CANCEL marks every event cancelled and sets no alarm;
// PUBLISH names no attendee. UTF-8, lines folded at 75 octets, CR LF line ends.
QByteArray calendar(Method method, const QList<Event> &events);

// A TEXT value escaped: backslash, semicolon and comma get a backslash, a line break
// (CR LF, CR or LF) becomes "\n".
QString escapeText(const QString &s);

// One content line (UTF-8, no line end) folded: no physical line longer than 75 octets,
// each continuation starting with one blank, no UTF-8 sequence cut; every line ends in CR LF.
QByteArray foldLine(const QByteArray &line);

// Rome's clock. The rules are those the written VTIMEZONE states (summer time from the last
// Sunday of March to the last Sunday of October, changing at 01:00 UTC), so a reader of the
// file gets back the same instant.
int romeOffsetSeconds(const QDateTime &instant);
// The instant of a Rome date and time, in UTC. An hour that happens twice (the autumn change)
// is taken at its first occurrence, as a calendar reader takes it; an hour that does not
// exist (the spring change) is read with the offset before the change.
QDateTime romeToUtc(const QDate &day, const QTime &time);

}  // namespace vlm::ical

namespace vlm::mail {

// A mail message whose text is `corpo` (the lines as InviaMail sends them) with a calendar
// beside it, as mail programs expect an invitation: multipart/alternative of text/plain and
// text/calendar; method=...; both UTF-8, each in 7bit when it is plain ASCII, otherwise the
// text in quoted-printable and the calendar in base64. To:, Bcc: and the recipients as
// compose() makes them; a subject that is not plain ASCII is an encoded word.
Message composeInvitation(const QString &dest, const QString &oggetto, const QStringList &corpo,
                          const QString &ccn, const QByteArray &calendar, ical::Method method);

// Quoted-printable (the body of a text part): CR LF line breaks stay, lines at most 76.
QByteArray quotedPrintable(const QByteArray &text);

}  // namespace vlm::mail
