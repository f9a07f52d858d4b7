// The calendar invitation: any text a window may hand over as the event's summary, place,
// description or the person's name and address, inside the calendar and the mail around it.
#include "FuzzInput.h"
#include "core/ICalendar.h"

namespace {

// The content lines of a calendar: physical lines unfolded.
QList<QByteArray> unfolded(const QByteArray &cal)
{
    QList<QByteArray> out;
    for (const QByteArray &l : cal.split('\n')) {
        if (l.isEmpty()) continue;
        const QByteArray line = l.chopped(1);  // the CR
        if (line.startsWith(' ') && !out.isEmpty()) out.last() += line.mid(1);
        else out << line;
    }
    return out;
}

QString unescape(const QByteArray &v)
{
    const QString s = QString::fromUtf8(v);
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            ++i;
            out += s[i] == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : s[i];
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList t = fuzz::texts(data, size, 7);
    using namespace vlm;
    ical::Event e;
    e.uid = ical::uid(QStringLiteral("servizio"), qint64(size), 7, t[4]);
    e.summary = t[0];
    e.location = t[1];
    e.description = t[2];
    e.attendeeName = t[3];
    e.organizer = t[4];
    e.attendee = t[5];
    e.stamp = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    const int minutes = size ? data[0] * 97 + (size > 1 ? data[1] : 0) * 3 : 0;
    e.start = ical::romeToUtc(QDate(2025, 10, 20).addDays(minutes / 1440), QTime(0, 0).addSecs((minutes % 1440) * 60));
    e.end = e.start.addSecs(3600);

    for (const ical::Method m : {ical::Method::Request, ical::Method::Cancel, ical::Method::Publish}) {
        const QByteArray cal = ical::calendar(m, {e});
        // CR LF line ends only; no physical line over 75 octets or holding part of a character.
        if (!cal.endsWith("\r\n") || cal.count('\r') != cal.count('\n')) __builtin_trap();
        for (const QByteArray &l : cal.split('\n')) {
            const QByteArray line = l.endsWith('\r') ? l.chopped(1) : l;
            if (line.size() > 75 || QString::fromUtf8(line).toUtf8() != line) __builtin_trap();
        }
        // No text becomes a line or a component of its own, and the summary comes back whole.
        int begins = 0, summaries = 0;
        for (const QByteArray &line : unfolded(cal)) {
            if (line.startsWith("BEGIN:")) ++begins;
            if (line.startsWith("SUMMARY:")) {
                ++summaries;
                QString lines = e.summary;
                lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                QString want;
                for (const QChar c : lines)
                    if (c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t')) want += c;
                want.remove(QChar(0x7f));
                if (unescape(line.mid(8)) != want) __builtin_trap();
            }
        }
        if (begins != (m == ical::Method::Cancel ? 5 : 6) || summaries != 1) __builtin_trap();

        // The mail around it: the boundary opens the two parts and closes the whole, and
        // nothing else in the message is a boundary line.
        const mail::Message msg = mail::composeInvitation(t[5], t[6], t.mid(7), QString(), cal, m);
        const qsizetype b = msg.text.indexOf("boundary=\"");
        if (b < 0) __builtin_trap();
        const QByteArray boundary = "--" + msg.text.mid(b + 10, msg.text.indexOf('"', b + 10) - b - 10);
        int opens = 0, closes = 0;
        for (const QByteArray &l : msg.text.split('\n')) {
            const QByteArray line = l.endsWith('\r') ? l.chopped(1) : l;
            if (line == boundary) ++opens;
            else if (line == boundary + "--") ++closes;
            else if (line.startsWith(boundary)) __builtin_trap();
        }
        if (opens != 2 || closes != 1) __builtin_trap();
    }
    return 0;
}
