#include "core/ICalendar.h"

#include <QCryptographicHash>

namespace vlm::ical {

namespace {

const QString kTzid = QStringLiteral("Europe/Rome");

// The last Sunday of a month, at 01:00 UTC: when Rome's summer time begins (March) and
// ends (October).
QDateTime changeInstant(int year, int month)
{
    QDate d(year, month, QDate(year, month, 1).daysInMonth());
    d = d.addDays(-(d.dayOfWeek() % 7));  // dayOfWeek: Monday 1 ... Sunday 7
    return QDateTime(d, QTime(1, 0), Qt::UTC);
}

QString utcStamp(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Whether a Rome clock reading happens twice (the hour repeated in autumn).
bool repeatedHour(const QDateTime &wall)
{
    return romeOffsetSeconds(wall.addSecs(-7200)) == 7200 && romeOffsetSeconds(wall.addSecs(-3600)) == 3600;
}

// A date-time property in Rome's clock. A time in the hour repeated in autumn is written in
// UTC instead: the RFC has readers take the first pass, but not every reader does, and the
// second pass cannot be written in that clock at all.
QString timeProperty(const QString &name, const QDateTime &instant)
{
    const QDateTime utc = instant.toUTC();
    const QDateTime wall = utc.addSecs(romeOffsetSeconds(utc));
    if (repeatedHour(wall)) return name + QLatin1Char(':') + utcStamp(utc);
    return name + QStringLiteral(";TZID=") + kTzid + QLatin1Char(':') +
           wall.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

// A parameter value: quoted, without the characters a quoted value cannot hold.
QString paramValue(const QString &s)
{
    QString out;
    for (const QChar c : s)
        if (c != QLatin1Char('"') && c.unicode() >= 0x20 && c.unicode() != 0x7f) out += c;
    return QLatin1Char('"') + out.trimmed() + QLatin1Char('"');
}

// An address used as a mailto: value; anything that is not one address is left out.
bool usableAddress(const QString &a) { return mail::plausibleAddress(a.trimmed()); }

const char *const kTimezone[] = {
    "BEGIN:VTIMEZONE",
    "TZID:Europe/Rome",
    "BEGIN:DAYLIGHT",
    "TZOFFSETFROM:+0100",
    "TZOFFSETTO:+0200",
    "TZNAME:CEST",
    "DTSTART:19700329T020000",
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
    "END:DAYLIGHT",
    "BEGIN:STANDARD",
    "TZOFFSETFROM:+0200",
    "TZOFFSETTO:+0100",
    "TZNAME:CET",
    "DTSTART:19701025T030000",
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
    "END:STANDARD",
    "END:VTIMEZONE",
};

}  // namespace

QString methodName(Method m)
{
    switch (m) {
    case Method::Request: return QStringLiteral("REQUEST");
    case Method::Cancel: return QStringLiteral("CANCEL");
    case Method::Publish: return QStringLiteral("PUBLISH");
    }
    return QStringLiteral("PUBLISH");
}

QString uid(const QString &kind, qint64 id, qint64 person, const QString &mailbox)
{
    const QString box = mailbox.trimmed();
    const int at = box.lastIndexOf(QLatin1Char('@'));
    QString domain = at >= 0 && usableAddress(box) ? box.mid(at + 1).toLower() : QString();
    if (domain.isEmpty()) domain = QStringLiteral("valdrena.invalid");
    return QStringLiteral("%1-%2-%3@%4").arg(kind).arg(id).arg(person).arg(domain);
}

QString escapeText(const QString &s)
{
    QString out;
    out.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case ';': out += QStringLiteral("\\;"); break;
        case ',': out += QStringLiteral("\\,"); break;
        case '\r':
            if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n')) ++i;
            out += QStringLiteral("\\n");
            break;
        case '\n': out += QStringLiteral("\\n"); break;
        default:
            // Other control characters have no place in a TEXT value.
            if ((c.unicode() >= 0x20 && c.unicode() != 0x7f) || c == QLatin1Char('\t')) out += c;
        }
    }
    return out;
}

QByteArray foldLine(const QByteArray &line)
{
    QByteArray out;
    qsizetype pos = 0;
    qsizetype room = 75;  // the first line holds 75 octets, the others a blank and 74
    while (line.size() - pos > room) {
        qsizetype cut = pos + room;
        // Never between the bytes of one character: back up over continuation bytes.
        while (cut > pos && (static_cast<unsigned char>(line.at(cut)) & 0xC0) == 0x80) --cut;
        out += line.mid(pos, cut - pos);
        out += "\r\n ";
        pos = cut;
        room = 74;
    }
    out += line.mid(pos);
    out += "\r\n";
    return out;
}

int romeOffsetSeconds(const QDateTime &instant)
{
    const QDateTime utc = instant.toUTC();
    const int year = utc.date().year();
    return utc >= changeInstant(year, 3) && utc < changeInstant(year, 10) ? 7200 : 3600;
}

QDateTime romeToUtc(const QDate &day, const QTime &time)
{
    const QDateTime wall(day, time, Qt::UTC);
    for (const int offset : {7200, 3600}) {  // the earlier instant first
        const QDateTime t = wall.addSecs(-offset);
        if (romeOffsetSeconds(t) == offset) return t;
    }
    return wall.addSecs(-3600);  // in the spring gap: the offset before the change
}

QByteArray calendar(Method method, const QList<Event> &events)
{
    QByteArray out;
    auto line = [&out](const QString &l) { out += foldLine(l.toUtf8()); };
    line(QStringLiteral("BEGIN:VCALENDAR"));
    line(QStringLiteral("PRODID:-//Valdrena//Valdrena//IT"));
    line(QStringLiteral("VERSION:2.0"));
    line(QStringLiteral("CALSCALE:GREGORIAN"));
    line(QStringLiteral("METHOD:") + methodName(method));
    for (const char *l : kTimezone) line(QString::fromLatin1(l));
    for (const Event &e : events) {
        line(QStringLiteral("BEGIN:VEVENT"));
        line(QStringLiteral("UID:") + escapeText(e.uid));
        line(QStringLiteral("SEQUENCE:") + QString::number(e.sequence));
        line(QStringLiteral("DTSTAMP:") + utcStamp(e.stamp.isValid() ? e.stamp : QDateTime::currentDateTimeUtc()));
        line(timeProperty(QStringLiteral("DTSTART"), e.start));
        // An end not after the start (times typed the wrong way round) is no end a reader
        // accepts: without it the event is a moment at its start.
        if (e.end.isValid() && e.end > e.start) line(timeProperty(QStringLiteral("DTEND"), e.end));
        line(QStringLiteral("SUMMARY:") + escapeText(e.summary));
        if (!e.location.isEmpty()) line(QStringLiteral("LOCATION:") + escapeText(e.location));
        if (!e.description.isEmpty()) line(QStringLiteral("DESCRIPTION:") + escapeText(e.description));
        if (usableAddress(e.organizer))
            line(QStringLiteral("ORGANIZER:mailto:") + e.organizer.trimmed());
        if (method != Method::Publish && usableAddress(e.attendee)) {
            QString a = QStringLiteral("ATTENDEE;ROLE=REQ-PARTICIPANT;CUTYPE=INDIVIDUAL");
            if (method == Method::Request) a += QStringLiteral(";PARTSTAT=NEEDS-ACTION;RSVP=FALSE");
            if (!e.attendeeName.trimmed().isEmpty()) a += QStringLiteral(";CN=") + paramValue(e.attendeeName);
            line(a + QStringLiteral(":mailto:") + e.attendee.trimmed());
        }
        line(QStringLiteral("STATUS:") +
             (method == Method::Cancel ? QStringLiteral("CANCELLED") : QStringLiteral("CONFIRMED")));
        line(QStringLiteral("TRANSP:OPAQUE"));
        if (method != Method::Cancel && e.alarmMinutes > 0) {
            line(QStringLiteral("BEGIN:VALARM"));
            line(QStringLiteral("ACTION:DISPLAY"));
            line(QStringLiteral("TRIGGER;RELATED=START:-PT%1M").arg(e.alarmMinutes));
            line(QStringLiteral("DESCRIPTION:") + escapeText(e.summary));
            line(QStringLiteral("END:VALARM"));
        }
        line(QStringLiteral("END:VEVENT"));
    }
    line(QStringLiteral("END:VCALENDAR"));
    return out;
}

}  // namespace vlm::ical

namespace vlm::mail {

namespace {

bool plainAscii(const QByteArray &b)
{
    for (const char c : b)
        if (static_cast<unsigned char>(c) > 126 ||
            (static_cast<unsigned char>(c) < 32 && c != '\r' && c != '\n' && c != '\t'))
            return false;
    return true;
}

// Every line of a text, CR LF ended: the lines of `corpo` as the plain message has them.
QByteArray bodyLines(const QStringList &corpo)
{
    QString joined;
    for (const QString &l : corpo) joined += l + QLatin1Char('\n');
    joined.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    joined.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray out = joined.toUtf8();
    out.replace("\n", "\r\n");
    return out;
}

// A header value on one line, as an encoded word (RFC 2047) when it is not plain ASCII.
QByteArray headerText(const QString &s)
{
    QString v = s;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray utf8 = v.toUtf8();
    if (plainAscii(utf8)) return utf8;
    // Encoded words of at most 75 characters, cut between characters.
    QByteArray out;
    qsizetype pos = 0;
    while (pos < utf8.size()) {
        qsizetype end = qMin(pos + 45, utf8.size());
        while (end < utf8.size() && end > pos && (static_cast<unsigned char>(utf8.at(end)) & 0xC0) == 0x80) --end;
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(pos, end - pos).toBase64() + "?=";
        pos = end;
    }
    return out;
}

QByteArray base64Lines(const QByteArray &b)
{
    const QByteArray all = b.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < all.size(); i += 76) out += all.mid(i, 76) + "\r\n";
    return out;
}

}  // namespace

QByteArray quotedPrintable(const QByteArray &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    qsizetype col = 0;
    auto put = [&](const QByteArray &piece) {
        // A soft break keeps every line at 76 characters at most, "=" included.
        if (col + piece.size() > 75) {
            out += "=\r\n";
            col = 0;
        }
        out += piece;
        col += piece.size();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text.at(i));
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') {
            out += "\r\n";
            col = 0;
            ++i;
            continue;
        }
        const bool lineEnd = i + 1 == text.size() || text.at(i + 1) == '\r';
        const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEnd);
        if (literal) put(QByteArray(1, static_cast<char>(c)));
        else put(QByteArray{"=", 1} + hex[c >> 4] + hex[c & 15]);
    }
    return out;
}

Message composeInvitation(const QString &dest, const QString &oggetto, const QStringList &corpo,
                          const QString &ccn, const QByteArray &calendar, ical::Method method)
{
    Message m = recipients(dest, ccn);

    const QByteArray text = bodyLines(corpo);
    const bool textAscii = plainAscii(text);
    const bool calAscii = plainAscii(calendar);
    const QByteArray textBody = textAscii ? text : quotedPrintable(text);
    const QByteArray calBody = calAscii ? calendar : base64Lines(calendar);

    // A boundary that neither part holds: the hash of both, counted on until it is absent.
    const QByteArray seed = QCryptographicHash::hash(textBody + calBody, QCryptographicHash::Sha1).toHex();
    QByteArray boundary;
    for (int n = 0;; ++n) {
        boundary = "=_vlm_" + seed + (n ? "_" + QByteArray::number(n) : QByteArray());
        if (!textBody.contains(boundary) && !calBody.contains(boundary)) break;
    }
    const QByteArray method8 = ical::methodName(method).toLatin1();

    QByteArray &o = m.text;
    o += "To:" + m.to.join(QLatin1Char(';')).toUtf8() + "\r\n";
    if (!m.bcc.isEmpty()) o += "Bcc:" + m.bcc.join(QLatin1Char(';')).toUtf8() + "\r\n";
    o += "Subject:" + headerText(oggetto) + "\r\n";
    o += "MIME-Version: 1.0\r\n";
    o += "Content-Type: multipart/alternative; boundary=\"" + boundary + "\"\r\n";
    o += "\r\n";
    o += "--" + boundary + "\r\n";
    o += "Content-Type: text/plain; charset=UTF-8\r\n";
    o += QByteArray("Content-Transfer-Encoding: ") + (textAscii ? "7bit" : "quoted-printable") + "\r\n";
    o += "\r\n";
    o += textBody;
    o += "\r\n--" + boundary + "\r\n";
    o += "Content-Type: text/calendar; method=" + method8 + "; charset=UTF-8\r\n";
    o += QByteArray("Content-Transfer-Encoding: ") + (calAscii ? "7bit" : "base64") + "\r\n";
    o += "\r\n";
    o += calBody;
    o += "\r\n--" + boundary + "--\r\n";
    return m;
}

}  // namespace vlm::mail
