/*
 * An editor for one shift slot in OrariTurni. The stored GIORNO value is either a code of list G
 * in Elenchi (10 or less) or a date serial (above 10). ComboBox1 names the kind of day, and its
 * extra entry GIORNO shows the hidden date box for a slot of one date. Each show rebuilds the day
 * list and, for a key above zero, loads the slot and sets either the kind or the date. Salva turns
 * the choice back into a GIORNO value, through the date box or dayCode, writes the row and closes
 * the dialog.
 */
#include "shifts/TFoIMTurni.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "shifts/ShiftTime.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vlm;

namespace {
// The entry appended after the kinds of day; it stands for a slot of one date.
const QString kGiorno = QStringLiteral("GIORNO");
}

TFoIMTurni::TFoIMTurni(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoIMTurni"));
    setWindowTitle(QStringLiteral("FoIMTurni"));
    setFixedSize(420, 250);

    Form f(this);
    f.label(QStringLiteral("Giorno"), 16, 20, 90);
    ComboBox1 = f.combo("ComboBox1", 110, 16, 160);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    MaskEdit1 = f.date("MaskEdit1", 282, 16);
    // Hidden until GIORNO is picked in ComboBox1; on save, its visibility decides whether a date
    // or a kind of day is stored.
    MaskEdit1->hide();

    f.label(QStringLiteral("Dalle Ore "), 16, 60, 90);
    MaskEdit2 = f.time("MaskEdit2", 110, 56);
    f.label(QStringLiteral("Alle Ore "), 200, 60, 90);
    MaskEdit3 = f.time("MaskEdit3", 282, 56);

    f.label(QStringLiteral("Tipo"), 16, 100, 90);
    ComboBox2 = f.combo("ComboBox2", 110, 96, 160);
    // The first kind is current, its text cleared: Down in the box starts from it.
    ComboBox2->addItems({QStringLiteral("OSCAR"), QStringLiteral("BRAVO"), QStringLiteral("BRAVO+"), QStringLiteral("INDIA")});
    ComboBox2->setEditText(QString());
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->lineEdit()->setMaxLength(20);

    f.label(QStringLiteral("Descrizione"), 16, 140, 90);
    Edit1 = f.edit("Edit1", 110, 136, 290);
    Edit1->setMaxLength(100);

    Button1 = f.button("Button1", QStringLiteral("Salva"), 300, 196, 100);
    Button1->setAutoDefault(true);  // Enter in a box saves

    // The slot's fields; its day (a kind of day or one date) and the times, which are
    // required, are read and bound by hand.
    m_fields.time(QStringLiteral("ORAI"), QString(), MaskEdit2)
        .time(QStringLiteral("ORAF"), QString(), MaskEdit3)
        .text(QStringLiteral("TIPO"), QStringLiteral("TPP"), ComboBox2)
        .text(QStringLiteral("DESCRIZ"), QStringLiteral("DES"), Edit1);

    // Any change of the day text, typed or picked, runs ComboBox1Change again.
    on(ComboBox1, &QComboBox::editTextChanged, this, &TFoIMTurni::ComboBox1Change);
    on(Button1, &QPushButton::clicked, this, &TFoIMTurni::Button1Click);
}

void TFoIMTurni::saveRecord() { Button1Click(); }

void TFoIMTurni::showEvent(QShowEvent *e)
{
    RecordWindow::showEvent(e);
    guard([this] { FormShow(); });
}

void TFoIMTurni::ComboBox1Change() { MaskEdit1->setVisible(ComboBox1->currentText() == kGiorno); }

void TFoIMTurni::FormShow()
{
    // Cleared first because every show fills the list again.
    ComboBox1->clear();
    Query q(vlm::kDB);
    q.add(QStringLiteral("SELECT * FROM Elenchi WHERE TIPO='G'"));
    q.open();
    for (; !q.eof(); q.next()) ComboBox1->addItem(q.str(QStringLiteral("DESCRIZIONE")));
    q.close();
    ComboBox1->addItem(kGiorno);
    ComboBox1->setEditText(QString());
    // A new slot stops here, with no day chosen.
    if (m_id <= 0) return;

    q.clear();
    q.add(QStringLiteral("SELECT * FROM OrariTurni WHERE ID=:IDO"));
    q.bindInt(QStringLiteral("IDO"), m_id);
    q.open();
    if (q.isEmpty()) return;
    m_fields.load(q);
    const qint64 giorno = q.integer(QStringLiteral("GIORNO"));
    q.close();
    // Values up to 10 are codes of list G and are looked up again for their description; larger
    // values are date serials. A code with no description leaves the box empty.
    if (giorno <= 10) {
        MaskEdit1->hide();
        q.clear();
        q.add(QStringLiteral("SELECT DESCRIZIONE FROM Elenchi WHERE TIPO='G' AND CODICE=:CDD"));
        q.bindText(QStringLiteral("CDD"), QString::number(giorno));
        q.open();
        ComboBox1->setEditText(q.isEmpty() ? QString() : q.str(QStringLiteral("DESCRIZIONE")));
        q.close();
    } else {
        // Setting the text to GIORNO also makes ComboBox1Change show the box, and the explicit
        // show keeps it visible in any case.
        MaskEdit1->setText(dateToStr(dateFromSerial(giorno)));
        ComboBox1->setEditText(kGiorno);
        MaskEdit1->show();
    }
}

qint64 TFoIMTurni::dayCode(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;  // an empty pattern would match every kind of day
    Query q(vlm::kDB);
    q.add(QStringLiteral("SELECT CODICE,DESCRIZIONE FROM Elenchi WHERE TIPO='G' AND DESCRIZIONE LIKE :DES ORDER BY ID"));
    // Matches every description that contains the text, in ID order; the first row is the
    // fallback.
    q.bindText(QStringLiteral("DES"), likeContains(t));
    q.open();
    // "Festivi" is also part of "Prefestivi": the description named in full wins.
    QString code = q.isEmpty() ? QString() : q.str(QStringLiteral("CODICE"));
    for (; !q.eof(); q.next())
        if (q.str(QStringLiteral("DESCRIZIONE")).trimmed().compare(t, Qt::CaseInsensitive) == 0) {
            code = q.str(QStringLiteral("CODICE"));
            break;
        }
    q.close();
    // The code is read as an integer, so an empty or non-numeric code gives 0. For example, "
    // festivi " is trimmed, matches both "Prefestivi" and "Festivi", and the code of "Festivi" is
    // returned whatever its ID.
    return strToIntDef(code, 0);
}

void TFoIMTurni::Button1Click()
{
    // Everything is converted before anything is written.
    const qint64 giorno = MaskEdit1->isVisibleTo(this) ? serialFromDate(strToDate(MaskEdit1->text().trimmed()))
                                                       : dayCode(ComboBox1->currentText());
    const QString dalle = timeText(MaskEdit2->text());
    const QString alle = timeText(MaskEdit3->text());

    Query q(vlm::kDB);
    // A non-zero key updates the slot; zero inserts a new one.
    if (m_id != 0) {
        q.add(QStringLiteral("UPDATE OrariTurni SET TIPO=:TPP,DESCRIZ=:DES,GIORNO=:GIO,ORAI=:ORI,ORAF=:ORF WHERE ID=:IDO"));
        q.bindInt(QStringLiteral("IDO"), m_id);
    } else {
        q.add(QStringLiteral("INSERT INTO OrariTurni(TIPO,DESCRIZ,GIORNO,ORAI,ORAF) VALUES(:TPP,:DES,:GIO,:ORI,:ORF)"));
    }
    m_fields.bind(q);
    q.bindInt(QStringLiteral("GIO"), giorno);
    q.bindText(QStringLiteral("ORI"), dalle);
    q.bindText(QStringLiteral("ORF"), alle);
    q.exec();
    markSaved();
    // The dialog closes after every save, and for an insert the new key is not read back.
    accept();
}
