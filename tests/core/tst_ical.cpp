// Calendar invitations: the calendar text and the mail that carries it, read back by real
// parsers (Python's icalendar and email, through tests/core/ical_read.py).
#include "core/ICalendar.h"
#include "support/MailCapture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace vlm;

namespace {

// Organizer mailbox of the test events. The expected uids carry its domain in lower case after the
// @, as in servizio-1234-57@pa-valdrena.it.
const QString kMailbox = QStringLiteral("volontari@pa-valdrena.it");
// The invitee. It is the attendee of the event and the only To address the invitation tests
// expect; the readers return it as mailto: plus this text.
const QString kPerson = QStringLiteral("niccolo.dellacqua@example.org");

// Builds an exact UTC instant. The tests use it for DTSTAMP, which the reader returns with a
// trailing Z, as in 2025-06-01T10:00:00Z.
QDateTime utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// The note of the booking: accents, the characters that are escaped, far beyond 75 octets.
const QString kNote = QStringLiteral(
    "Nota: paziente in carrozzina; chiamare il figlio (Niccolò) prima dell'arrivo, è già "
    "avvisato. Percorso C:\\ingresso Nord, città alta – piano 3°, stanza 12");

// Body lines of the plain text part. Joined with '\n', the same lines also form the event
// description. The last element is a single blank, so the expected plain text ends in " \n" once
// the final newline is added.
QStringList bookingLines()
{
    return {QStringLiteral("Gentile Volontario con la presente ti comunico che ti e' stato assegnato il servizio 1234"),
            QStringLiteral("Sei stato nominato autista di questa missione"),
            QStringLiteral("La missione inizia il giorno 10/06/2025 Alle ore 08:30"),
            QStringLiteral("Il paziente:Dell'Acqua deve essere portato Ospedale San Martino Alle ore 09:15 per Visita"),
            kNote,
            QStringLiteral(" ")};
}

// The base event that each test copies and then alters. 08:30 in Rome on 10 June 2025 falls in
// summer time (UTC+2), so it starts at 06:30Z. Two hours later it ends at 08:30Z, which is 10:30
// on the wall clock.
ical::Event booking()
{
    ical::Event e;
    // Kind, the numbers 1234 and 57, and the mailbox give the uid servizio-1234-57@pa-valdrena.it
    // that the read-back test expects.
    e.uid = ical::uid(QStringLiteral("servizio"), 1234, 57, kMailbox);
    e.sequence = 0;
    e.stamp = utc(2025, 6, 1, 10, 0);
    e.start = ical::romeToUtc(QDate(2025, 6, 10), QTime(8, 30));
    e.end = e.start.addSecs(2 * 3600);
    e.summary = QStringLiteral("Servizio n. 1234 - autista");
    e.location = QStringLiteral("Via Roma 1, Valdrena; Ospedale San Martino");
    e.description = bookingLines().join(QLatin1Char('\n'));
    e.organizer = kMailbox;
    e.attendee = kPerson;
    e.attendeeName = QStringLiteral("Niccolò Dell'Acqua");
    return e;
}

// What ical_read.py found in `bytes`, read as `mode` ("ics" or "mail").
QJsonObject readBack(const QByteArray &bytes, const QString &mode)
{
    // The folder and the input file are removed when the function returns. waitForFinished blocks,
    // so this happens only after the reader has ended.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.bin"));
    QFile f(path);
    // If the bytes cannot be written, an empty object is returned. Callers report that as "the
    // reader did not run".
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
    f.close();
    // Debian's interpreter is the one the icalendar package is installed for.
    QString python = QStringLiteral("/usr/bin/python3");
    // When the fixed interpreter path is missing, python3 is looked up on PATH instead.
    if (!QFile::exists(python)) python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QProcess p;
    // VLM_SOURCE_DIR is a string literal pasted before the script path at compile time, so the
    // script is found wherever the test runs from.
    p.start(python, {QStringLiteral(VLM_SOURCE_DIR "/tests/core/ical_read.py"), mode, path});
    // A timeout after 60 s, a crash or a nonzero exit code each log the script's stderr and yield
    // an empty object.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << "ical_read.py:" << p.readAllStandardError();
        return {};
    }
    // The script's stdout must be one JSON object. Anything else parses to an empty object, which
    // callers treat as a failed run.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The one calendar part of an invitation mail, after the checks every invitation must pass.
QJsonObject calendarOfMail(const QJsonObject &mail, const QString &method, const QString &text)
{
    // QCOMPARE and QVERIFY return from the enclosing function on failure, and that is only allowed
    // in a void function. The lambda gives them one, so this function can still return a value.
    // Callers must check QTest::currentTestFailed() afterwards.
    [&] {
        QCOMPARE(mail.value(QStringLiteral("mimeVersion")).toString(), QStringLiteral("1.0"));
        QCOMPARE(mail.value(QStringLiteral("contentType")).toString(), QStringLiteral("multipart/alternative"));
        QCOMPARE(mail.value(QStringLiteral("defects")).toInt(), 0);
        const QJsonArray parts = mail.value(QStringLiteral("parts")).toArray();
        // The mail must have exactly two parts: plain text first and the calendar second. The
        // return statement reads index 1.
        QCOMPARE(parts.size(), 2);
        const QJsonObject plain = parts.at(0).toObject(), cal = parts.at(1).toObject();
        QCOMPARE(plain.value(QStringLiteral("contentType")).toString(), QStringLiteral("text/plain"));
        QCOMPARE(plain.value(QStringLiteral("charset")).toString().toUpper(), QStringLiteral("UTF-8"));
        // CRLF is turned back into '\n' so that the text matches the expectation, which the
        // callers build with '\n'.
        QCOMPARE(plain.value(QStringLiteral("text")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")), text);
        QCOMPARE(cal.value(QStringLiteral("contentType")).toString(), QStringLiteral("text/calendar"));
        QCOMPARE(cal.value(QStringLiteral("method")).toString(), method);
        QCOMPARE(cal.value(QStringLiteral("charset")).toString().toUpper(), QStringLiteral("UTF-8"));
        // The defect counts of both parts are added, so the total must be zero.
        QCOMPARE(plain.value(QStringLiteral("defects")).toInt() + cal.value(QStringLiteral("defects")).toInt(), 0);
    }();
    // The calendar of the second part is returned even when a check above failed. This is why
    // callers stop on QTest::currentTestFailed().
    return mail.value(QStringLiteral("parts")).toArray().at(1).toObject().value(QStringLiteral("calendar")).toObject();
}

// The checks every calendar passes: its lines as the RFC wants them, the zone it uses.
void checkCalendarShape(const QJsonObject &cal, const QString &method, int events)
{
    // "raw" holds counts taken from the calendar bytes themselves, before any parsing.
    const QJsonObject raw = cal.value(QStringLiteral("raw")).toObject();
    QVERIFY(raw.value(QStringLiteral("endsWithCrlf")).toBool());
    QCOMPARE(raw.value(QStringLiteral("bareLineEnds")).toInt(), 0);
    // No physical line may be longer than 75 octets, the folding limit the folding test also
    // checks.
    QVERIFY(raw.value(QStringLiteral("longestLine")).toInt() <= 75);
    QCOMPARE(raw.value(QStringLiteral("linesNotUtf8")).toInt(), 0);
    QCOMPARE(cal.value(QStringLiteral("version")).toString(), QStringLiteral("2.0"));
    QVERIFY(!cal.value(QStringLiteral("prodid")).toString().isEmpty());
    QCOMPARE(cal.value(QStringLiteral("method")).toString(), method);
    // The array must be exactly ["Europe/Rome"], one zone and nothing else.
    QCOMPARE(cal.value(QStringLiteral("timezones")).toArray(), QJsonArray{QStringLiteral("Europe/Rome")});
    QCOMPARE(cal.value(QStringLiteral("events")).toArray().size(), events);
}

// A time read back the three ways (icalendar, the file's VTIMEZONE, the zone database).
void checkTime(const QJsonObject &t, const QString &expectedUtc, const QString &wall)
{
    // The same instant must come out of icalendar, the file's own VTIMEZONE and the zone database;
    // any disagreement fails.
    QCOMPARE(t.value(QStringLiteral("icalendar")).toString(), expectedUtc);
    QCOMPARE(t.value(QStringLiteral("vtimezone")).toString(), expectedUtc);
    QCOMPARE(t.value(QStringLiteral("zoneinfo")).toString(), expectedUtc);
    QCOMPARE(t.value(QStringLiteral("wall")).toString(), wall);
    // An empty wall time means the value was written in UTC, so no TZID is expected either.
    QCOMPARE(t.value(QStringLiteral("tzid")).toString(), wall.isEmpty() ? QString() : QStringLiteral("Europe/Rome"));
}

// Builds a calendar holding only e, wraps it in an invitation to kPerson with a fixed subject and
// no further recipient, and reads the composed mail back.
QJsonObject mailed(const ical::Event &e, ical::Method m, const QStringList &lines)
{
    const QByteArray cal = ical::calendar(m, {e});
    const mail::Message msg = mail::composeInvitation(kPerson, QStringLiteral("Assegnazione Servizio 1234 – Niccolò"),
                                                      lines, QString(), cal, m);
    return readBack(msg.text, QStringLiteral("mail"));
}

}  // namespace

class TstIcal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bookingInvitationReadBack();
    void timeChangedThenCancelled();
    void clockChangeInstants_data();
    void clockChangeInstants();
    void publishFileWithThreeEvents();
    void foldingKeepsCharactersWhole_data();
    void foldingKeepsCharactersWhole();
    void uidFromTheMailboxDomain();
    void invitationGoesToTheClientAsComposed();
    void endNotAfterStartLeftOut();
};

// Checks one REQUEST invitation field by field: the headers, the mail structure, the calendar
// shape and each event property.
void TstIcal::bookingInvitationReadBack()
{
    const ical::Event e = booking();
    const QJsonObject mail = mailed(e, ical::Method::Request, bookingLines());
    QVERIFY2(!mail.isEmpty(), "the reader did not run");
    QCOMPARE(mail.value(QStringLiteral("subject")).toString(), QStringLiteral("Assegnazione Servizio 1234 – Niccolò"));
    QCOMPARE(mail.value(QStringLiteral("to")).toString(), kPerson);
    // The expected plain text is the body lines joined with '\n' plus one final '\n'.
    const QJsonObject cal = calendarOfMail(mail, QStringLiteral("REQUEST"), bookingLines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // Stops here if calendarOfMail failed, because the calendar object it returned may lack the
    // parts checked below.
    if (QTest::currentTestFailed()) return;
    checkCalendarShape(cal, QStringLiteral("REQUEST"), 1);
    if (QTest::currentTestFailed()) return;
    const QJsonObject ev = cal.value(QStringLiteral("events")).toArray().at(0).toObject();
    QCOMPARE(ev.value(QStringLiteral("uid")).toString(), QStringLiteral("servizio-1234-57@pa-valdrena.it"));
    QCOMPARE(ev.value(QStringLiteral("sequence")).toInt(), 0);
    QCOMPARE(ev.value(QStringLiteral("status")).toString(), QStringLiteral("CONFIRMED"));
    QCOMPARE(ev.value(QStringLiteral("summary")).toString(), e.summary);
    QCOMPARE(ev.value(QStringLiteral("location")).toString(), e.location);
    // The long note, with its escaped characters, comes back whole from the folded lines.
    QCOMPARE(ev.value(QStringLiteral("description")).toString(), e.description);
    QVERIFY(ev.value(QStringLiteral("description")).toString().contains(kNote));
    // The organizer and the attendee come back as mailto: URIs of the plain addresses.
    QCOMPARE(ev.value(QStringLiteral("organizer")).toString(), QStringLiteral("mailto:") + kMailbox);
    QCOMPARE(ev.value(QStringLiteral("attendee")).toString(), QStringLiteral("mailto:") + kPerson);
    QCOMPARE(ev.value(QStringLiteral("attendeeName")).toString(), e.attendeeName);
    QCOMPARE(ev.value(QStringLiteral("dtstamp")).toString(), QStringLiteral("2025-06-01T10:00:00Z"));
    QVERIFY(ev.value(QStringLiteral("dtstampIsUtc")).toBool());
    // 08:30 Rome time in June is UTC+2, which gives 06:30Z. The wall time keeps 08:30 under the
    // Europe/Rome TZID.
    checkTime(ev.value(QStringLiteral("start")).toObject(), QStringLiteral("2025-06-10T06:30:00Z"), QStringLiteral("2025-06-10T08:30:00"));
    checkTime(ev.value(QStringLiteral("end")).toObject(), QStringLiteral("2025-06-10T08:30:00Z"), QStringLiteral("2025-06-10T10:30:00"));
    // Exactly one DISPLAY alarm, set 60 minutes before the start.
    QCOMPARE(ev.value(QStringLiteral("alarms")).toArray(),
             (QJsonArray{QJsonObject{{QStringLiteral("action"), QStringLiteral("DISPLAY")}, {QStringLiteral("minutesBefore"), 60}}}));
}

// The same booking sent three times: booked, moved to another day, the person taken off.
void TstIcal::timeChangedThenCancelled()
{
    // e is changed in place, so the cancellation carries the moved times and the same uid.
    ical::Event e = booking();
    const QJsonObject first = mailed(e, ical::Method::Request, bookingLines());
    e.sequence = 1;
    e.stamp = utc(2025, 6, 2, 9, 0);
    // 15:00 in Rome on 11 June is 13:00Z. Ninety minutes later is 14:30Z, which is 16:30 on the
    // wall clock.
    e.start = ical::romeToUtc(QDate(2025, 6, 11), QTime(15, 0));
    e.end = e.start.addSecs(90 * 60);
    const QJsonObject moved = mailed(e, ical::Method::Request, bookingLines());
    e.sequence = 2;
    e.stamp = utc(2025, 6, 3, 9, 0);
    // Only the body text differs from the requests; the calendar keeps the event and raises the
    // sequence to 2.
    const QJsonObject cancelled = mailed(e, ical::Method::Cancel, {QStringLiteral("Il servizio 1234 non ti e' piu' assegnato")});

    QJsonObject ev[3];
    // Pointers and parallel arrays let one loop check all three mails with the method each should
    // carry.
    const QJsonObject *mails[3] = {&first, &moved, &cancelled};
    const char *methods[3] = {"REQUEST", "REQUEST", "CANCEL"};
    // A failing check in this loop returns from the test at once, so the later loops only see
    // mails that passed.
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(!mails[i]->isEmpty(), "the reader did not run");
        const QJsonArray parts = mails[i]->value(QStringLiteral("parts")).toArray();
        QCOMPARE(parts.at(1).toObject().value(QStringLiteral("method")).toString(), QString::fromLatin1(methods[i]));
        const QJsonObject cal = parts.at(1).toObject().value(QStringLiteral("calendar")).toObject();
        checkCalendarShape(cal, QString::fromLatin1(methods[i]), 1);
        ev[i] = cal.value(QStringLiteral("events")).toArray().at(0).toObject();
    }
    for (int i = 1; i < 3; ++i) {
        QCOMPARE(ev[i].value(QStringLiteral("uid")).toString(), ev[0].value(QStringLiteral("uid")).toString());
        // The sequence must rise strictly, from 0 to 1 to 2, and the uid must stay the same.
        // Together these mark each mail as an update of the first.
        QVERIFY(ev[i].value(QStringLiteral("sequence")).toInt() > ev[i - 1].value(QStringLiteral("sequence")).toInt());
    }
    checkTime(ev[1].value(QStringLiteral("start")).toObject(), QStringLiteral("2025-06-11T13:00:00Z"), QStringLiteral("2025-06-11T15:00:00"));
    checkTime(ev[1].value(QStringLiteral("end")).toObject(), QStringLiteral("2025-06-11T14:30:00Z"), QStringLiteral("2025-06-11T16:30:00"));
    QCOMPARE(ev[1].value(QStringLiteral("status")).toString(), QStringLiteral("CONFIRMED"));
    QCOMPARE(ev[2].value(QStringLiteral("status")).toString(), QStringLiteral("CANCELLED"));
    QCOMPARE(ev[2].value(QStringLiteral("attendee")).toString(), QStringLiteral("mailto:") + kPerson);
    // The cancelled event carries no alarm.
    QCOMPARE(ev[2].value(QStringLiteral("alarms")).toArray().size(), 0);
    QCOMPARE(ev[2].value(QStringLiteral("dtstamp")).toString(), QStringLiteral("2025-06-03T09:00:00Z"));
}

// Services around the autumn change of 26 October 2025 (03:00 CEST becomes 02:00 CET) and
// the spring one of 30 March 2025. A start in Rome's clock, as the editor has it, and a
// duration; the UTC instants are those Python's zone database gives for the same clock.
void TstIcal::clockChangeInstants_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("startUtc");
    QTest::addColumn<QString>("endUtc");
    QTest::addColumn<QString>("startWall");  // empty: written in UTC
    QTest::addColumn<QString>("endWall");

    const QDate autumn(2025, 10, 26);
    // 00:15 CEST is UTC+2, giving 22:15Z on the day before. Ninety minutes later is 23:45Z, which
    // is 01:45 on the wall clock and still before the change.
    QTest::newRow("summer time, ends before the change") << autumn << QTime(0, 15) << 90
        << "2025-10-25T22:15:00Z" << "2025-10-25T23:45:00Z" << "2025-10-26T00:15:00" << "2025-10-26T01:45:00";
    // 01:30 CEST is 23:30Z. Three hours later is 02:30Z, which falls after the change, in CET
    // (UTC+1), and reads 03:30 on the wall clock.
    QTest::newRow("starts before, ends after the change") << autumn << QTime(1, 30) << 180
        << "2025-10-25T23:30:00Z" << "2025-10-26T02:30:00Z" << "2025-10-26T01:30:00" << "2025-10-26T03:30:00";
    // The hour that happens twice is written in UTC, both passes.
    QTest::newRow("starts in the repeated hour, first pass") << autumn << QTime(2, 30) << 60
        << "2025-10-26T00:30:00Z" << "2025-10-26T01:30:00Z" << "" << "";
    // The start at 01:00 is unambiguous and keeps its wall time. The end at 00:30Z reads 02:30
    // CEST, inside the repeated hour, so only the end is written in UTC.
    QTest::newRow("ends in the repeated hour, first pass") << autumn << QTime(1, 0) << 90
        << "2025-10-25T23:00:00Z" << "2025-10-26T00:30:00Z" << "2025-10-26T01:00:00" << "";
    // 03:30 CET is 02:30Z, one hour behind UTC once the change is past.
    QTest::newRow("starts after the change") << autumn << QTime(3, 30) << 60
        << "2025-10-26T02:30:00Z" << "2025-10-26T03:30:00Z" << "2025-10-26T03:30:00" << "2025-10-26T04:30:00";
    // The day after the change, 02:30 is ordinary CET, which is 01:30Z.
    QTest::newRow("winter time, the day after") << autumn.addDays(1) << QTime(2, 30) << 60
        << "2025-10-27T01:30:00Z" << "2025-10-27T02:30:00Z" << "2025-10-27T02:30:00" << "2025-10-27T03:30:00";
    // 01:30 CET is 00:30Z. One hour later, 01:30Z, reads 03:30 CEST because the wall clock skips
    // from 02:00 to 03:00.
    QTest::newRow("spring, across the change") << QDate(2025, 3, 30) << QTime(1, 30) << 60
        << "2025-03-30T00:30:00Z" << "2025-03-30T01:30:00Z" << "2025-03-30T01:30:00" << "2025-03-30T03:30:00";
}

void TstIcal::clockChangeInstants()
{
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    QFETCH(int, minutes);
    QFETCH(QString, startUtc);
    QFETCH(QString, endUtc);
    QFETCH(QString, startWall);
    QFETCH(QString, endWall);

    ical::Event e = booking();
    // A short ASCII description, so nothing in this event needs escaping or folding.
    e.description = QStringLiteral("Servizio notturno");
    e.start = ical::romeToUtc(day, time);
    e.end = e.start.addSecs(minutes * 60);
    // The only body line is plain ASCII, so the text part can go as 7bit.
    const QStringList lines{QStringLiteral("La missione inizia il giorno ") + day.toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral(" Alle ore ") + time.toString(QStringLiteral("hh:mm"))};
    const QJsonObject mail = mailed(e, ical::Method::Request, lines);
    QVERIFY2(!mail.isEmpty(), "the reader did not run");
    // A plain ASCII text goes as it is (7bit); the accented one of the booking went encoded.
    QCOMPARE(mail.value(QStringLiteral("parts")).toArray().at(0).toObject().value(QStringLiteral("encoding")).toString(),
             QStringLiteral("7bit"));
    const QJsonObject cal = calendarOfMail(mail, QStringLiteral("REQUEST"), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // Stops if the mail checks failed, since the calendar object may then be incomplete.
    if (QTest::currentTestFailed()) return;
    const QJsonObject ev = cal.value(QStringLiteral("events")).toArray().at(0).toObject();
    checkTime(ev.value(QStringLiteral("start")).toObject(), startUtc, startWall);
    checkTime(ev.value(QStringLiteral("end")).toObject(), endUtc, endWall);
}

void TstIcal::publishFileWithThreeEvents()
{
    QList<ical::Event> events;
    const char *kinds[3] = {"servizio", "turno", "evento"};
    for (int i = 0; i < 3; ++i) {
        ical::Event e = booking();
        e.uid = ical::uid(QString::fromLatin1(kinds[i]), 100 + i, 57, kMailbox);
        e.sequence = i;
        e.summary = QStringLiteral("Impegno %1, più avanti").arg(i + 1);
        // 20:00 in Rome in December is CET (UTC+1), which gives 19:00Z. Four hours later is
        // 23:00Z, which reads 00:00 on the next day.
        e.start = ical::romeToUtc(QDate(2025, 12, 1 + i), QTime(20, 0));
        e.end = e.start.addSecs(4 * 3600);  // past midnight: the end is on the next day
        events << e;
    }
    // A PUBLISH calendar is read as a bare .ics file, with no mail around it.
    const QJsonObject cal = readBack(ical::calendar(ical::Method::Publish, events), QStringLiteral("ics"));
    QVERIFY2(!cal.isEmpty(), "the reader did not run");
    checkCalendarShape(cal, QStringLiteral("PUBLISH"), 3);
    const QJsonArray evs = cal.value(QStringLiteral("events")).toArray();
    for (int i = 0; i < 3; ++i) {
        const QJsonObject ev = evs.at(i).toObject();
        QCOMPARE(ev.value(QStringLiteral("uid")).toString(), events[i].uid);
        QCOMPARE(ev.value(QStringLiteral("sequence")).toInt(), i);
        QCOMPARE(ev.value(QStringLiteral("summary")).toString(), events[i].summary);
        QCOMPARE(ev.value(QStringLiteral("organizer")).toString(), QStringLiteral("mailto:") + kMailbox);
        // booking() sets an attendee, yet a published event is expected to come back without one.
        QCOMPARE(ev.value(QStringLiteral("attendee")).toString(), QString());
        // The day is padded to two digits with zeros, so i = 0 gives 2025-12-01 and next gives
        // 2025-12-02.
        const QString d = QStringLiteral("2025-12-%1").arg(1 + i, 2, 10, QLatin1Char('0'));
        const QString next = QStringLiteral("2025-12-%1").arg(2 + i, 2, 10, QLatin1Char('0'));
        checkTime(ev.value(QStringLiteral("start")).toObject(), d + QStringLiteral("T19:00:00Z"), d + QStringLiteral("T20:00:00"));
        checkTime(ev.value(QStringLiteral("end")).toObject(), d + QStringLiteral("T23:00:00Z"), next + QStringLiteral("T00:00:00"));
    }
    // A set of size 3 means no two read-back uids are equal.
    QCOMPARE(QSet<QString>({evs.at(0)[QStringLiteral("uid")].toString(), evs.at(1)[QStringLiteral("uid")].toString(),
                            evs.at(2)[QStringLiteral("uid")].toString()}).size(), 3);
}

// A line of every length around the fold, with characters of two, three and four octets
// lying across the 75th octet: every physical line stays within 75 octets, holds whole
// characters, and the unfolded line is the original.
void TstIcal::foldingKeepsCharactersWhole_data()
{
    QTest::addColumn<QString>("line");
    // Three characters that take 2, 3 and 4 UTF-8 octets, as the row names report.
    const QString wide[3] = {QStringLiteral("è"), QStringLiteral("€"), QString::fromUtf8("\xF0\x9F\x9A\x91")};
    // "DESCRIPTION:" is padded with x up to pad characters, so the first wide character starts at
    // octet pad + 1. With pad 74 and a 3-octet character, it spans octets 75 to 77, across the
    // limit.
    for (const QString &w : wide)
        for (int pad = 70; pad <= 76; ++pad)
            QTest::addRow("%d-octet character after %d", int(w.toUtf8().size()), pad)
                << QStringLiteral("DESCRIPTION:").leftJustified(pad, QLatin1Char('x')) + w.repeated(60);
    // A line of exactly 75 octets must stay a single line.
    QTest::newRow("exactly 75") << QString(75, QLatin1Char('a'));
    QTest::newRow("short") << QStringLiteral("SUMMARY:x");
}

void TstIcal::foldingKeepsCharactersWhole()
{
    QFETCH(QString, line);
    // foldLine takes the UTF-8 bytes of one logical line and returns it folded, ending in CRLF.
    const QByteArray folded = ical::foldLine(line.toUtf8());
    QVERIFY(folded.endsWith("\r\n"));
    // After dropping the final CRLF, splitting on LF leaves every physical line except the last
    // with a trailing CR.
    const QList<QByteArray> physical = folded.chopped(2).split('\n');
    QByteArray unfolded;
    for (qsizetype i = 0; i < physical.size(); ++i) {
        QByteArray p = physical[i];
        if (i + 1 < physical.size()) {
            QVERIFY(p.endsWith('\r'));
            p.chop(1);
        }
        QVERIFY2(p.size() <= 75, p.constData());
        // Decoding and re-encoding gives back the same bytes only when the line holds no partial
        // UTF-8 sequence.
        QCOMPARE(QString::fromUtf8(p).toUtf8(), p);  // whole characters only
        if (i > 0) {
            // Each continuation line starts with one space, which unfolding removes.
            QVERIFY(p.startsWith(' '));
            p.remove(0, 1);
        }
        unfolded += p;
    }
    QCOMPARE(QString::fromUtf8(unfolded), line);
    // Exactly one physical line if and only if the input fits in 75 octets.
    QCOMPARE(physical.size() == 1, line.toUtf8().size() <= 75);
}

void TstIcal::uidFromTheMailboxDomain()
{
    // The mailbox is trimmed and its domain lower-cased: " Volontari@PA-Valdrena.it " gives
    // pa-valdrena.it.
    QCOMPARE(ical::uid(QStringLiteral("servizio"), 12, 7, QStringLiteral(" Volontari@PA-Valdrena.it ")),
             QStringLiteral("servizio-12-7@pa-valdrena.it"));
    // No usable mailbox: still one stable uid, in a domain that is nobody's.
    QCOMPARE(ical::uid(QStringLiteral("evento"), 3, 9, QString()), QStringLiteral("evento-3-9@valdrena.invalid"));
    // A text holding two addresses is not a usable mailbox either, so the fallback domain is used.
    QCOMPARE(ical::uid(QStringLiteral("evento"), 3, 9, QStringLiteral("a@b.it; c@d.it")),
             QStringLiteral("evento-3-9@valdrena.invalid"));
    // Backslash, ';' and ',' each gain a backslash. CRLF, a lone LF and a lone CR each become the
    // two characters \n.
    QCOMPARE(ical::escapeText(QStringLiteral("a\\b;c,d\r\ne\nf\rg")), QStringLiteral("a\\\\b\\;c\\,d\\ne\\nf\\ng"));
}

// The invitation is handed to the mail client like every mail (-t, recipients from the
// header lines only), byte for byte as composed.
void TstIcal::invitationGoesToTheClientAsComposed()
{
    const QByteArray cal = ical::calendar(ical::Method::Request, {booking()});
    const QString boss = QStringLiteral("capo@pa-valdrena.it");
    // The second piece is not an address: it is kept out of the recipients and listed in refused.
    const mail::Message refusing = mail::composeInvitation(kPerson + QStringLiteral("; non un indirizzo"), QStringLiteral("S"),
                                                           bookingLines(), QString(), cal, ical::Method::Request);
    QCOMPARE(refusing.to, QStringList{kPerson});
    QCOMPARE(refusing.refused, QStringList{QStringLiteral("non un indirizzo")});

    vlmtest::MailCapture cap;
    const mail::Message m = mail::composeInvitation(kPerson, QStringLiteral("Assegnazione Servizio 1234"), bookingLines(),
                                                    boss, cal, ical::Method::Request);
    // MailCapture records what the mail client receives for this message: its standard input, its
    // arguments and the recipients it reads.
    InviaMessaggio(m, QStringLiteral("Assegnazione Servizio 1234"));
    const QList<vlmtest::CapturedMail> mails = cap.waitFor(1);
    QCOMPARE(mails.size(), 1);
    // The client's input is exactly the composed bytes.
    QCOMPARE(mails[0].input, m.text);
    QCOMPARE(mails[0].arguments, (QStringList{QStringLiteral("-C"), cap.configPath(), QStringLiteral("-t")}));
    // Recipients come from the header lines only: To first, then the blind copy.
    QCOMPARE(mails[0].recipients(), (QStringList{kPerson, boss}));
    QCOMPARE(mails[0].commandLineRecipients(), QStringList());
}

// Times typed the wrong way round (an event row ending before it starts) give an event
// without an end, which a reader takes, rather than one it rejects.
void TstIcal::endNotAfterStartLeftOut()
{
    ical::Event e = booking();
    // The end is set one hour before the start.
    e.end = e.start.addSecs(-3600);
    const QJsonObject cal = readBack(ical::calendar(ical::Method::Request, {e}), QStringLiteral("ics"));
    QVERIFY2(!cal.isEmpty(), "the reader did not run");
    const QJsonObject ev = cal.value(QStringLiteral("events")).toArray().at(0).toObject();
    checkTime(ev.value(QStringLiteral("start")).toObject(), QStringLiteral("2025-06-10T06:30:00Z"), QStringLiteral("2025-06-10T08:30:00"));
    // A null end value means the event has no end at all.
    QVERIFY(ev.value(QStringLiteral("end")).isNull());
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TstIcal)
#include "tst_ical.moc"
