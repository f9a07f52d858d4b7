/*
 * Unloads pieces from one lot of an article chosen in the article box. Typing in the box runs
 * CB1Change, which takes the first matching article into m_idf and refills the lot grid through
 * caricaLotti. Enter goes through the event filter to CB1KeyPress, which first reduces long
 * scanned codes to their EAN. Button1Click reads the quantity and the selected row, then writes
 * the movement, the article total and the lot's used count. m_tb1 and m_model are the grid's own
 * table and model, taken once in the constructor and refreshed after every change of the rows.
 */
#include "stock/TFoScarichi.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "stock/Barcode.h"
#include "stock/Lotti.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vlm;

TFoScarichi::TFoScarichi(QWidget *parent) : ListWindow(parent), m_model(nullptr)
{
    setObjectName(QStringLiteral("TFoScarichi"));
    setWindowTitle(QStringLiteral("Scarico Magazzino"));
    setFixedSize(640, 520);

    QFont big = font();
    big.setPointSize(14);
    Form f(this);
    Label1 = f.label("Label1", QStringLiteral("Articolo"), 16, 16, 90, 30);
    Label1->setFont(big);
    CB1 = f.dropDown("CB1", 110, 14, 510, 34);
    CB1->setFont(big);
    // Keys typed in the box's line edit pass through eventFilter first, where Enter is caught.
    CB1->lineEdit()->installEventFilter(this);
    keepGroupSeparator(CB1);
    Label1->setBuddy(CB1);

    Label3 = f.label("Label3", QString(), 110, 54, 510, 24);

    DBGrid1 = f.grid("DBGrid1",
                     {col::integer("ID", 80), col::date("DATA", 130), col::date("SCADENZA", 130),
                      col::integer("QUANTITA", 100)},
                     16, 86, 604, 280);
    m_model = DBGrid1->gridModel();
    m_tb1 = DBGrid1->table();
    setListGrid(DBGrid1);
    // Rows are coloured at paint time from each lot's expiry and quantity, read from the same
    // table the grid shows.
    m_model->setColorFn([this](int row, const QString &, int role) {
        return coloreLotto(m_tb1->value(row, QStringLiteral("SCADENZA")).toDate(),
                           m_tb1->integer(row, QStringLiteral("QUANTITA")), role);
    });

    Label4 = f.label("Label4", QStringLiteral("Quantita"), 16, 386, 90, 24);
    Edit1 = f.edit("Edit1", 110, 382, 100, 30);
    Label4->setBuddy(Edit1);
    Label5 = f.label("Label5", QStringLiteral("Note"), 16, 426, 90, 24);
    Edit2 = f.edit("Edit2", 110, 422, 510, 30);
    Edit2->setMaxLength(100);
    Label5->setBuddy(Edit2);

    Button1 = f.button("Button1", QStringLiteral("Scarica"), 470, 468, 150, 40);

    on(CB1, &QComboBox::editTextChanged, this, [this] { CB1Change(CB1->currentText()); });
    on(Button1, &QPushButton::clicked, this, &TFoScarichi::Button1Click);
}

TFoScarichi::~TFoScarichi() = default;

void TFoScarichi::reload() { CB1->setFocus(); }

bool TFoScarichi::eventFilter(QObject *o, QEvent *e)
{
    if (o == CB1->lineEdit() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guard([this] { CB1KeyPress(); });
            return true;  // Enter belongs to the search, it presses no button
        }
    }
    return ListWindow::eventFilter(o, e);
}

void TFoScarichi::FormActivate()
{
    Query q(kDB);
    q.add(QStringLiteral("Select nome from Farmaci"));
    q.open();
    QStringList nomi;
    for (; !q.eof(); q.next()) nomi << q.str(QStringLiteral("nome"));
    q.close();
    CB1->setItems(nomi);  // the text in the box stays as typed
}

// Each change of the article box takes the first article that matches it, and its lots.
void TFoScarichi::CB1Change(const QString &text)
{
    // Cleared before the search, so text that matches nothing leaves no article and an empty grid.
    m_idf = 0;
    m_tb1->clear();
    m_model->refresh();

    Query q(kDB);
    // One parameter is tried against code, name, description, EAN and producer; with no ordering,
    // which match comes first is left to the database.
    q.add(QStringLiteral("select ID,DESCRIZIONE from Farmaci "));
    q.add(QStringLiteral(" where CODICE LIKE :CER "));
    q.add(QStringLiteral(" OR NOME LIKE :CER "));
    q.add(QStringLiteral(" OR DESCRIZIONE LIKE :CER "));
    q.add(QStringLiteral(" OR EAN LIKE :CER "));
    q.add(QStringLiteral(" OR PRODUTTORE LIKE :CER "));
    q.bindText(QStringLiteral("CER"), likeContains(text.trimmed()));
    q.open();
    if (!q.isEmpty()) {
        m_idf = q.integer(QStringLiteral("ID"));
        Label3->setText(q.str(QStringLiteral("DESCRIZIONE")));
    }
    q.close();
    caricaLotti();
}

void TFoScarichi::caricaLotti()
{
    m_tb1->clear();
    // No lots are read without an article.
    if (m_idf > 0) riempiLotti(m_tb1, m_idf);
    m_model->refresh();
    // The first lot is selected so an unload has a lot without a click.
    if (m_tb1->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

// Enter: a scanned package code is searched by the EAN inside it; the box is then emptied
// for the next code, keeping the article found.
void TFoScarichi::CB1KeyPress()
{
    QString testo = CB1->currentText();
    // Text longer than kScanLength is taken as a scanned package code and reduced to its EAN.
    if (testo.length() > kScanLength) testo = EanDaCodice(testo);
    {
        // Signals are blocked so setting the text does not run CB1Change on its own; it is called
        // once, just below.
        const QSignalBlocker block(CB1);
        CB1->setEditText(testo);
    }
    CB1Change(testo);
    // Emptying the box with signals blocked keeps a search of the empty text from running, which
    // would reset m_idf and the lots just found.
    const QSignalBlocker block(CB1);
    CB1->setCurrentIndex(-1);
    CB1->setEditText(QString());
}

// Takes the quantity out of the selected lot. The article found stays on screen with its
// lots reloaded, ready for the next unload.
void TFoScarichi::Button1Click()
{
    // Empty or unreadable text gives 0, which is left to scaricoPossibile to judge.
    const qint64 qta = strToIntDef(Edit1->text().trimmed(), 0);
    const int r = currentRow();
    // With no row selected the lot key is 0.
    const qint64 idl = r >= 0 ? m_tb1->integer(r, QStringLiteral("ID")) : 0;
    if (qta < 0) {
        // A negative unload would put pieces back into the lot.
        messageBox(QStringLiteral("Errore"), QStringLiteral("Quantità non valida"), QMessageBox::Warning);
        return;
    }
    if (!scaricoPossibile(m_idf, idl, qta)) return;
    const QDate scadenza = m_tb1->value(r, QStringLiteral("SCADENZA")).toDate();

    Query q(kDB);
    // The movement stores the pieces taken as a negative quantity (5 taken is -5), records the
    // current user, and links to the lot through IDM.
    q.add(QStringLiteral("insert into Movimenti(IDF,IDV,QUANTITA,RIFE,SCADENZA,IDM) VALUE(:IDF,:IDV,:QTN,:RIF,:SCA,:IDM)"));
    q.bindInt(QStringLiteral("IDF"), m_idf);
    q.bindInt(QStringLiteral("IDV"), m_userId);
    q.bindInt(QStringLiteral("QTN"), -qta);
    q.bindText(QStringLiteral("RIF"), Edit2->text().trimmed());
    // A lot without a valid expiry gives the movement a NULL expiry instead of an invalid date.
    if (scadenza.isValid()) q.bindDate(QStringLiteral("SCA"), scadenza);
    else q.bindNull(QStringLiteral("SCA"));
    q.bindInt(QStringLiteral("IDM"), idl);
    q.exec();

    q.clear();
    q.add(QStringLiteral("Update Farmaci set QUANTITA=QUANTITA+:QUA where ID=:IDFA"));
    // The article total falls by the same amount, 5 in the example.
    q.bindInt(QStringLiteral("QUA"), -qta);
    q.bindInt(QStringLiteral("IDFA"), m_idf);
    q.exec();

    q.clear();
    q.add(QStringLiteral("Update Movimenti set Q_USATA=Q_USATA+:QUA where ID=:IDFA"));
    // The lot's used count rises by the pieces taken, +5 in the example.
    q.bindInt(QStringLiteral("QUA"), qta);
    q.bindInt(QStringLiteral("IDFA"), idl);
    q.exec();

    // Reloading shows the lot's changed row; the quantity is emptied while the note stays for the
    // next unload.
    caricaLotti();
    Edit1->clear();
}
