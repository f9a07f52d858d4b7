#include "support/ModuleWindows.h"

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
#include "vehicles/TFoAutop.h"
#include "vehicles/TFoManut.h"
#include "vehicles/TFoMezzi.h"
#include "volunteers/TFoEleVds.h"
#include "volunteers/TFoPatente.h"
#include "volunteers/TFoPatenti.h"
#include "volunteers/TFoPresenze.h"
#include "volunteers/TFoTitoli.h"
#include "volunteers/TFoVolontario.h"

#include <QtTest>

namespace vlmtest {

void addModuleWindowRows()
{
    QTest::addColumn<MakeWindow>("make");
    auto row = [](const char *name, MakeWindow m) { QTest::newRow(name) << m; };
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

}  // namespace vlmtest
