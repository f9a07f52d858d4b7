// Lots of an article: loading (typed and from a scanned package code), unloading from the
// chosen lot and its limits, the history with its colours, the plain unloading window,
// what the expiry notice reads of the lots, and the entries that open these windows.
#include "app/TFoScCheck.h"
#include "app/TFormMain.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/MaskEdit.h"
#include "platform/Controls.h"
#include "stock/TFarmaci.h"
#include "stock/TFoFarMov.h"
#include "stock/TFoLotto.h"
#include "stock/TFoScarichi.h"
#include "support/Answerer.h"
#include "support/MailCapture.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::MailCapture;
using vlmtest::TestDb;

namespace {

// Reference colours that the grids are expected to return through Qt::BackgroundRole and
// Qt::ForegroundRole. QColor equality compares exact channel values, so any other shade of green
// or red fails the checks.
const QColor kYellow(255, 255, 0), kBlue(0, 0, 255), kRed(255, 0, 0), kGreen(0, 128, 0);

// Inserts one Farmaci row and returns its ID by reading max(ID) afterwards. This works because
// init resets the database before every slot and rows are added one at a time. The QUANTITA stock
// set here is independent of any lot, so callers that later check stockOf pass the total they
// start from.
qint64 addArticle(const QString &nome, const QString &ean = QString(), const QString &codice = QString(),
                  const QString &descr = QString(), int quantita = 0)
{
    // The first arg call fills %1 to %4 with the four strings in one pass, and the second fills %5
    // with the stock.
    TestDb::exec(QStringLiteral("insert into Farmaci(CODICE,NOME,DESCRIZIONE,EAN,QUANTITA) values('%1','%2','%3','%4',%5)")
                     .arg(codice, nome, descr, ean)
                     .arg(quantita));
    return TestDb::scalar(QStringLiteral("select max(ID) from Farmaci")).toLongLong();
}

// A lot: loaded quantity, quantity used, expiry days from today, loaded `ago` minutes ago.
qint64 addLot(qint64 idf, int quantita, int usata, int giorni, const QString &rife, int ago = 60)
{
    // A lot is a Movimenti row with IDV 0 and no IDM. The database computes SCADENZA and DATA
    // relative to today and now: giorni -5 gives an expiry five days ago, and ago 400 gives a load
    // 400 minutes back. Those times fix the newest-first order of the history grid.
    TestDb::exec(QStringLiteral("insert into Movimenti(IDF,IDV,QUANTITA,Q_USATA,RIFE,SCADENZA,DATA) values(%1,0,%2,%3,'%4',"
                                "current_date + interval %5 day, now() - interval %6 minute)")
                     .arg(idf)
                     .arg(quantita)
                     .arg(usata)
                     .arg(rife)
                     .arg(giorni)
                     .arg(ago));
    // The new lot's ID is taken as the highest ID, for the same reason as in addArticle.
    return TestDb::scalar(QStringLiteral("select max(ID) from Movimenti")).toLongLong();
}

// Formats a date the way the windows show it and accept it in their masks: shown(0) is today and
// shown(-1) is yesterday.
QString shown(int offset) { return QDate::currentDate().addDays(offset).toString(QStringLiteral("dd/MM/yyyy")); }

// Reads one column from Movimenti under a where clause given as raw SQL. The condition "1" matches
// every row, so tests use it only while exactly one movement exists.
QVariant mov(const QString &col, const QString &where)
{
    return TestDb::scalar(QStringLiteral("select %1 from Movimenti where %2").arg(col, where));
}

// The article's stock as the database holds it, read fresh after each action rather than taken
// from the window's label.
qint64 stockOf(qint64 idf)
{
    return TestDb::scalar(QStringLiteral("select QUANTITA from Farmaci where ID=%1").arg(idf)).toLongLong();
}

// Colour of a model cell for one role. A role the model leaves unset yields an invalid QColor, and
// tests check isValid() on it to mean no colour.
QColor colour(vlm::GridModel *m, int row, int column, int role) { return m->index(row, column).data(role).value<QColor>(); }

// Return goes to the combo's line edit, the widget that receives a scanner's keystrokes, rather
// than to the combo box itself.
void pressEnter(QComboBox *box) { QTest::keyClick(box->lineEdit(), Qt::Key_Return); }

// Fills the lot dialog and presses "Salva".
void fillLot(QWidget *w, const QString &scadenza, const QString &lotto, const QString &quantita)
{
    // The widget handed over by Answerer::onDialog is cast without a check, so callers register
    // this helper only for "TFoLotto".
    auto *d = static_cast<TFoLotto *>(w);
    // A null string leaves the field as the dialog prefilled it, so tests can keep the expiry or
    // lot the window offers. An empty but non-null string would overwrite it.
    if (!scadenza.isNull()) d->MaskEdit1->setText(scadenza);
    if (!lotto.isNull()) d->Edit2->setText(lotto);
    // The quantity is always written, even when empty, because an empty quantity is itself one of
    // the cases under test.
    d->MaskEdit2->setText(quantita);
    // Button2 is "Salva". Any question or error box the dialog raises appears during this click
    // and is answered from the Answerer queue.
    d->Button2->click();
}

}  // namespace

// Every slot runs against a database that init has just reset, so IDs and row counts start fresh.
// cleanupTestCase drops the program database once, after the last slot.
class TstMovimenti : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    // Runs before every slot and before each data row of the data-driven slots, so no rows carry
    // over between rows.
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void loadTypedLot();
    void loadZeroOrUnreadableAsks();
    void badExpiryWritesNothing_data();
    void badExpiryWritesNothing();
    void scannedCode_data();
    void scannedCode();
    void scannedGroupSeparator_data();
    void scannedGroupSeparator();
    void packageBoxesKeepSeparator();
    void unloadFromChosenLot();
    void unloadRefusals_data();
    void unloadRefusals();
    void historyAndColours();
    void searchAndPick();
    void noArticle();
    void scarichiWindow();
    void scarichiRefusals();
    void expiryNoticeReadsLots();
    void entriesOpenTheWindows();
    void movimentazioneFromTheList();
};

// A typed load asks for confirmation. Answering No keeps the dialog open, while Yes writes the lot
// with the user as IDV and raises the stock in both the window and the database.
void TstMovimenti::loadTypedLot()
{
    // The person's ID is what the window writes into IDV and later resolves to the OPERATORE name
    // in the history.
    const qint64 user = TestDb::addPerson(QStringLiteral("Rossi Mario"));
    const qint64 a = addArticle(QStringLiteral("Aspirina 500"), QString(), QStringLiteral("F01"), QStringLiteral("Compresse"));
    TFoFarMov w;
    w.setUserId(user);
    w.setArticolo(a);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Carico Scarico Farmaci"));
    QCOMPARE(w.Label2->text(), QStringLiteral("Aspirina 500"));
    QCOMPARE(w.Label3->text(), QStringLiteral("Compresse"));
    QCOMPARE(w.Label5->text(), QStringLiteral("0"));
    QCOMPARE(w.lotti()->rowCount(), 0);

    Answerer ans;
    // Answers are consumed in order: the first confirmation gets No and the second gets Yes.
    ans.answer(QMessageBox::No);
    ans.answer(QMessageBox::Yes);
    QString articolo, title;
    bool focusOnQuantity = false;
    bool openAfterNo = false;
    // The callback runs while the modal dialog is open. It copies what it sees into locals so the
    // checks can run after Button1's click returns.
    ans.onDialog(QStringLiteral("TFoLotto"), [&](QWidget *d) {
        auto *l = static_cast<TFoLotto *>(d);
        articolo = l->Edit1->text();
        title = l->windowTitle();
        // With an article already chosen, the article field is disabled and focus starts on the
        // quantity.
        focusOnQuantity = l->focusWidget() == l->MaskEdit2 && !l->Edit1->isEnabled();
        // The quantity is typed key by key into the focused mask, as a user would type it. The
        // other fields are set directly.
        QTest::keyClicks(l->MaskEdit2, QStringLiteral("12"));
        l->MaskEdit1->setText(shown(200));
        // On a load the blanks around the lot number are kept, as the RIFE check below shows. An
        // unload trims its note instead.
        l->Edit2->setText(QStringLiteral(" AB12 "));
        l->Button2->click();  // No: the dialog stays
        openAfterNo = l->isVisible();
        l->Button2->click();  // Yes
    });
    w.Button1->click();
    QCOMPARE(articolo, QStringLiteral("Aspirina 500"));
    QCOMPARE(title, QStringLiteral("Carico Materiale"));
    QVERIFY(focusOnQuantity);
    QVERIFY(openAfterNo);
    // Both clicks raised the same question, one answered No and one answered Yes.
    QCOMPARE(ans.messages().size(), 2);
    QCOMPARE(ans.messages()[0].caption, QStringLiteral("Carico"));
    QCOMPARE(ans.messages()[0].text, QStringLiteral("Sei sicuro di voler caricare questo lotto ?"));

    // The mov checks with the condition "1" are meaningful only because exactly one movement
    // exists at this point.
    QCOMPARE(TestDb::count(QStringLiteral("Movimenti")), qint64(1));
    QCOMPARE(mov(QStringLiteral("IDF"), QStringLiteral("1")).toLongLong(), a);
    QCOMPARE(mov(QStringLiteral("IDV"), QStringLiteral("1")).toLongLong(), user);
    QCOMPARE(mov(QStringLiteral("QUANTITA"), QStringLiteral("1")).toInt(), 12);
    QCOMPARE(mov(QStringLiteral("Q_USATA"), QStringLiteral("1")).toInt(), 0);
    QCOMPARE(mov(QStringLiteral("RIFE"), QStringLiteral("1")).toString(), QStringLiteral(" AB12 "));  // as typed
    QCOMPARE(mov(QStringLiteral("SCADENZA"), QStringLiteral("1")).toDate(), QDate::currentDate().addDays(200));
    // A load carries no IDM. That is what separates a lot from an unload taken from a lot.
    QVERIFY(mov(QStringLiteral("IDM"), QStringLiteral("1")).isNull());
    QCOMPARE(stockOf(a), qint64(12));

    // The window shows the new lot, the stock and the load in the history.
    QCOMPARE(w.lotti()->rowCount(), 1);
    QCOMPARE(w.lotti()->integer(0, QStringLiteral("QUANTITA")), 12);
    QCOMPARE(w.lotti()->text(0, QStringLiteral("LOTTO")), QStringLiteral(" AB12 "));
    // A lot's DATA is its load time, so its date is today.
    QCOMPARE(w.lotti()->value(0, QStringLiteral("DATA")).toDate(), QDate::currentDate());
    QCOMPARE(w.Label5->text(), QStringLiteral("12"));
    QCOMPARE(w.storia()->rowCount(), 1);
    QCOMPARE(w.storia()->text(0, QStringLiteral("OPERATORE")), QStringLiteral("Rossi Mario"));

    // A positive quantity from a selected lot makes a new lot with the offered number and expiry.
    ans.answer(QMessageBox::Yes);
    // A second Yes has been queued for the confirmation of this second load.
    QString offeredLot, offeredExpiry;
    ans.onDialog(QStringLiteral("TFoLotto"), [&](QWidget *d) {
        auto *l = static_cast<TFoLotto *>(d);
        offeredLot = l->Edit2->text();
        offeredExpiry = l->MaskEdit1->text();
        // With a null expiry and a null lot, the values the dialog offered are saved as they are;
        // only the quantity 3 is entered.
        fillLot(d, QString(), QString(), QStringLiteral("3"));
    });
    // A lot is selected before Button1, so the dialog prefills from it. A positive quantity still
    // creates a new lot with IDM null instead of changing the selected one.
    w.DBGrid2->setCurrentRow(0);
    w.Button1->click();
    QCOMPARE(offeredLot, QStringLiteral(" AB12 "));
    QCOMPARE(offeredExpiry, shown(200));
    QCOMPARE(TestDb::count(QStringLiteral("Movimenti"), QStringLiteral("QUANTITA=3 and IDM is null and RIFE=' AB12 '")), qint64(1));
    QCOMPARE(w.lotti()->rowCount(), 2);
    // The stock after this load is 12 + 3 = 15, both in the label and in the Farmaci column.
    QCOMPARE(w.Label5->text(), QStringLiteral("15"));
    QCOMPARE(stockOf(a), qint64(15));
}

// An empty quantity and an unreadable one ("1-2") each still pass the confirmation and store a
// load of quantity 0.
void TstMovimenti::loadZeroOrUnreadableAsks()
{
    const qint64 a = addArticle(QStringLiteral("Cerotti"));
    TFoFarMov w;
    w.setArticolo(a);
    w.show();
    Answerer ans;
    // One Yes is queued for each of the two loads below.
    ans.answer(QMessageBox::Yes);
    ans.answer(QMessageBox::Yes);
    ans.onDialog(QStringLiteral("TFoLotto"), [](QWidget *d) { fillLot(d, shown(30), QStringLiteral("Z0"), QString()); });
    w.Button1->click();
    ans.onDialog(QStringLiteral("TFoLotto"), [](QWidget *d) { fillLot(d, shown(30), QStringLiteral("Z1"), QStringLiteral("1-2")); });
    w.Button1->click();
    // QStringList(2, text) builds a list of two equal strings, one question per load.
    QCOMPARE(ans.texts(), QStringList(2, QStringLiteral("Sei sicuro di voler caricare questo lotto ?")));
    // Two empty lots, shown by no lot list and by no stock.
    QCOMPARE(TestDb::count(QStringLiteral("Movimenti"), QStringLiteral("QUANTITA=0")), qint64(2));
    QCOMPARE(w.lotti()->rowCount(), 0);
    QCOMPARE(w.Label5->text(), QStringLiteral("0"));
    // The history lists every movement, including the zero ones, so it has two rows while the lot
    // grid has none.
    QCOMPARE(w.storia()->rowCount(), 2);
    QCOMPARE(stockOf(a), qint64(0));
}

// Cases where the expiry must be refused: an empty date on a load, an impossible day on a load,
// and an empty date on an unload of one from the selected lot.
void TstMovimenti::badExpiryWritesNothing_data()
{
    QTest::addColumn<QString>("scadenza");
    QTest::addColumn<QString>("quantita");
    QTest::newRow("empty date, load") << QString() << QStringLiteral("5");
    QTest::newRow("no such day, load") << QStringLiteral("31/02/2027") << QStringLiteral("5");
    QTest::newRow("empty date, unload") << QString() << QStringLiteral("-1");
}

void TstMovimenti::badExpiryWritesNothing()
{
    QFETCH(QString, scadenza);
    QFETCH(QString, quantita);
    // The article's stock of 4 matches its single unused lot of 4. Any write would therefore show
    // up in stockOf, in Q_USATA or in the row count.
    const qint64 a = addArticle(QStringLiteral("Garze"), QString(), QString(), QString(), 4);
    addLot(a, 4, 0, 100, QStringLiteral("G1"));
    TFoFarMov w;
    w.setArticolo(a);
    w.show();
    Answerer ans;
    bool stillOpen = false;
    ans.onDialog(QStringLiteral("TFoLotto"), [&](QWidget *d) {
        auto *l = static_cast<TFoLotto *>(d);
        // The mask is cleared first because selecting the lot prefills its expiry. fillLot leaves
        // the field alone when handed a null string, so without this step the empty-date rows
        // would still send a date.
        l->MaskEdit1->setText(QString());
        fillLot(d, scadenza, QString(), quantita);
        stillOpen = l->isVisible();
        // After the error the dialog is still open, and only this press closes it.
        l->Button1->click();  // "Annulla"
    });
    // The lot is selected so that an unload row has a lot to draw from. Only the date is left for
    // the window to refuse.
    w.DBGrid2->setCurrentRow(0);
    w.Button1->click();
    QVERIFY(stillOpen);
    QCOMPARE(ans.messages().size(), 1);  // the error box, no question before it
    // The Critical icon marks this box as the error, not a confirmation question.
    QCOMPARE(ans.messages()[0].icon, QMessageBox::Critical);
    // Only the original lot remains, still unused, and the stock is untouched.
    QCOMPARE(TestDb::count(QStringLiteral("Movimenti")), qint64(1));
    QCOMPARE(mov(QStringLiteral("Q_USATA"), QStringLiteral("1")).toInt(), 0);
    QCOMPARE(stockOf(a), qint64(4));
}

// Each row pairs a scanned package code with the expiry and lot the dialog must offer. An empty
// expiry would mean no dialog is expected. The article is expected to be found from each code by
// its EAN.
void TstMovimenti::scannedCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expiry");  // offered in the dialog; empty: no dialog
    QTest::addColumn<QString>("lot");
    // The lot is scanned as "l123" but expected as "L123", so the offered lot number is
    // upper-cased.
    QTest::newRow("expiry 17") << QStringLiteral("01080345678901271727053110l123") << QStringLiteral("31/05/2027") << QStringLiteral("L123");
    QTest::newRow("expiry day 00") << QStringLiteral("0108034567890127172706001099X") << QStringLiteral("28/06/2027") << QStringLiteral("99X");
    QTest::newRow("production 11") << QStringLiteral("01080345678901271123011510AB") << QStringLiteral("15/01/2123") << QStringLiteral("AB");
}

// Enter on a scanned code selects the article, opens the lot dialog with the expiry and lot taken
// from the code, and empties the box.
void TstMovimenti::scannedCode()
{
    QFETCH(QString, code);
    QFETCH(QString, expiry);
    QFETCH(QString, lot);
    const qint64 user = TestDb::addPerson(QStringLiteral("Verdi Ada"));
    // A second article with another EAN shows that the code selects by EAN and not by list
    // position.
    addArticle(QStringLiteral("Altro"), QStringLiteral("8000000000001"));
    const qint64 a = addArticle(QStringLiteral("Fisiologica"), QStringLiteral("8034567890127"));
    TFoFarMov w;
    w.setUserId(user);
    w.show();
    Answerer ans;
    // A single Yes is queued for the load confirmation.
    ans.answer(QMessageBox::Yes);
    QString offeredExpiry, offeredLot, articolo;
    qint64 dialogArticle = -1, dialogUser = -1, dialogLot = -1;
    ans.onDialog(QStringLiteral("TFoLotto"), [&](QWidget *d) {
        auto *l = static_cast<TFoLotto *>(d);
        offeredExpiry = l->MaskEdit1->text();
        offeredLot = l->Edit2->text();
        articolo = l->Edit1->text();
        // These are the keys handed to the dialog. A lotto of 0 means no existing lot is being
        // drawn from, so the quantity makes a new lot.
        dialogArticle = l->articolo();
        dialogUser = l->operatore();
        dialogLot = l->lotto();
        // Only the quantity 20 is entered. The expiry and lot keep their offered values, so the
        // stored row must equal them.
        fillLot(d, QString(), QString(), QStringLiteral("20"));
    });
    // The popup is closed first so that Return reaches the line edit instead of choosing a list
    // item.
    w.ComboBox1->hidePopup();
    // The whole code is set at once here, unlike the key-by-key typing in scannedGroupSeparator.
    w.ComboBox1->setEditText(code);
    pressEnter(w.ComboBox1);
    QCOMPARE(w.ComboBox1->currentText(), QString());  // emptied for the next code
    QCOMPARE(w.articolo(), a);
    QCOMPARE(offeredExpiry, expiry);
    QCOMPARE(offeredLot, lot);
    QCOMPARE(articolo, QStringLiteral("Fisiologica"));
    QCOMPARE(dialogArticle, a);
    QCOMPARE(dialogUser, user);
    QCOMPARE(dialogLot, qint64(0));
    // The offered text is parsed back with the display format and compared with the stored
    // SCADENZA.
    QCOMPARE(mov(QStringLiteral("SCADENZA"), QStringLiteral("IDF=%1").arg(a)).toDate(),
             QDate::fromString(expiry, QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(mov(QStringLiteral("RIFE"), QStringLiteral("IDF=%1").arg(a)).toString(), lot);
    QCOMPARE(w.lotti()->rowCount(), 1);
    // The new lot of 20 is the article's only lot, and the label shows it.
    QCOMPARE(w.Label5->text(), QStringLiteral("20"));
}

namespace {
// How a keyboard-wedge scanner can be set to type the GS1 group separator.
enum class Gs { CtrlBracket, Character, F8, Tilde };

// Sends the separator the way each scanner setting produces it. The Character case carries 0x1D
// only as event text, since there is no named Qt key for it.
void typeGroupSeparator(QWidget *box, Gs how)
{
    switch (how) {
    case Gs::CtrlBracket: QTest::keyClick(box, Qt::Key_BracketRight, Qt::ControlModifier); break;
    case Gs::Character:
        // Press and release are sent as separate events because keyClick works from a key code,
        // and this event carries only text.
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(QChar(0x1D)), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(QChar(0x1D)), Qt::NoModifier);
        break;
    case Gs::F8: QTest::keyClick(box, Qt::Key_F8); break;
    case Gs::Tilde: QTest::keyClicks(box, QStringLiteral("~")); break;
    }
}
}  // namespace

// The enum is stored as an int in the data column and converted back with Gs(how) in the test.
void TstMovimenti::scannedGroupSeparator_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Ctrl+]") << int(Gs::CtrlBracket);
    QTest::newRow("GS character") << int(Gs::Character);
    QTest::newRow("F8") << int(Gs::F8);
    QTest::newRow("tilde") << int(Gs::Tilde);
}

// 01 04006381333931 17 280131 10 B77 <GS> 21 SN0042, typed key by key as a scanner does:
// the lot ends at the separator, the serial number after it is no part of it.
void TstMovimenti::scannedGroupSeparator()
{
    QFETCH(int, how);
    const qint64 user = TestDb::addPerson(QStringLiteral("Verdi Ada"));
    const qint64 a = addArticle(QStringLiteral("Garze"), QStringLiteral("4006381333931"));
    TFoFarMov w;
    w.setUserId(user);
    w.show();
    // The popup is closed so the typed keys go to the line edit.
    w.ComboBox1->hidePopup();
    Answerer ans;
    ans.answer(QMessageBox::Yes);
    QString offeredLot;
    ans.onDialog(QStringLiteral("TFoLotto"), [&](QWidget *d) {
        offeredLot = static_cast<TFoLotto *>(d)->Edit2->text();
        fillLot(d, QString(), QString(), QStringLiteral("5"));
    });
    QLineEdit *box = w.ComboBox1->lineEdit();
    // Typed key by key. The expected lot B77 and expiry 2028-01-31 come only from the part before
    // the separator.
    QTest::keyClicks(box, QStringLiteral("01040063813339311728013110B77"));
    // Whichever of the four scanner settings is used, the window must end the lot at the same
    // point.
    typeGroupSeparator(box, Gs(how));
    QTest::keyClicks(box, QStringLiteral("21SN0042"));
    pressEnter(w.ComboBox1);
    QCOMPARE(offeredLot, QStringLiteral("B77"));
    QCOMPARE(mov(QStringLiteral("RIFE"), QStringLiteral("IDF=%1").arg(a)).toString(), QStringLiteral("B77"));
    QCOMPARE(mov(QStringLiteral("SCADENZA"), QStringLiteral("IDF=%1").arg(a)).toDate(), QDate(2028, 1, 31));
}

// Every box that takes a package code keeps the separator; "~" is a separator only inside
// a package code.
void TstMovimenti::packageBoxesKeepSeparator()
{
    // Three windows whose search boxes accept package codes, each checked on its own line edit.
    TFarmaci articoli;
    TFoScarichi scarichi;
    TFoFarMov movimenti;
    const QList<QLineEdit *> boxes = {articoli.Edit1, scarichi.CB1->lineEdit(), movimenti.ComboBox1->lineEdit()};
    for (QLineEdit *box : boxes) {
        // Outside a package code "~" stays a tilde, while Ctrl+] still becomes character 0x1D.
        QTest::keyClicks(box, QStringLiteral("a~"));
        typeGroupSeparator(box, Gs::CtrlBracket);
        QCOMPARE(box->text(), QStringLiteral("a~") + QChar(0x1D));
        box->clear();
        // Once the text starts as a package code ("0108"), both "~" and F8 are turned into
        // character 0x1D, giving two of them here.
        QTest::keyClicks(box, QStringLiteral("0108"));
        typeGroupSeparator(box, Gs::Tilde);
        typeGroupSeparator(box, Gs::F8);
        QCOMPARE(box->text(), QStringLiteral("0108") + QChar(0x1D) + QChar(0x1D));
    }
}

// A negative quantity unloads from the selected lot only. It asks no question, and it reduces the
// stock and the lot's remainder.
void TstMovimenti::unloadFromChosenLot()
{
    const qint64 user = TestDb::addPerson(QStringLiteral("Bianchi Ugo"));
    const qint64 a = addArticle(QStringLiteral("Bende"), QString(), QString(), QString(), 15);
    // Two lots: one expiring in 300 days and loaded 120 minutes ago, one expiring in 20 days and
    // loaded 60 minutes ago. Article stock is 5 + 10 = 15.
    const qint64 far = addLot(a, 5, 0, 300, QStringLiteral("LONTANO"), 120);
    const qint64 lot = addLot(a, 10, 0, 20, QStringLiteral("VICINO"), 60);
    TFoFarMov w;
    w.setUserId(user);
    w.setArticolo(a);
    w.show();
    QCOMPARE(w.Label5->text(), QStringLiteral("15"));
    // The row holding the lot is found by ID, since the order of the two lots in the grid is not
    // asserted.
    const int row = w.lotti()->integer(0, QStringLiteral("ID")) == lot ? 0 : 1;

    Answerer ans;
    // The note " nota " is given with blanks and is stored trimmed, because this is an unload.
    ans.onDialog(QStringLiteral("TFoLotto"), [](QWidget *d) { fillLot(d, QString(), QStringLiteral(" nota "), QStringLiteral("-4")); });
    w.DBGrid2->setCurrentRow(row);
    w.Button1->click();
    QVERIFY(ans.messages().isEmpty());  // an unload asks nothing
    // The unload is the only row with a negative quantity.
    const QString unload = QStringLiteral("QUANTITA<0");
    QCOMPARE(mov(QStringLiteral("QUANTITA"), unload).toInt(), -4);
    // IDM points the unload at the chosen lot, and the unload's expiry is copied from that lot (20
    // days), not from the dialog.
    QCOMPARE(mov(QStringLiteral("IDM"), unload).toLongLong(), lot);
    QCOMPARE(mov(QStringLiteral("IDF"), unload).toLongLong(), a);
    QCOMPARE(mov(QStringLiteral("IDV"), unload).toLongLong(), user);
    QCOMPARE(mov(QStringLiteral("RIFE"), unload).toString(), QStringLiteral("nota"));
    QCOMPARE(mov(QStringLiteral("SCADENZA"), unload).toDate(), QDate::currentDate().addDays(20));
    // The chosen lot's Q_USATA grows by 4 while the other lot stays at 0, so stock is 15 - 4 = 11.
    QCOMPARE(mov(QStringLiteral("Q_USATA"), QStringLiteral("ID=%1").arg(lot)).toInt(), 4);
    QCOMPARE(mov(QStringLiteral("Q_USATA"), QStringLiteral("ID=%1").arg(far)).toInt(), 0);
    QCOMPARE(stockOf(a), qint64(11));
    QCOMPARE(w.Label5->text(), QStringLiteral("11"));

    // The rest of the lot: the lot leaves the grid, the stock is as before its load.
    const int row2 = w.lotti()->integer(0, QStringLiteral("ID")) == lot ? 0 : 1;
    // The remainder shown is 10 - 4 = 6.
    QCOMPARE(w.lotti()->integer(row2, QStringLiteral("QUANTITA")), 6);
    ans.onDialog(QStringLiteral("TFoLotto"), [](QWidget *d) { fillLot(d, QString(), QString(), QStringLiteral("-6")); });
    w.DBGrid2->setCurrentRow(row2);
    // Unloading all 6 makes Q_USATA equal to the loaded 10, which drops the lot from the open-lot
    // grid. The stock falls to 11 - 6 = 5.
    w.Button1->click();
    QCOMPARE(w.lotti()->rowCount(), 1);
    QCOMPARE(w.lotti()->integer(0, QStringLiteral("ID")), far);
    QCOMPARE(w.Label5->text(), QStringLiteral("5"));
    QCOMPARE(stockOf(a), qint64(5));
    QCOMPARE(mov(QStringLiteral("Q_USATA"), QStringLiteral("ID=%1").arg(lot)).toInt(), 10);
    // The history now holds two loads and two unloads.
    QCOMPARE(w.storia()->rowCount(), 4);
}

// Refusals of an unload. A lot of 10 with 4 used has 6 left, so -7 is refused and the message
// names 6. Without a selected lot, the message is the no-lot one.
void TstMovimenti::unloadRefusals_data()
{
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<bool>("selectLot");
    QTest::addColumn<QString>("message");
    QTest::newRow("more than is left") << QStringLiteral("-7") << true
                                       << QStringLiteral("Quantità superiore alla rimanenza del lotto (6)");
    QTest::newRow("no lot chosen") << QStringLiteral("-1") << false << QStringLiteral("Nessun lotto selezionato");
}

void TstMovimenti::unloadRefusals()
{
    QFETCH(QString, quantita);
    QFETCH(bool, selectLot);
    QFETCH(QString, message);
    const qint64 a = addArticle(QStringLiteral("Bende"), QString(), QString(), QString(), 6);
    addLot(a, 10, 4, 20, QStringLiteral("L"));
    TFoFarMov w;
    w.setArticolo(a);
    w.show();
    // For the no-lot case the lot is marked fully used in the database. FormActivate then reloads
    // and leaves an empty grid, so no row can be current.
    if (!selectLot) {
        TestDb::exec(QStringLiteral("update Movimenti set Q_USATA=10"));
        w.FormActivate();
        QCOMPARE(w.lotti()->rowCount(), 0);
    }
    Answerer ans;
    bool stillOpen = false;
    ans.onDialog(QStringLiteral("TFoLotto"), [&](QWidget *d) {
        // A valid expiry is given so that only the quantity or lot check can refuse.
        fillLot(d, shown(20), QString(), quantita);
        stillOpen = d->isVisible();
        // After the error the dialog is still open, and "Annulla" closes it.
        static_cast<TFoLotto *>(d)->Button1->click();
    });
    w.Button1->click();
    QVERIFY(stillOpen);
    // A single error box appears, with exactly the expected text.
    QCOMPARE(ans.texts(), QStringList{message});
    QCOMPARE(ans.messages()[0].caption, QStringLiteral("Errore"));
    // Nothing is written: only the original lot remains and the stock stays 6.
    QCOMPARE(TestDb::count(QStringLiteral("Movimenti")), qint64(1));
    QCOMPARE(stockOf(a), qint64(6));
}

// The lot grid shows only lots with something left, coloured by expiry. The history shows every
// movement, newest first, with colours by load or unload.
void TstMovimenti::historyAndColours()
{
    const qint64 op = TestDb::addPerson(QStringLiteral("Neri Luca"));
    const qint64 a = addArticle(QStringLiteral("Ghiaccio istantaneo"));
    // Lots loaded 400, 300, 200 and 150 minutes ago, plus an unload 10 minutes ago, give the
    // history order checked below.
    const qint64 scaduto = addLot(a, 3, 0, -5, QStringLiteral("SCAD"), 400);
    // VICINO expires in 44 days and LIMITE in 45. VICINO is coloured and LIMITE is not, so day 45
    // falls outside the near-expiry colouring.
    addLot(a, 4, 1, 44, QStringLiteral("VICINO"), 300);
    addLot(a, 5, 0, 45, QStringLiteral("LIMITE"), 200);
    addLot(a, 2, 2, -30, QStringLiteral("FINITO"), 150);  // used up
    // Every row gets the same operator, so the history can show a name for each.
    TestDb::exec(QStringLiteral("update Movimenti set IDV=%1").arg(op));
    // An unload of one from SCAD is written directly, and the update that follows keeps that lot's
    // Q_USATA consistent with it.
    TestDb::exec(QStringLiteral("insert into Movimenti(IDF,IDV,QUANTITA,RIFE,SCADENZA,IDM,DATA) values(%1,%2,-1,'uso',"
                                "current_date - interval 5 day,%3,now() - interval 10 minute)")
                     .arg(a)
                     .arg(op)
                     .arg(scaduto));
    TestDb::exec(QStringLiteral("update Movimenti set Q_USATA=1 where ID=%1").arg(scaduto));

    TFoFarMov w;
    w.setArticolo(a);
    w.show();
    // Lots: the open ones with what is left; expired yellow on red, within 45 days blue on yellow.
    QCOMPARE(w.lotti()->rowCount(), 3);
    QHash<QString, int> lotRow;
    // Lot numbers are mapped to rows, since the order of the lot grid is not asserted.
    for (int r = 0; r < 3; ++r) lotRow.insert(w.lotti()->text(r, QStringLiteral("LOTTO")), r);
    // Remainders: SCAD 3 - 1 = 2 and VICINO 4 - 1 = 3.
    QCOMPARE(w.lotti()->integer(lotRow[QStringLiteral("SCAD")], QStringLiteral("QUANTITA")), 2);
    QCOMPARE(w.lotti()->integer(lotRow[QStringLiteral("VICINO")], QStringLiteral("QUANTITA")), 3);
    QCOMPARE(w.lotti()->text(lotRow[QStringLiteral("VICINO")], QStringLiteral("SCADENZA")), shown(44));
    // The colour must hold on every one of the five lot columns, not just the first.
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(colour(w.lottiModel(), lotRow[QStringLiteral("SCAD")], c, Qt::BackgroundRole), kRed);
        QCOMPARE(colour(w.lottiModel(), lotRow[QStringLiteral("SCAD")], c, Qt::ForegroundRole), kYellow);
        QCOMPARE(colour(w.lottiModel(), lotRow[QStringLiteral("VICINO")], c, Qt::BackgroundRole), kYellow);
        QCOMPARE(colour(w.lottiModel(), lotRow[QStringLiteral("VICINO")], c, Qt::ForegroundRole), kBlue);
        QVERIFY(!colour(w.lottiModel(), lotRow[QStringLiteral("LIMITE")], c, Qt::BackgroundRole).isValid());
    }
    // The label is the sum of what is left: 2 + 3 + 5 = 10, with FINITO adding 0. The article's
    // stock column is 0 here, so the label comes from the lots.
    QCOMPARE(w.Label5->text(), QStringLiteral("10"));

    // History: every movement, newest first, loads green and unloads red.
    QStringList rife;
    // The RIFE of every history row is collected in display order.
    for (int r = 0; r < w.storia()->rowCount(); ++r) rife << w.storia()->text(r, QStringLiteral("RIFE"));
    QCOMPARE(rife, (QStringList{"uso", "FINITO", "LIMITE", "VICINO", "SCAD"}));
    QCOMPARE(w.storia()->text(0, QStringLiteral("ARTICOLO")), QStringLiteral("Ghiaccio istantaneo"));
    QCOMPARE(w.storia()->integer(0, QStringLiteral("QUANTITA")), -1);
    QCOMPARE(w.storia()->text(0, QStringLiteral("OPERATORE")), QStringLiteral("Neri Luca"));
    // DATA is shown as text in this format, and parsing it checks the format as well as the value.
    const QDateTime when = QDateTime::fromString(w.storia()->text(0, QStringLiteral("DATA")), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    QVERIFY(when.isValid());
    // The unload was dated 10 minutes ago, which is 600 seconds; 120 seconds of slack covers run
    // time.
    QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTime()) - 600) < 120);
    // Row 4 is SCAD, the oldest movement, with its expiry five days ago.
    QCOMPARE(w.storia()->text(4, QStringLiteral("SCADENZA")), shown(-5));
    // The history has six columns, all of which are checked below.
    QCOMPARE(w.storiaModel()->columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(colour(w.storiaModel(), 0, c, Qt::ForegroundRole), kRed);  // the unload: red text, no background
        QVERIFY(!colour(w.storiaModel(), 0, c, Qt::BackgroundRole).isValid());
        // FINITO expired 30 days ago, so its load keeps a red background even though it is used
        // up.
        QCOMPARE(colour(w.storiaModel(), 1, c, Qt::BackgroundRole), kRed);  // a load keeps its lot's colour, used up or not
        QCOMPARE(colour(w.storiaModel(), 1, c, Qt::ForegroundRole), kGreen);
        // LIMITE (row 2) has no background. VICINO (row 3) is yellow and SCAD (row 4) is red.
        QVERIFY(!colour(w.storiaModel(), 2, c, Qt::BackgroundRole).isValid());
        QCOMPARE(colour(w.storiaModel(), 2, c, Qt::ForegroundRole), kGreen);
        QCOMPARE(colour(w.storiaModel(), 3, c, Qt::BackgroundRole), kYellow);
        QCOMPARE(colour(w.storiaModel(), 3, c, Qt::ForegroundRole), kGreen);
        QCOMPARE(colour(w.storiaModel(), 4, c, Qt::BackgroundRole), kRed);
    }
}

// Search by typed text or by picking from the list, and how the window empties itself when nothing
// is found.
void TstMovimenti::searchAndPick()
{
    const qint64 a = addArticle(QStringLiteral("Aspirina 500"), QStringLiteral("8001"), QStringLiteral("F01"), QStringLiteral("Compresse"));
    const qint64 b = addArticle(QStringLiteral("Aspirina C"), QString(), QStringLiteral("F02"), QStringLiteral("Effervescente"));
    const qint64 c = addArticle(QStringLiteral("Tachi"), QString(), QStringLiteral("F03"));
    addLot(b, 7, 0, 100, QStringLiteral("B1"));
    TFoFarMov w;
    w.setArticolo(b);
    w.show();
    // The combo lists all three names in name order, which the picks of items 1 and 2 below rely
    // on.
    QCOMPARE(w.ComboBox1->count(), 3);
    QCOMPARE(w.ComboBox1->itemText(0), QStringLiteral("Aspirina 500"));

    struct Case {
        QString typed;
        qint64 key;
    };
    // Case and blanks do not matter; a text matching two articles finds none.
    const QList<Case> cases = {{QStringLiteral("  compresse "), a}, {QStringLiteral("aspirina"), 0}, {QStringLiteral("f03"), c},
                               {QStringLiteral("effervescente"), b}, {QStringLiteral("nulla"), 0}};
    // "compresse" is a's description, "f03" is c's code and "effervescente" is b's description.
    // "aspirina" matches two names and so selects none.
    for (const Case &k : cases) {
        w.ComboBox1->setEditText(k.typed);
        pressEnter(w.ComboBox1);
        w.ComboBox1->hidePopup();
        QCOMPARE(w.articolo(), k.key);
        QCOMPARE(w.ComboBox1->currentText(), QString());
        // When nothing is found, the labels and both grids are cleared, so b's lot disappears.
        if (k.key == 0) {
            QCOMPARE(w.Label2->text(), QString());
            QCOMPARE(w.Label5->text(), QString());
            QCOMPARE(w.lotti()->rowCount(), 0);
            QCOMPARE(w.storia()->rowCount(), 0);
        }
    }
    // The last case, "nulla", left no article selected.
    QCOMPARE(w.Label2->text(), QString());

    // Picking from the opened list searches at once a name of seven characters or more.
    const auto pick = [&w](int item) {
        // Selects an item as a user would, by moving the view's current index and pressing Return.
        // The popup is closed afterwards in case it stays open.
        w.ComboBox1->showPopup();
        w.ComboBox1->view()->setCurrentIndex(w.ComboBox1->model()->index(item, 0));
        QTest::keyClick(w.ComboBox1->view(), Qt::Key_Return);
        w.ComboBox1->hidePopup();
    };
    // "Aspirina C" has ten characters, so choosing it searches at once.
    pick(1);  // "Aspirina C"
    QCOMPARE(w.articolo(), b);
    QCOMPARE(w.Label2->text(), QStringLiteral("Aspirina C"));
    QCOMPARE(w.lotti()->rowCount(), 1);
    // A shorter name waits for Enter.
    pick(2);  // "Tachi"
    QCOMPARE(w.articolo(), b);
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("Tachi"));
    pressEnter(w.ComboBox1);
    w.ComboBox1->hidePopup();
    QCOMPARE(w.articolo(), c);
    // Typing, also with the list open, searches nothing until Enter.
    w.ComboBox1->showPopup();
    // Setting the text while the popup is open must not start a search either.
    w.ComboBox1->setEditText(QStringLiteral("Aspirina 500"));
    w.ComboBox1->hidePopup();
    QCOMPARE(w.articolo(), c);
}

// Actions with no article selected are refused, and codes that match no package, or that are not
// read as package codes, open no lot dialog.
void TstMovimenti::noArticle()
{
    addArticle(QStringLiteral("Cerotti"));
    TFoFarMov w;  // "Movimentazione" on an empty list
    w.show();
    QCOMPARE(w.Label2->text(), QString());
    // Focus is accepted on either the combo or its line edit, whichever one Qt reports.
    QVERIFY(w.focusWidget() == w.ComboBox1 || w.focusWidget() == w.ComboBox1->lineEdit());
    w.ComboBox1->hidePopup();
    Answerer ans;
    // If a dialog opens it is filled and then cancelled. The expected outcome is only the error
    // text and no row.
    ans.onDialog(QStringLiteral("TFoLotto"), [](QWidget *d) {
        fillLot(d, shown(10), QStringLiteral("X"), QStringLiteral("5"));
        static_cast<TFoLotto *>(d)->Button1->click();
    });
    w.Button1->click();
    QCOMPARE(ans.texts(), QStringList{QStringLiteral("Nessun articolo selezionato")});
    QCOMPARE(TestDb::count(QStringLiteral("Movimenti")), qint64(0));

    // A scanned code of an unknown package finds nothing and offers no lot.
    ans.clear();
    // No article carries this package's EAN, so nothing is found and no dialog opens.
    w.ComboBox1->setEditText(QStringLiteral("01099999999999991727053110L1"));
    pressEnter(w.ComboBox1);
    w.ComboBox1->hidePopup();
    QCOMPARE(w.articolo(), qint64(0));
    QVERIFY(ans.dialogsSeen().isEmpty());

    // An EAN that begins with five zeros is searched as the whole text: no lot is offered.
    const qint64 z = addArticle(QStringLiteral("Zeri"), QStringLiteral("0000012345678"), QStringLiteral("01000001234567817270531"));
    w.ComboBox1->setEditText(QStringLiteral("01000001234567817270531"));
    pressEnter(w.ComboBox1);
    w.ComboBox1->hidePopup();
    QCOMPARE(w.articolo(), z);
    QVERIFY(ans.dialogsSeen().isEmpty());
}

// The plain unloading window searches as you type, lists open lots with colours, and unloads with
// trimmed inputs and no question.
void TstMovimenti::scarichiWindow()
{
    const qint64 user = TestDb::addPerson(QStringLiteral("Gialli Eva"));
    // Article a has stock 13, lots of 10 with 2 used (8 left) and 5 expired yesterday, so 8 + 5 =
    // 13. Article b has a stock of 2 and one lot of 2.
    const qint64 a = addArticle(QStringLiteral("Garze sterili"), QStringLiteral("8034567890127"), QStringLiteral("M1"),
                                QStringLiteral("Garze 10x10"), 13);
    const qint64 b = addArticle(QStringLiteral("Garze piccole"), QString(), QStringLiteral("M2"), QStringLiteral("Garze 5x5"), 2);
    const qint64 la = addLot(a, 10, 2, 10, QStringLiteral("A1"));
    addLot(a, 5, 0, -1, QStringLiteral("A2"));
    addLot(b, 2, 0, 300, QStringLiteral("B1"));
    TFoScarichi w;
    w.setUserId(user);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Scarico Magazzino"));
    QCOMPARE(w.CB1->count(), 2);

    // The first article that matches, even when several do, with its open lots.
    QTest::keyClicks(w.CB1->lineEdit(), QStringLiteral("garze"));
    // Either article is accepted, since both names match "garze".
    QVERIFY(w.articolo() == a || w.articolo() == b);
    QCOMPARE(w.Label3->text(), w.articolo() == a ? QStringLiteral("Garze 10x10") : QStringLiteral("Garze 5x5"));
    QCOMPARE(w.lotti()->rowCount(), w.articolo() == a ? 2 : 1);
    w.CB1->lineEdit()->clear();
    QTest::keyClicks(w.CB1->lineEdit(), QStringLiteral("sterili"));
    QCOMPARE(w.articolo(), a);
    QCOMPARE(w.lotti()->rowCount(), 2);
    QCOMPARE(w.lottiModel()->columnCount(), 4);
    const int r = w.lotti()->integer(0, QStringLiteral("ID")) == la ? 0 : 1;
    QCOMPARE(w.lotti()->integer(r, QStringLiteral("QUANTITA")), 8);
    // Lot la expires in 10 days and is yellow. A2 expired yesterday and shows red with yellow text
    // in column 3.
    QCOMPARE(colour(w.lottiModel(), r, 0, Qt::BackgroundRole), kYellow);
    QCOMPARE(colour(w.lottiModel(), 1 - r, 3, Qt::BackgroundRole), kRed);
    QCOMPARE(colour(w.lottiModel(), 1 - r, 3, Qt::ForegroundRole), kYellow);
    // A text nothing matches leaves the description as it was and no lot.
    QTest::keyClicks(w.CB1->lineEdit(), QStringLiteral("zz"));
    // "zz" is appended to "sterili", giving "sterilizz", which matches nothing.
    QCOMPARE(w.articolo(), qint64(0));
    QCOMPARE(w.lotti()->rowCount(), 0);
    QCOMPARE(w.Label3->text(), QStringLiteral("Garze 10x10"));
    w.CB1->lineEdit()->clear();
    QTest::keyClicks(w.CB1->lineEdit(), QStringLiteral("5x5"));
    // "5x5" matches only b's description.
    QCOMPARE(w.articolo(), b);

    // A scanned code is searched by its EAN and the box is emptied; the article stays.
    w.CB1->lineEdit()->clear();
    // The code holds a's EAN. Enter searches by EAN and then empties the box.
    w.CB1->lineEdit()->setText(QStringLiteral("01080345678901271727053110L9"));
    pressEnter(w.CB1);
    QCOMPARE(w.CB1->currentText(), QString());
    QCOMPARE(w.articolo(), a);
    QCOMPARE(w.lotti()->rowCount(), 2);

    Answerer ans;
    w.DBGrid1->setCurrentRow(r);
    // Both the quantity and the note carry blanks, and they are stored trimmed as 3 and "ambulanza
    // 2".
    w.Edit1->setText(QStringLiteral(" 3 "));
    w.Edit2->setText(QStringLiteral("  ambulanza 2 "));
    w.Button1->click();
    // This window asks no confirmation before unloading.
    QVERIFY(ans.messages().isEmpty());
    const QString unload = QStringLiteral("QUANTITA<0");
    QCOMPARE(mov(QStringLiteral("QUANTITA"), unload).toInt(), -3);
    QCOMPARE(mov(QStringLiteral("IDM"), unload).toLongLong(), la);
    QCOMPARE(mov(QStringLiteral("IDF"), unload).toLongLong(), a);
    QCOMPARE(mov(QStringLiteral("IDV"), unload).toLongLong(), user);
    QCOMPARE(mov(QStringLiteral("RIFE"), unload).toString(), QStringLiteral("ambulanza 2"));
    // The unload's expiry is copied from lot la, 10 days ahead.
    QCOMPARE(mov(QStringLiteral("SCADENZA"), unload).toDate(), QDate::currentDate().addDays(10));
    // Q_USATA becomes 2 + 3 = 5, and the stock 13 - 3 = 10.
    QCOMPARE(mov(QStringLiteral("Q_USATA"), QStringLiteral("ID=%1").arg(la)).toInt(), 5);
    QCOMPARE(stockOf(a), qint64(10));
    // The same article stays with its lots reloaded; the quantity box is emptied.
    QCOMPARE(w.Edit1->text(), QString());
    QCOMPARE(w.articolo(), a);
    const int r2 = w.lotti()->integer(0, QStringLiteral("ID")) == la ? 0 : 1;
    // The remainder of la is now 10 - 5 = 5.
    QCOMPARE(w.lotti()->integer(r2, QStringLiteral("QUANTITA")), 5);

    // The whole rest takes the lot out of the list.
    w.DBGrid1->setCurrentRow(r2);
    // Unloading 5 equals the remainder, so the lot leaves the list and the stock becomes 10 - 5 =
    // 5.
    w.Edit1->setText(QStringLiteral("5"));
    w.Button1->click();
    QCOMPARE(w.lotti()->rowCount(), 1);
    QCOMPARE(stockOf(a), qint64(5));

    // An unreadable quantity unloads nothing, yet the unload is recorded.
    w.DBGrid1->setCurrentRow(0);
    // Row 0 is now the only lot left, A2. The unreadable "tre" stores an unload of quantity 0 that
    // points at the lot, with no message.
    w.Edit1->setText(QStringLiteral("tre"));
    w.Button1->click();
    QCOMPARE(TestDb::count(QStringLiteral("Movimenti"), QStringLiteral("QUANTITA=0 and IDM is not null")), qint64(1));
    QVERIFY(ans.messages().isEmpty());
}

// Each refusal shows exactly one message and writes nothing.
void TstMovimenti::scarichiRefusals()
{
    const qint64 a = addArticle(QStringLiteral("Lacci"), QString(), QString(), QString(), 4);
    addLot(a, 4, 0, 100, QStringLiteral("L"));
    TFoScarichi w;
    w.show();
    Answerer ans;
    struct Case {
        QString quantita;
        bool select;
        QString message;
    };
    // The prefix "lac" matches the only article.
    QTest::keyClicks(w.CB1->lineEdit(), QStringLiteral("lac"));
    QCOMPARE(w.articolo(), a);
    // Cases: 5 is more than the 4 left, -2 is refused as a quantity in this window, and 1 is
    // refused when there is no current row.
    const QList<Case> cases = {{QStringLiteral("5"), true, QStringLiteral("Quantità superiore alla rimanenza del lotto (4)")},
                               {QStringLiteral("-2"), true, QStringLiteral("Quantità non valida")},
                               {QStringLiteral("1"), false, QStringLiteral("Nessun lotto selezionato")}};
    for (const Case &c : cases) {
        ans.clear();
        // The current row is set and the selection cleared. Then either row 0 is made current
        // again, or the current index is cleared, so the no-lot case has neither.
        w.DBGrid1->setCurrentRow(c.select ? 0 : -1);
        w.DBGrid1->clearSelection();
        if (c.select) w.DBGrid1->setCurrentRow(0);
        else w.DBGrid1->setCurrentIndex(QModelIndex());
        w.Edit1->setText(c.quantita);
        w.Button1->click();
        QCOMPARE(ans.texts(), QStringList{c.message});
    }
    // No article found: nothing to charge.
    ans.clear();
    // Setting the text also searches, and "nessuno" leaves no article.
    w.CB1->lineEdit()->setText(QStringLiteral("nessuno"));
    QCOMPARE(w.articolo(), qint64(0));
    w.Edit1->setText(QStringLiteral("1"));
    w.Button1->click();
    QCOMPARE(ans.texts(), QStringList{QStringLiteral("Nessun articolo selezionato")});
    // After every refusal, only the original lot exists and the stock is still 4.
    QCOMPARE(TestDb::count(QStringLiteral("Movimenti")), qint64(1));
    QCOMPARE(stockOf(a), qint64(4));
}

// The notice lists the lots that still hold something and expire within two days, with
// the quantity loaded; an unload copies its lot's expiry but is never listed itself.
void TstMovimenti::expiryNoticeReadsLots()
{
    // Set before TFormMain is built, since the main window reads the workstation user. No person
    // with this login is added here.
    vlmtest::setWorkstationUser("nessuno");
    const qint64 a = addArticle(QStringLiteral("Adrenalina"), QString(), QString(), QString(), 0);
    TFoFarMov w;
    w.setArticolo(a);
    w.show();
    Answerer ans;
    // One Yes is queued for each of the three loads below. Unloads ask nothing.
    ans.answer(QMessageBox::Yes);
    ans.answer(QMessageBox::Yes);
    ans.answer(QMessageBox::Yes);
    // Lots of 8 expiring in 2 days, 6 in 3 days, and 4 that expired yesterday.
    for (const auto &lot : {std::pair{shown(2), QStringLiteral("8")}, std::pair{shown(3), QStringLiteral("6")},
                            std::pair{shown(-1), QStringLiteral("4")}}) {
        // The pair is captured by value because the callback runs later, during the click.
        ans.onDialog(QStringLiteral("TFoLotto"), [lot](QWidget *d) { fillLot(d, lot.first, QStringLiteral("N"), lot.second); });
        w.Button1->click();
    }
    QCOMPARE(w.lotti()->rowCount(), 3);
    // Part of the lot of 8 and the whole lot of 4 are unloaded.
    for (const auto &u : {std::pair{8, QStringLiteral("-5")}, std::pair{4, QStringLiteral("-4")}}) {
        // A lot is found by its loaded quantity, which is distinct for each lot.
        int row = -1;
        for (int r = 0; r < w.lotti()->rowCount(); ++r)
            if (w.lotti()->integer(r, QStringLiteral("QUANTITA")) == u.first) row = r;
        QVERIFY(row >= 0);
        const QString q = u.second;
        ans.onDialog(QStringLiteral("TFoLotto"), [q](QWidget *d) { fillLot(d, QString(), QString(), q); });
        w.DBGrid2->setCurrentRow(row);
        w.Button1->click();
    }
    // The lot of 4 is fully used and leaves the grid, while the lot of 8 keeps 3.
    QCOMPARE(w.lotti()->rowCount(), 2);
    QCOMPARE(TestDb::count(QStringLiteral("Movimenti"), QStringLiteral("QUANTITA<0")), qint64(2));
    // The movements window is closed before the main window is built.
    w.close();

    MailCapture mail;
    TFormMain main;
    QStringList texts;
    ans.onDialog(QStringLiteral("TFoScCheck"), [&](QWidget *d) {
        texts << static_cast<TFoScCheck *>(d)->Memo1->toPlainText();
        d->close();
    });
    // Triggering the menu action opens the TFoScCheck window once.
    main.ScadenzeFarmaci1->trigger();
    QCOMPARE(texts.size(), 1);
    // Only the lot of 8 qualifies, listed with 8 and not with its remaining 3. The lot of 6 is 3
    // days out, the lot of 4 holds nothing, and the -5 unload shares the 2-day expiry.
    QCOMPARE(texts[0], QStringLiteral("Farmaci in Magazzino\n%1 8 Adrenalina ").arg(shown(2)));
}

void TstMovimenti::entriesOpenTheWindows()
{
    // The extra columns give the person the login "sara", a password and a level of 5.
    const qint64 user = TestDb::addPerson(QStringLiteral("Blu Sara"), QStringLiteral("Utente,Password,LivelloF"), QStringLiteral("'sara','x',5"));
    const qint64 a = addArticle(QStringLiteral("Aspirina"));
    addLot(a, 3, 0, 100, QStringLiteral("A"));
    // The main window maps this workstation login to the person's ID.
    vlmtest::setWorkstationUser("sara");
    {
    // The braces end the main window and the Answerer inside the slot.
    Answerer ans;
    TFormMain w;
    QCOMPARE(w.userId(), user);
    // The spy records each entry the main window opens, with the window's class name as the first
    // argument.
    QSignalSpy opened(&w, &TFormMain::entryOpened);
    qint64 handed = -1;
    ans.onDialog(QStringLiteral("TFoScarichi"), [&](QWidget *d) {
        handed = static_cast<TFoScarichi *>(d)->userId();
        // Rejecting closes the modal window so that click() returns.
        static_cast<QDialog *>(d)->reject();
    });
    w.BtnFarmaci->click();
    QCOMPARE(handed, user);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toString(), QStringLiteral("TFoScarichi"));
    // Once the entry window is closed, the "DB" connection is no longer open.
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
    // The closed window is no longer a child of the main window.
    QVERIFY(w.findChild<TFoScarichi *>() == nullptr);
    }

}

// The list's button opens the movements window for the current article and hands on the user. The
// list hides while the window is open.
void TstMovimenti::movimentazioneFromTheList()
{
    addArticle(QStringLiteral("Bende"));
    const qint64 a = addArticle(QStringLiteral("Cerotti"));
    addLot(a, 4, 0, 100, QStringLiteral("C1"));
    TFarmaci list;
    // An arbitrary user ID that must reach the movements window unchanged.
    list.setUserId(7);
    list.show();
    // Waits until the rows have loaded, since they may arrive after show().
    QTRY_VERIFY(list.table()->rowCount() >= 2);
    int row = -1;
    for (int r = 0; r < list.table()->rowCount(); ++r)
        if (list.table()->integer(r, QStringLiteral("ID")) == a) row = r;
    QVERIFY(row >= 0);
    list.DBGrid1->setCurrentRow(row);
    Answerer ans;
    qint64 articolo = -1, utente = -1;
    bool listHidden = false;
    ans.onDialog(QStringLiteral("TFoFarMov"), [&](QWidget *d) {
        auto *f = static_cast<TFoFarMov *>(d);
        articolo = f->articolo();
        utente = f->userId();
        // Visibility is read while the movements window is still open.
        listHidden = !list.isVisible();
        f->reject();
    });
    // Button2 opens the movements window for the current row.
    list.Button2->click();
    QCOMPARE(articolo, a);
    QCOMPARE(utente, qint64(7));
    QVERIFY(listHidden);      // the list steps aside while the movements are open
    QVERIFY(list.isVisible());  // and comes back
}

// QTEST_MAIN provides main(). The moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstMovimenti)
#include "tst_movimenti.moc"
