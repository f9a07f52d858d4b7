/*
 * Lists events. By default it shows those from today on in date order; with "Passati" checked it
 * shows every event, newest first. CarTabella does the reading for both FormShow and a click on
 * the box. New and existing events open through openEditor with 0 or the row's ID. Button2 deletes
 * the current event's Eve_Vol links and then the event itself.
 */
#include "activities/TFoEleEve.h"

#include "activities/TFoEvento.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"

#include <QCheckBox>
#include <QPushButton>

using namespace vlm;


TFoEleEve::TFoEleEve(QWidget *parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("TFoEleEve"));
    setWindowTitle(QStringLiteral("Elenco Eventi"));
    resize(820, 460);
    setSizeGripEnabled(true);

    Form f(this);  // placed by the layout
    DBGrid1 = f.grid("DBGrid1", {col::text("DESCRIZ", 40, 250), col::date("DATA", 90), col::text("LUOGO", 40, 200),
                                 col::text("ORAI", 5, 55), col::text("ORAF", 5, 55), col::integer("MINIMO", 60),
                                 col::integer("MASSIMO", 60), col::integer("ID").hidden()});
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();
    CheckBox1 = f.check("CheckBox1", QStringLiteral("Passati"), 12, 12, 100);  // stays at the top left
    Button1 = f.button("Button1", QStringLiteral("Nuova"), 0, 0, 110, 30);
    Button2 = f.button("Button2", QStringLiteral("Cancella "), 0, 0, 110, 30);

    // clicked fires on a user click, not on setChecked, so code that changes the box must call
    // CarTabella itself.
    on(CheckBox1, &QCheckBox::clicked, this, &TFoEleEve::CheckBox1Click);
    on(Button1, &QPushButton::clicked, this, &TFoEleEve::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoEleEve::Button2Click);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoEleEve::DBGrid1DblClick);

    setListLayout(ListLayout(DBGrid1).margin(12).top(30, true).add(Button2, 110).add(Button1, 110));
}

TFoEleEve::~TFoEleEve() = default;

void TFoEleEve::FormShow() { CarTabella(); }

void TFoEleEve::CarTabella()
{
    Query q(kDB);
    // Checked: past and coming events, newest first. Unchecked: data >= current_date, so an event
    // dated today stays in the coming list, oldest first.
    if (CheckBox1->isChecked()) q.add(QStringLiteral("select * from Eventi order by data desc"));
    else q.add(QStringLiteral("select * from Eventi where data >= current_date order by data "));
    q.open();
    // The query's DESCRIZIONE fills the grid's DESCRIZ column; the hidden ID is what the editor
    // and the delete use.
    m_table->fillFrom(q, {{QStringLiteral("LUOGO"), QStringLiteral("LUOGO")},
                          {QStringLiteral("DATA"), QStringLiteral("DATA")},
                          {QStringLiteral("DESCRIZIONE"), QStringLiteral("DESCRIZ")},
                          {QStringLiteral("ORAI"), QStringLiteral("ORAI")},
                          {QStringLiteral("ORAF"), QStringLiteral("ORAF")},
                          {QStringLiteral("MINIMO"), QStringLiteral("MINIMO")},
                          {QStringLiteral("MASSIMO"), QStringLiteral("MASSIMO")},
                          {QStringLiteral("ID"), QStringLiteral("ID")}});
    q.close();
    m_model->refresh();
    // An empty list leaves no row current.
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

void TFoEleEve::CheckBox1Click() { CarTabella(); }

void TFoEleEve::openEditor(qint64 id)
{
    stepAside([&] {
        // Id 0 opens the editor on a new event.
        TFoEvento f(id, this);
        showModal(&f);
    });
}

void TFoEleEve::Button1Click() { openEditor(0); }

void TFoEleEve::DBGrid1DblClick()
{
    withCurrentRow([this](int r) { openEditor(m_table->integer(r, QStringLiteral("ID"))); });
}

void TFoEleEve::Button2Click()
{
    // The links in Eve_Vol, found by ID_EV, are deleted before the Eventi row. Both statements
    // take the event's key through the same IDE parameter.
    deleteCurrent(kDB, {QStringLiteral("delete from Eve_Vol where ID_EV=:IDE"), QStringLiteral("delete from Eventi where ID=:IDE")},
                  QStringLiteral("IDE"));
}
