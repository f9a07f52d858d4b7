// The qualification dialog: a new qualification and its second save, editing a stored one
// (its expiry kept), titles outside the type list, invalid dates, rows earned in courses,
// the delete, and what the view Titolic shows of them.
#include "platform/Db.h"
#include "platform/MaskEdit.h"
#include "platform/Controls.h"
#include "support/Answerer.h"
#include "support/TestDb.h"
#include "volunteers/TFoTitoli.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;

namespace {

// The full entry that the type list shows for the code BLSD. It is the first item of Cb1 and the
// text typed into it, while the saved CODICE is only "BLSD", so the dialog stores the code part of
// the entry and the view Titolic gives the full text back as DESCRIZIONE.
const QString kBlsd = QStringLiteral("BLSD - Rianimazione e Defibrillazione");

// Reads one column of one Titoli row by its key. The column name is pasted into the query as it
// stands, so it must be a bare column name. A SQL NULL, such as an expiry left blank, comes back
// as a null QVariant, which the tests check with isNull().
QVariant col(qint64 id, const char *c)
{
    return TestDb::scalar(QStringLiteral("select %1 from Titoli where ID=%2").arg(QLatin1String(c)).arg(id));
}

// Same as col, but reads the view Titolic. The view also lists rows earned in courses, under
// negative keys (see addCourseTitle), so a key given here may be negative.
QVariant viewCol(qint64 id, const char *c)
{
    return TestDb::scalar(QStringLiteral("select %1 from Titolic where ID=%2").arg(QLatin1String(c)).arg(id));
}

// Inserts a qualification straight into Titoli without the dialog. LUOGO is always 'Siena' and
// NMRATTESTATO 'A-17', and the tests use these to see whether a save touched the row. Dates are
// given as yyyy-mm-dd. An empty expiry is written as SQL NULL rather than '', so it reads back as
// "no expiry".
qint64 addTitolo(qint64 idv, const QString &codice, const QString &esame, const QString &scadenza)
{
    TestDb::exec(QStringLiteral("insert into Titoli(IDVOLONTARIO,CODICE,DATAESAME,LUOGO,NMRATTESTATO,SCADENZA) "
                                "values(%1,'%2','%3','Siena','A-17',%4)")
                     .arg(idv).arg(codice, esame, scadenza.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + scadenza + QLatin1Char('\'')));
    // The key just generated for the insert above, read back through the same helper.
    return TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

// A qualification earned in a course: a session awarding the title, a participant judged fit.
qint64 addCourseTitle(qint64 idv, const QString &codice)
{
    // The session's TITOLO carries the qualification code. The courseRowIsNotOverwritten test
    // expects the view to describe "PTC" as "PTC - Trauma Care".
    TestDb::exec(QStringLiteral("insert into incontri(IDAttivita,TITOLO,DATA,LUOGO) values(1,'%1','2025-02-10','Sede')").arg(codice));
    const qint64 inc = TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
    TestDb::exec(QStringLiteral("insert into Partecipanti(IDINCONTRI,IdVolontario,Risultato,NMRATTESTATO) values(%1,%2,'IDONEO','C-9')")
                     .arg(inc).arg(idv));
    // The participant key is returned negated because the view keys course rows as minus the
    // Partecipanti ID, which keeps them apart from positive Titoli keys. For example, participant
    // 5 is listed as -5.
    return -TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

}  // namespace

class TstTitoli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    // Each test starts from a reset database, so counts such as "one Titoli row" refer only to
    // what that test inserted.
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void newThenSecondSave();
    void editKeepsStoredExpiry();
    void titleOutsideTheList();
    void invalidDatesWriteNothing_data();
    void invalidDatesWriteNothing();
    void courseRowIsNotOverwritten();
    void sameTitleTwice();
    void deleteOnlyTitoliRows();
    void openForFromTheRecord();
};

void TstTitoli::newThenSecondSave()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    // setVolontario comes before show, so the new qualification belongs to person p.
    TFoTitoli d;
    d.setVolontario(p);
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("Titoli"));
    QCOMPARE(d.Cb1->currentText(), QString());
    // The drop-down holds one entry for each Elenchi row of TIPO 'A', with kBlsd first.
    QCOMPARE(d.Cb1->count(), int(TestDb::count(QStringLiteral("Elenchi"), QStringLiteral("TIPO='A'"))));
    QCOMPARE(d.Cb1->itemText(0), kBlsd);
    // A blank date box shows its input mask: spaces in place of the digits, with the slashes kept.
    QCOMPARE(d.Me1->text(), QStringLiteral("  /  /    "));
    QCOMPARE(d.Me2->text(), QStringLiteral("  /  /    "));

    // Answerer collects any message box raised from here on. An empty list means the save passed
    // validation without a warning.
    Answerer a;
    // Blanks around every field are trimmed on save: " BLSD - ... " becomes CODICE "BLSD", "
    // Siena " becomes "Siena" and " BL-2025-04 " becomes "BL-2025-04".
    d.Cb1->setEditText(QStringLiteral(" ") + kBlsd + QStringLiteral(" "));
    d.Me1->setText(QStringLiteral("14/03/2025"));
    d.Edit1->setText(QStringLiteral("  Siena "));
    d.Edit2->setText(QStringLiteral(" BL-2025-04 "));
    // Button1 is "Salva". The dialog stays open after saving, and d.id() takes the new key, which
    // is what lets the next click update the row instead of inserting one.
    d.Button1->click();
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
    QVERIFY(d.isVisible());
    QCOMPARE(TestDb::count(QStringLiteral("Titoli")), 1);
    const qint64 id = TestDb::scalar(QStringLiteral("select ID from Titoli")).toLongLong();
    QCOMPARE(d.id(), id);
    QCOMPARE(col(id, "IDVOLONTARIO").toLongLong(), p);
    QCOMPARE(col(id, "CODICE").toString(), QStringLiteral("BLSD"));
    QCOMPARE(col(id, "DATAESAME").toDate(), QDate(2025, 3, 14));
    QCOMPARE(col(id, "LUOGO").toString(), QStringLiteral("Siena"));
    QCOMPARE(col(id, "NMRATTESTATO").toString(), QStringLiteral("BL-2025-04"));
    QVERIFY(col(id, "SCADENZA").isNull());  // blank "Scadenza": no expiry

    // The view lists it as a qualification of Titoli with its description.
    QCOMPARE(viewCol(id, "TIP").toString(), QStringLiteral("T"));
    QCOMPARE(viewCol(id, "DESCRIZIONE").toString(), kBlsd);
    QCOMPARE(viewCol(id, "IDVOLONTARIO").toLongLong(), p);
    QCOMPARE(viewCol(id, "DATAESAME").toDate(), QDate(2025, 3, 14));

    // A second "Salva" updates the same qualification.
    d.Cb1->setCurrentIndex(d.Cb1->findText(QStringLiteral("Trasporto Sanitario Semplice")));
    // Dates are typed day/month/year: "14/03/2027" is stored as 2027-03-14.
    d.Me2->setText(QStringLiteral("14/03/2027"));
    d.Button1->click();
    QVERIFY(a.messages().isEmpty());
    // There is still one row, under the same key, so the second save was an update.
    QCOMPARE(TestDb::count(QStringLiteral("Titoli")), 1);
    QCOMPARE(d.id(), id);
    QCOMPARE(col(id, "CODICE").toString(), QStringLiteral("TSS"));
    QCOMPARE(col(id, "SCADENZA").toDate(), QDate(2027, 3, 14));
    QCOMPARE(viewCol(id, "DESCRIZIONE").toString(), QStringLiteral("Trasporto Sanitario Semplice"));
}

void TstTitoli::editKeepsStoredExpiry()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Bianchi Laura"));
    const qint64 other = TestDb::addPerson(QStringLiteral("Verdi Gino"));
    const qint64 expiring = addTitolo(p, QStringLiteral("BLSD"), QStringLiteral("2024-05-02"), QStringLiteral("2026-05-02"));
    const qint64 lasting = addTitolo(p, QStringLiteral("DIU"), QStringLiteral("2019-11-20"), QString());
    // A row of another person with the same code, used to check that saving touches only the key
    // that was loaded.
    const qint64 untouched = addTitolo(other, QStringLiteral("BLSD"), QStringLiteral("2020-01-01"), QStringLiteral("2022-01-01"));

    {
        TFoTitoli d;
        d.setVolontario(p);
        // setId before show loads the stored row. Dates stored as yyyy-mm-dd are shown as
        // dd/mm/yyyy, so 2024-05-02 appears as "02/05/2024".
        d.setId(expiring);
        d.show();
        QCOMPARE(d.Cb1->currentText(), kBlsd);
        QCOMPARE(d.Me1->text(), QStringLiteral("02/05/2024"));
        QCOMPARE(d.Me2->text(), QStringLiteral("02/05/2026"));  // the stored expiry, not today
        QCOMPARE(d.Edit1->text(), QStringLiteral("Siena"));
        QCOMPARE(d.Edit2->text(), QStringLiteral("A-17"));
        // When editing, the whole type list is still offered, not only the stored entry.
        QVERIFY(d.Cb1->count() > 1);
        Answerer a;
        d.Edit1->setText(QStringLiteral("Arezzo"));
        d.Button1->click();
        QVERIFY(a.messages().isEmpty());
        QCOMPARE(d.id(), expiring);
    }
    // The dialog was destroyed when its scope closed. Three rows remain, so the save updated the
    // row and added none. Only LUOGO changed; the expiry, exam date and code were written back as
    // they were loaded.
    QCOMPARE(TestDb::count(QStringLiteral("Titoli")), 3);
    QCOMPARE(col(expiring, "LUOGO").toString(), QStringLiteral("Arezzo"));
    QCOMPARE(col(expiring, "SCADENZA").toDate(), QDate(2026, 5, 2));
    QCOMPARE(col(expiring, "DATAESAME").toDate(), QDate(2024, 5, 2));
    QCOMPARE(col(expiring, "CODICE").toString(), QStringLiteral("BLSD"));

    {
        TFoTitoli d;
        d.setVolontario(p);
        d.setId(lasting);
        d.show();
        QCOMPARE(d.Cb1->currentText(), QStringLiteral("Diritto Internazionale Umanitario"));
        // A NULL expiry loads as the blank mask, and saving it again keeps it NULL.
        QCOMPARE(d.Me2->text(), QStringLiteral("  /  /    "));
        Answerer a;
        d.Edit2->setText(QStringLiteral("DIU-88"));
        d.Button1->click();
        QVERIFY(a.messages().isEmpty());
    }
    QVERIFY(col(lasting, "SCADENZA").isNull());
    QCOMPARE(col(lasting, "NMRATTESTATO").toString(), QStringLiteral("DIU-88"));
    QCOMPARE(col(untouched, "LUOGO").toString(), QStringLiteral("Siena"));
    QCOMPARE(col(untouched, "SCADENZA").toDate(), QDate(2022, 1, 1));
}

void TstTitoli::titleOutsideTheList()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Neri Anna"));
    TFoTitoli d;
    d.setVolontario(p);
    d.show();
    Answerer a;
    // Free text that matches no entry of the list is accepted without a message. It is saved with
    // an empty CODICE, and the view still lists it as TIP "T" with an empty description.
    d.Cb1->setEditText(QStringLiteral("Corso di cucina"));
    d.Me1->setText(QStringLiteral("01/09/2025"));
    d.Button1->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(col(d.id(), "CODICE").toString(), QString());
    QCOMPARE(viewCol(d.id(), "TIP").toString(), QStringLiteral("T"));
    QCOMPARE(viewCol(d.id(), "DESCRIZIONE").toString(), QString());
}

void TstTitoli::invalidDatesWriteNothing_data()
{
    QTest::addColumn<QString>("esame");
    QTest::addColumn<QString>("scadenza");
    QTest::newRow("exam date blank") << QString() << QStringLiteral("01/01/2030");
    QTest::newRow("exam date impossible") << QStringLiteral("31/02/2025") << QString();
    QTest::newRow("exam date half typed") << QStringLiteral("12/0") << QString();
    QTest::newRow("expiry impossible") << QStringLiteral("10/10/2024") << QStringLiteral("99/99/2030");
    QTest::newRow("expiry half typed") << QStringLiteral("10/10/2024") << QStringLiteral("10/10");
}

void TstTitoli::invalidDatesWriteNothing()
{
    QFETCH(QString, esame);
    QFETCH(QString, scadenza);
    const qint64 p = TestDb::addPerson(QStringLiteral("Gialli Carlo"));
    const qint64 stored = addTitolo(p, QStringLiteral("SAV"), QStringLiteral("2023-06-06"), QStringLiteral("2025-06-06"));
    // Each case runs against a new qualification (key 0) and against the stored row, so it covers
    // both the insert path and the update path.
    for (qint64 key : {qint64(0), stored}) {
        TFoTitoli d;
        d.setVolontario(p);
        d.setId(key);
        d.show();
        d.Cb1->setEditText(kBlsd);
        d.Edit1->setText(QStringLiteral("Altrove"));
        d.Me1->setText(esame);
        d.Me2->setText(scadenza);
        Answerer a;
        d.Button1->click();
        // Exactly one critical box is raised, and d.id() keeps its key (0 for a new
        // qualification), so no key was assigned.
        QCOMPARE(a.messages().size(), 1);
        QCOMPARE(a.messages().first().icon, QMessageBox::Critical);
        QVERIFY(a.messages().first().text.contains(QStringLiteral("non è una data valida")));
        QCOMPARE(d.id(), key);
    }
    // The changed code and place were not written anywhere: the table still holds only the stored
    // row, with its original values.
    QCOMPARE(TestDb::count(QStringLiteral("Titoli")), 1);
    QCOMPARE(col(stored, "CODICE").toString(), QStringLiteral("SAV"));
    QCOMPARE(col(stored, "LUOGO").toString(), QStringLiteral("Siena"));
    QCOMPARE(col(stored, "SCADENZA").toDate(), QDate(2025, 6, 6));
}

void TstTitoli::courseRowIsNotOverwritten()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Viola Ada"));
    const qint64 course = addCourseTitle(p, QStringLiteral("PTC"));
    // A course row must come back with a negative key for this test to mean anything.
    QVERIFY(course < 0);
    // A qualification of Titoli whose key equals the course row's participant key.
    qint64 clash = 0;
    // Adds Titoli rows for other people until a Titoli key reaches the course key made positive.
    // For example, with course -3 and the next Titoli key 1, it inserts rows 1, 2 and 3 and stops
    // with clash 3.
    while (clash < -course) clash = addTitolo(TestDb::addPerson(QStringLiteral("Altro")), QStringLiteral("GUIDA"),
                                              QStringLiteral("2018-08-08"), QString());
    QCOMPARE(viewCol(course, "TIP").toString(), QStringLiteral("C"));
    QCOMPARE(viewCol(course, "DESCRIZIONE").toString(), QStringLiteral("PTC - Trauma Care"));
    const qint64 before = TestDb::count(QStringLiteral("Titoli"));

    TFoTitoli d;
    d.setVolontario(p);
    // Given the negative key of a course row, the dialog loads nothing: the code and exam date
    // stay blank, as for a new qualification.
    d.setId(course);
    d.show();
    QCOMPARE(d.Cb1->currentText(), QString());
    QCOMPARE(d.Me1->text(), QStringLiteral("  /  /    "));
    Answerer a;
    d.Cb1->setEditText(QStringLiteral("Guida Mezzi di Soccorso"));
    d.Me1->setText(QStringLiteral("03/03/2026"));
    d.Button1->click();
    QVERIFY(a.messages().isEmpty());
    // Saved as a new qualification of this person; nothing else changed.
    QCOMPARE(TestDb::count(QStringLiteral("Titoli")), before + 1);
    // A key above clash shows that the save inserted a new row. The clash row, whose key equals
    // the course key made positive, kept its date and its person.
    QVERIFY(d.id() > clash);
    QCOMPARE(col(d.id(), "IDVOLONTARIO").toLongLong(), p);
    QCOMPARE(col(d.id(), "DATAESAME").toDate(), QDate(2026, 3, 3));
    QCOMPARE(col(clash, "DATAESAME").toDate(), QDate(2018, 8, 8));
    QVERIFY(col(clash, "IDVOLONTARIO").toLongLong() != p);
    // This person now has two rows in the view: the course row and the new Titoli row.
    QCOMPARE(TestDb::count(QStringLiteral("Titolic"), QStringLiteral("IDVOLONTARIO=%1").arg(p)), 2);
}

void TstTitoli::sameTitleTwice()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Blu Sara"));
    // The same title is saved twice with different exam dates. The loop checks that no message is
    // raised and that both rows are kept, since nothing refuses a duplicate.
    for (const QString &when : {QStringLiteral("05/05/2021"), QStringLiteral("07/07/2024")}) {
        TFoTitoli d;
        d.setVolontario(p);
        d.show();
        d.Cb1->setEditText(kBlsd);
        d.Me1->setText(when);
        Answerer a;
        d.Button1->click();
        QVERIFY(a.messages().isEmpty());
    }
    QCOMPARE(TestDb::count(QStringLiteral("Titolic"), QStringLiteral("IDVOLONTARIO=%1 and DESCRIZIONE='%2'").arg(p).arg(kBlsd)), 2);
    // MAX over the two rows gives the later exam, 2024-07-07.
    QCOMPARE(TestDb::scalar(QStringLiteral("select MAX(DATAESAME) from Titolic where IDVOLONTARIO=%1 and DESCRIZIONE='%2'")
                                .arg(p).arg(kBlsd)).toDate(),
             QDate(2024, 7, 7));
}

void TstTitoli::deleteOnlyTitoliRows()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Oro Pia"));
    const qint64 t = addTitolo(p, QStringLiteral("TSS"), QStringLiteral("2022-02-02"), QString());
    const qint64 c = addCourseTitle(p, QStringLiteral("BLSD"));
    QCOMPARE(TestDb::count(QStringLiteral("Titolic"), QStringLiteral("IDVOLONTARIO=%1").arg(p)), 2);

    // A course row is left alone, even where its key, made positive, names a Titoli row.
    QVERIFY(!TFoTitoli::deleteQualification(QStringLiteral("C"), c));
    QVERIFY(!TFoTitoli::deleteQualification(QStringLiteral("C"), t));
    QCOMPARE(TestDb::count(QStringLiteral("Titolic"), QStringLiteral("IDVOLONTARIO=%1").arg(p)), 2);

    // With TIP "T" the Titoli row goes, and the person's course row stays in the view.
    QVERIFY(TFoTitoli::deleteQualification(QStringLiteral("T"), t));
    QCOMPARE(TestDb::count(QStringLiteral("Titoli")), 0);
    QCOMPARE(TestDb::count(QStringLiteral("Titolic"), QStringLiteral("IDVOLONTARIO=%1").arg(p)), 1);
    QCOMPARE(TestDb::scalar(QStringLiteral("select TIP from Titolic where IDVOLONTARIO=%1").arg(p)).toString(), QStringLiteral("C"));
    QVERIFY(!TFoTitoli::deleteQualification(QStringLiteral("T"), t));  // already gone
}

void TstTitoli::openForFromTheRecord()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Marrone Ivo"));
    const qint64 t = addTitolo(p, QStringLiteral("OPEM"), QStringLiteral("2021-04-04"), QStringLiteral("2031-04-04"));
    QWidget record;
    Answerer a;
    QString shownExpiry;
    // The callback runs when a TFoTitoli dialog appears. It records the expiry shown, changes the
    // certificate number, saves and closes. It is registered before openFor because the checks
    // after openFor read what the callback did.
    a.onDialog(QStringLiteral("TFoTitoli"), [&shownExpiry](QWidget *w) {
        auto *d = static_cast<TFoTitoli *>(w);
        shownExpiry = d->Me2->text();
        d->Edit2->setText(QStringLiteral("OP-1"));
        d->Button1->click();
        d->close();
    });
    // openFor opens the dialog for person p and key t on behalf of the record widget.
    TFoTitoli::openFor(&record, p, t);
    QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("TFoTitoli")});
    QVERIFY(a.messages().isEmpty());
    // The dialog showed the stored expiry, and after the save SCADENZA still holds that date while
    // only NMRATTESTATO changed.
    QCOMPARE(shownExpiry, QStringLiteral("04/04/2031"));
    QCOMPARE(col(t, "NMRATTESTATO").toString(), QStringLiteral("OP-1"));
    QCOMPARE(col(t, "SCADENZA").toDate(), QDate(2031, 4, 4));
    // No TFoTitoli is left as a child of the record once openFor has returned.
    QVERIFY(record.findChildren<TFoTitoli *>().isEmpty());
}

QTEST_MAIN(TstTitoli)
#include "tst_titoli.moc"
