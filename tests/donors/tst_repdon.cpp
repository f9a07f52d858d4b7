// Around the donor register: the import of the donations exported by the booking agenda,
// the printed donor list, the donation report with its filters and the menu entry that
// opens it.
#include "app/TFormMain.h"
#include "donors/TFoEleDon.h"
#include "donors/TFoRepDon.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/MaskEdit.h"
#include "reports/TQRDonatori.h"
#include "platform/Controls.h"
#include "support/Answerer.h"
#include "support/Drivers.h"
#include "support/ProgressWatch.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;
using vlmtest::column;
using vlmtest::pdfText;
using vlmtest::pickFile;

namespace {
// Quotes a text as an SQL literal by doubling each single quote, so O'Neil becomes 'O''Neil'; the
// helpers below build their statements from it.
QString sql(const QString &s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// Inserts with the "insert ... set" form and returns the largest ID, which is the new row's as
// long as IDs grow with each insert; an omitted group or sex is stored as an empty literal.
qint64 addDonor(const QString &nome, const QString &agenda, const QString &gruppo = QString(),
                const QString &sesso = QString())
{
    TestDb::exec(QStringLiteral("insert into donatori set Nome=%1, IDAGENDA=%2, GRUPPO=%3, Sesso=%4")
                     .arg(sql(nome), sql(agenda), sql(gruppo), sql(sesso)));
    return TestDb::scalar(QStringLiteral("select max(ID) from donatori")).toLongLong();
}

// The day is written as yyyy-MM-dd for the server; the quantity defaults to 450 so that tests
// which only care about day and type can leave it out.
void addDonation(qint64 donor, const QDate &data, const QString &tipo, int qta = 450)
{
    TestDb::exec(QStringLiteral("insert into donazioni(IDDONATORE,DATA,QUANTITA,TIPO) values(%1,'%2',%3,%4)")
                     .arg(donor).arg(data.toString(QStringLiteral("yyyy-MM-dd"))).arg(qta).arg(sql(tipo)));
}

// The donations of a donor as "yyyy-mm-dd tipo quantita", oldest first.
QStringList donations(qint64 donor)
{
    // Each string comes from one donation row; the order by DATA then ID keeps two donations of
    // the same day in the order they were inserted.
    QStringList out;
    vlm::Query q(QStringLiteral("Test"));
    q.add(QStringLiteral("select DATA,TIPO,QUANTITA from donazioni where IDDONATORE=:IDD order by DATA,ID"));
    q.bindInt(QStringLiteral("IDD"), donor);
    q.open();
    for (; !q.eof(); q.next())
        out << q.date(QStringLiteral("DATA")).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                   q.str(QStringLiteral("TIPO")) + QLatin1Char(' ') + q.str(QStringLiteral("QUANTITA"));
    // The query is closed and its "Test" connection dropped before returning, so each call opens
    // its own connection and none stays behind between checks.
    q.close();
    vlm::disconnect(QStringLiteral("Test"));
    return out;
}

// One line of the agenda's export: code (1-15), a blank, yyyymmdd (17-24), three
// characters not read, the type (28-29) and the quantity (30-32).
QString exportLine(const QString &agenda, const QString &yyyymmdd, const QString &tipo, const QString &qta)
{
    // Fixed columns: the code padded to 15, 'X' at 16, the day at 17-24, "ABC" at 25-27, the type
    // padded to 2 and the quantity right-aligned in 3, so "80" becomes " 80". leftJustified does
    // not cut a longer code, which would shift every later column.
    return agenda.leftJustified(15) + QLatin1Char('X') + yyyymmdd + QStringLiteral("ABC") + tipo.leftJustified(2) +
           qta.rightJustified(3);
}

// Every call writes the same name in the shared directory, overwriting the last test's file.
// Joining with CR LF and adding a final CR LF leaves an empty piece after the last line, which is
// the ninth step the progress window counts in importDonations.
QString writeFile(const QTemporaryDir &dir, const QStringList &lines)
{
    const QString path = dir.filePath(QStringLiteral("donazioni.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    f.close();
    return path;
}

// The fixed day around which the report tests build their periods, so results do not depend on
// when the tests run.
const QDate kDay(2026, 11, 10);
}  // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name without the suffix.
class TstRepDon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // VLM_REPORT_DIR points at the temporary directory, where printedList later looks for
        // TQRDonatori.pdf.
        VLM_TEST_INIT;
        QVERIFY(m_dir.isValid());
        qputenv("VLM_REPORT_DIR", m_dir.path().toUtf8());
    }
    void init()
    {
        // The database is reset before every test, so counts such as four rows in donazioni start
        // from a known state.
        TestDb::reset();
        vlmtest::setWorkstationUser("nessuno.qui");
    }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void importDonations();
    void importStopsOnBadLine_data();
    void importStopsOnBadLine();
    void reportFilters_data();
    void reportFilters();
    void reportOrderAndDates();
    void printedList();
    void menuEntry();

private:
    // One temporary directory for the whole run: the import files and the printed PDF both go
    // here.
    QTemporaryDir m_dir;
};

void TstRepDon::importDonations()
{
    // Two donors with agenda codes and one without. The code-less donor must not match the export
    // line whose code is blank.
    const qint64 rossi = addDonor(QStringLiteral("Rossi Mario"), QStringLiteral("SIR001"));
    const qint64 bianchi = addDonor(QStringLiteral("Bianchi Anna"), QStringLiteral("SIR002"));
    addDonor(QStringLiteral("Senza Codice"), QString());
    // Bianchi already has a donation on 3 November, so the export line for that day must be
    // skipped.
    addDonation(bianchi, QDate(2026, 11, 3), QStringLiteral("01"), 600);
    // Tracing the eight lines: SIR001 1 Nov is added; SIR999 is unknown; the blank code and the
    // short line match nobody; SIR002 3 Nov is already stored; SIR002 10 Nov is added; SIR001 1
    // Nov again is a second donation that day; SIR001 1 Dec with "  5" is added. That makes three.
    const QString path = writeFile(m_dir, {
        exportLine(QStringLiteral("SIR001"), QStringLiteral("20261101"), QStringLiteral("00"), QStringLiteral("450")),
        exportLine(QStringLiteral("SIR999"), QStringLiteral("20261102"), QStringLiteral("00"), QStringLiteral("450")),
        exportLine(QString(), QStringLiteral("20261102"), QStringLiteral("00"), QStringLiteral("450")),
        QStringLiteral("SIR999"),  // a short line of nobody of the register
        exportLine(QStringLiteral("SIR002"), QStringLiteral("20261103"), QStringLiteral("00"), QStringLiteral("450")),
        exportLine(QStringLiteral("SIR002"), QStringLiteral("20261110"), QStringLiteral("02"), QStringLiteral("80")),
        exportLine(QStringLiteral("SIR001"), QStringLiteral("20261101"), QStringLiteral("01"), QStringLiteral("300")),
        exportLine(QStringLiteral("SIR001"), QStringLiteral("20261201"), QStringLiteral("00"), QStringLiteral("  5")),
    });

    TFoEleDon f;
    f.show();
    // Taken before the import to show afterwards that the import leaves the visible list as it
    // was.
    const int listed = f.table()->rowCount();
    {
        // The watch and the answerer live in this block only, so the checks see the windows of
        // this one click.
        vlmtest::ProgressWatch progress;
        Answerer a;
        pickFile(a, path);
        f.Button3->click();
        // A progress window went through the file's eight lines (and the empty piece after the
        // last line end) and closed.
        QCOMPARE(progress.seen.size(), 1);
        QCOMPARE(progress.seen[0].caption, QStringLiteral("Import Donazioni"));
        // Nine steps: eight lines plus the empty piece after the final CR LF.
        QCOMPARE(progress.seen[0].total, 9);
        QCOMPARE(progress.seen[0].last, 9);
        QVERIFY(progress.seen[0].gone);
        QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("OpenDialog1")});
        QCOMPARE(a.messages().size(), 1);
        QCOMPARE(a.messages()[0].caption, QStringLiteral("Import Donazioni"));
        QCOMPARE(a.messages()[0].text, QStringLiteral("Sono state inserite 3 Donazioni"));
    }
    // The second donation of the same day is not added, nor one on a day already stored.
    QCOMPARE(donations(rossi), (QStringList{"2026-11-01 00 450", "2026-12-01 00 5"}));
    QCOMPARE(donations(bianchi), (QStringList{"2026-11-03 01 600", "2026-11-10 02 80"}));
    QCOMPARE(TestDb::count(QStringLiteral("donazioni")), 4);
    QCOMPARE(f.table()->rowCount(), listed);  // the list is not rebuilt

    // The same file again adds nothing.
    {
        Answerer a;
        pickFile(a, path);
        f.Button3->click();
        // Every day in the file is now either stored or skipped as before, so the count is zero.
        QCOMPARE(a.texts(), QStringList{QStringLiteral("Sono state inserite 0 Donazioni")});
    }
    QCOMPARE(TestDb::count(QStringLiteral("donazioni")), 4);

    // Cancelling the file dialog still reports the count.
    {
        Answerer a;
        pickFile(a, QString());
        f.Button3->click();
        QCOMPARE(a.texts(), QStringList{QStringLiteral("Sono state inserite 0 Donazioni")});
    }
    QCOMPARE(TestDb::count(QStringLiteral("donazioni")), 4);
}

void TstRepDon::importStopsOnBadLine_data()
{
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("error");
    // In every row the bad line is the second of three; the first is valid and the third would be
    // valid.
    QTest::newRow("quantity") << exportLine(QStringLiteral("SIR001"), QStringLiteral("20261105"), QStringLiteral("00"),
                                            QStringLiteral("4x0"))
                              << QStringLiteral("non è un valore intero valido");
    // Only 22 characters long, so the day columns 17-24 hold just "202611", which cannot be read
    // as a date.
    QTest::newRow("short line") << QStringLiteral("SIR001         X202611") << QStringLiteral("non è una data valida");
    // 31 November does not exist, so the yyyyMMdd conversion fails even though the columns are
    // full.
    QTest::newRow("no day") << exportLine(QStringLiteral("SIR001"), QStringLiteral("20261131"), QStringLiteral("00"),
                                          QStringLiteral("450"))
                            << QStringLiteral("non è una data valida");
    // The bad line is the file's second: a donation of nothing or less is refused by its number.
    QTest::newRow("negative quantity") << exportLine(QStringLiteral("SIR001"), QStringLiteral("20261105"),
                                                     QStringLiteral("00"), QStringLiteral("-45"))
                                       << QStringLiteral("Riga 2: la quantità '-45' non è valida");
    // The quantity "  0" is named in the message as '0', so it is trimmed before it is reported.
    QTest::newRow("zero quantity") << exportLine(QStringLiteral("SIR001"), QStringLiteral("20261105"),
                                                 QStringLiteral("00"), QStringLiteral("  0"))
                                   << QStringLiteral("Riga 2: la quantità '0' non è valida");
}

void TstRepDon::importStopsOnBadLine()
{
    QFETCH(QString, bad);
    QFETCH(QString, error);
    // A single donor with code SIR001, whom all three lines name.
    const qint64 rossi = addDonor(QStringLiteral("Rossi Mario"), QStringLiteral("SIR001"));
    const QString path = writeFile(m_dir, {
        exportLine(QStringLiteral("SIR001"), QStringLiteral("20261101"), QStringLiteral("00"), QStringLiteral("450")),
        bad,
        exportLine(QStringLiteral("SIR001"), QStringLiteral("20261120"), QStringLiteral("00"), QStringLiteral("450")),
    });
    TFoEleDon f;
    f.show();
    vlmtest::ProgressWatch progress;
    Answerer a;
    pickFile(a, path);
    // The import runs synchronously inside the click, so every check below sees its final state.
    f.Button3->click();
    // The error box ends the import: what came before stays, nothing after is read, no count;
    // the progress window is gone.
    QCOMPARE(progress.seen.size(), 1);
    QVERIFY(progress.seen[0].gone);
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    // The message is only required to contain the expected phrase; on failure the whole text is
    // printed.
    QVERIFY2(a.messages()[0].text.contains(error), qPrintable(a.messages()[0].text));
    // Only the 1 November donation stays. The 20 November line comes after the error and is never
    // read.
    QCOMPARE(donations(rossi), QStringList{"2026-11-01 00 450"});
}

void TstRepDon::reportFilters_data()
{
    QTest::addColumn<QString>("gruppo");
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("nomi");
    // In period order by Data: Rossi at -30, Verdi -20, Bianchi -10, Rossi -5, Neri on kDay.
    const QStringList tutti = {"Rossi Mario", "Verdi Luca", "Bianchi Anna", "Rossi Mario", "Neri Eva"};
    QTest::newRow("no filter") << QString() << QString() << QString() << tutti;
    QTest::newRow("group") << QStringLiteral("A+") << QString() << QString()
                           << QStringList{"Rossi Mario", "Rossi Mario"};
    // The blanks around " 0- " are ignored, so the box matches group 0- just as "0-" does.
    QTest::newRow("group with blanks") << QStringLiteral(" 0- ") << QString() << QString()
                                       << QStringList{"Bianchi Anna", "Neri Eva"};
    QTest::newRow("sex") << QString() << QStringLiteral("F") << QString() << QStringList{"Bianchi Anna", "Neri Eva"};
    QTest::newRow("type") << QString() << QString() << QStringLiteral("Plasmaferesi")
                          << QStringList{"Verdi Luca", "Bianchi Anna"};
    // Neri's type 00 donation on kDay is the only 0-, F, Sangue Intero row in the period.
    // Bianchi's type 00 donation falls on the day after kDay.
    QTest::newRow("all three") << QStringLiteral("0-") << QStringLiteral("F") << QStringLiteral("Sangue Intero")
                               << QStringList{"Neri Eva"};
    QTest::newRow("nobody") << QStringLiteral("B+") << QStringLiteral("F") << QString() << QStringList();
    // A group text holding quotes is taken as one group name. It matches no row instead of
    // widening the filter to all five.
    QTest::newRow("quote in a box") << QStringLiteral("A+' or '1'='1") << QString() << QString() << QStringList();
}

void TstRepDon::reportFilters()
{
    QFETCH(QString, gruppo);
    QFETCH(QString, sesso);
    QFETCH(QString, tipo);
    QFETCH(QStringList, nomi);
    // The second argument is the agenda code; here it is just "1" to "4", since only the donation
    // rows matter.
    const qint64 rossi = addDonor(QStringLiteral("Rossi Mario"), QStringLiteral("1"), QStringLiteral("A+"), QStringLiteral("M"));
    const qint64 verdi = addDonor(QStringLiteral("Verdi Luca"), QStringLiteral("2"), QStringLiteral("B-"), QStringLiteral("M"));
    const qint64 bianchi = addDonor(QStringLiteral("Bianchi Anna"), QStringLiteral("3"), QStringLiteral("0-"), QStringLiteral("F"));
    const qint64 neri = addDonor(QStringLiteral("Neri Eva"), QStringLiteral("4"), QStringLiteral("0-"), QStringLiteral("F"));
    // Both ends of the period count; the days just outside do not.
    addDonation(rossi, kDay.addDays(-30), QStringLiteral("00"));
    addDonation(verdi, kDay.addDays(-20), QStringLiteral("01"));
    addDonation(bianchi, kDay.addDays(-10), QStringLiteral("01"));
    addDonation(rossi, kDay.addDays(-5), QStringLiteral("99"));  // a type without description
    addDonation(neri, kDay, QStringLiteral("00"));
    // One day before the start and one day after the end, so neither of these two donations may be
    // listed.
    addDonation(neri, kDay.addDays(-31), QStringLiteral("00"));
    addDonation(bianchi, kDay.addDays(1), QStringLiteral("00"));

    TFoRepDon f;
    // The period runs from kDay-30 to kDay, given as texts in the form the date boxes use.
    f.setPeriodo(vlm::dateToStr(kDay.addDays(-30)), vlm::dateToStr(kDay));
    Answerer a;
    f.show();
    QCOMPARE(column(f.table(), QStringLiteral("Nome")).size(), 5);
    // Types 00 and 01 show as Sangue Intero and Plasmaferesi. Type 99 has no description, yet its
    // row is still listed with an empty one.
    QCOMPARE(column(f.table(), QStringLiteral("descrizione")),
             (QStringList{"Sangue Intero", "Plasmaferesi", "Plasmaferesi", "", "Sangue Intero"}));
    QStringList tipi;
    for (int i = 0; i < f.ComboBox3->count(); ++i) tipi << f.ComboBox3->itemText(i);
    tipi.sort();  // in the order the server gives them
    QCOMPARE(tipi, (QStringList{"Multicomponent", "Piastrinoaferesi", "Plasmaferesi", "Sangue Intero"}));

    // Every change of a drop-down builds the list again.
    f.ComboBox1->setEditText(gruppo);
    f.ComboBox2->setEditText(sesso);
    f.ComboBox3->setEditText(tipo);
    QCOMPARE(column(f.table(), QStringLiteral("Nome")), nomi);
    // Label7 shows the number of listed rows.
    QCOMPARE(f.Label7->text(), QString::number(nomi.size()));
    // No row of the data table may raise a message box, not even the quoted group.
    QVERIFY(a.messages().isEmpty());

    // Emptying the boxes again lifts the filters.
    f.ComboBox1->setEditText(QString());
    f.ComboBox2->setEditText(QString());
    f.ComboBox3->setEditText(QString());
    QCOMPARE(f.Label7->text(), QStringLiteral("5"));
}

void TstRepDon::reportOrderAndDates()
{
    const qint64 rossi = addDonor(QStringLiteral("Rossi Mario"), QStringLiteral("1"), QStringLiteral("A+"), QStringLiteral("M"));
    const qint64 bianchi = addDonor(QStringLiteral("Bianchi Anna"), QStringLiteral("3"), QStringLiteral("0-"), QStringLiteral("F"));
    // Three donations on consecutive days, so the default order by Data alternates Rossi, Bianchi,
    // Rossi.
    addDonation(rossi, kDay.addDays(-3), QStringLiteral("00"));
    addDonation(bianchi, kDay.addDays(-2), QStringLiteral("01"));
    addDonation(rossi, kDay.addDays(-1), QStringLiteral("01"));

    TFoRepDon f;
    f.setPeriodo(vlm::dateToStr(kDay.addDays(-30)), vlm::dateToStr(kDay));
    Answerer a;
    f.show();
    QCOMPARE(column(f.table(), QStringLiteral("Nome")), (QStringList{"Rossi Mario", "Bianchi Anna", "Rossi Mario"}));
    // The statement itself ends with the order clause, so the ordering is done by the server and
    // not by the grid.
    QVERIFY(f.lastSql().endsWith(QStringLiteral("order by Data")));

    // A title click orders by that column on the server.
    f.DBGrid1->clickTitle(2);  // Nome
    QCOMPARE(f.ordine(), QStringLiteral("Nome"));
    QCOMPARE(column(f.table(), QStringLiteral("Nome")), (QStringList{"Bianchi Anna", "Rossi Mario", "Rossi Mario"}));
    f.DBGrid1->clickTitle(1);  // descrizione
    // Ordered by description text: Plasmaferesi for Bianchi and Rossi's 01 donation, then Rossi's
    // type 00 Sangue Intero.
    QCOMPARE(column(f.table(), QStringLiteral("descrizione")), (QStringList{"Plasmaferesi", "Plasmaferesi", "Sangue Intero"}));

    // A date that is no date: the conversion error, and an empty list until the next build.
    f.MaskEdit1->setText(QStringLiteral("31/02/2026"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f.MaskEdit1, &out);
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QVERIFY(a.messages()[0].text.contains(QStringLiteral("non è una data valida")));
    QCOMPARE(f.table()->rowCount(), 0);
    QCOMPARE(f.Label7->text(), QStringLiteral("0"));

    // Leaving the other box with a shorter period builds it again.
    f.MaskEdit1->setText(vlm::dateToStr(kDay.addDays(-2)));
    f.MaskEdit2->setText(vlm::dateToStr(kDay.addDays(-2)));
    QApplication::sendEvent(f.MaskEdit2, &out);
    QCOMPARE(column(f.table(), QStringLiteral("Nome")), QStringList{"Bianchi Anna"});
    QCOMPARE(column(f.table(), QStringLiteral("Gruppo")), QStringList{"0-"});
    QCOMPARE(column(f.table(), QStringLiteral("Sesso")), QStringList{"F"});
    QCOMPARE(f.Label7->text(), QStringLiteral("1"));
    // Still one message: the valid period adds no further box.
    QCOMPARE(a.messages().size(), 1);
}

void TstRepDon::printedList()
{
    // Donors with codes and groups. Rossetti never donated and must still be printed, with no
    // date.
    const qint64 rossi = addDonor(QStringLiteral("Rossi Mario"), QStringLiteral("1"), QStringLiteral("A+"));
    const qint64 bianchi = addDonor(QStringLiteral("Bianchi Anna"), QStringLiteral("3"), QStringLiteral("0-"));
    addDonor(QStringLiteral("Rossetti Pia"), QStringLiteral("4"), QStringLiteral("B+"));  // never donated
    addDonor(QStringLiteral("Neri Eva"), QStringLiteral("5"), QStringLiteral("AB+"));
    addDonation(rossi, QDate(2026, 3, 4), QStringLiteral("00"));
    addDonation(rossi, QDate(2026, 9, 14), QStringLiteral("01"));
    addDonation(bianchi, QDate(2025, 12, 24), QStringLiteral("00"));
    const QString pdf = m_dir.filePath(QStringLiteral("TQRDonatori.pdf"));
    // An earlier run's PDF is removed, so the check below reads only the sheet written by this
    // click.
    QFile::remove(pdf);

    TFoEleDon f;
    f.show();
    // The name filter keeps Rossi and Rossetti. The sheet must print exactly the list as shown,
    // not the whole register.
    f.Edit1->setText(QStringLiteral("Ross"));  // the list as shown: two donors
    f.DBGrid1->clickTitle(1);                  // ordered by group
    QCOMPARE(column(f.table(), QStringLiteral("Nome")), (QStringList{"Rossi Mario", "Rossetti Pia"}));

    Answerer a;
    // The preview is closed with reject; the sheet must already be written to the report directory
    // by then.
    a.onDialog(QStringLiteral("QPrintPreviewDialog"), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    f.Button4->click();
    QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("QPrintPreviewDialog")});
    QVERIFY(a.messages().isEmpty());
    QVERIFY(f.findChild<TQRDonatori *>() == nullptr);  // the sheet is gone

    const QStringList lines = pdfText(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(!lines.isEmpty(), "no sheet written");
    // Collapses the spacing of each line and drops lines that become empty, so only the words of
    // the layout are compared.
    auto simplified = [](QStringList l) {
        for (QString &s : l) s = s.simplified();
        l.removeAll(QString());
        return l;
    };
    // Rossi shows 14/09/2026, the later of his two donations. Rossetti's date column is empty, so
    // his line ends at the group.
    QCOMPARE(simplified(lines),
             (QStringList{"Elenco Donatori", "NOMINATIVO GRUPPO ULTIMA DONAZIONE", "Rossi Mario A+ 14/09/2026",
                          "Rossetti Pia B+"}));
}

void TstRepDon::menuEntry()
{
    // A person with login capo is added, and the workstation user is set to that login so the main
    // window finds a user and userId() is positive.
    TestDb::addPerson(QStringLiteral("Capo Donatori"), QStringLiteral("Utente,Password,LivelloP"),
                      QStringLiteral("'capo','x',8"));
    vlmtest::setWorkstationUser("capo");
    const qint64 rossi = addDonor(QStringLiteral("Rossi Mario"), QStringLiteral("1"), QStringLiteral("A+"));
    // Today's date is used because the form's default period runs from thirty days before today to
    // today. The -30 day is inside it and -31 is not, so one row.
    const QDate oggi = QDate::currentDate();
    addDonation(rossi, oggi.addDays(-30), QStringLiteral("00"));
    addDonation(rossi, oggi.addDays(-31), QStringLiteral("00"));

    TFormMain w;
    QVERIFY(w.userId() > 0);
    QSignalSpy spy(&w, &TFormMain::entryOpened);
    Answerer a;
    QString dal, al, ordine;
    int righe = -1;
    // The values are read inside the handler while the report window is still open, and only then
    // is it closed with reject.
    a.onDialog(QStringLiteral("TFoRepDon"), [&](QWidget *d) {
        auto *r = static_cast<TFoRepDon *>(d);
        dal = r->MaskEdit1->text();
        al = r->MaskEdit2->text();
        ordine = r->ordine();
        righe = r->table()->rowCount();
        r->reject();
    });
    // The menu action is found by its object name and triggered, as a click on the menu would.
    w.findChild<QAction *>(QStringLiteral("Report1"))->trigger();
    QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("TFoRepDon")});
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(spy.size(), 1);
    // The signal carries the opened entry's class name as its first argument.
    QCOMPARE(spy[0].at(0).toString(), QStringLiteral("TFoRepDon"));
    QCOMPARE(dal, oggi.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(al, oggi.toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(ordine, QStringLiteral("Data"));
    QCOMPARE(righe, 1);
    // Once the report window is closed, no connection named DB may remain open.
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

QTEST_MAIN(TstRepDon)
#include "tst_repdon.moc"
