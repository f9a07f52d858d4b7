// The resource check: which stored services of the day collide with the service on screen.
#include "platform/Db.h"
#include "services/RisorsaLibera.h"
#include "services/TFoServizio.h"
#include "platform/Controls.h"
#include "platform/MaskEdit.h"
#include "support/Answerer.h"
#include "ServiceFixtures.h"

#include <QtTest>

using vlmtest::TestDb;

// Each private slot is one test. QtTest calls init before every test function and before every
// data row, so each case starts from TestDb::reset(); initTestCase and cleanupTestCase run once
// around the whole run. The checks call vlm::RisorsaLibera and vlm::ScadenzaRisorsa on the "Db3"
// connection, and drive the service window TFoServizio.
class TstRisorsa : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void overlap_data();
    void overlap();
    void editedServiceLeftOutOthersFound();
    void unknownOrEmptyResourceStopsQuietly();
    void dayRangeFindsWhatTheDayTestFound();
    void expiredLicenceOrInspection_data();
    void expiredLicenceOrInspection();
    void expiryWarnedInTheService();
};

// Each row: one stored service (day, start, duration, where the resource sits in it), the
// service on screen (start, duration, whether it is the stored one), and the warning
// expected ("" for none; otherwise the times it names).
void TstRisorsa::overlap_data()
{
    QTest::addColumn<QString>("kind");      // M vehicle, V person
    QTest::addColumn<QString>("place");     // M, A driver, 1, 2, 3 companions
    QTest::addColumn<QString>("day");       // stored service's day
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("dur");
    QTest::addColumn<QString>("newStart");
    QTest::addColumn<QString>("newDur");
    QTest::addColumn<bool>("editingIt");
    QTest::addColumn<QString>("warning");   // "Dalle ... Alle ..." or ""

    // Stored days are written as yyyy-MM-dd, while overlap passes the screen's date as 10/03/2026
    // (dd/MM/yyyy). So d is that same day, and only the row with 2026-03-11 tests another day.
    const QString d = QStringLiteral("2026-03-10");
    // The stored service runs from 08:30 for 01:00, to 09:30. The new start 09:00 lies inside it,
    // so the warning names the stored start with seconds (08:30:00) and its computed end as hh:mm
    // (09:30).
    QTest::newRow("driver: new start inside") << "V" << "A" << d << "08:30" << "01:00" << "09:00" << "01:00" << false
                                              << "Dalle 08:30:00 Alle 09:30";
    // The new service runs from 09:00 for 01:30, so it ends at 10:30, which lies inside the stored
    // 10:00 to 11:00.
    QTest::newRow("new end inside") << "V" << "A" << d << "10:00" << "01:00" << "09:00" << "01:30" << false
                                    << "Dalle 10:00:00 Alle 11:00";
    // The ends touch: a stored 08:00 to 09:00 against a new start of 09:00 still counts, so the
    // bounds are inclusive.
    QTest::newRow("stored ends at new start") << "V" << "A" << d << "08:00" << "01:00" << "09:00" << "00:30" << false
                                              << "Dalle 08:00:00 Alle 09:00";
    // The same inclusive bound on the other side: the new end, 09:00 plus 01:00, is exactly the
    // stored start of 10:00.
    QTest::newRow("stored starts at new end") << "V" << "A" << d << "10:00" << "00:30" << "09:00" << "01:00" << false
                                              << "Dalle 10:00:00 Alle 10:30";
    // The stored 10:00 to 10:30 sits wholly inside the new 09:00 to 12:00. Only the new start and
    // the new end are tested against stored services, and neither falls in 10:00 to 10:30, so
    // nothing is reported.
    QTest::newRow("stored contained: not found") << "V" << "A" << d << "10:00" << "00:30" << "09:00" << "03:00" << false
                                                 << "";
    // The stored 07:00 to 08:00 ends before the new 08:30 start; in the next row, 11:00 to 12:00
    // starts after the new end at 09:00.
    QTest::newRow("before, apart") << "V" << "A" << d << "07:00" << "01:00" << "08:30" << "00:30" << false << "";
    QTest::newRow("after, apart") << "V" << "A" << d << "11:00" << "01:00" << "08:30" << "00:30" << false << "";
    QTest::newRow("other day never") << "V" << "A" << "2026-03-11" << "09:00" << "01:00" << "09:00" << "01:00" << false
                                     << "";
    // The end is summed with a minute carry: 08:45 plus 00:30 gives 09:15, and the new start 09:10
    // falls in 08:45 to 09:15.
    QTest::newRow("stored end past the hour") << "V" << "A" << d << "08:45" << "00:30" << "09:10" << "00:10" << false
                                              << "Dalle 08:45:00 Alle 09:15";
    // Here the new end carries: 08:45 plus 00:30 is 09:15, which is inside the stored 09:10 to
    // 09:30.
    QTest::newRow("new end past the hour") << "V" << "A" << d << "09:10" << "00:20" << "08:45" << "00:30" << false
                                           << "Dalle 09:10:00 Alle 09:30";
    // editingIt passes the stored service's own id as the service on screen, so that service is
    // left out and nothing else collides.
    QTest::newRow("the edited service itself") << "V" << "A" << d << "08:30" << "01:00" << "09:00" << "01:00" << true << "";
    // The person sits only in companion place 1, and the driver place holds the other person. The
    // person is still found, because every crew place is searched.
    QTest::newRow("companion 1 as driver") << "V" << "1" << d << "08:30" << "01:00" << "09:00" << "01:00" << false
                                           << "Dalle 08:30:00 Alle 09:30";
    QTest::newRow("companion 2 as driver") << "V" << "2" << d << "08:30" << "01:00" << "09:00" << "01:00" << false
                                           << "Dalle 08:30:00 Alle 09:30";
    QTest::newRow("companion 3") << "V" << "3" << d << "08:30" << "01:00" << "09:00" << "01:00" << false
                                 << "Dalle 08:30:00 Alle 09:30";
    // For kind M only the vehicle column is searched. The person columns hold other people, so the
    // match can come from AMB 01 alone.
    QTest::newRow("vehicle") << "M" << "M" << d << "08:30" << "01:00" << "09:00" << "01:00" << false
                             << "Dalle 08:30:00 Alle 09:30";
    QTest::newRow("vehicle contained: not found") << "M" << "M" << d << "10:00" << "00:30" << "09:00" << "03:00" << false
                                                  << "";
    // Same start, same length and same id: in the vehicle case the service being edited is skipped
    // too.
    QTest::newRow("vehicle edited itself") << "M" << "M" << d << "08:30" << "01:00" << "08:30" << "01:00" << true << "";
    // "  :  " is the text of an empty time mask. With no start, nothing is searched and no message
    // is raised.
    QTest::newRow("empty departure box") << "V" << "A" << d << "08:30" << "01:00" << "  :  " << "01:00" << false << "";
    // The stored 23:30 plus 01:00 is 24:30, written in the warning as 00:30. The new start at
    // 23:45 still falls inside it on the same day.
    QTest::newRow("end after midnight wraps in the text") << "V" << "A" << d << "23:30" << "01:00" << "23:45" << "00:10"
                                                          << false << "Dalle 23:30:00 Alle 00:30";
}

// Builds one stored service from the row and checks the screen's service against it. Two people
// and two vehicles are made so that every place the row does not name holds a different resource;
// a match can then come only from the place under test. A free resource gives an empty string and
// no box. A busy one gives "No" and exactly one box, whose text names the resource, the stored id
// and the times.
void TstRisorsa::overlap()
{
    QFETCH(QString, kind);
    QFETCH(QString, place);
    QFETCH(QString, day);
    QFETCH(QString, start);
    QFETCH(QString, dur);
    QFETCH(QString, newStart);
    QFETCH(QString, newDur);
    QFETCH(bool, editingIt);
    QFETCH(QString, warning);

    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    const qint64 altro = TestDb::addPerson(QStringLiteral("Verdi Anna"));
    const qint64 amb = TestDb::addVehicle(QStringLiteral("AMB 01"));
    const qint64 amb2 = TestDb::addVehicle(QStringLiteral("AMB 02"));
    svc::Row r;
    r.day = day;
    r.start = start;
    r.dur = dur;
    // The resource in its place, somebody else (another vehicle) in the others.
    r.mezzo = place == QLatin1String("M") ? amb : amb2;
    r.autista = place == QLatin1String("A") ? mario : altro;
    r.v1 = place == QLatin1String("1") ? mario : altro;
    // Companion places 2 and 3 stay at 0 (empty) unless the row puts the person there.
    r.v2 = place == QLatin1String("2") ? mario : 0;
    r.v3 = place == QLatin1String("3") ? mario : 0;
    const qint64 id = svc::addService(r);

    // The Answerer records the message boxes raised while it lives; the test reads their count,
    // caption and text from it.
    vlmtest::Answerer a;
    const QString resource = kind == QLatin1String("M") ? QStringLiteral("AMB 01") : QStringLiteral("Rossi Mario");
    // The fourth field is the id of the service on screen, 0 for a new one. A nonzero id is the
    // stored service that must be left out.
    const QString res = vlm::RisorsaLibera(QStringLiteral("Db3"), kind, resource,
                                           {QStringLiteral("10/03/2026"), newStart, newDur, editingIt ? id : 0});
    if (warning.isEmpty()) {
        QCOMPARE(res, QString());
        QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
    } else {
        QCOMPARE(res, QStringLiteral("No"));
        QCOMPARE(a.messages().size(), 1);
        QCOMPARE(a.messages()[0].caption, QStringLiteral("Risorsa non utilizzabile"));
        QCOMPARE(a.messages()[0].text, QStringLiteral("La Risorsa ") + resource + QStringLiteral(" è utilizzato per il servizio ") +
                                           QString::number(id) + QLatin1Char(' ') + warning);
    }
}

// Both services take their day and time from the Row defaults, except that the second is moved to
// 09:15 for 00:45, ending at 10:00. The screen edits the first at 08:30 for 01:00. The first is
// skipped by its id, and the new end 09:30 falls inside 09:15 to 10:00, so the warning names the
// second.
void TstRisorsa::editedServiceLeftOutOthersFound()
{
    const qint64 amb = TestDb::addVehicle(QStringLiteral("AMB 01"));
    svc::Row r;
    r.mezzo = amb;
    const qint64 edited = svc::addService(r);
    r.start = QStringLiteral("09:15");
    r.dur = QStringLiteral("00:45");
    const qint64 other = svc::addService(r);

    vlmtest::Answerer a;
    // The resource text goes into the warning as it stands, blanks included.
    const QString res = vlm::RisorsaLibera(QStringLiteral("Db3"), QStringLiteral("M"), QStringLiteral("AMB 01 "),
                                           {QStringLiteral("10/03/2026"), QStringLiteral("08:30"), QStringLiteral("01:00"), edited});
    QCOMPARE(res, QStringLiteral("No"));
    QCOMPARE(a.texts(), QStringList{QStringLiteral("La Risorsa AMB 01  è utilizzato per il servizio %1 Dalle 09:15:00 Alle 10:00")
                                        .arg(other)});
}

// When the name matches no resource exactly (after trimming), the call returns an empty string and
// raises no box. The cases are part of a name, an empty name, and a person's name asked for as a
// vehicle.
void TstRisorsa::unknownOrEmptyResourceStopsQuietly()
{
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    svc::Row r;
    r.autista = mario;
    svc::addService(r);
    vlmtest::Answerer a;
    const vlm::ServizioInCorso s{QStringLiteral("10/03/2026"), QStringLiteral("09:00"), QStringLiteral("01:00"), 0};
    QCOMPARE(vlm::RisorsaLibera(QStringLiteral("Db3"), QStringLiteral("V"), QStringLiteral("Rossi"), s), QString());
    QCOMPARE(vlm::RisorsaLibera(QStringLiteral("Db3"), QStringLiteral("V"), QString(), s), QString());
    QCOMPARE(vlm::RisorsaLibera(QStringLiteral("Db3"), QStringLiteral("M"), QStringLiteral("Rossi Mario"), s), QString());
    QCOMPARE(vlm::RisorsaLibera(QStringLiteral("Db3"), QStringLiteral("V"), QStringLiteral(" Rossi Mario "), s),
             QStringLiteral("No"));  // trimmed for the look-up
    // Of the four calls, only the trimmed full name found the driver, so one box was raised in
    // all.
    QCOMPARE(a.messages().size(), 1);
    // An empty date box finds nothing and raises nothing.
    a.clear();
    QCOMPARE(vlm::RisorsaLibera(QStringLiteral("Db3"), QStringLiteral("V"), QStringLiteral("Rossi Mario"),
                                {QStringLiteral("  /  /    "), QStringLiteral("09:00"), QStringLiteral("01:00"), 0}),
             QString());
    QVERIFY(a.messages().isEmpty());
}

// The day is read as a range of the indexed date: on generated services (four days, crews
// in every place, several overlapping services per resource) every check warns of the
// service the statement with "date(dataservizio)=" found first, or of none when it found none.
void TstRisorsa::dayRangeFindsWhatTheDayTestFound()
{
    // Generates 240 services over four days and runs 60 checks. Each check's warning is compared
    // with the first row returned by the old date-equality statement, after skipping the service
    // being edited.
    QList<qint64> persone, mezzi;
    for (int i = 0; i < 6; ++i) persone << TestDb::addPerson(QStringLiteral("Persona %1").arg(i));
    for (int i = 0; i < 3; ++i) mezzi << TestDb::addVehicle(QStringLiteral("MZ %1").arg(i));
    for (int n = 0; n < 240; ++n) {
        svc::Row r;
        // n % 4 spreads the services over 9 to 12 March.
        r.day = QDate(2026, 3, 9).addDays(n % 4).toString(QStringLiteral("yyyy-MM-dd"));
        // Starts run from 06:00 in quarter hours. (n*37 % 64) gives 0 to 63 steps of 900 s, so the
        // latest start is 06:00 plus 15:45, which is 21:45.
        r.start = QTime(6, 0).addSecs((n * 37 % 64) * 900).toString(QStringLiteral("hh:mm"));
        // Durations are 00:30 plus 0 to 4 half hours, so they run from 00:30 to 02:30.
        r.dur = QTime(0, 30).addSecs((n * 11 % 5) * 1800).toString(QStringLiteral("hh:mm"));
        r.mezzo = mezzi[n % 3];
        r.autista = persone[n % 6];
        r.v1 = persone[(n + 1) % 6];
        // Companion place 2 is empty when n is a multiple of 3, and place 3 is filled only when n
        // is a multiple of 4, so both empty and filled places occur.
        r.v2 = n % 3 ? persone[(n + 3) % 6] : 0;
        r.v3 = n % 4 ? 0 : persone[(n + 4) % 6];
        svc::addService(r);
    }
    // primo is the lowest generated id; the checks that edit a stored service count their id from
    // it.
    const qint64 primo = TestDb::scalar(QStringLiteral("select min(ID) from servizi")).toLongLong();
    int warned = 0, free = 0;
    for (int k = 0; k < 60; ++k) {
        // Every third check is a vehicle. Since k % 3 is 0 there, vehicle checks always ask for MZ
        // 0, with the key mezzi[0].
        const bool mezzo = k % 3 == 0;
        const QString risorsa = mezzo ? QStringLiteral("MZ %1").arg(k % 3) : QStringLiteral("Persona %1").arg(k % 6);
        const qint64 chiave = mezzo ? mezzi[k % 3] : persone[k % 6];
        // Days run from 8 to 13 March, one day on each side of the four that hold services, so the
        // empty days must give no warning.
        const QDate giorno = QDate(2026, 3, 8).addDays(k % 6);  // the days before and after too
        // Starts run from 05:00 in up to 79 quarter hours. For k = 12 the step is 76, which is
        // 05:00 plus 19:00; QTime wraps that to 00:00.
        const QString inizio = QTime(5, 0).addSecs((k * 53 % 80) * 900).toString(QStringLiteral("hh:mm"));
        // Durations are 00:15, 00:45, 01:15 or 01:45.
        const QString durata = QTime(0, 15).addSecs((k % 4) * 1800).toString(QStringLiteral("hh:mm"));
        // One check in five passes a stored id (primo, primo+20, and so on) as the service on
        // screen, so the skipping rule is compared as well.
        const qint64 proprio = k % 5 == 0 ? primo + k * 4 : 0;  // some checks of a stored service

        // The statement as it read before.
        vlm::Query old(QStringLiteral("TEST"));
        old.add(QStringLiteral("select * from servizi where date(dataservizio)=:DTA"));
        old.add(mezzo ? QStringLiteral("and idMezzo=:IDM")
                      : QStringLiteral("and (idAutista=:IDM or idVolontario1=:IDM or idVolontario2=:IDM or idVolontario3=:IDM)"));
        old.add(QStringLiteral("and (((time(orariopartenza) <= time(:OIN)) and (ADDTIME(time(orariopartenza),time(durata)) >= time(:OIN)))"
                               " OR ((time(orariopartenza) <= ADDTIME(time(:OIN),time(:DNW))) and "
                               "(ADDTIME(time(orariopartenza),time(durata)) >= ADDTIME(time(:OIN),time(:DNW)))))"));
        old.bindText(QStringLiteral("DTA"), giorno.toString(QStringLiteral("yyyy-MM-dd")));
        old.bindInt(QStringLiteral("IDM"), chiave);
        old.bindText(QStringLiteral("OIN"), inizio);
        old.bindText(QStringLiteral("DNW"), durata);
        old.open();
        while (!old.eof() && old.integer(QStringLiteral("ID")) == proprio) old.next();
        // The expected fragment is the id, followed by " Dalle " and the stored start as the
        // statement returns it.
        const QString atteso = old.eof() ? QString() : old.str(QStringLiteral("ID")) + QStringLiteral(" Dalle ") + old.str(QStringLiteral("orariopartenza"));
        old.close();

        vlmtest::Answerer a;
        const QString res = vlm::RisorsaLibera(QStringLiteral("Db3"), mezzo ? QStringLiteral("M") : QStringLiteral("V"), risorsa,
                                               {giorno.toString(QStringLiteral("dd/MM/yyyy")), inizio, durata, proprio});
        const QString caso = QStringLiteral("%1 %2 %3 +%4").arg(risorsa, giorno.toString(Qt::ISODate), inizio, durata);
        if (atteso.isEmpty()) {
            QVERIFY2(res.isEmpty() && a.messages().isEmpty(), qPrintable(caso));
            ++free;
        } else {
            QVERIFY2(a.messages().size() == 1, qPrintable(caso));
            QVERIFY2(a.messages()[0].text.contains(QStringLiteral(" per il servizio ") + atteso), qPrintable(caso + QLatin1String(": ") + a.texts().join(QString())));
            ++warned;
        }
    }
    // Both outcomes must occur more than ten times, so neither branch of the comparison goes
    // untested.
    QVERIFY(warned > 10 && free > 10);
}

// A driver's licence of the organisation and a vehicle's inspection against the service's
// day (10/03/2026): a box names what fell due before it, or the licence that is missing.
void TstRisorsa::expiredLicenceOrInspection_data()
{
    QTest::addColumn<QString>("kind");     // M vehicle, A driver
    QTest::addColumn<QString>("expiry");   // yyyy-mm-dd, or "" for none stored
    QTest::addColumn<QString>("warning");  // "" for none
    // The due date is shown back as dd/MM/yyyy. A licence that fell due on 9 March has expired by
    // the service's day, 10 March.
    QTest::newRow("licence expired the day before")
        << "A" << "2026-03-09" << "La patente dell'associazione di Rossi Mario è scaduta il 09/03/2026";
    // A licence that falls due on the service's day itself counts as valid, as does the inspection
    // due that day in the row below.
    QTest::newRow("licence expiring that day") << "A" << "2026-03-10" << "";
    QTest::newRow("licence valid after") << "A" << "2027-01-01" << "";
    // A null licence date is reported as a missing licence, whereas a null inspection date below
    // says nothing.
    QTest::newRow("no licence") << "A" << "" << "Rossi Mario non ha la patente dell'associazione";
    QTest::newRow("inspection past") << "M" << "2025-12-31" << "La revisione del mezzo AMB 1 è scaduta il 31/12/2025";
    QTest::newRow("inspection due that day") << "M" << "2026-03-10" << "";
    QTest::newRow("inspection not known") << "M" << "" << "";
}

// Stores one active person and one vehicle with the same date, in SCADPATVLM and in Revisione, so
// each row can ask about either kind. The returned text and the single box shown must both equal
// the expected warning. The extra calls, with an unknown name or an empty date box, must add no
// box.
void TstRisorsa::expiredLicenceOrInspection()
{
    QFETCH(QString, kind);
    QFETCH(QString, expiry);
    QFETCH(QString, warning);
    // An empty expiry is stored as SQL null; any other is stored as a quoted date literal.
    const QString value = expiry.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + expiry + QLatin1Char('\'');
    TestDb::exec(QStringLiteral("insert into volontari(Nome, stato, SCADPATVLM) values('Rossi Mario', 'Attivo', %1)").arg(value));
    TestDb::exec(QStringLiteral("insert into mezzi(siglamezzo, Revisione) values('AMB 1', %1)").arg(value));
    vlmtest::Answerer a;
    const QString who = kind == QLatin1String("M") ? QStringLiteral("AMB 1") : QStringLiteral("Rossi Mario");
    QCOMPARE(vlm::ScadenzaRisorsa(QStringLiteral("Db3"), kind, who, QStringLiteral("10/03/2026")), warning);
    QCOMPARE(a.texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
    // Nobody, or no day, says nothing.
    QCOMPARE(vlm::ScadenzaRisorsa(QStringLiteral("Db3"), kind, QStringLiteral("Nessuno"), QStringLiteral("10/03/2026")), QString());
    QCOMPARE(vlm::ScadenzaRisorsa(QStringLiteral("Db3"), kind, who, QStringLiteral("  /  /    ")), QString());
    // There is still at most one box, because the two extra calls raised nothing.
    QCOMPARE(a.messages().size(), warning.isEmpty() ? 0 : 1);
    // Closes the "Db3" connection before the next row.
    vlm::disconnect(QStringLiteral("Db3"));
}

// In the service's window, picking a driver past his licence warns and keeps the choice; a
// crew member who is not the driver is not asked about a licence.
void TstRisorsa::expiryWarnedInTheService()
{
    // Rossi Mario's licence fell due on 1 January, before the service's day.
    TestDb::exec(QStringLiteral("insert into volontari(Nome, stato, SCADPATVLM) values('Rossi Mario', 'Attivo', '2026-01-01')"));
    vlmtest::Answerer a;
    TFoServizio f;
    f.show();
    f.MaskEdit1->setText(QStringLiteral("10/03/2026"));
    f.ComboBox3->setEditText(QString());
    // Activating Rossi Mario in the companion box, ComboBox3, raises nothing even though his
    // licence has expired.
    emit f.ComboBox3->textActivated(QStringLiteral("Rossi Mario"));
    QVERIFY(a.messages().isEmpty());
    f.ComboBox2->setEditText(QStringLiteral("Rossi Mario"));
    // Activating the same name in the driver box raises the licence box once.
    emit f.ComboBox2->textActivated(QStringLiteral("Rossi Mario"));
    QCOMPARE(a.texts(), QStringList{QStringLiteral("La patente dell'associazione di Rossi Mario è scaduta il 01/01/2026")});
    // The warning does not undo the choice.
    QCOMPARE(f.ComboBox2->currentText(), QStringLiteral("Rossi Mario"));
}

QTEST_MAIN(TstRisorsa)
#include "tst_risorsa.moc"
