// Events and missions: the list from today on or with the past ones, deleting an event with
// its participants, the event window (load, store, copy, participants) and the assignment
// mails with their calendar link; the main window's entry.
#include "activities/TFoEleEve.h"
#include "activities/TFoEvento.h"
#include "app/TFormMain.h"
#include "core/CalendarLink.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/MaskEdit.h"
#include "support/Answerer.h"
#include "support/Drivers.h"
#include "support/MailCapture.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QTimer>
#include <QtTest>

using vlmtest::TestDb;
using vlmtest::column;

namespace {

QString sqlDay(int offset) { return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); }
QString ddmmyyyy(int offset) { return vlm::dateToStr(QDate::currentDate().addDays(offset)); }

// Inserts a one-day event with EVENTO='SI', times 08:00–12:00, minimum 4 and maximum 6, and
// returns its key. Each of extraCols and extraVals gets a leading comma only when it is non-empty,
// so callers pass both or neither, in matching order. extraVals must already be SQL literals,
// quotes included.
qint64 addEvent(int dayOffset, const QString &descr, const QString &luogo = QStringLiteral("Piazza Grande"),
                const QString &extraCols = QString(), const QString &extraVals = QString())
{
    // The five arguments fill %1 to %5 in order; %2 appears twice, so DATA and DATAF hold the same
    // day.
    TestDb::exec(QStringLiteral("insert into Eventi(EVENTO,DATA,DATAF,LUOGO,DESCRIZIONE,ORAI,ORAF,MINIMO,MASSIMO%1) "
                                "values('SI','%2','%2','%3','%4','08:00','12:00',4,6%5)")
                     .arg(extraCols.isEmpty() ? QString() : QStringLiteral(",") + extraCols, sqlDay(dayOffset), luogo, descr,
                          extraVals.isEmpty() ? QString() : QStringLiteral(",") + extraVals));
    // Reads back the key that the insert above generated.
    return TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

// Adds one Eve_Vol row for volunteer vol in event ev, with the given times and a service day of
// today plus dayOffset, and returns its key. With the default offset of 0 the day is today, which
// loadEventKinds expects in the grid.
qint64 addParticipant(qint64 ev, qint64 vol, const QString &from, const QString &to, int dayOffset = 0)
{
    TestDb::exec(QStringLiteral("insert into Eve_Vol(ID_EV,ID_VOL,ORAI,ORAF,DATA_SER) values(%1,%2,'%3','%4','%5')")
                     .arg(ev)
                     .arg(vol)
                     .arg(from, to, sqlDay(dayOffset)));
    return TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

// The participants as stored: "volunteer|start|end|day", by key.
QStringList storedParticipants(qint64 ev)
{
    QStringList out;
    // Counts first, then fetches one row per offset ordered by ID, so the list follows insertion
    // order. concat_ws skips NULLs, so ifnull turns a missing day into "-" and keeps four fields,
    // e.g. "12|08:30|14:00|-".
    const int n = TestDb::count(QStringLiteral("Eve_Vol"), QStringLiteral("ID_EV=%1").arg(ev));
    for (int i = 0; i < n; ++i)
        out << TestDb::scalar(QStringLiteral("select concat_ws('|',ID_VOL,ORAI,ORAF,ifnull(DATA_SER,'-')) from Eve_Vol "
                                             "where ID_EV=%1 order by ID limit %2,1")
                                  .arg(ev)
                                  .arg(i))
                   .toString();
    return out;
}

// Types a value into a participant's cell as the grid's editor hands it over.
bool edit(TFoEvento &f, int row, int col, const QString &text)
{
    // The returned flag is what the tests assert; false means the model refused the value, as with
    // the impossible day typed in newRowWithoutFirstDay.
    return f.DBGrid1->model()->setData(f.DBGrid1->model()->index(row, col), text, Qt::EditRole);
}

// Runs fn on the window once it is shown (after its own show handling).
void onShown(vlmtest::Answerer &a, const QString &name, std::function<void(QWidget *)> fn)
{
    // The flag is shared by every copy of the handler, so fn runs once even when the same window
    // is shown again, as the list is after the event window closes.
    auto done = std::make_shared<bool>(false);
    a.onDialog(
        name,
        [done, fn](QWidget *w) {
            if (*done) return;
            *done = true;
            // A zero-delay timer defers fn until control returns to the event loop, after the
            // window's own show handling. Passing w as the context drops the call if w is
            // destroyed first.
            QTimer::singleShot(0, w, [fn, w] { fn(w); });
        },
        true);
}

}  // namespace

// Each private slot is one test. init runs before every test and every data row, so each starts
// from TestDb::reset's state. cleanupTestCase runs once, after all of them.
class TstEventi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void listFromTodayOrPast();
    void deleteEventWithParticipants();
    void newEventStoredWithParticipants();
    void loadEventKinds_data();
    void loadEventKinds();
    void saveRejectsBadDates_data();
    void saveRejectsBadDates();
    void newRowWithoutFirstDay();
    void copyAndDeleteParticipant();
    void escapeAsksForTypedParticipants_data();
    void escapeAsksForTypedParticipants();
    void assignmentMails();
    void calendarLinkTimes_data();
    void calendarLinkTimes();
    void mainWindowEntry();
};

// By default the list shows events from today on, by day ascending: offsets 0, 1 and 3 are shown,
// and -1 and -30 are left out. Description and place are cut to 40 characters; "…lunga che " ends
// on its 40th character, a space.
void TstEventi::listFromTodayOrPast()
{
    addEvent(-1, QStringLiteral("Ieri"));
    addEvent(0, QStringLiteral("Oggi"));
    addEvent(3, QStringLiteral("Tra tre giorni"));
    addEvent(-30, QStringLiteral("Un mese fa"));
    addEvent(1, QStringLiteral("Domani: una descrizione molto lunga che supera i quaranta caratteri"),
             QStringLiteral("Un luogo dal nome anche questo molto lungo, oltre quaranta"));

    TFoEleEve l;
    l.show();
    QCOMPARE(column(l.table(), QStringLiteral("DESCRIZ")),
             (QStringList{"Oggi", "Domani: una descrizione molto lunga che ", "Tra tre giorni"}));
    QCOMPARE(l.table()->text(1, QStringLiteral("LUOGO")), QStringLiteral("Un luogo dal nome anche questo molto lun"));
    QCOMPARE(l.table()->text(0, QStringLiteral("DATA")), ddmmyyyy(0));
    // After show, the first row is current.
    QCOMPARE(l.DBGrid1->currentRow(), 0);
    // The grid shows description, day, place, times and numbers in this order.
    QCOMPARE(l.model()->columnCount(), 7);
    // Column 0 is the description, 3 the start time set by addEvent, and 6 the maximum of 6.
    QCOMPARE(l.model()->index(0, 0).data().toString(), QStringLiteral("Oggi"));
    QCOMPARE(l.model()->index(0, 3).data().toString(), QStringLiteral("08:00"));
    QCOMPARE(l.model()->index(0, 6).data().toString(), QStringLiteral("6"));

    l.CheckBox1->click();  // "Passati": everything, latest first
    QCOMPARE(column(l.table(), QStringLiteral("DESCRIZ")),
             (QStringList{"Tra tre giorni", "Domani: una descrizione molto lunga che ", "Oggi", "Ieri", "Un mese fa"}));
    // A second click clears the past filter, so only the three events from today on remain.
    l.CheckBox1->click();
    QCOMPARE(l.table()->rowCount(), 3);

    // A title click sorts ascending by that column, however often it is clicked.
    l.DBGrid1->clickTitle(0);
    // After two clicks on the first title the order is still ascending: "Domani…" sorts before
    // "Oggi" and "Tra…".
    l.DBGrid1->clickTitle(0);
    QCOMPARE(column(l.table(), QStringLiteral("DESCRIZ")).first(), QStringLiteral("Domani: una descrizione molto lunga che "));
}

// Row 0 is event a, one day ahead of b. Deleting it removes the event and both of its participant
// rows but leaves b's participant row.
void TstEventi::deleteEventWithParticipants()
{
    const qint64 p = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    const qint64 a = addEvent(1, QStringLiteral("Primo"));
    const qint64 b = addEvent(2, QStringLiteral("Secondo"));
    addParticipant(a, p, QStringLiteral("08:00"), QStringLiteral("10:00"));
    addParticipant(a, p, QStringLiteral("10:00"), QStringLiteral("12:00"));
    addParticipant(b, p, QStringLiteral("09:00"), QStringLiteral("11:00"));

    TFoEleEve l;
    l.show();
    vlmtest::Answerer ans;  // no confirmation is asked
    l.DBGrid1->setCurrentRow(0);
    l.Button2->click();
    QVERIFY(ans.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("Eventi"), QStringLiteral("ID=%1").arg(a)), 0);
    QCOMPARE(TestDb::count(QStringLiteral("Eve_Vol"), QStringLiteral("ID_EV=%1").arg(a)), 0);
    QCOMPARE(TestDb::count(QStringLiteral("Eve_Vol"), QStringLiteral("ID_EV=%1").arg(b)), 1);
    QCOMPARE(column(l.table(), QStringLiteral("DESCRIZ")), QStringList{QStringLiteral("Secondo")});

    // The last one goes too; on an empty list the button does nothing.
    l.Button2->click();
    QCOMPARE(TestDb::count(QStringLiteral("Eventi")), 0);
    QCOMPARE(l.table()->rowCount(), 0);
    // With no rows the click raises no message.
    l.Button2->click();
    QVERIFY(ans.messages().isEmpty());
}

// In a new window (key 0) the pick list leaves out the person with stato 'Dimesso' and keeps
// 'Riserva' and 'Dipendente', sorted by name.
void TstEventi::newEventStoredWithParticipants()
{
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    const qint64 anna = TestDb::addPerson(QStringLiteral("Verdi Anna"), QStringLiteral("stato"), QStringLiteral("'Dipendente'"));
    TestDb::addPerson(QStringLiteral("Bianchi Ex"), QStringLiteral("stato"), QStringLiteral("'Dimesso'"));
    TestDb::addPerson(QStringLiteral("Neri Riserva"), QStringLiteral("stato"), QStringLiteral("'Riserva'"));

    TFoEvento f(0);
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Evento"));
    QVERIFY(f.Evento->isChecked());
    QVERIFY(f.MaskEdit1->isVisible());
    QCOMPARE(f.pickList(), (QStringList{"Neri Riserva", "Rossi Mario", "Verdi Anna"}));
    QCOMPARE(f.table()->rowCount(), 0);

    // MaskEdit2 and MaskEdit5 are the first and last day, MaskEdit1 and MaskEdit3 the start and
    // end times, Edit1 the place, Edit2 the description and MaskEdit4 the minimum, as the stored
    // row checked below shows.
    f.MaskEdit2->setText(QStringLiteral("05/06/2031"));
    f.MaskEdit5->setText(QStringLiteral("07/06/2031"));
    f.MaskEdit1->setText(QStringLiteral("08:30"));
    f.MaskEdit3->setText(QStringLiteral("18:00"));
    f.Edit1->setText(QStringLiteral("Stadio O'Neill"));
    f.Edit2->setText(QStringLiteral("Assistenza partita"));
    f.MaskEdit4->setText(QStringLiteral("12"));
    f.Memo1->setPlainText(QStringLiteral("Divisa estiva\nPresentarsi in sede"));

    // Insert on the grid starts a row from the event's times and first day.
    f.DBGrid1->setFocus();
    QTest::keyClick(f.DBGrid1, Qt::Key_Insert);
    QCOMPARE(f.table()->rowCount(), 1);
    QCOMPARE(f.table()->text(0, QStringLiteral("ORAI")), QStringLiteral("08:30"));
    QCOMPARE(f.table()->text(0, QStringLiteral("ORAF")), QStringLiteral("18:00"));
    QCOMPARE(f.table()->text(0, QStringLiteral("DATA")), QStringLiteral("05/06/2031"));
    // The name has spaces around it, yet the row is stored with anna's key, so the name is matched
    // trimmed. Column 0 is the name, 1 the day and 3 the end time.
    QVERIFY(edit(f, 0, 0, QStringLiteral(" Verdi Anna ")));
    QVERIFY(edit(f, 0, 3, QStringLiteral("14:00")));
    // Down on the last row adds the next one.
    QTest::keyClick(f.DBGrid1, Qt::Key_Down);
    QCOMPARE(f.table()->rowCount(), 2);
    QVERIFY(edit(f, 1, 0, QStringLiteral("Rossi Mario")));
    // This row gets its own day, which it keeps when stored, instead of the first day.
    QVERIFY(edit(f, 1, 1, QStringLiteral("06/06/2031")));
    // The third row's name matches nobody, so it is stored with volunteer key 0.
    f.Tb1NewRecord();
    QVERIFY(edit(f, 2, 0, QStringLiteral("Nessuno Noto")));

    vlmtest::Answerer a;
    // Button3 is "Salva": it stores the event and its rows without any message.
    f.Button3->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("Eventi")), 1);
    const qint64 id = TestDb::scalar(QStringLiteral("select ID from Eventi")).toLongLong();
    QCOMPARE(f.id(), id);
    // The empty field after SI shows that MISSIONE is stored as an empty string, not NULL, since
    // concat_ws would skip a NULL. The apostrophe and the note's line break come back unchanged.
    QCOMPARE(TestDb::scalar(QStringLiteral("select concat_ws('|',EVENTO,MISSIONE,DATA,DATAF,LUOGO,DESCRIZIONE,ORAI,ORAF,"
                                           "MINIMO,NOTE) from Eventi"))
                 .toString(),
             QStringLiteral("SI||2031-06-05|2031-06-07|Stadio O'Neill|Assistenza partita|08:30|18:00|12|"
                            "Divisa estiva\nPresentarsi in sede"));
    // Only the first row's end was edited to 14:00; the other rows keep the event's 18:00, and the
    // unnamed row takes the first day.
    QCOMPARE(storedParticipants(id), (QStringList{QStringLiteral("%1|08:30|14:00|2031-06-05").arg(anna),
                                                  QStringLiteral("%1|08:30|18:00|2031-06-06").arg(mario),
                                                  QStringLiteral("0|08:30|18:00|2031-06-05")}));
    // Reloaded from the tables: the unknown name shows empty; every row has its key now.
    QCOMPARE(column(f.table(), QStringLiteral("VOLONTARIO")).size(), 3);
    QVERIFY(column(f.table(), QStringLiteral("VOLONTARIO")).contains(QString()));
    QVERIFY(!column(f.table(), QStringLiteral("ID")).contains(QStringLiteral("0")));

    // A second "Salva" changes the same rows: a mission now, without times.
    f.Missione->click();
    QVERIFY(!f.MaskEdit1->isVisible() && !f.Label3->isVisible() && !f.Label4->isVisible());
    // With the start cleared, ORAI is stored empty; with the minimum cleared, MINIMO is stored as
    // 0. Hence "|SI||18:00|0": EVENTO empty, MISSIONE SI, no start, end kept.
    f.MaskEdit1->setText(QString());
    f.MaskEdit4->setText(QString());
    // The rows were reloaded after the first save, so mario's row is found by name and not by
    // position.
    const int rMario = column(f.table(), QStringLiteral("VOLONTARIO")).indexOf(QStringLiteral("Rossi Mario"));
    QVERIFY(edit(f, rMario, 3, QStringLiteral("20:00")));
    f.Button3->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("Eventi")), 1);
    // Still three participant rows: the second save updates the stored rows instead of adding new
    // ones.
    QCOMPARE(TestDb::count(QStringLiteral("Eve_Vol")), 3);
    QCOMPARE(TestDb::scalar(QStringLiteral("select concat_ws('|',EVENTO,MISSIONE,ORAI,ORAF,MINIMO) from Eventi")).toString(),
             QStringLiteral("|SI||18:00|0"));
    // The participant keeps its own start of 08:30 even though the event's start was cleared.
    QCOMPARE(storedParticipants(id).value(1), QStringLiteral("%1|08:30|20:00|2031-06-06").arg(mario));
}

// When neither flag is 'SI', neither radio button is checked and the times stay visible, as for an
// event.
void TstEventi::loadEventKinds_data()
{
    QTest::addColumn<QString>("evento");
    QTest::addColumn<QString>("missione");
    QTest::addColumn<bool>("eventoChosen");
    QTest::addColumn<bool>("missioneChosen");
    QTest::addColumn<bool>("timesShown");
    QTest::newRow("event") << "SI" << "" << true << false << true;
    QTest::newRow("mission") << "" << "SI" << false << true << false;
    QTest::newRow("neither") << "" << "" << false << false << true;
}

void TstEventi::loadEventKinds()
{
    QFETCH(QString, evento);
    QFETCH(QString, missione);
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    const qint64 anna = TestDb::addPerson(QStringLiteral("Verdi Anna"));
    TestDb::exec(QStringLiteral("insert into Eventi(EVENTO,MISSIONE,DATA,DATAF,LUOGO,DESCRIZIONE,ORAI,ORAF,MINIMO,NOTE) "
                                "values('%1','%2','2030-02-01','2030-02-03','Rifugio','Campo base','07:15','19:45',5,'a\nb')")
                     .arg(evento, missione));
    const qint64 id = TestDb::scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
    addParticipant(id, mario, QStringLiteral("10:00"), QStringLiteral("12:00"));
    addParticipant(id, anna, QStringLiteral("07:00"), QStringLiteral("09:00"));
    // This row belongs to key id+1, which no event in this test has; it must not appear in the
    // window.
    addParticipant(id + 1, anna, QStringLiteral("06:00"), QStringLiteral("09:00"));  // another event's

    TFoEvento f(id);
    f.show();
    QFETCH(bool, eventoChosen);
    QFETCH(bool, missioneChosen);
    QFETCH(bool, timesShown);
    QCOMPARE(f.Evento->isChecked(), eventoChosen);
    QCOMPARE(f.Missione->isChecked(), missioneChosen);
    QCOMPARE(f.MaskEdit1->isVisible(), timesShown);
    QCOMPARE(f.MaskEdit3->isVisible(), timesShown);
    QCOMPARE(f.MaskEdit2->text(), QStringLiteral("01/02/2030"));
    QCOMPARE(f.MaskEdit5->text(), QStringLiteral("03/02/2030"));
    QCOMPARE(f.MaskEdit1->text(), QStringLiteral("07:15"));
    QCOMPARE(f.MaskEdit3->text(), QStringLiteral("19:45"));
    // Compared trimmed, because the field's text may not match "5" exactly.
    QCOMPARE(f.MaskEdit4->text().trimmed(), QStringLiteral("5"));
    QCOMPARE(f.Edit1->text(), QStringLiteral("Rifugio"));
    QCOMPARE(f.Edit2->text(), QStringLiteral("Campo base"));
    QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("a\nb"));
    // Participants by start time, with their own day and times.
    QCOMPARE(column(f.table(), QStringLiteral("VOLONTARIO")), (QStringList{"Verdi Anna", "Rossi Mario"}));
    QCOMPARE(column(f.table(), QStringLiteral("IDOP")), (QStringList{QString::number(anna), QString::number(mario)}));
    // Column 1 is the participant's own day, today here because addParticipant defaults to offset
    // 0, and column 2 is the start.
    QCOMPARE(f.DBGrid1->model()->index(1, 1).data().toString(), ddmmyyyy(0));
    QCOMPARE(f.DBGrid1->model()->index(1, 2).data().toString(), QStringLiteral("10:00"));
}

void TstEventi::saveRejectsBadDates_data()
{
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::newRow("no first day") << "" << "02/02/2030";
    QTest::newRow("no last day") << "01/02/2030" << "";
    // 31 in a 28-day month is no date, so the first day is invalid even though the field is
    // filled.
    QTest::newRow("not a day") << "31/02/2030" << "02/02/2030";
}

// A valid first day is set before the row is added, so the row is created without the no-first-day
// error. The day is then replaced by the case's value. Saving must then show exactly one critical
// box, store nothing, leave the key at 0 and keep the typed row.
void TstEventi::saveRejectsBadDates()
{
    QFETCH(QString, dal);
    QFETCH(QString, al);
    TestDb::addPerson(QStringLiteral("Rossi Mario"));
    TFoEvento f(0);
    f.show();
    f.MaskEdit2->setText(QStringLiteral("01/02/2030"));
    f.Tb1NewRecord();
    QVERIFY(edit(f, 0, 0, QStringLiteral("Rossi Mario")));
    f.MaskEdit2->setText(dal);
    f.MaskEdit5->setText(al);
    f.Edit2->setText(QStringLiteral("Non salvato"));
    vlmtest::Answerer a;
    f.Button3->click();
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QCOMPARE(TestDb::count(QStringLiteral("Eventi")), 0);
    QCOMPARE(TestDb::count(QStringLiteral("Eve_Vol")), 0);
    QCOMPARE(f.id(), 0);
    QCOMPARE(f.table()->rowCount(), 1);  // the window keeps what was typed
}

// Insert without a first day shows a critical box but still adds a row with the event's times and
// no valid day.
void TstEventi::newRowWithoutFirstDay()
{
    TFoEvento f(0);
    f.show();
    f.MaskEdit1->setText(QStringLiteral("09:00"));
    f.MaskEdit3->setText(QStringLiteral("11:30"));
    vlmtest::Answerer a;
    f.DBGrid1->setFocus();
    QTest::keyClick(f.DBGrid1, Qt::Key_Insert);
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QCOMPARE(f.table()->rowCount(), 1);
    QCOMPARE(f.table()->text(0, QStringLiteral("ORAI")), QStringLiteral("09:00"));
    QCOMPARE(f.table()->text(0, QStringLiteral("ORAF")), QStringLiteral("11:30"));
    QVERIFY(!f.table()->value(0, QStringLiteral("DATA")).toDate().isValid());

    // A day typed into the grid that is not a date is refused; the cell keeps its value.
    a.clear();
    // The 32nd of a month is refused: setData returns false and one more message is shown.
    QVERIFY(!edit(f, 0, 1, QStringLiteral("32/01/2030")));
    QCOMPARE(a.messages().size(), 1);
    QVERIFY(!f.table()->value(0, QStringLiteral("DATA")).toDate().isValid());
    QVERIFY(edit(f, 0, 1, QStringLiteral("15/03/2030")));

    // Stored with the typed day; a row still without a day is stored without one.
    QTest::keyClick(f.DBGrid1, Qt::Key_Down);  // again no first day: error, row kept
    // The second message comes from the Down key, which adds a row while the first day is still
    // empty.
    QCOMPARE(a.messages().size(), 2);
    QCOMPARE(f.table()->rowCount(), 2);
    // The first day is set only now. The rows keep their own days: the first its typed day, the
    // second none, stored as "-". Neither row has a name, so both get volunteer key 0.
    f.MaskEdit2->setText(QStringLiteral("14/03/2030"));
    f.MaskEdit5->setText(QStringLiteral("15/03/2030"));
    f.Button3->click();
    QCOMPARE(storedParticipants(f.id()),
             (QStringList{QStringLiteral("0|09:00|11:30|2030-03-15"), QStringLiteral("0|09:00|11:30|-")}));
}

void TstEventi::copyAndDeleteParticipant()
{
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    const qint64 anna = TestDb::addPerson(QStringLiteral("Verdi Anna"));
    const qint64 id = addEvent(5, QStringLiteral("Sagra"), QStringLiteral("Borgo"));
    addParticipant(id, mario, QStringLiteral("08:00"), QStringLiteral("10:00"));
    const qint64 pAnna = addParticipant(id, anna, QStringLiteral("09:00"), QStringLiteral("11:00"));

    // The Answerer is created outside the window's scope, so it also catches anything raised while
    // the window closes; the check at the end expects nothing.
    vlmtest::Answerer a;
    {
        TFoEvento f(id);
        f.show();
        // Delete Anna's row; an unsaved row goes with the reload.
        f.Tb1NewRecord();
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
        f.Button1->click();
        QCOMPARE(TestDb::count(QStringLiteral("Eve_Vol"), QStringLiteral("ID=%1").arg(pAnna)), 0);
        QCOMPARE(column(f.table(), QStringLiteral("VOLONTARIO")), QStringList{QStringLiteral("Rossi Mario")});

        // A copy: new key, no first day, no participants; everything else kept.
        f.Button2->click();
        QCOMPARE(f.id(), 0);
        QVERIFY(f.MaskEdit2->isMaskEmpty());
        QCOMPARE(f.table()->rowCount(), 0);
        QCOMPARE(f.Edit2->text(), QStringLiteral("Sagra"));
        // The copy needs a first day before it can be stored. Saving gives it a larger key and
        // keeps the original's place, description, times and minimum of 4, as checked below.
        f.MaskEdit2->setText(ddmmyyyy(12));
        f.Button3->click();
        QVERIFY(f.id() > id);
        QCOMPARE(f.table()->rowCount(), 0);
    }
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::count(QStringLiteral("Eventi")), 2);
    QCOMPARE(TestDb::scalar(QStringLiteral("select concat_ws('|',DATA,LUOGO,DESCRIZIONE,ORAI,ORAF,MINIMO) from Eventi "
                                           "where ID<>%1")
                                .arg(id))
                 .toString(),
             QStringLiteral("%1|Borgo|Sagra|08:00|12:00|4").arg(sqlDay(12)));
    // The original keeps only mario's row, with today's day.
    QCOMPARE(storedParticipants(id), QStringList{QStringLiteral("%1|08:00|10:00|%2").arg(mario).arg(sqlDay(0))});
}

void TstEventi::escapeAsksForTypedParticipants_data()
{
    // In the answer column, 0 means no answer is queued.
    QTest::addColumn<QString>("typed");   // the name typed into a new participant row, none: untouched
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QStringList>("stored");
    const QString anna = QStringLiteral("Verdi Anna");
    QTest::newRow("untouched: closes without asking") << QString() << 0 << false << false << QStringList{"Rossi Mario"};
    QTest::newRow("typed, Sì: stored and closed") << anna << int(QMessageBox::Yes) << true << false
                                                 << QStringList{"Rossi Mario", anna};
    QTest::newRow("typed, No: dropped and closed") << anna << int(QMessageBox::No) << true << false
                                                  << QStringList{"Rossi Mario"};
    QTest::newRow("typed, Annulla: kept open") << anna << int(QMessageBox::Cancel) << true << true
                                              << QStringList{"Rossi Mario"};
}

void TstEventi::escapeAsksForTypedParticipants()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, open);
    QFETCH(QStringList, stored);
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    TestDb::addPerson(QStringLiteral("Verdi Anna"));
    const qint64 id = addEvent(3, QStringLiteral("Fiera"));
    // The participant's day matches the event's day, three days ahead.
    addParticipant(id, mario, QStringLiteral("08:00"), QStringLiteral("12:00"), 3);

    TFoEvento f(id);
    f.show();
    // The test waits until the window is exposed so the key presses below reach it.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Only the grid changes: a row added and a name typed into it.
    if (!typed.isEmpty()) {
        f.DBGrid1->setFocus();
        QTest::keyClick(f.DBGrid1, Qt::Key_Insert);
        QVERIFY(edit(f, 1, 0, typed));
    }
    vlmtest::Answerer a;
    // An answer is queued only for the typed cases: Yes stores the typed row, No drops it, and
    // Cancel keeps the window open.
    if (answer) a.answer(QMessageBox::StandardButton(answer));
    QTest::keyClick(&f, Qt::Key_Escape);
    // The save question is asked exactly once when a row was typed, and never otherwise.
    QCOMPARE(a.texts(), asked ? QStringList{TFoEvento::saveQuestion()} : QStringList());
    QCOMPARE(f.isVisible(), open);
    QStringList nomi;
    const int n = TestDb::count(QStringLiteral("Eve_Vol"), QStringLiteral("ID_EV=%1").arg(id));
    // Names are read in insertion order through the join with volontari, so the new row comes
    // last.
    for (int i = 0; i < n; ++i)
        nomi << TestDb::scalar(QStringLiteral("select nome from Eve_Vol join volontari on volontari.ID=ID_VOL "
                                              "where ID_EV=%1 order by Eve_Vol.ID limit %2,1").arg(id).arg(i)).toString();
    QCOMPARE(nomi, stored);
    if (open) QCOMPARE(f.table()->rowCount(), 2);  // nothing typed is lost
}

void TstEventi::assignmentMails()
{
    // The CALENDARIO value becomes the base of the calendar link, as the expected link below
    // shows.
    TestDb::exec(QStringLiteral("update Dati set VALORE='https://cal.example.org/calendar/event' where NOME='CALENDARIO'"));
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"), QStringLiteral("Mail"), QStringLiteral("'mario@x.it'"));
    // anna's address has spaces around it; the recipient checked below is trimmed.
    const qint64 anna = TestDb::addPerson(QStringLiteral("Verdi Anna"), QStringLiteral("Mail"), QStringLiteral("' anna@x.it '"));
    // An empty address gets no mail.
    const qint64 nomail = TestDb::addPerson(QStringLiteral("Senza Mail"), QStringLiteral("Mail"), QStringLiteral("''"));
    // This person is only typed into an unsaved row, so no mail is sent to them.
    TestDb::addPerson(QStringLiteral("Nuovo Nino"), QStringLiteral("Mail"), QStringLiteral("'nino@x.it'"));
    const qint64 id = addEvent(7, QStringLiteral("x"));
    addParticipant(id, anna, QStringLiteral("07:30"), QStringLiteral("09:00"), 9);  // own day: not used by the mail
    addParticipant(id, nomail, QStringLiteral("08:00"), QStringLiteral("10:00"));
    addParticipant(id, mario, QStringLiteral("14:00"), QStringLiteral("18:15"));

    vlmtest::MailCapture mails;
    vlmtest::Answerer a;
    TFoEvento f(id);
    f.show();
    // The first day is changed only in the window. The mails use this unsaved day, and nothing
    // gets stored (checked further down).
    f.MaskEdit2->setText(QStringLiteral("05/06/2031"));
    // The spaces and the %, #, + and & characters test the link's encoding: % becomes %25, # %23,
    // + %2B, & %26, space %20 and a line break %0A. In the link's text the description is trimmed
    // after "servizio ", but in the body it keeps its spaces.
    f.Edit2->setText(QStringLiteral(" Gara 100% #3 + premi "));
    f.Edit1->setText(QStringLiteral("Piazza Duomo & Loggia"));
    f.Memo1->setPlainText(QStringLiteral("Divisa estiva\nPortare acqua"));
    // Added since the load: no volunteer key yet, so no mail.
    f.Tb1NewRecord();
    QVERIFY(edit(f, 3, 0, QStringLiteral("Nuovo Nino")));

    // Button4 sends the assignment mails.
    f.Button4->click();
    QVERIFY(a.messages().isEmpty());
    const QList<vlmtest::CapturedMail> got = mails.waitFor(2);
    QCOMPARE(got.size(), 2);
    // Checked again after waitFor, so that a third mail arriving later would be caught.
    QCOMPARE(mails.mails(500).size(), 2);  // nobody else: not the one without a mail, not the new row
    QStringList to;
    for (const auto &m : got) to << m.recipients();
    to.sort();
    QCOMPARE(to, (QStringList{"anna@x.it", "mario@x.it"}));

    const vlmtest::CapturedMail &an = got[0].recipients().contains(QStringLiteral("anna@x.it")) ? got[0] : got[1];
    // The subject ends with a space, and no Bcc header is set.
    QCOMPARE(an.header(QStringLiteral("Subject")), QStringLiteral("Assegnazione Servizio "));
    QCOMPARE(an.header(QStringLiteral("Bcc")), QString());
    const QString link = QStringLiteral(
        "https://cal.example.org/calendar/event?action=TEMPLATE&dates=20310605T073000%2F20310605T090000"
        "&text=servizio%20Gara%20100%25%20%233%20%2B%20premi&location=Piazza%20Duomo%20%26%20Loggia"
        "&details=%20Divisa%20estiva%0APortare%20acqua%20");
    // The time line uses the participant's start and end with the window's first day, not the
    // participant's own day. The note lines sit between lines holding one space, and the link's
    // details wrap the notes in a space on each side.
    QCOMPARE(an.body(), (QStringList{
                            "Gentile Volontario con la presente ti comunico che ti e' stato assegnato il servizio  Gara 100% #3 + premi ",
                            "che si svolgerà presso Piazza Duomo & Loggia",
                            "Il servizio inizia il giorno 05/06/2031 Alle ore 07:30 e termina alle ore 09:00",
                            " ",
                            "Divisa estiva",
                            "Portare acqua",
                            " ",
                            "Se vuoi inserire l'appuntamento nel tuo calendario clicca sul link qui sotto",
                            " ",
                            link}));
    // The other captured mail is mario's, found by comparing addresses.
    const vlmtest::CapturedMail &ma = &an == &got[0] ? got[1] : got[0];
    QCOMPARE(ma.body().value(2), QStringLiteral("Il servizio inizia il giorno 05/06/2031 Alle ore 14:00 e termina alle ore 18:15"));
    // mario's 14:00 to 18:15 become T140000 and T181500 on the same day.
    QVERIFY(ma.body().last().contains(QStringLiteral("dates=20310605T140000%2F20310605T181500&")));

    // Without notes the body has no note lines; nothing was stored by the mails.
    mails.clear();
    f.Memo1->clear();
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
    // Row 0 is anna's, since her 07:30 start is the earliest.
    f.Button1->click();  // Anna's row goes
    f.Button4->click();
    const QList<vlmtest::CapturedMail> again = mails.waitFor(1);
    QCOMPARE(again.size(), 1);
    QCOMPARE(again[0].recipients(), QStringList{QStringLiteral("mario@x.it")});
    // Eight lines: without notes only the two note lines go, so the single-space lines at 3 and 4
    // follow each other, and the details become just the two spaces.
    QCOMPARE(again[0].body().size(), 8);
    QCOMPARE(again[0].body().value(4), QStringLiteral(" "));
    QVERIFY(again[0].body().last().endsWith(QStringLiteral("&details=%20%20")));
    // Sending mails stored nothing with the typed first day.
    QCOMPARE(TestDb::count(QStringLiteral("Eventi"), QStringLiteral("DATA='2031-06-05'")), 0);

    // No first day: the error box, and no mail at all.
    mails.clear();
    // With the first day cleared, Button4 shows a critical box and sends nothing.
    f.MaskEdit2->setText(QString());
    f.Button4->click();
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QCOMPARE(mails.mails(500).size(), 0);
}

void TstEventi::calendarLinkTimes_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("dates");
    QTest::newRow("same day") << "08:05" << "09:10" << "20310605T080500%2F20310605T091000";
    // An end earlier than the start moves to the next day: 22:00 to 02:30 gives T220000 on the
    // first day and T023000 on the day after.
    QTest::newRow("past midnight") << "22:00" << "02:30" << "20310605T220000%2F20310606T023000";
    // With no times the dates are day-only, from the first day to the next.
    QTest::newRow("no times") << "" << "" << "20310605%2F20310606";
    // An equal end stays on the same day, so only a strictly earlier end moves forward.
    QTest::newRow("start is end") << "12:00" << "12:00" << "20310605T120000%2F20310605T120000";
}

// CALENDARIO is not changed here, so the link starts with the base the expected string shows. The
// notes are cleared, so the details are two spaces, and the place is addEvent's default.
void TstEventi::calendarLinkTimes()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, dates);
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"), QStringLiteral("Mail"), QStringLiteral("'mario@x.it'"));
    const qint64 id = addEvent(7, QStringLiteral("Notte bianca"));
    addParticipant(id, mario, from, to);
    vlmtest::MailCapture mails;
    TFoEvento f(id);
    f.show();
    f.MaskEdit2->setText(QStringLiteral("05/06/2031"));
    f.Memo1->clear();
    f.Button4->click();
    const QList<vlmtest::CapturedMail> got = mails.waitFor(1);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].body().last(),
             QStringLiteral("https://calendar.google.com/calendar/event?action=TEMPLATE&dates=%1"
                            "&text=servizio%20Notte%20bianca&location=Piazza%20Grande&details=%20%20")
                 .arg(dates));
}

void TstEventi::mainWindowEntry()
{
    // This person logs in through the workstation user set below; userId() > 0 shows that the
    // login worked.
    TestDb::addPerson(QStringLiteral("Desk Dora"), QStringLiteral("Utente,Password,LivelloS"), QStringLiteral("'dora','pw',6"));
    const qint64 mario = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    addEvent(2, QStringLiteral("Fiera"));
    vlmtest::setWorkstationUser("dora");
    TFormMain main;
    QVERIFY(main.userId() > 0);
    // The spy records each entry the main window opens, with the entry's name as its first
    // argument.
    QSignalSpy opened(&main, &TFormMain::entryOpened);

    QString caption;
    QStringList first, last;
    bool listHidden = false;
    vlmtest::Answerer a;
    // Both handlers are set up before the click. Each runs once, after its window is shown, and
    // closes the window itself so that the click can return.
    onShown(a, QStringLiteral("TFoEleEve"), [&](QWidget *w) {
        auto *l = static_cast<TFoEleEve *>(w);
        caption = l->windowTitle();
        first = column(l->table(), QStringLiteral("DESCRIZ"));
        // "Nuova" opens the event window; when it closes, the list is read again and the new
        // event, one day ahead, comes before Fiera, two days ahead.
        l->Button1->click();  // "Nuova": the event window, then the list again
        last = column(l->table(), QStringLiteral("DESCRIZ"));
        l->reject();
    });
    onShown(a, QStringLiteral("TFoEvento"), [&](QWidget *w) {
        auto *f = static_cast<TFoEvento *>(w);
        // The event window's parent is the list, and the list is hidden while it is open.
        listHidden = !f->parentWidget()->isVisible();
        f->MaskEdit2->setText(ddmmyyyy(1));
        f->MaskEdit5->setText(ddmmyyyy(1));
        f->Edit2->setText(QStringLiteral("Corsa campestre"));
        f->Tb1NewRecord();
        // The single participant is stored by the Salva click below, which the count at the end
        // checks.
        edit(*f, 0, 0, QStringLiteral("Rossi Mario"));
        f->Button3->click();
        static_cast<QDialog *>(f)->reject();
    });
    main.BtnEventi->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0][0].toString(), QStringLiteral("TFoEleEve"));
    QCOMPARE(caption, QStringLiteral("Elenco Eventi"));
    QVERIFY(listHidden);
    QCOMPARE(first, QStringList{QStringLiteral("Fiera")});
    QCOMPARE(last, (QStringList{"Corsa campestre", "Fiera"}));
    QCOMPARE(TestDb::count(QStringLiteral("Eve_Vol"), QStringLiteral("ID_VOL=%1").arg(mario)), 1);
    // Once the entry has closed, no connection named "DB" stays open.
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

QTEST_MAIN(TstEventi)
#include "tst_eventi.moc"
