// The fleet menu and the main-window entries that lead to the vehicles.
#include "app/TFormMain.h"
#include "platform/Db.h"
#include "services/TFoStandby.h"
#include "support/Answerer.h"
#include "support/TestDb.h"
#include "support/Workstation.h"
#include "vehicles/TFoAutop.h"
#include "vehicles/TFoMezzi.h"
#include "volunteers/TFoPatenti.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using vlmtest::TestDb;

namespace {
// Adds a person who can log in as login, with LivelloM set to the given digit and LivelloS to 7;
// addUser("mario", 6) stores Utente 'mario', Password 'x', LivelloM 6.
qint64 addUser(const QString &login, int vehiclesDigit)
{
    return TestDb::addPerson(QStringLiteral("Utente ") + login, QStringLiteral("Utente,Password,LivelloM,LivelloS"),
                             QStringLiteral("'%1','x',%2,7").arg(login).arg(vehiclesDigit));
}

// Runs fn on the window with this name once, after its modal loop has started.
void onShown(vlmtest::Answerer &a, const QString &name, std::function<void(QWidget *)> fn)
{
    // The flag is shared by every copy of the handler, so fn runs for the first dialog of that
    // name only.
    auto done = std::make_shared<bool>(false);
    a.onDialog(
        name,
        [done, fn](QWidget *w) {
            if (*done) return;
            *done = true;
            // The zero timer owned by w runs fn once the dialog's modal loop is running, and never
            // runs it if w is destroyed first.
            QTimer::singleShot(0, w, [fn, w] { fn(w); });
        },
        true);
}

// Rejecting ends the modal loop; each window passed here must be a QDialog.
void close(QWidget *w) { static_cast<QDialog *>(w)->reject(); }
}  // namespace

// Each test case starts from reset(). The workstation account is one that matches no person, so a
// main window made without changing it logs nobody in.
class TstAutoparco : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        vlmtest::setWorkstationUser("nessuno-di-questi");
        VLM_TEST_INIT;
    }
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void fleetMenuOpensItsWindows();
    void mezziButton_data();
    void mezziButton();
    void autoparcoMezziMenu();
};

void TstAutoparco::fleetMenuOpensItsWindows()
{
    TestDb::addVehicle(QStringLiteral("AMB 01"));
    // The menu is made with the digit 8, which it must hand on to the licence window below.
    TFoAutop m(8);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QCOMPARE(m.windowTitle(), QStringLiteral("Autoparco"));
    QCOMPARE(m.livello(), 8);
    QCOMPARE(m.Button1->text(), QStringLiteral("Patenti"));
    QCOMPARE(m.Button2->text(), QStringLiteral("Mezzi"));
    QCOMPARE(m.Button3->text(), QStringLiteral("Stand-by"));

    vlmtest::Answerer a;
    QStringList vehicles;
    // The rows are read inside the dialog, while its modal loop runs; click() returns only after
    // the dialog closes, so the checks after it see what was collected.
    onShown(a, QStringLiteral("TFoMezzi"), [&](QWidget *w) {
        auto *f = static_cast<TFoMezzi *>(w);
        for (int i = 0; i < f->List1->count(); ++i) vehicles << f->List1->item(i)->text();
        QVERIFY(f->isModal());
        close(w);
    });
    m.Button2->click();
    QCOMPARE(vehicles.size(), 1);
    // An entry is the generated key, three spaces and the code.
    QVERIFY(vehicles[0].endsWith(QStringLiteral("   AMB 01")));
    QVERIFY(m.findChildren<TFoMezzi *>().isEmpty());  // destroyed after closing

    onShown(a, QStringLiteral("TFoStandby"), [&](QWidget *w) { close(w); });
    m.Button3->click();
    QVERIFY(m.findChildren<TFoStandby *>().isEmpty());
    // dialogsSeen grows over the whole case, so each check lists every window seen so far, in
    // order.
    QCOMPARE(a.dialogsSeen(), (QStringList{"TFoMezzi", "TFoStandby"}));

    // "Patenti": the licence list, given the fleet menu's digit.
    int given = -1;
    onShown(a, QStringLiteral("TFoPatenti"), [&](QWidget *w) {
        given = static_cast<TFoPatenti *>(w)->livello();
        QVERIFY(static_cast<QDialog *>(w)->isModal());
        close(w);
    });
    m.Button1->click();
    QCOMPARE(a.dialogsSeen(), (QStringList{"TFoMezzi", "TFoStandby", "TFoPatenti"}));
    QCOMPARE(given, 8);
    QVERIFY(a.messages().isEmpty());
}

void TstAutoparco::mezziButton_data()
{
    QTest::addColumn<int>("digit");
    QTest::addColumn<bool>("opens");
    // Of the three digits only 5 keeps the fleet window shut.
    QTest::newRow("digit 5") << 5 << false;
    QTest::newRow("digit 6") << 6 << true;
    QTest::newRow("digit 9") << 9 << true;
}

void TstAutoparco::mezziButton()
{
    QFETCH(int, digit);
    QFETCH(bool, opens);
    // The person and the workstation account are set before the main window is made, because the
    // login happens while TFormMain is built.
    addUser(QStringLiteral("mario"), digit);
    vlmtest::setWorkstationUser("mario");
    TFormMain w;
    // Put back at once so nothing made later in this case logs anyone in.
    vlmtest::setWorkstationUser("nessuno-di-questi");
    QVERIFY(w.userId() > 0);
    QSignalSpy opened(&w, &TFormMain::entryOpened);
    vlmtest::Answerer a;
    int given = -1;
    onShown(a, QStringLiteral("TFoAutop"), [&](QWidget *d) {
        given = static_cast<TFoAutop *>(d)->livello();
        QVERIFY(static_cast<TFoAutop *>(d)->isModal());
        close(d);
    });
    w.BtnMezzi->click();
    QVERIFY(a.messages().isEmpty());
    // given stays -1 when the window never opens.
    QCOMPARE(given, opens ? digit : -1);
    QCOMPARE(opened.size(), opens ? 1 : 0);
    if (opens) QCOMPARE(opened[0][0].toString(), QStringLiteral("TFoAutop"));
    // The main window keeps the logged-in person's digit whether or not the fleet window opened.
    QCOMPARE(w.areaDigit(), digit);
    QVERIFY(w.findChildren<TFoAutop *>().isEmpty());
    QVERIFY(!vlm::isConnected(QStringLiteral("DB")));
}

void TstAutoparco::autoparcoMezziMenu()
{
    // No login and no access check.
    TestDb::addVehicle(QStringLiteral("AMB 01"));
    TFormMain w;
    // No person matches the workstation account, so nobody is logged in.
    QVERIFY(w.userId() <= 0);
    QSignalSpy opened(&w, &TFormMain::entryOpened);
    vlmtest::Answerer a;
    int rows = -1;
    onShown(a, QStringLiteral("TFoMezzi"), [&](QWidget *d) {
        rows = static_cast<TFoMezzi *>(d)->List1->count();
        close(d);
    });
    // The menu entry opens the vehicle list directly, with no fleet window in between.
    w.MezziMenu1->trigger();
    QCOMPARE(rows, 1);
    QCOMPARE(a.dialogsSeen(), QStringList{"TFoMezzi"});
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0][0].toString(), QStringLiteral("TFoMezzi"));
    QVERIFY(w.findChildren<TFoMezzi *>().isEmpty());
}

QTEST_MAIN(TstAutoparco)
#include "tst_autoparco.moc"
