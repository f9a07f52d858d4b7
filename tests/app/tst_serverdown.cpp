// With the server out of reach, one user action in a window shows at most one error box:
// a keystroke in any box of any module window (the filter boxes of the lists above all),
// with a window manager that brings the window back in front whenever a box closes, as
// a desktop does. A window that re-read its lists each time it came back in front showed
// a box for the keystroke and then one more for every box that closed.
#include "platform/Db.h"
#include "platform/Guard.h"
#include "support/OutOfReach.h"
#include "support/Answerer.h"
#include "support/ModuleWindows.h"
#include "support/TestDb.h"
#include "support/WindowManager.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;

using Make = vlmtest::MakeWindow;

namespace {
// The boxes a user can type into, in creation order.
QList<QLineEdit *> typeable(QWidget *w)
{
    QList<QLineEdit *> out;
    for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
        if (!e->isVisible() || !e->isEnabled() || e->isReadOnly()) continue;
        QWidget *p = e->parentWidget();
        if (p && (p->inherits("QAbstractItemView") || (p->parentWidget() && p->parentWidget()->inherits("QAbstractItemView"))))
            continue;  // a cell being edited
        if (p && p->inherits("QAbstractSpinBox")) continue;
        out << e;
    }
    return out;
}

QString nameOf(const QLineEdit *e)
{
    const QWidget *p = e->parentWidget();
    return qobject_cast<const QComboBox *>(p) ? p->objectName() : e->objectName();
}
}  // namespace

class TstServerDown : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { VLM_TEST_INIT; }
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void oneBoxPerKeystroke_data();
    void oneBoxPerKeystroke();
    void oneBoxOpening_data() { oneBoxPerKeystroke_data(); }
    void oneBoxOpening();
};

void TstServerDown::oneBoxPerKeystroke_data()
{
    vlmtest::addModuleWindowRows();
}

void TstServerDown::oneBoxPerKeystroke()
{
    QFETCH(Make, make);
    TestDb::addPerson(QStringLiteral("Rossi Mario"));
    Answerer a;  // answers whatever a window shows when it opens on an empty database
    std::unique_ptr<QDialog> w(make());
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::qWait(50);
    const QList<QLineEdit *> boxes = typeable(w.get());
    vlmtest::WindowManager wm(w.get());
    vlmtest::ServerOutOfReach down;
    QStringList report;
    for (QLineEdit *e : boxes) {
        if (!e->isVisible() || !e->isEnabled()) continue;
        // Two user actions: moving into the box (leaving the one before), then a keystroke,
        // each awaited until the window is back in front from its boxes.
        auto act = [&](const std::function<void()> &action, const QString &what) {
            a.clear();
            action();
            // A window that reads again on every return from its own box never settles.
            QTRY_VERIFY2(wm.settled(), qPrintable(QStringLiteral("%1: %2 boxes and more").arg(what).arg(a.messages().size())));
            QCoreApplication::processEvents();
            if (a.messages().size() > 1) report << QStringLiteral("%1: %2 boxes").arg(what).arg(a.messages().size());
        };
        act([e] { e->setFocus(Qt::TabFocusReason); }, QStringLiteral("into ") + nameOf(e));
        act([e] { QTest::keyClick(e, Qt::Key_T); }, nameOf(e));
        if (!e->isVisible() || !e->isEnabled() || !w->isVisible()) continue;
        // Enter: the search of the boxes that search on it.
        act([e] { QTest::keyClick(e, Qt::Key_Return); }, QStringLiteral("Enter in ") + nameOf(e));
    }
    QVERIFY2(report.isEmpty(), qPrintable(report.join(QStringLiteral("; "))));
}

void TstServerDown::oneBoxOpening()
{
    QFETCH(Make, make);
    TestDb::addPerson(QStringLiteral("Rossi Mario"));
    Answerer a;
    vlmtest::ServerOutOfReach down;
    // Opened as the main window opens it: inside a handler, so that a window whose
    // creation fails shows its error box and does not open.
    std::unique_ptr<QDialog> w;
    std::unique_ptr<vlmtest::WindowManager> wm;
    vlm::guard([&] {
        w.reset(make());
        wm = std::make_unique<vlmtest::WindowManager>(w.get());
        w->show();
    });
    // Opened (or refused), and back in front from whatever box its opening showed.
    QTRY_VERIFY(!wm || wm->settled());
    QCoreApplication::processEvents();
    wm.reset();
    QVERIFY2(a.messages().size() <= 1, qPrintable(QStringLiteral("%1 boxes: ").arg(a.messages().size()) + a.texts().join(QLatin1Char('|')).left(300)));
}

QTEST_MAIN(TstServerDown)
#include "tst_serverdown.moc"
