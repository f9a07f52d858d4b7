/*
 * Edits one person's record across eleven tabs: personal data, information and preferences,
 * documents, the organisation licence, availability, clothing, history grids for qualifications,
 * activities, services and assignments, and login and levels. A Binding (m_fields) links most
 * boxes to volontari columns and statement parameters, so FormActivate loads them and Button1Click
 * binds them into one insert or update. The person, its clothing rows and its availability ticks
 * are written in one transaction. Tabs load their contents when shown, through tabChanged, and
 * applyAccess hides or disables parts by m_livello. Whether the window counts as saved depends on
 * markSaved, the clothing model's modified flag and the availability ticks compared with those
 * last shown or saved.
 */
#include "volunteers/TFoVolontario.h"

#include "core/Services.h"
#include "platform/Connection.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/EditGrid.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "platform/Password.h"
#include "shifts/TFoDispo.h"
#include "volunteers/TFoTitoli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <tuple>

using namespace vlm;

namespace {

// The items offered for "CAPO FORNITO".
QStringList capi()
{
    // The picks are stored exactly as listed, trailing blanks included.
    return {QStringLiteral("PANTALONI TUTA"),         QStringLiteral("GIACCA TUTA"),
            QStringLiteral("MAGLIETTA MANICA CORTA "), QStringLiteral("MAGLIETTA MANICA LUNGA "),
            QStringLiteral("FELPA "),                 QStringLiteral("SCARPE "),
            QStringLiteral("GIACCA A VENTO"),         QStringLiteral("CINTURA")};
}

// Matches any role starting with "Tirocinio", so both "Tirocinio TS" and "Tirocinio SA " count as
// traineeships.
bool isTraineeship(const QString &role) { return role.left(9) == QLatin1String("Tirocinio"); }

// A number box (weight, height) as text; an empty box is 0.
QString numberText(const QLineEdit *e)
{
    // Example: an empty box gives "0", and " 72 " gives "72".
    const QString t = e->text().trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}


}  // namespace

TFoVolontario::TFoVolontario(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoVolontario"));
    setWindowTitle(QStringLiteral("FoVolontario"));
    setFixedSize(980, 560);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 964, 496);
    TabAnagrafici = Form::tab(PageControl1, "TabAnagrafici", QStringLiteral("Dati Anagrafici"));
    TabInformazioni = Form::tab(PageControl1, "TabInformazioni", QStringLiteral("Informazioni"));
    TabDocumenti = Form::tab(PageControl1, "TabDocumenti", QStringLiteral("Documenti"));
    TabTitoli = Form::tab(PageControl1, "TabTitoli", QStringLiteral("Titoli"));
    TabAttivita = Form::tab(PageControl1, "TabAttivita", QStringLiteral("Attività"));
    TabServizi = Form::tab(PageControl1, "TabServizi", QStringLiteral("Servizi"));
    TabAssegnati = Form::tab(PageControl1, "TabAssegnati", QStringLiteral("Assegnati "));
    TabPatenti = Form::tab(PageControl1, "TabPatenti", QStringLiteral("Patenti"));
    TabDisponibilita = Form::tab(PageControl1, "TabDisponibilita", QStringLiteral("Disponibilità"));
    TabAbbigliamento = Form::tab(PageControl1, "TabAbbigliamento", QStringLiteral("Abbigliamento"));
    TabAltro = Form::tab(PageControl1, "TabAltro", QStringLiteral("Altro"));

    // ---- Dati Anagrafici
    Form f(TabAnagrafici);
    // L is the common label width of the form.
    const int L = 120;  // label width
    f.label(QStringLiteral("Codice"), 16, 16, 60);
    Codice = f.label("Codice", QStringLiteral("0"), 80, 16, 100);
    f.label(QStringLiteral("Nome"), 16, 48, L);
    Nome = f.edit("Nome", 16, 68, 360);
    f.label(QStringLiteral("Indirizzo"), 16, 100, L);
    Indirizzo = f.edit("Indirizzo", 16, 120, 360);
    f.label(QStringLiteral("Cap"), 16, 152, L);
    Edit1 = f.edit("Edit1", 16, 172, 80);
    f.label(QStringLiteral("Citta"), 108, 152, L);
    Edit2 = f.edit("Edit2", 108, 172, 190);
    f.label(QStringLiteral("Provincia"), 310, 152, L);
    ComboBox3 = f.combo("ComboBox3", 310, 172, 66,
                        {QStringLiteral("FI"), QStringLiteral("SI"), QStringLiteral("RM"), QStringLiteral("PI"),
                         QStringLiteral("AN"), QStringLiteral("PG"), QStringLiteral("PO")});
    f.label(QStringLiteral("Data e Luogo di Nascita"), 16, 204, 200);
    MaskEdit1 = f.date("MaskEdit1", 16, 224);
    Edit3 = f.edit("Edit3", 128, 224, 248);
    f.label(QStringLiteral("Sesso"), 16, 256, L);
    ComboBox2 = f.combo("ComboBox2", 16, 276, 60, {QStringLiteral("M "), QStringLiteral("F")});
    f.label(QStringLiteral("Codice Fiscale"), 108, 256, L);
    MaskEdit2 = f.mask("MaskEdit2", kTaxCodeMask, 108, 276, 190);
    f.label(QStringLiteral("Peso"), 16, 308, L);
    MaskEdit7 = f.mask("MaskEdit7", QStringLiteral("!999;0"), 16, 328, 60);
    f.label(QStringLiteral("Altezza"), 108, 308, L);
    MaskEdit8 = f.mask("MaskEdit8", QStringLiteral("!999;0;_"), 108, 328, 60);
    f.label(QStringLiteral("Telefono "), 420, 48, L);
    Edit4 = f.edit("Edit4", 420, 68, 240);
    f.label(QStringLiteral("Cellulare 1"), 420, 100, L);
    Edit6 = f.edit("Edit6", 420, 120, 240);
    f.label(QStringLiteral("Cellulare 2"), 420, 152, L);
    Edit7 = f.edit("Edit7", 420, 172, 240);
    f.label(QStringLiteral("Mail"), 420, 204, L);
    Edit5 = f.edit("Edit5", 420, 224, 330);
    f.label(QStringLiteral("Mail 2"), 420, 256, L);
    Edit26 = f.edit("Edit26", 420, 276, 330);

    // ---- Informazioni
    f.page(TabInformazioni);
    f.label(QStringLiteral("Titolo di Studio "), 16, 16, 200);
    Edit8 = f.edit("Edit8", 16, 36, 300);
    f.label(QStringLiteral("Professione"), 16, 68, L);
    Edit9 = f.edit("Edit9", 16, 88, 300);
    f.label(QStringLiteral("Stato di servizio "), 16, 120, 200);
    ComboBox4 = f.combo("ComboBox4", 16, 140, 180,
                        {QStringLiteral("TS"), QStringLiteral("SA"), QStringLiteral("Accesso"),
                         QStringLiteral("Tirocinio TS"), QStringLiteral("Tirocinio SA "), QStringLiteral("Temporaneo")});
    f.label(QStringLiteral("Tipologia"), 16, 172, L);
    ComboBox9 = f.combo("ComboBox9", 16, 192, 180,
                        {QStringLiteral("Volontario"), QStringLiteral("Dipendente "), QStringLiteral("Militare ")});
    LabelTutor = f.label("LabelTutor", QStringLiteral("Tutor"), 16, 224, L);
    ComboBox8 = f.combo("ComboBox8", 16, 244, 240);
    BtnMail = f.button("BtnMail", QStringLiteral("Invio Mail "), 266, 242, 100, 30);
    on(BtnMail, &QPushButton::clicked, this, &TFoVolontario::BtnMailClick);
    Corpo = f.memo("Corpo", 16, 280, 360, 60);
    // The tutor widgets and the mail body start hidden; updateTutor shows the tutor widgets once
    // the role is a traineeship.
    Corpo->setVisible(false);
    LabelTutor->setVisible(false);
    ComboBox8->setVisible(false);
    BtnMail->setVisible(false);

    auto *pref = new QGroupBox(QStringLiteral("Preferenze"), TabInformazioni);
    pref->setObjectName(QStringLiteral("GroupBox1"));
    pref->setGeometry(400, 16, 360, 330);
    // Twelve ticks in a fixed order; preferences() returns them in this same order, and the
    // constructor pairs them with the prefs table one to one.
    f.page(pref);
    CheckBox1 = f.check("CheckBox1", QStringLiteral("Area 1 Sanitario"), 16, 28, 320, 22);
    CheckBox2 = f.check("CheckBox2", QStringLiteral("Area 2 Sociale"), 16, 52, 320, 22);
    CheckBox3 = f.check("CheckBox3", QStringLiteral("Area 3 Emergenze"), 16, 76, 320, 22);
    CheckBox4 = f.check("CheckBox4", QStringLiteral("Area 4 DIU"), 16, 100, 320, 22);
    CheckBox5 = f.check("CheckBox5", QStringLiteral("Area 5 Giovani"), 16, 124, 320, 22);
    CheckBox6 = f.check("CheckBox6", QStringLiteral("Area 6 Ricerca Fondi"), 16, 148, 320, 22);
    CheckBox7 = f.check("CheckBox7", QStringLiteral("Ordinarie"), 16, 172, 320, 22);
    CheckBox8 = f.check("CheckBox8", QStringLiteral("Emergenza"), 16, 196, 320, 22);
    CheckBox9 = f.check("CheckBox9", QStringLiteral("PC Comunale"), 16, 220, 320, 22);
    CheckBox10 = f.check("CheckBox10", QStringLiteral("No Ambulanza"), 16, 244, 320, 22);
    CheckBox11 = f.check("CheckBox11", QStringLiteral("PC Regionale / Nazionale"), 16, 268, 320, 22);
    CheckBox12 = f.check("CheckBox12", QStringLiteral("Servizio Civile"), 16, 292, 320, 22);

    // ---- Documenti
    f.page(TabDocumenti);
    const QStringList docTypes = {QStringLiteral("Carta d'identità"), QStringLiteral("Patente"), QStringLiteral("Passaporto")};
    // Two identical blocks: kind, number, issuer, issue and expiry dates.
    struct DocBlock {
        QString title;
        int y;
        const char *names[5];
        QComboBox *&kind;
        QLineEdit *&number, *&issuer;
        MaskEdit *&issued, *&expires;
    };
    // The array is const, but its members are references, so assigning d.kind and the other
    // members in the loop stores each widget in the window's own pointer.
    const DocBlock docs[2] = {
        {QStringLiteral("Documento 1"), 16, {"ComboBox5", "Edit11", "Edit18", "MaskEdit3", "MaskEdit4"},
         ComboBox5, Edit11, Edit18, MaskEdit3, MaskEdit4},
        {QStringLiteral("Documento 2"), 80, {"ComboBox6", "Edit12", "Edit19", "MaskEdit5", "MaskEdit6"},
         ComboBox6, Edit12, Edit19, MaskEdit5, MaskEdit6}};
    for (const DocBlock &d : docs) {
        f.label(d.title, 16, d.y, L);
        d.kind = f.combo(d.names[0], 16, d.y + 20, 180, docTypes);
        f.label(QStringLiteral("Numero "), 208, d.y, L);
        d.number = f.edit(d.names[1], 208, d.y + 20, 150);
        f.label(QStringLiteral("Ralasciata da:"), 370, d.y, L);
        d.issuer = f.edit(d.names[2], 370, d.y + 20, 160);
        f.label(QStringLiteral("Del "), 542, d.y, L);
        d.issued = f.date(d.names[3], 542, d.y + 20);
        f.label(QStringLiteral("Scade il"), 654, d.y, L);
        d.expires = f.date(d.names[4], 654, d.y + 20);
    }
    f.label(QStringLiteral("Note Patente"), 16, 148, L);
    Memo2 = f.memo("Memo2", 16, 168, 738, 200);

    // ---- Patenti: the organisation's licence, written by the licence list.
    f.page(TabPatenti);
    f.label(QStringLiteral("Patente VLM numero"), 16, 16, 160);
    Edit20 = f.edit("Edit20", 16, 36, 180);
    f.label(QStringLiteral("Categoria "), 208, 16, L);
    Edit21 = f.edit("Edit21", 208, 36, 100);
    f.label(QStringLiteral("Rilasciata il"), 320, 16, L);
    Edit22 = f.edit("Edit22", 320, 36, 110);
    f.label(QStringLiteral("Scade il"), 442, 16, L);
    Edit23 = f.edit("Edit23", 442, 36, 110);
    // These four boxes are only shown: they are bound for loading, but the save statement has no
    // column for them.
    for (QLineEdit *e : {Edit20, Edit21, Edit22, Edit23}) e->setReadOnly(true);

    // ---- Disponibilità
    CheckListBox1 = new QListWidget(TabDisponibilita);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setGeometry(0, 0, 201, 466);
    on(CheckListBox1, &QListWidget::itemDoubleClicked, this, &TFoVolontario::CheckListBox1DblClick);

    // ---- Abbigliamento: cells edited in place, a new row handed over today, nothing
    // deleted. A day that is no date is refused without a word and the cell keeps its date.
    GridVestiti = new EditGrid(TabAbbigliamento);
    // The clothing grid edits m_vestiti in place; Button1Click later writes each of its rows.
    GridVestiti->setObjectName(QStringLiteral("GridVestiti"));
    GridVestiti->setGeometry(8, 8, 600, 440);
    m_vestiti = GridVestiti->table();
    m_vestiti->addInt(QStringLiteral("ID"))
        .addText(QStringLiteral("CAPO"), 35)
        .addText(QStringLiteral("TAGLIA"), 5)
        .addField(QStringLiteral("DATACONS"), FieldType::DateTime)
        .addField(QStringLiteral("DATARESO"), FieldType::DateTime);
    GridVestiti->setColumns({EditColumn{QStringLiteral("CAPO FORNITO"), QStringLiteral("CAPO"), 175}.withPicks(capi),
                             {QStringLiteral("TAGLIA"), QStringLiteral("TAGLIA"), 64},
                             EditColumn{QStringLiteral("CONSEGNA"), QStringLiteral("DATACONS"), 100}.dateCell(EditColumn::Quiet),
                             EditColumn{QStringLiteral("RESO"), QStringLiteral("DATARESO"), 100}.dateCell(EditColumn::Quiet)});
    GridVestiti->setEditTriggers(GridVestiti->editTriggers() | QAbstractItemView::SelectedClicked);
    GridVestiti->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridVestiti->horizontalHeader()->setStretchLastSection(false);
    // A new row is appended and the cursor moves to its first cell, ready for the item to be
    // picked.
    connect(GridVestiti, &EditGrid::newRowWanted, this, [this] {
        const int r = appendVestito();
        GridVestiti->setCurrentIndex(GridVestiti->model()->index(r, 0));
    });

    // ---- Titoli, Attività, Servizi, Assegnati
    f.page(TabTitoli);
    // The hidden ID and the TIP column are what openTitolo and deleteQualification need from the
    // current row.
    DBGrid1 = f.grid("DBGrid1", {col::text("TIP", 1, 40), col::text("TITOLO", 30, 300), col::date("DATA", 90),
                                 col::text("LUOGO", 30, 132), col::text("NMRATTESTATO", 20, 140).titled(QStringLiteral("NUMERO ")),
                                 col::integer("ID").hidden()},
                     8, 8, 760, 440);
    m_titoliModel = DBGrid1->gridModel();
    m_titoli = DBGrid1->table();
    f.page(TabTitoli);
    Button2 = f.button("Button2", QStringLiteral(" + "), 776, 8, 32, 28);
    Button3 = f.button("Button3", QStringLiteral(" - "), 776, 44, 32, 28);
    on(Button2, &QPushButton::clicked, this, &TFoVolontario::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TFoVolontario::Button3Click);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoVolontario::DBGrid1DblClick);

    f.page(TabAttivita);
    DBGrid2 = f.grid("DBGrid2", {col::text("ATTIVITA", 15, 140), col::text("ATTESTATO", 25, 200), col::date("DATA", 90),
                                 col::text("LUOGO", 40, 124), col::text("RISULTATO", 15, 118)},
                     8, 8, 720, 440);
    m_attivitaModel = DBGrid2->gridModel();
    m_attivita = DBGrid2->table();
    f.page(TabServizi);
    DBGrid3 = f.grid("DBGrid3", {col::dateTime("ENTRATA", 150), col::text("Durata", 0, 90), col::text("TIPO", 0, 120)},
                     8, 8, 420, 440);
    m_serviziModel = DBGrid3->gridModel();
    m_servizi = DBGrid3->table();
    f.page(TabAssegnati);
    DBGrid4 = f.grid("DBGrid4", {col::date("Data", 90), col::text("OrarioPartenza", 5, 110), col::text("Durata", 5, 70),
                                 col::text("Partenza", 30, 230), col::text("Destinazione", 30, 230),
                                 col::text("SiglaMezzo", 20, 150)},
                     8, 8, 900, 440);
    m_assegnatiModel = DBGrid4->gridModel();
    m_assegnati = DBGrid4->table();

    // ---- Altro
    f.page(TabAltro);
    f.label(QStringLiteral("Utente"), 16, 16, L);
    Utente = f.edit("Utente", 16, 36, 180);
    f.label(QStringLiteral("Password"), 208, 16, L);
    Password = f.edit("Password", 208, 36, 180);
    Password->setEchoMode(QLineEdit::Password);
    f.label(QStringLiteral("Stato"), 400, 16, L);
    ComboBox1 = f.combo("ComboBox1", 400, 36, 160,
                        {QStringLiteral("Attivo"), QStringLiteral("Riserva"), QStringLiteral("Sospeso"),
                         QStringLiteral("Dismesso "), QStringLiteral("Trasferito"), QStringLiteral("Deceduto"),
                         QStringLiteral("Dipendente"), QStringLiteral("Malattia")});
    // The level labels are kept in a list so that applyAccess can hide them together with their
    // boxes.
    m_levelLabels << f.label(QStringLiteral("Livello Farmaci"), 16, 72, L);
    Edit10 = f.edit("Edit10", 16, 92, 40);
    m_levelLabels << f.label(QStringLiteral("Livello Autoparco"), 140, 72, L);
    Edit13 = f.edit("Edit13", 140, 92, 40);
    m_levelLabels << f.label(QStringLiteral("Livello Servizi"), 264, 72, L);
    Edit14 = f.edit("Edit14", 264, 92, 40);
    m_levelLabels << f.label(QStringLiteral("Livello Volontari"), 388, 72, L);
    Edit15 = f.edit("Edit15", 388, 92, 40);
    m_levelLabels << f.label(QStringLiteral("Livello Formatore"), 512, 72, L);
    Edit16 = f.edit("Edit16", 512, 92, 40);
    m_levelLabels << f.label(QStringLiteral("Livello Donatori"), 636, 72, L);
    Edit17 = f.edit("Edit17", 636, 92, 40);
    f.label(QStringLiteral("Utente LifeMobile"), 16, 128, 160);
    Edit24 = f.edit("Edit24", 16, 148, 180);
    f.label(QStringLiteral("Password LifeMobile"), 208, 128, 160);
    Edit25 = f.edit("Edit25", 208, 148, 180);
    f.label(QStringLiteral("Note Pubbliche"), 16, 184, L);
    Memo1 = f.memo("Memo1", 16, 204, 364, 250);
    f.label(QStringLiteral("Note Interne "), 392, 184, L);
    Memo3 = f.memo("Memo3", 392, 204, 364, 250);

    // The save button sits on the window, outside the tabs, so it is reachable from every tab.
    Button1 = Form(this).button("Button1", QStringLiteral("Salva"), 852, 516, 120, 34);
    on(Button1, &QPushButton::clicked, this, &TFoVolontario::Button1Click);

    // The person's columns, the parameters of its save and the boxes that show them. The
    // organisation's licence is only shown; the document dates, the weight and the height
    // are read and bound by hand below (a placeholder date, a number kept as text).
    auto text = [this](const char *col, const char *param, QWidget *w) {
        // Each call links a column name, a save parameter and the box that shows it.
        m_fields.text(QString::fromLatin1(col), QString::fromLatin1(param), w);
    };
    text("stato", "STA", ComboBox1);
    text("Nome", "NOM", Nome);
    text("Cellulare", "CEL", Edit6);
    text("Cellulare2", "CE1", Edit7);
    text("Telefono", "TLF", Edit4);
    text("Indirizzo", "IND", Indirizzo);
    text("CAP", "CPA", Edit1);
    text("Citta", "CIT", Edit2);
    text("Provincia", "PRV", ComboBox3);
    text("Mail", "MAI", Edit5);
    text("Sesso", "SES", ComboBox2);
    text("Luogodinascita", "LDN", Edit3);
    // The date of birth is kept as the text typed; a box left empty stores no text.
    m_fields.masked(QStringLiteral("Datadinascita"), QStringLiteral("DTN"), MaskEdit1);
    text("Titolodistudio", "TDS", Edit8);
    text("Professione", "PRF", Edit9);
    m_fields.masked(QStringLiteral("Codicefiscale"), QStringLiteral("CDF"), MaskEdit2);
    text("Utente", "UTE", Utente);
    // The password is not in the table: its box never shows what is stored (a hash), and
    // the save binds it by hand below.
    text("LivelloA1", "LA1", ComboBox4);
    // Preferences: "SI" when ticked, the empty text otherwise.
    const std::pair<const char *, const char *> prefs[12] = {
        {"Area1", "AR1"},     {"Area2", "AR2"},     {"Area3", "AR3"},       {"Area4", "AR4"},
        {"Area5", "AR5"},     {"Area6", "AR6"},     {"Ordinarie", "ORD"},   {"Emergenza", "EME"},
        {"Opem", "OPM"},      {"NoAmbulanza", "NOA"}, {"OpemN", "OPN"},     {"SerCivile", "CVL"}};
    // preferences() and prefs are in the same order, so each box meets its own column: "PC
    // Comunale" goes to Opem, "No Ambulanza" to NoAmbulanza and "PC Regionale / Nazionale" to
    // OpemN.
    const QList<QCheckBox *> boxes = preferences();
    for (int i = 0; i < 12; ++i)
        m_fields.flag(QString::fromLatin1(prefs[i].first), QString::fromLatin1(prefs[i].second), boxes[i]);
    const std::pair<const char *, const char *> lv[6] = {{"LivelloF", "LVF"}, {"LivelloM", "LVM"}, {"LivelloS", "LVS"},
                                                         {"LivelloV", "LVV"}, {"LivelloA", "LVA"}, {"LivelloP", "LVP"}};
    // levels() and lv are in the same order: Farmaci to LivelloF, Autoparco to LivelloM, Servizi
    // to LivelloS, Volontari to LivelloV, Formatore to LivelloA and Donatori to LivelloP.
    const QList<QLineEdit *> lvBoxes = levels();
    for (int i = 0; i < 6; ++i)
        m_fields.trimmed(QString::fromLatin1(lv[i].first), QString::fromLatin1(lv[i].second), lvBoxes[i]);
    text("TipoDoc", "TDC", ComboBox5);
    text("Documento", "DOC", Edit11);
    text("EnteDoc", "EDC", Edit18);
    text("TipoDoc2", "TD2", ComboBox6);
    text("Documento2", "DO2", Edit12);
    text("EnteDoc2", "ED2", Edit19);
    // No parameter here: the weight and the height are bound as PSO and ALZ in Button1Click
    // through numberText.
    text("Peso", "", MaskEdit7);
    text("Altezza", "", MaskEdit8);
    text("NOTE", "NTE", Memo1);
    text("NOTEP", "NTP", Memo2);
    text("MOBILE_UTN", "MUT", Edit24);
    text("MOBILE_PAS", "MPA", Edit25);
    text("Mail2", "ML2", Edit26);
    text("TUTOR", "TUR", ComboBox8);
    text("NOTEI", "NTI", Memo3);
    text("TIPO", "TIP", ComboBox9);
    // No parameter here either: these four licence columns are loaded for display and never
    // written by this window.
    text("PATVLMN", "", Edit20);
    text("PATVLM", "", Edit21);
    text("ESAMEPATVLM", "", Edit22);
    text("SCADPATVLM", "", Edit23);
    // An empty document date is stored as a placeholder day, and read back as an empty box.
    for (const auto &[col, param, box] : {std::tuple{"DataDoc", "DDC", MaskEdit3}, std::tuple{"ScadDoc", "SDC", MaskEdit4},
                                          std::tuple{"DataDoc2", "DD2", MaskEdit5}, std::tuple{"ScadDoc2", "SD2", MaskEdit6}})
        m_fields.placeholderDate(QString::fromLatin1(col), QString::fromLatin1(param), box, QStringLiteral("1000/01/01"));

    // Changes the user makes (a pick or typing); texts set by the program do not count.
    for (QComboBox *c : {ComboBox4, ComboBox9}) {
        // Both the role box and the Tipologia box are connected to ComboBox4Change, so a change of
        // Tipologia also sets m_roleChanged and clears the tutor.
        on(c, &QComboBox::activated, this, &TFoVolontario::ComboBox4Change);
        on(c->lineEdit(), &QLineEdit::textEdited, this, &TFoVolontario::ComboBox4Change);
    }
    // Only a change made by the user sets m_stateChanged, which Button1Click uses to write the
    // state change to the log.
    on(ComboBox1, &QComboBox::activated, this, &TFoVolontario::ComboBox1Change);
    on(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, &TFoVolontario::ComboBox1Change);

    // The starting tab is set before the signal is connected, so setting it runs no tab handler;
    // load runs it.
    PageControl1->setCurrentWidget(TabInformazioni);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { tabChanged(i); });
}

TFoVolontario::~TFoVolontario() = default;

GridTable *TFoVolontario::vestiti() const { return m_vestiti; }

int TFoVolontario::appendVestito()
{
    EditGridModel *m = GridVestiti->editModel();
    const int r = m->appendRow();
    // ID 0 marks the row as new, so Button1Click inserts it and stores the key it gets.
    m_vestiti->set(r, QStringLiteral("ID"), 0);
    // The handed-over date defaults to today at midnight.
    m_vestiti->set(r, QStringLiteral("DATACONS"), QDate::currentDate().startOfDay());
    // The values were written straight into the table, so the view is told that the whole row
    // changed.
    Q_EMIT m->dataChanged(m->index(r, 0), m->index(r, m->columnCount() - 1));
    return r;
}

QList<QCheckBox *> TFoVolontario::preferences() const
{
    return {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6,
            CheckBox7, CheckBox8, CheckBox9, CheckBox10, CheckBox11, CheckBox12};
}

QList<QLineEdit *> TFoVolontario::levels() const { return {Edit10, Edit13, Edit14, Edit15, Edit16, Edit17}; }

// Reads the slot key that starts a line of the availability list. Example: "12 Lunedi mattina"
// gives 12, a line without a blank is read whole, and a line that is no number gives 0, which both
// callers skip.
qint64 TFoVolontario::slotKey(const QString &item)
{
    const int blank = item.indexOf(QLatin1Char(' '));
    return strToIntDef((blank < 0 ? item : item.left(blank)).trimmed(), 0);
}

// Example: "Alfa Beta" gives "AlfaB" (the first word and the first letter after the first blank),
// one word "Alfa" gives "A", and an empty name gives the empty text.
QString TFoVolontario::defaultLogin(const QString &nome)
{
    const int blank = nome.indexOf(QLatin1Char(' '));
    if (blank < 0) return nome.left(1);
    return nome.left(blank) + nome.mid(blank + 1, 1);
}

void TFoVolontario::load()
{
    // The current tab is shown again (the Informazioni tab runs its own handler first
    // when the window opens), then the record is read afresh.
    guard([this] { tabChanged(PageControl1->currentIndex()); });
    // Read after the tab handler so that the boxes and the saved state reflect the stored person.
    FormActivate();
}

void TFoVolontario::tabChanged(int index)
{
    QWidget *w = PageControl1->widget(index);
    // Leaving the services tab closes the shared connection through TabServiziHide.
    if (m_shownTab == TabServizi && w != TabServizi) guard([this] { TabServiziHide(); });
    // The tab now shown is remembered, so the next change can tell whether the services tab is
    // being left.
    m_shownTab = w;
    // Each tab with contents reloads them whenever it is shown. Tabs not listed here (personal
    // data, documents, licence, Altro) take their values from FormActivate.
    if (w == TabTitoli) guard([this] { TabTitoliShow(); });
    else if (w == TabAttivita) guard([this] { TabAttivitaShow(); });
    else if (w == TabServizi) guard([this] { TabServiziShow(); });
    else if (w == TabAssegnati) guard([this] { TabAssegnatiShow(); });
    else if (w == TabInformazioni) guard([this] { TabInformazioniShow(); });
    else if (w == TabAbbigliamento) guard([this] { TabAbbigliamentoShow(); });
    else if (w == TabDisponibilita) guard([this] { TabDisponibilitaShow(); });
}

void TFoVolontario::FormActivate()
{
    // The change flags are reset, so only changes made after this load are written to the log.
    m_roleChanged = false;
    m_stateChanged = false;
    // A new person shows key 0 until the first save stores its key.
    Codice->setText(QString::number(m_id));

    ConnectionScope scope(kDB);
    Query TbS(kDB);
    TbS.add(QStringLiteral("select * from volontari where ID=:CDD"));
    TbS.bindInt(QStringLiteral("CDD"), m_id);
    TbS.open();
    const bool found = !TbS.isEmpty();
    // Without a stored row (a new person, key 0) every bound box is emptied.
    if (found) m_fields.load(TbS);
    else m_fields.clear();
    // Empty weight and height boxes show 0, the value the save would store for them.
    if (MaskEdit7->text().trimmed().isEmpty()) MaskEdit7->setText(QStringLiteral("0"));
    if (MaskEdit8->text().trimmed().isEmpty()) MaskEdit8->setText(QStringLiteral("0"));
    // The stored value is a hash and is never shown; an empty box keeps it at the next save.
    Password->clear();  // empty: the stored password stays unless a new one is typed
    TbS.close();

    // Access is applied after loading, so the boxes are enabled or disabled with their stored
    // values already in place.
    applyAccess();
    // The boxes show the stored person again; clothing or ticks changed meanwhile are still
    // unsaved.
    if (!GridVestiti->editModel()->isModified() && extraState().isEmpty()) markSaved();
}

void TFoVolontario::applyAccess()
{
    const int d = m_livello;
    // Example with level 5: the history and Altro tabs are visible and the personal boxes are
    // enabled, while the preferences stay disabled and the levels and the state are left to level
    // 9.
    for (QWidget *t : {TabTitoli, TabAttivita, TabServizi, TabAssegnati, TabAltro})
        PageControl1->setTabVisible(PageControl1->indexOf(t), d >= 3);

    // The personal boxes can be edited from level 5 up.
    for (QWidget *w : std::initializer_list<QWidget *>{Nome, Indirizzo, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7,
                                                       Edit8, Edit9, MaskEdit1, MaskEdit2, ComboBox2})
        w->setEnabled(d >= 5);

    for (QCheckBox *c : preferences()) c->setEnabled(d >= 8);

    for (QLineEdit *e : levels()) e->setVisible(d == 9);
    for (QWidget *l : std::as_const(m_levelLabels)) l->setVisible(d == 9);
    // Only level 9 can change the person's state and see the access levels.
    ComboBox1->setEnabled(d == 9);
}

void TFoVolontario::updateTutor()
{
    // The tutor label, its box and the mail button follow the role text currently in the box.
    const bool trainee = isTraineeship(ComboBox4->currentText());
    LabelTutor->setVisible(trainee);
    ComboBox8->setVisible(trainee);
    BtnMail->setVisible(trainee);
}

void TFoVolontario::ComboBox4Change()
{
    // The role counts as changed for the log at the next save.
    m_roleChanged = true;
    // A new role starts without a tutor; one is chosen again for a new traineeship.
    ComboBox8->setEditText(QString());
    // The tutor widgets are shown or hidden for the new role.
    updateTutor();
}

void TFoVolontario::BtnMailClick()
{
    const QString mail = Edit5->text();
    // Without the person's mail nothing is sent.
    if (mail.isEmpty()) return;

    const QString tutor = ComboBox8->currentText();
    QString dest = mail;
    QString telefono;
    {
        Query q(kDB);
        // The tutor is looked up by name. When found, the tutor's mail is added as a second
        // address separated by ';', and the tutor's mobile goes into the text; otherwise only the
        // person is written to, with an empty phone.
        q.add(QStringLiteral("select Mail,Cellulare from volontari where Nome=:NOM"));
        q.bindText(QStringLiteral("NOM"), tutor.trimmed());
        q.open();
        if (!q.isEmpty()) {
            dest = mail + QLatin1Char(';') + q.str(QStringLiteral("Mail"));
            telefono = q.str(QStringLiteral("Cellulare"));
        }
        q.close();
    }
    // The connection is closed before the settings are read and the mail is sent.
    vlm::disconnect(kDB);

    // The branch's own contacts are settings, so they change without a new program.
    const QString feriali = LeggiDato(QStringLiteral("TUTOR_TELEFONO_FERIALI"));
    // Each setting fills a named place in the text below; an empty setting leaves its place empty.
    const QString referente1 = LeggiDato(QStringLiteral("TUTOR_REFERENTE_FERIALI_1"));
    const QString referente2 = LeggiDato(QStringLiteral("TUTOR_REFERENTE_FERIALI_2"));
    const QString festivi = LeggiDato(QStringLiteral("TUTOR_REFERENTE_FESTIVI"));
    const QString telFestivi = LeggiDato(QStringLiteral("TUTOR_TELEFONO_FESTIVI"));
    const QString incaricato = LeggiDato(QStringLiteral("TUTOR_INCARICATO"));
    const QString telIncaricato = LeggiDato(QStringLiteral("TUTOR_TELEFONO_INCARICATO"));

    const QStringList corpo = {
        QStringLiteral("Caro ") + Nome->text() + QStringLiteral(","),
        QStringLiteral("Con la presente sono a comunicarti che da Oggi puoi iniziare a fare il Tirocinio."),
        QStringLiteral("La fase di tirocinio e' molto importante e ti permetterà di prendere confidenza con i mezzi"),
        QStringLiteral("e con i presidi che hai conosciuto durante il corso."),
        QStringLiteral("Durante tutto il periodo del tirocinio avrai a disposizione un tutor al quale potrai rivolgerti "
                       "per ogni problema"),
        QStringLiteral("o richiesta."),
        QStringLiteral("Il Tutor a te assegnato e' ") + tutor + QStringLiteral(" che potrai contattare al numero ") +
            telefono + QStringLiteral(" ."),
        QStringLiteral("Ti ricordo che in base alle tue disponibilita' potrai svolgere servizio nei giorni dal lunedi' "
                       "al venerdi o nel fine settimana."),
        QStringLiteral("Per comunicare le tue disponibilita ad essere chiamato nei giorni infrasettimanali sei pregato di"),
        QStringLiteral("chiamare il numero ") + feriali +
            QStringLiteral(" dalle 8:00 alle 20:00 dei giorni infrasettimanali e chiedere di ") + referente1 +
            QStringLiteral(" o ") + referente2,
        QStringLiteral("Per comunicare le tue disponibilita' ad essere chiamato nel fine settimana sei pregato di "
                       "chiamare il referente "),
        festivi + QStringLiteral(" al Numero ") + telFestivi,
        QStringLiteral("Si ricorda inoltre che per lo svolgimento dei servizi e' obbligatorio indossare la divisa, se "
                       "non l'hai ancora "),
        QStringLiteral("ricevuta sara' cura del Presidente contattarti il prima possibile per concordare la consegna."),
        QStringLiteral("La divisa e' personale e potrai indossarla per tutto il tempo che rimani in Velmora, "),
        QStringLiteral("nel caso non svolgessi più servizio dovrai riconsegnarla."),
        QStringLiteral("Ti auguro di trovarti bene nel nostro gruppo e di rimanere con noi il piu' a lungo possibile "),
        QStringLiteral(" "),
        QStringLiteral("L'incaricato"),
        incaricato,
        QStringLiteral("Tel. ") + telIncaricato,
    };
    // The text is also put into the hidden Corpo box.
    Corpo->setPlainText(corpo.join(QLatin1Char('\n')));

    // The same lines go to InviaMail with the subject "Assegnazione Tutor".
    InviaMail(dest, QStringLiteral("Assegnazione Tutor"), corpo, QString());
    // The day the mail was sent is stored as a setting.
    ScriviDato(QStringLiteral("INVIOTUTOR"), dateToStr(QDate::currentDate()));
}

void TFoVolontario::ComboBox1Change() { m_stateChanged = true; }

void TFoVolontario::TabInformazioniShow()
{
    // The possible tutors: the active volunteers and the employees.
    ConnectionScope scope(kDB);
    // The list of possible tutors is read again each time the tab is shown.
    Query q(kDB);
    q.add(QStringLiteral("select Nome from volontari where stato='Attivo' or stato='Dipendente' Order by Nome"));
    q.open();
    // The first item is empty, so "no tutor" can be chosen.
    QStringList names{QString()};
    for (; !q.eof(); q.next()) names << q.str(QStringLiteral("Nome"));
    q.close();
    // The box's text is saved before the items are replaced and put back afterwards, so the stored
    // tutor survives the refill even when that name is no longer in the list.
    const QString text = ComboBox8->currentText();
    ComboBox8->clear();
    ComboBox8->addItems(names);
    ComboBox8->setEditText(text);
    // Only the label and the box are shown here; the mail button is shown by updateTutor.
    if (isTraineeship(ComboBox4->currentText())) {
        LabelTutor->setVisible(true);
        ComboBox8->setVisible(true);
    }
}

void TFoVolontario::TabAbbigliamentoShow()
{
    // The rows are replaced by the stored ones, newest hand-over first; unsaved rows are dropped.
    m_vestiti->clear();
    ConnectionScope scope(kDB);
    Query q(kDB);
    q.add(QStringLiteral("select * from Vestiti where IDV=:IDV ORDER BY DATACONS DESC"));
    q.bindInt(QStringLiteral("IDV"), m_id);
    q.open();
    m_vestiti->fillFrom(q);
    q.close();
    GridVestiti->editModel()->refresh();
    // The model counts as unmodified after loading, so FormActivate can mark the window saved.
    GridVestiti->editModel()->markClean();  // what is shown now is what is stored
}

void TFoVolontario::TabDisponibilitaShow()
{
    ConnectionScope scope(kDB);
    CheckListBox1->clear();
    Query q(kDB);
    // Each line is "ID DESCRIZ" of an active slot, which is the shape slotKey reads.
    q.add(QStringLiteral("select CONCAT(ID,' ',DESCRIZ) TXT from OrariTurni where Attivo != 'N' ORDER BY GIORNO,TIPO,ORAI"));
    q.open();
    for (; !q.eof(); q.next()) {
        auto *item = new QListWidgetItem(q.str(QStringLiteral("TXT")), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    q.close();

    // One statement serves all slots, bound again for each one; a slot is ticked when the person
    // has a row for it.
    Query d(kDB);
    d.add(QStringLiteral("SELECT ID from disponibilita where IDV=:IDV AND IDT=:IDT"));
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem *item = CheckListBox1->item(i);
        const qint64 key = slotKey(item->text());
        if (key <= 0) continue;
        d.bindInt(QStringLiteral("IDV"), m_id).bindInt(QStringLiteral("IDT"), key);
        d.open();
        item->setCheckState(d.isEmpty() ? Qt::Unchecked : Qt::Checked);
        d.close();
    }
    // The ticks as loaded are kept, so extraState can tell an unsaved change.
    m_slotsShown = slotTicks();
}

QString TFoVolontario::slotTicks() const
{
    QString t;
    // Example: three slots with only the second ticked give "010".
    for (int i = 0; i < CheckListBox1->count(); ++i)
        t += CheckListBox1->item(i)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    return t;
}

QString TFoVolontario::extraState() const
{
    const QString t = slotTicks();
    // Empty when the ticks match those last loaded or saved, otherwise the current ticks;
    // FormActivate marks the window saved only when this is empty.
    return t == m_slotsShown ? QString() : t;
}

// A history tab: the rows of `q` (its parameters bound) into the tab's grid. Emptied also
// when nothing is returned, so that a row removed meanwhile does not stay; a new person has
// no history (0 also marks an empty crew place), and nothing is asked for it.
void TFoVolontario::showHistory(GridModel *model, Query &q, const QList<QPair<QString, QString>> &columnToField)
{
    // Without a key the grid is emptied and no query runs.
    if (m_id <= 0) {
        model->table()->clear();
        model->refresh();
        return;
    }
    // With a key, readFrom fills the grid from q and maps each query column to its grid field.
    model->readFrom(q, columnToField);
}

void TFoVolontario::TabTitoliShow()
{
    Query q(kDB);
    // Titolic also lists qualifications that are not rows of Titoli; the TIP column tells them
    // apart, which deleteQualification relies on.
    q.add(QStringLiteral("select * from Titolic where idvolontario=:IDV order by dataesame desc"));
    q.bindInt(QStringLiteral("IDV"), m_id);
    showHistory(m_titoliModel, q, {{QStringLiteral("DESCRIZIONE"), QStringLiteral("TITOLO")},
                           {QStringLiteral("DATAESAME"), QStringLiteral("DATA")},
                           {QStringLiteral("LUOGO"), QStringLiteral("LUOGO")},
                           {QStringLiteral("TIP"), QStringLiteral("TIP")},
                           {QStringLiteral("NMRATTESTATO"), QStringLiteral("NMRATTESTATO")},
                           {QStringLiteral("ID"), QStringLiteral("ID")}});
}

void TFoVolontario::TabAttivitaShow()
{
    ConnectionScope scope(kDB);
    Query q(kDB);
    // Each activity name comes from list C and each certificate type from list I; the left joins
    // keep a participation even when its meeting or list entry is missing.
    q.add(QStringLiteral(
        "select EL2.DESCRIZIONE ATTIV, incontri.DATA DATA,EL1.descrizione TIPOS,incontri.LUOGO LUOGO,Partecipanti.RISULTATO "
        "from Partecipanti  left join incontri on incontri.ID=Partecipanti.IDINCONTRI  left join Attivita on "
        "Attivita.ID=incontri.IDATTIVITA  left join Elenchi EL1 on EL1.CODICE=incontri.TIPO and EL1.TIPO='I' left join "
        "Elenchi EL2 ON EL2.CODICE=Attivita.CODICE and EL2.TIPO='C' where IDVOLONTARIO=:IDV order by DATA DESC"));
    q.bindInt(QStringLiteral("IDV"), m_id);
    showHistory(m_attivitaModel, q, {{QStringLiteral("ATTIV"), QStringLiteral("ATTIVITA")},
                             {QStringLiteral("TIPOS"), QStringLiteral("ATTESTATO")},
                             {QStringLiteral("DATA"), QStringLiteral("DATA")},
                             {QStringLiteral("LUOGO"), QStringLiteral("LUOGO")},
                             {QStringLiteral("RISULTATO"), QStringLiteral("RISULTATO")}});
}

void TFoVolontario::TabServiziShow()
{
    // Start and duration are computed with ADDTIME/TIMEDIFF: adding or subtracting TIME
    // values with + and - works on their digits as numbers (10:15 - 08:30 is no time at
    // all). A shift that ends past midnight lasts until the end time of the next day.
    Query q(kDB);
    // Clock records, services in any crew place and scheduled shifts are joined by union and
    // sorted newest first. Shift example: ORAI 22:00 and ORAF 06:00 give 06:00 plus 24:00, that is
    // 30:00, minus 22:00, so a duration of 08:00.
    q.add(QStringLiteral(
        "select entrata,tipo,tempo Durata from cartellini where codice =:COD  union select "
        "cast(ADDTIME(dataservizio,cast(orariopartenza as time)) as datetime) entrata,CONCAT('PR ',LTRIM(CAST(ID AS CHAR))) "
        "tipo,cast(Durata as TIME) from servizi where idAutista=:COD or idVolontario1=:COD or IdVolontario2=:COD or "
        "IdVolontario3=:COD union select CAST(ADDTIME(CAST(Data AS DATETIME),CAST(ORAI AS TIME)) AS DATETIME) entrata,mezzo "
        "tipo,cast(TIMEDIFF(ADDTIME(cast(oraf as time),IF(cast(oraf as time)<cast(orai as time),'24:00:00','00:00:00')),"
        "cast(orai as time)) as time) Durata from Turni where IDV=:COD order by entrata desc "));
    // The one parameter :COD stands in every place that matches the person.
    q.bindInt(QStringLiteral("COD"), m_id);
    showHistory(m_serviziModel, q, {{QStringLiteral("entrata"), QStringLiteral("ENTRATA")},
                            {QStringLiteral("tipo"), QStringLiteral("TIPO")},
                            {QStringLiteral("Durata"), QStringLiteral("Durata")}});
}

// Called by tabChanged when the services tab is left.
void TFoVolontario::TabServiziHide() { vlm::disconnect(kDB); }

void TFoVolontario::TabAssegnatiShow()
{
    Query q(kDB);
    // Only services from today onward, in date order.
    q.add(QStringLiteral("Select * from servizic where (idVolontario1=:COD or IdAutista=:COD or IdVolontario2=:COD or "
                         "IdVolontario3=:COD) and dataservizio >= current_date order by dataservizio"));
    q.bindInt(QStringLiteral("COD"), m_id);
    showHistory(m_assegnatiModel, q, {{QStringLiteral("dataservizio"), QStringLiteral("Data")},
                              {QStringLiteral("orariopartenza"), QStringLiteral("OrarioPartenza")},
                              {QStringLiteral("Durata"), QStringLiteral("Durata")},
                              {QStringLiteral("luogoprelievo"), QStringLiteral("Partenza")},
                              {QStringLiteral("destinazionepz"), QStringLiteral("Destinazione")},
                              {QStringLiteral("siglamezzo"), QStringLiteral("SiglaMezzo")}});
}

void TFoVolontario::openTitolo(qint64 idTitolo)
{
    // A person not saved yet has no key: a qualification written now would belong to nobody.
    if (m_id <= 0) {
        // A new person is told to save first, and no dialog opens.
        showMessage(QStringLiteral("Salvare il volontario prima di inserire i titoli"));
        return;
    }
    // The record stays open underneath (hiding a modal window would end it); what its
    // showing again does is done here: the assigned list, the current tab, the record.
    TFoTitoli::openFor(this, m_id, idTitolo);
    // The assigned list, the current tab and the record are read again in this order after the
    // dialog closes.
    TabAssegnatiShow();
    guard([this] { tabChanged(PageControl1->currentIndex()); });
    FormActivate();
}

// Key 0 opens the dialog for a new qualification.
void TFoVolontario::Button2Click() { openTitolo(0); }

void TFoVolontario::DBGrid1DblClick()
{
    const int r = DBGrid1->currentRow();
    if (r < 0) return;
    // The key of the double-clicked row opens that qualification.
    openTitolo(m_titoli->integer(r, QStringLiteral("ID")));
}

void TFoVolontario::Button3Click()
{
    const int r = DBGrid1->currentRow();
    if (r < 0) return;
    // Only a row of kind "T" is deleted; for a row of another kind nothing happens.
    TFoTitoli::deleteQualification(m_titoli->text(r, QStringLiteral("TIP")), m_titoli->integer(r, QStringLiteral("ID")));
}

void TFoVolontario::CheckListBox1DblClick()
{
    {
        // The availability dialog is destroyed as soon as it closes, before the record is read
        // again.
        std::unique_ptr<TFoDispo> f(new TFoDispo(this));
        f->setVolontario(m_id);
        f->setId(0);
        // Key 0 opens the dialog for a new entry.
        showModal(f.get());
    }
    // Active again: the record is read afresh.
    FormActivate();
}

void TFoVolontario::Button1Click()
{
    // 1. Defaults, written into the boxes before anything is stored.
    if (Utente->text().isEmpty()) Utente->setText(defaultLogin(Nome->text()));
    // An empty state becomes "Attivo", and any empty access level becomes "4", before the values
    // are bound.
    if (ComboBox1->currentText().isEmpty()) ComboBox1->setEditText(QStringLiteral("Attivo"));
    // No default password: a person saved without one has none and logs in only silently.
    for (QLineEdit *e : levels())
        if (e->text().isEmpty()) e->setText(QStringLiteral("4"));

    // 2-3. The person's statement; every value is converted before any is bound, so that a
    // date that is no date stops the save before anything is written.
    Query SQL1(kDB);
    // A key below 1 means a person not stored yet, so the statement is an insert; otherwise it is
    // an update of row :CDD.
    if (m_id < 1) {
        SQL1.add(QStringLiteral(
            "Insert into volontari(stato,Nome,Cellulare,Cellulare2,Telefono,Indirizzo,CAP,Citta,Provincia,Mail,Sesso,"
            "Luogodinascita,Datadinascita,Titolodistudio,Professione,Codicefiscale,Utente,Password,LivelloA1,Area1,Area2,"
            "Area3,Area4,Area5,Area6,Ordinarie,Emergenza,Opem,LivelloF,LivelloM,LivelloS,LivelloV,LivelloA,LivelloP,"
            "TipoDoc,Documento,EnteDoc,DataDoc,ScadDoc,TipoDoc2,Documento2,EnteDoc2,DataDoc2,ScadDoc2,Peso,Altezza,Note,"
            "NOTEP,MOBILE_UTN,MOBILE_PAS,Mail2,TUTOR,NoAmbulanza,OpemN,SerCivile,NoteI,TIPO) "
            "values(:STA,:NOM,:CEL,:CE1,:TLF,:IND,:CPA,:CIT,:PRV,:MAI,:SES,:LDN,:DTN,:TDS,:PRF,:CDF,:UTE,:PSS,:LA1,:AR1,"
            ":AR2,:AR3,:AR4,:AR5,:AR6,:ORD,:EME,:OPM,:LVF,:LVM,:LVS,:LVV,:LVA,:LVP,:TDC,:DOC,:EDC,:DDC,:SDC,:TD2,:DO2,"
            ":ED2,:DD2,:SD2,:PSO,:ALZ,:NTE,:NTP,:MUT,:MPA,:ML2,:TUR,:NOA,:OPN,:CVL,:NTI,:TIP)"));
    } else {
        SQL1.add(QStringLiteral(
            "Update volontari set stato=:STA,Nome=:NOM,Cellulare=:CEL,Cellulare2=:CE1,Telefono=:TLF,Indirizzo=:IND,"
            "CAP=:CPA,Citta=:CIT,Provincia=:PRV,Mail=:MAI,Sesso=:SES,Luogodinascita=:LDN,Datadinascita=:DTN,"
            "Titolodistudio=:TDS,Professione=:PRF,Codicefiscale=:CDF,Utente=:UTE,Password=COALESCE(:PSS,Password),LivelloA1=:LA1, "
            "Area1=:AR1,Area2=:AR2,Area3=:AR3,Area4=:AR4,Area5=:AR5,Area6=:AR6,Ordinarie=:ORD,Emergenza=:EME,Opem=:OPM, "
            "LivelloF=:LVF,LivelloM=:LVM,LivelloS=:LVS,LivelloV=:LVV,LivelloA=:LVA,LivelloP=:LVP,TipoDoc=:TDC,"
            "Documento=:DOC, EnteDoc=:EDC,Datadoc=:DDC,ScadDoc=:SDC,TipoDoc2=:TD2,Documento2=:DO2,EnteDoc2=:ED2,"
            "DataDoc2=:DD2,ScadDoc2=:SD2, Peso=:PSO,Altezza=:ALZ,Note=:NTE,NOTEP=:NTP,MOBILE_UTN=:MUT,MOBILE_PAS=:MPA,"
            "Mail2=:ML2,TUTOR=:TUR,NoAmbulanza=:NOA,OpemN=:OPN,SerCivile=:CVL,NoteI=:NTI,TIPO=:TIP where ID=:CDD"));
        // The key is bound as its decimal text.
        SQL1.bindText(QStringLiteral("CDD"), QString::number(m_id));
    }
    // Every bound box goes into the statement; the weight, the height and the password follow by
    // hand.
    m_fields.bind(SQL1);
    SQL1.bindText(QStringLiteral("PSO"), numberText(MaskEdit7));
    SQL1.bindText(QStringLiteral("ALZ"), numberText(MaskEdit8));
    // The password: a typed one is stored as its hash (blanks around it are dropped, as the
    // login drops them); an empty box keeps the stored one, and a new person has none.
    const QString typedPassword = Password->text().trimmed();
    // Update: a NULL :PSS makes COALESCE keep the stored password. Insert: the empty text is
    // stored. A typed password is always stored as its hash.
    if (!typedPassword.isEmpty()) SQL1.bindText(QStringLiteral("PSS"), password::hash(typedPassword));
    else if (m_id < 1) SQL1.bindText(QStringLiteral("PSS"), QString());
    else SQL1.bindNull(QStringLiteral("PSS"));

    // 4-8. The person, its clothing and its availability in one transaction on the shared
    // connection; a new person's key is read on the same connection before the commit, so
    // that the window never holds a stored person under the key 0. On any error nothing
    // stays written, the connection is closed, and the error goes on to the error box: the
    // window stays open with the values typed and its keys unchanged, and nothing counts
    // as saved.
    const bool nuovo = m_id < 1;
    // For a new person, id takes the new key below, and the clothing and availability rows are
    // written under it.
    qint64 id = m_id;
    // Rows keyed in this save are listed, so a rollback can set them back to 0.
    QList<int> keyed;  // clothing rows that took a key in this save
    Transaction t(kDB);
    // Rolled back: the rows keyed in this save are new rows again.
    t.onRollback([&] {
        // Without this, a row keyed in a rolled-back save would be updated next time under a key
        // that was never stored.
        for (int r : keyed) m_vestiti->set(r, QStringLiteral("ID"), 0);
    });
    // The new person's key is read on the same connection inside the transaction.
    if (nuovo) id = insertWithKey(SQL1);
    else SQL1.exec();

    // 6. Clothing: each row written; a new row takes its key, so that a further save
    // updates it instead of adding it again.
    for (int r = 0; r < m_vestiti->rowCount(); ++r) {
        Query v(kDB);
        // ID 0 marks a row not stored yet.
        const qint64 idRow = m_vestiti->integer(r, QStringLiteral("ID"));
        if (idRow != 0) {
            v.add(QStringLiteral("UPDATE Vestiti SET CAPO=:CPO,TAGLIA=:TGL,DATACONS=:DTC,DATARESO=:DTR WHERE ID=:IDA"));
            v.bindInt(QStringLiteral("IDA"), idRow);
        } else {
            v.add(QStringLiteral("INSERT INTO Vestiti(IDV,CAPO,TAGLIA,DATACONS,DATARESO) VALUES(:IDV,:CPO,:TGL,:DTC,:DTR)"));
            // A new row is tied to the person by id, which is the new key for a new person.
            v.bindInt(QStringLiteral("IDV"), id);
        }
        v.bindText(QStringLiteral("CPO"), m_vestiti->text(r, QStringLiteral("CAPO")));
        v.bindText(QStringLiteral("TGL"), m_vestiti->text(r, QStringLiteral("TAGLIA")));
        for (const auto &[param, field] : {std::pair{"DTC", "DATACONS"}, std::pair{"DTR", "DATARESO"}}) {
            const QDateTime dt = m_vestiti->value(r, QString::fromLatin1(field)).toDateTime();
            // A cell without a valid date is stored as NULL.
            if (dt.isValid()) v.bindDateTime(QString::fromLatin1(param), dt);
            else v.bindNull(QString::fromLatin1(param));
        }
        if (idRow == 0) {
            // The new key goes back into the table, so the next save updates this row.
            m_vestiti->set(r, QStringLiteral("ID"), insertWithKey(v));
            keyed << r;
        } else {
            v.exec();
        }
    }

    // 7. Availability: one row per ticked slot, none for the others.
    Query s(kDB), w(kDB), del(kDB);
    // The three statements are prepared once and bound again for each slot.
    s.add(QStringLiteral("SELECT ID FROM disponibilita where IDV=:IDV AND IDT=:IDT"));
    w.add(QStringLiteral("INSERT INTO disponibilita(IDV,IDT) VALUES(:IDV,:IDT)"));
    del.add(QStringLiteral("DELETE FROM disponibilita where IDV=:IDV AND IDT=:IDT"));
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem *item = CheckListBox1->item(i);
        const qint64 key = slotKey(item->text());
        // Lines without a readable key are skipped.
        if (key <= 0) continue;
        // A ticked slot is inserted only when its row is missing, so saving twice adds no
        // duplicate. An unticked slot is deleted, which does nothing when it has no row.
        if (item->checkState() == Qt::Checked) {
            s.bindInt(QStringLiteral("IDV"), id).bindInt(QStringLiteral("IDT"), key);
            s.open();
            const bool missing = s.isEmpty();
            s.close();
            if (missing) {
                w.bindInt(QStringLiteral("IDV"), id).bindInt(QStringLiteral("IDT"), key);
                w.exec();
            }
        } else {
            del.bindInt(QStringLiteral("IDV"), id).bindInt(QStringLiteral("IDT"), key);
            del.exec();
        }
    }
    // Up to here an error leaves nothing written; the keys in the window change only after the
    // commit.
    t.commit();
    // 8. The connection is closed; the window now shows the stored person.
    vlm::disconnect(kDB);
    // Only now does a new person take its key in the window and on the Codice label.
    if (nuovo) {
        m_id = id;
        Codice->setText(QString::number(m_id));
    }
    Password->clear();  // stored: the box is empty again, as after a load
    // The ticks just saved become the reference, so extraState reports nothing unsaved.
    m_slotsShown = slotTicks();

    // 9. Audit log of a change of role or state.
    if (m_roleChanged)
        ScriviLog(Nome->text().trimmed() + QStringLiteral(" Passato a: ") + ComboBox4->currentText().trimmed());
    // Each change made by the user is logged with the person's name and the new value; a change of
    // both role and state writes two lines.
    if (m_stateChanged)
        ScriviLog(Nome->text().trimmed() + QStringLiteral(" Passato a: ") + ComboBox1->currentText().trimmed());
    // The window is marked saved only after every step above has succeeded.
    markSaved();
}

// The record window's save goes through the same path as the "Salva" button.
void TFoVolontario::saveRecord() { Button1Click(); }
