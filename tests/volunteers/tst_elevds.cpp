// The volunteer list: its filters (values bound, never written into the statement), the
// date of each person's last activity and its colours, the qualification filter with the
// date of the last exam, the drop-downs, opening a record from the list and the main
// window's entry.
#include "app/TFormMain.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/MaskEdit.h"
#include "platform/Controls.h"
#include "support/Drivers.h"
#include "support/OutOfReach.h"
#include "support/Answerer.h"
#include "support/TestDb.h"
#include "support/WindowManager.h"
#include "support/Workstation.h"
#include "volunteers/TFoEleVds.h"
#include "volunteers/TFoVolontario.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;
using vlmtest::items;
using vlmtest::column;

namespace {
// Gives the date `daysAgo` days before today as yyyy-MM-dd, ready to paste into an SQL literal.
// For example, 0 gives today and 365 gives the date the list's exam limit starts at.
QString day(int daysAgo) { return QDate::currentDate().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")); }

// Adds one volunteer and returns the id that TestDb::addPerson gives back; the tests compare it
// with the list's RecNo. The state and role are always written, and each is wrapped in quotes
// here, so an omitted role stores an empty LivelloA1. The extra columns and values are appended
// after a comma only when given, and the values go in as written, so they must already be SQL
// literals such as "'SI'".
qint64 person(const QString &nome, const QString &stato = QStringLiteral("Attivo"), const QString &ruolo = QString(),
              const QString &extraCols = QString(), const QString &extraVals = QString())
{
    return TestDb::addPerson(nome, QStringLiteral("stato,LivelloA1") + (extraCols.isEmpty() ? QString() : QStringLiteral(",") + extraCols),
                             QStringLiteral("'%1','%2'").arg(stato, ruolo) + (extraVals.isEmpty() ? QString() : QStringLiteral(",") + extraVals));
}

// One activity of a person, of the kind named, the given number of days ago.
void activity(const QString &kind, qint64 id, int daysAgo)
{
    // Each kind writes one row into a different table at a fixed time of day. Only IdAutista,
    // IdVolontario1, cartellini, Turni and Eve_Vol rows name the person; "crew2" lets lastActivity
    // show that the second crew seat is not counted.
    if (kind == QLatin1String("driver"))
        TestDb::exec(QStringLiteral("insert into servizi(dataservizio,IdAutista) values('%1 10:00:00',%2)").arg(day(daysAgo)).arg(id));
    else if (kind == QLatin1String("crew1"))
        TestDb::exec(QStringLiteral("insert into servizi(dataservizio,IdVolontario1) values('%1 10:00:00',%2)").arg(day(daysAgo)).arg(id));
    else if (kind == QLatin1String("crew2"))
        TestDb::exec(QStringLiteral("insert into servizi(dataservizio,IdVolontario2) values('%1 10:00:00',%2)").arg(day(daysAgo)).arg(id));
    else if (kind == QLatin1String("clock"))
        TestDb::exec(QStringLiteral("insert into cartellini(codice,entrata) values(%1,'%2 08:00:00')").arg(id).arg(day(daysAgo)));
    else if (kind == QLatin1String("shift"))
        TestDb::exec(QStringLiteral("insert into Turni(DATA,IDV) values('%1',%2)").arg(day(daysAgo)).arg(id));
    else if (kind == QLatin1String("event")) {
        // The event starts two days before it ends, so the "event end" row, which expects
        // `daysAgo`, shows that the end date DATAF is the one reported, not the start.
        TestDb::exec(QStringLiteral("insert into Eventi(DATA,DATAF) values('%1','%2')").arg(day(daysAgo + 2), day(daysAgo)));
        // LAST_INSERT_ID() ties the participation to the event inserted just above, so the two
        // statements must stay in this order with no other auto-numbered insert between them.
        TestDb::exec(QStringLiteral("insert into Eve_Vol(ID_EV,ID_VOL) values(LAST_INSERT_ID(),%1)").arg(id));
    } else
        QFAIL("unknown activity");
}

// Stores one exam of a qualification code; an empty `esame` is stored as SQL NULL rather than as a
// date. The list filters by the qualification's description from Elenchi, so tests also insert the
// code there.
void qualification(qint64 id, const QString &codice, const QString &esame)
{
    // The first arg() fills %1 with the id; the two-string arg() then fills %2 and %3 in one pass,
    // so a code containing "%" is not re-substituted.
    TestDb::exec(QStringLiteral("insert into Titoli(IDVOLONTARIO,CODICE,DATAESAME) values(%1,'%2',%3)")
                     .arg(id)
                     .arg(codice, esame.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(esame)));
}

// Reads the "Nome" column of the form's loaded rows in grid order. rowOf returns -1 for a name
// that is not loaded, which lastActivity checks before using the row.
QStringList names(const TFoEleVds &f) { return column(f.table(), QStringLiteral("Nome")); }
int rowOf(const TFoEleVds &f, const QString &nome) { return names(f).indexOf(nome); }
// Returns the filter part of the last statement the form ran. The last line of that statement is
// the order-by clause, as listFilters asserts, so the filter sits on the second-to-last line. A
// statement of fewer than two lines gives an empty string.
QString filterLine(const TFoEleVds &f)
{
    const QStringList lines = f.lastSql().split(QLatin1Char('\n'));
    return lines.size() >= 2 ? lines[lines.size() - 2] : QString();
}
}  // namespace

// Qt Test runs each private slot as a test function. A slot named X_data supplies the rows of X,
// and X runs once per row with init() before it.
class TstEleVds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    // Runs before every test function and every data row. Emptying volontari after the reset means
    // each row sees only the people it adds, so the exact name lists and counts below hold.
    // mainWindowEntry relies on this too: it expects only its own two people.
    void init()
    {
        TestDb::reset();
        TestDb::exec(QStringLiteral("delete from volontari"));
    }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void listFilters_data();
    void listFilters();
    void unknownInterestIsRefused();
    void dropDownsAndDateLimit();
    void lastActivity_data();
    void lastActivity();
    void lastActivitySort();
    void rowColours_data();
    void rowColours();
    void qualificationFilter();
    void qualificationNeedsValidDate();
    void opensRecordAndRebuilds();
    void emptyListOpensNewPerson();
    void mainWindowEntry();
    void serverDownOneBoxPerKeystroke_data();
    void serverDownOneBoxPerKeystroke();
    void lastServiceFromTwoIndexes();
    void pagesMakeTheWholeList();
};

// Each row sets the four boxes and the "No" check, then gives the names expected in order and the
// exact filter text. The clause is compared character for character, including the double blank
// after "where" or "and" before a name, role or interest term.
void TstEleVds::listFilters_data()
{
    QTest::addColumn<QString>("stato");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("ruolo");
    QTest::addColumn<QString>("interesse");
    QTest::addColumn<bool>("no");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("clause");

    // The state box opens on "Attivo", so Bianchi Luca (Sospeso) is left out even with nothing
    // typed.
    QTest::newRow("initial state") << "Attivo" << "" << "" << "" << false
                                   << QStringList{"D'Amico Pia", "Rossi Anna", "Rossi Mario"} << " where stato=:STA";
    QTest::newRow("no filter") << "" << "" << "" << "" << false
                               << QStringList{"Bianchi Luca", "D'Amico Pia", "Rossi Anna", "Rossi Mario"} << "";
    // Name and role are trimmed before binding: " ros " still matches both Rossi entries, and " TS
    // " keeps only Rossi Mario, since Rossi Anna is SA.
    QTest::newRow("state name role") << "Attivo" << " ros " << " TS " << "" << false << QStringList{"Rossi Mario"}
                                     << " where stato=:STA and  nome like :NME and  LivelloA1=:LIV";
    QTest::newRow("name first") << "" << "ross" << "" << "" << false << QStringList{"Rossi Anna", "Rossi Mario"}
                                << " where  nome like :NME";
    // The apostrophe travels inside the bound :NME value, so it needs no doubling.
    QTest::newRow("apostrophe") << "" << "D'Am" << "" << "" << false << QStringList{"D'Amico Pia"} << " where  nome like :NME";
    // The whole text is bound as one state value, matches no state, and yields an empty list,
    // while the clause keeps its placeholder.
    QTest::newRow("quote trick") << "x' or 'a'='a" << "" << "" << "" << false << QStringList{} << " where stato=:STA";
    // "Ordinarie " with its trailing blank is the drop-down item (see dropDownsAndDateLimit). A
    // column name cannot be bound, so the trimmed name is written into the clause, and only after
    // it has been checked against the known preference columns.
    QTest::newRow("interest trimmed") << "" << "" << "" << "Ordinarie " << false << QStringList{"Rossi Mario"}
                                      << " where  Ordinarie='SI'";
    // The "No" check puts NOT before the interest test and leaves the other terms as they are.
    QTest::newRow("interest negated") << "" << "" << "" << "Ordinarie " << true
                                      << QStringList{"Bianchi Luca", "D'Amico Pia", "Rossi Anna"} << " where  NOT Ordinarie='SI'";
    QTest::newRow("role and interest") << "" << "" << "TS" << "Emergenza" << false << QStringList{"Bianchi Luca"}
                                       << " where  LivelloA1=:LIV and  Emergenza='SI'";
    QTest::newRow("state and negated interest") << "Attivo" << "" << "TS" << "Ordinarie " << true << QStringList{"D'Amico Pia"}
                                                << " where stato=:STA and  LivelloA1=:LIV and  NOT Ordinarie='SI'";
    QTest::newRow("nobody") << "Deceduto" << "" << "" << "" << false << QStringList{} << " where stato=:STA";
}

// Every change to a box refreshes the list at once, so the assertions right after the last change
// see the final filter. Label6 holds the row count. Column 5 (the exam date) stays hidden while no
// qualification is chosen. The "DB" connection is closed again after reading. The first row is
// current whenever there is one.
void TstEleVds::listFilters()
{
    QFETCH(QString, stato);
    QFETCH(QString, nome);
    QFETCH(QString, ruolo);
    QFETCH(QString, interesse);
    QFETCH(bool, no);
    QFETCH(QStringList, expected);
    QFETCH(QString, clause);
    person(QStringLiteral("Rossi Mario"), QStringLiteral("Attivo"), QStringLiteral("TS"), QStringLiteral("Ordinarie"), QStringLiteral("'SI'"));
    person(QStringLiteral("Rossi Anna"), QStringLiteral("Attivo"), QStringLiteral("SA"));
    person(QStringLiteral("Bianchi Luca"), QStringLiteral("Sospeso"), QStringLiteral("TS"), QStringLiteral("Emergenza"), QStringLiteral("'SI'"));
    person(QStringLiteral("D'Amico Pia"), QStringLiteral("Attivo"), QStringLiteral("TS"));

    Answerer a;
    TFoEleVds f;
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Elenco Volontari"));
    QCOMPARE(f.cbStato->currentText(), QStringLiteral("Attivo"));
    // setEditText with an empty string clears the state filter entirely; the "no filter" row
    // relies on this.
    f.cbStato->setEditText(stato);
    f.Edit1->setText(nome);
    f.CB1->setEditText(ruolo);
    f.ComboBox2->setEditText(interesse);
    // The check starts unticked, so one click ticks it, and this happens after the other boxes are
    // already set.
    if (no) f.CheckBox2->click();
    QCOMPARE(names(f), expected);
    QCOMPARE(f.Label6->text(), QString::number(expected.size()));
    QCOMPARE(f.filterClause(), clause);
    QCOMPARE(filterLine(f), clause);
    QVERIFY(f.lastSql().endsWith(QStringLiteral("\n order by Nome,ID ")));
    QVERIFY(!f.lastSql().contains(QStringLiteral("dataesame")));
    QVERIFY(f.DBGrid1->isColumnHidden(5));
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
    if (!expected.isEmpty()) QCOMPARE(f.DBGrid1->currentRow(), 0);
}

// The refused text raises exactly one Critical box and is left out of the statement. A known
// column is matched regardless of case and surrounding blanks. Rossi Mario has no 'SI' in
// Emergenza, so that filter empties the list while the state filter stays in place.
void TstEleVds::unknownInterestIsRefused()
{
    person(QStringLiteral("Rossi Mario"));
    Answerer a;
    TFoEleVds f;
    f.show();
    QCOMPARE(names(f), QStringList{QStringLiteral("Rossi Mario")});
    // A typed text that is no preference column never reaches the statement.
    f.ComboBox2->setEditText(QStringLiteral("Nome='x' or 1"));
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages().first().icon, QMessageBox::Critical);
    QVERIFY(!f.lastSql().contains(QStringLiteral("or 1")));
    // Case and blanks do not matter for a known one.
    f.ComboBox2->setEditText(QStringLiteral(" emergenza "));
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(filterLine(f), QStringLiteral(" where stato=:STA and  Emergenza='SI'"));
    QVERIFY(names(f).isEmpty());
}

void TstEleVds::dropDownsAndDateLimit()
{
    // Rossi Mario's two exams, 400 and 10 days ago, only need the Elenchi rows so that ComboBox1
    // has descriptions to list.
    const qint64 a = person(QStringLiteral("Rossi Mario"), QStringLiteral("Attivo"), QStringLiteral("TS"));
    person(QStringLiteral("Verdi Ugo"), QStringLiteral("Sospeso"), QStringLiteral("  "));
    person(QStringLiteral("Neri Ada"), QStringLiteral("Attivo"), QStringLiteral("Tirocinio TS"));
    TestDb::exec(QStringLiteral("insert into Elenchi(CODICE,DESCRIZIONE,TIPO) values('Q1','BLSD','A'),('Q2','Guida','A')"));
    qualification(a, QStringLiteral("Q1"), day(400));
    qualification(a, QStringLiteral("Q2"), day(10));
    TFoEleVds f;
    f.show();
    // The roles are distinct: Verdi Ugo's blank role is left out, and the order puts "Tirocinio
    // TS" before "TS".
    QCOMPARE(items(f.CB1), (QStringList{QStringLiteral("Tirocinio TS"), QStringLiteral("TS")}));
    QCOMPARE(items(f.ComboBox1), (QStringList{QStringLiteral("BLSD"), QStringLiteral("Guida")}));
    QCOMPARE(items(f.cbStato), (QStringList{QStringLiteral("Attivo"), QStringLiteral("Sospeso")}));
    QCOMPARE(f.cbStato->currentText(), QStringLiteral("Attivo"));
    // The exam-date limit opens on today minus 365 days, in the dd/MM/yyyy form the mask expects.
    QCOMPARE(f.MaskEdit1->text(), QDate::currentDate().addDays(-365).toString(QStringLiteral("dd/MM/yyyy")));
    // The interest list is fixed rather than read from the server; "Ordinarie " keeps its trailing
    // blank, which the filter later trims.
    QCOMPARE(items(f.ComboBox2), (QStringList{"Area1", "Area2", "Area3", "Area4", "Area5", "Area6", "Ordinarie ",
                                              "Emergenza", "NoAmbulanza", "Opem", "OpemN", "SerCivile"}));
    QCOMPARE(f.CheckBox2->text(), QStringLiteral("No"));
    QCOMPARE(f.Button1->text(), QStringLiteral("Nuovo"));
    QCOMPARE(f.Button3->text(), QStringLiteral("Export (Google)"));
    // A new state appears on the next activation; the typed text stays.
    person(QStringLiteral("Blu Ivo"), QStringLiteral("Riserva"));
    f.cbStato->setEditText(QStringLiteral("Sosp"));
    // FormActivate reads the drop-downs again: Riserva is inserted in order, and the partly typed
    // state text "Sosp" is not replaced.
    f.FormActivate();
    QCOMPARE(items(f.cbStato), (QStringList{QStringLiteral("Attivo"), QStringLiteral("Riserva"), QStringLiteral("Sospeso")}));
    QCOMPARE(f.cbStato->currentText(), QStringLiteral("Sosp"));
    // The grid's font follows its height.
    f.resize(1000, 780);
    // Integer division: for example, a grid 585 pixels high gets a 15-point font.
    QCOMPARE(f.DBGrid1->font().pointSize(), f.DBGrid1->height() / 39);
}

// Only driver and first-crew services count among services; the latest date across services,
// clock-ins, events and shifts wins. In "latest of all" the event ending 2 days ago beats 30, 40
// and 50; in "latest service" the first-crew service 20 days ago beats the shift at 200 and the
// driver service at 300.
void TstEleVds::lastActivity_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QList<int>>("daysAgo");
    QTest::addColumn<int>("expectedDaysAgo");  // -1: the zero date

    QTest::newRow("nothing") << QStringList{} << QList<int>{} << -1;
    QTest::newRow("driver") << QStringList{"driver"} << QList<int>{5} << 5;
    QTest::newRow("first crew") << QStringList{"crew1"} << QList<int>{6} << 6;
    QTest::newRow("second crew does not count") << QStringList{"crew2"} << QList<int>{3} << -1;
    QTest::newRow("clock") << QStringList{"clock"} << QList<int>{7} << 7;
    QTest::newRow("event end") << QStringList{"event"} << QList<int>{8} << 8;
    QTest::newRow("shift") << QStringList{"shift"} << QList<int>{9} << 9;
    QTest::newRow("latest of all") << QStringList{"driver", "clock", "event", "shift"} << QList<int>{50, 40, 2, 30} << 2;
    QTest::newRow("latest service") << QStringList{"driver", "crew1", "shift"} << QList<int>{300, 20, 200} << 20;
}

// Verdi Ugo has no activity of his own, so his zero date shows that another person's rows are
// never joined in. Column 3 shows the same date as dd/MM/yyyy under the header "LastData", and
// RecNo carries the volunteer's ID.
void TstEleVds::lastActivity()
{
    QFETCH(QStringList, kinds);
    QFETCH(QList<int>, daysAgo);
    QFETCH(int, expectedDaysAgo);
    const qint64 id = person(QStringLiteral("Rossi Mario"));
    person(QStringLiteral("Verdi Ugo"));
    for (int i = 0; i < kinds.size(); ++i) activity(kinds[i], id, daysAgo[i]);
    TFoEleVds f;
    f.show();
    const int r = rowOf(f, QStringLiteral("Rossi Mario"));
    QVERIFY(r >= 0);
    // The list reports 1899-12-30 for someone with no activity at all, and the row data marks -1
    // for that case.
    const QDate expected = expectedDaysAgo < 0 ? QDate(1899, 12, 30) : QDate::currentDate().addDays(-expectedDaysAgo);
    QCOMPARE(f.table()->value(r, QStringLiteral("LastData")).toDate(), expected);
    QCOMPARE(f.model()->data(f.model()->index(r, 3)).toString(), expected.toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(f.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("LastData"));
    QCOMPARE(f.table()->integer(r, QStringLiteral("RecNo")), id);
    // Another person's activity never counts.
    QCOMPARE(f.table()->value(rowOf(f, QStringLiteral("Verdi Ugo")), QStringLiteral("LastData")).toDate(), QDate(1899, 12, 30));
}

// Anna is 3 days old, Bruno 40, and Carla never active. Dario has two events: one starts 100 days
// ago and ends 10 days ago, the other starts and ends 60 days ago. The expected 60 shows that the
// event with the latest start is chosen and its end reported. Sorting on LastData therefore gives
// Carla (zero date), Dario, Bruno, Anna.
void TstEleVds::lastActivitySort()
{
    // The last event is the one with the latest start, even when another ends later.
    const qint64 a = person(QStringLiteral("Anna"));
    const qint64 b = person(QStringLiteral("Bruno"));
    person(QStringLiteral("Carla"));
    const qint64 d = person(QStringLiteral("Dario"));
    activity(QStringLiteral("shift"), a, 3);
    activity(QStringLiteral("clock"), b, 40);
    TestDb::exec(QStringLiteral("insert into Eventi(DATA,DATAF) values('%1','%2')").arg(day(100), day(10)));
    TestDb::exec(QStringLiteral("insert into Eve_Vol(ID_EV,ID_VOL) values(LAST_INSERT_ID(),%1)").arg(d));
    TestDb::exec(QStringLiteral("insert into Eventi(DATA,DATAF) values('%1','%2')").arg(day(60), day(60)));
    TestDb::exec(QStringLiteral("insert into Eve_Vol(ID_EV,ID_VOL) values(LAST_INSERT_ID(),%1)").arg(d));
    TFoEleVds f;
    f.show();
    QCOMPARE(names(f), (QStringList{"Anna", "Bruno", "Carla", "Dario"}));
    QCOMPARE(f.table()->value(3, QStringLiteral("LastData")).toDate(), QDate::currentDate().addDays(-60));
    f.DBGrid1->clickTitle(3);  // "LastData": oldest first, never active at the top
    QCOMPARE(names(f), (QStringList{"Carla", "Dario", "Bruno", "Anna"}));
    // Clicking the name title brings back the name order, so the earlier sort was a view order and
    // not a new filter.
    f.DBGrid1->clickTitle(0);
    QCOMPARE(names(f), (QStringList{"Anna", "Bruno", "Carla", "Dario"}));
}

// The edges are 31 days uncoloured, 32 to 120 yellow, and from 121 on red. Never active counts as
// red, which fits the zero date being older than any limit.
void TstEleVds::rowColours_data()
{
    QTest::addColumn<int>("daysAgo");  // -1: never active
    QTest::addColumn<QString>("colour");
    QTest::newRow("today") << 0 << "";
    QTest::newRow("31 days") << 31 << "";
    QTest::newRow("32 days") << 32 << "yellow";
    QTest::newRow("120 days") << 120 << "yellow";
    QTest::newRow("121 days") << 121 << "red";
    QTest::newRow("never") << -1 << "red";
}

// Every column of the row is checked, so the colour applies to the whole row. An uncoloured row
// gives no background data at all, rather than a white one, and a coloured one always has black
// text.
void TstEleVds::rowColours()
{
    QFETCH(int, daysAgo);
    QFETCH(QString, colour);
    const qint64 id = person(QStringLiteral("Rossi Mario"));
    if (daysAgo >= 0) activity(QStringLiteral("shift"), id, daysAgo);
    TFoEleVds f;
    f.show();
    QCOMPARE(names(f), QStringList{QStringLiteral("Rossi Mario")});
    for (int c = 0; c < f.model()->columnCount(); ++c) {
        const QModelIndex ix = f.model()->index(0, c);
        const QVariant bg = f.model()->data(ix, Qt::BackgroundRole);
        if (colour.isEmpty()) {
            QVERIFY2(!bg.isValid(), qPrintable(bg.value<QColor>().name()));
        } else {
            QCOMPARE(bg.value<QColor>(), QColor(colour));
            QCOMPARE(f.model()->data(ix, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        }
    }
}

void TstEleVds::qualificationFilter()
{
    // The doubled quote in the SQL literal stores "Corso dell'anno"; the form later receives it
    // typed with a single apostrophe and binds it as :TIT.
    TestDb::exec(QStringLiteral("insert into Elenchi(CODICE,DESCRIZIONE,TIPO) values('Q1','Corso dell''anno','A'),('Q2','Guida','A')"));
    const qint64 rossi = person(QStringLiteral("Rossi Mario"));
    const qint64 verdi = person(QStringLiteral("Verdi Ugo"));
    const qint64 neri = person(QStringLiteral("Neri Ada"));
    const qint64 blu = person(QStringLiteral("Blu Ivo"));
    person(QStringLiteral("Bianchi Luca"));  // never took it
    qualification(rossi, QStringLiteral("Q1"), day(800));
    qualification(rossi, QStringLiteral("Q1"), day(400));  // the last exam counts
    qualification(verdi, QStringLiteral("Q1"), day(100));
    qualification(neri, QStringLiteral("Q1"), day(365));   // exactly on the limit
    qualification(blu, QStringLiteral("Q2"), day(900));    // another qualification only

    Answerer a;
    TFoEleVds f;
    f.show();
    QCOMPARE(names(f).size(), 5);
    f.ComboBox1->setEditText(QStringLiteral("Corso dell'anno"));
    // With the limit at today minus 365: Rossi Mario's latest exam (400 days) and Neri Ada's exam
    // exactly on the limit are kept. Verdi Ugo's (100 days) is after the limit, Blu Ivo holds only
    // Q2 and Bianchi Luca holds nothing, so those three are dropped. The limit is inclusive, and
    // only the latest exam per person counts.
    QCOMPARE(names(f), (QStringList{"Neri Ada", "Rossi Mario"}));
    QVERIFY(!f.DBGrid1->isColumnHidden(5));
    QCOMPARE(f.model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("DatatTitolo"));
    QCOMPARE(f.table()->value(rowOf(f, QStringLiteral("Rossi Mario")), QStringLiteral("DatatTitolo")).toDate(),
             QDate::currentDate().addDays(-400));
    // The clause only requires that the person holds the qualification; the date limit is not part
    // of it. The exam date comes from a separate subquery bound as :TDE, which becomes column 5.
    QCOMPARE(f.filterClause(), QStringLiteral(" where stato=:STA and  (select count(*) from Titolic where descrizione=:TIT and "
                                              "Titolic.IDVOLONTARIO=volontari.ID) > 0"));
    QVERIFY(f.lastSql().contains(QStringLiteral("Titolic.DESCRIZIONE=:TDE) dataesame")));
    QCOMPARE(f.Label6->text(), QStringLiteral("2"));
    // A later limit: changing the date alone does not refresh; the next change does.
    f.MaskEdit1->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(names(f).size(), 2);
    // Setting the same empty text twice would emit no change, so a blank is set first: each
    // setText is then a real change and a refresh, and the trimmed blank filters nothing. With the
    // limit at today, Verdi Ugo's exam 100 days ago now qualifies.
    f.Edit1->setText(QStringLiteral(" "));
    f.Edit1->setText(QString());
    QCOMPARE(names(f), (QStringList{"Neri Ada", "Rossi Mario", "Verdi Ugo"}));
    // Blu Ivo's Q2 exam 900 days ago falls before today's limit.
    f.ComboBox1->setEditText(QStringLiteral("Guida"));
    QCOMPARE(names(f), QStringList{QStringLiteral("Blu Ivo")});
    // Clearing the qualification hides column 5 again, brings back all five people, and leaves
    // DatatTitolo null on every row.
    f.ComboBox1->setEditText(QString());
    QVERIFY(f.DBGrid1->isColumnHidden(5));
    QCOMPARE(names(f).size(), 5);
    QVERIFY(f.table()->value(0, QStringLiteral("DatatTitolo")).isNull());
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
}

// Emptying the mask leaves only its template of blanks and slashes. Choosing a qualification then
// finds no usable limit, raises one Critical box and leaves the list empty.
void TstEleVds::qualificationNeedsValidDate()
{
    TestDb::exec(QStringLiteral("insert into Elenchi(CODICE,DESCRIZIONE,TIPO) values('Q1','BLSD','A')"));
    qualification(person(QStringLiteral("Rossi Mario")), QStringLiteral("Q1"), day(900));
    Answerer a;
    TFoEleVds f;
    f.show();
    f.MaskEdit1->setText(QString());
    QCOMPARE(f.MaskEdit1->text(), QStringLiteral("  /  /    "));
    f.ComboBox1->setEditText(QStringLiteral("BLSD"));
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages().first().icon, QMessageBox::Critical);
    QVERIFY(names(f).isEmpty());
    // Without a qualification the date box is not read.
    f.ComboBox1->setEditText(QString());
    QCOMPARE(names(f), QStringList{QStringLiteral("Rossi Mario")});
    QCOMPARE(a.messages().size(), 1);
}

// The level set with setLivello reaches the record form unchanged. The handler runs while the
// record form is open: the list is hidden during that time, and the state change written there
// must show once the list returns.
void TstEleVds::opensRecordAndRebuilds()
{
    const qint64 id = person(QStringLiteral("Rossi Mario"), QStringLiteral("Attivo"), QStringLiteral("TS"));
    person(QStringLiteral("Verdi Ugo"));
    Answerer a;
    TFoEleVds f;
    f.setLivello(9);
    f.show();
    QString caption;
    qint64 codice = -1;
    int digit = -1;
    bool listHidden = false;
    a.onDialog(QStringLiteral("TFoVolontario"), [&](QWidget *w) {
        auto *d = static_cast<TFoVolontario *>(w);
        caption = d->windowTitle();
        codice = d->codice();
        digit = d->livello();
        listHidden = !f.isVisible();
        // Saved meanwhile (here or from another desk): the list shows it when it is back.
        TestDb::exec(QStringLiteral("update volontari set stato='Sospeso' where ID=%1").arg(id));
        d->close();
    });
    // A click followed by a double click at the centre of the first cell of Rossi Mario's row
    // opens that row's record.
    f.DBGrid1->setCurrentRow(rowOf(f, QStringLiteral("Rossi Mario")));
    const QPoint at = f.DBGrid1->visualRect(f.model()->index(f.DBGrid1->currentRow(), 0)).center();
    QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(codice, id);
    QCOMPARE(caption, QStringLiteral("Rossi Mario"));
    QCOMPARE(digit, 9);
    QVERIFY(listHidden);
    QVERIFY(f.isVisible());
    // After the record form closes, the list is read again: Rossi Mario, now Sospeso, falls out
    // under the "Attivo" filter, and the state drop-down gains "Sospeso".
    QCOMPARE(names(f), QStringList{QStringLiteral("Verdi Ugo")});
    QCOMPARE(items(f.cbStato), (QStringList{QStringLiteral("Attivo"), QStringLiteral("Sospeso")}));

    // "Nuovo": key 0 and the record's own caption.
    a.onDialog(QStringLiteral("TFoVolontario"), [&](QWidget *w) {
        auto *d = static_cast<TFoVolontario *>(w);
        caption = d->windowTitle();
        codice = d->codice();
        digit = d->livello();
        d->close();
    });
    // "Nuovo" opens the record form with key 0. The caption is "FoVolontario" rather than a
    // person's name, and the level is the list's own.
    f.Button1->click();
    QCOMPARE(codice, qint64(0));
    QCOMPARE(caption, QStringLiteral("FoVolontario"));
    QCOMPARE(digit, 9);
    QVERIFY(f.isVisible());
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
}

// The only person is Sospeso, so the list opens empty. A double click anywhere on the empty grid
// then opens a new record with key 0.
void TstEleVds::emptyListOpensNewPerson()
{
    person(QStringLiteral("Rossi Mario"), QStringLiteral("Sospeso"));
    Answerer a;
    TFoEleVds f;
    f.setLivello(8);
    f.show();
    QVERIFY(names(f).isEmpty());
    QCOMPARE(f.Label6->text(), QStringLiteral("0"));
    qint64 codice = -1;
    a.onDialog(QStringLiteral("TFoVolontario"), [&](QWidget *w) {
        codice = static_cast<TFoVolontario *>(w)->codice();
        w->close();
    });
    QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(codice, qint64(0));
    QVERIFY(f.isVisible());
}

// The workstation user "capo" has LivelloV 9. The Gestione1 action opens the list as a dialog with
// that level and with the usual "Attivo" filter, so both people appear in name order. reject()
// closes it so that trigger() returns.
void TstEleVds::mainWindowEntry()
{
    TestDb::addPerson(QStringLiteral("Capo Ufficio"), QStringLiteral("Utente,Password,LivelloV,stato"),
                      QStringLiteral("'capo','x',9,'Attivo'"));
    person(QStringLiteral("Rossi Mario"));
    vlmtest::setWorkstationUser("capo");
    TFormMain w;
    QVERIFY(w.userId() > 0);
    Answerer a;
    int digit = -1;
    QStringList listed;
    a.onDialog(QStringLiteral("TFoEleVds"), [&](QWidget *d) {
        auto *f = static_cast<TFoEleVds *>(d);
        digit = f->livello();
        listed = names(*f);
        f->reject();
    });
    w.findChild<QAction *>(QStringLiteral("Gestione1"))->trigger();
    QCOMPARE(digit, 9);
    QCOMPARE(listed, (QStringList{QStringLiteral("Capo Ufficio"), QStringLiteral("Rossi Mario")}));
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
    QVERIFY(a.messages().isEmpty());
}

// With the server out of reach, each of the four boxes that start a read raises a connection
// error. For ComboBox2 the typed "t" names no preference column, so the form's own refusal, naming
// the column, comes first.
void TstEleVds::serverDownOneBoxPerKeystroke_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("reason");
    for (const char *b : {"Edit1", "cbStato", "CB1", "ComboBox1"})
        QTest::newRow(b) << QString::fromLatin1(b) << QStringLiteral("Can't connect");
    // A text that names no preference column is refused before the server is asked.
    QTest::newRow("ComboBox2") << QStringLiteral("ComboBox2") << QStringLiteral("Unknown column 't'");
}

// Rossi Mario's Q1 exam gives ComboBox1 a description. Focus goes to the box's line edit, because
// a key sent to an editable combo must land there. a.clear() drops any boxes raised while the form
// was being set up.
void TstEleVds::serverDownOneBoxPerKeystroke()
{
    QFETCH(QString, box);
    QFETCH(QString, reason);
    const qint64 id = person(QStringLiteral("Rossi Mario"), QStringLiteral("Attivo"), QStringLiteral("TS"));
    person(QStringLiteral("Rossi Anna"), QStringLiteral("Attivo"), QStringLiteral("TS"));
    TestDb::exec(QStringLiteral("insert into Elenchi(TIPO,CODICE,DESCRIZIONE) values('A','Q1','Tecnico')"));
    qualification(id, QStringLiteral("Q1"), day(10));
    Answerer a;
    TFoEleVds f;
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    vlmtest::WindowManager wm(&f);  // brings the list back in front when a box closes
    QWidget *w = f.findChild<QWidget *>(box);
    if (auto *c = qobject_cast<QComboBox *>(w)) w = c->lineEdit();
    w->setFocus();
    vlmtest::ServerOutOfReach down;
    a.clear();
    // One keystroke, one error box: the list coming back in front when it closes reads
    // nothing again (it used to, and each of its boxes brought the next one).
    // The box is awaited as long as a loaded machine needs; then a while longer for a
    // second one that must not come.
    QTest::keyClick(w, Qt::Key_T);
    // The wait ends only once a box has come and the window manager reports the list settled back
    // in front. processEvents then lets any queued read run, so a second box would be counted
    // before the check.
    QTRY_VERIFY(!a.messages().isEmpty() && wm.settled());
    QCoreApplication::processEvents();
    QVERIFY2(a.messages().size() == 1, qPrintable(a.texts().join(QLatin1Char('|'))));
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QVERIFY2(a.messages()[0].text.contains(reason), qPrintable(a.messages()[0].text));
    // A second keystroke adds exactly one box, so each box follows a keystroke and not the return
    // of focus.
    QTest::keyClick(w, Qt::Key_E);
    QTRY_VERIFY(a.messages().size() >= 2 && wm.settled());
    QCoreApplication::processEvents();
    QCOMPARE(a.messages().size(), 2);
    // The server back, emptying the box reads the list without a box, and coming back in
    // front from elsewhere refills the drop-downs again.
    down.back();
    // Select-all and backspace empty the box, and the emptied filter is read from the restored
    // server without any box: two Rossi entries, and nothing more is added.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Backspace);
    QTest::qWait(100);
    QCOMPARE(a.messages().size(), 2);
    QCOMPARE(names(f).size(), 2);
    // Another window takes the focus and is then hidden, so the list becomes active again; that
    // activation reads the state drop-down anew and picks up "Riserva" without a box.
    TestDb::exec(QStringLiteral("update volontari set stato='Riserva' where ID=%1").arg(id));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.hide();
    QTRY_VERIFY(f.isActiveWindow());
    QTRY_VERIFY(items(f.cbStato).contains(QStringLiteral("Riserva")));
    QCOMPARE(a.messages().size(), 2);
}

// The last service as driver or first crew member is read as the later of two look-ups,
// one per index; on generated crews (either role, both, neither, services without a date,
// people with no service) it gives what the single look-up with "or" gave, row by row.
void TstEleVds::lastServiceFromTwoIndexes()
{
    // seq_1_to_60 is a generated sequence of the numbers 1 to 60, so this makes 60 active people
    // named "Persona 001" to "Persona 060", with consecutive IDs starting at v0.
    TestDb::exec(QStringLiteral("insert into volontari(Nome, stato) select concat('Persona ', lpad(seq, 3, '0')), 'Attivo' from seq_1_to_60"));
    const qint64 v0 = TestDb::scalar(QStringLiteral("select min(ID) from volontari")).toLongLong();
    // Each of the 1500 services takes its values from crc32 hashes of its number. Some have a NULL
    // date; the rest fall within 900 days of 2020-01-01 at hours 0 to 2. The driver is 0 or
    // v0+0..49, and the first crew member is 0 or v0+5..54. People above v0+54 thus get no
    // service.
    TestDb::exec(QStringLiteral(
        "insert into servizi(dataservizio, IdAutista, IdVolontario1) "
        "select if(crc32(concat('d', seq)) % 23 = 0, null, '2020-01-01' + interval crc32(concat('t', seq)) % 900 day + interval seq % 3 hour), "
        "if(crc32(concat('a', seq)) % 5 = 0, 0, %1 + crc32(concat('a', seq)) % 50), "
        "if(crc32(concat('v', seq)) % 6 = 0, 0, %1 + 5 + crc32(concat('v', seq)) % 50) from seq_1_to_1500").arg(v0));
    // Somebody whose only services have no date.
    TestDb::exec(QStringLiteral("insert into servizi(dataservizio, IdAutista, IdVolontario1) values (null, %1, %1)").arg(v0 + 58));

    TFoEleVds f;
    f.show();
    // The state filter is cleared so that all 60 are read and the statement has no placeholder
    // left to bind when it is rerun below.
    f.cbStato->setEditText(QString());
    QCOMPARE(f.table()->rowCount(), 60);
    QStringList lines = f.lastSql().split(QLatin1Char('\n'));
    QVERIFY(lines[1].contains(QStringLiteral("dt1last")));
    // Runs the statement on the "TEST" connection and lists, for each row, the ID and the dt1last
    // value, in the statement's own order.
    auto run = [](const QString &sql) {
        vlm::Query q(QStringLiteral("TEST"));
        q.setSql(sql);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.str(QStringLiteral("ID")) + QLatin1Char(' ') + q.value(QStringLiteral("dt1last")).toString();
        return out;
    };
    const QStringList now = run(lines.join(QLatin1Char('\n')));
    lines[1] = QStringLiteral("(select dataservizio from servizi where idAutista=volontari.ID or idVolontario1=volontari.ID order by dataservizio desc limit 1) dt1last");
    const QStringList before = run(lines.join(QLatin1Char('\n')));
    QCOMPARE(now.size(), 60);
    QCOMPARE(now, before);
    // The fixture reaches every case: a date from either role, and no date at all.
    QVERIFY(before.filter(QRegularExpression(QStringLiteral(" $"))).size() >= 2);
}

// The list is read a page at a time, the exam-date limit applied by the server: on a few
// hundred generated people (names shared by several, every state, qualifications before,
// on and after the limit and without a date) the pages together are the rows the whole
// statement gave, in its order, with the same dates, and the count is theirs.
void TstEleVds::pagesMakeTheWholeList()
{
    TestDb::exec(QStringLiteral("insert into Elenchi(CODICE,DESCRIZIONE,TIPO) values('Q1','Corso','A')"));
    // 260 people built from 5 surnames and 3 first names share 15 names. The state follows seq %
    // 3, two of three being Attivo, and the role alternates TS and SA.
    TestDb::exec(QStringLiteral(
        "insert into volontari(Nome, stato, LivelloA1) select concat(elt(1 + seq % 5, 'Rossi', 'Bruno', 'Verdi', 'Neri', 'Romano'), "
        "' ', elt(1 + seq % 3, 'Ada', 'Ugo', 'Ivo')), elt(1 + seq % 3, 'Attivo', 'Riserva', 'Attivo'), elt(1 + seq % 2, 'TS', 'SA') "
        "from seq_1_to_260"));
    const qint64 v0 = TestDb::scalar(QStringLiteral("select min(ID) from volontari")).toLongLong();
    // Two people in three get a Q1 exam. A quarter of those exams (seq % 4 = 0) have no date; the
    // others fall 340 to 389 days ago, on both sides of the default limit of today minus 365.
    TestDb::exec(QStringLiteral("insert into Titoli(IDVOLONTARIO,CODICE,DATAESAME) select %1 + seq, 'Q1', "
                                "if(seq % 4 = 0, null, current_date - interval 340 + seq % 50 day) from seq_0_to_259 where seq % 3 <> 1")
                     .arg(v0));
    TestDb::exec(QStringLiteral("insert into servizi(dataservizio, IdAutista, IdVolontario1) select current_date - interval seq % 200 day, "
                                "%1 + seq % 130, %1 + (seq * 7) % 260 from seq_1_to_400").arg(v0));
    TestDb::exec(QStringLiteral("insert into Turni(DATA,IDV) select current_date - interval seq % 90 day, %1 + seq % 260 from seq_1_to_150").arg(v0));

    Answerer a;
    TFoEleVds f;
    f.show();
    // Eight runs cover every mix of no state or "Attivo", no name or "ro", and no qualification or
    // "Corso"; Aggiorna reads the list for each.
    for (const QString &stato : {QString(), QStringLiteral("Attivo")})
        for (const QString &nome : {QString(), QStringLiteral("ro")})
            for (const QString &titolo : {QString(), QStringLiteral("Corso")}) {
                const QString caso = QStringLiteral("stato '%1' nome '%2' titolo '%3'").arg(stato, nome, titolo);
                f.cbStato->setEditText(stato);
                f.Edit1->setText(nome);
                f.ComboBox1->setEditText(titolo);
                f.Aggiorna();

                // The statement as it read when the list was read whole: the filter without
                // the exam date, ordered by name only, the exam date limit applied row by row.
                QStringList lines = f.lastSql().split(QLatin1Char('\n'));
                // The paged statement keeps the date limit in its filter line and sorts by
                // Nome,ID. The reference statement drops both: it uses the plain filter clause and
                // sorts by name alone, and then binds the same values through bindFilter, with
                // :TDE set by hand when a qualification is chosen.
                lines[lines.size() - 2] = f.filterClause();
                lines.last() = QStringLiteral(" order by Nome ");
                vlm::Query old(QStringLiteral("TEST"));
                old.setSql(lines.join(QLatin1Char('\n')));
                f.bindFilter(old);
                if (!titolo.isEmpty()) old.bindText(QStringLiteral("TDE"), titolo);
                old.open();
                const QDate limite = vlm::strToDate(f.MaskEdit1->text());
                QStringList oldNames, oldRows;
                for (; !old.eof(); old.next()) {
                    // The limit is applied here, row by row: an exam later than the limit drops
                    // the row, while an exam with no date passes, since an invalid date is never
                    // compared. Without a qualification, dataesame is not read.
                    const QDate esame = titolo.isEmpty() ? QDate() : old.date(QStringLiteral("dataesame"));
                    if (esame.isValid() && esame > limite) continue;
                    // LastData is rebuilt as the latest of the four dt columns, starting from the
                    // zero date. A column may arrive as a date-time, and only its date is kept.
                    QDate last = TFoEleVds::zeroDate();
                    for (const char *c : {"dt1last", "dt2last", "dt3last", "dt4last"}) {
                        const QVariant v = old.value(QString::fromLatin1(c));
                        const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
                        if (d.isValid() && d > last) last = d;
                    }
                    oldNames << old.str(QStringLiteral("Nome"));
                    oldRows << QStringLiteral("%1 %2 %3").arg(old.str(QStringLiteral("ID")), last.toString(Qt::ISODate), esame.toString(Qt::ISODate));
                }
                old.close();

                // Only the first page is loaded at first: for example, 300 matching rows would
                // load kPageRows of them. Label6 still shows the full count of the reference rows.
                QCOMPARE(f.table()->rowCount(), qMin(int(oldRows.size()), vlm::GridModel::kPageRows));
                QVERIFY2(f.Label6->text() == QString::number(oldRows.size()), qPrintable(caso));
                f.model()->fetchAll();
                QStringList names, rows;
                for (int r = 0; r < f.table()->rowCount(); ++r) {
                    names << f.table()->text(r, QStringLiteral("Nome"));
                    rows << QStringLiteral("%1 %2 %3").arg(f.table()->text(r, QStringLiteral("RecNo")),
                                                           f.table()->value(r, QStringLiteral("LastData")).toDate().toString(Qt::ISODate),
                                                           f.table()->value(r, QStringLiteral("DatatTitolo")).toDate().toString(Qt::ISODate));
                }
                // Names are compared in order. People who share a name may come in a different
                // order, since the reference sorts by name alone, so the ID/date rows are compared
                // only after sorting.
                QVERIFY2(names == oldNames, qPrintable(caso));
                oldRows.sort();
                rows.sort();
                QVERIFY2(rows == oldRows, qPrintable(caso));
                QVERIFY2(!vlm::isConnected(QStringLiteral("DB")), qPrintable(caso));
            }
    // The fixture reaches paging, the limit and the people without an exam date.
    QVERIFY(TestDb::scalar(QStringLiteral("select count(*) from volontari where stato='Attivo'")).toInt() > vlm::GridModel::kPageRows);
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));

    // A refresh that fails leaves an empty list, which reads no page of the list before.
    f.Edit1->clear();
    f.ComboBox1->setEditText(QString());
    QVERIFY(f.model()->canFetchMore(QModelIndex()));
    // The refused interest raises one box and empties the table. canFetchMore turning false shows
    // that no page of the earlier statement is fetched into the empty list.
    f.ComboBox2->setEditText(QStringLiteral("Nome='x' or 1"));
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(f.table()->rowCount(), 0);
    QVERIFY(!f.model()->canFetchMore(QModelIndex()));
}

// QTEST_MAIN builds the application and runs every slot of TstEleVds. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstEleVds)
#include "tst_elevds.moc"

