// Every module window can be destroyed while it is shown (as when the program quits with
// it open): nothing it owns is read after it was freed. Built with AddressSanitizer, a
// grid asking a freed table for its rows is reported here.
#include "activities/TFoAttivita.h"
#include "activities/TFoEleAtt.h"
#include "activities/TFoEleEve.h"
#include "activities/TFoEvento.h"
#include "activities/TFoIncontri.h"
#include "appointments/TFoAppunta.h"
#include "appointments/TFoEleApp.h"
#include "appointments/TFoMedici.h"
#include "appointments/TFoMedico.h"
#include "donors/TFoDonatore.h"
#include "donors/TFoEleDon.h"
#include "donors/TFoRepDon.h"
#include "notices/TFoMail.h"
#include "notices/TFoNotizie.h"
#include "notices/TFoProt.h"
#include "notices/TFoStat.h"
#include "platform/Db.h"
#include "services/TFoElenco.h"
#include "services/TFoGiorno.h"
#include "services/TFoRipeti.h"
#include "services/TFoServizio.h"
#include "services/TFoStandby.h"
#include "services/TFoTempi.h"
#include "shifts/TFoDispo.h"
#include "shifts/TFoIMTurni.h"
#include "shifts/TFoOrari.h"
#include "shifts/TFoTurni.h"
#include "stock/TFarmaci.h"
#include "stock/TFoCheck.h"
#include "stock/TFoFarMov.h"
#include "stock/TFoFarma.h"
#include "stock/TFoLotto.h"
#include "stock/TFoScarichi.h"
#include "support/Answerer.h"
#include "support/TestDb.h"
#include "vehicles/TFoAutop.h"
#include "vehicles/TFoManut.h"
#include "vehicles/TFoMezzi.h"
#include "volunteers/TFoEleVds.h"
#include "volunteers/TFoPatente.h"
#include "volunteers/TFoPatenti.h"
#include "volunteers/TFoPresenze.h"
#include "volunteers/TFoTitoli.h"
#include "volunteers/TFoVolontario.h"

#include <QAbstractItemView>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;

using Make = std::function<QDialog *()>;
Q_DECLARE_METATYPE(Make)

namespace {
// Asks a grid's model for its rows and cells when the grid is hidden: the window hides
// its grids in its base class's destructor, after its own members are gone, and any
// repaint or layout Qt does then reads the model as this does.
class AskOnHide : public QObject {
public:
    using QObject::QObject;
    int asked = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Hide) {
            if (auto *v = qobject_cast<QAbstractItemView *>(o); v && v->model()) {
                QAbstractItemModel *m = v->model();
                const int rows = m->rowCount();
                for (int c = 0; c < m->columnCount(); ++c) {
                    m->headerData(c, Qt::Horizontal);
                    if (rows > 0) m->data(m->index(rows - 1, c));
                }
                ++asked;
            }
        }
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
    QTest::addColumn<Make>("make");
    auto row = [](const char *name, Make m) { QTest::newRow(name) << m; };
    row("TFoEleAtt", [] { return new TFoEleAtt(9); });
    row("TFoAttivita", [] { return new TFoAttivita(0); });
    row("TFoEleEve", [] { return new TFoEleEve; });
    row("TFoEvento", [] { return new TFoEvento(0); });
    row("TFoIncontri", [] { return new TFoIncontri(0, 0); });
    row("TFoAppunta", [] { return new TFoAppunta; });
    row("TFoEleApp", [] { return new TFoEleApp; });
    row("TFoMedici", [] { return new TFoMedici; });
    row("TFoMedico", [] { return new TFoMedico; });
    row("TFoDonatore", [] { return new TFoDonatore; });
    row("TFoEleDon", [] { return new TFoEleDon; });
    row("TFoRepDon", [] { return new TFoRepDon; });
    row("TFoMail", [] { return new TFoMail; });
    row("TFoNotizie", [] { return new TFoNotizie; });
    row("TFoProt", [] { return new TFoProt; });
    row("TFoStat", [] { return new TFoStat; });
    row("TFoElenco", [] { return new TFoElenco; });
    row("TFoGiorno", [] { return new TFoGiorno; });
    row("TFoRipeti", [] { return new TFoRipeti; });
    row("TFoServizio", [] { return new TFoServizio; });
    row("TFoStandby", [] { return new TFoStandby; });
    row("TFoTempi", [] { return new TFoTempi; });
    row("TFoDispo", [] { return new TFoDispo; });
    row("TFoIMTurni", [] { return new TFoIMTurni; });
    row("TFoOrari", [] { return new TFoOrari; });
    row("TFoTurni", [] { return new TFoTurni; });
    row("TFarmaci", [] { return new TFarmaci; });
    row("TFoCheck", [] { return new TFoCheck; });
    row("TFoFarMov", [] { return new TFoFarMov; });
    row("TFoFarma", [] { return new TFoFarma; });
    row("TFoLotto", [] { return new TFoLotto; });
    row("TFoScarichi", [] { return new TFoScarichi; });
    row("TFoAutop", [] { return new TFoAutop(9); });
    row("TFoManut", [] { return new TFoManut; });
    row("TFoMezzi", [] { return new TFoMezzi; });
    row("TFoEleVds", [] { return new TFoEleVds; });
    row("TFoPatente", [] { return new TFoPatente; });
    row("TFoPatenti", [] { return new TFoPatenti(9); });
    row("TFoPresenze", [] { return new TFoPresenze; });
    row("TFoTitoli", [] { return new TFoTitoli; });
    row("TFoVolontario", [] { return new TFoVolontario; });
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
    AskOnHide ask;
    const auto views = w->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *v : views)
        if (v->isVisible()) v->installEventFilter(&ask);
    QPointer<QDialog> alive(w);
    delete w;  // under AddressSanitizer, a grid reading a freed table is reported here
    QVERIFY(alive.isNull());
    vlm::disconnectAll();
}

QTEST_MAIN(TstWindows)
#include "tst_windows.moc"
