// The service editor: loading, the drop-down lists, the two layouts, the save and its
// failures, copy, repeat and timings.
#include "platform/Db.h"
#include "platform/MaskEdit.h"
#include "platform/Controls.h"
#include "services/TFoRipeti.h"
#include "services/TFoServizio.h"
#include "services/TFoTempi.h"
#include "ServiceFixtures.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

using vlmtest::TestDb;

namespace {
// A new service ready to be saved: 10/03/2026 at 08:30 for 01:00, in agreement.
void fillNew(TFoServizio &f)
{
    // Puts the service on the same day and times that a stored Row loads with (10 March, 08:30 for
    // 01:00), so a saved service meets the fixtures where a test wants it to.
    f.MaskEdit1->setText(QStringLiteral("10/03/2026"));
    f.MaskEdit2->setText(QStringLiteral("08:30"));
    f.MaskEdit3->setText(QStringLiteral("01:00"));
    // MaskEdit4 is the visit time. The first test clears it to check that an empty one is stored
    // as NULL.
    f.MaskEdit4->setText(QStringLiteral("09:15"));
    // Edit1 and Edit4 become cognomepz and nomepz in the saved row.
    f.Edit1->setText(QStringLiteral("Neri"));
    f.Edit4->setText(QStringLiteral("Carla"));
    // RadioButton5 is the agreement saved as 'Y'. RadioButton4 is saved as 'N', and RadioButton1
    // as 'S', which is the social layout. A save needs one of the three to be checked.
    f.RadioButton5->setChecked(true);
}

// c is pasted into the select unquoted, so it can be an expression such as concat(...) or
// date_format(...). A SQL null comes back as a null QVariant.
QVariant col(qint64 id, const QString &c)
{
    return TestDb::scalar(QStringLiteral("select %1 from servizi where ID=%2").arg(c).arg(id));
}
}  // namespace

// QtTest calls init before each test function and each data row, so every case starts from
// TestDb::reset(). The service window TFoServizio is built, shown, filled through its controls and
// driven by its buttons, and the stored rows are read back through TestDb.
class TstServizio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void newServiceSavesEveryBinding();
    void failingSavesStoreNothing_data();
    void failingSavesStoreNothing();
    void existingServiceLoadsAndUpdates();
    void companionsPlacesKindsAndTypes();
    void kindsAsTheWalkOfEveryServiceGaveThem();
    void vehicleAndDriverLists_data();
    void vehicleAndDriverLists();
    void layouts();
    void pickedDriverWarnsAndStaysStored();
    void copyGivesANewService();
    void repeat_data();
    void repeat();
    void repeatStopsAtAFailingSave();
    void timings();
    void escapeAsksOnlyForTypedWork_data();
    void escapeAsksOnlyForTypedWork();
};

void TstServizio::newServiceSavesEveryBinding()
{
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"), QStringLiteral("Area1,PATVLM"), QStringLiteral("'SI','4'"));
    const qint64 amb = TestDb::addVehicle(QStringLiteral("AMB 01"));
    TFoServizio f;
    f.show();
    // Label25 shows the service id; a new, unsaved service shows 0.
    QCOMPARE(f.Label25->text(), QStringLiteral("0"));
    fillNew(f);
    f.MaskEdit4->setText(QString());  // no visit time
    f.MaskEdit5->setText(QStringLiteral("RSSMRA80A01H501U"));
    // A weight that is not a number is stored as 0, and a staff count that is not a number is
    // stored as 2, as the checks below confirm.
    f.Edit9->setText(QStringLiteral("settanta"));
    f.Edit3->setText(QStringLiteral("tre"));
    // CheckBox2 and CheckBox4 become the Y in the first and third of pzcammina, portantina,
    // barella and seggiolina; the other two stay N.
    f.CheckBox2->setChecked(true);
    f.CheckBox4->setChecked(true);
    // The vehicle code is trimmed for the look-up, so the saved Idmezzo is that of AMB 01.
    f.ComboBox1->setEditText(QStringLiteral(" AMB 01 "));
    f.ComboBox2->setEditText(QStringLiteral("Rossi Mario"));
    // A name that matches no person leaves IdVolontario1 at 0, just like the two empty companion
    // boxes.
    f.ComboBox3->setEditText(QStringLiteral("Nessuno Conosciuto"));
    f.ComboBox6->setEditText(QStringLiteral("AMB. ORD."));
    f.ComboBox9->setEditText(QStringLiteral("DIALISI"));
    f.ComboBox8->setEditText(QStringLiteral("Domicilio"));
    f.ComboBox5->setEditText(QStringLiteral("Centro Dialisi Valdrena"));
    f.Memo1->setPlainText(QStringLiteral("primo\nsecondo"));
    vlmtest::Answerer a;
    // svc::button finds the window's button by its caption; the click runs the save.
    svc::button(&f, QStringLiteral("Salva"))->click();
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
    QVERIFY(!f.isVisible());  // the save closes the editor
    // The save leaves no open "Db3" connection behind.
    QVERIFY(!vlm::isConnected(QStringLiteral("Db3")));

    QCOMPARE(TestDb::count(QStringLiteral("servizi")), 1);
    const qint64 id = TestDb::scalar(QStringLiteral("select max(ID) from servizi")).toLongLong();
    QCOMPARE(col(id, QStringLiteral("date_format(dataservizio,'%Y-%m-%d')")).toString(), QStringLiteral("2026-03-10"));
    QCOMPARE(col(id, QStringLiteral("time_format(orariopartenza,'%H:%i')")).toString(), QStringLiteral("08:30"));
    QCOMPARE(col(id, QStringLiteral("time_format(durata,'%H:%i')")).toString(), QStringLiteral("01:00"));
    // The cleared visit box is stored as SQL NULL, not as a zero time.
    QVERIFY(col(id, QStringLiteral("orariovisita")).isNull());
    QCOMPARE(col(id, QStringLiteral("pesopz")).toString(), QStringLiteral("0"));
    QCOMPARE(col(id, QStringLiteral("persone")).toInt(), 2);
    QCOMPARE(col(id, QStringLiteral("concat(pzcammina,portantina,barella,seggiolina)")).toString(), QStringLiteral("YNYN"));
    QCOMPARE(col(id, QStringLiteral("convenzione")).toString(), QStringLiteral("Y"));
    QCOMPARE(col(id, QStringLiteral("Idmezzo")).toLongLong(), amb);
    QCOMPARE(col(id, QStringLiteral("IdAutista")).toLongLong(), mario);
    QCOMPARE(col(id, QStringLiteral("concat(IdVolontario1,'/',IdVolontario2,'/',IdVolontario3)")).toString(), QStringLiteral("0/0/0"));
    QCOMPARE(col(id, QStringLiteral("concat(cognomepz,'|',nomepz,'|',codicefiscale,'|',tipomezzo,'|',servizio)")).toString(),
             QStringLiteral("Neri|Carla|RSSMRA80A01H501U|AMB. ORD.|DIALISI"));
    QCOMPARE(col(id, QStringLiteral("concat(luogoprelievo,'|',destinazionepz,'|',note)")).toString(),
             QStringLiteral("Domicilio|Centro Dialisi Valdrena|primo\nsecondo"));

    // A weight and a staff number that are numbers are kept.
    TFoServizio g;
    g.show();
    fillNew(g);
    // The blanks around 82 are trimmed, and RadioButton1 stores the agreement as S.
    g.Edit9->setText(QStringLiteral(" 82 "));
    g.Edit3->setText(QStringLiteral("3"));
    g.RadioButton1->setChecked(true);
    svc::button(&g, QStringLiteral("Salva"))->click();
    const qint64 id2 = TestDb::scalar(QStringLiteral("select max(ID) from servizi")).toLongLong();
    QCOMPARE(col(id2, QStringLiteral("concat(pesopz,'/',persone,'/',convenzione)")).toString(), QStringLiteral("82/3/S"));
}

// Each row makes a save fail: either no agreement is chosen (for a new service and for the stored
// one), or the date is empty or not a calendar date.
void TstServizio::failingSavesStoreNothing_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("kind");
    QTest::addColumn<qint64>("id");  // 0 new; 1 the stored service
    QTest::newRow("no kind chosen") << "10/03/2026" << false << qint64(0);
    QTest::newRow("no kind chosen, stored service") << "10/03/2026" << false << qint64(1);
    QTest::newRow("empty date") << "" << true << qint64(0);
    // 31 February fits the date mask but is not a valid date.
    QTest::newRow("no such date") << "31/02/2026" << true << qint64(0);
}

// A stored service with surname Prima is made first. A failing save must raise one critical box,
// keep the window open with what was typed, and leave that row as the only one, unchanged. This
// holds whether the window edits that row or makes a new service.
void TstServizio::failingSavesStoreNothing()
{
    QFETCH(QString, date);
    QFETCH(bool, kind);
    QFETCH(qint64, id);
    svc::Row r;
    r.cognome = QStringLiteral("Prima");
    const qint64 stored = svc::addService(r);
    TFoServizio f;
    f.setId(id ? stored : 0);
    f.show();
    fillNew(f);
    f.MaskEdit1->setText(date);
    // clearRadios leaves none of the three agreement buttons checked.
    if (!kind) vlm::clearRadios({f.RadioButton1, f.RadioButton4, f.RadioButton5});
    vlmtest::Answerer a;
    svc::button(&f, QStringLiteral("Salva"))->click();
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QVERIFY(f.isVisible());  // the editor stays open with its contents
    QCOMPARE(f.Edit1->text(), QStringLiteral("Neri"));
    QCOMPARE(TestDb::count(QStringLiteral("servizi")), 1);
    QCOMPARE(TestDb::scalar(QStringLiteral("select cognomepz from servizi")).toString(), QStringLiteral("Prima"));
}

// The row is loaded with fields set directly in SQL, including Data, the record date that Label4
// shows as dd/MM/yyyy. The test then edits the surname, clears companion place 2 and switches the
// agreement. The save must update that same row and keep portantina, the staff count and the
// driver as they were loaded.
void TstServizio::existingServiceLoadsAndUpdates()
{
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"), QStringLiteral("Area1"), QStringLiteral("'SI'"));
    const qint64 anna = TestDb::addPerson(QStringLiteral("Verdi Anna"), QStringLiteral("Area1"), QStringLiteral("'SI'"));
    const qint64 amb = TestDb::addVehicle(QStringLiteral("AMB 01"));
    svc::Row r;
    r.mezzo = amb;
    r.autista = mario;
    r.v2 = anna;
    r.conv = QStringLiteral("N");
    r.tipo = QStringLiteral("AMB. ORD.");
    const qint64 id = svc::addService(r);
    TestDb::exec(QStringLiteral("update servizi set portantina='Y',persone=4,orariovisita='09:45:00',note='scale strette',"
                                "Data='2026-02-01' where ID=%1").arg(id));

    TFoServizio f;
    f.setId(id);
    f.show();
    // Loading leaves no "Db3" connection open.
    QVERIFY(!vlm::isConnected(QStringLiteral("Db3")));
    QCOMPARE(f.Label25->text(), QString::number(id));
    QCOMPARE(f.Label4->text(), QStringLiteral("01/02/2026"));
    QCOMPARE(f.MaskEdit1->text(), QStringLiteral("10/03/2026"));
    QCOMPARE(f.MaskEdit2->text(), QStringLiteral("08:30"));
    QCOMPARE(f.MaskEdit3->text(), QStringLiteral("01:00"));
    QCOMPARE(f.MaskEdit4->text(), QStringLiteral("09:45"));
    QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("AMB 01"));
    QCOMPARE(f.ComboBox2->currentText(), QStringLiteral("Rossi Mario"));
    // ComboBox3 is companion place 1, empty because the row had nobody there; ComboBox4 shows
    // place 2.
    QCOMPARE(f.ComboBox3->currentText(), QString());
    QCOMPARE(f.ComboBox4->currentText(), QStringLiteral("Verdi Anna"));
    QCOMPARE(f.ComboBox6->currentText(), QStringLiteral("AMB. ORD."));
    QCOMPARE(f.Edit3->text(), QStringLiteral("4"));
    // portantina 'Y' checks CheckBox3; barella stayed N, so CheckBox4 is clear.
    QVERIFY(f.CheckBox3->isChecked());
    QVERIFY(!f.CheckBox4->isChecked());
    // Agreement N loads as RadioButton4, and the social button RadioButton1 is hidden in this
    // sanitary layout.
    QVERIFY(f.RadioButton4->isChecked());
    QVERIFY(!f.RadioButton1->isVisible());
    QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("scale strette"));

    f.Edit1->setText(QStringLiteral("Gialli"));
    // An emptied companion box saves 0 in its place.
    f.ComboBox4->setEditText(QString());
    f.RadioButton5->setChecked(true);
    vlmtest::Answerer a;
    svc::button(&f, QStringLiteral("Salva"))->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("servizi")), 1);
    QCOMPARE(col(id, QStringLiteral("concat(cognomepz,'/',IdVolontario2,'/',convenzione,'/',portantina,'/',persone)")).toString(),
             QStringLiteral("Gialli/0/Y/Y/4"));
    QCOMPARE(col(id, QStringLiteral("IdAutista")).toLongLong(), mario);
}

// Fills in people in four states, two destinations, services under three agreements and vehicles
// of several types, then checks what each list offers in the sanitary and the social layout. In
// the sanitary layout only active or employed people with Area1 'SI' appear, sorted by name. The
// social layout also takes the reserve person, whose Area1 is empty. The suspended person appears
// in neither.
void TstServizio::companionsPlacesKindsAndTypes()
{
    TestDb::addPerson(QStringLiteral("Zeta Ugo"), QStringLiteral("stato,Area1"), QStringLiteral("'Attivo','SI'"));
    TestDb::addPerson(QStringLiteral("Alfa Ida"), QStringLiteral("stato,Area1"), QStringLiteral("'Dipendente','SI'"));
    TestDb::addPerson(QStringLiteral("Beta Eva"), QStringLiteral("stato,Area1"), QStringLiteral("'Riserva',''"));
    TestDb::addPerson(QStringLiteral("Gamma Leo"), QStringLiteral("stato,Area1"), QStringLiteral("'Sospeso','SI'"));
    TestDb::exec(QStringLiteral("delete from destinazioni"));
    TestDb::exec(QStringLiteral("insert into destinazioni(destinaz) values('Ospedale'),('Casa')"));
    svc::Row r;
    r.conv = QStringLiteral("Y");
    svc::addService(r);
    // Only one service exists at this point, so this update without a where clause touches just
    // the Y one.
    TestDb::exec(QStringLiteral("update servizi set servizio='ricovero'"));
    r.conv = QStringLiteral("N");
    svc::addService(r);
    // 'ricovero' and 'Ricovero' end up as a single RICOVERO entry in the sanitary list.
    TestDb::exec(QStringLiteral("update servizi set servizio='Ricovero' where convenzione='N'"));
    r.conv = QStringLiteral("S");
    svc::addService(r);  // no kind of service written: skipped
    r.conv = QStringLiteral("S");
    svc::addService(r);
    // The inner select from the derived table x lets the update pick the latest ID. MariaDB and
    // MySQL refuse a subquery that reads the table being updated directly.
    TestDb::exec(QStringLiteral("update servizi set servizio='spesa' where ID=(select max(ID) from (select ID from servizi) x)"));
    TestDb::addVehicle(QStringLiteral("AUTO 1"), QStringLiteral("auto"));
    TestDb::addVehicle(QStringLiteral("AMB 1"), QStringLiteral("AMBULANZA"));
    TestDb::addVehicle(QStringLiteral("AMB 2"), QStringLiteral("Ambulanza"), QStringLiteral("Fuori servizio"));
    TestDb::addVehicle(QStringLiteral("X"), QStringLiteral(""));

    TFoServizio san;
    san.show();
    QCOMPARE(svc::itemsOf(san.ComboBox3, false), (QStringList{QStringLiteral("Alfa Ida"), QStringLiteral("Zeta Ugo")}));
    QCOMPARE(svc::itemsOf(san.ComboBox4, false), svc::itemsOf(san.ComboBox3, false));
    QCOMPARE(svc::itemsOf(san.ComboBox7, false), svc::itemsOf(san.ComboBox3, false));
    QCOMPARE(svc::itemsOf(san.ComboBox5, false), (QStringList{QStringLiteral("Casa"), QStringLiteral("Ospedale")}));
    QCOMPARE(svc::itemsOf(san.ComboBox8, false), svc::itemsOf(san.ComboBox5, false));
    // Agreements Y and N both feed the sanitary kinds; the S ones belong to the social layout.
    QCOMPARE(svc::itemsOf(san.ComboBox9, false), QStringList{QStringLiteral("RICOVERO")});
    // Vehicle types are upper-cased and merged: auto, AMBULANZA and Ambulanza give AUTO and
    // AMBULANZA. The empty type of X is left out.
    QCOMPARE(svc::itemsOf(san.ComboBox6, false), (QStringList{QStringLiteral("AMBULANZA"), QStringLiteral("AUTO")}));
    QCOMPARE(san.ComboBox3->currentText(), QString());  // filling a list leaves the box empty
    QCOMPARE(san.ComboBox6->currentText(), QString());

    TFoServizio soc;
    // The agreement is chosen before show, so the window opens in the social layout with the
    // social lists.
    soc.RadioButton1->setChecked(true);
    soc.show();
    QCOMPARE(svc::itemsOf(soc.ComboBox3, false),
             (QStringList{QStringLiteral("Alfa Ida"), QStringLiteral("Beta Eva"), QStringLiteral("Zeta Ugo")}));
    QCOMPARE(svc::itemsOf(soc.ComboBox9, false), QStringList{QStringLiteral("SPESA")});
}

// The kinds of service are read one pair of agreement and kind at a time: on generated
// services (kinds in any letter case, empty ones, every agreement) the booking form offers
// what the walk of every service offered, in the same order, sanitary and social.
void TstServizio::kindsAsTheWalkOfEveryServiceGaveThem()
{
    // seq_1_to_600 is MariaDB's sequence table and gives 600 rows. elt picks the agreement from
    // seq % 4, including an empty one. It picks the kind from a crc32 of the number, among nine
    // spellings that differ in case, by a trailing blank, or by being empty.
    TestDb::exec(QStringLiteral(
        "insert into servizi(dataservizio, convenzione, servizio) select current_date, elt(1 + seq % 4, 'S', 'N', 'Y', ''), "
        "elt(1 + crc32(concat('k', seq)) % 9, 'Dialisi', 'DIALISI', 'dialisi ', '', 'Visita', 'Spesa', 'Ricovero', 'spesa', 'Trasferimento') "
        "from seq_1_to_600"));
    for (const bool sociale : {false, true}) {
        vlm::Query old(QStringLiteral("TEST"));
        old.add(QStringLiteral("Select upper(servizio) serv from servizi "));
        // The sanitary kinds come from every agreement other than S, the empty one included.
        old.add(sociale ? QStringLiteral("where convenzione='S'") : QStringLiteral("where convenzione!='S'"));
        old.add(QStringLiteral("group by serv order by serv"));
        old.open();
        QStringList expected;
        // Empty kinds are dropped from the expected list, as the window drops them.
        for (; !old.eof(); old.next())
            if (!old.str(QStringLiteral("serv")).isEmpty()) expected << old.str(QStringLiteral("serv"));
        old.close();
        // Requiring at least five distinct kinds means an equal result proves the order and the
        // merging, not just two empty lists.
        QVERIFY(expected.size() >= 5);

        TFoServizio f;
        f.RadioButton1->setChecked(sociale);
        f.show();
        QCOMPARE(svc::itemsOf(f.ComboBox9, false), expected);
    }
}

void TstServizio::vehicleAndDriverLists_data()
{
    // Each row types a vehicle type into ComboBox6 and gives the vehicles and the drivers that its
    // lists must offer.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("vehicles");
    QTest::addColumn<QStringList>("drivers");
    // With no type, every vehicle in service is offered (AMB 2, which is out of service, never is)
    // and no driver is.
    QTest::newRow("no type") << "" << QStringList{"AMB 1", "AUTO 1", "AMB 3"} << QStringList{};
    // AMB. ORD. takes ambulances of any letter case, and drivers whose licence field contains 4.
    // AMB. EMER., in the next row, takes those containing 5.
    QTest::newRow("AMB. ORD.") << "AMB. ORD." << QStringList{"AMB 1", "AMB 3"} << QStringList{"Quattro Ada", "Tutte Eli"};
    QTest::newRow("AMB. EMER.") << "AMB. EMER." << QStringList{"AMB 1", "AMB 3"} << QStringList{"Cinque Bo", "Tutte Eli"};
    // Typing the vehicle type itself offers its vehicles but no driver.
    QTest::newRow("AMBULANZA") << "AMBULANZA" << QStringList{"AMB 1", "AMB 3"} << QStringList{};
    QTest::newRow("AUTO") << "AUTO" << QStringList{"AUTO 1"} << QStringList{"Quattro Ada", "Tutte Eli"};
    // A lower-case type with a trailing blank still finds AUTO 1 but offers no driver.
    QTest::newRow("auto typed in lower case") << "auto " << QStringList{"AUTO 1"} << QStringList{};
    // PULMINO has no vehicle here, yet it still offers the licence-4 drivers.
    QTest::newRow("PULMINO") << "PULMINO" << QStringList{} << QStringList{"Quattro Ada", "Tutte Eli"};
}

void TstServizio::vehicleAndDriverLists()
{
    QFETCH(QString, tipo);
    QFETCH(QStringList, vehicles);
    QFETCH(QStringList, drivers);
    TestDb::addVehicle(QStringLiteral("AMB 1"), QStringLiteral("AMBULANZA"));
    TestDb::addVehicle(QStringLiteral("AUTO 1"), QStringLiteral("Auto"));
    TestDb::addVehicle(QStringLiteral("AMB 2"), QStringLiteral("AMBULANZA"), QStringLiteral("Fuori servizio"));
    TestDb::addVehicle(QStringLiteral("AMB 3"), QStringLiteral("ambulanza"));
    TestDb::addPerson(QStringLiteral("Quattro Ada"), QStringLiteral("PATVLM"), QStringLiteral("'4'"));
    TestDb::addPerson(QStringLiteral("Cinque Bo"), QStringLiteral("PATVLM"), QStringLiteral("'5'"));
    TestDb::addPerson(QStringLiteral("Tutte Eli"), QStringLiteral("PATVLM"), QStringLiteral("'45'"));
    // Nessuna Pia's empty licence field and Riserva Rita's reserve state keep both of them out of
    // every driver list.
    TestDb::addPerson(QStringLiteral("Nessuna Pia"), QStringLiteral("PATVLM"), QStringLiteral("''"));
    TestDb::addPerson(QStringLiteral("Riserva Rita"), QStringLiteral("PATVLM,stato"), QStringLiteral("'45','Riserva'"));

    TFoServizio f;
    f.show();
    f.ComboBox6->setEditText(tipo);
    // The vehicles come in the order the server returns them (the statement sets none): the
    // same vehicles, whatever plan the server picks.
    QStringList offered = svc::itemsOf(f.ComboBox1);
    offered.sort();
    vehicles.sort();
    QCOMPARE(offered, vehicles);
    // The drivers come sorted by name.
    QCOMPARE(svc::itemsOf(f.ComboBox2), drivers);
    QCOMPARE(svc::itemsOf(f.ComboBox2), drivers);  // opened twice: each name once
    // A driver can still be typed whatever the list offers.
    f.ComboBox2->setEditText(QStringLiteral("Nessuna Pia"));
    // Opening the list again does not overwrite the typed text.
    svc::itemsOf(f.ComboBox2);
    QCOMPARE(f.ComboBox2->currentText(), QStringLiteral("Nessuna Pia"));
}

// Compares the default sanitary layout with the social one, chosen by RadioButton1 before show. It
// checks which controls are shown, the text of the visit-time label, the moved positions, and that
// no two visible direct children overlap.
void TstServizio::layouts()
{
    TFoServizio san;
    san.show();
    QVERIFY(!san.RadioButton1->isVisible());
    QVERIFY(san.RadioButton4->isVisible() && san.RadioButton5->isVisible());
    QVERIFY(san.ComboBox5->isVisible() && san.MaskEdit5->isVisible() && san.CheckBox3->isVisible());
    QCOMPARE(san.LabelOrarioVisita->text(), QStringLiteral("Orario Visita"));

    TFoServizio soc;
    soc.RadioButton1->setChecked(true);
    soc.show();
    QVERIFY(soc.RadioButton1->isVisible());
    QVERIFY(!soc.RadioButton4->isVisible() && !soc.RadioButton5->isVisible());
    for (QWidget *w : std::initializer_list<QWidget *>{soc.LabelDestinazione, soc.LabelPartenzaLuogo, soc.LabelPeso,
                                                       soc.LabelDaPortare, soc.LabelCodiceFiscale, soc.ComboBox5,
                                                       soc.ComboBox8, soc.Edit9, soc.MaskEdit5, soc.CheckBox2,
                                                       soc.CheckBox3, soc.CheckBox4, soc.CheckBox5})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(soc.LabelOrarioVisita->text(), QStringLiteral("Orario Serv."));
    // The social layout moves these controls; the numbers below are the pixel positions it sets.
    QCOMPARE(soc.LabelCampanello->x(), 32);
    QCOMPARE(soc.Edit5->x(), 290);
    QCOMPARE(soc.LabelTipoMezzo->y(), 216);
    QCOMPARE(soc.LabelServizio->y(), 216);
    QCOMPARE(soc.ComboBox6->y(), 208);
    QCOMPARE(soc.ComboBox9->y(), 208);
    QCOMPARE(soc.Memo1->geometry().top(), 248);
    QCOMPARE(soc.Memo1->height(), 112);
    // The notes label moves with its box and sits beside its top.
    QCOMPARE(soc.LabelNote->y(), 248 + 3);
    QCOMPARE(san.LabelNote->y(), san.Memo1->y() + 3);
    // Nothing left visible overlaps another visible control.
    for (TFoServizio *f : {&san, &soc}) {
        QList<QWidget *> vis;
        for (QWidget *w : f->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible()) vis << w;
        // Every pair of visible direct children is compared once. The failure message names both
        // and gives their text.
        for (int i = 0; i < vis.size(); ++i)
            for (int j = i + 1; j < vis.size(); ++j)
                QVERIFY2(!vis[i]->geometry().intersects(vis[j]->geometry()),
                         qPrintable(vis[i]->objectName() + QLatin1Char('/') + vis[j]->objectName() + QLatin1Char('/') +
                                    vis[i]->property("text").toString() + QLatin1Char('/') + vis[j]->property("text").toString()));
    }
}

void TstServizio::pickedDriverWarnsAndStaysStored()
{
    // A driver with a valid licence of the organisation: the only warning is the resource's.
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"), QStringLiteral("PATVLM,Area1,SCADPATVLM"),
                                           QStringLiteral("'4','SI','2099-12-31'"));
    const qint64 amb = TestDb::addVehicle(QStringLiteral("AMB 01"));
    svc::Row r;
    r.v2 = mario;
    r.mezzo = amb;
    // The other service holds Rossi Mario in companion place 2 and AMB 01, at the Row defaults of
    // 08:30 to 09:30.
    const qint64 other = svc::addService(r);

    TFoServizio f;
    f.show();
    fillNew(f);
    // The new service starts at 09:00, inside that one.
    f.MaskEdit2->setText(QStringLiteral("09:00"));
    // The type AUTO puts Rossi Mario, whose licence field holds 4, into the driver list.
    f.ComboBox6->setEditText(QStringLiteral("AUTO"));
    vlmtest::Answerer a;
    // svc::pick chooses the name from the list and reports whether it was there.
    QVERIFY(svc::pick(f.ComboBox2, QStringLiteral("Rossi Mario")));
    QCOMPARE(a.texts(), QStringList{QStringLiteral("La Risorsa Rossi Mario è utilizzato per il servizio %1 Dalle 08:30:00 Alle 09:30").arg(other)});
    QCOMPARE(f.ComboBox2->currentText(), QStringLiteral("Rossi Mario"));
    // Typing a vehicle code checks the vehicle, once the code names one.
    a.clear();
    f.ComboBox1->lineEdit()->setFocus();
    // keyClicks types one character at a time. Only one box comes, from the moment the text names
    // a vehicle.
    QTest::keyClicks(f.ComboBox1->lineEdit(), QStringLiteral("AMB 01"));
    QCOMPARE(a.messages().size(), 1);
    QVERIFY(a.messages()[0].text.startsWith(QStringLiteral("La Risorsa AMB 01 è utilizzato per il servizio ")));
    // A companion picked from the list is checked too.
    a.clear();
    QVERIFY(svc::pick(f.ComboBox7, QStringLiteral("Rossi Mario")));
    QCOMPARE(a.messages().size(), 1);

    // The save still goes through after the three warnings. It adds one new row with Rossi Mario
    // as driver and as companion 3, and AMB 01 as the vehicle.
    svc::button(&f, QStringLiteral("Salva"))->click();
    QCOMPARE(TestDb::count(QStringLiteral("servizi")), 2);
    QCOMPARE(TestDb::count(QStringLiteral("servizi"), QStringLiteral("IdAutista=%1 and Idmezzo=%2 and IdVolontario3=%1").arg(mario).arg(amb)), 1);
}

// Copia turns the loaded service into a new one: the id and Label25 go to 0 and the date mask is
// emptied, while the other fields stay. A save after entering a new date inserts a second row and
// leaves the original on 10 March.
void TstServizio::copyGivesANewService()
{
    svc::Row r;
    r.cognome = QStringLiteral("Copiato");
    r.conv = QStringLiteral("Y");
    const qint64 id = svc::addService(r);
    TFoServizio f;
    f.setId(id);
    f.show();
    vlmtest::Answerer a;
    svc::button(&f, QStringLiteral("Copia"))->click();
    QCOMPARE(f.id(), 0);
    QCOMPARE(f.Label25->text(), QStringLiteral("0"));
    QCOMPARE(f.MaskEdit1->text(), QStringLiteral("  /  /    "));
    svc::button(&f, QStringLiteral("Salva"))->click();  // no date: fails, nothing stored
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(TestDb::count(QStringLiteral("servizi")), 1);
    f.MaskEdit1->setText(QStringLiteral("12/03/2026"));
    svc::button(&f, QStringLiteral("Salva"))->click();
    QCOMPARE(TestDb::count(QStringLiteral("servizi"), QStringLiteral("cognomepz='Copiato'")), 2);
    QCOMPARE(TestDb::count(QStringLiteral("servizi"), QStringLiteral("date(dataservizio)='2026-03-12' and convenzione='Y' and ID<>%1").arg(id)), 1);
    QCOMPARE(TestDb::count(QStringLiteral("servizi"), QStringLiteral("date(dataservizio)='2026-03-10' and ID=%1").arg(id)), 1);
}

// dal and al are the first and last days typed into the repeat dialog, and ogni is its step in
// days. dates lists the copies expected, and errors the number of boxes.
void TstServizio::repeat_data()
{
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<QString>("ogni");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<int>("errors");
    // From 1 March in steps of 3 up to 10 March gives 1, 4, 7 and 10, with both ends included.
    QTest::newRow("every 3 days, both ends") << "01/03/2026" << "10/03/2026" << "3"
                                             << QStringList{"2026-03-01", "2026-03-04", "2026-03-07", "2026-03-10"} << 0;
    // The step " 1 " is trimmed, and the copies cross from April into May.
    QTest::newRow("every day across a month") << "30/04/2026" << "02/05/2026" << " 1 "
                                              << QStringList{"2026-04-30", "2026-05-01", "2026-05-02"} << 0;
    // A single day or a reversed range makes no copy and raises no box; neither does a step of 0
    // or a step that is not a number.
    QTest::newRow("same day") << "05/03/2026" << "05/03/2026" << "1" << QStringList{} << 0;
    QTest::newRow("Al before Dal") << "05/03/2026" << "01/03/2026" << "1" << QStringList{} << 0;
    QTest::newRow("every 0") << "01/03/2026" << "10/03/2026" << "0" << QStringList{} << 0;
    QTest::newRow("not a number") << "01/03/2026" << "10/03/2026" << "tre" << QStringList{} << 0;
    // A blank date raises one box and stores nothing.
    QTest::newRow("Dal blank") << "" << "10/03/2026" << "1" << QStringList{} << 1;
    QTest::newRow("Al blank") << "01/03/2026" << "" << "1" << QStringList{} << 1;
}

// Opens the stored service on 4 March and runs Ripetibili, filling the TFoRipeti dialog from the
// row through the onDialog handler, which runs when that dialog opens. Each expected day must get
// exactly one copy with the same driver, surname and 08:30 start. The original must stay on its
// day, and the window closes only when copies were saved.
void TstServizio::repeat()
{
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QString, ogni);
    QFETCH(QStringList, dates);
    QFETCH(int, errors);
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    svc::Row r;
    r.day = QStringLiteral("2026-03-04");
    r.autista = mario;
    r.cognome = QStringLiteral("Ripetuto");
    const qint64 id = svc::addService(r);
    TFoServizio f;
    f.setId(id);
    f.show();
    vlmtest::Answerer a;
    a.onDialog(QStringLiteral("TFoRipeti"), [&](QWidget *w) {
        auto *d = static_cast<TFoRipeti *>(w);
        // The step box opens at 1.
        QCOMPARE(d->Edit1->text(), QStringLiteral("1"));
        d->MaskEdit1->setText(dal);
        d->MaskEdit2->setText(al);
        d->Edit1->setText(ogni);
        d->Button1->click();
    });
    svc::button(&f, QStringLiteral("Ripetibili"))->click();
    QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("TFoRipeti")});
    QCOMPARE(a.messages().size(), errors);
    QCOMPARE(TestDb::count(QStringLiteral("servizi")), 1 + dates.size());
    QStringList stored;
    Q_UNUSED(mario);
    // In the first row the copy on 4 March is a new row beside the original, which is why the
    // count includes ID<>id.
    for (const QString &d : dates) {
        QCOMPARE(TestDb::count(QStringLiteral("servizi"), QStringLiteral("date(dataservizio)='%1' and ID<>%2 and IdAutista=%3 "
                                                                         "and cognomepz='Ripetuto' and time_format(orariopartenza,'%H:%i')='08:30'")
                                                              .arg(d).arg(id).arg(mario)),
                 1);
    }
    // The service the editor was opened for is not changed.
    QCOMPARE(TestDb::count(QStringLiteral("servizi"), QStringLiteral("ID=%1 and date(dataservizio)='2026-03-04'").arg(id)), 1);
    QCOMPARE(f.isVisible(), dates.isEmpty());  // a repeat that saved closes the editor
}

// With no agreement chosen, the first copy's save fails. The result is one box rather than one per
// day, and nothing is stored.
void TstServizio::repeatStopsAtAFailingSave()
{
    TFoServizio f;
    f.show();
    fillNew(f);
    vlm::clearRadios({f.RadioButton1, f.RadioButton4, f.RadioButton5});
    vlmtest::Answerer a;
    a.onDialog(QStringLiteral("TFoRipeti"), [&](QWidget *w) {
        auto *d = static_cast<TFoRipeti *>(w);
        d->MaskEdit1->setText(QStringLiteral("01/03/2026"));
        d->MaskEdit2->setText(QStringLiteral("03/03/2026"));
        d->Button1->click();
    });
    svc::button(&f, QStringLiteral("Ripetibili"))->click();
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(TestDb::count(QStringLiteral("servizi")), 0);
    // Closed without "Salva": nothing at all happens.
    a.clear();
    a.onDialog(QStringLiteral("TFoRipeti"), [&](QWidget *w) {
        auto *d = static_cast<TFoRipeti *>(w);
        d->MaskEdit1->setText(QStringLiteral("01/03/2026"));
        d->MaskEdit2->setText(QStringLiteral("03/03/2026"));
        // reject closes the dialog without its confirming button.
        d->reject();
    });
    // The agreement is now chosen, so a save would succeed; the empty table shows that the
    // rejected dialog saved nothing.
    f.RadioButton4->setChecked(true);
    svc::button(&f, QStringLiteral("Ripetibili"))->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("servizi")), 0);
    QVERIFY(f.isVisible());
}

// Sets three of the stored times directly and opens the Tempi dialog. The handler records what the
// dialog shows, types into one box and rejects.
void TstServizio::timings()
{
    svc::Row r;
    const qint64 id = svc::addService(r);
    TestDb::exec(QStringLiteral("update servizi set OraPS='08:31:10',OraAO='08:50:00',OraAD='09:40:05' where ID=%1").arg(id));
    TFoServizio f;
    f.setId(id);
    f.show();
    QStringList seen;
    vlmtest::Answerer a;
    a.onDialog(QStringLiteral("TFoTempi"), [&](QWidget *w) {
        auto *t = static_cast<TFoTempi *>(w);
        seen << t->windowTitle() << t->Label1->text() << t->Label2->text() << t->MaskEdit1->text() << t->MaskEdit2->text()
             << t->MaskEdit3->text() << t->MaskEdit4->text() << t->MaskEdit5->text() << t->MaskEdit6->text();
        t->MaskEdit3->setText(QStringLiteral("10:00:00"));  // typed, never stored
        t->reject();
    });
    svc::button(&f, QStringLiteral("Tempi"))->click();
    // The boxes show OraPS, OraAO and OraAD in the first, second and fourth places; the unset
    // times show as 00:00:00. Label1 ends with a blank, and Label2 shows the id.
    QCOMPARE(seen, (QStringList{"Tempi servizio", "Orari Servizio ", QString::number(id), "08:31:10", "08:50:00", "00:00:00",
                                "09:40:05", "00:00:00", "00:00:00"}));
    // What was typed before reject was not written to OraPO.
    QVERIFY(TestDb::scalar(QStringLiteral("select OraPO from servizi")).isNull());
}

// The escape test's slots are declared in the class, so their definitions after QTEST_MAIN and the
// .moc include still take part in the run.
QTEST_MAIN(TstServizio)
#include "tst_servizio.moc"

void TstServizio::escapeAsksOnlyForTypedWork_data()
{
    QTest::addColumn<QString>("typed");   // the surname typed over the loaded one; empty: nothing typed
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    // NoButton queues no answer, since with nothing typed no box is expected.
    QTest::newRow("nothing typed: closes without asking") << "" << int(QMessageBox::NoButton) << "Prima";
    QTest::newRow("typed, No: dropped") << "Seconda" << int(QMessageBox::No) << "Prima";
    QTest::newRow("typed, Sì: saved") << "Seconda" << int(QMessageBox::Yes) << "Seconda";
}

// Loads the stored service with surname Prima, optionally types a new surname, and presses Escape.
// The box "Salvare le modifiche?" comes only when something was typed. Yes saves and No drops the
// change, and in all three rows the window closes.
void TstServizio::escapeAsksOnlyForTypedWork()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    svc::Row r;
    r.cognome = QStringLiteral("Prima");
    const qint64 id = svc::addService(r);
    TFoServizio f;
    f.setId(id);
    f.show();
    // Key events need an exposed window; without the wait, keyClick could reach a window that is
    // not yet shown.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    vlmtest::Answerer a;
    if (!typed.isEmpty()) {
        // selectAll makes the typed text replace the loaded surname.
        f.Edit1->selectAll();
        QTest::keyClicks(f.Edit1, typed);
        // The answer is set before Escape, so the box that Escape raises is answered at once.
        a.answer(QMessageBox::StandardButton(answer));
    }
    QTest::keyClick(&f, Qt::Key_Escape);
    QCOMPARE(a.texts(), typed.isEmpty() ? QStringList() : QStringList{QStringLiteral("Salvare le modifiche?")});
    QVERIFY(!f.isVisible());
    QCOMPARE(col(id, QStringLiteral("cognomepz")).toString(), stored);
}
