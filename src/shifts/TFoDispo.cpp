/*
 * An editor for one availability period of a volunteer in the disponibilita table: its kind, a
 * date range, a time range and seven weekday flags. Each show reloads the row named by m_id,
 * through m_fields and through the kind box set by hand; a new period (key 0) keeps the window's
 * defaults. Salva converts the dates and times, binds the rest through m_fields together with the
 * volunteer key, then updates or inserts. An insert stores the new key in m_id, so the next Salva
 * updates the same row.
 */
#include "shifts/TFoDispo.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "shifts/ShiftTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace vlm;

TFoDispo::TFoDispo(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoDispo"));
    setWindowTitle(QStringLiteral("Disponibilità Volontario "));
    setFixedSize(430, 330);

    Form f(this);
    f.label(QStringLiteral("Tipo"), 16, 20, 80);
    ComboBox1 = f.choice("ComboBox1", 100, 16, 140, {QStringLiteral("Assente"), QStringLiteral("Disponibile")});
    // A new period starts as available.
    ComboBox1->setCurrentText(QStringLiteral("Disponibile"));
    f.label(QStringLiteral("Dal Giorno"), 16, 60, 80);
    MaskEdit1 = f.date("MaskEdit1", 100, 56);
    f.label(QStringLiteral("al Giorno"), 220, 60, 80);
    MaskEdit2 = f.date("MaskEdit2", 300, 56);
    f.label(QStringLiteral("Dalle ore"), 16, 100, 80);
    MaskEdit3 = f.time("MaskEdit3", 100, 96);
    f.label(QStringLiteral("alle ore"), 220, 100, 80);
    MaskEdit4 = f.time("MaskEdit4", 300, 96);

    auto *group = new QGroupBox(QStringLiteral("Tutti i"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(16, 136, 398, 120);
    // Switches the form to the group box, so the seven check boxes below are placed inside it, at
    // coordinates relative to the group.
    f.page(group);
    CheckBox1 = f.check("CheckBox1", QStringLiteral("Lunedì"), 12, 28, 92);
    CheckBox2 = f.check("CheckBox2", QStringLiteral("Martedì"), 107, 28, 92);
    CheckBox3 = f.check("CheckBox3", QStringLiteral("Mercoledì"), 202, 28, 92);
    CheckBox4 = f.check("CheckBox4", QStringLiteral("Giovedì"), 297, 28, 92);
    CheckBox5 = f.check("CheckBox5", QStringLiteral("Venerdì"), 12, 64, 92);
    CheckBox6 = f.check("CheckBox6", QStringLiteral("Sabato"), 107, 64, 92);
    CheckBox7 = f.check("CheckBox7", QStringLiteral("Domenica"), 202, 64, 92);

    // Built with a fresh Form on the window because f now places widgets inside the group; the
    // button sits below the group, on the window itself.
    Button1 = Form(this).button("Button1", QStringLiteral("Salva"), 314, 278, 100);
    Button1->setAutoDefault(true);  // Enter in a box saves
    on(Button1, &QPushButton::clicked, this, &TFoDispo::Button1Click);

    // The period's fields. The kind of period reads anything but "Assente" as
    // "Disponibile", and both days are required: those are read and bound by hand.
    m_fields.text(QString(), QStringLiteral("TPO"), ComboBox1)
        .date(QStringLiteral("DATAI"), QString(), MaskEdit1)
        .date(QStringLiteral("DATAF"), QString(), MaskEdit2)
        .time(QStringLiteral("ORAI"), QString(), MaskEdit3)
        .time(QStringLiteral("ORAF"), QString(), MaskEdit4);
    // Weekdays, Monday to Sunday: "S" when ticked, "N" otherwise.
    const char *const columns[7] = {"GSLU", "GSMA", "GSME", "GSGI", "GSVE", "GSSA", "GSDO"};
    // Both arrays follow the same order: entry i names the column and the parameter for weekday i,
    // so Wednesday reads GSME and binds GME.
    const char *const params[7] = {"GLU", "GMA", "GME", "GGI", "GVE", "GSA", "GDO"};
    // weekdays() returns the boxes Monday first, matching the arrays' index.
    const QList<QCheckBox *> days = weekdays();
    for (int i = 0; i < 7; ++i)
        m_fields.flag(QString::fromLatin1(columns[i]), QString::fromLatin1(params[i]), days[i], QStringLiteral("S"),
                      QStringLiteral("N"));
}

QList<QCheckBox *> TFoDispo::weekdays() const
{
    return {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7};
}

void TFoDispo::showEvent(QShowEvent *e)
{
    RecordWindow::showEvent(e);
    guard([this] { FormShow(); });
}

void TFoDispo::FormShow()
{
    // Nothing to read for a new period, so the boxes keep their defaults.
    if (m_id <= 0) return;
    Query q(vlm::kDB);
    q.add(QStringLiteral("select * from disponibilita where ID=:IDD"));
    q.bindInt(QStringLiteral("IDD"), m_id);
    q.open();
    // A key with no row leaves the boxes as they were.
    if (q.isEmpty()) return;
    ComboBox1->setCurrentText(q.str(QStringLiteral("TIPO")) == QLatin1String("Assente") ? QStringLiteral("Assente")
                                                                                         : QStringLiteral("Disponibile"));
    // Loads the columns that m_fields names, including the dates, the times and the weekday flags.
    m_fields.load(q);
    q.close();
}

void TFoDispo::Button1Click()
{
    // Every date and time is converted before anything is written.
    const QDate dal = strToDate(MaskEdit1->text().trimmed());
    const QDate al = strToDate(MaskEdit2->text().trimmed());
    const QString dalle = timeText(MaskEdit3->text());
    const QString alle = timeText(MaskEdit4->text());

    Query q(vlm::kDB);
    // Any non-zero key updates; zero inserts.
    if (m_id != 0) {
        q.add(QStringLiteral("Update disponibilita set IDV=:IVD,TIPO=:TPO,DATAI=:DTI,DATAF=:DTF,ORAI=:ORI,ORAF=:ORF,GSLU=:GLU,"
                             "GSMA=:GMA,GSME=:GME,GSGI=:GGI,GSVE=:GVE,GSSA=:GSA,GSDO=:GDO  where ID=:IDD"));
        q.bindInt(QStringLiteral("IDD"), m_id);
    } else {
        q.add(QStringLiteral("Insert into disponibilita(IDV,TIPO,DATAI,DATAF,ORAI,ORAF,GSLU,GSMA,GSME,GSGI,GSVE,GSSA,GSDO) "
                             "VALUE(:IVD,:TPO,:DTI,:DTF,:ORI,:ORF,:GLU,:GMA,:GME,:GGI,:GVE,:GSA,:GDO)"));
    }
    m_fields.bind(q);
    // The volunteer key and the converted dates and times are bound by hand after m_fields.bind,
    // since their bindings above name no parameter.
    q.bindInt(QStringLiteral("IVD"), m_idv);
    q.bindDate(QStringLiteral("DTI"), dal);
    q.bindDate(QStringLiteral("DTF"), al);
    q.bindText(QStringLiteral("ORI"), dalle);
    q.bindText(QStringLiteral("ORF"), alle);
    // A new row and its key as one unit: a further "Salva" updates it.
    if (m_id == 0) m_id = vlm::insertWithKey(q);
    else q.exec();
    // No accept follows, so the window stays open after Salva.
    markSaved();
}

void TFoDispo::saveRecord() { Button1Click(); }
