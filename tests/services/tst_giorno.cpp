// The daily sheet: which slots services and stand-bys fill in the vehicle view and the
// person view, its colours and sizing, the day and view controls, the "Auto" timer, the
// access digit that shows the controls, and its own connection closed after each fill.
#include "app/TFormMain.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "services/TFoGiorno.h"
#include "ServiceFixtures.h"
#include "support/Workstation.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using vlmtest::TestDb;

namespace {
// kDay and kDate name the same day, once as text for the SQL rows and once as a QDate for the
// sheet; they must agree, or the services inserted land on a day the sheet never shows.
const QString kDay = QStringLiteral("2026-03-10");
const QDate kDate(2026, 3, 10);

// Reads the title row (row 0) from column 1 onward, skipping the time column, so the title at
// index i sits in table column i + 1.
QStringList titles(const TFoGiorno &g)
{
    QStringList out;
    for (int c = 1; c < g.Foglio->columnCount(); ++c) out << g.Foglio->item(0, c)->text();
    return out;
}

// indexOf gives -1 for an absent title, so this returns 0; marked treats 0 as "no column" instead
// of reading the time column by mistake.
int column(const TFoGiorno &g, const QString &title) { return titles(g).indexOf(title) + 1; }

// The slots of a column that hold a text, as "hh:mm=text".
QStringList marked(const TFoGiorno &g, const QString &title)
{
    const int c = column(g, title);
    // Returning a one-item list naming the missing column makes the QCOMPARE failure show which
    // title was absent instead of failing on a null item.
    if (c <= 0) return {QStringLiteral("no column ") + title};
    QStringList out;
    // Rows 1 to 36 are the half-hour slots from 06:00 to 23:30, as timesAndEmptyDay checks; row r
    // starts at 06:00 plus (r − 1) × 30 minutes, so row 9 is 10:00.
    for (int r = 1; r <= 36; ++r) {
        const QString t = g.Foglio->item(r, c)->text();
        // left(5) trims the seconds from labels such as "06:00:00", so entries read "06:00=..."
        // and match what slotsOf builds.
        if (!t.isEmpty()) out << g.Foglio->item(r, 0)->text().left(5) + QLatin1Char('=') + t;
    }
    return out;
}

// Builds the expected list in the same "hh:mm=text" form as marked, with one text in every slot,
// in the order of the given times.
QStringList slotsOf(const QString &text, const QStringList &times)
{
    QStringList out;
    for (const QString &t : times) out << t + QLatin1Char('=') + text;
    return out;
}

// Each value is quoted through svc::sqlText before substitution; the third argument fills the
// durata column, and standbys passes end times there, such as 08:15 to 10:00.
void addStandby(const QString &day, const QString &from, const QString &to, const QString &sigla, const QString &tipo)
{
    TestDb::exec(QStringLiteral("insert into standby(dataservizio,orainizio,durata,siglamezzo,tiposervizio) values(%1,%2,%3,%4,%5)")
                     .arg(svc::sqlText(day), svc::sqlText(from), svc::sqlText(to), svc::sqlText(sigla), svc::sqlText(tipo)));
}

// A sheet on a given day and view, filled as the window does when it is shown.
struct Sheet {
    TFoGiorno g;
    // livello defaults to 9, one of the digits that show the navigation controls, as
    // navigationByDigit checks.
    explicit Sheet(const QDate &d = kDate, bool persone = false, int livello = 9) : g(nullptr, livello)
    {
        // The timer is stopped first so the "Auto" alternation cannot change the day or the view
        // while a test reads the sheet; day and view are set before Riempi because the fill reads
        // both.
        g.Timer1->stop();
        g.setGiorno(d);
        g.CheckBox1->setChecked(persone);
        g.Riempi();
    }
};
}  // namespace

class TstGiorno : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A workstation user that matches no person; openedFromTheMainWindow changes it and sets
        // it back at its end.
        vlmtest::setWorkstationUser("nessuno-di-questi");
        VLM_TEST_INIT;
    }
    // Each test starts from an empty database, so vehicles, people and rows from one test never
    // show in another.
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void timesAndEmptyDay();
    void serviceSlots_data();
    void serviceSlots();
    void vehicleColumnsAndColours();
    void standbys();
    void personView();
    void assignmentsTheDayDoesNotAllow();
    void dayAndViewControls();
    void autoTimerSwitchesAndReturnsToToday();
    void badTimeStopsTheTimer();
    void navigationByDigit_data();
    void navigationByDigit();
    void ownConnectionClosedAfterEachFill();
    void sizingFollowsTheWindow();
    void openedFromTheMainWindow();
};

void TstGiorno::timesAndEmptyDay()
{
    svc::Row other;
    // The only service is on the following day, so the sheet for the fixed day has just the time
    // column: 37 rows, the title row plus 36 slots.
    other.day = QStringLiteral("2026-03-11");
    other.mezzo = TestDb::addVehicle(QStringLiteral("AMB 01"));
    svc::addService(other);
    Sheet s;
    QCOMPARE(s.g.windowTitle(), QStringLiteral("Servizi del Giorno 10/03/2026"));
    QCOMPARE(s.g.Foglio->rowCount(), 37);
    QCOMPARE(s.g.Foglio->columnCount(), 1);  // only the times: no service that day
    QCOMPARE(s.g.Foglio->item(1, 0)->text(), QStringLiteral("06:00:00"));
    QCOMPARE(s.g.Foglio->item(2, 0)->text(), QStringLiteral("06:30:00"));
    QCOMPARE(s.g.Foglio->item(36, 0)->text(), QStringLiteral("23:30:00"));
    QCOMPARE(s.g.Foglio->item(0, 0)->text(), QString());
}

void TstGiorno::serviceSlots_data()
{
    // Worked cases for a service: 08:00 plus 01:00 ends at 09:00, which is the start of the 09:00
    // slot, so that slot is marked too; 08:10 plus 00:19 ends at 08:29, still inside 08:00; 08:20
    // plus 00:45 ends at 09:05 and reaches the 09:00 slot.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("dur");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("one hour: end in the next slot") << "08:00" << "01:00" << QStringList{"08:00", "08:30", "09:00"};
    QTest::newRow("short, inside one slot") << "08:10" << "00:10" << QStringList{"08:00"};
    QTest::newRow("ends at a slot's last minute") << "08:10" << "00:19" << QStringList{"08:00"};
    QTest::newRow("covers a slot whole") << "08:20" << "00:45" << QStringList{"08:00", "08:30", "09:00"};
    // 05:00 plus 02:00 ends at 07:00: the part before 06:00 is dropped and the 07:00 slot counts.
    // 23:00 plus 02:00 stops at the last row, 23:30. 04:00 to 05:00 never reaches the sheet.
    QTest::newRow("starts before 06:00") << "05:00" << "02:00" << QStringList{"06:00", "06:30", "07:00"};
    QTest::newRow("runs past midnight") << "23:00" << "02:00" << QStringList{"23:00", "23:30"};
    QTest::newRow("entirely before the sheet") << "04:00" << "01:00" << QStringList{};
}

void TstGiorno::serviceSlots()
{
    QFETCH(QString, start);
    QFETCH(QString, dur);
    QFETCH(QStringList, marks);
    svc::Row r;
    r.day = kDay;
    r.start = start;
    r.dur = dur;
    r.mezzo = TestDb::addVehicle(QStringLiteral("AMB 01"));
    r.autista = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    svc::addService(r);
    Sheet s;
    QCOMPARE(titles(s.g), QStringList{"AMB 01"});
    // In the vehicle view a slot reads the driver's name followed by a dot.
    QCOMPARE(marked(s.g, QStringLiteral("AMB 01")), slotsOf(QStringLiteral("Rossi Mario."), marks));
}

void TstGiorno::vehicleColumnsAndColours()
{
    // BETA 2 is added first, so it gets the lower key and its column comes first even though ALFA
    // 1 sorts earlier by name.
    const qint64 b = TestDb::addVehicle(QStringLiteral("BETA 2"));
    const qint64 a = TestDb::addVehicle(QStringLiteral("ALFA 1"), QStringLiteral("AMBULANZA"), QStringLiteral("Fuori servizio"));
    // Drivers with a valid licence of the organisation: no cell is marked.
    const qint64 rossi = TestDb::addPerson(QStringLiteral("Rossi Mario"), QStringLiteral("SCADPATVLM"), QStringLiteral("'2099-12-31'"));
    const qint64 verdi = TestDb::addPerson(QStringLiteral("Verdi Anna"), QStringLiteral("SCADPATVLM"), QStringLiteral("'2099-12-31'"));
    svc::Row r;
    r.day = kDay;
    r.mezzo = b;
    r.autista = rossi;
    r.start = QStringLiteral("10:00");
    r.dur = QStringLiteral("00:30");
    svc::addService(r);
    // Rossi's 10:00 to 10:30 marks 10:00 and 10:30; Verdi's 10:20 to 10:50 marks the same two
    // slots and overwrites both, so Rossi's name never shows.
    r.start = QStringLiteral("10:20");  // later service in the same slot wins
    r.autista = verdi;
    svc::addService(r);
    r.mezzo = a;  // a vehicle no longer in service still shows its services
    // Without a driver the slot holds just the dot, as the ALFA 1 check shows.
    r.autista = 0;
    r.start = QStringLiteral("07:00");
    svc::addService(r);
    r.mezzo = 0;  // no vehicle: no column, not drawn
    r.autista = rossi;
    svc::addService(r);

    Sheet s;
    QCOMPARE(titles(s.g), (QStringList{"BETA 2", "ALFA 1"}));  // by vehicle key
    QCOMPARE(marked(s.g, QStringLiteral("BETA 2")),
             (QStringList{"10:00=Verdi Anna.", "10:30=Verdi Anna."}));
    QCOMPARE(marked(s.g, QStringLiteral("ALFA 1")), (QStringList{"07:00=.", "07:30=."}));

    QTableWidget *f = s.g.Foglio;
    const int c = column(s.g, QStringLiteral("BETA 2"));
    // The time column is red in both the title row and the slots; row 9 is the 10:00 slot.
    QCOMPARE(f->item(0, 0)->background().color(), QColor(Qt::red));
    QCOMPARE(f->item(9, 0)->background().color(), QColor(Qt::red));
    QCOMPARE(f->item(0, c)->background().color(), QColor(0, 255, 255));  // title row aqua
    QCOMPARE(f->item(9, c)->background().color(), QColor(Qt::yellow));   // 10:00 filled
    QCOMPARE(f->item(8, c)->background().color(), QColor(Qt::white));    // 09:30 empty
    QCOMPARE(f->item(9, c)->foreground().color(), QColor(Qt::black));
    QCOMPARE(f->item(9, 0)->foreground().color(), QColor(Qt::black));
}

void TstGiorno::standbys()
{
    const qint64 amb = TestDb::addVehicle(QStringLiteral("AMB 01"));
    TestDb::addVehicle(QStringLiteral("ALFA 12"));
    svc::Row r;
    r.day = kDay;
    r.mezzo = amb;
    r.autista = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    r.start = QStringLiteral("07:00");
    r.dur = QStringLiteral("01:00");
    svc::addService(r);
    // A day written with a time part still matches the sheet's day. This stand-by overwrites the
    // 07:30 and 08:00 slots of the 07:00 to 08:00 service, so stand-bys are drawn after services.
    addStandby(kDay + QStringLiteral(" 00:00:00"), QStringLiteral("07:30"), QStringLiteral("08:00"),
               QStringLiteral("AMB 01"), QStringLiteral("BRAVO 1"));  // drawn over the service
    // For a stand-by a slot counts when its start falls within from to to: the 08:00 slot starts
    // before 08:15, so marking begins at 08:30 and ends at 10:00.
    addStandby(kDay, QStringLiteral("08:15"), QStringLiteral("10:00"), QStringLiteral("ALFA 12"), QStringLiteral("BRAVO 2"));
    // An end earlier than the start marks nothing; the white 12:00 cell checked below confirms it.
    addStandby(kDay, QStringLiteral("12:00"), QStringLiteral("11:00"), QStringLiteral("ALFA 12"), QStringLiteral("ORDINARIA 2"));
    // FUORI 9 was never added as a vehicle, yet it still gets a column of its own.
    addStandby(kDay, QStringLiteral("22:00"), QStringLiteral("23:30"), QStringLiteral("FUORI 9"), QStringLiteral("BRAVO 3"));
    addStandby(QStringLiteral("2026-03-09"), QStringLiteral("08:00"), QStringLiteral("09:00"), QStringLiteral("DELTA 4"),
               QStringLiteral("BRAVO 1"));

    Sheet s;
    // Stand-by vehicles come after the vehicles with services; a code not in the fleet too.
    QCOMPARE(titles(s.g), (QStringList{"AMB 01", "ALFA 12", "FUORI 9"}));
    QCOMPARE(marked(s.g, QStringLiteral("AMB 01")),
             (QStringList{"07:00=Rossi Mario.", "07:30=BRAVO 1", "08:00=BRAVO 1"}));
    // 08:15 to 10:00: the slots starting inside it; the one ending before it starts, none.
    QCOMPARE(marked(s.g, QStringLiteral("ALFA 12")),
             slotsOf(QStringLiteral("BRAVO 2"), {"08:30", "09:00", "09:30", "10:00"}));
    QCOMPARE(marked(s.g, QStringLiteral("FUORI 9")), slotsOf(QStringLiteral("BRAVO 3"), {"22:00", "22:30", "23:00", "23:30"}));
    // Row 6 is the 08:30 slot and row 13 is 12:00.
    QCOMPARE(s.g.Foglio->item(6, column(s.g, QStringLiteral("ALFA 12")))->background().color(), QColor(Qt::yellow));
    QCOMPARE(s.g.Foglio->item(13, column(s.g, QStringLiteral("ALFA 12")))->background().color(), QColor(Qt::white));

    // Yesterday's stand-by: one day back.
    s.g.Button2->click();
    QCOMPARE(s.g.giorno(), kDate.addDays(-1));
    QCOMPARE(titles(s.g), QStringList{"DELTA 4"});
    QCOMPARE(marked(s.g, QStringLiteral("DELTA 4")), slotsOf(QStringLiteral("BRAVO 1"), {"08:00", "08:30", "09:00"}));

    // Not in the person view.
    Sheet p(kDate, true);
    QCOMPARE(titles(p.g), QStringList{"Rossi Mario"});
    // The person view leaves stand-bys out, so AMB 01 shows the service across all three of its
    // slots.
    QCOMPARE(marked(p.g, QStringLiteral("Rossi Mario")), slotsOf(QStringLiteral("AMB 01."), {"07:00", "07:30", "08:00"}));
}

void TstGiorno::personView()
{
    const qint64 amb = TestDb::addVehicle(QStringLiteral("AMB 01"));
    const qint64 pul = TestDb::addVehicle(QStringLiteral("PUL 3"));
    // A person appears in the person view in any role: as driver, as companion 1 or as companion
    // 3.
    const qint64 zeta = TestDb::addPerson(QStringLiteral("zanetti Ugo"));
    const qint64 bruno = TestDb::addPerson(QStringLiteral("Bruno Lia"));
    const qint64 carla = TestDb::addPerson(QStringLiteral("Carli Ada"));
    svc::Row r;
    r.day = kDay;
    r.mezzo = amb;
    r.autista = zeta;
    r.v1 = bruno;
    r.start = QStringLiteral("08:00");
    r.dur = QStringLiteral("00:30");
    svc::addService(r);
    r.mezzo = pul;  // Bruno now drives; Carla is companion 3
    r.autista = bruno;
    r.v1 = 0;
    r.v3 = carla;
    r.start = QStringLiteral("11:00");
    svc::addService(r);
    r.mezzo = 0;  // no vehicle: the slot reads "."
    r.autista = carla;
    r.v3 = 0;
    r.start = QStringLiteral("14:00");
    // A zero duration marks only the starting slot, 14:00.
    r.dur = QStringLiteral("00:00");
    svc::addService(r);

    Sheet s(kDate, true);
    QCOMPARE(titles(s.g), (QStringList{"Bruno Lia", "Carli Ada", "zanetti Ugo"}));  // case ignored
    QCOMPARE(marked(s.g, QStringLiteral("Bruno Lia")), (QStringList{"08:00=AMB 01.", "08:30=AMB 01.", "11:00=PUL 3.", "11:30=PUL 3."}));
    QCOMPARE(marked(s.g, QStringLiteral("Carli Ada")), (QStringList{"11:00=PUL 3.", "11:30=PUL 3.", "14:00=."}));
    QCOMPARE(marked(s.g, QStringLiteral("zanetti Ugo")), (QStringList{"08:00=AMB 01.", "08:30=AMB 01."}));
}

// A driver past his licence of the organisation, or a vehicle past its inspection, on the
// sheet's day: their cells read red, and the tip says why; a companion's licence does not count.
void TstGiorno::assignmentsTheDayDoesNotAllow()
{
    const qint64 nuovo = TestDb::addVehicle(QStringLiteral("NUOVO"));
    const qint64 vecchio = TestDb::addVehicle(QStringLiteral("VECCHIO"));
    // NUOVO's inspection runs past the fixed day, while VECCHIO's ran out the day before.
    TestDb::exec(QStringLiteral("update mezzi set Revisione='2026-04-30' where ID=%1").arg(nuovo));
    TestDb::exec(QStringLiteral("update mezzi set Revisione='2026-03-09' where ID=%1").arg(vecchio));
    const qint64 scaduto = TestDb::addPerson(QStringLiteral("Scaduto Ezio"), QStringLiteral("SCADPATVLM"), QStringLiteral("'2026-03-09'"));
    // A licence that expires on the sheet's own day still counts as valid, so Valido Vito's cell
    // is not marked for it.
    const qint64 valido = TestDb::addPerson(QStringLiteral("Valido Vito"), QStringLiteral("SCADPATVLM"), QStringLiteral("'2026-03-10'"));
    // Senza Xena has no licence date and rides only as a companion.
    const qint64 senza = TestDb::addPerson(QStringLiteral("Senza Xena"));
    svc::Row r;
    r.day = kDay;
    r.dur = QStringLiteral("00:30");
    r.mezzo = nuovo;
    r.autista = scaduto;
    r.v1 = senza;
    r.start = QStringLiteral("08:00");
    svc::addService(r);
    r.mezzo = vecchio;
    r.autista = valido;
    r.v1 = 0;
    r.start = QStringLiteral("11:00");
    svc::addService(r);

    // Returns the tooltip only when the text is red, so an empty result means the cell is not
    // marked, whatever its tooltip holds.
    auto red = [](const TFoGiorno &g, int row, const QString &title) {
        const QTableWidgetItem *it = g.Foglio->item(row, column(g, title));
        return it->foreground().color() == QColor(Qt::red) ? it->toolTip() : QString();
    };
    // Slot row is 1 + (time − 06:00) / 30 minutes: 08:00 gives 1 + 4 = 5, and 11:00 gives 1 + 10 =
    // 11.
    const int at8 = 5, at11 = 11;  // the 08:00 and 11:00 slots
    Sheet v;
    // In the vehicle view an expired inspection marks the vehicle's title cell in row 0, while an
    // expired driver licence marks the slot.
    QCOMPARE(red(v.g, 0, QStringLiteral("NUOVO")), QString());
    QCOMPARE(red(v.g, at8, QStringLiteral("NUOVO")), QStringLiteral("Patente dell'associazione di Scaduto Ezio scaduta il 09/03/2026"));
    QCOMPARE(red(v.g, 0, QStringLiteral("VECCHIO")), QStringLiteral("Revisione del mezzo VECCHIO scaduta il 09/03/2026"));
    QCOMPARE(red(v.g, at11, QStringLiteral("VECCHIO")), QString());

    Sheet p(kDate, true);
    QCOMPARE(red(p.g, at8, QStringLiteral("Scaduto Ezio")), QStringLiteral("Patente dell'associazione di Scaduto Ezio scaduta il 09/03/2026"));
    QCOMPARE(red(p.g, at8, QStringLiteral("Senza Xena")), QString());
    // In the person view the vehicle's expired inspection shows on the driver's slot, because the
    // person columns have no vehicle title to mark.
    QCOMPARE(red(p.g, at11, QStringLiteral("Valido Vito")), QStringLiteral("Revisione del mezzo VECCHIO scaduta il 09/03/2026"));
    QCOMPARE(p.g.Foglio->item(at8, column(p.g, QStringLiteral("Scaduto Ezio")))->text(), QStringLiteral("NUOVO."));
}

void TstGiorno::dayAndViewControls()
{
    svc::Row r;
    // svc::today(1) is the next day: after one "+" the sheet shows this service.
    r.day = svc::today(1);
    r.mezzo = TestDb::addVehicle(QStringLiteral("AMB 01"));
    r.autista = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    svc::addService(r);

    // Digit 7 is the lowest that shows the controls.
    TFoGiorno g(nullptr, 7);
    QCOMPARE(g.giorno(), QDate::currentDate());
    QVERIFY(g.CheckBox2->isChecked());
    QVERIFY(g.Timer1->isActive());
    // By default "Auto" is ticked and the timer runs every 120000 ms.
    QCOMPARE(g.intervallo(), 120000);
    QVERIFY(!g.Button1->isEnabled());  // ">" waits while "Auto" runs
    // Showing the window fills the sheet for today, which has no service, so only the time column
    // appears.
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QCOMPARE(g.windowTitle(), QStringLiteral("Servizi del Giorno ") + vlm::dateToStr(QDate::currentDate()));
    QCOMPARE(g.Foglio->columnCount(), 1);

    g.Button3->click();  // "+"
    QCOMPARE(g.giorno(), QDate::currentDate().addDays(1));
    QCOMPARE(g.windowTitle(), QStringLiteral("Servizi del Giorno ") + vlm::dateToStr(QDate::currentDate().addDays(1)));
    QCOMPARE(titles(g), QStringList{"AMB 01"});

    g.CheckBox2->click();  // "Auto" off: timer stops, ">" usable
    QVERIFY(!g.Timer1->isActive());
    QVERIFY(g.Button1->isEnabled());
    // ">" toggles between the vehicle and the person view and fills again.
    g.Button1->click();
    QVERIFY(g.personView());
    QCOMPARE(titles(g), QStringList{"Rossi Mario"});
    g.Button1->click();
    QVERIFY(!g.personView());
    QCOMPARE(titles(g), QStringList{"AMB 01"});
    // Two "-" clicks from tomorrow land on yesterday.
    g.Button2->click();
    g.Button2->click();
    QCOMPARE(g.giorno(), QDate::currentDate().addDays(-1));
    g.CheckBox2->click();
    QVERIFY(g.Timer1->isActive());
    QVERIFY(!g.Button1->isEnabled());
}

void TstGiorno::autoTimerSwitchesAndReturnsToToday()
{
    svc::Row r;
    r.day = svc::today();
    r.mezzo = TestDb::addVehicle(QStringLiteral("AMB 01"));
    r.autista = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    svc::addService(r);

    TFoGiorno g(nullptr, 9);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // Two "+" clicks move to the day after tomorrow, which has no service.
    g.Button3->click();  // "+": tomorrow, nothing there
    g.Button3->click();
    QCOMPARE(g.Foglio->columnCount(), 1);

    // Each tick is recorded after the sheet handled it, and the timer held until the next step.
    int ticks = 0;
    bool restarted = true;
    // The sheet connected to timeout first, so this slot runs after the sheet has handled the
    // tick; it records whether the sheet restarted the timer, then stops it so each start gives
    // exactly one tick.
    connect(g.Timer1, &QTimer::timeout, &g, [&] {
        ++ticks;
        restarted = restarted && g.Timer1->isActive();
        g.Timer1->stop();
    });
    // A 40 ms interval keeps the wait short.
    g.setIntervallo(40);
    g.Timer1->start();
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 3000);
    QVERIFY(restarted);
    // One tick returned the day to today and switched the view from vehicles to persons.
    QCOMPARE(g.giorno(), QDate::currentDate());
    QVERIFY(g.personView());
    QCOMPARE(titles(g), QStringList{"Rossi Mario"});
    // Moving to yesterday by hand does not stick: the next tick goes back to today and switches
    // the view back to vehicles.
    g.Button2->click();  // "-": yesterday
    QCOMPARE(g.Foglio->columnCount(), 1);
    g.Timer1->start();
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 2, 3000);
    QVERIFY(restarted);
    QCOMPARE(g.giorno(), QDate::currentDate());
    QVERIFY(!g.personView());
    QCOMPARE(titles(g), QStringList{"AMB 01"});
    // The sheet's own "Db5" connection is closed again after the timer-driven fill.
    QVERIFY(!vlm::isConnected(QStringLiteral("Db5")));
}

void TstGiorno::badTimeStopsTheTimer()
{
    svc::Row r;
    r.day = svc::today();
    r.mezzo = TestDb::addVehicle(QStringLiteral("AMB 01"));
    svc::addService(r);
    // With a null duration the service has no valid end time, so every fill reports an error.
    TestDb::exec(QStringLiteral("update servizi set durata=NULL"));

    vlmtest::Answerer a;
    TFoGiorno g(nullptr, 9);
    g.show();
    // The fill on showing reports once, yet the timer keeps running afterwards.
    QTRY_COMPARE(a.messages().size(), 1);  // the fill on showing
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QVERIFY(a.messages()[0].text.contains(QStringLiteral("non è un orario valido")));
    QVERIFY(g.Timer1->isActive());
    QVERIFY(!vlm::isConnected(QStringLiteral("Db5")));

    g.setIntervallo(20);
    // A fill started by the timer reports and leaves the timer stopped.
    g.Timer1->start();
    QTRY_COMPARE(a.messages().size(), 2);  // from the timer: it stays stopped
    // Waiting 100 ms, five times the 20 ms interval, shows that no further tick brings another
    // message.
    QTest::qWait(100);
    QCOMPARE(a.messages().size(), 2);
    QVERIFY(!g.Timer1->isActive());
    // "Auto" stays ticked even though the timer is stopped.
    QVERIFY(g.CheckBox2->isChecked());
    QVERIFY(!vlm::isConnected(QStringLiteral("Db5")));
}

void TstGiorno::navigationByDigit_data()
{
    QTest::addColumn<int>("digit");
    QTest::addColumn<bool>("visible");
    // Digits below 7, and no digit at all, hide the day and view controls.
    QTest::newRow("nobody") << -1 << false;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("6") << 6 << false;
    QTest::newRow("7") << 7 << true;
    QTest::newRow("9") << 9 << true;
}

void TstGiorno::navigationByDigit()
{
    QFETCH(int, digit);
    QFETCH(bool, visible);
    TFoGiorno g(nullptr, digit);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    for (QWidget *w : {static_cast<QWidget *>(g.Button1), static_cast<QWidget *>(g.Button2),
                       static_cast<QWidget *>(g.Button3), static_cast<QWidget *>(g.CheckBox2)})
        QCOMPARE(w->isVisible(), visible);
    // The view check box stays hidden for every digit; the view changes only through ">" or the
    // timer.
    QVERIFY(!g.CheckBox1->isVisible());
    QVERIFY(g.CheckBox2->isChecked());  // hidden or not, the sheet keeps alternating
    QVERIFY(g.Timer1->isActive());
}

void TstGiorno::ownConnectionClosedAfterEachFill()
{
    // Only a stand-by exists, so its vehicle is the only column.
    addStandby(kDay, QStringLiteral("08:00"), QStringLiteral("09:00"), QStringLiteral("AMB 01"), QStringLiteral("BRAVO 1"));
    Sheet s;
    QVERIFY(!vlm::isConnected(QStringLiteral("Db5")));
    QCOMPARE(titles(s.g), QStringList{"AMB 01"});
    // The next fill reads the server again.
    addStandby(kDay, QStringLiteral("10:00"), QStringLiteral("11:00"), QStringLiteral("BETA 2"), QStringLiteral("BRAVO 2"));
    // Clicking a disabled button does nothing, so BETA 2, added after the first fill, does not
    // appear yet.
    s.g.Button1->click();
    s.g.Button1->click();
    QCOMPARE(titles(s.g), (QStringList{"AMB 01"}));  // ">" disabled while "Auto" ticked
    s.g.CheckBox2->setChecked(false);
    // Two view toggles end in the vehicle view again, and each fill reads the database afresh, so
    // the new stand-by appears.
    s.g.Button1->click();
    s.g.Button1->click();
    QCOMPARE(titles(s.g), (QStringList{"AMB 01", "BETA 2"}));
    QVERIFY(!vlm::isConnected(QStringLiteral("Db5")));
}

void TstGiorno::sizingFollowsTheWindow()
{
    // Three stand-by columns plus the time column give four columns.
    for (const char *s : {"AMB 01", "AMB 02", "AMB 03"})
        addStandby(kDay, QStringLiteral("08:00"), QStringLiteral("09:00"), QString::fromLatin1(s), QStringLiteral("BRAVO 1"));
    Sheet s;
    s.g.resize(1000, 800);
    s.g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.g));
    // Filling again after the window is shown makes the sizing use the real window size rather
    // than the size before showing.
    s.g.setGiorno(kDate);
    s.g.Riempi();
    QTableWidget *f = s.g.Foglio;
    QCOMPARE(f->columnCount(), 4);
    QCOMPARE(f->width(), s.g.width());
    // Each column is width / (4 × 1.02): a 700-pixel table gives 700 / 4.08 = 171.5, kept as 171.
    QCOMPARE(f->columnWidth(0), int(f->width() / (4 * 1.02)));
    QCOMPARE(f->columnWidth(3), int(f->width() / (4 * 1.02)));
    // Rows are a fortieth of the table height and the font is 0.625 of a row: a 400-pixel-high
    // table gives 10-pixel rows and 6.25, kept as a 6-point font.
    QCOMPARE(f->rowHeight(20), f->height() / 40);
    QCOMPARE(f->font().pointSize(), int((f->height() / 40) * 0.625));

    s.g.resize(700, 500);
    // The resize reaches the table through events, so the check retries until its width follows.
    QTRY_COMPARE(f->width(), 700);
    QCOMPARE(f->columnWidth(1), int(700 / (4 * 1.02)));
    QCOMPARE(f->rowHeight(1), f->height() / 40);
    QCOMPARE(f->font().pointSize(), int((f->height() / 40) * 0.625));
}

void TstGiorno::openedFromTheMainWindow()
{
    // The new person holds the workstation user "capo" with digit 7; the first pass uses a user
    // that matches nobody.
    TestDb::addPerson(QStringLiteral("Capo Parco"), QStringLiteral("Utente,Password,LivelloM,LivelloS"), QStringLiteral("'capo','pw',7,2"));
    for (const auto &[user, visible] : {std::pair{QByteArray("nessuno-di-questi"), false}, std::pair{QByteArray("capo"), true}}) {
        vlmtest::setWorkstationUser(user);
        TFormMain main;
        QSignalSpy opened(&main, &TFormMain::entryOpened);
        vlmtest::Answerer a;
        // navigation starts opposite to the expected value, so the comparison fails unless the
        // callback runs and sets it.
        bool seen = false, navigation = !visible;
        QString caption;
        svc::onShown(a, QStringLiteral("TFoGiorno"), [&](QWidget *w) {
            auto *g = static_cast<TFoGiorno *>(w);
            seen = true;
            navigation = g->Button3->isVisible() && g->CheckBox2->isVisible();
            caption = g->windowTitle();
            // Closing from the callback lets the click on the main window's button return.
            g->reject();
        });
        main.BtnGiornalieri->click();
        QVERIFY(seen);
        QCOMPARE(navigation, visible);
        QCOMPARE(caption, QStringLiteral("Servizi del Giorno ") + vlm::dateToStr(QDate::currentDate()));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), QStringLiteral("TFoGiorno"));
        // The main window's area digit is 7 for "capo" and 0 for the unknown user.
        QCOMPARE(main.areaDigit(), visible ? 7 : 0);
        // After the sheet closes, both connections are shut and the sheet itself is destroyed.
        QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
        QVERIFY(!vlm::isConnected(QStringLiteral("Db5")));
        QVERIFY(main.findChildren<TFoGiorno *>().isEmpty());  // destroyed
    }
    // Restores the unknown user so any test that runs later starts with hidden controls.
    vlmtest::setWorkstationUser("nessuno-di-questi");
}

QTEST_MAIN(TstGiorno)
#include "tst_giorno.moc"
