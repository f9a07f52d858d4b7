// The donor register: the list with its filters and row colours, the record of a donor
// with its save (and what a failed save leaves), the donations tab, deleting a donor,
// the list opening a record, and the check of the stored donors against a master-data
// file.
#include "donors/TFoDonatore.h"
#include "donors/TFoEleDon.h"
#include "platform/Connection.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/MaskEdit.h"
#include "platform/Controls.h"
#include "reports/TQRDonatori.h"
#include "support/Drivers.h"
#include "support/OutOfReach.h"
#include "support/Answerer.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;
using vlmtest::items;
using vlmtest::pickFile;
using vlmtest::column;

namespace {
// Wraps a value as a single-quoted SQL literal and doubles every quote inside it, so "D'Amico Pia"
// becomes 'D''Amico Pia' and the insert helpers can take names with apostrophes.
QString sql(const QString &s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// A donor; `extra` holds further "col=value" assignments in SQL.
qint64 addDonor(const QString &nome, const QString &stato = QStringLiteral("ATTIVO"),
                const QString &gruppo = QString(), const QString &sesso = QString(), const QString &extra = QString())
{
    // The four named columns are quoted through sql(), but `extra` is appended raw after a comma,
    // so callers must quote the values inside it themselves.
    TestDb::exec(QStringLiteral("insert into donatori set Nome=%1, stato=%2, GRUPPO=%3, Sesso=%4%5")
                     .arg(sql(nome), sql(stato), sql(gruppo), sql(sesso), extra.isEmpty() ? QString() : QStringLiteral(", ") + extra));
    // Takes the new key as the highest ID. This holds because init() resets the tables before
    // every test function and nothing else inserts in between.
    return TestDb::scalar(QStringLiteral("select max(ID) from donatori")).toLongLong();
}

// Adds one donation with the date written as yyyy-MM-dd and a quantity of 450 unless one is given.
// It returns the new row's key, read the same way as in addDonor.
qint64 addDonation(qint64 donor, const QDate &data, const QString &tipo, int qta = 450)
{
    // The type is quoted through sql(). The donor key and the quantity are numbers, so they go in
    // unquoted.
    TestDb::exec(QStringLiteral("insert into donazioni(IDDONATORE,DATA,QUANTITA,TIPO) values(%1,'%2',%3,%4)")
                     .arg(donor).arg(data.toString(QStringLiteral("yyyy-MM-dd"))).arg(qta).arg(sql(tipo)));
    return TestDb::scalar(QStringLiteral("select max(ID) from donazioni")).toLongLong();
}

// Reads the given columns of one donor joined by '|'. `cols` is raw SQL, so it can hold
// expressions. MariaDB's concat_ws skips NULLs instead of leaving an empty slot, which is why
// callers wrap nullable dates in ifnull(...,'-').
QString donor(qint64 id, const QString &cols)
{
    return TestDb::scalar(QStringLiteral("select concat_ws('|',%1) from donatori where ID=%2").arg(cols).arg(id)).toString();
}

// Puts text into a widget the way a user's typing would end up. Combo boxes take edit text,
// plain-text editors take their whole content, and anything else is assumed to be a QLineEdit.
void type(QWidget *w, const QString &text)
{
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        c->setEditText(text);
        return;
    }
    if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        m->setPlainText(text);
        return;
    }
    // A widget that is neither a combo box nor a plain-text editor is cast to QLineEdit without a
    // check, so only line edits may reach this line.
    static_cast<QLineEdit *>(w)->setText(text);
}

// The donor list's names in the order the grid currently holds them.
QStringList names(const TFoEleDon &f) { return column(f.table(), QStringLiteral("Nome")); }

// Gives the grid row of the first donor with that name, or -1 when the name is not listed.
int rowOf(const TFoEleDon &f, const QString &nome) { return names(f).indexOf(nome); }

// One line of the master-data file in its fixed columns.
QString fileLine(const QString &cognome, const QString &nome, const QString &yyyymmdd, const QString &cf,
                 const QString &agenda)
{
    // Fixed columns: a 5-character prefix, then surname in 35, one space, first name in 35, and
    // two spaces. The date takes 8 from offset 78 and the fiscal code 16 from offset 86.
    QString l = QStringLiteral("00001") + cognome.leftJustified(35) + QLatin1Char(' ') + nome.leftJustified(35) +
                QStringLiteral("  ") + yyyymmdd.leftJustified(8) + cf.leftJustified(16);
    // Eighty filler columns push the agenda code out to offset 182.
    l += QString(80, QLatin1Char('x'));
    // The agenda code is padded to 15 columns, and the importer writes it back with this padding
    // still on.
    l += agenda.leftJustified(15);
    // Three trailing spaces bring every line to exactly 200 characters.
    return l + QStringLiteral("   ");
}

// Opens a donor record window the way the list does: key first (0 for a new donor), then the level
// digit, then show. Whatever loading happens on show therefore sees both values.
struct Record {
    Record(qint64 id, int digit)
    {
        f.setCodice(id);
        f.setLivello(digit);
        f.show();
    }
    TFoDonatore f;
};
}  // namespace

// Each slot is one scenario, run against the test database that init() empties beforehand.
class TstDonatori : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { VLM_TEST_INIT; }
    // Every test function starts on empty tables, so row counts and the max(ID) reads in the
    // helpers start fresh.
    void init() { TestDb::reset(); }
    // Removes the program's database objects once all test functions have run.
    void cleanupTestCase() { TestDb::dropProgram(); }

    void listFilters_data();
    void listFilters();
    void listDropDownsAndSort();
    void pagesMakeTheWholeList();
    void rowColours_data();
    void rowColours();
    void loadAndSaveStoredDonor();
    void newDonorSavedOnceThenUpdated();
    void escapeLosesNothingTyped();
    void statusOnlyAtDigitNine();
    void duplicateFiscalCode();
    void failedSaveStoresNothing_data();
    void failedSaveStoresNothing();
    void deleteKeepsDonations();
    void donationsTab();
    void listOpensRecordAndRebuilds();
    void importAnagrafiche();
    void importCancelStopsAtOnce();
};

// Each row holds the filter values to enter, the names expected in name order, and the exact WHERE
// line the list must have built as the fifth line of its statement.
void TstDonatori::listFilters_data()
{
    QTest::addColumn<QString>("stato");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("gruppo");
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("clause");

    // The status is entered in mixed case, yet it still matches the upper-case ATTIVO rows, which
    // leaves out only the SOSPESO donor.
    QTest::newRow("initial status") << "Attivo" << "" << "" << ""
                                    << QStringList{"D'Amico Pia", "Rossi Anna", "Rossi Mario"} << " where stato=:STA";
    QTest::newRow("no filter") << "" << "" << "" << ""
                               << QStringList{"Bianchi Luca", "D'Amico Pia", "Rossi Anna", "Rossi Mario"} << "";
    // The name has spaces around it and is lower case, but it still selects Rossi Mario. The
    // clauses are each pre-spaced and joined with "and ", which gives the double spaces.
    QTest::newRow("status name group") << "Attivo" << " rossi " << "0+" << ""
                                       << QStringList{"Rossi Mario"}
                                       << " where stato=:STA and  nome like :NME and  gruppo=:GRP";
    // Without a status the name clause comes first, keeping its own leading space after "where ".
    QTest::newRow("name first") << "" << "ross" << "" << "F" << QStringList{"Rossi Anna"}
                                << " where  nome like :NME and  Sesso=:SES";
    // The apostrophe goes into the :NME parameter, not into the statement text, so the clause
    // reads the same as for any other name.
    QTest::newRow("apostrophe") << "" << "D'Am" << "" << "" << QStringList{"D'Amico Pia"} << " where  nome like :NME";
    QTest::newRow("group only") << "" << "" << "0+" << "M" << QStringList{"Bianchi Luca", "Rossi Mario"}
                                << " where  gruppo=:GRP and  Sesso=:SES";
    // A status nobody has still builds its clause and gives an empty list.
    QTest::newRow("nobody") << "DECEDUTO" << "" << "" << "" << QStringList{} << " where stato=:STA";
}

void TstDonatori::listFilters()
{
    QFETCH(QString, stato);
    QFETCH(QString, nome);
    QFETCH(QString, gruppo);
    QFETCH(QString, sesso);
    QFETCH(QStringList, expected);
    QFETCH(QString, clause);
    addDonor(QStringLiteral("Rossi Mario"), QStringLiteral("ATTIVO"), QStringLiteral("0+"), QStringLiteral("M"));
    addDonor(QStringLiteral("Rossi Anna"), QStringLiteral("ATTIVO"), QStringLiteral("A+"), QStringLiteral("F"));
    addDonor(QStringLiteral("Bianchi Luca"), QStringLiteral("SOSPESO"), QStringLiteral("0+"), QStringLiteral("M"));
    addDonor(QStringLiteral("D'Amico Pia"), QStringLiteral("ATTIVO"), QStringLiteral("B-"), QStringLiteral("F"));

    // The Answerer records every message box that opens while it lives, so the list can be checked
    // for having raised none.
    Answerer a;
    TFoEleDon f;
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Elenco Donatori"));
    // The status filter starts at "Attivo" before anything is typed, which is why the "initial
    // status" row gives only the active donors.
    QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("Attivo"));
    type(f.ComboBox1, stato);
    type(f.Edit1, nome);
    type(f.ComboBox2, gruppo);
    // The sex filter is picked from its list rather than typed.
    f.ComboBox3->setCurrentText(sesso);
    QCOMPARE(names(f), expected);
    // Label5 shows how many donors the filters matched.
    QCOMPARE(f.Label5->text(), QString::number(expected.size()));
    // lastSql() is the statement of the last read. It must have six lines, with the WHERE clause
    // on the fifth and the ordering on the sixth.
    const QStringList lines = f.lastSql().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[4], clause);
    QCOMPARE(lines[5], QStringLiteral(" order by Nome,ID "));
    // The list reads and then drops its "DB" connection instead of holding it open.
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
    // When anything is listed, the first row is made current.
    if (!expected.isEmpty()) QCOMPARE(f.DBGrid1->currentRow(), 0);
}

void TstDonatori::listDropDownsAndSort()
{
    addDonor(QStringLiteral("Rossi Mario"), QStringLiteral("ATTIVO"), QStringLiteral("0+"));
    addDonor(QStringLiteral("Verdi Ugo"), QStringLiteral("ATTIVO"), QStringLiteral("A+"));
    // A group of blanks only is stored to show that blank groups stay out of the group drop-down.
    addDonor(QStringLiteral("Neri Ada"), QStringLiteral("ATTIVO"), QStringLiteral("  "));
    addDonor(QStringLiteral("Blu Ivo"), QStringLiteral("SOSPESO"), QStringLiteral("0+"));
    TFoEleDon f;
    f.show();
    f.FormActivate();
    // Groups are listed once each and blank ones are left out. Blu Ivo's 0+ does not add a second
    // entry.
    QCOMPARE(items(f.ComboBox2), (QStringList{QStringLiteral("0+"), QStringLiteral("A+")}));
    QCOMPARE(items(f.ComboBox1), (QStringList{QStringLiteral("ATTIVO"), QStringLiteral("SOSPESO")}));
    QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("Attivo"));  // refilling keeps the filter
    // The sex drop-down offers an empty choice first, which clears that filter.
    QCOMPARE(items(f.ComboBox3), (QStringList{QString(), QStringLiteral("M"), QStringLiteral("F")}));
    // Blu Ivo is missing because the initial Attivo filter still applies, and the rest come in
    // name order.
    QCOMPARE(names(f), (QStringList{"Neri Ada", "Rossi Mario", "Verdi Ugo"}));
    // A title click sorts by that column's field, and again ascending on a second click.
    f.DBGrid1->clickTitle(1);
    QCOMPARE(names(f), (QStringList{"Neri Ada", "Rossi Mario", "Verdi Ugo"}));
    f.DBGrid1->clickTitle(1);
    QCOMPARE(names(f).first(), QStringLiteral("Neri Ada"));
    QCOMPARE(names(f).last(), QStringLiteral("Verdi Ugo"));
    // The grid's font follows its height.
    f.resize(1000, 780);
    // The font size is the grid height divided by 39 with integer division. For example, a
    // 624-pixel grid gives a 16-point font.
    QCOMPARE(f.DBGrid1->font().pointSize(), f.DBGrid1->height() / 39);
}

// The list is read a page at a time: on a few hundred generated donors (names shared by
// several, groups, states, donations of both kinds, donors who never gave) the pages
// together are the rows the whole statement gave, in its order, and the count is theirs;
// the printed list holds every donor listed.
void TstDonatori::pagesMakeTheWholeList()
{
    // MariaDB's seq_1_to_260 gives 260 donors. elt is 1-based, hence 1 + seq % n. The status
    // pattern ATTIVO, SOSPESO, ATTIVO makes 173 of them active.
    TestDb::exec(QStringLiteral(
        "insert into donatori(Nome, stato, GRUPPO, Sesso) select concat(elt(1 + seq % 5, 'Rossi', 'Bruno', 'Verdi', 'Neri', 'Romano'), "
        "' ', elt(1 + seq % 3, 'Ada', 'Ugo', 'Ivo')), elt(1 + seq % 3, 'ATTIVO', 'SOSPESO', 'ATTIVO'), elt(1 + seq % 2, '0+', 'A+'), "
        "elt(1 + seq % 2, 'M', 'F') from seq_1_to_260"));
    // Donations go to d0 + seq % 230, so 230 donors get them and the 30 highest keys get none,
    // assuming consecutive keys. The 700 dates fall one day apart going back from today, and the
    // types alternate '00' and '01'.
    const qint64 d0 = TestDb::scalar(QStringLiteral("select min(ID) from donatori")).toLongLong();
    TestDb::exec(QStringLiteral("insert into donazioni(IDDONATORE, DATA, QUANTITA, TIPO) select %1 + seq % 230, current_date - interval seq day, "
                                "450, elt(1 + seq % 2, '00', '01') from seq_1_to_700").arg(d0));

    Answerer a;
    TFoEleDon f;
    f.show();
    // Runs all eight combinations of no filter or a set value for status, name and group.
    for (const QString &stato : {QString(), QStringLiteral("ATTIVO")})
        for (const QString &nome : {QString(), QStringLiteral("ro")})
            for (const QString &gruppo : {QString(), QStringLiteral("0+")}) {
                const QString caso = QStringLiteral("stato '%1' nome '%2' gruppo '%3'").arg(stato, nome, gruppo);
                type(f.ComboBox1, stato);
                type(f.Edit1, nome);
                type(f.ComboBox2, gruppo);
                // CarElenco re-reads the list with the filters just entered.
                f.CarElenco();

                // The statement as it read when the list was read whole, ordered by name only.
                QStringList lines = f.lastSql().split(QLatin1Char('\n'));
                // The last line, " order by Nome,ID ", is swapped for name-only ordering to give
                // the reference statement read in one go.
                lines.last() = QStringLiteral(" order by Nome ");
                // The reference query runs on its own "TEST" connection.
                vlm::Query old(QStringLiteral("TEST"));
                old.setSql(lines.join(QLatin1Char('\n')));
                // Only the parameters whose clauses the statement holds are bound, matching which
                // filters were set.
                if (!stato.isEmpty()) old.bindText(QStringLiteral("STA"), stato);
                if (!nome.isEmpty()) old.bindText(QStringLiteral("NME"), vlm::likeContains(nome));
                if (!gruppo.isEmpty()) old.bindText(QStringLiteral("GRP"), gruppo);
                old.open();
                QStringList oldNames, oldRows;
                for (; !old.eof(); old.next()) {
                    oldNames << old.str(QStringLiteral("Nome"));
                    // Each reference row's fingerprint is key, last donation date, last type,
                    // group and status. It is compared with the grid's RecNo, LastData, TipoLast,
                    // Gruppo and Stato columns.
                    oldRows << QStringList{old.str(QStringLiteral("ID")), old.str(QStringLiteral("dt1last")), old.str(QStringLiteral("TipoLast")),
                                           old.str(QStringLiteral("gruppo")), old.str(QStringLiteral("stato"))}.join(QLatin1Char(' '));
                }
                old.close();

                // Before any further fetch the grid holds at most one page of rows.
                QCOMPARE(f.table()->rowCount(), qMin(int(oldRows.size()), vlm::GridModel::kPageRows));
                // The count label shows the full number of matches, not the size of the page on
                // screen.
                QVERIFY2(f.Label5->text() == QString::number(oldRows.size()), qPrintable(caso));
                // Loads the remaining pages so the whole list can be compared.
                f.model()->fetchAll();
                const QStringList listed = names(f);
                QStringList rows;
                for (int r = 0; r < f.table()->rowCount(); ++r)
                    rows << QStringList{f.table()->text(r, QStringLiteral("RecNo")), f.table()->text(r, QStringLiteral("LastData")),
                                        f.table()->text(r, QStringLiteral("TipoLast")), f.table()->text(r, QStringLiteral("Gruppo")),
                                        f.table()->text(r, QStringLiteral("Stato"))}.join(QLatin1Char(' '));
                // Names are compared in order. Several donors share a name, so their order among
                // themselves may differ, which is why the full rows are sorted before comparing.
                QVERIFY2(listed == oldNames, qPrintable(caso));
                oldRows.sort();
                rows.sort();
                QVERIFY2(rows == oldRows, qPrintable(caso));
                QVERIFY2(!vlm::isConnected(QStringLiteral("DB")), qPrintable(caso));
            }
    // Confirms that the active donors alone fill more than one page, so paging really took place
    // above.
    QVERIFY(TestDb::scalar(QStringLiteral("select count(*) from donatori where stato='ATTIVO'")).toInt() > vlm::GridModel::kPageRows);

    // Printed straight after a refresh: every donor listed, not the first page only.
    type(f.ComboBox1, QString());
    type(f.Edit1, QString());
    type(f.ComboBox2, QString());
    // Clearing the three filters re-reads the list, and only the first page is loaded again.
    QCOMPARE(f.table()->rowCount(), vlm::GridModel::kPageRows);
    int printed = 0;
    // When the print preview opens, the report's row count is taken and the preview dismissed.
    a.onDialog(QStringLiteral("QPrintPreviewDialog"), [&](QWidget *w) {
        if (auto *r = f.findChild<TQRDonatori *>()) printed = r->Tb1->rowCount();
        static_cast<QDialog *>(w)->reject();
    });
    f.Button4->click();
    // All 260 donors reach the report, not just the page in the grid.
    QCOMPARE(printed, 260);
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
}

// Thresholds: up to 31 days no colour, 32 to 120 yellow, and from 121 or with no donation red. A
// last donation of type "00" is cyan at any age. Only the last donation's type counts.
void TstDonatori::rowColours_data()
{
    QTest::addColumn<QList<int>>("daysAgo");  // donations, oldest first
    QTest::addColumn<QStringList>("tipi");
    QTest::addColumn<QString>("colour");      // "" none

    QTest::newRow("31 days") << QList<int>{31} << QStringList{"01"} << "";
    QTest::newRow("32 days") << QList<int>{32} << QStringList{"01"} << "yellow";
    QTest::newRow("120 days") << QList<int>{120} << QStringList{"02"} << "yellow";
    QTest::newRow("121 days") << QList<int>{121} << QStringList{"01"} << "red";
    QTest::newRow("never") << QList<int>{} << QStringList{} << "red";
    QTest::newRow("today") << QList<int>{0} << QStringList{"03"} << "";
    QTest::newRow("whole blood old") << QList<int>{300} << QStringList{"00"} << "cyan";
    QTest::newRow("whole blood recent") << QList<int>{5} << QStringList{"00"} << "cyan";
    QTest::newRow("last is not whole blood") << QList<int>{200, 10} << QStringList{"00", "01"} << "";
    QTest::newRow("last is whole blood") << QList<int>{200, 10} << QStringList{"01", "00"} << "cyan";
}

void TstDonatori::rowColours()
{
    QFETCH(QList<int>, daysAgo);
    QFETCH(QStringList, tipi);
    QFETCH(QString, colour);
    const qint64 id = addDonor(QStringLiteral("Rossi Mario"));
    // Dates are set relative to today, so the day boundaries hold whenever the test runs.
    for (int i = 0; i < daysAgo.size(); ++i) addDonation(id, QDate::currentDate().addDays(-daysAgo[i]), tipi[i]);
    TFoEleDon f;
    f.show();
    QCOMPARE(names(f), QStringList{QStringLiteral("Rossi Mario")});
    // The first four columns must all carry the same background.
    for (int c = 0; c < 4; ++c) {
        const QModelIndex ix = f.model()->index(0, c);
        const QVariant bg = f.model()->data(ix, Qt::BackgroundRole);
        if (colour.isEmpty()) {
            QVERIFY2(!bg.isValid(), qPrintable(bg.value<QColor>().name()));
        } else {
            QCOMPARE(bg.value<QColor>(), QColor(colour));
            // A coloured row also gets black text.
            QCOMPARE(f.model()->data(ix, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        }
    }
}

void TstDonatori::loadAndSaveStoredDonor()
{
    // The extra columns fill the record's other fields. The note contains a real line break to
    // show that multi-line notes survive a load and a save.
    const qint64 id = addDonor(QStringLiteral("Rossi Mario"), QStringLiteral("SOSPESO"), QStringLiteral("0+"), QStringLiteral("M"),
                               QStringLiteral("Cellulare='333', Cellulare2='334', Telefono='055', Indirizzo='Via Roma 1', "
                                              "CAP='50100', Citta='Firenze', Provincia='FI', Mail='m@x.it', Mail2='m2@x.it', "
                                              "Luogodinascita='Prato', Datadinascita='1980-03-07', "
                                              "Codicefiscale='RSSMRA80C07G999X', Note='riga1\nriga2', IDAGENDA='SIR1'"));
    Answerer a;
    Record r(id, 9);
    QCOMPARE(r.f.Codice->text(), QString::number(id));
    QCOMPARE(r.f.windowTitle(), QStringLiteral("FoDonatore"));
    QCOMPARE(r.f.Nome->text(), QStringLiteral("Rossi Mario"));
    QCOMPARE(r.f.ComboBox1->currentText(), QStringLiteral("SOSPESO"));
    // The stored 1980-03-07 is shown as dd/MM/yyyy.
    QCOMPARE(r.f.MaskEdit1->text(), QStringLiteral("07/03/1980"));
    QCOMPARE(r.f.MaskEdit2->text(), QStringLiteral("RSSMRA80C07G999X"));
    QCOMPARE(r.f.Edit1->text(), QStringLiteral("50100"));
    QCOMPARE(r.f.ComboBox3->currentText(), QStringLiteral("FI"));
    QCOMPARE(r.f.Memo1->toPlainText(), QStringLiteral("riga1\nriga2"));
    QCOMPARE(r.f.Edit9->text(), QStringLiteral("SIR1"));
    QCOMPARE(r.f.ComboBox4->currentText(), QStringLiteral("0+"));
    // Loading the record leaves no "DB" connection open.
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));

    // Changes the name, status, second mobile (Edit7), second mail (Edit8) and group, then saves.
    type(r.f.Nome, QStringLiteral("D'Angelo Mario"));
    type(r.f.ComboBox1, QStringLiteral("ATTIVO"));
    type(r.f.Edit7, QStringLiteral("999"));
    type(r.f.Edit8, QStringLiteral("new@x.it"));
    type(r.f.ComboBox4, QStringLiteral("A-"));
    // A leap day is accepted and stored as 1984-02-29.
    r.f.MaskEdit1->setText(QStringLiteral("29/02/1984"));
    r.f.Button1->click();
    QVERIFY(a.messages().isEmpty());
    // Columns that were not touched, such as the fiscal code, note, agenda code and sex, come back
    // unchanged.
    QCOMPARE(donor(id, QStringLiteral("Nome,stato,Cellulare2,Mail2,GRUPPO,Datadinascita,Codicefiscale,Note,IDAGENDA,Sesso")),
             QStringLiteral("D'Angelo Mario|ATTIVO|999|new@x.it|A-|1984-02-29|RSSMRA80C07G999X|riga1\nriga2|SIR1|M"));
    // Saving a stored donor updates its row and never adds another.
    QCOMPARE(TestDb::count(QStringLiteral("donatori")), 1);
    // An emptied date of birth is stored as no date.
    r.f.MaskEdit1->setText(QString());
    r.f.Button1->click();
    QVERIFY(a.messages().isEmpty());
    QVERIFY(TestDb::scalar(QStringLiteral("select Datadinascita from donatori where ID=%1").arg(id)).isNull());
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

void TstDonatori::newDonorSavedOnceThenUpdated()
{
    Answerer a;
    Record r(0, 9);
    // A new record shows key 0 and starts with status ATTIVO.
    QCOMPARE(r.f.Codice->text(), QStringLiteral("0"));
    QCOMPARE(r.f.ComboBox1->currentText(), QStringLiteral("ATTIVO"));
    // The first sex choice is "M " with a trailing space. Index 1 picks "F".
    QCOMPARE(items(r.f.ComboBox2), (QStringList{QStringLiteral("M "), QStringLiteral("F")}));
    type(r.f.Nome, QStringLiteral("Verdi Anna"));
    r.f.ComboBox2->setCurrentIndex(1);
    r.f.MaskEdit1->setText(QStringLiteral("01/12/1990"));
    // The fiscal code is typed in lower case and stored upper case.
    r.f.MaskEdit2->setText(QStringLiteral("vrdnna90t41d612a"));
    r.f.Button1->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("donatori")), 1);
    const qint64 id = TestDb::scalar(QStringLiteral("select ID from donatori")).toLongLong();
    // After the first save the window takes on the new key, so the next save is an update.
    QCOMPARE(r.f.codice(), id);
    QCOMPARE(r.f.Codice->text(), QString::number(id));
    QCOMPARE(donor(id, QStringLiteral("Nome,stato,Sesso,Datadinascita,Codicefiscale")),
             QStringLiteral("Verdi Anna|ATTIVO|F|1990-12-01|VRDNNA90T41D612A"));
    // The second save updates the same row: the fiscal code is not its own duplicate.
    type(r.f.Edit4, QStringLiteral("0577 1234"));
    r.f.Button1->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("donatori")), 1);
    QCOMPARE(donor(id, QStringLiteral("Telefono")), QStringLiteral("0577 1234"));
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

void TstDonatori::escapeLosesNothingTyped()
{
    // Esc on a donor with typed changes asks first: Annulla keeps everything typed, Sì stores
    // it and closes; an untouched donor closes without a word.
    Answerer a;
    const qint64 id = addDonor(QStringLiteral("Rossi Mario"));
    Record r(id, 9);
    // Waits until the window is on screen so the simulated keys reach it.
    QVERIFY(QTest::qWaitForWindowExposed(&r.f));
    r.f.Nome->setFocus();
    // Moves the cursor to the end so the typed text is appended, giving "Rossi Mario Luigi".
    r.f.Nome->end(false);
    QTest::keyClicks(r.f.Nome, QStringLiteral(" Luigi"));
    // The note editor sits on the fourth tab, which has to be current before it can take focus.
    r.f.PageControl1->setCurrentWidget(r.f.TabSheet4);
    r.f.Memo1->setFocus();
    QTest::keyClicks(r.f.Memo1, QStringLiteral("chiamare"));
    // Queues the answer for the next message box, which is the save question raised by Esc.
    a.answer(QMessageBox::Cancel);
    QTest::keyClick(&r.f, Qt::Key_Escape);
    // Cancel gives exactly one question, keeps the window open with both edits, and stores
    // nothing.
    QCOMPARE(a.texts(), QStringList{QStringLiteral("Salvare le modifiche?")});
    QVERIFY(r.f.isVisible());
    QCOMPARE(r.f.Nome->text(), QStringLiteral("Rossi Mario Luigi"));
    QCOMPARE(r.f.Memo1->toPlainText(), QStringLiteral("chiamare"));
    QCOMPARE(donor(id, QStringLiteral("Nome,Note")), QStringLiteral("Rossi Mario|"));

    // Yes stores both the name and the note, then closes the window.
    a.answer(QMessageBox::Yes);
    QTest::keyClick(&r.f, Qt::Key_Escape);
    QVERIFY(!r.f.isVisible());
    QCOMPARE(donor(id, QStringLiteral("Nome,Note")), QStringLiteral("Rossi Mario Luigi|chiamare"));

    // A freshly opened, untouched record closes on Esc without asking anything.
    a.clear();
    Record again(id, 9);
    QTest::keyClick(&again.f, Qt::Key_Escape);
    QVERIFY(!again.f.isVisible());
    QVERIFY(a.messages().isEmpty());
}

void TstDonatori::statusOnlyAtDigitNine()
{
    // The status box is enabled only at level 9, while its choices are the same at both levels.
    for (int digit : {8, 9}) {
        Record r(0, digit);
        QCOMPARE(r.f.ComboBox1->isEnabled(), digit == 9);
        QCOMPARE(items(r.f.ComboBox1), (QStringList{"ATTIVO", "INATTIVO", "SOSPESO", "DECEDUTO", "MALATTIA"}));
    }
    Answerer a;
    // At level 8 a new donor is still stored, with the default status ATTIVO.
    Record r(0, 8);
    type(r.f.Nome, QStringLiteral("Gialli Rita"));
    r.f.Button1->click();
    QCOMPARE(donor(r.f.codice(), QStringLiteral("stato")), QStringLiteral("ATTIVO"));
}

void TstDonatori::duplicateFiscalCode()
{
    addDonor(QStringLiteral("Rossi Mario"), QStringLiteral("ATTIVO"), QString(), QString(),
             QStringLiteral("Codicefiscale='RSSMRA80C07G999X'"));
    Answerer a;
    Record r(0, 9);
    type(r.f.Nome, QStringLiteral("Rossi Mario bis"));
    r.f.MaskEdit2->setText(QStringLiteral("RSSMRA80C07G999X"));
    r.f.Button1->click();
    // The message caption is the stored donor's name, Rossi Mario, not the name typed into the new
    // record.
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].caption, QStringLiteral("Rossi Mario"));
    QCOMPARE(a.messages()[0].text, QStringLiteral("Codice Fiscale duplicato. Donatore già inserito"));
    QCOMPARE(TestDb::count(QStringLiteral("donatori")), 1);
    // The refused record keeps key 0 and what was typed, so it can be corrected and saved again.
    QCOMPARE(r.f.codice(), qint64(0));
    QCOMPARE(r.f.Nome->text(), QStringLiteral("Rossi Mario bis"));
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));

    // Donors without a fiscal code are not duplicates of each other.
    a.clear();
    for (const QString &n : {QStringLiteral("Senza Codice Uno"), QStringLiteral("Senza Codice Due")}) {
        Record s(0, 9);
        type(s.f.Nome, n);
        s.f.Button1->click();
        // Each donor without a fiscal code gets a key of its own.
        QVERIFY(s.f.codice() > 0);
    }
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("donatori")), 3);
}

void TstDonatori::failedSaveStoresNothing_data()
{
    // Each row names a fault for applyFault and gives a regular expression the error text must
    // match.
    QTest::addColumn<QString>("fault");   // what goes wrong
    QTest::addColumn<QString>("reason");  // what the error box says (a pattern)
    QTest::newRow("value the server refuses") << "province" << "Data too long for column 'Provincia'";
    QTest::newRow("10,000-character name") << "long name" << "Data too long for column 'Nome'";
    // This date is refused by the program's own check, with its own message, before anything
    // reaches the server.
    QTest::newRow("birth date that is no date") << "birth date" << "'31/02/1980' non è una data valida";
    QTest::newRow("server unreachable") << "server down" << "Can't connect";
    // The "|" lets either of the two server messages for a lost connection match.
    QTest::newRow("connection dropped before the key read") << "dropped" << "gone away|Lost connection";
}

namespace {
// Brings about the fault of a failedSaveStoresNothing row before "Salva" is pressed.
void applyFault(TFoDonatore &f, const QString &fault, const vlm::DbConfig &good)
{
    // Thirty characters are more than the province column takes, so the server refuses the value.
    if (fault == QLatin1String("province")) type(f.ComboBox3, QString(30, QLatin1Char('X')));
    else if (fault == QLatin1String("long name")) type(f.Nome, QString(10000, QLatin1Char('N')));
    else if (fault == QLatin1String("birth date")) f.MaskEdit1->setText(QStringLiteral("31/02/1980"));
    else if (fault == QLatin1String("server down")) {
        // Points the program at a server that cannot be reached, built from the working settings.
        vlm::setAlias(vlmtest::outOfReach(good));
    } else if (fault == QLatin1String("dropped")) {
        // The server goes away once, between the insert and the read of its key.
        vlm::setBeforeKeyReadHook([](const QString &c) {
            // The hook clears itself before killing the connection, so it fires only once and the
            // retry is not cut off.
            vlm::setBeforeKeyReadHook({});
            TestDb::killConnection(c);
        });
    }
}
// Takes the fault away again, as the user corrects the box or the server comes back.
void removeFault(TFoDonatore &f, const QString &fault, const QString &nome, const vlm::DbConfig &good)
{
    // Each fault is undone with a valid value. A name fault restores the name the caller passes
    // in.
    if (fault == QLatin1String("province")) type(f.ComboBox3, QStringLiteral("SI"));
    else if (fault == QLatin1String("long name")) type(f.Nome, nome);
    else if (fault == QLatin1String("birth date")) f.MaskEdit1->setText(QStringLiteral("28/02/1980"));
    else if (fault == QLatin1String("server down")) vlm::setAlias(good);
    // The hook is cleared for every fault. An update never reads a key, so a "dropped" hook that
    // never fired would otherwise stay armed.
    vlm::setBeforeKeyReadHook({});
}
}  // namespace

void TstDonatori::failedSaveStoresNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    // The working settings are kept so the "server down" fault can be reverted.
    const vlm::DbConfig good = vlm::alias();
    Answerer a;
    {
        // The first record lives in its own block so its window is gone before the stored-donor
        // half begins.
        Record r(0, 9);
        type(r.f.Nome, QStringLiteral("Neri Carla"));
        applyFault(r.f, fault, good);
        // Read after the fault is applied, because the long-name fault replaces the name.
        const QString typed = r.f.Nome->text();
        r.f.Button1->click();
        // Restores the server and clears the hook straight after the failed save, before the
        // checks that follow.
        if (fault == QLatin1String("server down")) vlm::setAlias(good);
        vlm::setBeforeKeyReadHook({});
        // One error box with the reason.
        QVERIFY2(a.messages().size() == 1, qPrintable(a.texts().join(QLatin1Char('|'))));
        // The failure is reported as a critical box whose text matches the row's pattern.
        QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
        QVERIFY2(a.messages()[0].text.contains(QRegularExpression(reason)), qPrintable(a.messages()[0].text));
        a.clear();
        // Nothing stored, the key unchanged, the window open with what was typed and still
        // holding unsaved work.
        QCOMPARE(TestDb::count(QStringLiteral("donatori")), 0);
        QCOMPARE(r.f.codice(), qint64(0));
        QCOMPARE(r.f.Codice->text(), QStringLiteral("0"));
        QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
        QVERIFY(r.f.isVisible());
        QCOMPARE(r.f.Nome->text(), typed);
        // The window still counts as modified after the failed save, so the unsaved work is not
        // treated as stored.
        QVERIFY(r.f.isModified());
        // Corrected (or the server back), the same window stores the donor once.
        removeFault(r.f, fault, QStringLiteral("Neri Carla"), good);
        r.f.Button1->click();
        QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
        QCOMPARE(TestDb::count(QStringLiteral("donatori")), 1);
        QVERIFY(r.f.codice() > 0);
        QCOMPARE(donor(r.f.codice(), QStringLiteral("Nome")), QStringLiteral("Neri Carla"));
        QVERIFY(!r.f.isModified());
    }
    // A stored donor keeps its row as it was, and its key.
    const qint64 id = addDonor(QStringLiteral("Blu Dario"), QStringLiteral("ATTIVO"), QString(), QString(),
                               QStringLiteral("Provincia='PO'"));
    Record r(id, 9);
    type(r.f.Edit3, QStringLiteral("Prato"));
    applyFault(r.f, fault, good);
    r.f.Button1->click();
    removeFault(r.f, fault, QStringLiteral("Blu Dario"), good);
    // For "dropped" the hook never fires on an update, so the change is stored with no message.
    if (fault == QLatin1String("dropped")) {
        // An update reads no key: the save goes through.
        QVERIFY(a.messages().isEmpty());
        QCOMPARE(donor(id, QStringLiteral("Nome,Luogodinascita")), QStringLiteral("Blu Dario|Prato"));
        return;
    }
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QVERIFY2(a.messages()[0].text.contains(QRegularExpression(reason)), qPrintable(a.messages()[0].text));
    // The stored row is untouched: the province is still PO and the place of birth still empty.
    QCOMPARE(donor(id, QStringLiteral("Nome,Provincia,Luogodinascita")), QStringLiteral("Blu Dario|PO|"));
    QCOMPARE(r.f.codice(), id);
    QVERIFY(r.f.isVisible());
    QCOMPARE(r.f.Edit3->text(), QStringLiteral("Prato"));
    QVERIFY(r.f.isModified());
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

void TstDonatori::deleteKeepsDonations()
{
    const qint64 id = addDonor(QStringLiteral("Rossi Mario"));
    const qint64 other = addDonor(QStringLiteral("Verdi Ugo"));
    addDonation(id, QDate(2024, 5, 2), QStringLiteral("00"));
    addDonation(id, QDate(2024, 9, 2), QStringLiteral("01"));
    Answerer a;
    Record r(id, 9);
    // Elimina (Button5) is pressed from the fourth tab.
    r.f.PageControl1->setCurrentWidget(r.f.TabSheet4);
    r.f.Button5->click();
    QVERIFY(!r.f.isVisible());
    QVERIFY(a.messages().isEmpty());  // no confirmation
    QCOMPARE(TestDb::count(QStringLiteral("donatori")), 1);
    QCOMPARE(TestDb::count(QStringLiteral("donatori"), QStringLiteral("ID=%1").arg(other)), 1);
    // The deleted donor's two donations are kept in the donations table.
    QCOMPARE(TestDb::count(QStringLiteral("donazioni"), QStringLiteral("IDDONATORE=%1").arg(id)), 2);
    // A new donor's "Elimina" deletes nothing and closes.
    Record n(0, 9);
    n.f.Button5->click();
    QVERIFY(!n.f.isVisible());
    QCOMPARE(TestDb::count(QStringLiteral("donatori")), 1);
}

void TstDonatori::donationsTab()
{
    const qint64 id = addDonor(QStringLiteral("Rossi Mario"));
    const qint64 other = addDonor(QStringLiteral("Verdi Ugo"));
    addDonation(id, QDate(2024, 5, 2), QStringLiteral("00"), 450);
    const qint64 newest = addDonation(id, QDate(2024, 9, 2), QStringLiteral("01"), 600);
    addDonation(other, QDate(2024, 10, 1), QStringLiteral("00"));
    Answerer a;
    Record r(id, 9);
    // The edit panel stays hidden until a donation is opened or added.
    QVERIFY(!r.f.Panel1->isVisible());
    r.f.PageControl1->setCurrentWidget(r.f.TabSheet3);
    QVERIFY(!r.f.Panel1->isVisible());
    // Formats each donation row as "date quantity type" for comparison.
    auto rows = [&r] {
        QStringList out;
        for (int i = 0; i < r.f.donazioni()->rowCount(); ++i)
            out << r.f.donazioni()->text(i, QStringLiteral("data")) + QLatin1Char(' ') +
                       r.f.donazioni()->text(i, QStringLiteral("quantita")) + QLatin1Char(' ') +
                       r.f.donazioni()->text(i, QStringLiteral("tipo"));
        return out;
    };
    // Newest first, with type codes shown by name: "01" as Plasmaferesi and "00" as Sangue Intero.
    // The other donor's donation is not listed.
    QCOMPARE(rows(), (QStringList{"02/09/2024 600 Plasmaferesi", "02/05/2024 450 Sangue Intero"}));

    // Double click: the panel prefilled with the donation, its type as a code.
    r.f.DBGrid1->setCurrentRow(0);
    r.f.DBGrid1DblClick();
    QVERIFY(r.f.Panel1->isVisible());
    QCOMPARE(r.f.MaskEdit3->text(), QStringLiteral("02/09/2024"));
    // In the panel the type appears as its code, not its name.
    QCOMPARE(r.f.ComboBox5->currentText(), QStringLiteral("01"));
    QCOMPARE(r.f.Edit10->text(), QStringLiteral("600"));
    // The panel's "Salva" always adds.
    r.f.MaskEdit3->setText(QStringLiteral("15/01/2025"));
    r.f.ComboBox5->setCurrentText(QStringLiteral("02"));
    r.f.Button4->click();
    QVERIFY(a.messages().isEmpty());
    QVERIFY(!r.f.Panel1->isVisible());
    // The added row keeps the prefilled quantity, 600. Code "02" is listed as Piastrinoaferesi.
    QCOMPARE(rows(), (QStringList{"15/01/2025 600 Piastrinoaferesi", "02/09/2024 600 Plasmaferesi",
                                  "02/05/2024 450 Sangue Intero"}));
    QCOMPARE(TestDb::count(QStringLiteral("donazioni"), QStringLiteral("IDDONATORE=%1").arg(id)), 3);

    // A quantity that is no number: the conversion error, nothing stored, grid empty.
    r.f.Button2->click();
    QVERIFY(r.f.Panel1->isVisible());
    r.f.MaskEdit3->setText(QStringLiteral("16/01/2025"));
    type(r.f.Edit10, QStringLiteral("molto"));
    r.f.Button4->click();
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QCOMPARE(TestDb::count(QStringLiteral("donazioni"), QStringLiteral("IDDONATORE=%1").arg(id)), 3);
    // After the error the donations grid is left empty.
    QCOMPARE(r.f.donazioni()->rowCount(), 0);
    // Likewise a date that is no date.
    a.clear();
    type(r.f.Edit10, QStringLiteral("450"));
    r.f.MaskEdit3->setText(QStringLiteral("32/01/2025"));
    r.f.Button4->click();
    QCOMPARE(a.messages().size(), 1);
    // Four donations in total, three for this donor and one for the other, so the invalid date
    // added nothing.
    QCOMPARE(TestDb::count(QStringLiteral("donazioni")), 4);
    a.clear();

    // Tab hidden and shown again: read afresh; hiding closes the connection.
    r.f.PageControl1->setCurrentWidget(r.f.TabSheet1);
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
    QCOMPARE(r.f.donazioni()->rowCount(), 0);
    r.f.PageControl1->setCurrentWidget(r.f.TabSheet3);
    QCOMPARE(rows().size(), 3);

    // " - " removes the selected donation, no question asked.
    r.f.DBGrid1->setCurrentRow(1);
    r.f.Button3->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("donazioni"), QStringLiteral("ID=%1").arg(newest)), 0);
    QCOMPARE(rows(), (QStringList{"15/01/2025 600 Piastrinoaferesi", "02/05/2024 450 Sangue Intero"}));
    QCOMPARE(TestDb::count(QStringLiteral("donazioni"), QStringLiteral("IDDONATORE=%1").arg(other)), 1);

    // A donor not saved yet takes no donations.
    Record n(0, 9);
    n.f.PageControl1->setCurrentWidget(n.f.TabSheet3);
    QCOMPARE(n.f.donazioni()->rowCount(), 0);
    QVERIFY(!n.f.Button2->isEnabled());
    QVERIFY(!n.f.Button4->isEnabled());
}

void TstDonatori::listOpensRecordAndRebuilds()
{
    const qint64 id = addDonor(QStringLiteral("Rossi Mario"), QStringLiteral("ATTIVO"), QStringLiteral("0+"));
    addDonor(QStringLiteral("Verdi Ugo"), QStringLiteral("ATTIVO"), QStringLiteral("B+"));
    Answerer a;
    TFoEleDon f;
    // The list passes its level on to the records it opens, which the handler reads back as 9.
    f.setLivello(9);
    f.show();
    f.FormActivate();
    QString caption;
    QStringList gruppi;
    int digit = -1;
    bool listHidden = false;
    // Runs when the record window appears. It captures the caption, the group choices, the level
    // and whether the list was hidden, then edits, saves and closes the record.
    a.onDialog(QStringLiteral("TFoDonatore"), [&](QWidget *w) {
        auto *d = static_cast<TFoDonatore *>(w);
        caption = d->windowTitle();
        gruppi = items(d->ComboBox4);
        digit = d->livello();
        listHidden = !f.isVisible();
        QCOMPARE(d->Nome->text(), QStringLiteral("Rossi Mario"));
        type(d->Nome, QStringLiteral("Rossi Mario Luigi"));
        type(d->ComboBox1, QStringLiteral("SOSPESO"));
        d->Button1->click();
        d->close();
    });
    f.DBGrid1->setCurrentRow(rowOf(f, QStringLiteral("Rossi Mario")));
    f.DBGrid1DblClick();
    // A stored donor's record is titled with the donor's name.
    QCOMPARE(caption, QStringLiteral("Rossi Mario"));
    // The record's group choices are the groups stored in the donors table.
    QCOMPARE(gruppi, (QStringList{QStringLiteral("0+"), QStringLiteral("B+")}));
    QCOMPARE(digit, 9);
    QVERIFY(listHidden);
    QVERIFY(f.isVisible());
    QCOMPARE(donor(id, QStringLiteral("Nome,stato")), QStringLiteral("Rossi Mario Luigi|SOSPESO"));
    // After the record closes the list is read again. Rossi Mario, now SOSPESO, falls outside the
    // Attivo filter.
    QCOMPARE(names(f), QStringList{QStringLiteral("Verdi Ugo")});  // rebuilt: the donor is no longer active
    // The status drop-down is refilled too and now offers SOSPESO.
    QCOMPARE(items(f.ComboBox1), (QStringList{QStringLiteral("ATTIVO"), QStringLiteral("SOSPESO")}));

    // "Nuovo": a record with key 0 and the caption it was made with.
    a.onDialog(QStringLiteral("TFoDonatore"), [&](QWidget *w) {
        auto *d = static_cast<TFoDonatore *>(w);
        caption = d->windowTitle();
        QCOMPARE(d->codice(), qint64(0));
        type(d->Nome, QStringLiteral("Bianchi Sara"));
        d->Button1->click();
        d->close();
    });
    // Button1 ("Nuovo") opens an empty record.
    f.Button1->click();
    // A new donor's record keeps the window's own title.
    QCOMPARE(caption, QStringLiteral("FoDonatore"));
    // The new donor is stored as ATTIVO and appears in the rebuilt list.
    QCOMPARE(names(f), (QStringList{QStringLiteral("Bianchi Sara"), QStringLiteral("Verdi Ugo")}));
    QVERIFY(a.messages().isEmpty());
}

void TstDonatori::importAnagrafiche()
{
    // Found by fiscal code, same name: asked about the agenda code and the birth date.
    const qint64 rossi = addDonor(QStringLiteral("ROSSI MARIO"), QStringLiteral("ATTIVO"), QString(), QString(),
                                  QStringLiteral("Codicefiscale='RSSMRA80A01H501U', IDAGENDA='S1', Datadinascita='1980-01-01'"));
    // Found by fiscal code under another name: asked about the name only.
    const qint64 damico = addDonor(QStringLiteral("DAMICO PIA"), QStringLiteral("ATTIVO"), QString(), QString(),
                                   QStringLiteral("Codicefiscale='DMCPIA75B41D612Z', IDAGENDA='S2', Datadinascita='1975-02-01'"));
    // Found by name: asked about the fiscal code, the agenda code and the date.
    const qint64 verdi = addDonor(QStringLiteral("VERDI LUCA"));
    // A line too short: matched by name, its blank fiscal code and agenda code offered.
    const qint64 bianchi = addDonor(QStringLiteral("BIANCHI ANNA"), QStringLiteral("ATTIVO"), QString(), QString(),
                                    QStringLiteral("Codicefiscale='BNCNNA70A41D612K', IDAGENDA='S9', Datadinascita='1970-01-01'"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anagrafiche.txt"));
    QStringList lines;
    // Dates in the file are yyyymmdd. This line differs from the stored donor only in the birth
    // date and the agenda code.
    lines << fileLine(QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QStringLiteral("19800102"),
                      QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("S1B"));
    lines << fileLine(QStringLiteral("D'AMICO"), QStringLiteral("PIA"), QStringLiteral("19750201"),
                      QStringLiteral("DMCPIA75B41D612Z"), QStringLiteral("S2"));
    // No stored donor has this fiscal code or name, so the line raises no question and stores
    // nothing.
    lines << fileLine(QStringLiteral("NUOVO"), QStringLiteral("DONATORE"), QStringLiteral("19900101"),
                      QStringLiteral("NVODNT90A01D612X"), QStringLiteral("S7"));  // nobody: skipped
    lines << fileLine(QStringLiteral("VERDI"), QStringLiteral("LUCA"), QStringLiteral("19851231"),
                      QStringLiteral("VRDLCU85T31D612P"), QStringLiteral("S5"));
    // Cut at 86 characters, the line ends right after the date (5+35+1+35+2+8), so its fiscal code
    // and agenda code read as blank.
    lines << fileLine(QStringLiteral("BIANCHI"), QStringLiteral("ANNA"), QStringLiteral("19700101"), QString(), QString())
                 .left(86);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Lines end in CRLF, including a final one after the last line.
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    Answerer a;
    TFoEleDon w;
    w.show();
    // A cancelled file dialog does nothing.
    pickFile(a, QString());
    w.Button2->click();
    QVERIFY(a.messages().isEmpty());

    // Answers are queued in the order the questions come, one line and one field at a time.
    a.answer(QMessageBox::Yes);  // ROSSI: agenda code
    a.answer(QMessageBox::No);   // ROSSI: date
    a.answer(QMessageBox::Yes);  // D'AMICO: name
    a.answer(QMessageBox::Yes);  // VERDI: fiscal code
    a.answer(QMessageBox::No);   // VERDI: agenda code
    a.answer(QMessageBox::Yes);  // VERDI: date
    a.answer(QMessageBox::No);   // BIANCHI: fiscal code
    a.answer(QMessageBox::Yes);  // BIANCHI: agenda code
    pickFile(a, path);
    w.Button2->click();

    QStringList seen;
    for (const auto &m : a.messages()) seen << m.caption + QStringLiteral(" | ") + m.text;
    // The caption is the donor's name, except where the name itself is in question, when it is the
    // fiscal code. The agenda code is shown padded to 15 columns.
    const QStringList expected = {
        QStringLiteral("ROSSI MARIO | L' ID Sirevo S1 Diventa %1 aggiorno ?").arg(QStringLiteral("S1B"), -15),
        QStringLiteral("ROSSI MARIO | La Data di Nascita 01/01/1980 Diventa 02/01/1980 aggiorno ?"),
        QStringLiteral("DMCPIA75B41D612Z | Il nome DAMICO PIA Diventa D'AMICO PIA aggiorno ?"),
        QStringLiteral("VERDI LUCA | Il codice fiscale  Diventa VRDLCU85T31D612P aggiorno ?"),
        QStringLiteral("VERDI LUCA | L' ID Sirevo  Diventa %1 aggiorno ?").arg(QStringLiteral("S5"), -15),
        QStringLiteral("VERDI LUCA | La Data di Nascita  Diventa 31/12/1985 aggiorno ?"),
        QStringLiteral("BIANCHI ANNA | Il codice fiscale BNCNNA70A41D612K Diventa  aggiorno ?"),
        QStringLiteral("BIANCHI ANNA | L' ID Sirevo S9 Diventa  aggiorno ?"),
    };
    QCOMPARE(seen, expected);
    const QString cols = QStringLiteral("Nome,Codicefiscale,IDAGENDA,ifnull(Datadinascita,'-')");
    // The agenda code is written with its columns as they stand.
    QCOMPARE(donor(rossi, cols), QStringLiteral("ROSSI MARIO|RSSMRA80A01H501U|%1|1980-01-01").arg(QStringLiteral("S1B"), -15));
    // The name is replaced, apostrophe included. The unchanged agenda code and date raise no
    // question.
    QCOMPARE(donor(damico, cols), QStringLiteral("D'AMICO PIA|DMCPIA75B41D612Z|S2|1975-02-01"));
    // Verdi takes the fiscal code and the date, but keeps an empty agenda code because that
    // question was declined.
    QCOMPARE(donor(verdi, cols), QStringLiteral("VERDI LUCA|VRDLCU85T31D612P||1985-12-31"));
    // The lookup on the unpadded 'S1B' finds exactly the one row, even though the stored value is
    // padded.
    QCOMPARE(TestDb::count(QStringLiteral("donatori"), QStringLiteral("IDAGENDA='S1B'")), 1);
    // Bianchi keeps the fiscal code (declined) and loses the agenda code (accepted blank).
    QCOMPARE(donor(bianchi, cols), QStringLiteral("BIANCHI ANNA|BNCNNA70A41D612K||1970-01-01"));
    QCOMPARE(TestDb::count(QStringLiteral("donatori")), 4);  // the import creates nobody
    // The list is not rebuilt: it still shows the names it had.
    QCOMPARE(names(w), (QStringList{"BIANCHI ANNA", "DAMICO PIA", "ROSSI MARIO", "VERDI LUCA"}));
}

// Cancel at any question ends the whole import at once.
void TstDonatori::importCancelStopsAtOnce()
{
    const qint64 rossi = addDonor(QStringLiteral("ROSSI MARIO"), QStringLiteral("ATTIVO"), QString(), QString(),
                                  QStringLiteral("Codicefiscale='RSSMRA80A01H501U', IDAGENDA='S1'"));
    const qint64 verdi = addDonor(QStringLiteral("VERDI LUCA"));
    TFoEleDon w;
    Answerer a;
    a.answer(QMessageBox::Cancel);
    // Lines are passed straight in, with no file dialog and no shown window.
    w.importAnagrafiche({fileLine(QStringLiteral("ROSSI"), QStringLiteral("MARIO G"), QStringLiteral("19800101"),
                                  QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("S1")),
                         fileLine(QStringLiteral("VERDI"), QStringLiteral("LUCA"), QStringLiteral("19851231"),
                                  QStringLiteral("VRDLCU85T31D612P"), QStringLiteral("S5"))});
    QCOMPARE(a.messages().size(), 1);
    // The name differs ("MARIO G"), so the caption is the fiscal code.
    QCOMPARE(a.messages()[0].caption, QStringLiteral("RSSMRA80A01H501U"));
    QCOMPARE(a.messages()[0].text, QStringLiteral("Il nome ROSSI MARIO Diventa ROSSI MARIO G aggiorno ?"));
    // Nothing on Rossi changed, and the date stays NULL because its question was never reached.
    QCOMPARE(donor(rossi, QStringLiteral("Nome,IDAGENDA,ifnull(Datadinascita,'-')")), QStringLiteral("ROSSI MARIO|S1|-"));
    // Verdi's line was never processed, so its fiscal code and agenda code stay empty.
    QCOMPARE(donor(verdi, QStringLiteral("Codicefiscale,IDAGENDA")), QStringLiteral("|"));
}

// Generates main(), which runs every private slot in declaration order.
QTEST_MAIN(TstDonatori)
#include "tst_donatori.moc"
