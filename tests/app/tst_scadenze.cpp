// The expiry notices: what they list, when the medicines notice mails itself, "Invia".
#include "app/TFoScCheck.h"
#include "app/TFormMain.h"
#include "support/Answerer.h"
#include "support/MailCapture.h"
#include "support/TestDb.h"
#include "support/Workstation.h"
#include "platform/Db.h"

#include <QSqlQuery>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::MailCapture;
using vlmtest::TestDb;

namespace {

// Today shifted by offset days, in the yyyy-MM-dd form the tests write into the database.
QString day(int offset) { return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); }
// The same day in the dd/MM/yyyy form the notices print, so expected lines can be built with the
// same offsets as the stored rows.
QString shown(int offset) { return QDate::currentDate().addDays(offset).toString(QStringLiteral("dd/MM/yyyy")); }

// Records the text of every notice window shown and closes it.
void recordNotices(Answerer &a, QStringList *texts, QStringList *captions)
{
    // Each notice is closed as soon as it is recorded, so the code that opened it carries on and
    // the test can check what came next.
    a.onDialog(QStringLiteral("TFoScCheck"), [texts, captions](QWidget *w) {
        // The cast relies on the handler being registered only for windows named TFoScCheck.
        auto *f = static_cast<TFoScCheck *>(w);
        texts->append(f->Memo1->toPlainText());
        captions->append(f->windowTitle());
        f->close();
    }, true);
}

}  // namespace

class TstScadenze : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    void init()
    {
        // Each test starts from a fresh database and the workstation user "nessuno"; tests that
        // need a logged-in user set their own before building TFormMain.
        TestDb::reset();
        vlmtest::setWorkstationUser("nessuno");
    }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void medicinesLines();
    void medicinesAcrossMonthEnd();
    void openLotsNoticeAsBefore();
    void startUpMailsOncePerDay();
    void nothingToReportShowsNothing();
    void startUpWithBadDateStopsWithErrorBox();
    void licencesLines();
    void inviaMailsEditedLines();
};

// Checklist lines come in expiry order: the 1899-12-30 row prints as 30/12/1899 and so comes
// before the one expired 400 days ago. A row three days out is left out while one two days out is
// listed, so the cut is below three days. The used-up lot is dropped even though it has expired. A
// lot line shows the loaded quantity (10, not 10-3) and ends with a space after the name.
void TstScadenze::medicinesLines()
{
    const qint64 m = TestDb::addVehicle(QStringLiteral("AMB 1"));
    TestDb::exec(QStringLiteral("insert into Farmaci(NOME) values('Garze')"));
    const qint64 f = TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
    // Checklist: expired long ago, in two days, stored without expiry, and in three days (not listed).
    TestDb::exec(QStringLiteral("insert into checklist(IDM,IDF,QUANTITA,SCADENZA,POSIZIONE) values"
                                "(%1,%2,4,'%3','Zaino'),(%1,%2,2,'%4','Cassetto 2'),(%1,%2,1,'1899-12-30','Vano'),(%1,%2,9,'%5','X')")
                     .arg(m).arg(f).arg(day(-400), day(2), day(3)));
    // Lots: in two days (listed with the quantity loaded), in three days, used up.
    TestDb::exec(QStringLiteral("insert into Movimenti(IDF,QUANTITA,Q_USATA,SCADENZA) values(%1,10,3,'%2'),(%1,5,0,'%3'),(%1,5,5,'%4')")
                     .arg(f).arg(day(2), day(3), day(-1)));
    Answerer a;
    QStringList texts, captions;
    recordNotices(a, &texts, &captions);
    // Called directly, with no main window as parent, so only the notice window is involved.
    vlm::medicinesNotice(nullptr, false);
    QCOMPARE(captions, QStringList{QStringLiteral("Farmaci Scaduti")});
    QCOMPARE(texts.value(0).split(QLatin1Char('\n')),
             (QStringList{QStringLiteral("AMB 1 30/12/1899 1 Garze Vano"),
                          QStringLiteral("AMB 1 %1 4 Garze Zaino").arg(shown(-400)),
                          QStringLiteral("AMB 1 %1 2 Garze Cassetto 2").arg(shown(2)),
                          QStringLiteral("Farmaci in Magazzino"),
                          QStringLiteral("%1 10 Garze ").arg(shown(2))}));
}

// The item is two days away only if the listing takes its day from the server session: 30/12/2026
// to 01/01/2027 across the year end.
void TstScadenze::medicinesAcrossMonthEnd()
{
    const qint64 m = TestDb::addVehicle(QStringLiteral("AMB 1"));
    TestDb::exec(QStringLiteral("insert into checklist(IDM,QUANTITA,SCADENZA,POSIZIONE) values(%1,1,'2027-01-01','Vano')").arg(m));
    // The server's day on the shared connection is 30/12/2026: the item expires in two days.
    QSqlQuery set(vlm::connection(QStringLiteral("DB")));
    // SET timestamp changes the server's current_date for this connection only, so the notice must
    // run on this same "DB" connection.
    QVERIFY(set.exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2026-12-30 10:00:00')")));
    Answerer a;
    QStringList texts, captions;
    recordNotices(a, &texts, &captions);
    vlm::medicinesNotice(nullptr, false);
    // Dropping the connection discards the forced timestamp, so later tests see the real date
    // again.
    vlm::disconnect(QStringLiteral("DB"));
    // The row has no IDF, so the article name is empty and the line holds two spaces between the
    // quantity and the position.
    QCOMPARE(texts, QStringList{QStringLiteral("AMB 1 01/01/2027 1  Vano")});
}

// The lots of the notice are found in the index of open lots by expiry: on generated lots
// (open and used up, expired long ago, in two, three and four days, without expiry) the
// notice lists what the walk of every movement listed, in the same order.
void TstScadenze::openLotsNoticeAsBefore()
{
    // Thirty articles from the server's sequence table, one per sequence number.
    TestDb::exec(QStringLiteral("insert into Farmaci(NOME) select concat('Articolo ', seq) from seq_1_to_30"));
    const qint64 f0 = TestDb::scalar(QStringLiteral("select min(ID) from Farmaci")).toLongLong();
    // IDF runs from f0 up to f0+30, so some movements can point past the thirty articles and get a
    // null name through the left join. Quantity ranges from -2 to 9 and used from 0 to 9, so many
    // lots count as used up. Every 13th movement has no expiry, and the rest fall between 50 days
    // ago and 9 days ahead.
    TestDb::exec(QStringLiteral("insert into Movimenti(IDF,QUANTITA,Q_USATA,SCADENZA) select %1 + seq % 31, cast(crc32(concat('q', seq)) % 12 as signed) - 2, "
                                "crc32(concat('u', seq)) % 10, if(seq % 13 = 0, null, current_date + interval cast(crc32(concat('s', seq)) % 60 as signed) - 50 day) "
                                "from seq_1_to_1500").arg(f0));
    vlm::Query old(QStringLiteral("TEST"));
    // The reference listing: a null expiry gives a null DATEDIFF and so drops out, just as a lot
    // with quantity at or below the used amount does.
    old.add(QStringLiteral("select * from Movimenti left join Farmaci on Movimenti.IDF=Farmaci.ID where DATEDIFF(Movimenti.SCADENZA,current_date) < 3 "
                           "and Movimenti.quantita > q_usata"));
    old.open();
    QStringList expected{QStringLiteral("Farmaci in Magazzino")};
    for (; !old.eof(); old.next())
        expected << old.str(QStringLiteral("scadenza")) + QLatin1Char(' ') + old.str(QStringLiteral("quantita")) + QLatin1Char(' ') +
                        old.str(QStringLiteral("NOME")) + QLatin1Char(' ');
    old.close();
    // More than 100 expected lines show that the generated data really exercises the comparison,
    // not just the heading.
    QVERIFY(expected.size() > 100);

    Answerer a;
    QStringList texts, captions;
    recordNotices(a, &texts, &captions);
    vlm::medicinesNotice(nullptr, false);
    QCOMPARE(texts.size(), 1);
    // The lines must match in content and in order, not just as a set.
    QCOMPARE(texts.first().split(QLatin1Char('\n')), expected);
}

// LivelloF is the medicines digit: 6 starts with the notice and 5 does not.
void TstScadenze::startUpMailsOncePerDay()
{
    MailCapture mail;
    TestDb::exec(QStringLiteral("insert into Farmaci(NOME) values('Ossigeno')"));
    TestDb::exec(QStringLiteral("insert into Movimenti(IDF,QUANTITA,SCADENZA) values(LAST_INSERT_ID(),2,'%1')").arg(day(-3)));
    TestDb::addPerson(QStringLiteral("Farmacista"), QStringLiteral("Utente,LivelloF"), QStringLiteral("'farma',6"));
    // A user whose medicines digit is below 6 starts without the notice.
    TestDb::addPerson(QStringLiteral("Autista"), QStringLiteral("Utente,LivelloF"), QStringLiteral("'autista',5"));
    Answerer a;
    QStringList texts, captions;
    recordNotices(a, &texts, &captions);
    vlmtest::setWorkstationUser("autista");
    { TFormMain w; }
    QCOMPARE(texts.size(), 0);

    vlmtest::setWorkstationUser("farma");
    { TFormMain w; }
    { TFormMain w; }
    // Two starts by the same user show the notice twice but send only one mail, because the first
    // mail records today's date in INVIOSCADENZE.
    QCOMPARE(texts.size(), 2);  // shown at both starts
    // Waits for the first mail; the mails(300) call then confirms that no second one followed.
    const auto mails = mail.waitFor(1);
    QCOMPARE(mail.mails(300).size(), 1);  // mailed once
    QCOMPARE(mails[0].header(QStringLiteral("Subject")), QStringLiteral("Farmaci Scaduti"));
    QCOMPARE(mails[0].header(QStringLiteral("To")),
             TestDb::scalar(QStringLiteral("select VALORE from Dati where NOME='MAIL_SCADENZE_FARMACI'")).toString());
    QCOMPARE(mails[0].body(), (QStringList{QStringLiteral("Farmaci in Magazzino"), QStringLiteral("%1 2 Ossigeno ").arg(shown(-3))}));
    QCOMPARE(TestDb::scalar(QStringLiteral("select VALORE from Dati where NOME='INVIOSCADENZE'")).toString(), shown(0));
    // Mailed yesterday: mailed again today.
    TestDb::exec(QStringLiteral("update Dati set VALORE='%1' where NOME='INVIOSCADENZE'").arg(shown(-1)));
    { TFormMain w; }
    QCOMPARE(mail.waitFor(2).size(), 2);
}

// With nothing due, neither the start-up nor the two menu actions open a notice or send mail.
// INVIOSCADENZE is not written, so the day mark is set only when a mail goes out.
void TstScadenze::nothingToReportShowsNothing()
{
    MailCapture mail;
    TestDb::addPerson(QStringLiteral("Farmacista"), QStringLiteral("Utente,LivelloF"), QStringLiteral("'farma',9"));
    vlmtest::setWorkstationUser("farma");
    Answerer a;
    QStringList texts, captions;
    recordNotices(a, &texts, &captions);
    {
        TFormMain w;
        w.ScadenzeFarmaci1->trigger();
        w.Check1->trigger();
    }
    QVERIFY(texts.isEmpty());
    QCOMPARE(mail.mails(300).size(), 0);
    QCOMPARE(TestDb::count(QStringLiteral("Dati"), QStringLiteral("NOME='INVIOSCADENZE'")), 0);
}

void TstScadenze::startUpWithBadDateStopsWithErrorBox()
{
    MailCapture mail;
    TestDb::exec(QStringLiteral("insert into Farmaci(NOME) values('Ossigeno')"));
    TestDb::exec(QStringLiteral("insert into Movimenti(IDF,QUANTITA,SCADENZA) values(LAST_INSERT_ID(),2,'%1')").arg(day(0)));
    // 'ieri' cannot be read as a date, so the once-per-day check cannot compare it with today.
    TestDb::exec(QStringLiteral("insert into Dati(NOME,VALORE) values('INVIOSCADENZE','ieri')"));
    TestDb::addPerson(QStringLiteral("Farmacista"), QStringLiteral("Utente,LivelloF"), QStringLiteral("'farma',7"));
    vlmtest::setWorkstationUser("farma");
    Answerer a;
    QStringList texts, captions;
    recordNotices(a, &texts, &captions);
    TFormMain w;
    // The unreadable mark gives exactly one critical message box, and the notice is not shown.
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QVERIFY(texts.isEmpty());
    QVERIFY(w.userId() > 0);  // the login itself stands
    QCOMPARE(mail.mails(300).size(), 0);
}

// Rossi, due in 29 days, is listed and Conti, due in 30, is not. Bruni, already expired, is listed
// even with the status Riserva. Dani's Sospesa licence is left out. Lines read date, name, status
// in expiry order.
void TstScadenze::licencesLines()
{
    TestDb::addPerson(QStringLiteral("Rossi Anna"), QStringLiteral("scadpatvlm,statopatvlm,stato"),
                      QStringLiteral("'%1','Valida','Attivo'").arg(day(29)));
    TestDb::addPerson(QStringLiteral("Bruni Ezio"), QStringLiteral("scadpatvlm,statopatvlm,stato"),
                      QStringLiteral("'%1','Valida','Riserva'").arg(day(-10)));
    TestDb::addPerson(QStringLiteral("Conti Ugo"), QStringLiteral("scadpatvlm,statopatvlm,stato"),
                      QStringLiteral("'%1','Valida','Attivo'").arg(day(30)));
    TestDb::addPerson(QStringLiteral("Dani Pia"), QStringLiteral("scadpatvlm,statopatvlm,stato"),
                      QStringLiteral("'%1','Sospesa','Attivo'").arg(day(1)));
    MailCapture mail;
    TFormMain w;
    Answerer a;
    QStringList texts, captions;
    recordNotices(a, &texts, &captions);
    w.Check1->trigger();
    QCOMPARE(captions, QStringList{QStringLiteral("Scadenze Patenti")});
    QCOMPARE(texts.value(0).split(QLatin1Char('\n')),
             (QStringList{QStringLiteral("%1 Bruni Ezio Riserva").arg(shown(-10)),
                          QStringLiteral("%1 Rossi Anna Attivo").arg(shown(29))}));
    QCOMPARE(mail.mails(300).size(), 0);  // never mails by itself
}

// With tipo "P" the window mails the licence notice. The subject, the recipients from
// MAIL_SCADENZE_PATENTI split on ';' and the INVIOPATENTI mark all follow from that choice.
void TstScadenze::inviaMailsEditedLines()
{
    MailCapture mail;
    TFoScCheck f;
    f.tipo = QStringLiteral("P");
    // An empty memo sends nothing.
    f.Button1->click();  // empty: nothing
    QCOMPARE(mail.mails(300).size(), 0);
    f.Memo1->setPlainText(QStringLiteral("riga uno\nriga due corretta"));
    f.Button1->click();
    f.Button1->click();  // each press mails again
    const auto mails = mail.waitFor(2);
    QCOMPARE(mails.size(), 2);
    QCOMPARE(mails[0].header(QStringLiteral("Subject")), QStringLiteral("Patenti Scadute"));
    // The body is the memo as edited, one line per text line.
    QCOMPARE(mails[0].body(), (QStringList{QStringLiteral("riga uno"), QStringLiteral("riga due corretta")}));
    QCOMPARE(mails[0].recipients(),
             TestDb::scalar(QStringLiteral("select VALORE from Dati where NOME='MAIL_SCADENZE_PATENTI'")).toString().split(QLatin1Char(';')));
    QVERIFY(mails[0].header(QStringLiteral("Bcc")).isNull());
    QCOMPARE(TestDb::scalar(QStringLiteral("select VALORE from Dati where NOME='INVIOPATENTI'")).toString(), shown(0));
}

QTEST_MAIN(TstScadenze)
#include "tst_scadenze.moc"
