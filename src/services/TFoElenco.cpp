#include "services/TFoElenco.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "services/TFoServizio.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vlm;


TFoElenco::TFoElenco(QWidget *parent) : ListWindow(parent), m_model(nullptr)
{
    setObjectName(QStringLiteral("TFoElenco"));
    setWindowTitle(QStringLiteral("Servizi Sanitari"));
    resize(1000, 600);
    setSizeGripEnabled(true);

    Form f(this);
    Edit1 = f.edit("Edit1", 16, 12, 260);
    Edit1->setPlaceholderText(QStringLiteral("Cerca"));
    CheckBox2 = new GreyCheckBox(QStringLiteral("Servizi Sociali "), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(296, 12, 150, 26);
    CheckBox1 = new GreyCheckBox(QStringLiteral("Passati"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(460, 12, 110, 26);

    SG1 = f.grid("SG1", {col::date("DATA", 90), col::text("ORARIOP", 5, 70), col::text("DURATA", 5, 70),
                         // Texts a title click sorts on the server: the next page starts after the
                         // last one's whole value.
                         col::text("COGNOME", 30, 200).keptWhole(), col::text("LUOGOP", 20, 160).keptWhole(),
                         col::text("MEZZO", 20, 110).keptWhole(),
                         col::text("VOLONTARIO1", 30, 200).titled("AUTISTA").keptWhole(),
                         col::integer("ID").hidden(), col::text("AUTISTA", 30).hidden(), col::text("TIPOM", 1).hidden(),
                         // The order's values as the server holds them: the next page starts after them.
                         col::dateTime("KDATA").hidden(), col::time("KORA").hidden(), col::time("KDURATA").hidden()});
    m_model = SG1->gridModel();
    m_table = SG1->table();
    m_f = {m_table->fieldIndex(QStringLiteral("VOLONTARIO1")), m_table->fieldIndex(QStringLiteral("TIPOM")),
           m_table->fieldIndex(QStringLiteral("MEZZO")), m_table->fieldIndex(QStringLiteral("AUTISTA")),
           m_table->fieldIndex(QStringLiteral("DATA"))};
    m_model->setColorFn([this](int row, const QString &field, int role) { return cellColor(row, field, role); });

    // Placed by the layout.
    Button1 = f.button("Button1", QStringLiteral(" + "), 0, 0, 100, 30);
    Button2 = f.button("Button2", QStringLiteral(" - "), 0, 0, 100, 30);
    QFont bf = Button1->font();
    bf.setPointSize(16);
    bf.setBold(true);
    Button1->setFont(bf);
    Button2->setFont(bf);

    on(Edit1, &QLineEdit::textChanged, this, &TFoElenco::CarElenco);
    on(CheckBox1, &QCheckBox::clicked, this, &TFoElenco::CarElenco);
    on(CheckBox2, &QCheckBox::clicked, this, &TFoElenco::CheckBox2Click);
    on(SG1, &DBGrid::rowDoubleClicked, this, &TFoElenco::SG1DblClick);
    on(Button1, &QPushButton::clicked, this, &TFoElenco::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoElenco::Button2Click);

    // The search and the two filters stay where they were put, above the grid.
    setListLayout(ListLayout(SG1).margin(16).rowsInView(44).top(16).column(48).buttons({Button1, Button2}, 48));
}

TFoElenco::~TFoElenco()
{
    vlm::disconnect(kDb2);
}

void TFoElenco::resizeEvent(QResizeEvent *e)
{
    ListWindow::resizeEvent(e);
    // The columns follow the font the grid's height gives.
    SG1->resizeColumnsToContents();
}

void TFoElenco::FormShow() { CarElenco(); }

void TFoElenco::CheckBox2Click()
{
    switch (CheckBox2->checkState()) {
    case Qt::Checked: setWindowTitle(QStringLiteral("Servizi Sociali")); break;
    case Qt::Unchecked: setWindowTitle(QStringLiteral("Servizi Sanitari")); break;
    default: setWindowTitle(QStringLiteral("servizi Sanitari e Ordinari")); break;
    }
    CarElenco();
}

void TFoElenco::CarElenco()
{
    // Read when the grid needs them: the first page now, the next ones as the grid scrolls.
    // The key closes each order, so that the pages follow one another without a gap. The
    // keys of a page are found first, in the services' index of date, time and key, which
    // also holds the kind and the names a search reads: a search reads no row of a service
    // that does not match. Then the page's rows, with their vehicle and crew.
    const Qt::CheckState sociali = CheckBox2->checkState();
    const Qt::CheckState passati = CheckBox1->checkState();
    const QString testo = Edit1->text();
    PagedQuery src;
    src.connection = kDb2;
    src.disconnectAfter = true;
    const bool desc = passati == Qt::PartiallyChecked;  // every service: the newest first
    auto keyset = std::make_shared<PagedQuery::Keyset>();
    keyset->columns = {QStringLiteral("dataservizio"), QStringLiteral("orariopartenza"), QStringLiteral("ID")};
    keyset->fields = {QStringLiteral("KDATA"), QStringLiteral("KORA"), QStringLiteral("ID")};
    keyset->descending = desc;
    src.keyset = keyset;
    // A title click orders by its column on the server, then in the list's own order.
    src.sortColumns = {{QStringLiteral("DATA"), QStringLiteral("dataservizio"), QStringLiteral("KDATA")},
                       {QStringLiteral("ORARIOP"), QStringLiteral("orariopartenza"), QStringLiteral("KORA")},
                       {QStringLiteral("DURATA"), QStringLiteral("durata"), QStringLiteral("KDURATA")},
                       {QStringLiteral("COGNOME"), QStringLiteral("cognomepz"), {}},
                       {QStringLiteral("LUOGOP"), QStringLiteral("luogoprelievo"), {}},
                       // Names of other tables: the server sorts every service of the list.
                       {QStringLiteral("MEZZO"), QStringLiteral("coalesce((select Siglamezzo from mezzi where mezzi.ID=servizi.Idmezzo),'')"), {}},
                       {QStringLiteral("VOLONTARIO1"), QStringLiteral("coalesce((select Nome from volontari where volontari.ID=servizi.IdVolontario1),'')"), {}}};
    src.build = [sociali, passati, testo](Query &q, const PagedQuery::Page &page) {
        // The page's rows are read with the view of the services under the table's name, so
        // that the order's columns name the same values in both statements.
        // Only the columns the list shows and needs: a whole list read is 300,000 rows.
        q.add(QStringLiteral("select servizi.ID,dataservizio,orariopartenza,durata,cognomepz,luogoprelievo,siglamezzo,"
                             "Autista,Volontario1,tipomezzo from (select ID KID from servizi "));
        QStringList where;
        switch (sociali) {
        case Qt::PartiallyChecked: break;
        case Qt::Checked: where << QStringLiteral("Convenzione='S'"); break;
        default: where << QStringLiteral("Convenzione !='S'"); break;
        }
        const bool cerca = !testo.isEmpty();
        const QString nomi = QStringLiteral("(nomepz like :SRC or cognomepz like :SRC or cognomecampanello like :SRC)");
        switch (passati) {
        case Qt::PartiallyChecked: break;
        case Qt::Checked: where << QStringLiteral("dataservizio < current_date()"); break;
        default: where << QStringLiteral("dataservizio >= current_date()"); break;
        }
        if (cerca) where << nomi;
        if (!page.after.isEmpty()) where << page.after;
        if (!where.isEmpty()) q.add(QStringLiteral("where ") + where.join(QStringLiteral(" and ")));
        q.add(QStringLiteral("order by ") + page.order);
        q.add(page.limit);
        q.add(QStringLiteral(") pagina join servizic servizi on servizi.ID=pagina.KID"));
        q.add(QStringLiteral("order by ") + page.order);
        if (cerca) q.bindText(QStringLiteral("SRC"), likeContains(testo.trimmed()));
    };
    src.fill = [](GridTable &t, Query &q) {
        t.appendFrom(q, {{QStringLiteral("ID"), QStringLiteral("ID")},
                         {QStringLiteral("Dataservizio"), QStringLiteral("DATA")},
                         {QStringLiteral("OrarioPartenza"), QStringLiteral("ORARIOP")},
                         {QStringLiteral("Durata"), QStringLiteral("DURATA")},
                         {QStringLiteral("Cognomepz"), QStringLiteral("COGNOME")},
                         {QStringLiteral("Luogoprelievo"), QStringLiteral("LUOGOP")},
                         {QStringLiteral("siglamezzo"), QStringLiteral("MEZZO")},
                         {QStringLiteral("Autista"), QStringLiteral("AUTISTA")},
                         {QStringLiteral("Volontario1"), QStringLiteral("VOLONTARIO1")},
                         {QStringLiteral("Tipomezzo"), QStringLiteral("TIPOM")},
                         {QStringLiteral("dataservizio"), QStringLiteral("KDATA")},
                         {QStringLiteral("orariopartenza"), QStringLiteral("KORA")},
                         {QStringLiteral("durata"), QStringLiteral("KDURATA")}});
    };
    m_model->loadPaged(std::move(src));
    SG1->resizeColumnsToContents();
    if (m_table->rowCount() > 0) SG1->setCurrentRow(0);
}

QVariant TFoElenco::cellColor(int row, const QString &field, int role) const
{
    Q_UNUSED(field);
    if (role != Qt::BackgroundRole && role != Qt::ForegroundRole) return QVariant();
    // Asked for every visible cell at every paint: the fields were found once.
    const auto vuoto = [&](int f) { return m_table->valueAt(row, f).toString().isEmpty(); };
    const bool incompleto = vuoto(m_f.vol1) || (!vuoto(m_f.tipom) && (vuoto(m_f.mezzo) || vuoto(m_f.autista)));
    if (role == Qt::BackgroundRole) return incompleto ? QColor(255, 0, 0) : QColor(Qt::white);
    if (incompleto) return QColor(Qt::black);
    return weekdayColor(m_table->valueAt(row, m_f.data).toDate());
}

void TFoElenco::openEditor(qint64 id, bool nuovo)
{
    stepAside([&] {
        TFoServizio f(this);
        f.setId(id);
        if (nuovo) {
            f.Label4->setText(dateToStr(QDate::currentDate()));
            for (QComboBox *c : {static_cast<QComboBox *>(f.ComboBox1), static_cast<QComboBox *>(f.ComboBox2),
                                 static_cast<QComboBox *>(f.ComboBox3), static_cast<QComboBox *>(f.ComboBox4)})
                c->setEditText(QString());
            clearRadios({f.RadioButton1, f.RadioButton4, f.RadioButton5});
            if (CheckBox2->checkState() == Qt::Checked) f.RadioButton1->setChecked(true);
        }
        showModal(&f);
    });
}

void TFoElenco::SG1DblClick()
{
    withCurrentRow([this](int r) { openEditor(m_table->integer(r, QStringLiteral("ID")), false); });
}

void TFoElenco::Button1Click() { openEditor(0, true); }

void TFoElenco::Button2Click()
{
    const int r = currentRow();
    const QString cognome = r >= 0 ? m_table->text(r, QStringLiteral("COGNOME")) : QString();
    const QString data = r >= 0 ? m_table->text(r, QStringLiteral("DATA")) : QString();
    // The list is read again whatever the answer.
    if (ask(QStringLiteral("Cancella"),
            QStringLiteral("Vuoi cancellare il servizio ") + cognome + QStringLiteral(" del ") + data + QStringLiteral(" ?")) &&
        r >= 0)
        deleteCurrent(kDb2, {QStringLiteral("delete from servizi where ID=:IDS")}, QStringLiteral("IDS"));
    else
        CarElenco();
}
