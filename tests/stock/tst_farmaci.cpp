// The article list: stock values, minimum stock and first expiry, the row colours, the
// three filters, search by typing and by a scanned package code; the article record with
// its save and delete; the main-window entry.
#include "app/TFormMain.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "stock/TFarmaci.h"
#include "stock/TFoFarma.h"
#include "support/Answerer.h"
#include "support/Drivers.h"
#include "support/MailCapture.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::MailCapture;
using vlmtest::TestDb;
using vlmtest::column;

namespace {

// Inserts one article row and returns the key the database gave it; the text fields are spliced
// into the statement as quoted strings, so any field left out is stored as an empty string.
qint64 addArticle(const QString &nome, int scorta, const QString &ean = QString(), const QString &codice = QString(),
                  const QString &descr = QString(), const QString &produttore = QString())
{
    // The first arg call fills placeholders %1 to %5 with the five strings in one pass; the second
    // fills the remaining %6 with the minimum stock as a number.
    TestDb::exec(QStringLiteral("insert into Farmaci(CODICE,NOME,DESCRIZIONE,PRODUTTORE,EAN,SCORTA) values('%1','%2','%3','%4','%5',%6)")
                     .arg(codice, nome, descr, produttore, ean)
                     .arg(scorta));
    return TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

// A lot of an article: loaded quantity, quantity already taken, expiry days from today.
qint64 addLot(qint64 idf, int quantita, int usata, int giorni)
{
    // Each lot belongs to vendor 1, gets the reference 'L' followed by the article key, and
    // expires the given number of days from today; a negative count puts it in the past, so -10
    // means ten days ago.
    TestDb::exec(QStringLiteral("insert into Movimenti(IDF,IDV,QUANTITA,Q_USATA,RIFE,SCADENZA) values(%1,1,%2,%3,'L%1',current_date + interval %4 day)")
                     .arg(idf)
                     .arg(quantita)
                     .arg(usata)
                     .arg(giorni));
    return TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

// An unload is stored as a movement with negative quantity that points to its lot through IDM;
// quantita 5 becomes QUANTITA -5, with no used quantity and no expiry.
void addUnload(qint64 idf, qint64 lot, int quantita)
{
    TestDb::exec(QStringLiteral("insert into Movimenti(IDF,IDV,QUANTITA,RIFE,IDM) values(%1,1,%2,'uso',%3)").arg(idf).arg(-quantita).arg(lot));
}

QStringList names(const TFarmaci &l) { return column(l.table(), QStringLiteral("ARTICOLO")); }

// Gives -1 when the name is not in the list, which deleteAsksFirst relies on.
int rowOf(const TFarmaci &l, const QString &nome) { return names(l).indexOf(nome); }

// A cell with no colour for the role gives an invalid QColor, which is how rows drawn normally are
// recognised.
QColor colour(const TFarmaci &l, int row, int column, int role)
{
    return l.model()->index(row, column).data(role).value<QColor>();
}

// Reads one column of one article as text; col is spliced in as a column name.
QString farmaco(qint64 id, const QString &col)
{
    return TestDb::scalar(QStringLiteral("select %1 from Farmaci where ID=%2").arg(col).arg(id)).toString();
}

// Makes the row current, then clicks and double-clicks the centre of its second column, the
// ARTICOLO cell, in the grid's viewport.
void doubleClickRow(TFarmaci &l, int row)
{
    l.DBGrid1->setCurrentRow(row);
    const QRect rect = l.DBGrid1->visualRect(l.model()->index(row, 1));
    QTest::mouseClick(l.DBGrid1->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(l.DBGrid1->viewport(), Qt::LeftButton, {}, rect.center());
}

// Six articles covering the stock rules; see stockValuesAndColours.
void addStore()
{
    // Stock per article, open lots only: Aspirina 8 + 4 = 12 against 5; Bende 10 against 10;
    // Cerotti 6 against 10; Disinfettante no lot against 0; Garze: the first lot is used up (5 -
    // 5), the second has 3 taken from 2, so 0 against 3; Fisiologica 3 expired + 2 = 5 against 1.
    const qint64 a = addArticle(QStringLiteral("Aspirina 500"), 5, QStringLiteral("8001234567890"), QStringLiteral("F01"),
                                QStringLiteral("Compresse"), QStringLiteral("Bayer"));
    addLot(a, 10, 2, 100);
    addLot(a, 4, 0, 10);
    const qint64 b = addArticle(QStringLiteral("Bende elastiche"), 10, QString(), QStringLiteral("M02"));
    addLot(b, 10, 0, 300);
    const qint64 c = addArticle(QStringLiteral("Cerotti"), 10, QString(), QStringLiteral("M03"));
    addLot(c, 6, 0, 60);
    addArticle(QStringLiteral("Disinfettante"), 0, QString(), QStringLiteral("M04"));
    const qint64 e = addArticle(QStringLiteral("Garze sterili"), 3, QString(), QStringLiteral("M05"));
    const qint64 used = addLot(e, 5, 5, -10);  // used up, and past its expiry
    addUnload(e, used, 5);
    addLot(e, 2, 3, 20);  // over-unloaded
    const qint64 f = addArticle(QStringLiteral("Fisiologica 10 ml"), 1, QStringLiteral("8009876543210"), QStringLiteral("F06"));
    addLot(f, 3, 0, -5);
    addLot(f, 2, 0, 30);
}

}  // namespace

// Test slots run in declaration order; each one starts from a reset database, so each builds its
// own data.
class TstFarmaci : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    // Resets the database before every test, so no test sees the rows of another.
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void stockValuesAndColours();
    void filters_data();
    void filters();
    void openLotsFromTheirIndex();
    void searchByTyping();
    void searchByScannedCode();
    void editExistingArticle();
    void newArticleSavedTwiceIsOneArticle();
    void saveRejectsBadMinimum_data();
    void saveRejectsBadMinimum();
    void deleteAsksFirst();
    void doubleClickOnEmptyListOpensNewRecord();
    void mainWindowEntryHandsUserId();
};

void TstFarmaci::stockValuesAndColours()
{
    addStore();
    // A name, description and EAN longer than the list shows: the list cuts the description to 50
    // and the EAN to 25 characters, and the name to the shorter form expected below.
    const qint64 lungo = addArticle(QStringLiteral("Zeta ") + QString(40, QLatin1Char('n')), 0, QString(30, QLatin1Char('9')),
                                    QStringLiteral("Z"), QString(60, QLatin1Char('d')));
    addLot(lungo, 1, 0, 5);

    TFarmaci l;
    l.show();
    QCOMPARE(l.windowTitle(), QStringLiteral("Farmaci"));
    QCOMPARE(names(l), (QStringList{"Aspirina 500", "Bende elastiche", "Cerotti", "Disinfettante", "Fisiologica 10 ml",
                                    "Garze sterili", "Zeta nnnnnnnnnnnnnnnnnnnnnnnnn"}));
    // Stock: what is left in the open lots; unload rows and used-up lots do not count.
    const QList<int> stock = {12, 10, 6, 0, 5, 0, 1};
    // Expired lots still count towards stock, which is why Fisiologica shows 5.
    for (int r = 0; r < stock.size(); ++r) QCOMPARE(l.table()->integer(r, QStringLiteral("QUANTITA")), stock[r]);
    QCOMPARE(l.table()->integer(0, QStringLiteral("SC_MINIMA")), 5);
    QCOMPARE(l.table()->text(0, QStringLiteral("CODICE")), QStringLiteral("F01"));
    QCOMPARE(l.table()->text(0, QStringLiteral("EAN")), QStringLiteral("8001234567890"));
    QCOMPARE(l.table()->text(6, QStringLiteral("DESCRIZIONE")), QString(50, QLatin1Char('d')));
    QCOMPARE(l.table()->text(6, QStringLiteral("EAN")), QString(25, QLatin1Char('9')));

    // The table also holds SC_MINIMA and ID, but the grid shows only these five columns.
    QCOMPARE(l.model()->columnCount(), 5);
    QStringList titles;
    for (int c = 0; c < 5; ++c) titles << l.model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"CODICE", "ARTICOLO", "DESCRIZIONE", "EAN", "QUANTITA"}));
    // The stock column shows the integer as plain text, with no decimals.
    QCOMPARE(l.model()->index(0, 4).data().toString(), QStringLiteral("12"));

    // Colours: under the minimum blue on yellow, no stock yellow on red, every cell of the row.
    const QColor yellow(255, 255, 0), blue(0, 0, 255), red(255, 0, 0);
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(colour(l, 2, c, Qt::BackgroundRole), yellow);  // Cerotti 6 < 10
        QCOMPARE(colour(l, 2, c, Qt::ForegroundRole), blue);
        // Disinfettante is not under its minimum of 0, yet zero stock alone turns the row red.
        QCOMPARE(colour(l, 3, c, Qt::BackgroundRole), red);     // Disinfettante, no lot, minimum 0
        QCOMPARE(colour(l, 3, c, Qt::ForegroundRole), yellow);
        QCOMPARE(colour(l, 5, c, Qt::BackgroundRole), red);     // Garze 0 < 3: red wins
        QCOMPARE(colour(l, 5, c, Qt::ForegroundRole), yellow);
    }
    for (int r : {0, 1, 4, 6}) {  // above or equal to the minimum: drawn normally
        // Rows 0, 1, 4 and 6 have stock 12, 10, 5 and 1 against minima 5, 10, 1 and 0; Bende's 10
        // equals its minimum and is not coloured.
        QVERIFY(!l.model()->index(r, 1).data(Qt::BackgroundRole).value<QColor>().isValid());
        QVERIFY(!l.model()->index(r, 1).data(Qt::ForegroundRole).value<QColor>().isValid());
    }

    // The first row is current, the search box has the focus; titles sort ascending.
    QCOMPARE(l.DBGrid1->currentRow(), 0);
    QCOMPARE(l.focusWidget(), static_cast<QWidget *>(l.Edit1));
    // Clicking the stock title sorts the list by stock: a zero-stock article moves to the top and
    // Aspirina's 12 to the bottom.
    l.DBGrid1->clickTitle(4);
    QCOMPARE(l.table()->integer(0, QStringLiteral("QUANTITA")), 0);
    QCOMPARE(l.table()->integer(6, QStringLiteral("QUANTITA")), 12);

    // The grid's font follows its height.
    l.resize(960, 720);
    // Integer division: a grid 600 pixels high gets a 12-point font.
    QCOMPARE(l.DBGrid1->font().pointSize(), l.DBGrid1->height() / 50);
}

void TstFarmaci::filters_data()
{
    QTest::addColumn<bool>("sotto");
    QTest::addColumn<bool>("zero");
    QTest::addColumn<bool>("scaduti");
    QTest::addColumn<QStringList>("expected");
    // Only the six articles of addStore; the long-named article exists only in
    // stockValuesAndColours.
    const QStringList all = {"Aspirina 500", "Bende elastiche", "Cerotti", "Disinfettante", "Fisiologica 10 ml", "Garze sterili"};
    QTest::newRow("none") << false << false << false << all;
    // Under-stock keeps stock up to and including the minimum: Bende 10 of 10, Cerotti 6 of 10,
    // Disinfettante 0 of 0, Garze 0 of 3; Aspirina (12 of 5) and Fisiologica (5 of 1) drop out.
    QTest::newRow("Sottoscorta: equal counts") << true << false << false
                                               << QStringList{"Bende elastiche", "Cerotti", "Disinfettante", "Garze sterili"};
    QTest::newRow("Giacenza zero: no lot or used up") << false << true << false << QStringList{"Disinfettante", "Garze sterili"};
    // Garze's expired lot is used up, so only Fisiologica, with an open lot that expired five days
    // ago, is listed.
    QTest::newRow("Con Scaduti: an open expired lot") << false << false << true << QStringList{"Fisiologica 10 ml"};
    // Checked filters combine: a row must pass every one, so two filters give the intersection,
    // and zero stock with expired stock gives nothing.
    QTest::newRow("Sottoscorta and Giacenza zero") << true << true << false << QStringList{"Disinfettante", "Garze sterili"};
    QTest::newRow("Giacenza zero and Con Scaduti") << false << true << true << QStringList();
}

void TstFarmaci::filters()
{
    QFETCH(bool, sotto);
    QFETCH(bool, zero);
    QFETCH(bool, scaduti);
    QFETCH(QStringList, expected);
    addStore();
    TFarmaci l;
    l.show();
    // Before any box is clicked all six articles are listed.
    QCOMPARE(l.table()->rowCount(), 6);
    // Each click reloads the list.
    if (sotto) l.CheckBox1->click();
    if (zero) l.CheckBox2->click();
    if (scaduti) l.CheckBox3->click();
    QCOMPARE(names(l), expected);
}

// The open lots of each article are read from the index of open lots: on generated lots
// (open, used up, taken beyond their quantity, unloads, without expiry) the list, under
// each filter, holds the articles and stock the walk of every movement gave.
void TstFarmaci::openLotsFromTheirIndex()
{
    // The MariaDB sequence table gives 120 articles; names are zero-padded so name order follows
    // the sequence, and minimum stock cycles 0 to 6.
    TestDb::exec(QStringLiteral("insert into Farmaci(CODICE,NOME,SCORTA) select concat('C', seq), concat('Articolo ', lpad(seq, 3, '0')), "
                                "seq % 7 from seq_1_to_120"));
    const qint64 f0 = TestDb::scalar(QStringLiteral("select min(ID) from Farmaci")).toLongLong();
    // 3000 movements spread by crc32 over offsets 0 to 109 from the lowest article key: quantity
    // -5 to 20, used 0 to 21, every ninth without expiry, the rest expiring 100 days back to 99
    // ahead; the casts to signed let the subtractions go below zero.
    TestDb::exec(QStringLiteral("insert into Movimenti(IDF,IDV,QUANTITA,Q_USATA,RIFE,SCADENZA) select %1 + crc32(concat('f', seq)) % 110, 1, "
                                "cast(crc32(concat('q', seq)) % 26 as signed) - 5, crc32(concat('u', seq)) % 22, 'L', "
                                "if(seq % 9 = 0, null, current_date + interval cast(crc32(concat('s', seq)) % 200 as signed) - 100 day) from seq_1_to_3000")
                     .arg(f0));
    // The statement as it read before: every movement of the article walked.
    vlm::Query old(QStringLiteral("TEST"));
    // The reference: stock sums QUANTITA - Q_USATA over lots with quantity left, and the expiry is
    // the earliest among them; unloads have negative quantity and no used quantity, so they never
    // count.
    old.add(QStringLiteral("select ID,SCORTA,(select sum(QUANTITA-Q_USATA) FROM Movimenti WHERE QUANTITA > Q_USATA and IDF=Farmaci.ID) QTA,"
                           "(select min(SCADENZA) FROM Movimenti WHERE QUANTITA > Q_USATA and IDF=Farmaci.ID) SCAD from Farmaci order by nome"));
    old.open();
    struct Row { QString id; qint64 qta, scorta; QDate scad; };
    QList<Row> before;
    for (; !old.eof(); old.next())
        before.append({old.str(QStringLiteral("ID")), old.integer(QStringLiteral("QTA")), old.integer(QStringLiteral("SCORTA")),
                       old.value(QStringLiteral("SCAD")).isNull() ? QDate(1899, 12, 30) : old.date(QStringLiteral("SCAD"))});
    old.close();

    TFarmaci l;
    l.show();
    // Pass 0 runs with no box checked and passes 1 to 3 each with exactly one box; CarElenco
    // reloads the list once all three boxes are set.
    for (int filtro = 0; filtro < 4; ++filtro) {
        l.CheckBox1->setChecked(filtro == 1);
        l.CheckBox2->setChecked(filtro == 2);
        l.CheckBox3->setChecked(filtro == 3);
        l.CarElenco();
        QStringList expected, listed;
        for (const Row &r : before) {
            // The three skips mirror the filters: under-stock keeps qta <= scorta, zero keeps qta
            // = 0, expired keeps an earliest expiry before today with stock left.
            if (filtro == 1 && r.qta > r.scorta) continue;
            if (filtro == 2 && r.qta != 0) continue;
            if (filtro == 3 && !(r.scad < QDate::currentDate() && r.qta != 0)) continue;
            // Key and stock are compared as one string per row in name order, so order, membership
            // and stock are all checked.
            expected << r.id + QLatin1Char(' ') + QString::number(r.qta);
        }
        for (int r = 0; r < l.table()->rowCount(); ++r)
            listed << l.table()->text(r, QStringLiteral("ID")) + QLatin1Char(' ') + l.table()->text(r, QStringLiteral("QUANTITA"));
        QVERIFY2(listed == expected, qPrintable(QStringLiteral("filter %1").arg(filtro)));
        // Each filter keeps some articles and leaves out others.
        QVERIFY(!listed.isEmpty() && (filtro == 0 || listed.size() < before.size()));
    }
}

void TstFarmaci::searchByTyping()
{
    addStore();
    TFarmaci l;
    l.show();
    // Records every message box and dialog raised from here on, so the end of the test can show
    // that none appeared.
    Answerer a;
    // Typing "c" matches Aspirina only through its description "Compresse", which shows the search
    // ignores case; Disinfettante and Garze contain no c.
    QTest::keyClicks(l.Edit1, QStringLiteral("c"));
    // Code, name, description, EAN and producer are searched, capitals or not.
    const QStringList withC = {"Aspirina 500", "Bende elastiche", "Cerotti", "Fisiologica 10 ml"};
    QCOMPARE(names(l), withC);
    // "ce" is in Cerotti alone; the list follows every keystroke.
    QTest::keyClicks(l.Edit1, QStringLiteral("e"));
    QCOMPARE(names(l), QStringList{"Cerotti"});
    QTest::keyClick(l.Edit1, Qt::Key_Backspace);
    QCOMPARE(names(l), withC);
    l.Edit1->clear();
    // Matches the producer "Bayer" in another case.
    QTest::keyClicks(l.Edit1, QStringLiteral("BAYER"));
    QCOMPARE(names(l), QStringList{"Aspirina 500"});
    l.Edit1->clear();
    // Matches the codes M02 to M05.
    QTest::keyClicks(l.Edit1, QStringLiteral("m0"));
    QCOMPARE(names(l), (QStringList{"Bende elastiche", "Cerotti", "Disinfettante", "Garze sterili"}));

    // Enter on a short text empties the box and keeps the filter until the next key.
    QTest::keyClick(l.Edit1, Qt::Key_Return);
    QCOMPARE(l.Edit1->text(), QString());
    QCOMPARE(l.searchText(), QStringLiteral("m0"));
    QCOMPARE(names(l).size(), 4);
    // After Enter the next key starts a new search: "f" alone lists F01's Aspirina, Disinfettante
    // and Fisiologica, and the kept "m0" no longer applies.
    QTest::keyClicks(l.Edit1, QStringLiteral("f"));
    QCOMPARE(names(l), (QStringList{"Aspirina 500", "Disinfettante", "Fisiologica 10 ml"}));

    // A quote or a percent sign is searched for, it does not break the statement.
    l.Edit1->clear();
    // No article contains this text, so the list must be empty and no error message may appear.
    QTest::keyClicks(l.Edit1, QStringLiteral("o'%"));
    QVERIFY(names(l).isEmpty());
    QVERIFY(a.messages().isEmpty());
    QVERIFY(a.dialogsSeen().isEmpty());  // Enter opened nothing
}

void TstFarmaci::searchByScannedCode()
{
    addStore();
    // An article stored with the 14-digit trade item number is found by the EAN inside it.
    addArticle(QStringLiteral("Ghiaccio istantaneo"), 0, QStringLiteral("08034567890127"));
    TFarmaci l;
    l.show();
    Answerer a;

    // The 14 digits after the leading 01 start with a zero; as the next checks show, the search
    // keeps the 13 after it, and Enter clears the box.
    QTest::keyClicks(l.Edit1, QStringLiteral("01080012345678901725053110L123"));
    QTest::keyClick(l.Edit1, Qt::Key_Return);
    QCOMPARE(l.searchText(), QStringLiteral("8001234567890"));
    QCOMPARE(l.Edit1->text(), QString());
    QCOMPARE(names(l), QStringList{"Aspirina 500"});

    // Production date instead of expiry, lot first: the EAN is still found.
    QTest::keyClicks(l.Edit1, QStringLiteral("010803456789012710L99-A1123011"));
    QTest::keyClick(l.Edit1, Qt::Key_Enter);
    QCOMPARE(names(l), QStringList{"Ghiaccio istantaneo"});

    // A long text that is no package code clears the search: every article is listed.
    QTest::keyClicks(l.Edit1, QStringLiteral("]C101080012345678901725053110"));
    QTest::keyClick(l.Edit1, Qt::Key_Return);
    QCOMPARE(l.searchText(), QString());
    QCOMPARE(names(l).size(), 7);

    // An EAN that no article carries leaves the list empty.
    QTest::keyClicks(l.Edit1, QStringLiteral("01099999999999991725053110X"));
    QTest::keyClick(l.Edit1, Qt::Key_Return);
    QVERIFY(names(l).isEmpty());
    QVERIFY(a.messages().isEmpty());
    QVERIFY(a.dialogsSeen().isEmpty());
}

void TstFarmaci::editExistingArticle()
{
    addStore();
    const qint64 id = TestDb::scalar(QStringLiteral("select ID from Farmaci where NOME='Aspirina 500'")).toLongLong();
    TFarmaci l;
    l.show();
    Answerer a;
    // Set inside the dialog handler, which runs while the record is open, and checked after the
    // double-click returns.
    bool listHidden = false, stayedOpen = false;
    a.onDialog(QStringLiteral("TFoFarma"), [&](QWidget *w) {
        auto *e = static_cast<TFoFarma *>(w);
        // The list is hidden while its record is shown.
        listHidden = !l.isVisible();
        QCOMPARE(e->windowTitle(), QStringLiteral("Scheda Materiale"));
        QCOMPARE(e->id(), id);
        QCOMPARE(e->Edit1->text(), QStringLiteral("F01"));
        QCOMPARE(e->Edit2->text(), QStringLiteral("Aspirina 500"));
        QCOMPARE(e->Edit3->text(), QStringLiteral("Compresse"));
        QCOMPARE(e->Edit4->text(), QStringLiteral("Bayer"));
        QCOMPARE(e->Edit5->text(), QStringLiteral("5"));
        QCOMPARE(e->Edit6->text(), QStringLiteral("8001234567890"));
        // For an existing article the label shows its stock: 12 for Aspirina.
        QCOMPARE(e->LabelValore->text(), QStringLiteral("12"));
        // A quote and a trailing space are saved exactly as typed, and the leading space in " 20"
        // is still accepted as 20.
        e->Edit2->setText(QStringLiteral("Aspirina 'C' 400 "));
        e->Edit5->setText(QStringLiteral(" 20"));
        e->Edit6->setText(QStringLiteral("8001234567891"));
        // Saving keeps the record open; reject then closes it.
        e->Button1->click();
        stayedOpen = e->isVisible();
        static_cast<QDialog *>(w)->reject();
    });
    doubleClickRow(l, 0);
    QCOMPARE(a.dialogsSeen(), QStringList{"TFoFarma"});
    QVERIFY(listHidden);
    QVERIFY(stayedOpen);
    QVERIFY(a.messages().isEmpty());
    // The edit updated the row; no article was added.
    QCOMPARE(TestDb::count(QStringLiteral("Farmaci")), 6);
    QCOMPARE(farmaco(id, QStringLiteral("NOME")), QStringLiteral("Aspirina 'C' 400 "));
    QCOMPARE(farmaco(id, QStringLiteral("SCORTA")), QStringLiteral("20"));
    QCOMPARE(farmaco(id, QStringLiteral("EAN")), QStringLiteral("8001234567891"));
    QCOMPARE(farmaco(id, QStringLiteral("CODICE")), QStringLiteral("F01"));
    // Back in the list, reloaded: 12 is now under the minimum of 20.
    QVERIFY(l.isVisible());
    const int r = rowOf(l, QStringLiteral("Aspirina 'C' 400 "));
    QVERIFY(r >= 0);
    // The list reloaded with the new minimum: 12 is under 20, so the row is yellow.
    QCOMPARE(colour(l, r, 0, Qt::BackgroundRole), QColor(255, 255, 0));
}

void TstFarmaci::newArticleSavedTwiceIsOneArticle()
{
    TFarmaci l;
    l.show();
    QVERIFY(l.table()->rowCount() == 0);
    Answerer a;
    qint64 key = -1;
    a.onDialog(QStringLiteral("TFoFarma"), [&](QWidget *w) {
        auto *e = static_cast<TFoFarma *>(w);
        // A new record has key 0, and the label shows its caption instead of a stock value.
        QCOMPARE(e->id(), 0);
        QCOMPARE(e->LabelValore->text(), QStringLiteral("Q.ta"));
        for (QLineEdit *b : {e->Edit1, e->Edit2, e->Edit3, e->Edit4, e->Edit5, e->Edit6}) QVERIFY(b->text().isEmpty());
        e->Edit1->setText(QStringLiteral("M10"));
        e->Edit2->setText(QStringLiteral("Guanti nitrile"));
        e->Edit5->setText(QStringLiteral("50"));
        e->Button1->click();
        // After the first save the record holds the new key, so the second save updates that row
        // instead of inserting another.
        key = e->id();
        e->Edit2->setText(QStringLiteral("Guanti nitrile M"));
        e->Button1->click();
        static_cast<QDialog *>(w)->reject();
    });
    l.Button1->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("Farmaci")), 1);
    QCOMPARE(key, TestDb::scalar(QStringLiteral("select ID from Farmaci")).toLongLong());
    QCOMPARE(farmaco(key, QStringLiteral("NOME")), QStringLiteral("Guanti nitrile M"));
    // An EAN left empty reads back as an empty string.
    QCOMPARE(farmaco(key, QStringLiteral("EAN")), QString());
    QCOMPARE(farmaco(key, QStringLiteral("SCORTA")), QStringLiteral("50"));
    // The list reloads after the record closes.
    QCOMPARE(names(l), QStringList{"Guanti nitrile M"});
}

void TstFarmaci::saveRejectsBadMinimum_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("scorta");
    QTest::newRow("new, empty") << false << QString();
    QTest::newRow("new, letters") << false << QStringLiteral("dieci");
    // A decimal minimum with a comma is refused too, and for an existing article its stored values
    // must stay as they were.
    QTest::newRow("existing, decimal") << true << QStringLiteral("2,5");
}

void TstFarmaci::saveRejectsBadMinimum()
{
    QFETCH(bool, existing);
    QFETCH(QString, scorta);
    // The key is needed only for an existing article, to reread its stored values.
    const qint64 id = existing ? addArticle(QStringLiteral("Cerotti"), 4) : 0;
    TFarmaci l;
    l.show();
    Answerer a;
    bool stayedOpen = false;
    int messages = 0;
    a.onDialog(QStringLiteral("TFoFarma"), [&](QWidget *w) {
        auto *e = static_cast<TFoFarma *>(w);
        e->Edit2->setText(QStringLiteral("Altro nome"));
        e->Edit5->setText(scorta);
        e->Button1->click();
        stayedOpen = e->isVisible();
        messages = a.messages().size();
        a.answer(QMessageBox::No);  // "Salvare le modifiche?": the user drops the bad values
        static_cast<QDialog *>(w)->reject();
    });
    if (existing) doubleClickRow(l, 0);
    else l.Button1->click();
    QVERIFY(stayedOpen);
    QCOMPARE(messages, 1);
    // The one message is a critical error that quotes the refused text.
    QCOMPARE(a.messages().first().icon, QMessageBox::Critical);
    QVERIFY(a.messages().first().text.contains(scorta));
    // Nothing written.
    QCOMPARE(TestDb::count(QStringLiteral("Farmaci")), existing ? 1 : 0);
    if (existing) {
        QCOMPARE(farmaco(id, QStringLiteral("NOME")), QStringLiteral("Cerotti"));
        QCOMPARE(farmaco(id, QStringLiteral("SCORTA")), QStringLiteral("4"));
    }
}

void TstFarmaci::deleteAsksFirst()
{
    addStore();
    const qint64 id = TestDb::scalar(QStringLiteral("select ID from Farmaci where NOME='Cerotti'")).toLongLong();
    const qint64 movimenti = TestDb::count(QStringLiteral("Movimenti"));
    TFarmaci l;
    l.show();
    Answerer a;
    bool openAfterNo = false, closedAfterYes = false;
    a.onDialog(QStringLiteral("TFoFarma"), [&](QWidget *w) {
        auto *e = static_cast<TFoFarma *>(w);
        // The answer is set before the click, so the confirmation gets No and the article stays.
        a.answer(QMessageBox::No);
        e->Button2->click();
        openAfterNo = e->isVisible() && TestDb::count(QStringLiteral("Farmaci"), QStringLiteral("ID=%1").arg(id)) == 1;
        // With Yes the article is deleted and the record closes.
        a.answer(QMessageBox::Yes);
        e->Button2->click();
        closedAfterYes = !e->isVisible();
    });
    doubleClickRow(l, rowOf(l, QStringLiteral("Cerotti")));
    QVERIFY(openAfterNo);
    QVERIFY(closedAfterYes);
    // Both questions were asked, with the same caption and text.
    QCOMPARE(a.messages().size(), 2);
    QCOMPARE(a.messages()[0].caption, QStringLiteral("Cancellazione"));
    QCOMPARE(a.messages()[0].text, QStringLiteral("Sei sicuro di voler cancellare l'articolo"));
    QCOMPARE(TestDb::count(QStringLiteral("Farmaci"), QStringLiteral("ID=%1").arg(id)), 0);
    QCOMPARE(TestDb::count(QStringLiteral("Farmaci")), 5);
    QCOMPARE(TestDb::count(QStringLiteral("Movimenti")), movimenti);  // its lots stay
    QCOMPARE(rowOf(l, QStringLiteral("Cerotti")), -1);
    // The reloaded list no longer has Cerotti: five rows.
    QCOMPARE(l.table()->rowCount(), 5);
}

void TstFarmaci::doubleClickOnEmptyListOpensNewRecord()
{
    addArticle(QStringLiteral("Cerotti"), 4);
    TFarmaci l;
    l.show();
    // No article matches "nessuno", so the grid is empty.
    QTest::keyClicks(l.Edit1, QStringLiteral("nessuno"));
    QCOMPARE(l.table()->rowCount(), 0);
    Answerer a;
    a.onDialog(QStringLiteral("TFoFarma"), [&](QWidget *w) {
        auto *e = static_cast<TFoFarma *>(w);
        QCOMPARE(e->id(), 0);
        QVERIFY(e->Edit2->text().isEmpty());
        e->Edit2->setText(QStringLiteral("Nessuno"));
        e->Edit5->setText(QStringLiteral("0"));
        e->Button1->click();
        static_cast<QDialog *>(w)->reject();
    });
    // A double-click anywhere on an empty grid opens a new record.
    QTest::mouseDClick(l.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(a.dialogsSeen(), QStringList{"TFoFarma"});
    QCOMPARE(TestDb::count(QStringLiteral("Farmaci")), 2);
    // "Nessuno" matches the search "nessuno" in another case, so only the new article is listed.
    QCOMPARE(names(l), QStringList{"Nessuno"});  // the search "nessuno" still holds
}

void TstFarmaci::mainWindowEntryHandsUserId()
{
    // A person whose login name is ugo; the next call makes ugo the workstation's user, which the
    // main window resolves to this key.
    const qint64 user = TestDb::addPerson(QStringLiteral("Bianchi Ugo"), QStringLiteral("Utente,Password,LivelloF"),
                                          QStringLiteral("'ugo','x',7"));
    vlmtest::setWorkstationUser("ugo");
    MailCapture mail;
    Answerer a;
    TFormMain w;  // nothing in store yet: the start-up notice has nothing to say
    QCOMPARE(w.userId(), user);
    // The store is added only after the main window was built, so the list opened from it sees six
    // articles.
    addStore();
    QSignalSpy opened(&w, &TFormMain::entryOpened);
    qint64 handed = 0;
    int rows = 0;
    bool backAfterRecord = false;
    a.onDialog(QStringLiteral("TFarmaci"), [&](QWidget *d) {
        auto *l = static_cast<TFarmaci *>(d);
        handed = l->userId();
        rows = l->table()->rowCount();
        // The list steps aside for a record and is still open when it comes back.
        a.onDialog(QStringLiteral("TFoFarma"), [](QWidget *e) { static_cast<QDialog *>(e)->reject(); });
        l->Button1->click();
        // Still the open modal window a moment later (the timer dies with the window).
        QTimer::singleShot(100, l, [&, l] {
            // The list must be visible again and be the active modal window; rejecting it lets the
            // button click return.
            backAfterRecord = l->isVisible() && QApplication::activeModalWidget() == l;
            l->reject();
        });
    });
    w.BtnFarmaci->click();
    // The list opened first, then its record.
    QCOMPARE(a.dialogsSeen(), (QStringList{"TFarmaci", "TFoFarma"}));
    QVERIFY(backAfterRecord);
    QCOMPARE(opened.count(), 1);
    // The signal carries the class name of the window opened.
    QCOMPARE(opened.first().first().toString(), QStringLiteral("TFarmaci"));
    QCOMPARE(handed, user);
    QCOMPARE(rows, 6);
    // No connection named DB remains open once the list has closed.
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
    QVERIFY(w.findChild<TFarmaci *>() == nullptr);  // destroyed after it closed
}

// Builds the application, runs the slots and includes the moc output that the Q_OBJECT class in
// this file needs.
QTEST_MAIN(TstFarmaci)
#include "tst_farmaci.moc"
