// The main window: silent login (by the system's account, never the environment), the
// login dialog (hashed passwords, plain ones replaced at their first login, no login
// without a name or a password), logout, the access digits and the dispatch rules of the
// entries.
#include "app/TFoLogin.h"
#include "app/TFoEleScad.h"
#include "app/TFoScCheck.h"
#include "app/TFormMain.h"
#include "core/AccessLevel.h"
#include "core/Services.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/Log.h"
#include "platform/Env.h"
#include "platform/MaskEdit.h"
#include "platform/Password.h"
#include "support/OutOfReach.h"
#include "support/Answerer.h"
#include "support/MailCapture.h"
#include "support/TestDb.h"
#include "support/Workstation.h"
#include "volunteers/TFoPatenti.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

using vlmtest::Answerer;
using vlmtest::TestDb;

namespace {

// A person who can log in; levels given as F,M,S,V,A,P.
qint64 addUser(const QString &nome, const QString &utente, const QString &password, QList<int> lv)
{
    return TestDb::addPerson(nome, QStringLiteral("Utente,Password,LivelloF,LivelloM,LivelloS,LivelloV,LivelloA,LivelloP"),
                             QStringLiteral("'%1','%2',%3,%4,%5,%6,%7,%8")
                                 .arg(utente, password)
                                 .arg(lv[0]).arg(lv[1]).arg(lv[2]).arg(lv[3]).arg(lv[4]).arg(lv[5]));
}

// The account the tests run under, asked of the system on its own here.
QString systemAccount()
{
    const passwd *pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

QString storedPassword(qint64 id)
{
    return TestDb::scalar(QStringLiteral("select Password from volontari where ID=%1").arg(id)).toString();
}

// Fills the login dialog when it appears and presses Enter in the password box.
void typeLogin(Answerer &a, const QString &user, const QString &password)
{
    a.onDialog(QStringLiteral("TFoLogin"), [user, password](QWidget *w) {
        auto *d = static_cast<TFoLogin *>(w);
        d->Edit1->setText(user);
        d->MaskEdit1->setText(password);
        QTest::keyClick(d->MaskEdit1, Qt::Key_Return);
    });
}

// The last window class an entry opened, or empty.
struct Opened {
    explicit Opened(TFormMain &w) : spy(&w, &TFormMain::entryOpened) {}
    QStringList all() const
    {
        QStringList out;
        for (const auto &args : spy) out << args.at(0).toString();
        return out;
    }
    QSignalSpy spy;
};

}  // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    void init()
    {
        TestDb::reset();
        vlmtest::setWorkstationUser("nessuno.qui");
    }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void digitExtraction_data();
    void digitExtraction();
    void silentLoginIgnoresCase();
    void silentLoginWithoutAccount();
    void silentLoginServerErrorOpensLoggedOut();
    void silentLoginBySystemAccountNotEnvironment();
    void silentLoginEmptyNameIsNobody();
    void dialogLogin_data();
    void dialogLogin();
    void plainPasswordBecomesHashAtFirstLogin();
    void noPasswordNoDialogLogin();
    void dialogClosedWithoutCheck();
    void levelSpillsIntoNextDigit();
    void logoutAndOpzioni();
    void entryRules();
    void servicesEntryAsksLoginAndDisconnects();
    void configMailNeedsNobodyDialog();
    void patentiGetsLastDigit();
    void scadenzeAsksLoginAndGetsTheLevel();
    void layoutAndMenus();
    void startUpNoticeOnTopOfTheMainWindow();
    void mailFailureInTheStatusBar();
    void informazioni();
};

void TstMainWindow::digitExtraction_data()
{
    QTest::addColumn<qint64>("level");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("digit");
    QTest::newRow("zero") << qint64(0) << 3 << 0;
    QTest::newRow("medicines") << qint64(987654) << 1 << 4;
    QTest::newRow("services") << qint64(987654) << 3 << 6;
    QTest::newRow("donors") << qint64(987654) << 6 << 9;
    QTest::newRow("beyond the level") << qint64(42) << 4 << 0;
    QTest::newRow("k below one") << qint64(57) << 0 << 7;
}

void TstMainWindow::digitExtraction()
{
    QFETCH(qint64, level);
    QFETCH(int, k);
    QFETCH(int, digit);
    QCOMPARE(vlm::levelDigit(level, k), digit);
}

void TstMainWindow::silentLoginIgnoresCase()
{
    const qint64 id = addUser(QStringLiteral("Bianchi Marco"), QStringLiteral("MBianchi"), QStringLiteral("x"), {9, 1, 7, 0, 0, 0});
    vlmtest::setWorkstationUser("  mbianchi ");
    TFormMain w;
    QCOMPARE(w.userId(), id);
    QCOMPARE(w.livello(), qint64(709 + 10));
    QCOMPARE(w.areaDigit(), 9);  // the medicines digit
    QCOMPARE(w.windowTitle(), QStringLiteral("Velmora Valdrena Bianchi Marco"));
    QCOMPARE(w.Login1->text(), QStringLiteral("Logout"));
    QVERIFY(w.Opzioni1->menuAction()->isVisible());
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

void TstMainWindow::silentLoginWithoutAccount()
{
    addUser(QStringLiteral("Verdi Ugo"), QStringLiteral("uverdi"), QStringLiteral("x"), {1, 1, 1, 1, 1, 1});
    TFormMain w;
    QVERIFY(w.userId() <= 0);
    QCOMPARE(w.areaDigit(), -1);
    QCOMPARE(w.windowTitle(), QStringLiteral("Velmora Valdrena"));
    QCOMPARE(w.Login1->text(), QStringLiteral("Login"));
    QVERIFY(!w.Opzioni1->menuAction()->isVisible());
}

void TstMainWindow::silentLoginServerErrorOpensLoggedOut()
{
    vlmtest::ServerOutOfReach down;
    Answerer a;
    {
        TFormMain w;
        QVERIFY(w.userId() <= 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Velmora Valdrena"));
    }
    down.back();
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].icon, QMessageBox::Critical);
}

// USER, USERNAME and LOGNAME naming another person with a login log nobody in; the
// account the program runs as, from the system, does.
void TstMainWindow::silentLoginBySystemAccountNotEnvironment()
{
    const QString me = systemAccount();
    QVERIFY(!me.isEmpty());
    vlmtest::realWorkstationUser();
    QCOMPARE(vlm::env::userName(), me);
    const QByteArray saved[3] = {qgetenv("USERNAME"), qgetenv("USER"), qgetenv("LOGNAME")};
    const char *vars[3] = {"USERNAME", "USER", "LOGNAME"};
    addUser(QStringLiteral("Rossi Mario"), QStringLiteral("RossiM"), QStringLiteral("x"), {9, 9, 9, 9, 9, 9});
    for (const char *v : vars) qputenv(v, "RossiM");
    {
        TFormMain w;
        QVERIFY(w.userId() <= 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Velmora Valdrena"));
        QCOMPARE(vlm::env::userName(), me);
    }
    // The account itself, written in other letters as the login name may be.
    const qint64 id = addUser(QStringLiteral("Amministratore Desk"), me.toUpper(), QString(), {1, 1, 1, 1, 1, 1});
    {
        TFormMain w;
        QCOMPARE(w.userId(), id);
        QCOMPARE(w.windowTitle(), QStringLiteral("Velmora Valdrena Amministratore Desk"));
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isNull()) qunsetenv(vars[i]);
        else qputenv(vars[i], saved[i]);
    }
}

// A person without a login name (as the import leaves him) is not logged in silently by an
// account whose name is empty or blank.
void TstMainWindow::silentLoginEmptyNameIsNobody()
{
    addUser(QStringLiteral("Importato Uno"), QString(), QString(), {9, 9, 9, 9, 9, 9});
    for (const QByteArray &name : {QByteArray(""), QByteArray("   ")}) {
        vlmtest::setWorkstationUser(name);
        TFormMain w;
        QVERIFY(w.userId() <= 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Velmora Valdrena"));
        QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
    }
}

void TstMainWindow::dialogLogin_data()
{
    QTest::addColumn<QString>("stored");      // Utente of the account
    QTest::addColumn<QString>("storedPass");  // its Password ("#" and a text: the hash of the text)
    QTest::addColumn<QString>("user");        // typed
    QTest::addColumn<QString>("pass");        // typed
    QTest::addColumn<QString>("message");     // expected box, empty for a successful login
    QTest::newRow("blanks ignored") << "anna" << " segreta " << "  ANNA " << "segreta  " << "";
    QTest::newRow("password case differs") << "anna" << "Segreta" << "anna" << "segreta" << "Password non riconosciuta";
    QTest::newRow("unknown user") << "anna" << "x" << "annamaria" << "x" << "Utente non riconosciuto";
    // A person without a login name (an imported one) is nobody's login.
    QTest::newRow("empty user, empty password") << "" << "" << "" << "" << "Utente non riconosciuto";
    QTest::newRow("blank user, empty password") << "" << "" << "   " << "" << "Utente non riconosciuto";
    QTest::newRow("empty user, same password") << "" << "x" << "" << "x" << "Utente non riconosciuto";
    // No stored password is no password: it opens nothing, not even with an empty box.
    QTest::newRow("no password, empty typed") << "anna" << "" << "anna" << "" << "Password non riconosciuta";
    QTest::newRow("no password, blanks typed") << "anna" << "" << "anna" << "  " << "Password non riconosciuta";
    QTest::newRow("apostrophe in the name") << "d'angelo" << "p" << "D'Angelo" << "p" << "";
    QTest::newRow("hash") << "anna" << "#Segreta" << "anna" << " Segreta " << "";
    QTest::newRow("hash, case differs") << "anna" << "#Segreta" << "anna" << "segreta" << "Password non riconosciuta";
    QTest::newRow("hash, typed the hash") << "anna" << "#Segreta" << "anna" << "=" << "Password non riconosciuta";
    QTest::newRow("accented password") << "anna" << "perché" << "anna" << "perché" << "";
}

void TstMainWindow::dialogLogin()
{
    QFETCH(QString, stored);
    QFETCH(QString, storedPass);
    QFETCH(QString, user);
    QFETCH(QString, pass);
    QFETCH(QString, message);
    if (storedPass.startsWith(QLatin1Char('#'))) storedPass = vlm::password::hash(storedPass.mid(1));
    if (pass == QLatin1String("=")) pass = storedPass;
    vlm::Query q(QStringLiteral("TEST"));
    q.add(QStringLiteral("insert into volontari(Nome,Utente,Password,LivelloS) values('Neri Anna',:UTT,:PWD,7)"));
    q.bindText(QStringLiteral("UTT"), stored).bindText(QStringLiteral("PWD"), storedPass);
    q.exec();
    const qint64 id = TestDb::scalar(QStringLiteral("select max(ID) from volontari")).toLongLong();

    TFormMain w;
    Answerer a;
    typeLogin(a, user, pass);
    w.Login1->trigger();
    QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("TFoLogin")});
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
    if (message.isEmpty()) {
        QVERIFY(a.messages().isEmpty());
        QCOMPARE(w.userId(), id);
        QCOMPARE(w.areaDigit(), 7);  // "Login" asks for the services digit
        QCOMPARE(w.windowTitle(), QStringLiteral("Velmora Valdrena Neri Anna"));
        QCOMPARE(w.Login1->text(), QStringLiteral("Logout"));
        // Whatever it was, the stored password is a hash of what was typed now.
        const QString now = storedPassword(id);
        QVERIFY2(vlm::password::isHash(now), qPrintable(now));
        QVERIFY(vlm::password::matches(now, pass.trimmed()));
        if (vlm::password::isHash(storedPass)) QCOMPARE(now, storedPass);  // a hash stays as it is
    } else {
        QCOMPARE(a.messages().size(), 1);
        QCOMPARE(a.messages()[0].caption, QStringLiteral("Errore"));
        QCOMPARE(a.messages()[0].text, message);
        QCOMPARE(w.userId(), -1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Velmora Valdrena"));
        QCOMPARE(w.Login1->text(), QStringLiteral("Login"));
        QCOMPARE(storedPassword(id), storedPass);  // a refused login changes nothing
    }
}

// A password kept as plain text by an older program logs in once as it is and is then
// stored as its hash: the same password still logs in, one in other letters does not.
void TstMainWindow::plainPasswordBecomesHashAtFirstLogin()
{
    const qint64 id = addUser(QStringLiteral("Neri Anna"), QStringLiteral("anna"), QStringLiteral("Segreta9"), {0, 0, 9, 0, 0, 0});
    TFormMain w;
    Answerer a;
    typeLogin(a, QStringLiteral("anna"), QStringLiteral("Segreta9"));
    w.Login1->trigger();
    QCOMPARE(w.userId(), id);
    const QString hash = storedPassword(id);
    QVERIFY2(hash.startsWith(QLatin1String("$argon2id$")), qPrintable(hash));
    QVERIFY(hash.size() <= 100);  // fits volontari.Password
    QVERIFY(!hash.contains(QLatin1String("Segreta9")));
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));

    w.Login1->trigger();  // logout
    typeLogin(a, QStringLiteral("anna"), QStringLiteral("Segreta9"));
    w.Login1->trigger();
    QCOMPARE(w.userId(), id);
    QCOMPARE(storedPassword(id), hash);  // verified, not hashed again
    QVERIFY(a.messages().isEmpty());

    w.Login1->trigger();  // logout
    typeLogin(a, QStringLiteral("anna"), QStringLiteral("segreta9"));
    w.Login1->trigger();
    QCOMPARE(w.userId(), -1);
    QCOMPARE(a.texts(), QStringList{QStringLiteral("Password non riconosciuta")});
    QCOMPARE(storedPassword(id), hash);
}

// The local server's administrator has no password: silently logged in on his own
// workstation, after "Logout" the dialog does not let him in until his record gives him one.
void TstMainWindow::noPasswordNoDialogLogin()
{
    const qint64 id = addUser(QStringLiteral("Amministratore desk"), QStringLiteral("desk"), QString(), {9, 9, 9, 9, 9, 9});
    vlmtest::setWorkstationUser("desk");
    TFormMain w;
    QCOMPARE(w.userId(), id);
    w.Login1->trigger();  // logout
    Answerer a;
    typeLogin(a, QStringLiteral("desk"), QString());
    w.Login1->trigger();
    QCOMPARE(w.userId(), -1);
    QCOMPARE(a.texts(), QStringList{QStringLiteral("Password non riconosciuta")});
    QCOMPARE(storedPassword(id), QString());
}

void TstMainWindow::dialogClosedWithoutCheck()
{
    addUser(QStringLiteral("Neri Anna"), QStringLiteral("anna"), QStringLiteral("x"), {9, 9, 9, 9, 9, 9});
    TFormMain w;
    Answerer a;
    a.onDialog(QStringLiteral("TFoLogin"), [](QWidget *d) {
        static_cast<TFoLogin *>(d)->Edit1->setText(QStringLiteral("anna"));
        d->close();
    });
    QSignalSpy opened(&w, &TFormMain::entryOpened);
    w.BtnSanitario->click();
    QVERIFY(a.messages().isEmpty());
    QCOMPARE(opened.count(), 0);
    QVERIFY(w.userId() <= 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("Velmora Valdrena"));
}

void TstMainWindow::levelSpillsIntoNextDigit()
{
    addUser(QStringLiteral("Gialli Pia"), QStringLiteral("pia"), QStringLiteral("x"), {12, 3, 0, 0, 0, 0});
    vlmtest::setWorkstationUser("pia");
    TFormMain w;
    QCOMPARE(w.livello(), qint64(42));
    QCOMPARE(w.areaDigit(), 2);
    QCOMPARE(vlm::levelDigit(w.livello(), vlm::DigitVehicles), 4);
}

void TstMainWindow::logoutAndOpzioni()
{
    addUser(QStringLiteral("Neri Anna"), QStringLiteral("anna"), QStringLiteral("pw"), {0, 0, 9, 0, 0, 0});
    TFormMain w;
    QVERIFY(!w.Opzioni1->menuAction()->isVisible());
    Answerer a;
    typeLogin(a, QStringLiteral("anna"), QStringLiteral("pw"));
    w.Login1->trigger();  // digit 3 is 9: "Opzioni" shows
    QVERIFY(w.Opzioni1->menuAction()->isVisible());
    w.Login1->trigger();  // logout
    QCOMPARE(w.userId(), -1);
    QCOMPARE(w.areaDigit(), -1);
    QCOMPARE(w.livello(), qint64(0));
    QCOMPARE(w.Login1->text(), QStringLiteral("Login"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Velmora Valdrena"));
    QVERIFY(!w.Opzioni1->menuAction()->isVisible());
    // An entry that asks for a digit of 9 shows it again after its login.
    typeLogin(a, QStringLiteral("anna"), QStringLiteral("pw"));
    w.Notizie1->trigger();
    QVERIFY(w.Opzioni1->menuAction()->isVisible());
}

void TstMainWindow::entryRules()
{
    // One user per level row; each entry is tried logged in silently.
    struct Case {
        QList<int> lv;
        QString entry;
        QString opens;  // empty: nothing opens
    };
    const QList<Case> cases = {
        {{5, 0, 0, 0, 0, 0}, QStringLiteral("BtnFarmaci"), QStringLiteral("TFoScarichi")},
        {{0, 0, 0, 0, 0, 0}, QStringLiteral("GestioneFarm1"), QStringLiteral("TFoScarichi")},
        {{6, 0, 0, 0, 0, 0}, QStringLiteral("BtnFarmaci"), QStringLiteral("TFarmaci")},
        {{9, 0, 0, 0, 0, 0}, QStringLiteral("GestioneFarm1"), QStringLiteral("TFarmaci")},
        {{0, 5, 0, 0, 0, 0}, QStringLiteral("BtnMezzi"), QString()},
        {{0, 6, 0, 0, 0, 0}, QStringLiteral("BtnMezzi"), QStringLiteral("TFoAutop")},
        {{0, 0, 5, 0, 0, 0}, QStringLiteral("BtnSanitario"), QString()},
        {{0, 0, 5, 0, 0, 0}, QStringLiteral("BtnSociali"), QString()},
        {{0, 0, 5, 0, 0, 0}, QStringLiteral("BtnEventi"), QString()},
        {{0, 0, 6, 0, 0, 0}, QStringLiteral("BtnEventi"), QStringLiteral("TFoEleEve")},
        {{0, 0, 0, 0, 0, 0}, QStringLiteral("BtnGiornalieri"), QStringLiteral("TFoGiorno")},
        {{0, 0, 0, 7, 0, 0}, QStringLiteral("Gestione1"), QStringLiteral("TFoVolontario")},
        {{0, 0, 0, 8, 0, 0}, QStringLiteral("Gestione1"), QStringLiteral("TFoEleVds")},
        {{0, 0, 0, 9, 0, 0}, QStringLiteral("BtnVolontari"), QStringLiteral("TFoEleVds")},
        {{0, 0, 0, 0, 7, 0}, QStringLiteral("Corsi1"), QString()},
        {{0, 0, 0, 0, 8, 0}, QStringLiteral("Corsi1"), QStringLiteral("TFoEleAtt")},
        {{0, 0, 7, 0, 0, 0}, QStringLiteral("Assegnazione1"), QStringLiteral("TFoVolontario")},
        {{0, 0, 8, 0, 0, 0}, QStringLiteral("Assegnazione1"), QStringLiteral("TFoTurni")},
        {{0, 0, 7, 0, 0, 0}, QStringLiteral("Button2"), QStringLiteral("TFoVolontario")},
        {{0, 0, 9, 0, 0, 0}, QStringLiteral("Button2"), QStringLiteral("TFoTurni")},
        {{0, 0, 7, 0, 0, 0}, QStringLiteral("Statistiche1"), QString()},
        {{0, 0, 0, 0, 0, 7}, QStringLiteral("GestioneDon1"), QString()},
        {{0, 0, 0, 0, 0, 8}, QStringLiteral("GestioneDon1"), QStringLiteral("TFoEleDon")},
        {{0, 0, 0, 0, 0, 7}, QStringLiteral("Report1"), QString()},
        {{0, 0, 0, 0, 0, 8}, QStringLiteral("Report1"), QStringLiteral("TFoRepDon")},
        {{0, 0, 0, 0, 0, 0}, QStringLiteral("Elenco1"), QStringLiteral("TFoMedici")},
        {{0, 0, 0, 0, 0, 0}, QStringLiteral("BtnAppuntamenti"), QStringLiteral("TFoEleApp")},
        {{0, 0, 0, 0, 0, 0}, QStringLiteral("AppuntamentiMenu1"), QStringLiteral("TFoEleApp")},
        {{0, 0, 0, 0, 0, 0}, QStringLiteral("Standby1"), QStringLiteral("TFoStandby")},
        {{0, 0, 0, 0, 0, 0}, QStringLiteral("CheckList1"), QStringLiteral("TFoCheck")},
        {{0, 0, 0, 0, 0, 0}, QStringLiteral("GestionePat1"), QStringLiteral("TFoPatenti")},
        // Anybody logged in: what is listed depends on the digits (its own test).
        {{0, 0, 0, 0, 0, 0}, QStringLiteral("Scadenze1"), QStringLiteral("TFoEleScad")},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString login = QStringLiteral("u%1").arg(++n);
        addUser(QStringLiteral("Utente %1").arg(n), login, QStringLiteral("x"), c.lv);
        vlmtest::setWorkstationUser(login.toUtf8());
        TFormMain w;
        QVERIFY(w.userId() > 0);
        Answerer a;  // no login dialog may appear: the user is logged in
        // A window that exists already is closed at once; no other window may appear.
        if (!c.opens.isEmpty()) a.onDialog(c.opens, [](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
        Opened o(w);
        if (auto *b = w.findChild<QAbstractButton *>(c.entry)) b->click();
        else w.findChild<QAction *>(c.entry)->trigger();
        QVERIFY2(a.messages().isEmpty(), qPrintable(c.entry));
        QVERIFY2(a.dialogsSeen().isEmpty() || a.dialogsSeen() == QStringList{c.opens}, qPrintable(c.entry));
        QCOMPARE(o.all(), c.opens.isEmpty() ? QStringList() : QStringList{c.opens});
        // The main window closes the shared connection after most entries; the lists of
        // specialists, of the visits, of stand-bys and the checklists leave it as their
        // window left it.
        if (!QStringList{QStringLiteral("Elenco1"), QStringLiteral("Standby1"), QStringLiteral("BtnAppuntamenti"),
                         QStringLiteral("AppuntamentiMenu1"), QStringLiteral("CheckList1"), QStringLiteral("GestionePat1")}
                 .contains(c.entry))
            QVERIFY2(!vlm::isConnected(QStringLiteral("DB")), qPrintable(c.entry));
    }
}

// "Scadenze" asks for a login when nobody is logged in, and lists by the logged-in user's
// whole level: the medicines digit 6 adds the lots, the volunteers digit 7 leaves him his own.
void TstMainWindow::scadenzeAsksLoginAndGetsTheLevel()
{
    const qint64 anna = addUser(QStringLiteral("Neri Anna"), QStringLiteral("anna"), QStringLiteral("pw"), {6, 5, 0, 7, 0, 0});
    TestDb::addPerson(QStringLiteral("Altri Ugo"));
    TestDb::exec(QStringLiteral("update volontari set ScadDoc=current_date - interval 1 day"));
    TFormMain w;
    Opened o(w);
    Answerer a;
    typeLogin(a, QStringLiteral("anna"), QStringLiteral("pw"));
    QStringList kinds, listed;
    a.onDialog(QStringLiteral("TFoEleScad"), [&](QWidget *d) {
        auto *f = static_cast<TFoEleScad *>(d);
        for (const int k : f->kinds()) kinds << TFoEleScad::kindName(k);
        for (int r = 0; r < f->table()->rowCount(); ++r) listed << f->table()->text(r, QStringLiteral("CHI"));
        f->reject();
    });
    w.Scadenze1->trigger();
    QCOMPARE(w.userId(), anna);
    QCOMPARE(o.all(), QStringList{QStringLiteral("TFoEleScad")});
    QCOMPARE(kinds, (QStringList{"Documento", "Patente", "Titolo", "Farmaco"}));
    QCOMPARE(listed, QStringList{QStringLiteral("Neri Anna")});
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

void TstMainWindow::servicesEntryAsksLoginAndDisconnects()
{
    addUser(QStringLiteral("Neri Anna"), QStringLiteral("anna"), QStringLiteral("pw"), {0, 0, 6, 0, 0, 0});
    TFormMain w;
    Opened o(w);
    Answerer a;
    // A failed login opens nothing and says nothing more than the login's own message.
    typeLogin(a, QStringLiteral("anna"), QStringLiteral("sbagliata"));
    w.BtnSanitario->click();
    QCOMPARE(a.texts(), QStringList{QStringLiteral("Password non riconosciuta")});
    QVERIFY(o.all().isEmpty());
    // "Servizi Giornalieri" opens for anybody.
    w.BtnGiornalieri->click();
    QCOMPARE(o.all(), QStringList{QStringLiteral("TFoGiorno")});
    // A good login opens the list.
    typeLogin(a, QStringLiteral("anna"), QStringLiteral("pw"));
    a.onDialog(QStringLiteral("TFoElenco"), [](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
    w.BtnSanitario->click();
    QCOMPARE(o.all().last(), QStringLiteral("TFoElenco"));
    QCOMPARE(a.dialogsSeen().last(), QStringLiteral("TFoElenco"));
    QCOMPARE(w.areaDigit(), 6);
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

void TstMainWindow::configMailNeedsNobodyDialog()
{
    TFormMain w;
    Opened o(w);
    Answerer a;
    w.ConfigMail1->trigger();
    QVERIFY(a.dialogsSeen().isEmpty());
    QVERIFY(o.all().isEmpty());
}

void TstMainWindow::patentiGetsLastDigit()
{
    addUser(QStringLiteral("Neri Anna"), QStringLiteral("anna"), QStringLiteral("pw"), {2, 0, 7, 0, 0, 0});
    vlmtest::setWorkstationUser("anna");
    TFormMain w;
    QCOMPARE(w.areaDigit(), 2);
    Answerer a;
    a.onDialog(QStringLiteral("TFoElenco"), [](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
    w.BtnSanitario->click();
    QCOMPARE(a.dialogsSeen(), QStringList{QStringLiteral("TFoElenco")});
    QCOMPARE(w.areaDigit(), 7);  // what "Gestione" of the licences is given next
    int given = -1;
    a.onDialog(QStringLiteral("TFoPatenti"), [&given](QWidget *d) {
        given = static_cast<TFoPatenti *>(d)->livello();
        static_cast<QDialog *>(d)->reject();
    });
    w.GestionePat1->trigger();
    QCOMPARE(given, 7);
    QCOMPARE(w.areaDigit(), 7);
}

void TstMainWindow::layoutAndMenus()
{
    TFormMain w;
    const QList<QPair<QString, QPoint>> pos = {
        {QStringLiteral("Marcatempo"), {16, 16}},         {QStringLiteral("Farmaci"), {184, 16}},
        {QStringLiteral("Servizi Sanitario"), {552, 16}}, {QStringLiteral("Servizi Sociali"), {720, 16}},
        {QStringLiteral("Servizi Giornalieri"), {16, 184}}, {QStringLiteral("Mezzi"), {184, 184}},
        {QStringLiteral("Eventi - Missioni"), {552, 184}}, {QStringLiteral("Appuntamenti"), {720, 184}},
    };
    for (const auto &p : pos) {
        QAbstractButton *found = nullptr;
        for (auto *b : w.findChildren<QAbstractButton *>())
            if (b->text() == p.first) found = b;
        QVERIFY2(found, qPrintable(p.first));
        QCOMPARE(found->pos(), p.second);
        QCOMPARE(found->size(), QSize(145, 145));
    }
    QVERIFY(!w.Button1->isVisible() && !w.Button2->isVisible());
    QStringList top;
    for (QAction *a : w.menuBar()->actions()) top << a->text();
    // The branch's own menus, then the administrator's "Backup" (hidden below the highest level).
    QCOMPARE(top, (QStringList{"Login", "Notizie", "Statistiche", "Scadenze", "Volontari", "Donatori", "Farmaci", "Opzioni",
                              "Specialisti", "Autoparco", "Informazioni", "Backup"}));
    QVERIFY(!w.Statistiche1->isVisible());
    QVERIFY(!w.Backup1->menuAction()->isVisible());
}

// The program's start: the main window is on screen first, and the expiry notice opens
// over it (not in its place, before it).
void TstMainWindow::startUpNoticeOnTopOfTheMainWindow()
{
    vlmtest::MailCapture mail;
    TestDb::exec(QStringLiteral("insert into Farmaci(NOME) values('Ossigeno')"));
    TestDb::exec(QStringLiteral("insert into Movimenti(IDF,QUANTITA,SCADENZA) values(LAST_INSERT_ID(),2,current_date - interval 3 day)"));
    addUser(QStringLiteral("Farmacista"), QStringLiteral("farma"), QString(), {6, 0, 0, 0, 0, 0});
    vlmtest::setWorkstationUser("farma");
    Answerer a;
    QList<bool> mainShown;
    QList<QWidget *> parents;
    TFormMain *main = nullptr;
    a.onDialog(QStringLiteral("TFoScCheck"), [&](QWidget *n) {
        mainShown << (main && main->isVisible());
        parents << n->parentWidget();
        n->close();
    });
    TFormMain w(nullptr, true);
    main = &w;
    QCOMPARE(w.userId() > 0, true);
    QCoreApplication::processEvents();
    QVERIFY(mainShown.isEmpty());  // not before the window
    w.show();
    QTRY_COMPARE_WITH_TIMEOUT(mainShown.size(), 1, 10000);
    QCOMPARE(mainShown, QList<bool>{true});
    QCOMPARE(parents, QList<QWidget *>{&w});
    QCOMPARE(mail.waitFor(1).size(), 1);  // and it mails itself as at every start
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

// A mail that could not be sent is told in the status bar; nothing stops the work.
void TstMainWindow::mailFailureInTheStatusBar()
{
    vlmtest::MailConfig config;
    QTemporaryDir dir;
    const QString client = dir.filePath(QStringLiteral("msmtp"));
    QFile f(client);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho 'msmtp: authentication failed' >&2\nexit 77\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("VLM_MAIL_CLIENT", client.toLocal8Bit());
    qputenv("VLM_TEMP_DIR", dir.path().toLocal8Bit());
    Answerer a;
    TFormMain w;
    w.show();
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
    vlm::InviaMail(QStringLiteral("equipaggio@x.it"), QStringLiteral("Servizio 12"), {QStringLiteral("Ciao")}, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!w.statusBar()->currentMessage().isEmpty(), 10000);
    const QString m = w.statusBar()->currentMessage();
    QVERIFY2(m.startsWith(QStringLiteral("Mail NON inviata a equipaggio@x.it, oggetto \"Servizio 12\"")), qPrintable(m));
    QVERIFY2(m.contains(QStringLiteral("authentication failed")), qPrintable(m));
    // A configuration the program refuses to hand over is told the same way.
    QVERIFY(QFile::remove(config.path()));
    vlm::InviaMail(QStringLiteral("equipaggio@x.it"), QStringLiteral("Servizio 13"), {QStringLiteral("Ciao")}, QString());
    const QString refused = w.statusBar()->currentMessage();
    QVERIFY2(refused.startsWith(QStringLiteral("Mail NON inviata a equipaggio@x.it, oggetto \"Servizio 13\": "
                                               "configurazione della posta rifiutata, il file %1 non esiste")
                                    .arg(config.path())),
             qPrintable(refused));
    QVERIFY(a.messages().isEmpty());  // no box
    qunsetenv("VLM_MAIL_CLIENT");
    qunsetenv("VLM_TEMP_DIR");
}

void TstMainWindow::informazioni()
{
    Answerer a;
    a.answer(QMessageBox::Ok);
    TFormMain w;
    w.Informazioni1->trigger();
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages()[0].caption, QStringLiteral("Informazioni"));
    const QString t = a.messages()[0].text;
    QCOMPARE(t, w.informazioni());
    QVERIFY2(t.startsWith(QStringLiteral("Valdrena 0.")), qPrintable(t));
    QVERIFY(t.contains(QStringLiteral("Server in uso: %1 (server condiviso)").arg(vlm::serverName(vlm::alias()))));
    QVERIFY(t.contains(QStringLiteral("Database: %1, utente SYSDBA").arg(vlm::alias().name)));
    QVERIFY(t.contains(QStringLiteral("Cartella del log: ") + QDir::toNativeSeparators(vlm::log::folder())));
    QVERIFY(t.contains(QStringLiteral("Cartella dei dati: ") +
                       QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))));
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
