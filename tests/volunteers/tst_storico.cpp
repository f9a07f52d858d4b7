// The history tabs of the volunteer record: qualifications with add, edit and delete,
// courses attended, everything clocked, driven or staffed (times computed as times, also
// where plain + and - on TIME values go wrong), the services booked from today on, and a
// new person whose lists stay empty.
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/MaskEdit.h"
#include "platform/Controls.h"
#include "support/Answerer.h"
#include "support/Drivers.h"
#include "support/TestDb.h"
#include "volunteers/TFoTitoli.h"
#include "volunteers/TFoVolontario.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;
using vlmtest::column;

namespace {

// Checks the history tabs of TFoVolontario against a test database that is reset before each test.
// The helpers insert qualifications, course sessions with a participant, transport services and
// shifts straight into the tables, and they read new keys back with LAST_INSERT_ID. Record opens
// the volunteer window for one person key, and showTab makes a tab be entered again, which the
// tests use to make it reread its rows. Each tab's GridTable is then compared column by column,
// including order, titles and the rows that must not appear. shiftDurations also asks the server
// what plain TIME subtraction gives, to show the cases where the grid must compute times properly.
qint64 lastId() { return TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong(); }

qint64 addTitolo(qint64 idv, const QString &codice, const QString &esame, const QString &luogo, const QString &num)
{
    // The four text values are placed between quotes as they stand, so the tests pass only plain
    // text without quotes.
    TestDb::exec(QStringLiteral("insert into Titoli(IDVOLONTARIO,CODICE,DATAESAME,LUOGO,NMRATTESTATO) "
                                "values(%1,'%2','%3','%4','%5')")
                     .arg(idv)
                     .arg(codice, esame, luogo, num));
    // Returns the key of the new Titoli row, which titoliRows compares with the grid's ID column.
    return lastId();
}

// A session of an activity with a participant and his result; the session type is a code
// of list I, the activity's code one of list C.
void addSession(qint64 idv, const QString &attCodice, const QString &tipo, const QString &data, const QString &luogo,
                const QString &risultato, const QString &titolo = QString())
{
    // Each session gets its own activity row, dated on the same day as the session.
    TestDb::exec(QStringLiteral("insert into Attivita(CODICE,DATAI) values('%1','%2')").arg(attCodice, data));
    const qint64 att = lastId();
    TestDb::exec(QStringLiteral("insert into incontri(IDAttivita,TIPO,DATA,LUOGO,TITOLO) values(%1,'%2','%3','%4','%5')")
                     .arg(att)
                     .arg(tipo, data, luogo, titolo));
    const qint64 inc = lastId();
    // The participant row ties the person to the session with the given result, such as IDONEO or
    // PRESENTE.
    TestDb::exec(QStringLiteral("insert into Partecipanti(IDINCONTRI,IdVolontario,Risultato) values(%1,%2,'%3')")
                     .arg(inc)
                     .arg(idv)
                     .arg(risultato));
}

// A transport service; `day` is an SQL date expression, crew = "IdAutista=..,IdVolontario1=.." style pairs.
qint64 addService(const QString &day, const QString &ora, const QString &durata, const QString &crewCols,
                  const QString &crewVals, qint64 mezzo = 0, const QString &da = QStringLiteral("Via Roma 1"),
                  const QString &a = QStringLiteral("Ospedale"))
{
    // crewCols names the crew columns and crewVals gives their values. Both go in unquoted, as
    // does day, so day can be an expression such as CURDATE() - INTERVAL 1 DAY. The times and the
    // places are quoted.
    TestDb::exec(QStringLiteral("insert into servizi(dataservizio,orariopartenza,durata,luogoprelievo,destinazionepz,Idmezzo,%1) "
                                "values(%2,'%3','%4','%5','%6',%7,%8)")
                     .arg(crewCols, day, ora, durata, da, a)
                     .arg(mezzo)
                     .arg(crewVals));
    // Returns the service key, which the Servizi tab shows as "PR <key>".
    return lastId();
}

// Formats to the minute, so rows compared through it do not depend on seconds.
QString dt(const QDateTime &d) { return d.toString(QStringLiteral("yyyy-MM-dd hh:mm")); }

// Owns one volunteer window, opened for a person key at level 9 and shown at once. A key of 0
// stands for a person not yet saved.
struct Record {
    TFoVolontario w;
    explicit Record(qint64 id)
    {
        w.setCodice(id);
        w.setLivello(9);
        w.show();
    }
    void showTab(QWidget *tab)
    {
        // Passing through TabAnagrafici first makes the wanted tab be entered anew, even if it was
        // already current. Each call therefore has the tab read its rows again.
        w.PageControl1->setCurrentWidget(w.TabAnagrafici);
        w.PageControl1->setCurrentWidget(tab);
    }
};

}  // namespace

class TstStorico : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void titoliRows();
    void titoliAddEditDelete();
    void attivitaRows();
    void serviziRows();
    void shiftDurations_data();
    void shiftDurations();
    void assegnatiRows();
    void newPersonHasNoHistory();
    void screenshot();
};

void TstStorico::titoliRows()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    const qint64 other = TestDb::addPerson(QStringLiteral("Bianchi Anna"));
    const qint64 t1 = addTitolo(p, QStringLiteral("BLSD"), QStringLiteral("2020-05-02"), QStringLiteral("Siena"), QStringLiteral("B-1"));
    const qint64 t2 = addTitolo(p, QStringLiteral("TSS"), QStringLiteral("2023-09-10"), QStringLiteral("Arezzo"), QStringLiteral("T-7"));
    addTitolo(other, QStringLiteral("SAV"), QStringLiteral("2024-01-01"), QStringLiteral("Pisa"), QStringLiteral("S-1"));
    // A title earned in a course (session awarding OPEM, participant fit).
    addSession(p, QStringLiteral("CBASE"), QString(), QStringLiteral("2022-02-10"), QStringLiteral("Sede"),
               QStringLiteral("IDONEO"), QStringLiteral("OPEM"));

    Record r(p);
    r.showTab(r.w.TabTitoli);
    const vlm::GridTable *t = r.w.titoli();
    // Newest first: the 2023 title, the 2022 course title, then the 2020 title. Each code is shown
    // by its description.
    QCOMPARE(column(t, QStringLiteral("TITOLO")),
             (QStringList{QStringLiteral("Trasporto Sanitario Semplice"), QStringLiteral("Operatore Emergenze Protezione"),
                          QStringLiteral("BLSD - Rianimazione e Defibril")}));  // cut to 30
    QCOMPARE(column(t, QStringLiteral("DATA")),
             (QStringList{QStringLiteral("10/09/2023"), QStringLiteral("10/02/2022"), QStringLiteral("02/05/2020")}));
    // TIP tells a qualification stored in Titoli (T) from one earned in a course (C).
    QCOMPARE(column(t, QStringLiteral("TIP")), (QStringList{QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("T")}));
    QCOMPARE(column(t, QStringLiteral("LUOGO")).first(), QStringLiteral("Arezzo"));
    QCOMPARE(column(t, QStringLiteral("NMRATTESTATO")).last(), QStringLiteral("B-1"));
    QCOMPARE(t->integer(0, QStringLiteral("ID")), t2);
    QCOMPARE(t->integer(2, QStringLiteral("ID")), t1);
    // The course row has a negative ID, so it can never be taken for a Titoli key.
    QVERIFY(t->integer(1, QStringLiteral("ID")) < 0);

    // Column titles as shown.
    QAbstractItemModel *m = r.w.DBGrid1->model();
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c) titles << m->headerData(c, Qt::Horizontal).toString();
    // The last title keeps its trailing blank.
    QCOMPARE(titles, (QStringList{QStringLiteral("TIP"), QStringLiteral("TITOLO"), QStringLiteral("DATA"),
                                  QStringLiteral("LUOGO"), QStringLiteral("NUMERO ")}));
    QCOMPARE(r.w.Button2->text(), QStringLiteral(" + "));
    QCOMPARE(r.w.Button3->text(), QStringLiteral(" - "));

    // Read afresh on each showing.
    addTitolo(p, QStringLiteral("GUIDA"), QStringLiteral("2025-03-03"), QStringLiteral("Lucca"), QStringLiteral("G-3"));
    // A row added in the database changes nothing on screen until the tab is shown again.
    QCOMPARE(t->rowCount(), 3);
    r.showTab(r.w.TabTitoli);
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(t->text(0, QStringLiteral("TITOLO")), QStringLiteral("Guida Mezzi di Soccorso"));
}

void TstStorico::titoliAddEditDelete()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Verdi Luca"));
    addSession(p, QStringLiteral("CBASE"), QString(), QStringLiteral("2022-02-10"), QStringLiteral("Sede"),
               QStringLiteral("IDONEO"), QStringLiteral("OPEM"));
    Record r(p);
    r.showTab(r.w.TabTitoli);
    QCOMPARE(r.w.titoli()->rowCount(), 1);

    // " + ": a new qualification for this person; the list shows it when the dialog closes.
    {
        Answerer a;
        qint64 seenPerson = -1, seenId = -1;
        // A new entry opens the dialog with this person's key and id 0. The handler fills in the
        // fields, saves with Button1 and closes the dialog.
        a.onDialog(QStringLiteral("TFoTitoli"), [&](QWidget *w) {
            auto *d = static_cast<TFoTitoli *>(w);
            seenPerson = d->volontario();
            seenId = d->id();
            d->Cb1->setEditText(QStringLiteral("Trasporto Sociale"));
            d->Me1->setText(QStringLiteral("01/06/2024"));
            d->Edit1->setText(QStringLiteral("Grosseto"));
            d->Edit2->setText(QStringLiteral("TS-9"));
            d->Button1->click();
            d->close();
        });
        r.w.Button2->click();
        QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
        QCOMPARE(seenPerson, p);
        QCOMPARE(seenId, 0);
    }
    // The description chosen in the dialog is saved as its code, TSOC.
    QCOMPARE(TestDb::count(QStringLiteral("Titoli"), QStringLiteral("IDVOLONTARIO=%1 and CODICE='TSOC'").arg(p)), 1);
    const vlm::GridTable *t = r.w.titoli();
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->text(0, QStringLiteral("TITOLO")), QStringLiteral("Trasporto Sociale"));
    QCOMPARE(t->text(0, QStringLiteral("TIP")), QStringLiteral("T"));
    const qint64 id = t->integer(0, QStringLiteral("ID"));
    // The volunteer window stays open after the dialog closes.
    QVERIFY(r.w.isVisible());

    // Double click: the same dialog on that qualification.
    {
        Answerer a;
        QString shownPlace;
        a.onDialog(QStringLiteral("TFoTitoli"), [&](QWidget *w) {
            auto *d = static_cast<TFoTitoli *>(w);
            shownPlace = d->Edit1->text();
            d->Edit1->setText(QStringLiteral("Livorno"));
            d->Button1->click();
            d->close();
        });
        r.w.DBGrid1->setCurrentRow(0);
        // The signal is emitted directly, on the row that was just made current.
        emit r.w.DBGrid1->rowDoubleClicked(0);
        QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
        // The dialog opens on the record of that row and shows its saved place.
        QCOMPARE(shownPlace, QStringLiteral("Grosseto"));
    }
    QCOMPARE(TestDb::scalar(QStringLiteral("select LUOGO from Titoli where ID=%1").arg(id)).toString(), QStringLiteral("Livorno"));
    QCOMPARE(t->text(0, QStringLiteral("LUOGO")), QStringLiteral("Livorno"));
    // Editing updates the row in place, so Titoli still has only one row.
    QCOMPARE(TestDb::count(QStringLiteral("Titoli")), 1);

    // " - " on the course row: nothing happens.
    Answerer a;
    QCOMPARE(t->text(1, QStringLiteral("TIP")), QStringLiteral("C"));
    r.w.DBGrid1->setCurrentRow(1);
    r.w.Button3->click();
    QCOMPARE(TestDb::count(QStringLiteral("Titoli")), 1);
    // The course title is untouched: Titolic still has its two rows for this person.
    QCOMPARE(TestDb::count(QStringLiteral("Titolic"), QStringLiteral("IDVOLONTARIO=%1").arg(p)), 2);

    // " - " on the qualification row: deleted without asking; the row stays until the tab is shown again.
    r.w.DBGrid1->setCurrentRow(0);
    r.w.Button3->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("Titoli")), 0);
    // The grid still shows both rows until it is reread.
    QCOMPARE(t->rowCount(), 2);
    r.showTab(r.w.TabTitoli);
    QCOMPARE(column(t, QStringLiteral("TIP")), QStringList{QStringLiteral("C")});
}

void TstStorico::attivitaRows()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Neri Paolo"));
    const qint64 other = TestDb::addPerson(QStringLiteral("Gialli Ugo"));
    // Two session types of list I, whose descriptions are shown in the ATTESTATO column.
    TestDb::exec(QStringLiteral("insert into Elenchi(TIPO,CODICE,DESCRIZIONE) values('I','TEOX','Lezione teorica'),"
                                "('I','PRAX','Esercitazione pratica')"));
    addSession(p, QStringLiteral("CTSS"), QStringLiteral("TEOX"), QStringLiteral("2024-03-01"), QStringLiteral("Sede Centrale"),
               QStringLiteral("PRESENTE"));
    addSession(p, QStringLiteral("CBASE"), QStringLiteral("PRAX"), QStringLiteral("2025-01-20"), QStringLiteral("Palestra"),
               QStringLiteral("IDONEO"));
    // A session of another person, which must not show up.
    addSession(other, QStringLiteral("CBLSD"), QStringLiteral("TEOX"), QStringLiteral("2025-02-02"), QStringLiteral("Sede"),
               QStringLiteral("IDONEO"));

    Record r(p);
    r.showTab(r.w.TabAttivita);
    const vlm::GridTable *t = r.w.attivita();
    // Newest first; the activity names keep their first 15 characters.
    QCOMPARE(column(t, QStringLiteral("ATTIVITA")),
             (QStringList{QStringLiteral("Corso Base Volo"), QStringLiteral("Corso Trasporto")}));
    QCOMPARE(column(t, QStringLiteral("ATTESTATO")),
             (QStringList{QStringLiteral("Esercitazione pratica"), QStringLiteral("Lezione teorica")}));
    QCOMPARE(column(t, QStringLiteral("DATA")), (QStringList{QStringLiteral("20/01/2025"), QStringLiteral("01/03/2024")}));
    QCOMPARE(column(t, QStringLiteral("LUOGO")), (QStringList{QStringLiteral("Palestra"), QStringLiteral("Sede Centrale")}));
    QCOMPARE(column(t, QStringLiteral("RISULTATO")), (QStringList{QStringLiteral("IDONEO"), QStringLiteral("PRESENTE")}));
    // The DB connection is closed once the rows have been read.
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));

    // A participation removed meanwhile leaves the list when the tab is shown again.
    TestDb::exec(QStringLiteral("delete from Partecipanti where IdVolontario=%1").arg(p));
    r.showTab(r.w.TabAttivita);
    QCOMPARE(t->rowCount(), 0);
}

void TstStorico::serviziRows()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Blu Carla"));
    const qint64 other = TestDb::addPerson(QStringLiteral("Rosa Elio"));
    const QDate today = QDate::currentDate();
    const QDate yesterday = today.addDays(-1);
    // Clock records: a closed one and one still open.
    TestDb::exec(QStringLiteral("insert into cartellini(codice,nome,entrata,uscita,tempo,tipo) values"
                                "(%1,'Blu Carla','2025-04-01 07:00:00','2025-04-01 09:30:00','02:30:00','SED'),"
                                "(%1,'Blu Carla',NOW() - INTERVAL 1 HOUR,NULL,NULL,'FOR')")
                     .arg(p));
    // Services: yesterday as third crew member, one as driver, one of someone else.
    const qint64 s1 = addService(QStringLiteral("CURDATE() - INTERVAL 1 DAY"), QStringLiteral("08:30:00"),
                                 QStringLiteral("01:45:00"), QStringLiteral("IdVolontario3"), QString::number(p));
    const qint64 s2 = addService(QStringLiteral("'2025-03-15'"), QStringLiteral("23:10:00"), QStringLiteral("02:00:00"),
                                 QStringLiteral("IdAutista"), QString::number(p));
    // A service of another person, which must be left out.
    addService(QStringLiteral("'2025-03-16'"), QStringLiteral("09:00:00"), QStringLiteral("01:00:00"),
               QStringLiteral("IdAutista"), QString::number(other));
    // A shift from 08:30 to 10:15: its duration is 1:45.
    TestDb::exec(QStringLiteral("insert into Turni(DATA,TIPO,ORAI,ORAF,IDV,MEZZO) values('2025-03-20','Mattina','08:30','10:15',%1,'MIKE 1')")
                     .arg(p));

    Record r(p);
    r.showTab(r.w.TabServizi);
    const vlm::GridTable *t = r.w.servizi();
    // Five rows: the two clock records, the two services where p is crew and the shift. The other
    // person's service is not among them.
    QCOMPARE(t->rowCount(), 5);
    QStringList starts;
    for (int i = 0; i < t->rowCount(); ++i) starts << dt(t->value(i, QStringLiteral("ENTRATA")).toDateTime());
    // Row 0 is the open clock record from an hour ago. Row 1 is yesterday's service, then the
    // older rows follow, newest first.
    QCOMPARE(starts.at(1), dt(QDateTime(yesterday, QTime(8, 30))));
    QCOMPARE(starts.mid(2), (QStringList{QStringLiteral("2025-04-01 07:00"), QStringLiteral("2025-03-20 08:30"),
                                         QStringLiteral("2025-03-15 23:10")}));
    // A clock record shows its type, a service shows PR and its key, and a shift shows its
    // vehicle.
    QCOMPARE(column(t, QStringLiteral("TIPO")),
             (QStringList{QStringLiteral("FOR"), QStringLiteral("PR %1").arg(s1), QStringLiteral("SED"), QStringLiteral("MIKE 1"),
                          QStringLiteral("PR %1").arg(s2)}));
    // The open clock record has no duration. The service shows its durata, and the shift's 08:30
    // to 10:15 gives 01:45:00.
    QCOMPARE(column(t, QStringLiteral("Durata")),
             (QStringList{QString(), QStringLiteral("01:45:00"), QStringLiteral("02:30:00"), QStringLiteral("01:45:00"),
                          QStringLiteral("02:00:00")}));
    QCOMPARE(r.w.DBGrid3->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ENTRATA"));
    QCOMPARE(r.w.DBGrid3->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Durata"));
    QCOMPARE(r.w.DBGrid3->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("TIPO"));

    // Hiding the tab closes the shared connection.
    QVERIFY(vlm::isConnected(QStringLiteral("DB")));
    r.w.PageControl1->setCurrentWidget(r.w.TabPatenti);
    // Changing to another tab closes the DB connection opened by Servizi.
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

void TstStorico::shiftDurations_data()
{
    QTest::addColumn<QString>("orai");
    QTest::addColumn<QString>("oraf");
    QTest::addColumn<QString>("durata");
    QTest::addColumn<bool>("plainMinusWrong");  // the minutes borrow a digit: + and - on TIME fail
    // MySQL subtracts TIME values as hhmmss numbers: 101500 minus 83000 is 18500, which would be 1
    // hour and 85 minutes, not 01:45:00.
    QTest::newRow("borrow across the hour") << "08:30" << "10:15" << "01:45:00" << true;
    // 230500 minus 195000 is 35500, which reads as 03:55:00 instead of 03:15:00.
    QTest::newRow("evening") << "19:50" << "23:05" << "03:15:00" << true;
    // 200000 minus 140000 is 60000, exactly 06:00:00, so plain subtraction happens to be right
    // here.
    QTest::newRow("whole hours") << "14:00" << "20:00" << "06:00:00" << false;
    // 80000 minus 200000 is negative, while the grid must count the shift across midnight as
    // 12:00:00.
    QTest::newRow("past midnight") << "20:00" << "08:00" << "12:00:00" << true;
}

void TstStorico::shiftDurations()
{
    QFETCH(QString, orai);
    QFETCH(QString, oraf);
    QFETCH(QString, durata);
    QFETCH(bool, plainMinusWrong);
    // What the server makes of cast(oraf as time)-cast(orai as time).
    const QVariant plain = TestDb::scalar(
        QStringLiteral("select cast(cast('%1' as time)-cast('%2' as time) as time)").arg(oraf, orai));
    // Plain subtraction must fail, by giving NULL or a different text, exactly in the rows flagged
    // true.
    QCOMPARE(plain.isNull() || plain.toString() != durata, plainMinusWrong);

    const qint64 p = TestDb::addPerson(QStringLiteral("Viola Sara"));
    TestDb::exec(QStringLiteral("insert into Turni(DATA,TIPO,ORAI,ORAF,IDV,MEZZO) values('2025-05-05','T','%1','%2',%3,'MIKE 2')")
                     .arg(orai, oraf)
                     .arg(p));
    Record r(p);
    r.showTab(r.w.TabServizi);
    const vlm::GridTable *t = r.w.servizi();
    QCOMPARE(t->rowCount(), 1);
    // Whatever the server does with plain subtraction, the grid shows the right duration.
    QCOMPARE(t->text(0, QStringLiteral("Durata")), durata);
    // The entry of a shift is its date joined with ORAI.
    QCOMPARE(dt(t->value(0, QStringLiteral("ENTRATA")).toDateTime()), QStringLiteral("2025-05-05 ") + orai);
}

void TstStorico::assegnatiRows()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Grigi Lia"));
    const qint64 m = TestDb::addVehicle(QStringLiteral("ALFA 3"));
    const QString id = QString::number(p);
    // Yesterday's service is in the past and must not be listed as booked.
    addService(QStringLiteral("CURDATE() - INTERVAL 1 DAY"), QStringLiteral("07:00:00"), QStringLiteral("01:00:00"),
               QStringLiteral("IdAutista"), id, m);
    addService(QStringLiteral("CURDATE() + INTERVAL 2 DAY"), QStringLiteral("15:20:00"), QStringLiteral("00:40:00"),
               QStringLiteral("IdVolontario2"), id, 0, QStringLiteral("Piazza Duomo 3"), QStringLiteral("Casa di cura San Camillo di Lellis"));
    addService(QStringLiteral("CURDATE()"), QStringLiteral("08:30:00"), QStringLiteral("01:45:00"),
               QStringLiteral("IdVolontario1"), id, m, QStringLiteral("Via Verdi 10"), QStringLiteral("Policlinico"));
    // Today's service of another driver must not be listed for p.
    addService(QStringLiteral("CURDATE()"), QStringLiteral("10:00:00"), QStringLiteral("01:00:00"),
               QStringLiteral("IdAutista"), QString::number(TestDb::addPerson(QStringLiteral("Altri Ugo"))), m);

    Record r(p);
    r.showTab(r.w.TabAssegnati);
    const vlm::GridTable *t = r.w.assegnati();
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    // Only today and later, earliest first: today's 08:30 service, then the one two days ahead.
    QCOMPARE(column(t, QStringLiteral("Data")),
             (QStringList{QDate::currentDate().toString(fmt), QDate::currentDate().addDays(2).toString(fmt)}));
    QCOMPARE(column(t, QStringLiteral("OrarioPartenza")), (QStringList{QStringLiteral("08:30"), QStringLiteral("15:20")}));
    QCOMPARE(column(t, QStringLiteral("Durata")), (QStringList{QStringLiteral("01:45"), QStringLiteral("00:40")}));
    QCOMPARE(column(t, QStringLiteral("Partenza")), (QStringList{QStringLiteral("Via Verdi 10"), QStringLiteral("Piazza Duomo 3")}));
    QCOMPARE(column(t, QStringLiteral("Destinazione")),
             (QStringList{QStringLiteral("Policlinico"), QStringLiteral("Casa di cura San Camillo di Le")}));
    // The service with vehicle 0 has no sigla, so that cell is empty.
    QCOMPARE(column(t, QStringLiteral("SiglaMezzo")), (QStringList{QStringLiteral("ALFA 3"), QString()}));
    QStringList titles;
    for (int c = 0; c < r.w.DBGrid4->model()->columnCount(); ++c)
        titles << r.w.DBGrid4->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{QStringLiteral("Data"), QStringLiteral("OrarioPartenza"), QStringLiteral("Durata"),
                                  QStringLiteral("Partenza"), QStringLiteral("Destinazione"), QStringLiteral("SiglaMezzo")}));
}

void TstStorico::newPersonHasNoHistory()
{
    // Rows with key 0 (an empty crew place, a shift with nobody) must not show up for a new person.
    const qint64 p = TestDb::addPerson(QStringLiteral("Oro Dino"));
    addService(QStringLiteral("CURDATE()"), QStringLiteral("08:30:00"), QStringLiteral("01:00:00"),
               QStringLiteral("IdAutista"), QString::number(p));
    // A shift with IDV 0, a shift with nobody on it.
    TestDb::exec(QStringLiteral("insert into Turni(DATA,TIPO,ORAI,ORAF,IDV,MEZZO) values(CURDATE(),'T','08:00','12:00',0,'MIKE 1')"));
    addTitolo(p, QStringLiteral("BLSD"), QStringLiteral("2020-05-02"), QStringLiteral("Siena"), QStringLiteral("B-1"));

    // Key 0, a person not yet saved. All four tabs are shown so that each one reads its rows.
    Record r(0);
    for (QWidget *tab : {r.w.TabTitoli, r.w.TabAttivita, r.w.TabServizi, r.w.TabAssegnati}) r.showTab(tab);
    QCOMPARE(r.w.titoli()->rowCount(), 0);
    QCOMPARE(r.w.attivita()->rowCount(), 0);
    QCOMPARE(r.w.servizi()->rowCount(), 0);
    QCOMPARE(r.w.assegnati()->rowCount(), 0);

    // " + " before the first save: no qualification without a person.
    {
        Answerer a;
        r.showTab(r.w.TabTitoli);
        // Adding a qualification before saving shows a message instead of the dialog, and nothing
        // is written.
        r.w.Button2->click();
        QVERIFY(a.dialogsSeen().isEmpty());
        QCOMPARE(a.texts(), QStringList{QStringLiteral("Salvare il volontario prima di inserire i titoli")});
        QCOMPARE(TestDb::count(QStringLiteral("Titoli"), QStringLiteral("IDVOLONTARIO=0")), 0);
    }

    // The same person with his key sees them.
    Record known(p);
    known.showTab(known.w.TabServizi);
    // With p's key, Servizi shows the service where p drives. The shift with IDV 0 does not count.
    QCOMPARE(known.w.servizi()->rowCount(), 1);
    known.showTab(known.w.TabAssegnati);
    // The same service, being today, also counts as booked.
    QCOMPARE(known.w.assegnati()->rowCount(), 1);
}

// With VLM_SCREENSHOT set, the filled "Servizi" tab is saved there.
void TstStorico::screenshot()
{
    // Without the variable the test is skipped, so runs without it do not write any file.
    const QString path = qEnvironmentVariable("VLM_SCREENSHOT");
    if (path.isEmpty()) QSKIP("VLM_SCREENSHOT not set");
    const qint64 p = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    TestDb::exec(QStringLiteral("insert into cartellini(codice,nome,entrata,uscita,tempo,tipo) values"
                                "(%1,'Rossi Mario','2025-04-01 07:00:00','2025-04-01 09:30:00','02:30:00','SED')")
                     .arg(p));
    addService(QStringLiteral("'2025-03-28'"), QStringLiteral("08:30:00"), QStringLiteral("01:45:00"),
               QStringLiteral("IdAutista"), QString::number(p));
    TestDb::exec(QStringLiteral("insert into Turni(DATA,TIPO,ORAI,ORAF,IDV,MEZZO) values('2025-03-20','Notte','20:00','08:00',%1,'MIKE 1'),"
                                "('2025-03-10','Mattina','08:30','10:15',%1,'MIKE 2')")
                     .arg(p));
    Record r(p);
    r.showTab(r.w.TabServizi);
    // The 300 ms wait gives the window time to paint before it is grabbed.
    QTest::qWait(300);
    QVERIFY(r.w.grab().save(path));
}

QTEST_MAIN(TstStorico)
#include "tst_storico.moc"
