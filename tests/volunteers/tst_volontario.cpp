// The volunteer record: loading and saving every group of fields, the password box (never
// showing what is stored, keeping it when left empty, storing a typed one as its hash), a
// new person with its defaults, the placeholder of empty document dates, the audit lines, the save that
// leaves nothing behind on an error, the availability slots, the clothing rows, what each
// digit may see and change, and the main-window entries that open the user's own record.
#include "app/TFormMain.h"
#include "platform/Connection.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/MaskEdit.h"
#include "platform/Password.h"
#include "shifts/TFoDispo.h"
#include "support/OutOfReach.h"
#include "support/Answerer.h"
#include "support/TestDb.h"
#include "support/Workstation.h"
#include "volunteers/TFoVolontario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

using vlmtest::Answerer;
using vlmtest::TestDb;

namespace {

// Types a text into a box as a user would: the box is emptied first.
void type(QWidget *w, const QString &text)
{
    // A combo is typed into through its line edit; a memo is set whole, with no key events.
    if (auto *c = qobject_cast<QComboBox *>(w)) w = c->lineEdit();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        m->setPlainText(text);
        return;
    }
    // Select all and Backspace empty the box as a user's keys would, before anything is typed.
    auto *e = qobject_cast<QLineEdit *>(w);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    // A MaskEdit takes its text as one setText after the Backspace, not key by key.
    if (auto *me = qobject_cast<vlm::MaskEdit *>(e)) {
        me->setText(text);
        return;
    }
    // Character by character, accented letters included.
    for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

QString shown(QWidget *w)
{
    // Counterpart of type(): what each kind of box shows, so roundTrip can compare it with what
    // was typed.
    if (auto *c = qobject_cast<QComboBox *>(w)) return c->currentText();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w)) return m->toPlainText();
    if (auto *me = qobject_cast<vlm::MaskEdit *>(w)) return me->text().trimmed();  // number boxes show blanks
    return qobject_cast<QLineEdit *>(w)->text();
}

QString column(qint64 id, const QString &col)
{
    // Date columns come back as yyyy-MM-dd, so MaskEdit3 typed as 01/02/2020 compares as
    // 2020-02-01, while Datadinascita, stored as text, compares as typed.
    const QVariant v = TestDb::scalar(QStringLiteral("select %1 from volontari where ID=%2").arg(col).arg(id));
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

QStringList tabsShown(const TFoVolontario &f)
{
    // Titles of the tabs not hidden, in tab order; isTabVisible does not depend on whether the
    // window is on screen.
    QStringList out;
    for (int i = 0; i < f.PageControl1->count(); ++i)
        if (f.PageControl1->isTabVisible(i)) out << f.PageControl1->tabText(i);
    return out;
}

QStringList logLines()
{
    // The audit table's TESTO values in ID order, read through the TEST connection.
    QStringList out;
    vlm::Query q(QStringLiteral("TEST"));
    q.add(QStringLiteral("select TESTO from LogVlm order by ID"));
    q.open();
    for (; !q.eof(); q.next()) out << q.str(QStringLiteral("TESTO"));
    return out;
}

qint64 addSlot(const QString &descr, int giorno, const QString &orai, const QString &attivo = QStringLiteral("S"))
{
    // A slot of type 118 whose begin and end hours are both orai; ATTIVO S lists it in the record
    // window, N leaves it out.
    TestDb::exec(QStringLiteral("insert into OrariTurni(TIPO,DESCRIZ,GIORNO,ORAI,ORAF,ATTIVO) values('118','%1',%2,'%3','%3','%4')")
                     .arg(descr).arg(giorno).arg(orai, attivo));
    // The new key, read with LAST_INSERT_ID on the same connection that inserted it.
    return TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

// A record window opened on a person with a digit.
struct Record {
    // Key 0 opens a new person; the digit decides what the window shows and lets the user change,
    // as accessByDigit checks.
    Record(qint64 id, int digit)
    {
        f.setCodice(id);
        f.setLivello(digit);
        f.show();
    }
    // The record window, destroyed with the Record at the end of each scope.
    TFoVolontario f;
};

}  // namespace

class TstVolontario : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void roundTrip_data();
    void roundTrip();
    void preferencesRoundTrip();
    void passwordBox_data();
    void passwordBox();
    void passwordBoxHiddenDigitKeeps();
    void newPersonWithTypedPassword();
    void newPersonDefaultsThenUpdate();
    void defaultLogin_data();
    void defaultLogin();
    void documentDates();
    void invalidDocumentDateStopsSave();
    void auditLines();
    void failedSaveLeavesNothing_data();
    void failedSaveLeavesNothing();
    void availabilitySlots();
    void availabilityDoubleClickOpensPeriod();
    void clothingRows();
    void unsavedWorkAsksBeforeClosing_data();
    void unsavedWorkAsksBeforeClosing();
    void accessByDigit_data();
    void accessByDigit();
    void hiddenLevelsWrittenBackUnchanged();
    void tutorShownForTrainees();
    void mainWindowOpensOwnRecord_data();
    void mainWindowOpensOwnRecord();
};

// Each box of the record: what is typed, the column it is stored in and how it is stored.
void TstVolontario::roundTrip_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("col");
    QTest::addColumn<QString>("stored");
    // The control's object name is also the row name in the test output.
    auto row = [](const char *ctl, const QString &typed, const char *col, const QString &stored) {
        QTest::newRow(ctl) << QString::fromLatin1(ctl) << typed << QString::fromLatin1(col) << stored;
    };
    // Dati Anagrafici
    row("Nome", QStringLiteral("D'Angelo Maria"), "Nome", QStringLiteral("D'Angelo Maria"));
    row("Indirizzo", QStringLiteral("Via Roma 3"), "Indirizzo", QStringLiteral("Via Roma 3"));
    row("Edit1", QStringLiteral("50100"), "CAP", QStringLiteral("50100"));
    row("Edit2", QStringLiteral("Firenze"), "Citta", QStringLiteral("Firenze"));
    row("ComboBox3", QStringLiteral("PO"), "Provincia", QStringLiteral("PO"));
    // Birth date is stored as typed text, unlike the document dates (MaskEdit3 to 6), which are
    // stored as dates and read back as yyyy-MM-dd.
    row("MaskEdit1", QStringLiteral("12/03/1980"), "Datadinascita", QStringLiteral("12/03/1980"));
    row("Edit3", QStringLiteral("Prato"), "Luogodinascita", QStringLiteral("Prato"));
    // Combo values keep their trailing blank both in the row and in the box.
    row("ComboBox2", QStringLiteral("M "), "Sesso", QStringLiteral("M "));
    row("MaskEdit2", QStringLiteral("DNGMRA80C52G999X"), "Codicefiscale", QStringLiteral("DNGMRA80C52G999X"));
    row("MaskEdit7", QStringLiteral("72"), "Peso", QStringLiteral("72"));
    row("MaskEdit8", QStringLiteral("168"), "Altezza", QStringLiteral("168"));
    row("Edit4", QStringLiteral("055 123456"), "Telefono", QStringLiteral("055 123456"));
    row("Edit6", QStringLiteral("333 1111111"), "Cellulare", QStringLiteral("333 1111111"));
    row("Edit7", QStringLiteral("333 2222222"), "Cellulare2", QStringLiteral("333 2222222"));
    row("Edit5", QStringLiteral("maria@example.org"), "Mail", QStringLiteral("maria@example.org"));
    row("Edit26", QStringLiteral("m2@example.org"), "Mail2", QStringLiteral("m2@example.org"));
    // Informazioni
    row("Edit8", QStringLiteral("Laurea"), "Titolodistudio", QStringLiteral("Laurea"));
    row("Edit9", QStringLiteral("Infermiera"), "Professione", QStringLiteral("Infermiera"));
    row("ComboBox4", QStringLiteral("Tirocinio SA "), "LivelloA1", QStringLiteral("Tirocinio SA "));
    row("ComboBox9", QStringLiteral("Dipendente "), "TIPO", QStringLiteral("Dipendente "));
    // Documenti
    row("ComboBox5", QStringLiteral("Carta d'identità"), "TipoDoc", QStringLiteral("Carta d'identità"));
    row("Edit11", QStringLiteral("CA12345"), "Documento", QStringLiteral("CA12345"));
    row("Edit18", QStringLiteral("Comune di Prato"), "EnteDoc", QStringLiteral("Comune di Prato"));
    row("MaskEdit3", QStringLiteral("01/02/2020"), "DataDoc", QStringLiteral("2020-02-01"));
    row("MaskEdit4", QStringLiteral("01/02/2030"), "ScadDoc", QStringLiteral("2030-02-01"));
    row("ComboBox6", QStringLiteral("Passaporto"), "TipoDoc2", QStringLiteral("Passaporto"));
    row("Edit12", QStringLiteral("YA998877"), "Documento2", QStringLiteral("YA998877"));
    row("Edit19", QStringLiteral("Questura"), "EnteDoc2", QStringLiteral("Questura"));
    row("MaskEdit5", QStringLiteral("15/06/2021"), "DataDoc2", QStringLiteral("2021-06-15"));
    row("MaskEdit6", QStringLiteral("14/06/2031"), "ScadDoc2", QStringLiteral("2031-06-14"));
    row("Memo2", QStringLiteral("Occhiali\nobbligatori"), "NOTEP", QStringLiteral("Occhiali\nobbligatori"));
    // Altro
    row("Utente", QStringLiteral("mdangelo"), "Utente", QStringLiteral("mdangelo"));
    row("ComboBox1", QStringLiteral("Dismesso "), "stato", QStringLiteral("Dismesso "));
    row("Edit10", QStringLiteral("1"), "LivelloF", QStringLiteral("1"));
    row("Edit13", QStringLiteral("2"), "LivelloM", QStringLiteral("2"));
    row("Edit14", QStringLiteral("3"), "LivelloS", QStringLiteral("3"));
    row("Edit15", QStringLiteral("5"), "LivelloV", QStringLiteral("5"));
    row("Edit16", QStringLiteral("6"), "LivelloA", QStringLiteral("6"));
    row("Edit17", QStringLiteral("7"), "LivelloP", QStringLiteral("7"));
    row("Edit24", QStringLiteral("lm.user"), "MOBILE_UTN", QStringLiteral("lm.user"));
    row("Edit25", QStringLiteral("lm.pass"), "MOBILE_PAS", QStringLiteral("lm.pass"));
    row("Memo1", QStringLiteral("Disponibile il sabato"), "Note", QStringLiteral("Disponibile il sabato"));
    row("Memo3", QStringLiteral("Riservato"), "NoteI", QStringLiteral("Riservato"));
}

void TstVolontario::roundTrip()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, col);
    QFETCH(QString, stored);
    // The person starts with a login, a password, Attivo and every level at 9, so a save that
    // filled defaults in would show in the snapshot below.
    const qint64 id = TestDb::addPerson(QStringLiteral("Rossi Mario"),
                                        QStringLiteral("Utente,Password,stato,LivelloF,LivelloM,LivelloS,LivelloV,LivelloA,LivelloP"),
                                        QStringLiteral("'mrossi','pw','Attivo',9,9,9,9,9,9"));
    // Snapshot of five columns a save could rewrite, compared after each row's save.
    const QString before = TestDb::scalar(QStringLiteral("select concat_ws('|',Nome,Utente,stato,LivelloV,DataDoc) from volontari")).toString();
    Answerer a;
    {
        // Inside a scope so the window is gone before the row is read back.
        Record r(id, 9);
        auto *w = r.f.findChild<QWidget *>(control);
        QVERIFY2(w, qPrintable(control));
        type(w, typed);
        r.f.Button1->click();
        // A save that succeeds shows no box at all.
        QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
    }
    // Still one row: saving an opened person updates it.
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 1);
    QCOMPARE(column(id, col), stored);
    // Opened again, the box shows what was typed; the other columns kept their values.
    Record again(id, 9);
    QCOMPARE(shown(again.f.findChild<QWidget *>(control)), typed);
    // Rows whose box writes one of the five snapshot columns are left out of the comparison.
    if (!QStringList{QStringLiteral("Nome"), QStringLiteral("Utente"), QStringLiteral("ComboBox1"), QStringLiteral("Edit15"),
                     QStringLiteral("MaskEdit3")}.contains(control))
        QCOMPARE(TestDb::scalar(QStringLiteral("select concat_ws('|',Nome,Utente,stato,LivelloV,DataDoc) from volontari")).toString(),
                 before);
}

void TstVolontario::preferencesRoundTrip()
{
    // Area2 and OpemN start as SI, so CheckBox2 and CheckBox11 must start ticked.
    const qint64 id = TestDb::addPerson(QStringLiteral("Rossi Mario"), QStringLiteral("Area2,OpemN"), QStringLiteral("'SI','SI'"));
    const QStringList cols = {QStringLiteral("Area1"),     QStringLiteral("Area2"),     QStringLiteral("Area3"),
                              QStringLiteral("Area4"),     QStringLiteral("Area5"),     QStringLiteral("Area6"),
                              QStringLiteral("Ordinarie"), QStringLiteral("Emergenza"), QStringLiteral("Opem"),
                              QStringLiteral("NoAmbulanza"), QStringLiteral("OpemN"),   QStringLiteral("SerCivile")};
    Record r(id, 8);
    QList<QCheckBox *> boxes;
    for (int i = 1; i <= 12; ++i) boxes << r.f.findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(i));
    // Index 1 and 10 (CheckBox2 and CheckBox11) are the only boxes ticked.
    for (int i = 0; i < 12; ++i) QCOMPARE(boxes[i]->isChecked(), i == 1 || i == 10);
    // Box 10 stands for the NoAmbulanza column.
    QCOMPARE(boxes[9]->text(), QStringLiteral("No Ambulanza"));
    // Tick the odd boxes, untick the others.
    for (int i = 0; i < 12; ++i)
        if (boxes[i]->isChecked() != (i % 2 == 0)) boxes[i]->click();
    Answerer a;
    r.f.Button1->click();
    QVERIFY(a.messages().isEmpty());
    // A ticked box stores SI, an unticked one an empty value.
    for (int i = 0; i < 12; ++i) QCOMPARE(column(id, cols[i]), i % 2 == 0 ? QStringLiteral("SI") : QString());
}

// The password box: it never shows what is stored; left empty it keeps the stored
// password (plain text of an older program, a hash, or none); a typed one replaces it,
// stored as its hash, without the blanks around it (the login drops them too).
void TstVolontario::passwordBox_data()
{
    QTest::addColumn<QString>("stored");  // "#hash" stands for the hash of "vecchia"
    QTest::addColumn<QString>("typed");   // empty: nothing typed
    QTest::newRow("plain kept") << "vecchia" << "";
    QTest::newRow("hash kept") << "#hash" << "";
    QTest::newRow("none kept") << "" << "";
    QTest::newRow("plain replaced") << "vecchia" << "Nuova-1";
    QTest::newRow("hash replaced") << "#hash" << "Nuova-1";
    QTest::newRow("none replaced") << "" << "Nuova-1";
    // The blanks around are dropped before hashing, so matches() only accepts Nuova-1.
    QTest::newRow("blanks around dropped") << "vecchia" << "  Nuova-1 ";
    // Only blanks count as nothing typed: the stored plain text stays.
    QTest::newRow("only blanks keep") << "vecchia" << "   ";
}

void TstVolontario::passwordBox()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    // The hash is made here, since the data row can only carry a marker.
    if (stored == QLatin1String("#hash")) stored = vlm::password::hash(QStringLiteral("vecchia"));
    vlm::Query ins(QStringLiteral("TEST"));
    // The stored value is bound as a parameter, so plain text and hash go in exactly as given.
    ins.add(QStringLiteral("insert into volontari(Nome,Utente,Password,LivelloV) values('Rossi Mario','mrossi',:PWD,9)"));
    ins.bindText(QStringLiteral("PWD"), stored);
    ins.exec();
    const qint64 id = TestDb::scalar(QStringLiteral("select max(ID) from volontari")).toLongLong();
    Answerer a;
    {
        Record r(id, 9);
        QCOMPARE(r.f.Password->text(), QString());  // never what is stored
        QCOMPARE(r.f.Password->echoMode(), QLineEdit::Password);
        if (!typed.isEmpty()) type(r.f.Password, typed);
        // Edit9 changes in every row, so each save has typed work besides the password box.
        type(r.f.Edit9, QStringLiteral("Autista"));
        r.f.Button1->click();
        QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
        // After a save the box is cleared and the window holds no unsaved work.
        QCOMPARE(r.f.Password->text(), QString());  // saved: empty again
        QVERIFY(!r.f.isModified());
        // A second save with the box empty keeps what the first stored.
        const QString afterFirst = column(id, QStringLiteral("Password"));
        r.f.Button1->click();
        QCOMPARE(column(id, QStringLiteral("Password")), afterFirst);
    }
    const QString now = column(id, QStringLiteral("Password"));
    QCOMPARE(column(id, QStringLiteral("Professione")), QStringLiteral("Autista"));
    // Nothing or only blanks typed: the stored value, plain, hash or empty, is untouched.
    if (typed.trimmed().isEmpty()) {
        QCOMPARE(now, stored);
    } else {
        // A typed one is stored as a hash of at most 100 characters that matches the trimmed text
        // only, with letter case counted, and holds no copy of it.
        QVERIFY2(vlm::password::isHash(now), qPrintable(now));
        QVERIFY(now.size() <= 100);  // fits volontari.Password
        QVERIFY(vlm::password::matches(now, typed.trimmed()));
        QVERIFY(!vlm::password::matches(now, QStringLiteral("nuova-1")));
        QVERIFY(!vlm::password::matches(now, QStringLiteral("vecchia")));
        QVERIFY(!now.contains(typed.trimmed()));
    }
    // Reopened, the box again shows nothing of what is stored.
    Record again(id, 9);
    QCOMPARE(again.f.Password->text(), QString());
}

// A digit that does not show "Altro" saves the record without touching the password.
void TstVolontario::passwordBoxHiddenDigitKeeps()
{
    const qint64 id = TestDb::addPerson(QStringLiteral("Rossi Mario"), QStringLiteral("Utente,Password"), QStringLiteral("'mrossi','vecchia'"));
    // Digit 2 shows no Altro tab.
    Record r(id, 2);
    QVERIFY(!tabsShown(r.f).contains(QStringLiteral("Altro")));
    type(r.f.Edit11, QStringLiteral("AB1"));
    Answerer a;
    r.f.Button1->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(column(id, QStringLiteral("Documento")), QStringLiteral("AB1"));
    // The plain old password stays as it was.
    QCOMPARE(column(id, QStringLiteral("Password")), QStringLiteral("vecchia"));
}

void TstVolontario::newPersonWithTypedPassword()
{
    Record r(0, 9);
    type(r.f.Nome, QStringLiteral("Bianchi Luca"));
    type(r.f.Password, QStringLiteral("Primo.1"));
    Answerer a;
    r.f.Button1->click();
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
    // Cleared after the save, as for a stored person.
    QCOMPARE(r.f.Password->text(), QString());
    // codice() now holds the key of the new row.
    const QString stored = column(r.f.codice(), QStringLiteral("Password"));
    QVERIFY2(vlm::password::isHash(stored), qPrintable(stored));
    QVERIFY(vlm::password::matches(stored, QStringLiteral("Primo.1")));
}

void TstVolontario::newPersonDefaultsThenUpdate()
{
    Record r(0, 9);
    // A new person opens on Informazioni with key 0, weight 0 and no preference ticked.
    QCOMPARE(r.f.windowTitle(), QStringLiteral("FoVolontario"));
    QCOMPARE(r.f.PageControl1->currentWidget(), r.f.TabInformazioni);
    QCOMPARE(r.f.Codice->text(), QStringLiteral("0"));
    QCOMPARE(r.f.MaskEdit7->text().trimmed(), QStringLiteral("0"));
    QVERIFY(!r.f.CheckBox1->isChecked());
    // Another row is added after the window opened, so the window must read its key from its own
    // insert, not guess the next one.
    TestDb::addPerson(QStringLiteral("Altro Tizio"));  // another key before ours
    type(r.f.Nome, QStringLiteral("Bianchi Luca"));
    Answerer a;
    r.f.Button1->click();
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
    const qint64 id = TestDb::scalar(QStringLiteral("select ID from volontari where Nome='Bianchi Luca'")).toLongLong();
    QVERIFY(id > 0);
    QCOMPARE(r.f.codice(), id);
    QCOMPARE(r.f.Codice->text(), QString::number(id));
    // The defaults are in the boxes and in the row; no default password: he has none.
    QCOMPARE(r.f.Utente->text(), QStringLiteral("BianchiL"));
    QCOMPARE(r.f.Password->text(), QString());
    QCOMPARE(r.f.ComboBox1->currentText(), QStringLiteral("Attivo"));
    for (QLineEdit *e : {r.f.Edit10, r.f.Edit13, r.f.Edit14, r.f.Edit15, r.f.Edit16, r.f.Edit17})
        QCOMPARE(e->text(), QStringLiteral("4"));
    // The row holds the same defaults: each level 4, weight and height 0, an empty password and
    // the 1000-01-01 placeholder for empty document dates.
    QCOMPARE(TestDb::scalar(QStringLiteral("select concat_ws('|',Utente,Password,stato,LivelloF,LivelloM,LivelloS,LivelloV,LivelloA,"
                                           "LivelloP,Peso,Altezza,DataDoc,ScadDoc2) from volontari where ID=%1").arg(id))
                 .toString(),
             QStringLiteral("BianchiL||Attivo|4|4|4|4|4|4|0|0|1000-01-01|1000-01-01"));
    // The DB connection is closed again after the save.
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
    // A second save updates the same row.
    type(r.f.Edit9, QStringLiteral("Autista"));
    r.f.Button1->click();
    QVERIFY(a.messages().isEmpty());
    // Two rows: Altro Tizio and Bianchi, updated in place.
    QCOMPARE(TestDb::count(QStringLiteral("volontari")), 2);
    QCOMPARE(column(id, QStringLiteral("Professione")), QStringLiteral("Autista"));
    QCOMPARE(r.f.codice(), id);
}

void TstVolontario::defaultLogin_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("login");
    // The word before the first blank plus the first letter after it: Rossi + M.
    QTest::newRow("surname and name") << "Rossi Mario" << "RossiM";
    // De + L; the later words are not used.
    QTest::newRow("two given names") << "De Luca Anna Maria" << "DeL";
    // Without a blank only the first letter is kept.
    QTest::newRow("no blank") << "Rossi" << "R";
    // An empty name gives an empty login.
    QTest::newRow("empty") << "" << "";
}

void TstVolontario::defaultLogin()
{
    QFETCH(QString, nome);
    QFETCH(QString, login);
    QCOMPARE(TFoVolontario::defaultLogin(nome), login);
}

void TstVolontario::documentDates()
{
    // ScadDoc holds the 1000-01-01 placeholder and DataDoc2 is NULL; both must show as an empty
    // mask.
    const qint64 id = TestDb::addPerson(QStringLiteral("Verdi Anna"), QStringLiteral("DataDoc,ScadDoc,DataDoc2,ScadDoc2"),
                                        QStringLiteral("'2019-05-04','1000-01-01',NULL,'2029-05-03'"));
    Answerer a;
    {
        Record r(id, 9);
        QCOMPARE(r.f.MaskEdit3->text(), QStringLiteral("04/05/2019"));
        QCOMPARE(r.f.MaskEdit4->text(), QStringLiteral("  /  /    "));  // the placeholder reads as empty
        QCOMPARE(r.f.MaskEdit5->text(), QStringLiteral("  /  /    "));
        QCOMPARE(r.f.MaskEdit6->text(), QStringLiteral("03/05/2029"));
        // Emptying a date stores the placeholder; a typed one is stored as the date.
        type(r.f.MaskEdit3, QString());
        // 29 February of a leap year, a valid date.
        type(r.f.MaskEdit4, QStringLiteral("29/02/2028"));
        r.f.Button1->click();
        QVERIFY(a.messages().isEmpty());
    }
    QCOMPARE(column(id, QStringLiteral("DataDoc")), QStringLiteral("1000-01-01"));
    QCOMPARE(column(id, QStringLiteral("ScadDoc")), QStringLiteral("2028-02-29"));
    // DataDoc2, never touched, was NULL and is written back as the placeholder.
    QCOMPARE(column(id, QStringLiteral("DataDoc2")), QStringLiteral("1000-01-01"));
    QCOMPARE(column(id, QStringLiteral("ScadDoc2")), QStringLiteral("2029-05-03"));
    Record r(id, 9);
    QCOMPARE(r.f.MaskEdit3->text(), QStringLiteral("  /  /    "));
    // Reopened, the emptied date shows empty and the typed one as typed.
    QCOMPARE(r.f.MaskEdit4->text(), QStringLiteral("29/02/2028"));
}

void TstVolontario::invalidDocumentDateStopsSave()
{
    const qint64 id = TestDb::addPerson(QStringLiteral("Verdi Anna"));
    Record r(id, 9);
    type(r.f.Edit9, QStringLiteral("Cuoca"));
    // 31 February is no date.
    type(r.f.MaskEdit6, QStringLiteral("31/02/2030"));
    // A new clothing row as well, to check that it is not written either.
    r.f.appendVestito();
    Answerer a;
    r.f.Button1->click();
    // One critical box; the save stops before any row is written.
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    // Nothing written; the defaults stay in the boxes.
    QCOMPARE(column(id, QStringLiteral("Professione")), QString());
    QCOMPARE(column(id, QStringLiteral("Password")), QString());
    QCOMPARE(TestDb::count(QStringLiteral("Vestiti")), 0);
    QCOMPARE(r.f.Password->text(), QString());  // no default password
    // The login box shows VerdiA, as defaultLogin builds it, even though nothing was saved.
    QCOMPARE(r.f.Utente->text(), QStringLiteral("VerdiA"));
}

void TstVolontario::auditLines()
{
    // The workstation name written in each audit line comes from COMPUTERNAME.
    qputenv("COMPUTERNAME", "DESK-1");
    // The name has blanks around it; the audit lines carry it trimmed.
    const qint64 id = TestDb::addPerson(QStringLiteral(" Gialli Pietro "), QStringLiteral("LivelloA1,stato,TIPO"),
                                        QStringLiteral("'SA','Attivo','Volontario'"));
    Answerer a;
    // Loading and saving without changes writes nothing.
    Record r(id, 9);
    // Neither change mark is set right after a load.
    QVERIFY(!r.f.roleChanged() && !r.f.stateChanged());
    r.f.Button1->click();
    QVERIFY(logLines().isEmpty());

    // The role changes, then the state: one line each, the role first.
    type(r.f.ComboBox4, QStringLiteral("TS "));
    // The state is typed key by key into the combo's edit, as a user would type it.
    r.f.ComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(r.f.ComboBox1->lineEdit(), QStringLiteral("Riserva"));
    r.f.Button1->click();
    QVERIFY(a.messages().isEmpty());
    // Role line first, then state line, each name Passato a: value, with the trailing blank of TS
    // dropped.
    QCOMPARE(logLines(), (QStringList{QStringLiteral("Gialli Pietro Passato a: TS"), QStringLiteral("Gialli Pietro Passato a: Riserva")}));
    // POSTAZIONE holds the COMPUTERNAME set above.
    QCOMPARE(TestDb::scalar(QStringLiteral("select POSTAZIONE from LogVlm limit 1")).toString(), QStringLiteral("DESK-1"));
    // The marks stay until the next load: a second save writes both lines again.
    r.f.Button1->click();
    QCOMPARE(logLines().size(), 4);

    // A fresh load clears them; changing the type alone writes the unchanged role.
    TestDb::exec(QStringLiteral("delete from LogVlm"));
    // A new window loads afresh, so both marks start cleared.
    Record t(id, 9);
    // ComboBox9 is the TIPO column, neither role nor state.
    type(t.f.ComboBox9, QStringLiteral("Militare "));
    t.f.Button1->click();
    QCOMPARE(logLines(), QStringList{QStringLiteral("Gialli Pietro Passato a: TS")});
}

void TstVolontario::failedSaveLeavesNothing_data()
{
    QTest::addColumn<QString>("fault");   // what goes wrong
    QTest::addColumn<QString>("reason");  // what the error box says (a pattern)
    // An x in a number column: the server refuses it as an integer.
    QTest::newRow("access level x") << "level x" << "Incorrect integer value";
    // A number beyond the column's range.
    QTest::newRow("access level 99999999999") << "level 99999999999" << "Out of range value";
    QTest::newRow("10,000-character name") << "long name" << "Data too long for column 'Nome'";
    // The connection cannot be opened at all.
    QTest::newRow("server unreachable") << "server down" << "Can't connect";
    // The pattern has two alternatives, since the wording depends on where the drop is noticed.
    QTest::newRow("connection dropped before the key read") << "dropped" << "gone away|Lost connection";
    // The person is written, then the connection drops at the clothing row: the person
    // goes too.
    QTest::newRow("connection dropped at the clothing row") << "dropped later" << "gone away|Lost connection";
}

namespace {
// Brings about the fault of a failedSaveLeavesNothing row before "Salva" is pressed.
void applyFault(TFoVolontario &f, const QString &fault, const vlm::DbConfig &good)
{
    if (fault == QLatin1String("level x")) type(f.Edit10, QStringLiteral("x"));
    else if (fault == QLatin1String("level 99999999999")) type(f.Edit17, QStringLiteral("99999999999"));
    else if (fault == QLatin1String("long name")) f.Nome->setText(QString(10000, QLatin1Char('N')));
    else if (fault == QLatin1String("server down")) {
        // setAlias points the connection settings at a server out of reach.
        vlm::setAlias(vlmtest::outOfReach(good));
    } else if (fault == QLatin1String("dropped")) {
        // The server goes away once, between the insert and the read of its key.
        vlm::setBeforeKeyReadHook([](const QString &c) {
            vlm::setBeforeKeyReadHook({});
            TestDb::killConnection(c);
        });
    } else if (fault == QLatin1String("dropped later")) {
        // The same at the second insert of the save (the first clothing row).
        auto inserts = std::make_shared<int>(0);
        vlm::setBeforeKeyReadHook([inserts](const QString &c) {
            if (++*inserts < 2) return;
            vlm::setBeforeKeyReadHook({});
            TestDb::killConnection(c);
        });
    }
}
// Takes the fault away again, as the user corrects the box or the server comes back.
void removeFault(TFoVolontario &f, const QString &fault, const QString &nome, const vlm::DbConfig &good)
{
    if (fault == QLatin1String("level x")) type(f.Edit10, QStringLiteral("3"));
    else if (fault == QLatin1String("level 99999999999")) type(f.Edit17, QStringLiteral("3"));
    else if (fault == QLatin1String("long name")) f.Nome->setText(nome);
    else if (fault == QLatin1String("server down")) vlm::setAlias(good);
    // The hook is cleared for every fault, also for one that never fired.
    vlm::setBeforeKeyReadHook({});
}
}  // namespace

void TstVolontario::failedSaveLeavesNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    // The working settings, kept to be restored after the server-down row.
    const vlm::DbConfig good = vlm::alias();
    const qint64 slot = addSlot(QStringLiteral("Lunedì mattina"), 2, QStringLiteral("08:00"));
    Answerer a;
    {
        // A new person with clothing and an availability slot.
        Record r(0, 9);
        type(r.f.Nome, QStringLiteral("Neri Carla"));
        r.f.PageControl1->setCurrentWidget(r.f.TabAbbigliamento);
        r.f.appendVestito();
        r.f.PageControl1->setCurrentWidget(r.f.TabDisponibilita);
        // Item 0 is the only listed slot, the one added above.
        r.f.CheckListBox1->item(0)->setCheckState(Qt::Checked);
        applyFault(r.f, fault, good);
        // Whatever the fault left in the name box, compared after the failure.
        const QString typed = r.f.Nome->text();
        r.f.Button1->click();
        // Cleared whether or not the hook fired.
        vlm::setBeforeKeyReadHook({});
        const bool down = fault == QLatin1String("server down");
        if (down) vlm::setAlias(good);
        // One error box with the server's reason.
        QCOMPARE(a.messages().size(), 1);
        QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
        QVERIFY2(a.messages()[0].text.contains(QRegularExpression(reason)), qPrintable(a.messages()[0].text));
        // Cleared so the second save's check starts from no boxes.
        a.clear();
        // Nothing stored, the key unchanged, the window open with what was typed and
        // still holding unsaved work.
        QCOMPARE(TestDb::count(QStringLiteral("volontari")), 0);
        QCOMPARE(TestDb::count(QStringLiteral("Vestiti")), 0);
        QCOMPARE(TestDb::count(QStringLiteral("disponibilita")), 0);
        QCOMPARE(r.f.codice(), qint64(0));
        QCOMPARE(r.f.Codice->text(), QStringLiteral("0"));
        // The DB connection is closed after a failed save too.
        QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
        QVERIFY(r.f.isVisible());
        QCOMPARE(r.f.Nome->text(), typed);
        QVERIFY(r.f.isModified());
        QCOMPARE(r.f.GridVestiti->model()->rowCount(), 1);  // the clothing row, still a new one
        // Corrected (or the server back), the same window saves everything once.
        removeFault(r.f, fault, QStringLiteral("Neri Carla"), good);
        // The second save must write the person, the clothing row and the slot once each; nothing
        // from the first attempt may remain to be doubled.
        r.f.Button1->click();
        QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));
        QCOMPARE(TestDb::count(QStringLiteral("volontari")), 1);
        QVERIFY(r.f.codice() > 0);
        QCOMPARE(column(r.f.codice(), QStringLiteral("Nome")), QStringLiteral("Neri Carla"));
        QCOMPARE(TestDb::count(QStringLiteral("Vestiti"), QStringLiteral("IDV=%1").arg(r.f.codice())), 1);
        QCOMPARE(TestDb::count(QStringLiteral("disponibilita"), QStringLiteral("IDV=%1 and IDT=%2").arg(r.f.codice()).arg(slot)), 1);
        QVERIFY(!r.f.isModified());
    }
    // A stored person keeps its row as it was, and its key.
    const qint64 id = TestDb::addPerson(QStringLiteral("Blu Dario"), QStringLiteral("Professione"), QStringLiteral("'Fabbro'"));
    Record r(id, 9);
    type(r.f.Edit9, QStringLiteral("Idraulico"));
    // The same fault, now on the update of a stored person.
    applyFault(r.f, fault, good);
    r.f.Button1->click();
    removeFault(r.f, fault, QStringLiteral("Blu Dario"), good);
    if (fault.startsWith(QLatin1String("dropped"))) {
        // An update without new rows reads no key: the save goes through.
        QVERIFY(a.messages().isEmpty());
        QCOMPARE(column(id, QStringLiteral("Professione")), QStringLiteral("Idraulico"));
        return;
    }
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QVERIFY2(a.messages()[0].text.contains(QRegularExpression(reason)), qPrintable(a.messages()[0].text));
    // Professione keeps Fabbro, and Utente stays empty: the default login a successful save would
    // set is not written either.
    QCOMPARE(column(id, QStringLiteral("Professione")), QStringLiteral("Fabbro"));
    QCOMPARE(column(id, QStringLiteral("Utente")), QString());
    QCOMPARE(r.f.codice(), id);
    QVERIFY(r.f.isVisible());
    QCOMPARE(r.f.Edit9->text(), QStringLiteral("Idraulico"));
    QVERIFY(r.f.isModified());
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

void TstVolontario::availabilitySlots()
{
    // GIORNO orders the list: the Sunday slot has day 1, Monday 2, Tuesday 3; the inactive slot
    // also has day 3 but ATTIVO N.
    const qint64 sMon = addSlot(QStringLiteral("Lunedì mattina"), 2, QStringLiteral("08:00"));
    const qint64 sSun = addSlot(QStringLiteral("Domenica sera"), 1, QStringLiteral("20:00"));
    const qint64 sOff = addSlot(QStringLiteral("Vecchio turno"), 3, QStringLiteral("08:00"), QStringLiteral("N"));
    const qint64 sTue = addSlot(QStringLiteral("Martedì notte"), 3, QStringLiteral("22:00"));
    const qint64 id = TestDb::addPerson(QStringLiteral("Viola Elena"));
    const qint64 other = TestDb::addPerson(QStringLiteral("Altro Tizio"));
    // Viola has the Monday slot and the inactive one; the other person has Tuesday.
    TestDb::exec(QStringLiteral("insert into disponibilita(IDV,IDT) values(%1,%2),(%3,%4),(%1,%5)").arg(id).arg(sMon).arg(other).arg(sTue).arg(sOff));
    // A period row with no slot (IDT null), which the slot list must leave alone.
    TestDb::exec(QStringLiteral("insert into disponibilita(IDV,DATAI,DATAF) values(%1,'2026-01-01','2026-01-31')").arg(id));

    Answerer a;
    {
        // Saved without showing the tab: the slots stay as they are.
        Record r(id, 9);
        type(r.f.Edit9, QStringLiteral("Autista"));
        r.f.Button1->click();
        QCOMPARE(TestDb::count(QStringLiteral("disponibilita")), 4);
    }
    Record r(id, 9);
    r.f.PageControl1->setCurrentWidget(r.f.TabDisponibilita);
    QCOMPARE(r.f.CheckListBox1->width(), 201);
    QStringList items;
    QList<bool> checked;
    for (int i = 0; i < r.f.CheckListBox1->count(); ++i) {
        items << r.f.CheckListBox1->item(i)->text();
        checked << (r.f.CheckListBox1->item(i)->checkState() == Qt::Checked);
    }
    // Items read key, blank, description, ordered by day, the inactive slot left out.
    QCOMPARE(items, (QStringList{QStringLiteral("%1 Domenica sera").arg(sSun), QStringLiteral("%1 Lunedì mattina").arg(sMon),
                                 QStringLiteral("%1 Martedì notte").arg(sTue)}));
    // Only Monday, which she has, is ticked.
    QCOMPARE(checked, (QList<bool>{false, true, false}));
    // The DB connection is closed once the list is read.
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));

    // Monday off, Sunday and Tuesday on.
    r.f.CheckListBox1->item(0)->setCheckState(Qt::Checked);
    r.f.CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
    r.f.CheckListBox1->item(2)->setCheckState(Qt::Checked);
    r.f.Button1->click();
    QVERIFY(a.messages().isEmpty());
    auto slotRows = [id] {
        QList<qint64> out;
        vlm::Query q(QStringLiteral("TEST"));
        q.add(QStringLiteral("select IDT from disponibilita where IDV=%1 and IDT is not null order by IDT").arg(id));
        q.open();
        for (; !q.eof(); q.next()) out << q.integer(QStringLiteral("IDT"));
        return out;
    };
    // The inactive slot's row stays though it was never listed; sorted because the query orders by
    // IDT.
    QList<qint64> expected{sSun, sOff, sTue};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(slotRows(), expected);  // the inactive slot, not listed, is left alone
    // A second save adds nothing; the other person's row and the period row stay.
    r.f.Button1->click();
    QCOMPARE(slotRows(), expected);
    QCOMPARE(TestDb::count(QStringLiteral("disponibilita"), QStringLiteral("IDV=%1").arg(other)), 1);
    // The period row, with no slot, is still there.
    QCOMPARE(TestDb::count(QStringLiteral("disponibilita"), QStringLiteral("IDT is null")), 1);
}

void TstVolontario::availabilityDoubleClickOpensPeriod()
{
    addSlot(QStringLiteral("Lunedì mattina"), 2, QStringLiteral("08:00"));
    const qint64 id = TestDb::addPerson(QStringLiteral("Viola Elena"), QStringLiteral("Professione"), QStringLiteral("'Cuoca'"));
    Record r(id, 9);
    r.f.PageControl1->setCurrentWidget(r.f.TabDisponibilita);
    // Unsaved text in Edit9, to check that it is replaced when the record is read again.
    type(r.f.Edit9, QStringLiteral("non salvato"));
    Answerer a;
    qint64 seenVol = -1, seenId = -1;
    // Reads which person and which period the TFoDispo window was opened for, then changes the row
    // behind the record window and closes.
    a.onDialog(QStringLiteral("TFoDispo"), [&](QWidget *w) {
        auto *d = static_cast<TFoDispo *>(w);
        seenVol = d->volontario();
        seenId = d->id();
        // The person's period, saved from the window opened by the record.
        TestDb::exec(QStringLiteral("update volontari set Professione='Fornaia' where ID=%1").arg(id));
        d->close();
    });
    QListWidgetItem *item = r.f.CheckListBox1->item(0);
    const QPoint at = r.f.CheckListBox1->visualItemRect(item).center();
    // A click, then a double click, on the first slot item.
    QTest::mouseClick(r.f.CheckListBox1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(r.f.CheckListBox1->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("TFoDispo")});
    QCOMPARE(seenVol, id);
    // Period key 0: the window opens on a new period.
    QCOMPARE(seenId, qint64(0));
    // No question about the unsaved Edit9 text comes up.
    QVERIFY(a.messages().isEmpty());
    // Active again, the record is read afresh.
    QCOMPARE(r.f.Edit9->text(), QStringLiteral("Fornaia"));
}

void TstVolontario::clothingRows()
{
    const qint64 id = TestDb::addPerson(QStringLiteral("Rosa Lia"));
    const qint64 other = TestDb::addPerson(QStringLiteral("Altro Tizio"));
    // Rosa has two rows, one given back; the other person has one that must not be listed or
    // touched.
    TestDb::exec(QStringLiteral("insert into Vestiti(IDV,CAPO,TAGLIA,DATACONS,DATARESO) values"
                                "(%1,'FELPA ','M','2024-03-01',NULL),(%1,'GIACCA TUTA','L','2025-01-10','2025-06-30'),"
                                "(%2,'CINTURA','U','2025-02-02',NULL)").arg(id).arg(other));
    Answerer a;
    Record r(id, 2);  // open to every digit
    r.f.PageControl1->setCurrentWidget(r.f.TabAbbigliamento);
    QAbstractItemModel *m = r.f.GridVestiti->model();
    // Four columns with these titles and widths.
    QCOMPARE(m->columnCount(), 4);
    QStringList titles;
    for (int c = 0; c < 4; ++c) titles << m->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"CAPO FORNITO", "TAGLIA", "CONSEGNA", "RESO"}));
    QCOMPARE(r.f.GridVestiti->columnWidth(0), 175);
    QCOMPARE(r.f.GridVestiti->columnWidth(2), 100);
    QCOMPARE(m->rowCount(), 2);  // newest first
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("GIACCA TUTA"));
    // Dates show as dd/MM/yyyy.
    QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("30/06/2025"));
    QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("FELPA "));
    // A NULL return date shows as an empty cell.
    QCOMPARE(m->index(1, 3).data().toString(), QString());  // not given back

    // The felt jacket comes back; a new item is handed over today (Down on the last row).
    QVERIFY(m->setData(m->index(1, 3), QStringLiteral("15/04/2026")));
    QVERIFY(!m->setData(m->index(1, 2), QStringLiteral("32/13/2026")));  // no date: the cell keeps its own
    r.f.GridVestiti->setFocus();
    r.f.GridVestiti->setCurrentIndex(m->index(1, 1));
    QTest::keyClick(r.f.GridVestiti, Qt::Key_Down);
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->index(2, 2).data().toString(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(m->setData(m->index(2, 0), QStringLiteral("SCARPE DA LAVORO CON PUNTALE IN ACCIAIO E SUOLA")));  // any text, cut to 35
    QVERIFY(m->setData(m->index(2, 1), QStringLiteral("42")));
    r.f.Button1->click();
    QVERIFY2(a.messages().isEmpty(), qPrintable(a.texts().join(QLatin1Char('|'))));

    auto rows = [id] {
        QStringList out;
        vlm::Query q(QStringLiteral("TEST"));
        q.add(QStringLiteral("select concat_ws('|',CAPO,TAGLIA,date(DATACONS),ifnull(date(DATARESO),'-')) R from Vestiti where IDV=%1 order by ID").arg(id));
        q.open();
        for (; !q.eof(); q.next()) out << q.str(QStringLiteral("R"));
        return out;
    };
    // Rows in insert order: the felpa with its new return date, the jacket unchanged, the new item
    // cut to 35 characters, given today, with no return date.
    const QStringList expected = {QStringLiteral("FELPA |M|2024-03-01|2026-04-15"),
                                  QStringLiteral("GIACCA TUTA|L|2025-01-10|2025-06-30"),
                                  QStringLiteral("SCARPE DA LAVORO CON PUNTALE IN ACC|42|%1|-").arg(QDate::currentDate().toString(Qt::ISODate))};
    QCOMPARE(rows(), expected);
    // A second save does not add the new item again.
    r.f.Button1->click();
    QCOMPARE(rows(), expected);
    QCOMPARE(TestDb::count(QStringLiteral("Vestiti"), QStringLiteral("IDV=%1").arg(other)), 1);
    // The pick list of the item cell.
    auto *editor = r.f.GridVestiti->itemDelegate()->createEditor(r.f.GridVestiti->viewport(), {}, m->index(0, 0));
    auto *cb = qobject_cast<QComboBox *>(editor);
    QVERIFY(cb && cb->isEditable());
    // Eight items, and editable, so a text not in the list can be typed too.
    QCOMPARE(cb->count(), 8);
    QCOMPARE(cb->itemText(2), QStringLiteral("MAGLIETTA MANICA CORTA "));
    delete editor;
}

// Esc with unsaved work asks first; the tabs read when first shown (clothing, slots) are
// no typed work by themselves.
void TstVolontario::unsavedWorkAsksBeforeClosing_data()
{
    QTest::addColumn<QString>("work");  // what the user changed
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("open");     // still open afterwards
    QTest::newRow("tabs only: no question") << "none" << int(QMessageBox::NoButton) << false;
    QTest::newRow("box, No: dropped") << "box" << int(QMessageBox::No) << false;
    QTest::newRow("slot, Sì: saved") << "slot" << int(QMessageBox::Yes) << false;
    QTest::newRow("clothing, Annulla: kept open") << "clothing" << int(QMessageBox::Cancel) << true;
    QTest::newRow("level x, Sì: error box, kept open") << "bad level" << int(QMessageBox::Yes) << true;
}

void TstVolontario::unsavedWorkAsksBeforeClosing()
{
    QFETCH(QString, work);
    QFETCH(int, answer);
    QFETCH(bool, open);
    const qint64 slot = addSlot(QStringLiteral("Lunedì mattina"), 2, QStringLiteral("08:00"));
    const qint64 id = TestDb::addPerson(QStringLiteral("Blu Dario"), QStringLiteral("Professione"), QStringLiteral("'Fabbro'"));
    TestDb::exec(QStringLiteral("insert into Vestiti(IDV,CAPO,TAGLIA,DATACONS) values(%1,'FELPA ','M','2024-03-01')").arg(id));
    Answerer a;
    Record r(id, 9);
    // Showing the clothing and availability tabs loads them; going back to Informazioni leaves
    // tabs loaded but untouched.
    r.f.PageControl1->setCurrentWidget(r.f.TabAbbigliamento);
    r.f.PageControl1->setCurrentWidget(r.f.TabDisponibilita);
    r.f.PageControl1->setCurrentWidget(r.f.TabInformazioni);
    if (work == QLatin1String("box")) type(r.f.Edit9, QStringLiteral("Idraulico"));
    if (work == QLatin1String("slot")) r.f.CheckListBox1->item(0)->setCheckState(Qt::Checked);
    if (work == QLatin1String("clothing")) r.f.appendVestito();
    if (work == QLatin1String("bad level")) {
        type(r.f.Edit9, QStringLiteral("Idraulico"));
        type(r.f.Edit10, QStringLiteral("x"));
    }
    // NoButton queues nothing: in the none row no question may come.
    if (answer != QMessageBox::NoButton) a.answer(QMessageBox::StandardButton(answer));
    QTest::keyClick(&r.f, Qt::Key_Escape);

    if (work == QLatin1String("bad level")) {
        // The save fails: its error box follows the question, and nothing typed is lost.
        QCOMPARE(a.messages().size(), 2);
        QCOMPARE(a.messages()[0].text, QStringLiteral("Salvare le modifiche?"));
        QCOMPARE(a.messages()[1].icon, QMessageBox::Critical);
        QVERIFY2(a.messages()[1].text.contains(QStringLiteral("Incorrect integer value")), qPrintable(a.messages()[1].text));
        QCOMPARE(r.f.Edit9->text(), QStringLiteral("Idraulico"));
        QVERIFY(r.f.isModified());
    } else {
        // One question when there is unsaved work, none otherwise.
        QCOMPARE(a.texts(), work == QLatin1String("none") ? QStringList() : QStringList{QStringLiteral("Salvare le modifiche?")});
    }
    // Closed unless Cancel was pressed or the save failed.
    QCOMPARE(r.f.isVisible(), open);
    // Fabbro stays in every row: No drops the change, the bad level save fails, and the other rows
    // never touch Edit9.
    QCOMPARE(column(id, QStringLiteral("Professione")), QStringLiteral("Fabbro"));
    // Only the slot row, answered Yes, stores the slot.
    QCOMPARE(TestDb::count(QStringLiteral("disponibilita"), QStringLiteral("IDV=%1 and IDT=%2").arg(id).arg(slot)),
             qint64(work == QLatin1String("slot") ? 1 : 0));
    // Only the row inserted above: the clothing row added before Cancel is never stored.
    QCOMPARE(TestDb::count(QStringLiteral("Vestiti")), qint64(1));
}

void TstVolontario::accessByDigit_data()
{
    QTest::addColumn<int>("digit");
    QTest::addColumn<bool>("history");   // the history tabs and "Altro"
    QTest::addColumn<bool>("personal");  // the personal boxes
    QTest::addColumn<bool>("prefs");
    QTest::addColumn<bool>("levels");    // level boxes shown, state enabled
    // Each right turns on at one digit and stays on above it: history at 3, personal boxes at 5,
    // preferences at 8, levels at 9.
    QTest::newRow("2") << 2 << false << false << false << false;
    QTest::newRow("3") << 3 << true << false << false << false;
    QTest::newRow("5") << 5 << true << true << false << false;
    QTest::newRow("8") << 8 << true << true << true << false;
    QTest::newRow("9") << 9 << true << true << true << true;
}

void TstVolontario::accessByDigit()
{
    QFETCH(int, digit);
    QFETCH(bool, history);
    QFETCH(bool, personal);
    QFETCH(bool, prefs);
    QFETCH(bool, levels);
    const qint64 id = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    Record r(id, digit);
    const QStringList always = {QStringLiteral("Dati Anagrafici"), QStringLiteral("Informazioni"), QStringLiteral("Documenti"),
                                QStringLiteral("Patenti"), QStringLiteral("Disponibilità"), QStringLiteral("Abbigliamento")};
    const QStringList all = {QStringLiteral("Dati Anagrafici"), QStringLiteral("Informazioni"), QStringLiteral("Documenti"),
                             QStringLiteral("Titoli"), QStringLiteral("Attività"), QStringLiteral("Servizi"),
                             QStringLiteral("Assegnati "), QStringLiteral("Patenti"), QStringLiteral("Disponibilità"),
                             QStringLiteral("Abbigliamento"), QStringLiteral("Altro")};
    // Below 3 the history tabs and Altro are hidden.
    QCOMPARE(tabsShown(r.f), history ? all : always);
    for (QWidget *w : std::initializer_list<QWidget *>{r.f.Nome, r.f.Indirizzo, r.f.Edit1, r.f.Edit2, r.f.Edit3, r.f.Edit4,
                                                       r.f.Edit5, r.f.Edit6, r.f.Edit7, r.f.Edit8, r.f.Edit9, r.f.MaskEdit1,
                                                       r.f.MaskEdit2, r.f.ComboBox2})
        QVERIFY2(w->isEnabled() == personal, qPrintable(w->objectName()));
    // These stay enabled at every digit, the save button included.
    for (QWidget *w : std::initializer_list<QWidget *>{r.f.ComboBox3, r.f.MaskEdit7, r.f.MaskEdit8, r.f.Edit26, r.f.ComboBox5,
                                                       r.f.MaskEdit3, r.f.Utente, r.f.Password, r.f.Memo1, r.f.Button1})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    for (int i = 1; i <= 12; ++i) QCOMPARE(r.f.findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(i))->isEnabled(), prefs);
    r.f.PageControl1->setCurrentWidget(r.f.TabAltro);
    // Checked with isVisibleTo the tab, so only the boxes' own hidden state counts, not the
    // window's.
    for (QLineEdit *e : {r.f.Edit10, r.f.Edit13, r.f.Edit14, r.f.Edit15, r.f.Edit16, r.f.Edit17})
        QCOMPARE(e->isVisibleTo(r.f.TabAltro), levels);
    QCOMPARE(r.f.ComboBox1->isEnabled(), levels);

    // Documents can be changed and saved at every digit.
    type(r.f.Edit11, QStringLiteral("AB%1").arg(digit));
    Answerer a;
    r.f.Button1->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(column(id, QStringLiteral("Documento")), QStringLiteral("AB%1").arg(digit));
}

void TstVolontario::hiddenLevelsWrittenBackUnchanged()
{
    const qint64 id = TestDb::addPerson(QStringLiteral("Rossi Mario"),
                                        QStringLiteral("stato,LivelloF,LivelloM,LivelloS,LivelloV,LivelloA,LivelloP"),
                                        QStringLiteral("'Sospeso',1,2,3,4,5,6"));
    // Digit 8 hides the level boxes and disables the state, yet the save still writes those
    // columns.
    Record r(id, 8);
    Answerer a;
    r.f.Button1->click();
    QVERIFY(a.messages().isEmpty());
    // Written back as loaded, not as defaults or empty values.
    QCOMPARE(TestDb::scalar(QStringLiteral("select concat_ws('|',stato,LivelloF,LivelloM,LivelloS,LivelloV,LivelloA,LivelloP) from volontari")).toString(),
             QStringLiteral("Sospeso|1|2|3|4|5|6"));
}

void TstVolontario::tutorShownForTrainees()
{
    TestDb::addPerson(QStringLiteral("Tutor Uno"), QStringLiteral("stato"), QStringLiteral("'Attivo'"));
    TestDb::addPerson(QStringLiteral("Dipendente Due"), QStringLiteral("stato"), QStringLiteral("'Dipendente'"));
    TestDb::addPerson(QStringLiteral("Sospeso Tre"), QStringLiteral("stato"), QStringLiteral("'Sospeso'"));
    const qint64 id = TestDb::addPerson(QStringLiteral("Nuovo Arrivato"), QStringLiteral("LivelloA1,stato"), QStringLiteral("'Temporaneo','Attivo'"));
    Record r(id, 9);
    // Hidden while the role is Temporaneo, and so is the mail button.
    QVERIFY(!r.f.ComboBox8->isVisibleTo(&r.f));
    QVERIFY(!r.f.BtnMail->isVisibleTo(&r.f));
    QStringList tutors;
    for (int i = 0; i < r.f.ComboBox8->count(); ++i) tutors << r.f.ComboBox8->itemText(i);
    // An empty first item, then names in order; the Sospeso person is left out and the record's
    // own person is listed.
    QCOMPARE(tutors, (QStringList{QString(), QStringLiteral("Dipendente Due"), QStringLiteral("Nuovo Arrivato"), QStringLiteral("Tutor Uno")}));
    // A trainee role shows the tutor box and its label.
    type(r.f.ComboBox4, QStringLiteral("Tirocinio TS"));
    QVERIFY(r.f.ComboBox8->isVisibleTo(&r.f));
    QVERIFY(r.f.LabelTutor->isVisibleTo(&r.f));
    type(r.f.ComboBox8, QStringLiteral("Tutor Uno"));
    Answerer a;
    r.f.Button1->click();
    QVERIFY(a.messages().isEmpty());
    // The chosen tutor's name is stored in TUTOR.
    QCOMPARE(column(id, QStringLiteral("TUTOR")), QStringLiteral("Tutor Uno"));
    type(r.f.ComboBox4, QStringLiteral("TS"));
    // Any other role hides the tutor box again.
    QVERIFY(!r.f.ComboBox8->isVisibleTo(&r.f));
}

void TstVolontario::mainWindowOpensOwnRecord_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QList<int>>("lv");  // F, M, S, V, A, P
    QTest::addColumn<int>("digit");
    // Gestione1 opens with the LivelloV digit, 7.
    QTest::newRow("Gestione") << "Gestione1" << QList<int>{0, 0, 9, 7, 0, 0} << 7;
    // BtnVolontari also uses LivelloV, here 2.
    QTest::newRow("button Volontari") << "BtnVolontari" << QList<int>{0, 0, 0, 2, 0, 0} << 2;
    // Assegnazione1 uses LivelloS, 5, not LivelloV's 9.
    QTest::newRow("Assegnazione") << "Assegnazione1" << QList<int>{0, 0, 5, 9, 0, 0} << 5;
    // Button2 opens with digit 0 whatever the levels are.
    QTest::newRow("Button2") << "Button2" << QList<int>{0, 0, 0, 8, 0, 0} << 0;
}

void TstVolontario::mainWindowOpensOwnRecord()
{
    QFETCH(QString, entry);
    QFETCH(QList<int>, lv);
    QFETCH(int, digit);
    const qint64 id = TestDb::addPerson(QStringLiteral("Bruni Sara"),
                                        QStringLiteral("Utente,Password,LivelloF,LivelloM,LivelloS,LivelloV,LivelloA,LivelloP,Professione"),
                                        QStringLiteral("'sbruni','x',%1,%2,%3,%4,%5,%6,'Medico'")
                                            .arg(lv[0]).arg(lv[1]).arg(lv[2]).arg(lv[3]).arg(lv[4]).arg(lv[5]));
    // The main window finds the user by the workstation login sbruni.
    vlmtest::setWorkstationUser("sbruni");
    TFormMain w;
    // The user's key is read when the main window is built.
    QCOMPARE(w.userId(), id);
    Answerer a;
    qint64 seenId = -1;
    int seenDigit = -1;
    QString seenProf;
    QStringList seenTabs;
    // Records the key, digit, profession and tabs of the record window the entry opens, then
    // closes it.
    a.onDialog(QStringLiteral("TFoVolontario"), [&](QWidget *d) {
        auto *f = static_cast<TFoVolontario *>(d);
        seenId = f->codice();
        seenDigit = f->livello();
        seenProf = f->Edit9->text();
        seenTabs = tabsShown(*f);
        f->close();
    });
    // The entry is either a button or a menu action, found by object name.
    if (auto *b = w.findChild<QAbstractButton *>(entry)) b->click();
    else w.findChild<QAction *>(entry)->trigger();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("TFoVolontario")});
    QCOMPARE(seenId, id);
    QCOMPARE(seenDigit, digit);
    QCOMPARE(seenProf, QStringLiteral("Medico"));
    // Altro is shown only from digit 3, as in accessByDigit.
    QCOMPARE(seenTabs.contains(QStringLiteral("Altro")), digit >= 3);
    // The DB connection is closed once the record is loaded.
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

QTEST_MAIN(TstVolontario)
#include "tst_volontario.moc"
