// Notices and documents: the news board, the document register, the mail window, the
// statistics window and the main-window entries that open them.
#include "app/TFormMain.h"
#include "notices/TFoMail.h"
#include "notices/TFoNotizie.h"
#include "notices/TFoProt.h"
#include "notices/TFoStat.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/MaskEdit.h"
#include "support/Answerer.h"
#include "support/Drivers.h"
#include "support/FileMode.h"
#include "support/MailCapture.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include <QComboBox>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vlm;
using vlmtest::Answerer;
using vlmtest::MailCapture;
using vlmtest::TestDb;
using vlmtest::pickFile;

namespace {

// Clicks the centre of the row's first cell. With twice, a plain click comes first and then a
// double click, so the selection handler runs before the double-click handler. The row must lie
// inside the viewport, or the centre falls outside the grid.
void clickRow(DBGrid *g, int row, bool twice = false)
{
    const QRect r = g->visualRect(g->model()->index(row, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    if (twice) QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// Reads the shown text of every model row in one column, so dates come out formatted as the grid
// shows them (dd/MM/yyyy) and not as the database stores them.
QStringList column(DBGrid *g, int col)
{
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->index(r, col).data().toString();
    return out;
}

// A file that cannot be opened gives the bytes "<missing>" rather than an empty array, so
// comparing it with expected content fails with a readable value.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// QVERIFY inside a helper only returns from the helper: a failed open marks the test failed, but
// the calling test goes on to its next line.
void writeFile(const QString &path, const QByteArray &b)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

}  // namespace

// Every slot runs on a database reset by init(), so the IDs and rows each test inserts are the
// only ones present. Windows are built on the stack and destroyed when the slot ends.
class TstNotices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    // Runs before every test function, not once, so no test sees rows left by another.
    void init() { TestDb::reset(); }
    // Runs once, after the last test function.
    void cleanupTestCase() { TestDb::dropProgram(); }

    void newsListAndClick();
    void savedNoticeStaysCurrent();
    void newThenSaveTwiceAddsTwo();
    void deletedNoticeStaysCurrent();
    void badDateSavesNothing();
    void escapeAsksForTypedNotice();

    void attachAndExtractKeepBytes();
    void attachReplacesAndCutsName();
    void attachWithEmptyListOrCancelled();
    void extractionErrors();

    void mailWindowSends();
    void statisticsWindowControls();

    void mainWindowEntries();
    void registerLivesWithMainWindow();
};

// ---------------------------------------------------------------- news board

void TstNotices::newsListAndClick()
{
    // The IDs are out of order and two notices share a date, so the grid's order (date first, then
    // ID) can be told apart from insertion order. The notice with a newline checks that multi-line
    // text reaches the memo unchanged.
    TestDb::exec("insert into Notizie(ID,Data,Notizia) values (5,'2026-03-02','terza'),(3,'2026-03-02','seconda'),"
                 "(9,'2026-01-10','prima\nsu due righe')");
    TFoNotizie w;
    w.show();
    // Captions are compared literally, including the trailing space in "Salva ".
    QCOMPARE(w.windowTitle(), QStringLiteral("Notizie"));
    QCOMPARE(w.Button1->text(), QStringLiteral("Del"));
    QCOMPARE(w.Button2->text(), QStringLiteral("New"));
    QCOMPARE(w.Button3->text(), QStringLiteral("Salva "));
    // By date, then by ID within a date.
    QCOMPARE(column(w.DBGrid1, 0), (QStringList{"10/01/2026", "02/03/2026", "02/03/2026"}));
    QCOMPARE(column(w.DBGrid1, 1), (QStringList{"9", "3", "5"}));
    // Before any click, the memo is empty, the date box shows only its mask and currentId() is 0,
    // meaning no notice is current.
    QCOMPARE(w.Memo1->toPlainText(), QString());
    QCOMPARE(w.MaskEdit1->text(), QStringLiteral("  /  /    "));
    QCOMPARE(w.currentId(), 0);

    // Row 0 is ID 9 (the January notice); the click loads its text and date into the boxes and
    // makes it current.
    clickRow(w.DBGrid1, 0);
    QCOMPARE(w.currentId(), 9);
    QCOMPARE(w.Memo1->toPlainText(), QStringLiteral("prima\nsu due righe"));
    QCOMPARE(w.MaskEdit1->text(), QStringLiteral("10/01/2026"));
    // Row 2 is ID 5, the larger ID of the two notices dated 02/03/2026.
    clickRow(w.DBGrid1, 2);
    QCOMPARE(w.currentId(), 5);
    QCOMPARE(w.Memo1->toPlainText(), QStringLiteral("terza"));
}

// Escape with edited text asks the save question once. A Yes answer updates the current notice (ID
// 2) in place, and the window closes.
void TstNotices::escapeAsksForTypedNotice()
{
    TestDb::exec("insert into Notizie(ID,Data,Notizia) values (1,'2026-01-01','uno'),(2,'2026-01-02','due')");
    TFoNotizie w;
    w.show();
    // The window must be exposed before the Escape key click can reach it.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A notice shown by a click, or a blank one after "New", is nothing typed yet.
    clickRow(w.DBGrid1, 1);
    // a records every message box shown and its text, and answers with what was queued before the
    // box appears.
    Answerer a;
    QVERIFY(!w.isModified());
    // Neither a click that only shows a notice nor "New" counts as a modification.
    w.Button2->click();
    QVERIFY(!w.isModified());
    // ID 2 is made current again before its text is edited, so the save lands on that row.
    clickRow(w.DBGrid1, 1);
    w.Memo1->setPlainText(QStringLiteral("due, corretta"));
    // The answer is queued before Escape, because the question is asked from inside the key
    // handler.
    a.answer(QMessageBox::Yes);
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(a.texts(), QStringList{TFoNotizie::saveQuestion()});
    QVERIFY(!w.isVisible());
    QCOMPARE(TestDb::scalar("select Notizia from Notizie where ID=2").toString(), QStringLiteral("due, corretta"));
    // Still two rows: the save was an update, not an insert.
    QCOMPARE(TestDb::count("Notizie"), 2);
}

// Saving over the current notice writes both its text and its date, then empties the boxes but
// keeps the notice current. A second Save therefore overwrites the same row again instead of
// adding one.
void TstNotices::savedNoticeStaysCurrent()
{
    TestDb::exec("insert into Notizie(ID,Data,Notizia) values (1,'2026-01-01','uno'),(2,'2026-01-02','due')");
    TFoNotizie w;
    w.show();
    clickRow(w.DBGrid1, 1);
    w.Memo1->setPlainText(QStringLiteral("due, corretta"));
    // Typed as dd/MM/yyyy, it is stored as the date 2026-02-05.
    w.MaskEdit1->setText(QStringLiteral("05/02/2026"));
    w.Button3->click();
    QCOMPARE(TestDb::scalar("select Notizia from Notizie where ID=2").toString(), QStringLiteral("due, corretta"));
    QCOMPARE(TestDb::scalar("select Data from Notizie where ID=2").toDate(), QDate(2026, 2, 5));
    // The boxes are emptied, the notice stays current.
    QCOMPARE(w.Memo1->toPlainText(), QString());
    QCOMPARE(w.MaskEdit1->text(), QStringLiteral("  /  /    "));
    QCOMPARE(w.currentId(), 2);

    // No click in between: currentId() is still 2 from the first save.
    w.Memo1->setPlainText(QStringLiteral("sostituita"));
    w.MaskEdit1->setText(QStringLiteral("06/02/2026"));
    w.Button3->click();
    // Still two rows, and ID 1 keeps its text, so only the current row was touched.
    QCOMPARE(TestDb::count("Notizie"), 2);
    QCOMPARE(TestDb::scalar("select Notizia from Notizie where ID=2").toString(), QStringLiteral("sostituita"));
    QCOMPARE(TestDb::scalar("select Notizia from Notizie where ID=1").toString(), QStringLiteral("uno"));
}

// With no current notice, each Save inserts. "New" fills in today's date and leaves currentId() at
// 0, and an insert does not make the new row current either, so two saves add two rows.
void TstNotices::newThenSaveTwiceAddsTwo()
{
    TFoNotizie w;
    w.show();
    QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
    w.Button2->click();
    // "New" writes today's date in the same dd/MM/yyyy form the mask edit shows.
    QCOMPARE(w.MaskEdit1->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(w.currentId(), 0);
    w.Memo1->setPlainText(QStringLiteral("Assemblea dei soci venerdì alle 21"));
    w.Button3->click();
    QCOMPARE(TestDb::count("Notizie"), 1);
    QCOMPARE(TestDb::scalar("select Data from Notizie").toDate(), QDate::currentDate());
    QCOMPARE(w.currentId(), 0);
    // The grid is rebuilt after the insert and now lists the new row.
    QCOMPARE(w.DBGrid1->model()->rowCount(), 1);

    w.Memo1->setPlainText(QStringLiteral("altra"));
    w.MaskEdit1->setText(QStringLiteral("01/01/2027"));
    w.Button3->click();
    QCOMPARE(TestDb::count("Notizie"), 2);  // still no current notice: added again
}

// "Del" removes the current notice without asking. currentId() still names the deleted ID
// afterwards, so a following Save updates no row and inserts nothing.
void TstNotices::deletedNoticeStaysCurrent()
{
    TestDb::exec("insert into Notizie(ID,Data,Notizia) values (1,'2026-01-01','uno'),(2,'2026-01-02','due')");
    // The Answerer exists before the window, so any box shown during the test would appear in
    // messages(); the final check proves none was shown.
    Answerer a;
    TFoNotizie w;
    w.show();
    // Nothing clicked yet: "Del" deletes nothing and rebuilds the list.
    w.Button1->click();
    QCOMPARE(TestDb::count("Notizie"), 2);
    QCOMPARE(w.DBGrid1->model()->rowCount(), 2);

    // Row 0 is ID 1, whose date 01/01/2026 sorts before ID 2's.
    clickRow(w.DBGrid1, 0);
    w.Button1->click();  // no question asked
    QCOMPARE(TestDb::count("Notizie"), 1);
    QCOMPARE(TestDb::count("Notizie", "ID=1"), 0);
    QCOMPARE(column(w.DBGrid1, 1), QStringList{"2"});
    // The deleted ID stays current.
    QCOMPARE(w.currentId(), 1);

    // Saving now changes no row.
    w.Memo1->setPlainText(QStringLiteral("fantasma"));
    w.MaskEdit1->setText(QStringLiteral("03/03/2026"));
    w.Button3->click();
    // One row, still holding "due": the save neither updated an existing row nor added a new one.
    QCOMPARE(TestDb::count("Notizie"), 1);
    QCOMPARE(TestDb::scalar("select Notizia from Notizie").toString(), QStringLiteral("due"));
    QVERIFY(a.messages().isEmpty());
}

// A date the conversion refuses shows one Critical box per Save and stops the handler before
// anything is written. That is why the memo keeps its text.
void TstNotices::badDateSavesNothing()
{
    Answerer a;
    TFoNotizie w;
    w.show();
    w.Button2->click();
    w.MaskEdit1->setText(QString());
    w.Memo1->setPlainText(QStringLiteral("senza data"));
    w.Button3->click();
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    QCOMPARE(TestDb::count("Notizie"), 0);
    QCOMPARE(w.Memo1->toPlainText(), QStringLiteral("senza data"));  // the handler stopped there

    // An impossible day (31 February) is refused as well: a second box, and still no row.
    w.MaskEdit1->setText(QStringLiteral("31/02/2026"));
    w.Button3->click();
    QCOMPARE(a.messages().size(), 2);
    QCOMPARE(TestDb::count("Notizie"), 0);
}

// ---------------------------------------------------------------- document register

void TstNotices::attachAndExtractKeepBytes()
{
    // Two register rows without attachments. The grid lists the newest DATAREG first, so ID 1 is
    // row 1.
    TestDb::exec("insert into Protocollo(ID,DATAREG,TITOLO) values (1,'2026-01-05','Convenzione ASL'),"
                 "(2,'2026-02-10','Verbale assemblea')");
    vlmtest::OpenUmask umask;  // what is written back is the user's only all the same
    QTemporaryDir dir;
    const QString exportDir = dir.filePath(QStringLiteral("export"));
    QDir().mkpath(exportDir);
    // Extraction writes into the folder named by VLM_EXPORT_DIR. It is unset at the end so later
    // tests do not inherit it.
    qputenv("VLM_EXPORT_DIR", exportDir.toLocal8Bit());

    static const char raw[] = "PDF\0\0\x01\x02 riga\r\naltra\nfine\r";
    // sizeof raw - 1 drops only the terminating NUL, so the NUL bytes inside the literal stay part
    // of the content.
    QByteArray content(raw, sizeof raw - 1);  // the NUL bytes inside, not the one that ends it
    // Every byte value from 0 to 255 once, then 1000 zero bytes, so any text conversion, line-end
    // rewriting or stop at a NUL would change the stored length or bytes.
    for (int i = 0; i < 256; ++i) content.append(char(i));
    content.append(QByteArray(1000, '\0'));
    const QString src = dir.filePath(QStringLiteral("scansione.pdf"));
    writeFile(src, content);

    Answerer a;
    TFoProt w;
    // The operator set here is the one written into OPERATORE when a file is attached.
    w.setOperatore(QStringLiteral("Velmora Valdrena Rossi Mario"));
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Protocollo"));
    QCOMPARE(w.Button1->text(), QStringLiteral("Allega File"));
    QCOMPARE(column(w.DBGrid1, 1), (QStringList{"Verbale assemblea", "Convenzione ASL"}));  // newest first

    // Selects ID 1, and queues src as the answer to the open dialog that Button1 shows.
    clickRow(w.DBGrid1, 1);
    pickFile(a, src);
    // The attach reads the chosen file and stores its name, the operator and the bytes into the
    // selected row, then rebuilds the list.
    w.Button1->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(TestDb::scalar("select NOMEFILE from Protocollo where ID=1").toString(), QStringLiteral("scansione.pdf"));
    QCOMPARE(TestDb::scalar("select OPERATORE from Protocollo where ID=1").toString(),
             QStringLiteral("Velmora Valdrena Rossi Mario"));
    // The stored length equals the source size, so no byte was lost at a NUL or converted.
    QCOMPARE(TestDb::scalar("select length(FILE) from Protocollo where ID=1").toLongLong(), qint64(content.size()));
    QCOMPARE(TestDb::scalar("select NOMEFILE from Protocollo where ID=2").toString(), QString());
    // The list is rebuilt and shows the attachment.
    QCOMPARE(column(w.DBGrid1, 3), (QStringList{"", "scansione.pdf"}));
    // The list cuts the operator to 20 characters: "Velmora Valdrena Ros" is the first 20 of the
    // 28-character name.
    QCOMPARE(column(w.DBGrid1, 2), (QStringList{"", "Velmora Valdrena Ros"}));  // cut to 20 in the list

    // The double click extracts the selected row's file into the export folder under its stored
    // name.
    clickRow(w.DBGrid1, 1, true);
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(readFile(QDir(exportDir).filePath(QStringLiteral("scansione.pdf"))), content);
    // The extracted file is readable and writable by its owner only.
    QCOMPARE(vlmtest::fileMode(QDir(exportDir).filePath(QStringLiteral("scansione.pdf"))), 0600);

    // Extracting again replaces the file.
    // Extracting again replaces the file, one open to all included, and leaves it the user's only.
    QFile::remove(QDir(exportDir).filePath(QStringLiteral("scansione.pdf")));
    // A different file with mode 0644 sits where extraction will write. The next extraction must
    // replace its bytes and bring the mode back to 0600.
    writeFile(QDir(exportDir).filePath(QStringLiteral("scansione.pdf")), "vecchio contenuto piu lungo di tutto il resto");
    QCOMPARE(vlmtest::fileMode(QDir(exportDir).filePath(QStringLiteral("scansione.pdf"))), 0644);
    clickRow(w.DBGrid1, 1, true);
    QCOMPARE(readFile(QDir(exportDir).filePath(QStringLiteral("scansione.pdf"))), content);
    QCOMPARE(vlmtest::fileMode(QDir(exportDir).filePath(QStringLiteral("scansione.pdf"))), 0600);
    qunsetenv("VLM_EXPORT_DIR");
}

// Attaching to a row that already holds a file replaces its name, operator and bytes rather than
// adding a row. A long file name is stored cut to 30 characters.
void TstNotices::attachReplacesAndCutsName()
{
    TestDb::exec("insert into Protocollo(ID,DATAREG,TITOLO,OPERATORE,NOMEFILE,FILE) values "
                 "(1,'2026-01-05','Delibera','Velmora Valdrena Vecchio','vecchio.txt','vecchio')");
    QTemporaryDir dir;
    // left(30) gives "verbale_consiglio_direttivo_ma", and that is both the stored name and the
    // extracted file's name.
    const QString longName = QStringLiteral("verbale_consiglio_direttivo_marzo_2026.txt");  // 42 characters
    const QString src = dir.filePath(longName);
    writeFile(src, "riga 1\nriga 2\n");
    // The export folder is the source's own folder. The extracted file carries the cut name, so
    // the source is not overwritten.
    qputenv("VLM_EXPORT_DIR", dir.path().toLocal8Bit());

    Answerer a;
    TFoProt w;
    w.setOperatore(QStringLiteral("Velmora Valdrena Bianchi"));
    w.show();
    pickFile(a, src);
    w.Button1->click();  // the first row is selected when the list opens
    QCOMPARE(TestDb::count("Protocollo"), 1);
    QCOMPARE(TestDb::scalar("select NOMEFILE from Protocollo").toString(), longName.left(30));
    QCOMPARE(TestDb::scalar("select OPERATORE from Protocollo").toString(), QStringLiteral("Velmora Valdrena Bianchi"));
    // The FILE column now holds the new bytes in place of the old attachment.
    QCOMPARE(TestDb::scalar("select FILE from Protocollo").toByteArray(), QByteArray("riga 1\nriga 2\n"));

    // Extraction writes the file under the cut name held in NOMEFILE.
    clickRow(w.DBGrid1, 0, true);
    QCOMPARE(readFile(dir.filePath(longName.left(30))), QByteArray("riga 1\nriga 2\n"));
    QVERIFY(a.messages().isEmpty());
    qunsetenv("VLM_EXPORT_DIR");

    // storedName keeps only the last path component, whether the separators are backslashes or
    // slashes.
    QCOMPARE(TFoProt::storedName(QStringLiteral("C:\\Documenti\\Protocollo\\lettera.doc")), QStringLiteral("lettera.doc"));
    QCOMPARE(TFoProt::storedName(QStringLiteral("/home/desk/lettera.doc")), QStringLiteral("lettera.doc"));
}

// With an empty list, the dialog still opens and the file is read, but there is no row to change,
// so nothing is written and no box is shown.
void TstNotices::attachWithEmptyListOrCancelled()
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("a.txt"));
    writeFile(src, "x");
    Answerer a;
    {
        TFoProt w;
        w.show();
        QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
        pickFile(a, src);
        w.Button1->click();  // read, but no entry to change
        QVERIFY(a.messages().isEmpty());
        QCOMPARE(TestDb::count("Protocollo"), 0);
    }
    TestDb::exec("insert into Protocollo(ID,DATAREG,TITOLO) values (1,'2026-01-05','Delibera')");
    TFoProt w;
    w.show();
    // An empty path makes the dialog return no file; the row keeps its empty NOMEFILE and no box
    // is shown.
    pickFile(a, QString());
    w.Button1->click();
    QCOMPARE(TestDb::scalar("select NOMEFILE from Protocollo").toString(), QString());
    QVERIFY(a.messages().isEmpty());
    // The open dialog was shown in both cases, even though neither attach changed anything.
    QCOMPARE(a.dialogsSeen(), (QStringList{"OpenDialog1", "OpenDialog1"}));
}

// Newest first, the grid rows are ID 1 (no name, NULL file), ID 2 (doc.txt) and ID 3. The C++
// literal ends up in SQL as a name with backslash-separated parent folders.
void TstNotices::extractionErrors()
{
    TestDb::exec("insert into Protocollo(ID,DATAREG,TITOLO,NOMEFILE,FILE) values (1,'2026-01-05','Senza allegato','',NULL),"
                 "(2,'2026-01-01','Con allegato','doc.txt','abc'),(3,'2025-12-01','Nome strano','..\\\\..\\\\fuori.txt','x')");
    QTemporaryDir dir;
    Answerer a;
    TFoProt w;
    w.show();

    // No stored name: the file error, nothing written.
    qputenv("VLM_EXPORT_DIR", dir.path().toLocal8Bit());
    // Row 0 has no stored name: one Critical box, and the export folder stays empty.
    clickRow(w.DBGrid1, 0, true);
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
    // AllEntries with NoDotAndDotDot also catches a folder created by mistake, not only files.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // A stored name with folders in it lands in the export folder all the same.
    clickRow(w.DBGrid1, 2, true);
    // Only storedName's last component is used, so the file lands directly in the export folder as
    // fuori.txt.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"fuori.txt"});

    // A missing export folder is not created: the file error again.
    const QString missing = dir.filePath(QStringLiteral("manca"));
    qputenv("VLM_EXPORT_DIR", missing.toLocal8Bit());
    // Row 1 (ID 2) with a folder that does not exist: the box names the file, and the folder is
    // not created.
    clickRow(w.DBGrid1, 1, true);
    QCOMPARE(a.messages().size(), 2);
    QVERIFY(a.messages()[1].text.contains(QStringLiteral("doc.txt")));
    QVERIFY(!QFileInfo::exists(missing));

    // A file that cannot be read (gone after it was chosen): the error, no change.
    pickFile(a, dir.filePath(QStringLiteral("fuori.txt")), true);
    // ID 2 is selected, so a successful attach would replace doc.txt and "abc". Both stay as they
    // were.
    clickRow(w.DBGrid1, 1);
    w.Button1->click();
    QCOMPARE(a.dialogsSeen().last(), QStringLiteral("OpenDialog1"));
    QCOMPARE(a.messages().size(), 3);
    QCOMPARE(TestDb::scalar("select NOMEFILE from Protocollo where ID=2").toString(), QStringLiteral("doc.txt"));
    QCOMPARE(TestDb::scalar("select FILE from Protocollo where ID=2").toByteArray(), QByteArray("abc"));
    qunsetenv("VLM_EXPORT_DIR");
}

// ---------------------------------------------------------------- mail and statistics

void TstNotices::mailWindowSends()
{
    // cap collects the mails the window hands to the mail client, and waitFor(n) returns them once
    // n have arrived.
    MailCapture cap;
    {
        TFoMail w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Invio Mail"));
        QCOMPARE(w.Label1->text(), QStringLiteral("A:"));
        QCOMPARE(w.Label2->text(), QStringLiteral("CCN: "));
        QCOMPARE(w.Label3->text(), QStringLiteral("Oggetto:"));
        QCOMPARE(w.Button1->text(), QStringLiteral("Invia"));
        w.Edit1->setText(QStringLiteral("volontari@valdrena.example"));
        w.Memo1->setPlainText(QStringLiteral(" uno@x.it \ndue@x.it\n\ntre@x.it\n"));
        w.Edit2->setText(QStringLiteral("Corso BLSD"));
        w.Memo2->setPlainText(QStringLiteral("Ciao a tutti,\nil corso è sabato."));
        QCOMPARE(w.ccnText(), QStringLiteral("uno@x.it;due@x.it;;tre@x.it"));
        w.show();
        // Invia accepts the dialog and hides it.
        w.Button1->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    const auto mails = cap.waitFor(1);
    QCOMPARE(mails.size(), 1);
    // The empty blind-copy entry is dropped from the Bcc line. Every line ends with CR LF; an
    // empty line ends the headers and another empty line comes before the body, whose LF become CR
    // LF with one more added at its end.
    QCOMPARE(mails[0].input, QStringLiteral("To:volontari@valdrena.example\r\nBcc:uno@x.it;due@x.it;tre@x.it\r\n"
                                            "Subject:Corso BLSD\r\n\r\n\r\nCiao a tutti,\r\nil corso è sabato.\r\n")
                                 .toUtf8());
    // The client is given every recipient the header lines name, the blind copies too.
    QCOMPARE(mails[0].recipients(), (QStringList{"volontari@valdrena.example", "uno@x.it", "due@x.it", "tre@x.it"}));

    // Three addresses without separators around them; an empty list gives no blind copy.
    TFoMail w;
    // Without a final newline there is no trailing separator.
    w.Memo1->setPlainText(QStringLiteral("a@x.it\nb@x.it\nc@x.it"));
    QCOMPARE(w.ccnText(), QStringLiteral("a@x.it;b@x.it;c@x.it"));
    w.Memo1->clear();
    QCOMPARE(w.ccnText(), QString());
    // Everything empty is still sent: the To and Subject lines are written empty, and there is no
    // Bcc line when ccnText() is empty.
    w.Button1->click();
    const auto two = cap.waitFor(2);
    QCOMPARE(two.size(), 2);
    QCOMPARE(two[1].input, QByteArray("To:\r\nSubject:\r\n\r\n\r\n"));

    // The volunteer list opens it with the volunteers' mailbox and their addresses.
    cap.clear();
    Answerer a;
    QString seenTo, seenCcn;
    // The hook runs when the dialog is shown: it reads the fields and rejects, so
    // openForVolunteers returns without sending.
    a.onDialog(QStringLiteral("TFoMail"), [&](QWidget *d) {
        auto *m = static_cast<TFoMail *>(d);
        seenTo = m->Edit1->text();
        seenCcn = m->ccnText();
        m->reject();
    });
    TFoMail::openForVolunteers(nullptr, {QStringLiteral("p1@x.it"), QStringLiteral("p2@x.it")});
    // The recipient comes from the MAIL_VOLONTARI setting in Dati. The next check keeps this
    // comparison from passing as empty equals empty.
    QCOMPARE(seenTo, TestDb::scalar("select VALORE from Dati where NOME='MAIL_VOLONTARI'").toString());
    QVERIFY(!seenTo.isEmpty());
    QCOMPARE(seenCcn, QStringLiteral("p1@x.it;p2@x.it"));
    QCOMPARE(cap.mails(200).size(), 0);  // closed without sending
}

// Controls keep the captions they are given: the combo box shows its own object name, and Crea has
// no action, so the window stays open after the click.
void TstNotices::statisticsWindowControls()
{
    TFoStat w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Statistiche"));
    QCOMPARE(w.Label1->text(), QStringLiteral("Tipo"));
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("ComboBox1"));
    QCOMPARE(w.Label2->text(), QStringLiteral("Dal:"));
    QCOMPARE(w.Label3->text(), QStringLiteral("Dal:"));
    QCOMPARE(w.MaskEdit1->text(), QStringLiteral("  /  /    "));
    QCOMPARE(w.Button1->text(), QStringLiteral("Crea"));
    w.Button1->click();  // no action: the window stays as it is
    QVERIFY(w.isVisible());
}

// ---------------------------------------------------------------- main window

void TstNotices::mainWindowEntries()
{
    // mrossi has level 8 and averdi level 7. In the cases below, each entry opens its window for
    // mrossi and nothing for averdi.
    TestDb::addPerson(QStringLiteral("Rossi Mario"), QStringLiteral("utente,password,LivelloS"),
                      QStringLiteral("'mrossi','pw',8"));
    TestDb::addPerson(QStringLiteral("Verdi Anna"), QStringLiteral("utente,password,LivelloS"),
                      QStringLiteral("'averdi','pw',7"));

    // entry points at a TFormMain member and is called through (m.*c.entry)() on a fresh main
    // window for each case.
    struct Case {
        const char *user;
        void (TFormMain::*entry)();
        const char *window;  // nullptr: nothing opens
    };
    const QList<Case> cases{
        {"mrossi", &TFormMain::NotizieClick, "TFoNotizie"},
        {"mrossi", &TFormMain::ConfigMailClick, "TFoNotizie"},
        {"mrossi", &TFormMain::StatisticheClick, "TFoStat"},
        {"averdi", &TFormMain::NotizieClick, nullptr},
        {"averdi", &TFormMain::ConfigMailClick, nullptr},
        {"averdi", &TFormMain::StatisticheClick, nullptr},
        {"nessuno", &TFormMain::ConfigMailClick, nullptr},  // no login offered
    };
    for (const Case &c : cases) {
        // A new Answerer for each case, so dialogsSeen() lists only that case's windows.
        vlmtest::setWorkstationUser(c.user);
        Answerer a;
        bool connectedInside = false;
        // The hook rejects the window so the entry's modal call returns. connectedInside proves
        // the window was actually shown.
        if (c.window)
            a.onDialog(QString::fromLatin1(c.window), [&](QWidget *w) {
                connectedInside = true;
                static_cast<QDialog *>(w)->reject();
            });
        TFormMain m;
        // entryOpened carries the class name of the window that was opened; its first argument is
        // compared below.
        QSignalSpy spy(&m, &TFormMain::entryOpened);
        // Opened here so the test can see the entry closes the "DB" connection once the window is
        // gone.
        connection(QStringLiteral("DB"));  // open, to see that the entry closes it after
        (m.*c.entry)();
        // A "user window" tag for the failure messages, with "-" when no window is expected.
        const QString tag = QStringLiteral("%1 %2").arg(QString::fromLatin1(c.user), QString::fromLatin1(c.window ? c.window : "-"));
        if (c.window) {
            QVERIFY2(connectedInside, qPrintable(tag));
            QCOMPARE(a.dialogsSeen(), QStringList{QString::fromLatin1(c.window)});
            QCOMPARE(spy.size(), 1);
            QCOMPARE(spy[0][0].toString(), QString::fromLatin1(c.window));
            QVERIFY2(!isConnected(QStringLiteral("DB")), qPrintable(tag));
            // No dialog is left as a child of the main window: each window is destroyed once
            // closed.
            QVERIFY(m.findChildren<QDialog *>().isEmpty());  // destroyed after closing
        } else {
            QVERIFY2(a.dialogsSeen().isEmpty(), qPrintable(tag + a.dialogsSeen().join(',')));
            QCOMPARE(spy.size(), 0);
        }
        // Closed here as well, so the next case starts from a closed connection whatever the entry
        // did.
        vlm::disconnect(QStringLiteral("DB"));
    }

    // "Notizie" with nobody logged in asks for the login first; abandoning it opens nothing.
    vlmtest::setWorkstationUser("nessuno");
    Answerer a;
    // The login is rejected, so Notizie1 must open nothing else after it.
    a.onDialog(QStringLiteral("TFoLogin"), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    TFormMain m;
    m.Notizie1->trigger();
    QCOMPARE(a.dialogsSeen(), QStringList{"TFoLogin"});
    // The real workstation user is restored so later tests do not see the fake one.
    vlmtest::realWorkstationUser();
}

// Button1 opens the register. The same TFoProt object is reused across openings and across a
// logout, owned by the main window and deleted with it, while its operator follows the current
// login.
void TstNotices::registerLivesWithMainWindow()
{
    TestDb::addPerson(QStringLiteral("Rossi Mario"), QStringLiteral("utente,password"), QStringLiteral("'mrossi','pw'"));
    TestDb::exec("insert into Protocollo(ID,DATAREG,TITOLO) values (1,'2026-01-05','Delibera')");
    vlmtest::setWorkstationUser("mrossi");
    Answerer a;
    // QPointer becomes null when its window is deleted, which is what the check after deleting the
    // main window relies on.
    QList<QPointer<TFoProt>> seen;
    QStringList operators;
    a.onDialog(QStringLiteral("TFoProt"), [&](QWidget *w) {
        auto *p = static_cast<TFoProt *>(w);
        seen << p;
        operators << p->operatore();
        // Each opening shows the one register row inserted above.
        QCOMPARE(p->DBGrid1->model()->rowCount(), 1);
        p->reject();
    }, true);
    // Built on the heap so it can be deleted explicitly and the register's deletion checked
    // afterwards.
    auto *m = new TFormMain;
    // The title is the same operator name the register receives while mrossi is logged in.
    QCOMPARE(m->windowTitle(), QStringLiteral("Velmora Valdrena Rossi Mario"));
    QSignalSpy spy(m, &TFormMain::entryOpened);
    m->Button1->click();
    // After logout the operator becomes the name without the person, "Velmora Valdrena".
    m->logout();
    m->Button1->click();
    QCOMPARE(seen.size(), 2);
    QVERIFY(seen[0] && seen[0] == seen[1]);  // the same window, kept alive between openings
    QCOMPARE(operators, (QStringList{"Velmora Valdrena Rossi Mario", "Velmora Valdrena"}));
    QCOMPARE(spy.size(), 2);
    delete m;
    // The register was deleted together with the main window that owns it.
    QVERIFY(seen[0].isNull());  // gone with the main window
    vlmtest::realWorkstationUser();
}

QTEST_MAIN(TstNotices)
#include "tst_notices.moc"
