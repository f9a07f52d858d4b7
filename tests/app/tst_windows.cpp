// Every module window can be destroyed while it is shown (as when the program quits with
// it open): nothing it owns is read after it was freed. Built with AddressSanitizer, a
// grid asking a freed table for its rows is reported here.
#include "platform/Db.h"
#include "support/Answerer.h"
#include "support/ModuleWindows.h"
#include "support/TestDb.h"

#include <QAbstractItemView>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;

using Make = vlmtest::MakeWindow;

namespace {
// Asks a grid's model for its rows and cells when the grid is hidden: the window hides
// its grids in its base class's destructor, after its own members are gone, and any
// repaint or layout Qt does then reads the model as this does.
class AskOnHide : public QObject {
public:
    using QObject::QObject;
    // What each grid's model gave when it was asked: its rows and its last row's cells.
    static QString contents(QAbstractItemModel *m)
    {
        QStringList cells{QString::number(m->rowCount())};
        for (int c = 0; c < m->columnCount(); ++c) {
            cells << m->headerData(c, Qt::Horizontal).toString();
            if (m->rowCount() > 0) cells << m->data(m->index(m->rowCount() - 1, c)).toString();
        }
        return cells.join(QLatin1Char('|'));
    }
    QHash<QObject *, QString> before, atHide;
    void watch(QAbstractItemView *v)
    {
        before.insert(v, contents(v->model()));
        v->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            if (auto *v = qobject_cast<QAbstractItemView *>(o); v && v->model()) atHide.insert(o, contents(v->model()));
        return false;
    }
};
}  // namespace

class TstWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { VLM_TEST_INIT; }
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void destroyedWhileShown_data();
    void destroyedWhileShown();
};

void TstWindows::destroyedWhileShown_data()
{
    vlmtest::addModuleWindowRows();
}

void TstWindows::destroyedWhileShown()
{
    QFETCH(Make, make);
    Answerer a;  // answers whatever a window shows when it opens on an empty database
    TestDb::addPerson(QStringLiteral("Rossi Mario"));
    QDialog *w = make();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
    // VLM_TEST_SHOTS a folder: each window is saved there as drawn, to be looked at.
    if (const QString dir = qEnvironmentVariable("VLM_TEST_SHOTS"); !dir.isEmpty())
        QVERIFY(w->grab().save(dir + QLatin1Char('/') + w->objectName() + QStringLiteral(".png")));
    AskOnHide ask;
    const auto views = w->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *v : views)
        if (v->isVisible() && v->model()) ask.watch(v);
    delete w;  // under AddressSanitizer, a grid reading a freed table is reported here
    // Every grid asked for its rows as it hid still had them (a window that destroys its
    // grids before it hides is not asked at all).
    for (auto it = ask.atHide.cbegin(); it != ask.atHide.cend(); ++it) QCOMPARE(it.value(), ask.before.value(it.key()));
    vlm::disconnectAll();
}

QTEST_MAIN(TstWindows)
#include "tst_windows.moc"
