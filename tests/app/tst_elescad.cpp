// The deadlines list: what falls due of the five kinds around the horizon's edges, the
// colours, the filters, who sees which kind, and the record a double click opens.
#include "app/TFoEleScad.h"
#include "platform/Controls.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "stock/TFoFarMov.h"
#include "support/Answerer.h"
#include "support/Drivers.h"
#include "support/TestDb.h"
#include "vehicles/TFoMezzi.h"
#include "volunteers/TFoVolontario.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;

namespace {

// Gives the ISO date `offset` days from today, so each row lands at a fixed distance from the day
// the test runs; for example, day(-10) is ten days ago and day(61) is one day past the default
// horizon.
QString day(int offset) { return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); }

// The keys of the generated set.
struct Set {
    // Keys returned by TestDb for the records that later checks open or log in as; AMB 2 and the
    // other lots are left out because nothing refers to them again.
    qint64 rossi, bianchi, verdi, neri, gallo;
    qint64 amb1, amb3, garze;
};

// People, qualifications, vehicles and lots around the horizon's edges: past, today, 7, 30,
// 60 and 61 days, and what is no longer relevant (an inactive person, a renewed
// qualification, a licence not valid, a vehicle out of service, a used-up lot, an unload).
Set generate()
{
    Set s;
    const QString doc = QStringLiteral("TipoDoc,Documento,ScadDoc,ScadDoc2");
    // Rossi's first document expired 10 days ago and the second falls due today, so he gives two
    // Documento rows, at -10 and at 0.
    s.rossi = TestDb::addPerson(QStringLiteral("Rossi Anna"), doc, QStringLiteral("'CI','AX1','%1','%2'").arg(day(-10), day(0)));
    s.bianchi = TestDb::addPerson(QStringLiteral("Bianchi Ugo"), QStringLiteral("PATVLM,PATVLMN,SCADPATVLM,STATOPATVLM"),
                                  QStringLiteral("'4','VLM-1','%1','Valida'").arg(day(7)));
    // Verdi's licence is past but 'Sospesa', and the expected rows hold no Patente for her: a
    // licence not valid is not listed.
    s.verdi = TestDb::addPerson(QStringLiteral("Verdi Carla"), QStringLiteral("PATVLM,SCADPATVLM,STATOPATVLM"),
                                QStringLiteral("'4','%1','Sospesa'").arg(day(-3)));
    // One document at 60 days and one at 61: the default horizon of 60 takes in only the first,
    // and a horizon of 61 takes in both.
    s.neri = TestDb::addPerson(QStringLiteral("Neri Pio"), QStringLiteral("ScadDoc,ScadDoc2"),
                               QStringLiteral("'%1','%2'").arg(day(60), day(61)));
    // Gallo is 'Dimesso', so none of her past dates is listed, not even her past title.
    s.gallo = TestDb::addPerson(QStringLiteral("Gallo Ida"), QStringLiteral("stato,ScadDoc,SCADPATVLM,STATOPATVLM"),
                                QStringLiteral("'Dimesso','%1','%1','Valida'").arg(day(-5)));
    // The BLS code gets its description here, which the COSA column shows as "Rianimazione di
    // base".
    TestDb::exec(QStringLiteral("insert into Elenchi(TIPO,CODICE,DESCRIZIONE) values('A','BLS','Rianimazione di base')"));
    // Verdi: one due in 30 days; one past but renewed; Gallo's (inactive) past.
    TestDb::exec(QStringLiteral("insert into Titoli(IDVOLONTARIO,CODICE,SCADENZA) values(%1,'BLS','%3'),(%1,'PTC','%4'),"
                                "(%1,'PTC','%5'),(%2,'BLS','%6')")
                     .arg(s.verdi).arg(s.gallo).arg(day(30), day(-100), day(400), day(-1)));
    s.amb1 = TestDb::addVehicle(QStringLiteral("AMB 1"));
    TestDb::exec(QStringLiteral("update mezzi set Revisione='%1' where ID=%2").arg(day(3)).arg(s.amb1));
    // Out of service with a past revision: AMB 2 appears in no expected list, while AMB 3 at the
    // mechanic still does.
    const qint64 amb2 = TestDb::addVehicle(QStringLiteral("AMB 2"), QStringLiteral("AMBULANZA"), QStringLiteral("Dismesso"));
    TestDb::exec(QStringLiteral("update mezzi set Revisione='%1' where ID=%2").arg(day(-20)).arg(amb2));
    s.amb3 = TestDb::addVehicle(QStringLiteral("AMB 3"), QStringLiteral("AMBULANZA"), QStringLiteral("Dal Meccanico"));
    TestDb::exec(QStringLiteral("update mezzi set Revisione='%1' where ID=%2").arg(day(-1)).arg(s.amb3));
    TestDb::exec(QStringLiteral("insert into Farmaci(NOME) values('Garze')"));
    // The medicine's key, taken right after its insert, links the lots to it.
    s.garze = TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
    // An open lot (6 left), a used-up one, one beyond the horizon.
    TestDb::exec(QStringLiteral("insert into Movimenti(IDF,QUANTITA,Q_USATA,RIFE,SCADENZA) values(%1,10,4,'L1','%2'),"
                                "(%1,5,5,'L2','%3'),(%1,10,0,'L3','%4')")
                     .arg(s.garze).arg(day(-2), day(-1), day(61)));
    // L1: 10 received, 4 used, so the row reads "Lotto L1: 6 pz". L2 (5 of 5 used) is never
    // listed, and L3 at 61 days appears only when the horizon is 61.
    const qint64 l1 = TestDb::scalar(QStringLiteral("select ID from Movimenti where RIFE='L1'")).toLongLong();
    // An unload: a negative quantity whose IDM points at L1. It adds no Farmaco row of its own, as
    // the single Garze row at horizon 60 shows.
    TestDb::exec(QStringLiteral("insert into Movimenti(IDF,QUANTITA,IDM,SCADENZA) values(%1,-4,%2,'%3')").arg(s.garze).arg(l1).arg(day(-2)));
    return s;
}

// Turns a row's background into a short label: no colour gives "-", red gives "scaduta", orange
// gives "7" and yellow gives "30". Any other colour comes back as its hex name, so it shows up in
// a failed comparison.
QString urgencyName(const QVariant &bg)
{
    if (!bg.isValid()) return QStringLiteral("-");
    const QColor c = bg.value<QColor>();
    if (c == QColor(Qt::red)) return QStringLiteral("scaduta");
    if (c == QColor(255, 165, 0)) return QStringLiteral("7");
    if (c == QColor(Qt::yellow)) return QStringLiteral("30");
    return c.name();
}

// The rows as shown: kind, who, what, days left and colour.
QStringList rows(const TFoEleScad &f)
{
    QStringList out;
    vlm::GridModel *m = f.model();
    vlm::GridTable *t = f.table();
    for (int r = 0; r < t->rowCount(); ++r) {
        // The colour is read from column 0 of the model, and the texts are read from the table by
        // column name.
        const QVariant bg = m->data(m->index(r, 0), Qt::BackgroundRole);
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(t->text(r, QStringLiteral("TIPO")), t->text(r, QStringLiteral("CHI")), t->text(r, QStringLiteral("COSA")))
                   .arg(t->integer(r, QStringLiteral("GIORNI")))
                   .arg(urgencyName(bg));
    }
    return out;
}

QStringList names(const TFoEleScad &f)
{
    QStringList out;
    for (int r = 0; r < f.table()->rowCount(); ++r) out << f.table()->text(r, QStringLiteral("CHI"));
    return out;
}

// Every digit is 9, so the list offers all five kinds and every person.
constexpr qint64 kAll = 999999;

}  // namespace

class TstEleScad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Reports go to the temporary folder, where printsWhatIsListed looks for TQRScadenze.pdf.
    void initTestCase()
    {
        VLM_TEST_INIT;
        QVERIFY(m_pdfDir.isValid());
        qputenv("VLM_REPORT_DIR", m_pdfDir.path().toUtf8());
    }
    // Each test starts from an empty database, so generate() never adds to the rows of an earlier
    // test.
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void rowsAndColoursAroundTheEdges();
    void kindAndHorizonFilters();
    void accessPerKind_data();
    void accessPerKind();
    void doubleClickOpensTheRecordAndReadsAgain();
    void printsWhatIsListed();

private:
    QTemporaryDir m_pdfDir;
};

void TstEleScad::rowsAndColoursAroundTheEdges()
{
    generate();
    TFoEleScad f(kAll, 1);
    f.show();
    // The horizon starts at 60 days.
    QCOMPARE(f.SpinBox1->value(), 60);
    // Rows run by days left, past ones first. Today (0) is orange like the rest of the week, not
    // red: only negative days are expired.
    QCOMPARE(rows(f), (QStringList{
                          "Documento|Rossi Anna|CI AX1|-10|scaduta",
                          "Farmaco|Garze|Lotto L1: 6 pz|-2|scaduta",
                          "Revisione|AMB 3|Revisione|-1|scaduta",
                          "Documento|Rossi Anna|Secondo documento|0|7",
                          "Revisione|AMB 1|Revisione|3|7",
                          "Patente|Bianchi Ugo|Patente 4 VLM-1|7|7",
                          "Titolo|Verdi Carla|Rianimazione di base|30|30",
                          "Documento|Neri Pio|Documento|60|-",
                      }));
    // The label counts the listed rows, which is 8 here.
    QCOMPARE(f.Label3->text(), QStringLiteral("8"));
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));  // the list leaves no connection open
    // VLM_TEST_SHOTS a folder: the window as drawn with these rows, to be looked at.
    if (const QString dir = qEnvironmentVariable("VLM_TEST_SHOTS"); !dir.isEmpty())
        QVERIFY(f.grab().save(dir + QStringLiteral("/TFoEleScad-rows.png")));
    // The colours move with the days: 8 days is no longer within the week, 31 no longer within the month.
    QCOMPARE(TFoEleScad::urgency(8), TFoEleScad::Urgency::Month);
    QCOMPARE(TFoEleScad::urgency(31), TFoEleScad::Urgency::None);
}

void TstEleScad::kindAndHorizonFilters()
{
    generate();
    TFoEleScad f(kAll, 1);
    f.show();
    // "Tutte" plus the five kinds.
    QCOMPARE(f.ComboBox1->count(), 6);
    f.ComboBox1->setCurrentText(QStringLiteral("Revisione"));
    QCOMPARE(names(f), (QStringList{"AMB 3", "AMB 1"}));
    f.ComboBox1->setCurrentText(QStringLiteral("Documento"));
    QCOMPARE(names(f), (QStringList{"Rossi Anna", "Rossi Anna", "Neri Pio"}));
    f.ComboBox1->setCurrentText(QStringLiteral("Titolo"));
    QCOMPARE(names(f), QStringList{"Verdi Carla"});
    f.ComboBox1->setCurrentText(QStringLiteral("Tutte"));
    // The horizon: the past stays, what falls beyond goes; 61 days takes in the next day.
    f.SpinBox1->setValue(7);
    QCOMPARE(names(f), (QStringList{"Rossi Anna", "Garze", "AMB 3", "Rossi Anna", "AMB 1", "Bianchi Ugo"}));
    // Zero keeps the expired rows and Rossi's document due today.
    f.SpinBox1->setValue(0);
    QCOMPARE(names(f), (QStringList{"Rossi Anna", "Garze", "AMB 3", "Rossi Anna"}));
    f.SpinBox1->setValue(61);
    // 8 rows plus Neri's second document and lot L3, both at 61 days.
    QCOMPARE(f.table()->rowCount(), 10);
    QCOMPARE(names(f).mid(7), (QStringList{"Neri Pio", "Neri Pio", "Garze"}));
}

void TstEleScad::accessPerKind_data()
{
    QTest::addColumn<qint64>("livello");
    QTest::addColumn<QString>("user");  // the logged-in person
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("names");
    const QStringList people{"Documento", "Patente", "Titolo"};
    // Digits from the right: medicines, vehicles, services, volunteers, activities, donors.
    QTest::newRow("own record only") << qint64(7000) << "Rossi Anna" << people << QStringList{"Rossi Anna", "Rossi Anna"};
    QTest::newRow("own, another person") << qint64(7000) << "Bianchi Ugo" << people << QStringList{"Bianchi Ugo"};
    // Vehicles digit 6 adds Revisione; with volunteers digit 7 Neri still sees only his own row at
    // 60 days.
    QTest::newRow("vehicles") << qint64(7060) << "Neri Pio" << (people + QStringList{"Revisione"})
                              << QStringList{"AMB 3", "AMB 1", "Neri Pio"};
    // Medicines digit 6 adds Farmaco. Even with volunteers digit 0, Verdi still sees her own
    // title.
    QTest::newRow("medicines") << qint64(6) << "Verdi Carla" << (people + QStringList{"Farmaco"})
                               << QStringList{"Garze", "Verdi Carla"};
    // Digits of 5 add neither vehicles nor medicines, and Gallo, being inactive, has no row.
    QTest::newRow("below the digits") << qint64(55) << "Gallo Ida" << people << QStringList{};
    // Volunteers digit 8 lists every active person.
    QTest::newRow("every person") << qint64(8000) << "Gallo Ida" << people
                                  << QStringList{"Rossi Anna", "Rossi Anna", "Bianchi Ugo", "Verdi Carla", "Neri Pio"};
}

void TstEleScad::accessPerKind()
{
    QFETCH(qint64, livello);
    QFETCH(QString, user);
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, names);
    generate();
    // The logged-in user's key, looked up by the name the row gives.
    const qint64 id = TestDb::scalar(QStringLiteral("select ID from volontari where Nome='%1'").arg(user)).toLongLong();
    TFoEleScad f(livello, id);
    f.show();
    QStringList offered;
    // Item 0 is skipped; the remaining items are the kinds offered.
    for (int i = 1; i < f.ComboBox1->count(); ++i) offered << f.ComboBox1->itemText(i);
    QCOMPARE(offered, kinds);
    // The global scope qualifier reaches the helper, which the fetched `names` list hides.
    QCOMPARE(::names(f), names);
}

void TstEleScad::doubleClickOpensTheRecordAndReadsAgain()
{
    const Set s = generate();
    TFoEleScad f(kAll, s.bianchi);
    f.show();
    // Gives -1 when nobody with that name is listed.
    auto rowOf = [&f](const QString &who) {
        for (int r = 0; r < f.table()->rowCount(); ++r)
            if (f.table()->text(r, QStringLiteral("CHI")) == who) return r;
        return -1;
    };

    Answerer a;
    bool hidden = false;
    qint64 opened = 0;
    int digit = -1;
    // Each handler records whether the list was hidden while the record was open, and which key it
    // was given.
    a.onDialog(QStringLiteral("TFoVolontario"), [&](QWidget *w) {
        auto *d = static_cast<TFoVolontario *>(w);
        hidden = !f.isVisible();
        opened = d->codice();
        digit = d->livello();
        // Renewed while the record is open: the list reads it again on return.
        TestDb::exec(QStringLiteral("update volontari set SCADPATVLM='%1' where ID=%2").arg(day(800)).arg(opened));
        d->close();
    }, true);
    a.onDialog(QStringLiteral("TFoMezzi"), [&](QWidget *w) {
        auto *d = static_cast<TFoMezzi *>(w);
        hidden = !f.isVisible();
        opened = d->id();
        d->close();
    }, true);
    a.onDialog(QStringLiteral("TFoFarMov"), [&](QWidget *w) {
        auto *d = static_cast<TFoFarMov *>(w);
        hidden = !f.isVisible();
        opened = d->articolo();
        QCOMPARE(d->userId(), s.bianchi);
        d->close();
    }, true);

    // Bianchi comes last, so his renewal does not alter the list before the other two rows are
    // found.
    const struct {
        QString who, window;
        qint64 key;
    } cases[] = {
        {QStringLiteral("AMB 3"), QStringLiteral("TFoMezzi"), s.amb3},
        {QStringLiteral("Garze"), QStringLiteral("TFoFarMov"), s.garze},
        {QStringLiteral("Bianchi Ugo"), QStringLiteral("TFoVolontario"), s.bianchi},
    };
    for (const auto &c : cases) {
        const int r = rowOf(c.who);
        QVERIFY2(r >= 0, qPrintable(c.who));
        f.DBGrid1->setCurrentRow(r);
        hidden = false;
        opened = 0;
        // Only the dialogs opened by this double click are compared.
        const qsizetype seen = a.dialogsSeen().size();
        emit f.DBGrid1->rowDoubleClicked(r);
        QCOMPARE(a.dialogsSeen().mid(seen), QStringList{c.window});
        QVERIFY2(hidden, qPrintable(c.window));
        QCOMPARE(opened, c.key);
        QVERIFY(f.isVisible());
    }
    // The volunteer record receives 9, the volunteers digit of kAll.
    QCOMPARE(digit, 9);
    QVERIFY(a.messages().isEmpty());
    // The licence renewed while its record was open is gone from the list.
    QCOMPARE(rowOf(QStringLiteral("Bianchi Ugo")), -1);
    // The 8 rows less Bianchi's renewed licence.
    QCOMPARE(f.table()->rowCount(), 7);
}

void TstEleScad::printsWhatIsListed()
{
    generate();
    TFoEleScad f(kAll, 1);
    f.show();
    f.ComboBox1->setCurrentText(QStringLiteral("Documento"));
    // Documento at 30 days lists Rossi's two documents and leaves out Neri's at 60.
    f.SpinBox1->setValue(30);
    const QString pdf = m_pdfDir.filePath(QStringLiteral("TQRScadenze.pdf"));
    // An old file would hide a report that was never written.
    QFile::remove(pdf);
    Answerer a;
    // Rejecting the preview must not stop the PDF from being written, which is checked next.
    a.onDialog(QStringLiteral("QPrintPreviewDialog"), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    f.Button2->click();
    QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("QPrintPreviewDialog")});
    QVERIFY(a.messages().isEmpty());
    const QString text = vlmtest::pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Scadenze entro 30 giorni - Documento")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("CI AX1")));
    QVERIFY(text.contains(QDate::currentDate().addDays(-10).toString(QStringLiteral("dd/MM/yyyy"))));
    QCOMPARE(text.count(QStringLiteral("Rossi Anna")), 2);
    // Only what is listed: another kind, and what falls beyond the horizon, are not printed.
    QVERIFY(!text.contains(QStringLiteral("Neri Pio")));
    QVERIFY(!text.contains(QStringLiteral("AMB")));
}

QTEST_MAIN(TstEleScad)
#include "tst_elescad.moc"
