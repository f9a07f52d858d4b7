/*
 * Maintains the vehicle register: a list of all vehicles, the boxes of the selected one, and the
 * grid of its maintenance jobs. Picking a list item runs List1Click, which loads the vehicle
 * through m_fields and its jobs through CarTabella. Saving writes the boxes back in a transaction
 * and rebuilds the list. m_id is the vehicle in the boxes, 0 for a new one; it decides insert or
 * update, which list row is highlighted, and whether the grid opens jobs. Double-clicking the grid
 * opens TFoManut for the current job or, on a blank row, a new one.
 */
#include "vehicles/TFoMezzi.h"

#include "platform/Connection.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "reports/TQR3.h"
#include "vehicles/TFoManut.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

using namespace vlm;


TFoMezzi::TFoMezzi(QWidget *parent) : RecordWindow(parent), m_model(nullptr)
{
    setObjectName(QStringLiteral("TFoMezzi"));
    setWindowTitle(QStringLiteral("Mezzi"));
    setFixedSize(800, 540);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(12, 12, 180, 516);

    Form f(this);
    const int lx = 206, ex = 296, rx = 500, rex = 616;
    f.label(QStringLiteral("Codice"), lx, 15, 110);
    Edit1 = f.edit("Edit1", ex, 12, 180);
    f.label(QStringLiteral("Targa"), lx, 49, 110);
    Edit2 = f.edit("Edit2", ex, 46, 180);
    f.label(QStringLiteral("Marca"), lx, 83, 110);
    Edit3 = f.edit("Edit3", ex, 80, 180);
    f.label(QStringLiteral("Modello"), lx, 117, 110);
    Edit4 = f.edit("Edit4", ex, 114, 180);
    f.label(QStringLiteral("Telaio"), lx, 151, 110);
    Edit5 = f.edit("Edit5", ex, 148, 180);
    f.label(QStringLiteral("Tipo "), rx, 15, 110);
    CBTipo = f.combo("CBTipo", rex, 12, 170, {QStringLiteral("AUTO"), QStringLiteral("AMBULANZA"), QStringLiteral("PULMINO")});
    f.label(QStringLiteral("Immatricolazione"), rx, 49, 110);
    EdI = f.date("EdI", rex, 46);
    f.label(QStringLiteral("Scad. Revisione "), rx, 83, 110);
    MaskEdit1 = f.date("MaskEdit1", rex, 80);
    f.label(QStringLiteral("Stato"), rx, 117, 110);
    ComboBox1 = f.combo("ComboBox1", rex, 114, 170,
                        {QStringLiteral("Attivo"), QStringLiteral("Dismesso"), QStringLiteral("Dal Meccanico"),
                         QStringLiteral("Dal Carrozziere"), QStringLiteral("Guasto")});
    for (QComboBox *c : {CBTipo, ComboBox1}) c->setInsertPolicy(QComboBox::NoInsert);

    // The vehicle's columns, the parameters of its save and its boxes; both dates must be
    // given.
    const auto requiredDate = [](const QString &t, bool) { return strToDate(t); };
    m_fields.text(QStringLiteral("siglamezzo"), QStringLiteral("COD"), Edit1)
        .text(QStringLiteral("Tipomezzo"), QStringLiteral("TIP"), CBTipo)
        .text(QStringLiteral("Targamezzo"), QStringLiteral("TGA"), Edit2)
        .text(QStringLiteral("Marca"), QStringLiteral("MRC"), Edit3)
        .text(QStringLiteral("Modello"), QStringLiteral("MOD"), Edit4)
        .converted(QStringLiteral("immatricolazione"), QStringLiteral("IMM"), EdI, FieldKind::Date, requiredDate)
        .text(QStringLiteral("Telaio"), QStringLiteral("TEL"), Edit5)
        .text(QStringLiteral("Stato"), QStringLiteral("STA"), ComboBox1)
        .converted(QStringLiteral("Revisione"), QStringLiteral("REV"), MaskEdit1, FieldKind::Date, requiredDate);

    f.label(QStringLiteral("Manutenzioni"), lx, 189, 110);
    DBGrid1 = f.grid("DBGrid1",
                     {col::date("DATA", 90), col::text("TIPO", 15, 120), col::text("DESCRIZIONE", 60, 300),
                      col::integer("ID").hidden()},
                     lx, 210, 800 - lx - 12, 270);
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();
    // The grid itself gets the keys and its viewport gets the mouse, so both are filtered.
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);

    Button4 = f.button("Button4", QStringLiteral("Nuovo"), lx, 494, 100, 34);
    Button3 = f.button("Button3", QStringLiteral("Salva"), lx + 112, 494, 100, 34);
    Button2 = f.button("Button2", QStringLiteral("Cancella"), lx + 224, 494, 100, 34);
    Button1 = f.button("Button1", QStringLiteral("Stampa"), 800 - 12 - 100, 494, 100, 34);
    // Enabled once Codice changes or a vehicle is loaded.
    Button3->setEnabled(false);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Button3->setEnabled(true); });
    on(List1, &QListWidget::itemClicked, this, &TFoMezzi::List1Click);
    // Clicks and keyboard moves both load the vehicle; the code that sets the row itself blocks
    // signals so that no load runs.
    on(List1, &QListWidget::currentRowChanged, this, &TFoMezzi::List1Click);
    on(Button4, &QPushButton::clicked, this, &TFoMezzi::Button4Click);
    on(Button3, &QPushButton::clicked, this, &TFoMezzi::Button3Click);
    on(Button2, &QPushButton::clicked, this, &TFoMezzi::Button2Click);
    on(Button1, &QPushButton::clicked, this, &TFoMezzi::Button1Click);

    // m_id is still 0 here, so the list loads with no row selected.
    CarLista();
}

TFoMezzi::~TFoMezzi() = default;


bool TFoMezzi::eventFilter(QObject *o, QEvent *e)
{
    if (o == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        // Also on an empty grid, where no row is under the pointer.
        guard([this] { DBGrid1DblClick(); });
        return true;
    }
    if (o == DBGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        const int r = DBGrid1->currentRow();
        // Insert, or Down on the last row, adds a blank job row: with 3 rows and the cursor on row
        // 2, 2 >= 3-1 holds; on an empty grid the limit is -1.
        if (key == Qt::Key_Insert || (key == Qt::Key_Down && r >= m_table->rowCount() - 1)) {
            appendBlankRow();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFoMezzi::CarLista()
{
    // Clearing with signals blocked keeps currentRowChanged from running List1Click while the
    // items are removed.
    List1->blockSignals(true);
    List1->clear();
    List1->blockSignals(false);
    {
        ConnectionScope scope(kDb3);
        Query q(kDb3);
        q.add(QStringLiteral("select id,siglamezzo from mezzi"));
        q.open();
        for (; !q.eof(); q.next()) {
            const qint64 id = q.integer(QStringLiteral("id"));
            auto *it = new QListWidgetItem(QString::number(id) + QStringLiteral("   ") + q.str(QStringLiteral("siglamezzo")));
            // The key travels with the item, whatever its number of digits.
            it->setData(Qt::UserRole, id);
            List1->addItem(it);
        }
    }
    // Highlights the vehicle still in the boxes, including one just created by a save.
    selectKey(m_id);
}

void TFoMezzi::selectKey(qint64 key)
{
    // Shows which vehicle the boxes hold, without loading it again.
    List1->blockSignals(true);
    // Cleared first, so a key of 0 or one not in the list leaves no row selected.
    List1->setCurrentRow(-1);
    if (key > 0) {
        for (int i = 0; i < List1->count(); ++i) {
            if (List1->item(i)->data(Qt::UserRole).toLongLong() == key) {
                List1->setCurrentRow(i);
                break;
            }
        }
    }
    List1->blockSignals(false);
}

void TFoMezzi::selectVehicle(qint64 key)
{
    selectKey(key);
    // selectKey blocks signals, so the load is called directly.
    List1Click();
}

void TFoMezzi::List1Click()
{
    QListWidgetItem *it = List1->currentItem();
    if (!it) return;
    m_id = it->data(Qt::UserRole).toLongLong();
    if (m_id < 1) return;

    Query q(kDb3);
    q.add(QStringLiteral("select * from mezzi where ID=:IDD"));
    q.bindInt(QStringLiteral("IDD"), m_id);
    q.open();
    if (!q.isEmpty()) {
        m_fields.load(q);
        Button3->setEnabled(true);  // loading counts as a change of "Codice"
    }
    q.close();
    // The jobs follow the vehicle just loaded.
    CarTabella();
    markSaved();  // what was loaded is nothing typed
}

void TFoMezzi::CarTabella()
{
    // Closes also the connection the vehicle was loaded on.
    ConnectionScope scope(kDb3);
    m_table->clear();
    if (m_id > 0) {
        Query q(kDb3);
        // Newest first; the first row is selected below.
        q.add(QStringLiteral("select * from Manutenzioni where IDMEZZO=:IDM order by data desc"));
        q.bindInt(QStringLiteral("IDM"), m_id);
        q.open();
        m_table->fillFrom(q, {{QStringLiteral("ID"), QStringLiteral("ID")},
                              {QStringLiteral("DATA"), QStringLiteral("DATA")},
                              {QStringLiteral("TIPO"), QStringLiteral("TIPO")},
                              {QStringLiteral("DESCRIZIONE"), QStringLiteral("DESCRIZIONE")}});
    }
    m_model->refresh();
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

void TFoMezzi::appendBlankRow()
{
    const int n = m_table->rowCount();
    // A blank row has ID 0, and one is added only if the last row is not already blank: with IDs 7
    // and 5 a row is appended, and pressing again just moves to it.
    if (n == 0 || m_table->integer(n - 1, QStringLiteral("ID")) != 0) {
        m_table->append();
        m_table->set(n, QStringLiteral("ID"), 0);
        m_model->refresh();
    }
    DBGrid1->setCurrentRow(m_table->rowCount() - 1);
}

void TFoMezzi::Button4Click()
{
    // A key of 0 makes the next save an insert.
    m_id = 0;
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    // The jobs shown belong to the vehicle left behind.
    m_table->clear();
    m_model->refresh();
    selectKey(0);
    Button3->setEnabled(true);
    markSaved();  // empty boxes for a new vehicle: nothing typed yet
}

void TFoMezzi::Button3Click()
{
    // Disabled during the save so a second click cannot start another; a rollback turns it back
    // on.
    Button3->setEnabled(false);
    qint64 id = m_id;
    // Nothing of this save is kept, the key stays as it was, and it can be tried again once
    // corrected.
    Transaction t(kDb3);
    t.onRollback([this] { Button3->setEnabled(true); });
    Query q(kDb3);
    if (m_id != 0) {
        q.add(QStringLiteral("Update mezzi set Siglamezzo=:COD,tipomezzo=:TIP,Targamezzo=:TGA,Marca=:MRC,Modello=:MOD,"
                             "immatricolazione=:IMM,Telaio=:TEL,Stato=:STA,Revisione=:REV where ID=:IDD"));
        q.bindInt(QStringLiteral("IDD"), m_id);
    } else {
        q.add(QStringLiteral("Insert into mezzi(Siglamezzo,tipomezzo,Targamezzo,Marca,Modello,immatricolazione,Telaio,"
                             "Stato,Revisione) values(:COD,:TIP,:TGA,:MRC,:MOD,:IMM,:TEL,:STA,:REV)"));
    }
    m_fields.bind(q);
    // An insert returns the new key through insertWithKey; an update keeps m_id.
    if (id == 0) id = insertWithKey(q);
    else q.exec();
    t.commit();
    // The new vehicle is the one the boxes now show: a further "Salva" changes it instead
    // of storing it a second time.
    m_id = id;
    // Rebuilding the list shows a new vehicle and reselects m_id.
    CarLista();
    markSaved();
}

void TFoMezzi::saveRecord() { Button3Click(); }

void TFoMezzi::Button2Click()
{
    Query q(kDb3);
    q.add(QStringLiteral("delete from mezzi where ID=:IDD"));
    q.bindInt(QStringLiteral("IDD"), m_id);
    q.exec();
    // Empties the boxes and sets the key to 0, so a later Salva inserts instead of updating the
    // deleted row.
    Button4Click();
    CarLista();
}

void TFoMezzi::Button1Click()
{
    auto r = std::make_unique<TQR3>(this);
    // The report's query stays open while the preview shows it, and the report is deleted when the
    // click returns.
    r->Query1->open();
    r->preview(this);
    r->Query1->close();
}

void TFoMezzi::DBGrid1DblClick()
{
    // Jobs belong to a stored vehicle; with none in the boxes, nothing opens.
    if (m_id < 1) return;
    const int r = DBGrid1->currentRow();
    // An empty grid or the blank row gives key 0, which TFoManut saves as a new job for vehicle
    // m_id.
    const qint64 key = r >= 0 ? m_table->integer(r, QStringLiteral("ID")) : 0;

    stepAside([&] {
        {
            // Built on the stack inside its own block, so the dialog is gone before the grid
            // reloads.
            TFoManut f(this);
            f.setWindowTitle(QStringLiteral("Manutenzione Mezzo ") + Edit1->text());
            f.setId(key);
            f.setMezzo(m_id);
            showModal(&f);
        }
        // A new or changed job shows at once.
        CarTabella();

    });
}
