/*
 * Edits one transport service. build lays out the controls and declares once, in m_fields, how
 * each column of servizic maps to a control and to a named parameter of the save. FormShow loads
 * the row for m_id through that binding, picks the social layout from the loaded kind and refills
 * the pick lists from the database. Salva binds the same parameters into an update when m_id is
 * above zero, and into an insert otherwise. m_id is the shared state: Copia and the repeat set it
 * to 0, so the next save inserts a new row, and every vehicle or crew change runs the resource
 * checks against the date and times on screen.
 */
#include "services/TFoServizio.h"

#include "platform/Convert.h"
#include "core/Lookups.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "platform/Connection.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "services/RisorsaLibera.h"
#include "services/TFoRipeti.h"
#include "services/TFoTempi.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vlm;

namespace {

// Vehicle type as written in the service -> licence category its driver needs.
QString categoriaPatente(const QString &tipoMezzo)
{
    // The type is trimmed before the comparison, so trailing spaces from the combo still match.
    // For example, "AMB. EMER." gives "5" and "PULMINO" gives "4".
    const QString t = tipoMezzo.trimmed();
    if (t == QLatin1String("AUTO") || t == QLatin1String("PULMINO") || t == QLatin1String("AMB. ORD."))
        return QStringLiteral("4");
    if (t == QLatin1String("AMB. EMER.")) return QStringLiteral("5");
    // "MEZZO ATTR.", an empty choice or any other type gives no category, and ComboBox2DropDown
    // then lists no driver at all.
    return QString();
}

// Text of a time box for the server as typed: blank boxes store no time.
QVariant timeText(const QString &text, bool empty) { return empty ? QVariant() : QVariant(text); }
}  // namespace

TFoServizio::TFoServizio(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoServizio"));
    // FormShow reads m_id when it loads, so the key must be given with setId before load() runs.
    setLoad(Load::FirstShow);
    setWindowTitle(QStringLiteral("FoServizio"));
    build();
}

// The kDb3 connection is dropped when the editor is destroyed, however it was closed.
TFoServizio::~TFoServizio() { vlm::disconnect(kDb3); }

void TFoServizio::build()
{
    setFixedSize(1090, 470);

    // Captions stand 3 below the top of their boxes; boxes are 24 high.
    Form f(this, 24);
    f.label("LabelDataInserimento", QStringLiteral("Data Inserimento:"), 32, 19, 112, 18);
    Label4 = f.label("Label4", QString(), 150, 19, 100, 18);
    // Label25 shows the service key, 0 for a new service. Button4Click, the mail subject and the
    // calendar link read it back as text.
    Label25 = f.label("Label25", QString(), 870, 8, 196, 32);
    Label25->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = Label25->font();
    big.setPointSize(16);
    big.setBold(true);
    Label25->setFont(big);
    f.label("LabelServizioN", QStringLiteral("Servizio N°"), 790, 19, 80, 18);

    f.label("LabelDataServizio", QStringLiteral("Data Servizio:"), 32, 51, 112, 18);
    MaskEdit1 = f.date("MaskEdit1", 150, 48, 90);
    LabelOrarioVisita = f.label("LabelOrarioVisita", QStringLiteral("Orario Visita"), 256, 51, 90, 18);
    MaskEdit4 = f.time("MaskEdit4", 350, 48);
    f.label("LabelPartenzaOra", QStringLiteral("Partenza "), 426, 51, 64, 18);
    MaskEdit2 = f.time("MaskEdit2", 494, 48);
    f.label("LabelDurata", QStringLiteral("Durata"), 570, 51, 50, 18);
    MaskEdit3 = f.time("MaskEdit3", 624, 48);

    f.label("LabelCognome", QStringLiteral("Cognome"), 32, 83, 112, 18);
    Edit1 = f.edit("Edit1", 150, 80, 240);
    f.label("LabelNome", QStringLiteral("Nome:"), 406, 83, 50, 18);
    Edit4 = f.edit("Edit4", 460, 80, 300);

    f.label("LabelTelefono", QStringLiteral("Telefono"), 32, 115, 112, 18);
    Edit8 = f.edit("Edit8", 150, 112, 140);
    f.label("LabelNRE", QStringLiteral("NRE"), 306, 115, 40, 18);
    Edit10 = f.edit("Edit10", 350, 112, 180);
    f.label("LabelPersonale", QStringLiteral("Personale :"), 546, 115, 80, 18);
    Edit3 = f.edit("Edit3", 630, 112, 40);
    // The preset 2 is the same value the PRS conversion falls back to when the box holds no
    // number.
    Edit3->setText(QStringLiteral("2"));

    LabelCodiceFiscale = f.label("LabelCodiceFiscale", QStringLiteral("Codice Fiscale"), 32, 147, 112, 18);
    // The tax code is stored trimmed, so the padding of the mask is not written to the table.
    MaskEdit5 = f.mask("MaskEdit5", kTaxCodeMask, 150, 144, 150);
    LabelCampanello = f.label("LabelCampanello", QStringLiteral("Cognome Campanello"), 316, 147, 140, 18);
    Edit5 = f.edit("Edit5", 460, 144, 300);

    f.label("LabelIndirizzo", QStringLiteral("Indirizzo"), 32, 179, 112, 18);
    Edit2 = f.edit("Edit2", 150, 176, 260);
    f.label("LabelComune", QStringLiteral("Comune "), 422, 179, 60, 18);
    Edit6 = f.edit("Edit6", 484, 176, 160);
    f.label("LabelPiano", QStringLiteral("Piano"), 656, 179, 40, 18);
    Edit7 = f.edit("Edit7", 700, 176, 60);

    LabelPartenzaLuogo = f.label("LabelPartenzaLuogo", QStringLiteral("Partenza"), 32, 211, 112, 18);
    ComboBox8 = f.dropDown("ComboBox8", 150, 208, 270);
    LabelDestinazione = f.label("LabelDestinazione", QStringLiteral("Destinazione"), 436, 211, 90, 18);
    ComboBox5 = f.dropDown("ComboBox5", 530, 208, 230);

    CheckBox2 = f.check("CheckBox2", QStringLiteral("Cammina"), 32, 240, 90);
    LabelPeso = f.label("LabelPeso", QStringLiteral("Peso"), 130, 243, 36, 18);
    Edit9 = f.edit("Edit9", 170, 240, 50);
    LabelDaPortare = f.label("LabelDaPortare", QStringLiteral("Da Portare"), 240, 243, 76, 18);
    CheckBox3 = f.check("CheckBox3", QStringLiteral("Portantina"), 320, 240, 100);
    CheckBox5 = f.check("CheckBox5", QStringLiteral("Seggiolina"), 424, 240, 100);
    CheckBox4 = f.check("CheckBox4", QStringLiteral("Barella"), 528, 240, 90);

    LabelServizio = f.label("LabelServizio", QStringLiteral("Servizio"), 32, 275, 112, 18);
    ComboBox9 = f.dropDown("ComboBox9", 150, 272, 270);
    ComboBox9->addItems({QStringLiteral("VISITA OCULISTICA"), QStringLiteral("DIMISSIONE"), QStringLiteral("RICOVERO")});
    // Index -1 leaves the combo with no choice, so a new service starts with no kind of service
    // chosen.
    ComboBox9->setCurrentIndex(-1);
    LabelTipoMezzo = f.label("LabelTipoMezzo", QStringLiteral("Tipo Mezzo"), 436, 275, 90, 18);
    ComboBox6 = f.dropDown("ComboBox6", 530, 272, 230);
    ComboBox6->addItems({QStringLiteral("AUTO"), QStringLiteral("AMB. ORD."), QStringLiteral("AMB. EMER."),
                         QStringLiteral("PULMINO"), QStringLiteral("MEZZO ATTR.")});
    ComboBox6->setCurrentIndex(-1);

    LabelNote = f.label("LabelNote", QStringLiteral("Note:"), 32, 307, 112, 18);
    Memo1 = f.memo("Memo1", 150, 304, 610, 96);
    // sendCrewMails writes each mail body here. After it runs, the memo holds the body of the last
    // crew member.
    MemoM = f.memo("MemoM", 0, 0, 100, 30);  // the text of each crew mail, never shown
    MemoM->setVisible(false);

    // Vehicle and crew, in a fixed-pitch bold font.
    QFont crew = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    crew.setBold(true);
    f.label("LabelMezzo", QStringLiteral("Mezzo:"), 790, 51, 64, 18);
    ComboBox1 = f.dropDown("ComboBox1", 858, 48, 216);
    f.label("LabelAutista", QStringLiteral("Autista:"), 790, 83, 64, 18);
    ComboBox2 = f.dropDown("ComboBox2", 858, 80, 216);
    f.label("LabelSocc1", QStringLiteral("Socc. 1"), 790, 115, 64, 18);
    ComboBox3 = f.dropDown("ComboBox3", 858, 112, 216);
    f.label("LabelSocc2", QStringLiteral("Socc. 2"), 790, 147, 64, 18);
    ComboBox4 = f.dropDown("ComboBox4", 858, 144, 216);
    f.label("LabelSocc3", QStringLiteral("Socc. 3"), 790, 179, 64, 18);
    ComboBox7 = f.dropDown("ComboBox7", 858, 176, 216);
    // The fixed-pitch font is set on the vehicle combo and the four crew combos alike.
    for (DropDownBox *c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox7}) c->setFont(crew);

    RadioButton1 = f.radio("RadioButton1", QStringLiteral("Sociale"), 858, 216, 216);
    RadioButton4 = f.radio("RadioButton4", QStringLiteral("Servizio Privato"), 858, 240, 216);
    RadioButton5 = f.radio("RadioButton5", QStringLiteral("Servizio In convenzione"), 858, 264, 216);
    CheckBox1 = f.check("CheckBox1", QStringLiteral("Invio Mail "), 858, 304, 150);
    // The box is ticked by default, so Stampa sends the crew mails after the sheet unless the user
    // unticks it.
    CheckBox1->setChecked(true);

    Button4 = f.button("Button4", QStringLiteral("Tempi"), 32, 420, 110);
    Button3 = f.button("Button3", QStringLiteral("Copia"), 154, 420, 110);
    Button5 = f.button("Button5", QStringLiteral("Ripetibili"), 276, 420, 110);
    Button1 = f.button("Button1", QStringLiteral("Salva"), 836, 420, 110);
    Button2 = f.button("Button2", QStringLiteral("Stampa"), 964, 420, 110);

    // The service's columns (as the view servizic gives them), the parameters of its save
    // and the controls that show them. The crew and the vehicle are shown by name and
    // stored by key; the kind of service is one of three radio buttons, stored as its code
    // (no kind chosen leaves CNV without a value: the statement fails and stores nothing).
    m_fields.text(QStringLiteral("Data"), QString(), Label4)
        .converted(QStringLiteral("dataservizio"), QStringLiteral("ME1"), MaskEdit1, FieldKind::Date,
                   // the day of the service at midnight; an empty box is refused
                   [](const QString &t, bool) { return QDateTime(strToDate(t), QTime(0, 0)); })
        .converted(QStringLiteral("orariovisita"), QStringLiteral("ME4"), MaskEdit4, FieldKind::Time, timeText)
        .converted(QStringLiteral("orariopartenza"), QStringLiteral("ME2"), MaskEdit2, FieldKind::Time, timeText)
        .converted(QStringLiteral("durata"), QStringLiteral("DUR"), MaskEdit3, FieldKind::Time, timeText)
        .text(QStringLiteral("cognomepz"), QStringLiteral("ED1"), Edit1)
        .text(QStringLiteral("nomepz"), QStringLiteral("ED4"), Edit4)
        .text(QStringLiteral("telefonoab"), QStringLiteral("ED8"), Edit8)
        .trimmed(QStringLiteral("codicefiscale"), QStringLiteral("CFS"), MaskEdit5)
        .text(QStringLiteral("cognomecampanello"), QStringLiteral("ED5"), Edit5)
        .text(QStringLiteral("indirizzoabitazione"), QStringLiteral("ED2"), Edit2)
        .text(QStringLiteral("comuneabitazione"), QStringLiteral("ED6"), Edit6)
        .text(QStringLiteral("pianoabitazione"), QStringLiteral("ED7"), Edit7)
        .text(QStringLiteral("luogoprelievo"), QStringLiteral("ED3"), ComboBox8)
        .text(QStringLiteral("destinazionepz"), QStringLiteral("CB5"), ComboBox5)
        .text(QStringLiteral("servizio"), QStringLiteral("SER"), ComboBox9)
        .flag(QStringLiteral("pzcammina"), QStringLiteral("RB1"), CheckBox2, QStringLiteral("Y"), QStringLiteral("N"))
        // a weight that is no number is stored as the text 0
        .converted(QStringLiteral("pesopz"), QStringLiteral("ED9"), Edit9, FieldKind::Text,
                   [](const QString &t, bool) { return QString::number(strToIntDef(t.trimmed(), 0)); })
        .text(QStringLiteral("NRE"), QStringLiteral("NER"), Edit10)
        .text(QStringLiteral("tipomezzo"), QStringLiteral("CB6"), ComboBox6)
        // a staff number that is no number is 2
        .converted(QStringLiteral("persone"), QStringLiteral("PRS"), Edit3, FieldKind::Int,
                   [](const QString &t, bool) { return strToIntDef(t.trimmed(), 2); })
        .flag(QStringLiteral("portantina"), QStringLiteral("RB2"), CheckBox3, QStringLiteral("Y"), QStringLiteral("N"))
        .flag(QStringLiteral("seggiolina"), QStringLiteral("RB4"), CheckBox5, QStringLiteral("Y"), QStringLiteral("N"))
        .flag(QStringLiteral("barella"), QStringLiteral("RB3"), CheckBox4, QStringLiteral("Y"), QStringLiteral("N"))
        .text(QStringLiteral("note"), QStringLiteral("NTT"), Memo1)
        .key(QStringLiteral("siglamezzo"), QStringLiteral("MEZ"), ComboBox1, [](const QString &t) { return vehicleKey(kDb3, t); })
        .key(QStringLiteral("Autista"), QStringLiteral("AUT"), ComboBox2, [](const QString &t) { return personKey(kDb3, t); })
        .key(QStringLiteral("Volontario1"), QStringLiteral("VO1"), ComboBox3, [](const QString &t) { return personKey(kDb3, t); })
        .key(QStringLiteral("Volontario2"), QStringLiteral("VO2"), ComboBox4, [](const QString &t) { return personKey(kDb3, t); })
        .key(QStringLiteral("Volontario3"), QStringLiteral("VO3"), ComboBox7, [](const QString &t) { return personKey(kDb3, t); })
        .choice(QStringLiteral("convenzione"), QStringLiteral("CNV"),
                {{QStringLiteral("S"), RadioButton1}, {QStringLiteral("N"), RadioButton4}, {QStringLiteral("Y"), RadioButton5}});

    on(Button1, &QPushButton::clicked, this, &TFoServizio::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoServizio::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TFoServizio::Button3Click);
    on(Button4, &QPushButton::clicked, this, &TFoServizio::Button4Click);
    on(Button5, &QPushButton::clicked, this, &TFoServizio::Button5Click);
    // The vehicle and driver lists are rebuilt each time they drop down, so they follow the Tipo
    // Mezzo chosen at that moment.
    on(ComboBox1, &DropDownBox::dropDown, this, &TFoServizio::ComboBox1DropDown);
    on(ComboBox2, &DropDownBox::dropDown, this, &TFoServizio::ComboBox2DropDown);

    // The resource check runs on every change the user makes: a pick from the list or typing.
    // The vehicle and the driver are then checked against their inspection and licence too.
    auto check2 = [this](DropDownBox *c, const QString &tipo, const QString &scadenza) {
        // tipo and scadenza are captured by value because check2 returns long before any signal
        // fires.
        auto check = [this, tipo, scadenza](const QString &t) {
            guard([&] {
                RisorsaLibera(tipo, t);
                // The expiry check runs only when a kind of expiry is given, so the three
                // companions get the free-resource check alone. The texts both calls return are
                // not used here.
                if (!scadenza.isEmpty()) ScadenzaRisorsa(scadenza, t);
            });
        };
        // textActivated fires only on a user's pick, and textEdited only on typing, not on setText
        // from code, so loading a record or filling the lists starts no check.
        connect(c, &QComboBox::textActivated, this, check);
        connect(c->lineEdit(), &QLineEdit::textEdited, this, check);
    };
    // The vehicle is checked as resource "M" and for its inspection "M". The driver is checked as
    // person "V" and for the licence "A".
    check2(ComboBox1, QStringLiteral("M"), QStringLiteral("M"));
    check2(ComboBox2, QStringLiteral("V"), QStringLiteral("A"));
    for (DropDownBox *c : {ComboBox3, ComboBox4, ComboBox7}) check2(c, QStringLiteral("V"), QString());
}

// The choice binding checks RadioButton1 when the loaded convenzione is "S", so this answers for
// the record on screen.
bool TFoServizio::sociale() const { return RadioButton1->isChecked(); }

void TFoServizio::FormShow()
{
    Query q(kDb3);
    // With m_id 0 nothing is read, and the boxes keep what they hold.
    if (m_id > 0) {
        q.add(QStringLiteral("select * from servizic where ID=:IDP"));
        q.bindInt(QStringLiteral("IDP"), m_id);
        q.open();
        // A key with no row leaves the controls as they were, while Label25 still shows that key.
        if (!q.isEmpty()) {
            m_fields.load(q);
        }
        q.close();
        vlm::disconnect(kDb3);
    }
    Label25->setText(QString::number(m_id));

    // The kind is read only after the load, because the loaded convenzione decides the layout and
    // the lists below.
    const bool soc = sociale();
    layoutSociale();

    // Companions: people with Area1 set, everybody for a social service.
    q.clear();
    // Active, employed and reserve people are sorted by name. One list feeds all three companion
    // combos.
    q.add(QStringLiteral("Select * from volontari where stato='Attivo' or stato='Dipendente' or stato='Riserva' order by nome"));
    q.open();
    QStringList compagni;
    for (; !q.eof(); q.next())
        if (soc || !q.str(QStringLiteral("Area1")).isEmpty()) compagni << q.str(QStringLiteral("Nome"));
    q.close();
    for (DropDownBox *c : {ComboBox3, ComboBox4, ComboBox7}) c->setItems(compagni);

    // Places.
    q.clear();
    // A single list of places serves both Partenza and Destinazione.
    q.add(QStringLiteral("Select * from destinazioni order by destinaz"));
    q.open();
    QStringList luoghi;
    for (; !q.eof(); q.next()) luoghi << q.str(QStringLiteral("destinaz"));
    q.close();
    ComboBox5->setItems(luoghi);
    ComboBox8->setItems(luoghi);

    // Kinds of service already used. Each pair of agreement and kind is read once from the
    // index that holds them (not every service of ten years), then the kinds in capitals.
    q.clear();
    // Kinds are upper-cased and grouped, so "Ricovero" and "RICOVERO" appear once.
    q.add(QStringLiteral("Select upper(servizio) serv from (select convenzione, servizio from servizi group by convenzione, servizio) usati "));
    // A social service offers only the kinds used with code "S", and any other service offers the
    // kinds used with the other codes.
    q.add(soc ? QStringLiteral("where convenzione='S'") : QStringLiteral("where convenzione!='S'"));
    q.add(QStringLiteral("group by serv order by serv"));
    q.open();
    QStringList servizi;
    for (; !q.eof(); q.next())
        if (!q.str(QStringLiteral("serv")).isEmpty()) servizi << q.str(QStringLiteral("serv"));
    q.close();
    ComboBox9->setItems(servizi);

    // Vehicle types of the fleet.
    q.clear();
    // The type is grouped by its upper-case alias, so spellings that differ only in case make one
    // entry.
    q.add(QStringLiteral("select upper(tipomezzo) tipo from mezzi group by tipo order by tipo"));
    q.open();
    QStringList tipi;
    for (; !q.eof(); q.next())
        if (!q.str(QStringLiteral("tipo")).isEmpty()) tipi << q.str(QStringLiteral("tipo"));
    q.close();
    ComboBox6->setItems(tipi);

    vlm::disconnect(kDb3);
}

void TFoServizio::layoutSociale()
{
    // For a service that is not social, only Sociale is hidden, so Privato and In convenzione stay
    // selectable.
    if (!sociale()) {
        RadioButton1->setVisible(false);
        return;
    }
    RadioButton1->setVisible(true);
    // In the social layout only Sociale stays visible, so the kind cannot be changed from this
    // screen.
    RadioButton4->setVisible(false);
    RadioButton5->setVisible(false);
    for (QWidget *w : std::initializer_list<QWidget *>{LabelDestinazione, LabelPartenzaLuogo, LabelPeso, LabelDaPortare,
                                                       LabelCodiceFiscale, ComboBox5, ComboBox8, Edit9, MaskEdit5,
                                                       CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        w->setVisible(false);
    LabelOrarioVisita->setText(QStringLiteral("Orario Serv."));
    // Only x changes here. Cognome Campanello takes the left of the tax code row, whose caption
    // and box are hidden.
    LabelCampanello->move(32, LabelCampanello->y());
    Edit5->move(290, Edit5->y());
    // Tipo Mezzo and Servizio move up into the row freed by the hidden places, and the notes box
    // follows them, 112 high.
    LabelTipoMezzo->move(LabelTipoMezzo->x(), 216);
    LabelServizio->move(LabelServizio->x(), 216);
    ComboBox6->move(ComboBox6->x(), 208);
    ComboBox9->move(ComboBox9->x(), 208);
    Memo1->setGeometry(Memo1->x(), 248, Memo1->width(), 112);
    // This reads Memo1's new y, so it must stay after the setGeometry of Memo1.
    LabelNote->move(LabelNote->x(), Memo1->y() + 3);  // beside the top of its box
}

void TFoServizio::ComboBox1DropDown()
{
    Query q(kDb3);
    QString tipo = ComboBox6->currentText();
    // With no type chosen, every active vehicle is offered.
    if (tipo.trimmed().isEmpty()) {
        q.add(QStringLiteral("Select * from mezzi where stato='Attivo'"));
    } else {
        // Both ambulance types match the fleet type AMBULANZA. For example, "AMB. ORD." becomes
        // "AMBULANZA".
        if (tipo.contains(QLatin1String("AMB"))) tipo = QStringLiteral("AMBULANZA");
        q.add(QStringLiteral("select * from mezzi where stato='Attivo' and upper(tipomezzo)=:TIP"));
        // Both sides are upper-cased, so a fleet type "Pulmino" matches "PULMINO".
        q.bindText(QStringLiteral("TIP"), tipo.trimmed().toUpper());
    }
    q.open();
    QStringList mezzi;
    for (; !q.eof(); q.next()) mezzi << q.str(QStringLiteral("siglamezzo"));
    q.close();
    ComboBox1->setItems(mezzi);
}

void TFoServizio::ComboBox2DropDown()
{
    const QString cat = categoriaPatente(ComboBox6->currentText());
    // The list is emptied first, so a type with no category leaves no stale drivers.
    ComboBox2->setItems({});
    Query q(kDb3);
    q.add(QStringLiteral("Select * from volontari where stato='Attivo' order by nome"));
    q.open();
    QStringList autisti;
    for (; !q.eof(); q.next())
        if (!cat.isEmpty() && q.str(QStringLiteral("PATVLM")).contains(cat)) autisti << q.str(QStringLiteral("Nome"));
    q.close();
    ComboBox2->setItems(autisti);
}

QString TFoServizio::ScadenzaRisorsa(const QString &tipo, const QString &risorsa)
{
    // The day is passed as the text typed in Data Servizio.
    return vlm::ScadenzaRisorsa(kDb3, tipo, risorsa, MaskEdit1->text());
}

QString TFoServizio::RisorsaLibera(const QString &tipo, const QString &risorsa)
{
    // The check receives the day, the start, the duration and the service's own key.
    return vlm::RisorsaLibera(kDb3, tipo, risorsa, {MaskEdit1->text(), MaskEdit2->text(), MaskEdit3->text(), m_id});
}

void TFoServizio::Button1Click()
{
    ConnectionScope scope(kDb3);  // disconnected after the save, stored or not
    Query q(kDb3);
    // The parameter names in both statements must match those declared in m_fields. A new field
    // needs its name in the update, the insert and the binding.
    if (m_id > 0) {
        q.add(QStringLiteral("update servizi set dataservizio=:ME1,orariopartenza=:ME2,durata=:DUR,nomepz=:ED4,luogoprelievo=:ED3,destinazionepz=:CB5,cognomepz=:ED1,note=:NTT,IdMezzo=:MEZ,IdAutista=:AUT,Idvolontario1=:VO1,IdVolontario2=:VO2,IdVolontario3=:VO3,orariovisita=:ME4,cognomecampanello=:ED5,indirizzoabitazione=:ED2,comuneabitazione=:ED6,pianoabitazione=:ED7,telefonoab=:ED8,tipomezzo=:CB6,pesopz=:ED9,pzcammina=:RB1,portantina=:RB2,barella=:RB3,convenzione=:CNV,servizio=:SER,seggiolina=:RB4,codicefiscale=:CFS,persone=:PRS,NRE=:NER where ID=:IDS"));
        q.bindInt(QStringLiteral("IDS"), m_id);
    } else {
        q.add(QStringLiteral("insert into servizi(dataservizio,orariopartenza,durata,nomepz,luogoprelievo,destinazionepz,cognomepz,note,Idmezzo,IdAutista,IdVolontario1,IdVolontario2,IdVolontario3,orariovisita,cognomecampanello,indirizzoabitazione,comuneabitazione,pianoabitazione,telefonoab,tipomezzo,pesopz,pzcammina,portantina,barella,convenzione,servizio,seggiolina,codicefiscale,persone,NRE) values(:ME1,:ME2,:DUR,:ED4,:ED3,:CB5,:ED1,:NTT,:MEZ,:AUT,:VO1,:VO2,:VO3,:ME4,:ED5,:ED2,:ED6,:ED7,:ED8,:CB6,:ED9,:RB1,:RB2,:RB3,:CNV,:SER,:RB4,:CFS,:PRS,:NER)"));
    }
    // Every parameter is filled from its control through the converters declared in build.
    m_fields.bind(q);
    q.exec();
    markSaved();
    // accept closes the editor after each save, including the saves that the repeat makes.
    accept();
}

// Saving from the frame takes the same path as Salva, so it also closes the editor.
void TFoServizio::saveRecord() { Button1Click(); }

void TFoServizio::Button3Click()
{
    // Only the key and the date are reset. Every other field stays, so the next Salva inserts a
    // new service with the same details on the date then typed.
    m_id = 0;
    Label25->setText(QStringLiteral("0"));
    MaskEdit1->setText(QString());
}

void TFoServizio::Button4Click()
{
    TFoTempi dlg(this);
    // An unsaved service passes key 0 and the text "0".
    dlg.setServizio(m_id, Label25->text());
    showModal(&dlg);
}

void TFoServizio::Button5Click()
{
    TFoRipeti dlg(this);
    showModal(&dlg);
    // Nothing is repeated unless Salva was pressed in the dialog.
    if (!dlg.salvato()) return;
    const QDate dal = strToDate(dlg.MaskEdit1->text());
    const qint64 ogni = strToIntDef(dlg.Edit1->text().trimmed(), 0);
    // A step that is not a number gives 0, so nothing is saved.
    if (ogni <= 0) return;
    const QDate al = strToDate(dlg.MaskEdit2->text());
    // Al must fall strictly after Dal. Equal days save nothing.
    if (!(dal < al)) return;
    // For example, Dal the 1st, Al the 10th and Ogni 3 save services on the 1st, 4th, 7th and
    // 10th: four inserts.
    for (QDate d = dal; d <= al; d = d.addDays(ogni)) {
        MaskEdit1->setText(dateToStr(d));
        // The key is reset on each pass, so each date inserts a new row, even while an existing
        // service is being edited. The original row stays untouched.
        m_id = 0;
        Button1Click();
    }
}
