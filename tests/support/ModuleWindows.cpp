/*
 * Lists every module window with a function that builds it, so one data-driven test can run over
 * all of them. moduleWindows builds the table once, on first use, and hands out the same list by
 * reference afterwards. addModuleWindowRows turns that list into QTest rows, one per window and in
 * table order, each named by the table's name string and holding the building function in its make
 * column.
 */
#include "support/ModuleWindows.h"

#include "activities/TFoAttivita.h"
#include "activities/TFoEleAtt.h"
#include "activities/TFoEleEve.h"
#include "activities/TFoEvento.h"
#include "activities/TFoIncontri.h"
#include "app/TFoEleScad.h"
#include "app/TFoScCheck.h"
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

// Each call of a make function creates a new window with the constructor arguments shown; the
// table keeps no window, only the functions that make them.
const QList<ModuleWindow> &moduleWindows()
{
    // A function-local static is initialized once, even if several threads call at the same time,
    // and lives until the program ends, so the returned reference stays valid.
    static const QList<ModuleWindow> all = {
        {"TFoEleAtt", [] { return new TFoEleAtt(9); }},
        {"TFoAttivita", [] { return new TFoAttivita(0); }},
        {"TFoEleEve", [] { return new TFoEleEve; }},
        {"TFoEvento", [] { return new TFoEvento(0); }},
        {"TFoIncontri", [] { return new TFoIncontri(0, 0); }},
        {"TFoAppunta", [] { return new TFoAppunta; }},
        {"TFoEleApp", [] { return new TFoEleApp; }},
        {"TFoMedici", [] { return new TFoMedici; }},
        {"TFoMedico", [] { return new TFoMedico; }},
        {"TFoDonatore", [] { return new TFoDonatore; }},
        {"TFoEleDon", [] { return new TFoEleDon; }},
        {"TFoRepDon", [] { return new TFoRepDon; }},
        {"TFoMail", [] { return new TFoMail; }},
        {"TFoNotizie", [] { return new TFoNotizie; }},
        {"TFoProt", [] { return new TFoProt; }},
        {"TFoStat", [] { return new TFoStat; }},
        {"TFoElenco", [] { return new TFoElenco; }},
        {"TFoGiorno", [] { return new TFoGiorno; }},
        {"TFoRipeti", [] { return new TFoRipeti; }},
        {"TFoServizio", [] { return new TFoServizio; }},
        {"TFoStandby", [] { return new TFoStandby; }},
        {"TFoStby", [] { return new TFoStby; }},
        {"TFoTempi", [] { return new TFoTempi; }},
        {"TFoDispo", [] { return new TFoDispo; }},
        {"TFoIMTurni", [] { return new TFoIMTurni; }},
        {"TFoOrari", [] { return new TFoOrari; }},
        {"TFoTurni", [] { return new TFoTurni; }},
        {"TFarmaci", [] { return new TFarmaci; }},
        {"TFoCheck", [] { return new TFoCheck; }},
        {"TFoFarMov", [] { return new TFoFarMov; }},
        {"TFoFarma", [] { return new TFoFarma; }},
        {"TFoLotto", [] { return new TFoLotto; }},
        {"TFoScarichi", [] { return new TFoScarichi; }},
        {"TFoAutop", [] { return new TFoAutop(9); }},
        {"TFoManut", [] { return new TFoManut; }},
        {"TFoMezzi", [] { return new TFoMezzi; }},
        {"TFoEleVds", [] { return new TFoEleVds; }},
        {"TFoPatente", [] { return new TFoPatente; }},
        {"TFoPatenti", [] { return new TFoPatenti(9); }},
        {"TFoPresenze", [] { return new TFoPresenze; }},
        {"TFoTitoli", [] { return new TFoTitoli; }},
        {"TFoVolontario", [] { return new TFoVolontario; }},
        {"TFoScCheck", [] { return new TFoScCheck; }},
        {"TFoEleScad", [] { return new TFoEleScad(999999, 1); }},
    };
    return all;
}

// Meant to be called from a QTest data function: the column has to exist before newRow, and each
// row fills exactly that one column.
void addModuleWindowRows()
{
    // MakeWindow can serve as a column type because the header declares it as a metatype.
    QTest::addColumn<MakeWindow>("make");
    // Each row holds a copy of the function, so a test calls make() to get a window of its own.
    for (const ModuleWindow &w : moduleWindows()) QTest::newRow(w.name) << w.make;
}

}  // namespace vlmtest
