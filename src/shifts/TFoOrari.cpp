/*
 * A list of the active shift slots, each with its day as text and the number of availability rows
 * tied to it. FormShow fills the grid. "+" opens TFoIMTurni modally with key 0, and a double-click
 * opens it for the selected slot. "G" writes into Label1 the next date on which the selected slot
 * falls.
 */
#include "shifts/TFoOrari.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Dialogs.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "shifts/TFoIMTurni.h"

#include <QLabel>
#include <QPushButton>

using namespace vlm;

TFoOrari::TFoOrari(QWidget *parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("TFoOrari"));
    setWindowTitle(QStringLiteral("FoOrari"));
    resize(720, 420);

    Form f(this);  // placed by the layout
    DBGrid1 = f.grid("DBGrid1", {col::text("TIPO", 10, 70), col::text("GIORNO", 15, 100), col::text("DALLE", 5, 55),
                                 col::text("ALLE", 5, 55), col::text("DESCRIZIONE", 35, 250), col::integer("VDS", 45),
                                 col::integer("ID").hidden(), col::integer("GG").hidden()});
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();

    Button1 = f.button("Button1", QStringLiteral("+"), 0, 0, 0);
    Button2 = f.button("Button2", QStringLiteral("G"), 0, 0, 0);
    for (QPushButton *b : {Button1, Button2}) b->setAutoDefault(true);  // as dialog buttons always were here
    Label1 = f.label("Label1", QStringLiteral("Label1"), 0, 0);

    on(Button1, &QPushButton::clicked, this, &TFoOrari::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoOrari::Button2Click);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoOrari::DBGrid1DblClick);

    setListLayout(ListLayout(DBGrid1).column(80).buttons({Button1, Button2}, 30).add(Label1, 22));
}

TFoOrari::~TFoOrari() = default;

// Builds the list: the active slots, their day as shown and the volunteers available.
void TFoOrari::FormShow()
{
    // The model is refreshed right after clearing, so the grid drops the old rows before the
    // queries run.
    m_table->clear();
    m_model->refresh();
    Query q(vlm::kDB);
    q.add(QStringLiteral("select * FROM OrariTurni WHERE ATTIVO != 'N'"));
    q.open();
    // Each pair maps a column of the row to a grid field; GIORNO goes, as stored, into the hidden
    // GG field, and the shown GIORNO field is filled in the loop below.
    m_table->fillFrom(q, {{QStringLiteral("ID"), QStringLiteral("ID")},
                          {QStringLiteral("TIPO"), QStringLiteral("TIPO")},
                          {QStringLiteral("GIORNO"), QStringLiteral("GG")},
                          {QStringLiteral("ORAI"), QStringLiteral("DALLE")},
                          {QStringLiteral("ORAF"), QStringLiteral("ALLE")},
                          {QStringLiteral("DESCRIZ"), QStringLiteral("DESCRIZIONE")}});
    q.close();

    // Both lookups are prepared once and bound again for each row.
    Query giorno(vlm::kDB);
    giorno.add(QStringLiteral("SELECT DESCRIZIONE FROM Elenchi WHERE CODICE=:COD AND TIPO='G'"));
    Query vds(vlm::kDB);
    vds.add(QStringLiteral("SELECT COUNT(*) NUMERO FROM disponibilita WHERE IDT=:IDT"));
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const qint64 gg = m_table->integer(r, QStringLiteral("GG"));
        // GG under 11 is a code of list G, shown by its description, or empty when there is none;
        // 11 or more is a date serial, shown as a date.
        if (gg < 11) {
            giorno.bindText(QStringLiteral("COD"), QString::number(gg));
            giorno.open();
            m_table->set(r, QStringLiteral("GIORNO"), giorno.isEmpty() ? QString() : giorno.str(QStringLiteral("DESCRIZIONE")));
            giorno.close();
        } else {
            m_table->set(r, QStringLiteral("GIORNO"), dateToStr(dateFromSerial(gg)));
        }
        vds.bindInt(QStringLiteral("IDT"), m_table->integer(r, QStringLiteral("ID")));
        vds.open();
        // VDS counts the disponibilita rows whose IDT is this slot's ID.
        m_table->set(r, QStringLiteral("VDS"), vds.integer(QStringLiteral("NUMERO")));
        vds.close();
    }
    m_model->refresh();
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

void TFoOrari::openEditor(qint64 id)
{
    stepAside([&] {
        TFoIMTurni f(this);
        // Key 0 makes a new slot; any other key edits that slot.
        f.setId(id);
        showModal(&f);
    });
}

void TFoOrari::Button1Click() { openEditor(0); }

void TFoOrari::DBGrid1DblClick()
{
    withCurrentRow([this](int r) { openEditor(m_table->integer(r, QStringLiteral("ID"))); });
}

// The next date, today included, on which the selected slot falls. A weekday slot falls
// within the coming seven days; a slot of one date falls on that date unless it is past.
// Other kinds of day (weekdays, holidays...) have no date of their own: the label is emptied.
void TFoOrari::Button2Click()
{
    const int r = currentRow();
    // Without a selected row nothing happens, and the label keeps its text.
    if (r < 0) return;
    const qint64 gg = m_table->integer(r, QStringLiteral("GG"));
    const QDate today = QDate::currentDate();
    QString found;
    if (gg >= 11) {
        const QDate d = dateFromSerial(gg);
        if (d >= today) found = dateToStr(d);
    } else {
        // Offsets 0 to 6 cover each weekday once, starting with today; the first day whose
        // dayOfWeek equals gg wins, so a slot for today's weekday gives today.
        for (int off = 0; off <= 6; ++off) {
            const QDate d = today.addDays(off);
            if (dayOfWeek(d) == gg) {
                found = dateToStr(d);
                break;
            }
        }
    }
    Label1->setText(found);
}
