/*
 * Edits one row of Visite and its Appuntamenti slots, shown in a grid. FormActivate loads the
 * visit's boxes through m_fields, then CarTabella fills the grid; "Genera" rebuilds empty slots
 * from the start, end and step boxes. save writes the visit (insert with key, or update), then
 * only the slots that are new or were typed into, checking each stored one against the name the
 * server now holds. m_edited is set by the grid's after-set hook and cleared by loading and
 * saving; reject and done use it to save changed slots before closing. "Copia" detaches the boxes
 * from the stored visit, so the next save inserts a new one.
 */
#include "appointments/TFoAppunta.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/EditGrid.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "reports/TQR4.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTime>

using namespace vlm;

TFoAppunta::TFoAppunta(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoAppunta"));
    // The load waits for the first show, so a caller can set the visit with setVisitId first;
    // load() then runs FormActivate.
    setLoad(Load::FirstShow);
    setWindowTitle(QStringLiteral("Appuntamenti"));
    resize(780, 560);
    setSizeGripEnabled(true);

    Form f(this, 28);
    Label1 = f.label(QStringLiteral("Medico"), 12, 15, 70);
    Label2 = f.label(QStringLiteral("Stanza"), 372, 15, 60);
    Label3 = f.label(QStringLiteral("Data"), 12, 51, 70);
    Label4 = f.label(QStringLiteral("Dalle"), 206, 51, 40);
    Label5 = f.label(QStringLiteral("Alle"), 312, 51, 36);
    Label6 = f.label(QStringLiteral("Ogni"), 416, 51, 40);
    Label7 = f.label(QStringLiteral("Min."), 508, 51, 40);
    Label8 = f.label(QStringLiteral("Note"), 12, 87, 70);
    Label9 = f.label(QStringLiteral("Appuntamenti"), 12, 171, 120);

    ComboBox1 = f.combo("ComboBox1", 90, 12, 260);
    ComboBox2 = f.combo("ComboBox2", 436, 12, 140,
                        {QStringLiteral("STANZA 1"), QStringLiteral("STANZA 2"), QStringLiteral("STANZA 3 "),
                         QStringLiteral("STANZA 4"), QStringLiteral("STANZA 5 ")});
    // A doctor or room typed into a box is not added to its list.
    for (QComboBox *c : {ComboBox1, ComboBox2}) c->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->setCurrentIndex(0);

    MaskEdit1 = f.date("MaskEdit1", 90, 48);
    MaskEdit2 = f.time("MaskEdit2", 246, 48, 56);
    MaskEdit3 = f.time("MaskEdit3", 350, 48, 56);
    Edit1 = f.edit("Edit1", 456, 48, 46);
    // Three characters at most; slotLength then narrows this to 1–59 minutes.
    Edit1->setMaxLength(3);
    Memo1 = f.memo("Memo1", 90, 84, 486, 72);

    // The buttons and the grid are placed by resizeEvent.
    Button1 = f.button("Button1", QStringLiteral("Genera"), 0, 0, 90, 30);
    Button2 = f.button("Button2", QStringLiteral("Salva"), 0, 0, 90, 30);
    Button3 = f.button("Button3", QStringLiteral("Copia"), 0, 0, 90, 30);
    Button4 = f.button("Button4", QStringLiteral("Stampa"), 0, 0, 90, 30);

    DBGrid1 = new EditGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->verticalHeader()->setVisible(false);
    // NOMECARICATO and CAMBIATO are bookkeeping for save and are left out of the shown columns
    // below, as is ID.
    DBGrid1->table()
        ->addText(QStringLiteral("ORA"), 5)
        .addText(QStringLiteral("NOME"), 40)
        .addText(QStringLiteral("TELEFONO"), 20)
        .addInt(QStringLiteral("ID"))
        .addText(QStringLiteral("NOTE"), 150)
        .addText(QStringLiteral("NOMECARICATO"), 0)  // the name as loaded, to tell another desk's booking
        .addInt(QStringLiteral("CAMBIATO"));         // 1 once the row was typed into
    DBGrid1->setColumns({{QStringLiteral("ORA"), QStringLiteral("ORA")},
                         {QStringLiteral("NOME"), QStringLiteral("NOME")},
                         {QStringLiteral("TELEFONO"), QStringLiteral("TELEFONO")},
                         {QStringLiteral("NOTE"), QStringLiteral("NOTE")}});
    // A typed slot is written by the next save; after "Copia" no slot is shown.
    DBGrid1->editModel()->setAfterSet([this](int row, const QString &) {
        // Any cell set through the grid marks its row, so save writes it even when it is a stored
        // slot, and closing saves it.
        table()->set(row, QStringLiteral("CAMBIATO"), 1);
        m_edited = true;
    });

    // The visit's columns, the parameters of its save and the boxes that show them. The
    // times and the slot length must be given and are converted by hand (save).
    m_fields.text(QStringLiteral("MEDICO"), QStringLiteral("MED"), ComboBox1)
        .day(QStringLiteral("DATA"), QStringLiteral("DTA"), MaskEdit1)
        .time(QStringLiteral("ORAINIZIO"), QString(), MaskEdit2)
        .time(QStringLiteral("ORAFINE"), QString(), MaskEdit3)
        .text(QStringLiteral("DURATA"), QString(), Edit1)
        .text(QStringLiteral("LUOGO"), QStringLiteral("LUO"), ComboBox2)
        .text(QStringLiteral("DESCRIZIONE"), QStringLiteral("DES"), Memo1);

    on(Button1, &QPushButton::clicked, this, &TFoAppunta::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoAppunta::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TFoAppunta::Button3Click);
    on(Button4, &QPushButton::clicked, this, &TFoAppunta::Button4Click);
}

TFoAppunta::~TFoAppunta() = default;

GridTable *TFoAppunta::table() const { return DBGrid1->table(); }

// The row becomes current at its first column.
void TFoAppunta::selectRow(int row) { DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, 0)); }

// Buttons are right-aligned in a row with 8 px gaps. At width 780, x starts at 780-12-360-24 =
// 384, giving buttons at 384, 482, 580 and 678, the last ending 12 px from the edge.
void TFoAppunta::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    const int w = width(), h = height();
    const int bw = 90, by = 164;
    int x = w - 12 - 4 * bw - 3 * 8;
    for (QPushButton *b : {Button1, Button2, Button3, Button4}) {
        b->setGeometry(x, by, bw, 30);
        x += bw + 8;
    }
    // The grid fills the rest below the buttons, keeping a 12 px margin.
    DBGrid1->setGeometry(12, by + 40, w - 24, h - by - 40 - 12);
    QFont f = DBGrid1->font();
    // The grid's font grows with the window: 780/55 gives 14 points. qMax keeps it at least 1 in a
    // very narrow window.
    f.setPointSize(qMax(1, w / 55));
    DBGrid1->setFont(f);
    DBGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 8);
    // The time column fits one character more than an hh:mm text.
    DBGrid1->setColumnWidth(0, QFontMetrics(f).horizontalAdvance(QStringLiteral("00:000")));
    // Name and phone take 30% and 20% of the grid's width. At width 780 that is 756*30/100 = 226
    // and 151 px.
    DBGrid1->setColumnWidth(1, (w - 24) * 30 / 100);
    DBGrid1->setColumnWidth(2, (w - 24) * 20 / 100);
}

// ---------------------------------------------------------------- conversions

QTime TFoAppunta::strToTime(const QString &text) { return vlm::strToTime(text); }

// strToIntDef defaults to -1, so text that is not a number fails with the same message as an
// out-of-range one. "0", "60" and "abc" throw; " 15 " returns 15.
int TFoAppunta::slotLength(const QString &text)
{
    const QString t = text.trimmed();
    const qint64 n = strToIntDef(t, -1);
    if (n < 1 || n > 59)
        throw DbError(QLatin1Char('\'') + t + QStringLiteral("' non è una durata valida (da 1 a 59 minuti)"));
    return int(n);
}

// Counts in minutes since midnight; seconds are ignored. For 09:00 to 10:00 every 20: 540, 560,
// 580, 600, giving 09:00, 09:20, 09:40, 10:00. An end before the start gives an empty list.
QStringList TFoAppunta::slotTimes(const QTime &start, const QTime &end, int minutes)
{
    QStringList out;
    // A step below 1 would never advance the loop, so it gives no slots.
    if (minutes < 1) return out;
    const int from = start.hour() * 60 + start.minute();
    const int to = end.hour() * 60 + end.minute();
    for (int t = from; t <= to; t += minutes)
        out << QStringLiteral("%1:%2").arg(t / 60, 2, 10, QLatin1Char('0')).arg(t % 60, 2, 10, QLatin1Char('0'));
    return out;
}

// ---------------------------------------------------------------- loading

void TFoAppunta::FormActivate()
{
    // A new visit loads nothing: the boxes keep what the caller put in them.
    if (m_visitId > 0) {
        Query q(kDB);
        q.add(QStringLiteral("select * from Visite where ID=:IDI"));
        q.bindInt(QStringLiteral("IDI"), m_visitId);
        q.open();
        if (!q.isEmpty()) m_fields.load(q);
        q.close();
    }
    CarTabella();
}

void TFoAppunta::CarTabella()
{
    // The cell being edited is committed before the rows are replaced.
    DBGrid1->commitEdits();
    Query q(kDB);
    q.add(QStringLiteral("select * from Appuntamenti where IDVISITA=:IDV ORDER BY ORA"));
    q.bindInt(QStringLiteral("IDV"), m_visitId);
    q.open();
    // NOME is read twice. The copy in NOMECARICATO keeps the name as loaded, so save can tell an
    // edit made here from a booking made elsewhere.
    table()->fillFrom(q, {{QStringLiteral("ID"), QStringLiteral("ID")},
                          {QStringLiteral("NOME"), QStringLiteral("NOME")},
                          {QStringLiteral("TELEFONO"), QStringLiteral("TELEFONO")},
                          {QStringLiteral("ORA"), QStringLiteral("ORA")},
                          {QStringLiteral("NOTE"), QStringLiteral("NOTE")},
                          {QStringLiteral("NOME"), QStringLiteral("NOMECARICATO")}});
    q.close();
    // This reopens the slot table after "Copia" closed it; tableOpen reads the same flag.
    DBGrid1->editModel()->setRowsShown(true);
    DBGrid1->editModel()->refresh();
    if (table()->rowCount() > 0) selectRow(0);
    m_edited = false;
}

// ---------------------------------------------------------------- buttons

void TFoAppunta::Button1Click()
{
    // Everything converts before the slot table is touched.
    const QTime dalle = strToTime(MaskEdit2->text());
    const QTime alle = strToTime(MaskEdit3->text());
    // All three conversions can throw, and they run before the table is cleared, so a bad box
    // leaves the current slots untouched.
    const int ogni = slotLength(Edit1->text());
    DBGrid1->commitEdits();
    const bool edited = m_edited;
    // Every shown slot, booked ones included, is replaced by the generated empty ones.
    table()->clear();
    for (const QString &ora : slotTimes(dalle, alle, ogni)) {
        const int r = table()->append();
        table()->set(r, QStringLiteral("ORA"), ora);
        // ID 0 makes save insert the row as a new slot of this visit, whatever CAMBIATO holds.
        table()->set(r, QStringLiteral("ID"), 0);
    }
    DBGrid1->editModel()->setRowsShown(true);
    DBGrid1->editModel()->refresh();
    if (table()->rowCount() > 0) selectRow(0);
    // When nothing was typed before, closing does not write the generated slots; "Salva" does.
    m_edited = edited;  // generating is no change of a row
}

bool TFoAppunta::save()
{
    DBGrid1->commitEdits();
    Query q(kDB);
    // No stored visit yet (new, or after "Copia"): an insert. Otherwise an update by key.
    if (m_visitId < 1) {
        q.add(QStringLiteral("insert into Visite(MEDICO,DATA,ORAINIZIO,ORAFINE,LUOGO,DESCRIZIONE,DURATA) "
                             "values(:MED,:DTA,:ORI,:ORF,:LUO,:DES,:DUR)"));
    } else {
        q.add(QStringLiteral("update Visite set MEDICO=:MED,DATA=:DTA,LUOGO=:LUO,DESCRIZIONE=:DES,DURATA=:DUR,"
                             "ORAINIZIO=:ORI,ORAFINE=:ORF where ID=:IDI"));
        q.bindInt(QStringLiteral("IDI"), m_visitId);
    }
    // Every box converts before anything is written.
    const QString ogni = Edit1->text().trimmed();
    const qint64 durata = strToInt(ogni);
    // Any other error of strToInt propagates before anything is written.
    if (durata < 1) throw DbError(QLatin1Char('\'') + ogni + QStringLiteral("' non è una durata valida"));
    // Binds the parameters named in m_fields (MED, DTA, LUO, DES). DURATA and the two times have
    // no parameter there and are bound below.
    m_fields.bind(q);
    const QTime dalle = strToTime(MaskEdit2->text());
    const QTime alle = strToTime(MaskEdit3->text());
    q.bindInt(QStringLiteral("DUR"), durata);
    // A typed 09:30 is sent as 09:30:00.
    q.bindText(QStringLiteral("ORI"), dalle.toString(QStringLiteral("HH:mm:ss")));
    q.bindText(QStringLiteral("ORF"), alle.toString(QStringLiteral("HH:mm:ss")));
    // A new visit and its key as one unit.
    if (m_visitId < 1) m_visitId = insertWithKey(q);
    else q.exec();

    // After "Copia" the table is closed and no slot is written.
    for (int r = 0; tableOpen() && r < table()->rowCount(); ++r) {
        const qint64 id = table()->integer(r, QStringLiteral("ID"));
        const QString nome = table()->text(r, QStringLiteral("NOME"));
        // A stored slot nobody typed into here has nothing to write: another desk may have
        // booked it meanwhile, and that booking stays.
        if (id != 0 && table()->integer(r, QStringLiteral("CAMBIATO")) == 0) continue;
        bool stored = false;
        // A stored slot is read again so its current name can be compared before anything is
        // overwritten.
        if (id != 0) {
            Query s(kDB);
            s.add(QStringLiteral("select * from Appuntamenti where ID=:IDA"));
            s.bindInt(QStringLiteral("IDA"), id);
            s.open();
            // A slot deleted on the server since loading is written again as a new row.
            stored = !s.isEmpty();
            const QString booked = stored ? s.str(QStringLiteral("NOME")) : QString();
            s.close();
            const QString caricato = table()->text(r, QStringLiteral("NOMECARICATO"));
            // A question is asked only when the server's name differs from both the typed name and
            // the loaded one, all trimmed. Loaded empty, typed X and stored Y asks; stored still
            // equal to the loaded name does not.
            if (!booked.isEmpty() && booked.trimmed() != nome.trimmed() && booked.trimmed() != caricato.trimmed()) {
                // Someone else booked this slot since it was loaded.
                if (messageBox(QStringLiteral("Errore"),
                               QStringLiteral("Appuntamento già prenotato a ") + booked + QStringLiteral(" Vuoi modificarlo ?"),
                               QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
                    // The visit is stored and its slots shown as stored: nothing typed is left.
                    CarTabella();
                    // Slots written earlier in this loop stay written; the reload shows them as
                    // stored.
                    markSaved();
                    return false;
                }
            }
        }
        Query q(kDB);
        if (stored) {
            q.add(QStringLiteral("Update Appuntamenti set NOME=:NOM,TELEFONO=:TEL,ORA=:ORA, NOTE=:NOT where ID=:IDA"));
            q.bindInt(QStringLiteral("IDA"), id);
        } else {
            // A new slot (or one no longer stored at all): written as a new row.
            q.add(QStringLiteral("insert into Appuntamenti(IDVISITA,ORA,NOME,TELEFONO,NOTE) Value(:IDV,:ORA,:NOM,:TEL,:NOT)"));
            q.bindInt(QStringLiteral("IDV"), m_visitId);
        }
        q.bindText(QStringLiteral("NOM"), nome);
        q.bindText(QStringLiteral("TEL"), table()->text(r, QStringLiteral("TELEFONO")));
        q.bindText(QStringLiteral("ORA"), table()->text(r, QStringLiteral("ORA")));
        q.bindText(QStringLiteral("NOT"), table()->text(r, QStringLiteral("NOTE")));
        // Stored now, with its key: a save repeated after an error further on updates it.
        if (!stored) table()->set(r, QStringLiteral("ID"), insertWithKey(q));
        else q.exec();
        // The row now matches the server, so a repeated save skips it unless it is typed into
        // again.
        table()->set(r, QStringLiteral("NOMECARICATO"), nome);
        table()->set(r, QStringLiteral("CAMBIATO"), 0);
    }
    m_edited = false;
    markSaved();
    return true;
}

void TFoAppunta::Button2Click()
{
    // Closes only when every slot was written. After a full save m_edited is false, so the done
    // that accept runs saves nothing more.
    if (save()) accept();
}

// The result is not used: a stop inside save just leaves the window as it is.
void TFoAppunta::saveRecord() { save(); }

void TFoAppunta::reject()
{
    DBGrid1->commitEdits();
    // With changed slots, closing goes through done, which saves them. Otherwise
    // RecordWindow::reject decides.
    if (m_edited) done(QDialog::Rejected);
    else RecordWindow::reject();
}

void TFoAppunta::done(int r)
{
    // Closing with changed slots saves them first; a save that stops keeps the window open.
    DBGrid1->commitEdits();
    if (m_edited) {
        bool saved = false;
        // saved stays false unless save returns true, so a save that stops or fails leaves the
        // window open.
        guard([this, &saved] { saved = save(); });
        if (!saved) return;
    }
    QDialog::done(r);
}

bool TFoAppunta::tableOpen() const { return DBGrid1->editModel()->rowsShown(); }

// Doctor, room, times, step and notes are kept; only the date and the link to the stored visit are
// cleared. "Salva" then inserts a new visit, with no slots until "Genera".
void TFoAppunta::Button3Click()
{
    DBGrid1->commitEdits();
    MaskEdit1->setText(QString());
    m_visitId = 0;
    table()->clear();
    DBGrid1->editModel()->setRowsShown(false);
    m_edited = false;  // the slots of the old visit are no longer shown
    DBGrid1->editModel()->refresh();
}

void TFoAppunta::Button4Click()
{
    DBGrid1->commitEdits();
    TQR4 r(this);
    r.QRLabel1->setText(ComboBox1->currentText());
    r.QRLabel2->setText(QStringLiteral("Appuntamenti del ") + MaskEdit1->text());
    // The sheet reads the stored visit by its id, so it shows what the server holds, not the grid.
    r.Query1->bindInt(QStringLiteral("IDV"), m_visitId);
    r.Query1->open();
    r.setQuery(r.Query1);
    r.preview(this);
    r.Query1->close();
}
