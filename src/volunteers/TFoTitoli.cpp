#include "volunteers/TFoTitoli.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "platform/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace vlm;


TFoTitoli::TFoTitoli(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoTitoli"));
    setWindowTitle(QStringLiteral("Titoli"));
    setFixedSize(420, 262);

    Form f(this);
    f.label("Label1", QStringLiteral("Titolo"), 16, 19, 110);
    Cb1 = f.dropDown("Cb1", 130, 16, 274);
    f.label("Label2", QStringLiteral("Data Esame"), 16, 57, 110);
    Me1 = f.date("Me1", 130, 54);
    f.label("Label3", QStringLiteral("Luogo"), 16, 95, 110);
    Edit1 = f.edit("Edit1", 130, 92, 274);
    f.label("Label4", QStringLiteral("Num. Attestato"), 16, 133, 110);
    Edit2 = f.edit("Edit2", 130, 130, 180);
    f.label("Label5", QStringLiteral("Scadenza"), 16, 171, 110);
    Me2 = f.date("Me2", 130, 168);
    Button1 = f.button("Button1", QStringLiteral("Salva"), 304, 214, 100);
    on(Button1, &QPushButton::clicked, this, &TFoTitoli::Button1Click);

    // The title is saved as the code of its description and the exam date is required:
    // both are bound by hand in the save. The expiry may stay empty (no expiry).
    m_fields.text(QStringLiteral("DESCRIZIONE"), QString(), Cb1)
        .date(QStringLiteral("DATAESAME"), QString(), Me1)
        .date(QStringLiteral("SCADENZA"), QStringLiteral("SCA"), Me2)
        .trimmed(QStringLiteral("LUOGO"), QStringLiteral("LUO"), Edit1)
        .trimmed(QStringLiteral("NMRATTESTATO"), QStringLiteral("IDA"), Edit2);
}

void TFoTitoli::openFor(QWidget *parent, qint64 idVolontario, qint64 idTitolo)
{
    std::unique_ptr<TFoTitoli> f(new TFoTitoli(parent));
    f->setVolontario(idVolontario);
    f->setId(idTitolo);
    showModal(f.get());
}

bool TFoTitoli::deleteQualification(const QString &tip, qint64 id)
{
    if (tip != QLatin1String("T")) return false;
    Query q(kDB);
    q.add(QStringLiteral("delete from Titoli where ID=:IDT"));
    q.bindInt(QStringLiteral("IDT"), id);
    return q.exec() > 0;
}

void TFoTitoli::showEvent(QShowEvent *e)
{
    RecordWindow::showEvent(e);
    guard([this] { FormShow(); });
}

void TFoTitoli::FormShow()
{
    Query q(kDB);
    if (m_id > 0) {
        q.add(QStringLiteral("select * from Titolic where ID=:IDT"));
        q.bindInt(QStringLiteral("IDT"), m_id);
        q.open();
        if (!q.isEmpty() && q.str(QStringLiteral("TIP")) == QLatin1String("T")) {
            // The stored expiry shows empty when the qualification does not expire.
            m_fields.load(q);
        } else {
            // Not a qualification of Titoli (one earned in a course, or one deleted in the
            // meantime): the boxes stay empty and "Salva" adds a new qualification rather
            // than writing over an unrelated row.
            m_id = 0;
        }
        q.close();
    } else {
        m_id = 0;  // a key below 0 names a row of another kind, never a row of Titoli
    }
    q.clear();
    q.add(QStringLiteral("select * from Elenchi where TIPO='A'"));
    q.open();
    QStringList items;
    for (; !q.eof(); q.next()) items << q.str(QStringLiteral("DESCRIZIONE"));
    q.close();
    Cb1->setItems(items);
}

void TFoTitoli::Button1Click()
{
    // Both dates are converted before anything is written.
    const QDate esame = strToDate(Me1->text());

    Query c(kDB);
    c.add(QStringLiteral("select CODICE from Elenchi where DESCRIZIONE=:DES and TIPO='A'"));
    c.bindText(QStringLiteral("DES"), Cb1->currentText().trimmed());
    c.open();
    const QString codice = c.isEmpty() ? QString() : c.str(QStringLiteral("CODICE"));
    c.close();

    Query q(kDB);
    if (m_id != 0) {
        q.add(QStringLiteral("update Titoli set IDVOLONTARIO=:IDV,CODICE=:CDA,DATAESAME=:DTE,LUOGO=:LUO,NMRATTESTATO=:IDA,"
                             "SCADENZA=:SCA where ID=:IDT"));
        q.bindInt(QStringLiteral("IDT"), m_id);
    } else {
        q.add(QStringLiteral("insert into Titoli(IDVOLONTARIO,CODICE,DATAESAME,LUOGO,NMRATTESTATO,SCADENZA) "
                             "values(:IDV,:CDA,:DTE,:LUO,:IDA,:SCA)"));
    }
    m_fields.bind(q);
    q.bindInt(QStringLiteral("IDV"), m_idv);
    q.bindText(QStringLiteral("CDA"), codice);
    q.bindDate(QStringLiteral("DTE"), esame);
    // A new row and its key as one unit: a further "Salva" updates this qualification
    // instead of adding it again.
    if (m_id == 0) m_id = insertWithKey(q);
    else q.exec();
    markSaved();
}

void TFoTitoli::saveRecord() { Button1Click(); }
