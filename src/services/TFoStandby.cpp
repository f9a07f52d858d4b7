/*
 * Two windows for vehicle stand-bys kept in the standby table. TFoStandby lists the stand-bys
 * dated today or later in a grid whose text is coloured by weekday. " + " opens a TFoStby modally
 * for a new stand-by, a double-click opens one for the selected row, and "-" deletes the selected
 * row. TFoStby fills its vehicle box from the active vehicles and converts its boxes through
 * m_fields. It inserts or updates depending on m_id, keeping the new key so a later save updates
 * the same row.
 */
#include "services/TFoStandby.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Dialogs.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTime>

using namespace vlm;

namespace {

// A time value bound as a date-time: the time of day on day 0 (30/12/1899).
QDateTime timeValue(const QTime &t) { return QDateTime(kDayZero, t); }

// Gives the first five characters of a time column, so hh:mm:ss becomes hh:mm, or an empty string
// for NULL; for example a QTime of 08:30:15 is formatted as "08:30:15" and cut to "08:30", and a
// text value is cut the same way.
QString hhmm(const Query &q, const QString &col)
{
    const QVariant v = q.value(col);
    if (v.isNull()) return QString();
    // A QTime is formatted with an explicit hh:mm:ss pattern, so the cut at five characters always
    // falls right after the minutes.
    if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("hh:mm:ss")).left(5);
    return v.toString().left(5);
}
}  // namespace

// ---------------------------------------------------------------- entry window

TFoStby::TFoStby(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoStby"));
    setWindowTitle(QStringLiteral("StandBy Mezzo"));
    setFixedSize(330, 260);

    Form f(this);
    Label1 = f.label(QStringLiteral("Data"), 20, 23, 110);
    Label2 = f.label(QStringLiteral("Ora Inizio"), 20, 59, 110);
    Label3 = f.label(QStringLiteral("Ora Fine"), 20, 95, 110);
    Label4 = f.label(QStringLiteral("Mezzo"), 20, 131, 110);
    Label5 = f.label(QStringLiteral("Tipo Standby"), 20, 167, 110);
    EdI = f.date("EdI", 140, 20);
    MaskEdit1 = f.time("MaskEdit1", 140, 56);
    MaskEdit2 = f.time("MaskEdit2", 140, 92);
    CBMezzo = f.combo("CBMezzo", 140, 128, 170);
    // NoInsert keeps typed text out of the item list, so the list holds only the vehicles loaded
    // in FormCreate.
    CBMezzo->setInsertPolicy(QComboBox::NoInsert);
    CBTipo = f.combo("CBTipo", 140, 164, 170,
                     {QStringLiteral("BRAVO 1"), QStringLiteral("BRAVO 2"), QStringLiteral("BRAVO 3"),
                      QStringLiteral("ORDINARIA 1 "), QStringLiteral("ORDINARIA 2"), QStringLiteral("ORDINARIA 3")});
    CBTipo->setInsertPolicy(QComboBox::NoInsert);
    // Starts with no kind shown even though all six kinds are listed; openEntry sets the kind for
    // an existing stand-by.
    CBTipo->setEditText(QString());
    Button1 = f.button("Button1", QStringLiteral("Salva"), 140, 208, 100);

    // The list fills the boxes before showing the window: nothing is loaded here. Every
    // value is converted before anything is sent, so a bad box stores nothing.
    m_fields
        .converted(QString(), QStringLiteral("DTS"), EdI, FieldKind::Date,
                   [](const QString &t, bool) { return QDateTime(strToDate(t.trimmed()), QTime(0, 0)); })
        .converted(QString(), QStringLiteral("ORS"), MaskEdit1, FieldKind::Time,
                   [](const QString &t, bool) { return timeValue(strToTime(t)); })
        .converted(QString(), QStringLiteral("DRT"), MaskEdit2, FieldKind::Time,
                   [](const QString &t, bool) { return timeValue(strToTime(t)); })
        .text(QString(), QStringLiteral("SIG"), CBMezzo)
        .text(QString(), QStringLiteral("TPS"), CBTipo);

    on(Button1, &QPushButton::clicked, this, &TFoStby::Button1Click);

    // Runs once at construction, so the vehicle list is filled before openEntry puts any text into
    // the box.
    FormCreate();
}

void TFoStby::FormCreate()
{
    // Cleared first so that a second call does not list every vehicle twice.
    CBMezzo->clear();
    Query q(kDB);
    q.add(QStringLiteral("select * from mezzi where stato='Attivo'"));
    q.open();
    for (; !q.eof(); q.next()) CBMezzo->addItem(q.str(QStringLiteral("siglamezzo")));
    q.close();
    // Clears the text of the first vehicle added, so a new stand-by starts with no vehicle picked.
    CBMezzo->setEditText(QString());
}

void TFoStby::Button1Click()
{
    Query q(kDB);
    // A positive key updates that row; zero or less inserts a new one.
    if (m_id > 0) {
        q.add(QStringLiteral("update standby set dataservizio=:DTS,orainizio=:ORS,durata=:DRT,siglamezzo=:SIG,tiposervizio=:TPS where ID=:IDS"));
        q.bindInt(QStringLiteral("IDS"), m_id);
    } else {
        q.add(QStringLiteral("insert into standby(dataservizio,orainizio,durata,siglamezzo,tiposervizio) values(:DTS,:ORS,:DRT,:SIG,:TPS)"));
    }
    // Binds DTS, ORS, DRT, SIG and TPS for either statement; IDS is bound above only for the
    // update.
    m_fields.bind(q);
    // Keep the new key, so that a second "Salva" changes this stand-by instead of storing
    // it twice.
    if (m_id <= 0) m_id = insertWithKey(q);
    else q.exec();
    markSaved();
}

// ---------------------------------------------------------------- list window

TFoStandby::TFoStandby(QWidget *parent) : ListWindow(parent), m_model(nullptr)
{
    setObjectName(QStringLiteral("TFoStandby"));
    setWindowTitle(QStringLiteral("FoStandBy"));
    resize(560, 420);
    setSizeGripEnabled(true);

    // Placed by the layout.
    Form f(this);
    DBGrid1 = f.grid("DBGrid1", {col::date("dataservizio", 100), col::text("orapartenza", 5, 90),
                                 col::text("durata", 5, 90), col::text("siglamezzo", 15, 130),
                                 col::integer("ID").hidden(), col::text("tiposervizio", 20).hidden()});
    // The model and table are kept: CarTabella writes the rows into the table and then asks the
    // model to refresh.
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();
    // Every cell's colour is asked of cellColor with its row, field and role.
    m_model->setColorFn([this](int row, const QString &field, int role) { return cellColor(row, field, role); });

    Button1 = f.button("Button1", QStringLiteral(" + "), 0, 0, 100, 30);
    Button2 = f.button("Button2", QStringLiteral("-"), 0, 0, 100, 30);
    QFont bf = Button1->font();
    bf.setPointSize(16);
    bf.setBold(true);
    Button1->setFont(bf);
    Button2->setFont(bf);

    on(Button1, &QPushButton::clicked, this, &TFoStandby::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoStandby::Button2Click);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoStandby::DBGrid1DblClick);
    setListLayout(ListLayout(DBGrid1).margin(12).column(64).buttons({Button1, Button2}, 48));

    // The list is read once here; reload reads it again only on the return from an entry.
    CarTabella();
}

TFoStandby::~TFoStandby() = default;


void TFoStandby::CarTabella()
{
    Query q(kDB);
    // Only stand-bys whose day is today or later, in date order; date() drops the time part, so a
    // stand-by later today still counts.
    q.add(QStringLiteral("select * from standby where date(dataservizio) >= current_date() order by dataservizio"));
    q.open();
    // The table is emptied only after the query has opened, then refilled row by row; the grid
    // sees the change at the refresh below.
    m_table->clear();
    for (; !q.eof(); q.next()) {
        const int r = m_table->append();
        m_table->set(r, QStringLiteral("ID"), q.integer(QStringLiteral("ID")));
        // The column orainizio is shown in the grid field orapartenza, cut to hh:mm by hhmm.
        m_table->set(r, QStringLiteral("orapartenza"), hhmm(q, QStringLiteral("orainizio")));
        m_table->set(r, QStringLiteral("durata"), hhmm(q, QStringLiteral("durata")));
        m_table->set(r, QStringLiteral("dataservizio"), q.date(QStringLiteral("dataservizio")));
        m_table->set(r, QStringLiteral("siglamezzo"), q.str(QStringLiteral("siglamezzo")));
        m_table->set(r, QStringLiteral("tiposervizio"), q.str(QStringLiteral("tiposervizio")));
    }
    q.close();
    m_model->refresh();
    // Selects the first row whenever there is one, so a row stays selected after each reload,
    // including after a delete.
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

QVariant TFoStandby::cellColor(int row, const QString &field, int role) const
{
    Q_UNUSED(field);
    // Only the text colour is set, from the weekday of the row's date; every other role returns an
    // empty QVariant, so the grid keeps its default.
    if (role == Qt::ForegroundRole) return weekdayColor(m_table->value(row, QStringLiteral("dataservizio")).toDate());
    return QVariant();
}

void TFoStandby::openEntry(int row)
{
    // Shown again when the entry closes: the show reads the list again.
    stepAside([&] {
        TFoStby f(this);
        if (row < 0) {
            // A negative row means a new stand-by: only the date is filled, with today, and the
            // key stays 0, so Salva inserts.
            f.EdI->setText(dateToStr(QDate::currentDate()));
        } else {
            // The key is set first so that Salva updates this row; the times come back as the
            // hh:mm text shown in the grid.
            f.setId(m_table->integer(row, QStringLiteral("ID")));
            f.EdI->setText(m_table->text(row, QStringLiteral("dataservizio")));
            f.MaskEdit1->setText(m_table->text(row, QStringLiteral("orapartenza")));
            f.MaskEdit2->setText(m_table->text(row, QStringLiteral("durata")));
            f.CBMezzo->setEditText(m_table->text(row, QStringLiteral("siglamezzo")));
            f.CBTipo->setEditText(m_table->text(row, QStringLiteral("tiposervizio")));
        }
        showModal(&f);
    });
}

void TFoStandby::Button1Click() { openEntry(-1); }

void TFoStandby::DBGrid1DblClick()
{
    withCurrentRow([this](int r) { openEntry(r); });
}

void TFoStandby::Button2Click()
{
    withCurrentRow([this](int r) {
        deleteByKey(kDB, {QStringLiteral("delete from standby where ID = :IDS")}, QStringLiteral("IDS"),
                    m_table->integer(r, QStringLiteral("ID")));
        // Reads the list again after the delete so that the grid drops the row.
        CarTabella();
    });
}
