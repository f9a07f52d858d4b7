/*
 * Edits one donor record in a fixed-size window of four tabs: personal data, blood group,
 * donations, and status with notes. The key m_id drives the window, and 0 means a donor not yet
 * stored. On the first show the donatori row is loaded into the boxes through m_fields, which
 * pairs each column with a save parameter and a box. Salva binds the same pairs to an insert or an
 * update. The donations tab fills the grid's table each time it is entered and empties it when
 * left; its add and delete buttons write at once and then reload the list.
 */
#include "donors/TFoDonatore.h"

#include "platform/Connection.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Dialogs.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace vlm;


TFoDonatore::TFoDonatore(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoDonatore"));
    setWindowTitle(QStringLiteral("FoDonatore"));
    setFixedSize(720, 530);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 704, 460);
    TabSheet1 = Form::tab(PageControl1, "TabSheet1", QStringLiteral("Dati Anagrafici"));
    TabSheet2 = Form::tab(PageControl1, "TabSheet2", QStringLiteral("Informazioni"));
    TabSheet3 = Form::tab(PageControl1, "TabSheet3", QStringLiteral("Donazioni"));
    TabSheet4 = Form::tab(PageControl1, "TabSheet4", QStringLiteral("Altro"));

    // "Dati Anagrafici"
    Form f(TabSheet1);
    const int X = 170;
    f.label(QStringLiteral("Codice"), 16, 16);
    Codice = f.label("Codice", QStringLiteral("0"), X, 16, 120);
    QFont bold = Codice->font();
    bold.setBold(true);
    Codice->setFont(bold);
    f.label(QStringLiteral("Nome"), 16, 48);
    Nome = f.edit("Nome", X, 44, 420);
    f.label(QStringLiteral("Indirizzo"), 16, 80);
    Indirizzo = f.edit("Indirizzo", X, 76, 420);
    f.label(QStringLiteral("Cap"), 16, 112);
    Edit1 = f.edit("Edit1", X, 108, 80);
    f.label(QStringLiteral("Citta"), 270, 112, 50);
    Edit2 = f.edit("Edit2", 320, 108, 270);
    f.label(QStringLiteral("Provincia"), 16, 144);
    ComboBox3 = f.combo("ComboBox3", X, 140, 80,
                        {QStringLiteral("FI"), QStringLiteral("SI"), QStringLiteral("RM"), QStringLiteral("PI"),
                         QStringLiteral("AN"), QStringLiteral("PG"), QStringLiteral("PO")});
    f.label(QStringLiteral("Data e Luogo di Nascita"), 16, 176);
    MaskEdit1 = f.date("MaskEdit1", X, 172);
    Edit3 = f.edit("Edit3", 280, 172, 310);
    f.label(QStringLiteral("Sesso"), 16, 208);
    ComboBox2 = f.combo("ComboBox2", X, 204, 80, {QStringLiteral("M "), QStringLiteral("F")});
    f.label(QStringLiteral("Codice Fiscale"), 16, 240);
    MaskEdit2 = f.mask("MaskEdit2", kTaxCodeMask, X, 236, 200);
    f.label(QStringLiteral("Telefono "), 16, 272);
    Edit4 = f.edit("Edit4", X, 268, 200);
    f.label(QStringLiteral("Cellulare 1"), 16, 304);
    Edit6 = f.edit("Edit6", X, 300, 160);
    f.label(QStringLiteral("Cellulare 2"), 345, 304, 85);
    Edit7 = f.edit("Edit7", 430, 300, 160);
    f.label(QStringLiteral("Mail"), 16, 336);
    Edit5 = f.edit("Edit5", X, 332, 160);
    f.label(QStringLiteral("Mail 2"), 345, 336, 85);
    Edit8 = f.edit("Edit8", 430, 332, 160);
    f.label(QStringLiteral("Codice Sirevo"), 16, 368);
    Edit9 = f.edit("Edit9", X, 364, 160);

    // "Informazioni"
    f.page(TabSheet2);
    f.label(QStringLiteral("Gruppo sanguigno "), 16, 20);
    // Built with no items: the group list arrives later through setGruppi.
    ComboBox4 = f.combo("ComboBox4", X, 16, 120);

    // "Donazioni"
    f.page(TabSheet3);
    DBGrid1 = f.grid("DBGrid1", {col::integer("id", 60), col::date("data", 100), col::integer("quantita", 80),
                                 col::text("tipo", 60, 160)},
                     12, 12, 440, 400);
    // The grid's model and table are kept apart because the table is filled or emptied first and
    // the model refreshed after, as TabSheet3Show and TabSheet3Hide do.
    m_model = DBGrid1->gridModel();
    m_donazioni = DBGrid1->table();
    Button2 = f.button("Button2", QStringLiteral(" + "), 464, 12, 40);
    Button3 = f.button("Button3", QStringLiteral(" - "), 512, 12, 40);
    Panel1 = f.panel("Panel1", 464, 56, 220, 190);
    f.page(Panel1);
    f.label(QStringLiteral("Data"), 10, 14, 70);
    MaskEdit3 = f.date("MaskEdit3", 90, 10, 110);
    f.label(QStringLiteral("Tipo"), 10, 50, 70);
    ComboBox5 = f.combo("ComboBox5", 90, 46, 110,
                        {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    f.label(QStringLiteral("Quantità"), 10, 86, 70);
    Edit10 = f.edit("Edit10", 90, 82, 110);
    Button4 = f.button("Button4", QStringLiteral("Salva"), 90, 130, 110);
    // The donation panel stays hidden until " + " or a double click on a row shows it. Saving a
    // donation and " - " hide it again.
    Panel1->hide();

    // "Altro"
    f.page(TabSheet4);
    f.label(QStringLiteral("Stato"), 16, 20);
    ComboBox1 = f.combo("ComboBox1", X, 16, 160,
                        {QStringLiteral("ATTIVO"), QStringLiteral("INATTIVO"), QStringLiteral("SOSPESO"),
                         QStringLiteral("DECEDUTO"), QStringLiteral("MALATTIA")});
    // The status stays read-only unless setLivello is given 9.
    ComboBox1->setEnabled(false);
    f.label(QStringLiteral("Note "), 16, 56);
    Memo1 = f.memo("Memo1", X, 52, 500, 280);
    Button5 = f.button("Button5", QStringLiteral("Elimina"), X, 350, 120);

    // Salva sits on the window, outside the tabs, so it is reachable from any page.
    Button1 = Form(this).button("Button1", QStringLiteral("Salva"), 600, 482, 112, 36);

    // The donor's columns, the parameters of its save and the boxes that show them.
    m_fields.text(QStringLiteral("stato"), QStringLiteral("STA"), ComboBox1)
        .text(QStringLiteral("Nome"), QStringLiteral("NOM"), Nome)
        .text(QStringLiteral("Cellulare"), QStringLiteral("CEL"), Edit6)
        .text(QStringLiteral("Cellulare2"), QStringLiteral("CE1"), Edit7)
        .text(QStringLiteral("Telefono"), QStringLiteral("TLF"), Edit4)
        .text(QStringLiteral("Indirizzo"), QStringLiteral("IND"), Indirizzo)
        .text(QStringLiteral("CAP"), QStringLiteral("CPA"), Edit1)
        .text(QStringLiteral("Citta"), QStringLiteral("CIT"), Edit2)
        .text(QStringLiteral("Provincia"), QStringLiteral("PRV"), ComboBox3)
        .text(QStringLiteral("Mail"), QStringLiteral("MAI"), Edit5)
        .text(QStringLiteral("Mail2"), QStringLiteral("ML2"), Edit8)
        .text(QStringLiteral("Sesso"), QStringLiteral("SES"), ComboBox2)
        .text(QStringLiteral("Luogodinascita"), QStringLiteral("LDN"), Edit3)
        .date(QStringLiteral("Datadinascita"), QStringLiteral("DTN"), MaskEdit1)
        .masked(QStringLiteral("Codicefiscale"), QStringLiteral("CDF"), MaskEdit2)
        .text(QStringLiteral("Note"), QStringLiteral("NTE"), Memo1)
        .text(QStringLiteral("IDAGENDA"), QStringLiteral("IDA"), Edit9)
        .text(QStringLiteral("GRUPPO"), QStringLiteral("GRP"), ComboBox4);

    on(Button1, &QPushButton::clicked, this, &TFoDonatore::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoDonatore::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TFoDonatore::Button3Click);
    on(Button4, &QPushButton::clicked, this, &TFoDonatore::Button4Click);
    on(Button5, &QPushButton::clicked, this, &TFoDonatore::Button5Click);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoDonatore::DBGrid1DblClick);
    // Compares the page left with the page entered, so donations are released only when leaving
    // "Donazioni" and reloaded on every entry. For example, Donazioni → Altro calls TabSheet3Hide
    // only, and Altro → Donazioni calls TabSheet3Show only.
    on(PageControl1, &QTabWidget::currentChanged, this, [this] {
        QWidget *now = PageControl1->currentWidget();
        if (m_lastTab == TabSheet3 && now != TabSheet3) TabSheet3Hide();
        m_lastTab = now;
        if (now == TabSheet3) TabSheet3Show();
    });
    // currentChanged is not emitted for the starting page, so the first switch is judged against
    // this value.
    m_lastTab = PageControl1->currentWidget();
}

TFoDonatore::~TFoDonatore() = default;

// A save asked for through saveRecord takes exactly the Salva button's path.
void TFoDonatore::saveRecord() { Button1Click(); }

void TFoDonatore::setLivello(int digit)
{
    m_livello = digit;
    // Only level 9 may change the status; any other digit locks the drop-down again.
    ComboBox1->setEnabled(digit == 9);
}

void TFoDonatore::setGruppi(const QStringList &items)
{
    // The shown text is kept across the refill. Index -1 then the old text means a donor showing
    // "A+" still shows "A+", rather than the first item of the new list, even if "A+" is not in
    // it.
    const QString t = ComboBox4->currentText();
    ComboBox4->clear();
    ComboBox4->addItems(items);
    ComboBox4->setCurrentIndex(-1);
    ComboBox4->setEditText(t);
}

void TFoDonatore::showEvent(QShowEvent *e)
{
    RecordWindow::showEvent(e);
    // Loads only on the first show, so a window shown again keeps what the user typed instead of
    // rereading the row.
    if (m_loaded) return;
    m_loaded = true;
    guard([this] { FormShow(); });
}

void TFoDonatore::FormShow()
{
    Codice->setText(QString::number(m_id));
    // A new donor reads nothing; only the status gets its default.
    if (m_id == 0) {
        ComboBox1->setEditText(QStringLiteral("ATTIVO"));
        return;
    }
    Query q(kDB);
    q.add(QStringLiteral("select * from donatori where ID=:CDD"));
    q.bindInt(QStringLiteral("CDD"), m_id);
    q.open();
    // When no row has this key, the boxes keep their empty start values.
    if (!q.isEmpty()) m_fields.load(q);
    q.close();
    vlm::disconnect(kDB);
}

void TFoDonatore::Button1Click()
{
    // Any key below 1 counts as new, not only 0.
    const bool nuovo = m_id < 1;
    // cf serves only the duplicate check; the stored fiscal code is bound by m_fields. An empty
    // mask gives an empty cf, which skips the check.
    const QString cf = MaskEdit2->isMaskEmpty() ? QString() : MaskEdit2->text();
    // 2-3. The row, every value from its control; the date of birth as a date. A date of
    // birth that is no date is the user's to correct: it is refused with the conversion
    // error before anything is written, not swallowed by the save below.
    Query q(kDB);
    if (nuovo) {
        q.add(QStringLiteral("Insert into donatori(stato,Nome,Cellulare,Cellulare2,Telefono,Indirizzo,CAP,Citta,"
                             "Provincia,Mail,Sesso,Luogodinascita,Datadinascita,Codicefiscale,Note,Mail2,IDAGENDA,"
                             "GRUPPO) value(:STA,:NOM,:CEL,:CE1,:TLF,:IND,:CPA,:CIT,:PRV,:MAI,:SES,:LDN,:DTN,:CDF,"
                             ":NTE,:ML2,:IDA,:GRP)"));
    } else {
        q.add(QStringLiteral("Update donatori set stato=:STA,Nome=:NOM,Cellulare=:CEL,Cellulare2=:CE1,Telefono=:TLF,"
                             "Indirizzo=:IND,CAP=:CPA,Citta=:CIT,Provincia=:PRV,Mail=:MAI,Sesso=:SES,"
                             "Luogodinascita=:LDN,Datadinascita=:DTN,Codicefiscale=:CDF,Note=:NTE,Mail2=:ML2,"
                             "IDAGENDA=:IDA,GRUPPO=:GRP  where ID=:CDD"));
        q.bindInt(QStringLiteral("CDD"), m_id);
    }
    // Binds every parameter named in the m_fields chain from its box. CDD exists only in the
    // update, so it is bound separately above.
    m_fields.bind(q);

    // Stays 0 on an update; it is read only when nuovo is true.
    qint64 newId = 0;
    // Any error rolls the donor back, closes the connection and goes on to the error box;
    // the window stays open with what was typed, its key unchanged and nothing counted as
    // saved.
    ConnectionScope scope(kDB);  // closed however the save ends
    // 1. A new donor whose fiscal code is already stored is not added again. A donor
    // without a fiscal code cannot be a duplicate of another one without it.
    if (nuovo && !cf.trimmed().isEmpty()) {
        Query d(kDB);
        d.add(QStringLiteral("select * from donatori where Codicefiscale=:CDF"));
        d.bindText(QStringLiteral("CDF"), cf);
        d.open();
        // On a duplicate, the name of the donor found is shown and the save stops before the
        // transaction. m_id stays as it was and nothing is marked saved.
        if (!d.isEmpty()) {
            const QString trovato = d.str(QStringLiteral("Nome"));
            d.close();
            vlm::disconnect(kDB);
            messageBox(trovato, QStringLiteral("Codice Fiscale duplicato. Donatore già inserito"),
                       QMessageBox::NoIcon, QMessageBox::Ok);
            return;
        }
        d.close();
    }

    Transaction t(kDB);
    // 4. The new row and its key, read on the same connection inside the transaction.
    if (nuovo) newId = insertWithKey(q);
    else q.exec();
    t.commit();
    // The new key is adopted only after the commit. If the save fails, m_id stays 0 and the next
    // Salva inserts again.
    if (nuovo) {
        m_id = newId;
        Codice->setText(QString::number(m_id));
    }
    markSaved();
}

void TFoDonatore::Button5Click()
{
    // A stored donor loses only its donatori row here. An unsaved one is just closed.
    if (m_id > 0) {
        Query q(kDB);
        q.add(QStringLiteral("delete from donatori where ID=:IDD"));
        q.bindInt(QStringLiteral("IDD"), m_id);
        q.exec();
    }
    closeDiscarding();
}

void TFoDonatore::TabSheet3Show()
{
    Query q(kDB);
    // The grid shows the type's description from Elenchi rows of TIPO 'D', not the code stored in
    // donazioni.tipo. The newest donation comes first.
    q.add(QStringLiteral("select id,data,quantita,(select descrizione from Elenchi where TIPO='D' and "
                         "CODICE=donazioni.tipo) TIPO from donazioni where IDDONATORE =:COD order by DATA desc "));
    // The key is read from the Codice label, which FormShow and a successful insert keep equal to
    // m_id. Text that is not a number gives 0 and an empty list.
    q.bindInt(QStringLiteral("COD"), strToIntDef(Codice->text(), 0));
    q.open();
    m_donazioni->fillFrom(q, {{QStringLiteral("id"), QStringLiteral("id")},
                              {QStringLiteral("data"), QStringLiteral("data")},
                              {QStringLiteral("quantita"), QStringLiteral("quantita")},
                              {QStringLiteral("TIPO"), QStringLiteral("tipo")}});
    q.close();
    m_model->refresh();
    // The first, most recent row is preselected, so " - " acts on it unless another row is chosen.
    if (m_donazioni->rowCount() > 0) DBGrid1->setCurrentRow(0);
    // Donations belong to a stored donor: a new one is saved first.
    Button2->setEnabled(m_id > 0);
    Button4->setEnabled(m_id > 0);
}

void TFoDonatore::TabSheet3Hide()
{
    m_donazioni->clear();
    m_model->refresh();
    // Leaving the tab also closes the connection that TabSheet3Show used.
    vlm::disconnect(kDB);
}

void TFoDonatore::Button2Click() { Panel1->show(); }

void TFoDonatore::DBGrid1DblClick()
{
    const int r = DBGrid1->currentRow();
    // Without a selected row, or with a stale one, nothing is filled.
    if (r < 0 || r >= m_donazioni->rowCount()) return;
    // The panel is filled to add a donation like this one: the type as its code, which
    // the drop-down offers and the table stores, not the description the grid shows.
    Query q(kDB);
    q.add(QStringLiteral("select TIPO from donazioni where ID=:IDZ"));
    // The grid's id column identifies the donation whose stored type code is fetched.
    q.bindInt(QStringLiteral("IDZ"), m_donazioni->integer(r, QStringLiteral("id")));
    q.open();
    const QString tipo = q.isEmpty() ? QString() : q.str(QStringLiteral("TIPO"));
    q.close();
    // Date and quantity are copied as the grid shows them. The panel then adds a new donation; it
    // does not edit this one.
    MaskEdit3->setText(m_donazioni->text(r, QStringLiteral("data")));
    ComboBox5->setEditText(tipo);
    Edit10->setText(m_donazioni->text(r, QStringLiteral("quantita")));
    Panel1->show();
}

void TFoDonatore::Button4Click()
{
    // The grid lets go of its rows while the donation is written; it is read again after.
    m_donazioni->clear();
    m_model->refresh();
    // Both values are converted from the panel's text before anything is bound.
    const QDate data = strToDate(MaskEdit3->text());
    const qint64 quantita = strToInt(Edit10->text().trimmed());
    Query q(kDB);
    q.add(QStringLiteral("Insert into donazioni(IDDONATORE,DATA,QUANTITA,TIPO) VALUE(:IDD,:DTA,:QTN,:TPP)"));
    // m_id is a stored key here because TabSheet3Show enables this button only when m_id > 0.
    q.bindInt(QStringLiteral("IDD"), m_id);
    q.bindDate(QStringLiteral("DTA"), data);
    q.bindInt(QStringLiteral("QTN"), quantita);
    // The type is stored as the drop-down's code text, for example "01". TabSheet3Show then shows
    // its description.
    q.bindText(QStringLiteral("TPP"), ComboBox5->currentText());
    q.exec();
    Panel1->hide();
    // Reloads the list so that the new donation appears in date order.
    TabSheet3Show();
}

void TFoDonatore::Button3Click()
{
    // Hides the add panel first, so a half-filled donation is dropped.
    Panel1->hide();
    const int r = DBGrid1->currentRow();
    if (r >= 0 && r < m_donazioni->rowCount()) {
        Query q(kDB);
        q.add(QStringLiteral("delete from donazioni where ID=:IDZ"));
        q.bindInt(QStringLiteral("IDZ"), m_donazioni->integer(r, QStringLiteral("id")));
        q.exec();
    }
    // Reloads even when no row was selected and nothing was deleted.
    TabSheet3Show();
}
