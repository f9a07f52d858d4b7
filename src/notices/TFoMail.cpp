/*
 * Builds a fixed-size mail dialog whose Invia button hands the recipient, subject, body lines and
 * blind copies to InviaMail and then closes. The blind copies are typed one per line and sent
 * joined with semicolons.
 */
#include "notices/TFoMail.h"

#include "core/Services.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Guard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace vlm;

// One final line end is dropped so that it adds no empty line: "a", line end, "b", line end gives
// two lines, and an empty box gives none.
QStringList memoLines(const QPlainTextEdit *memo)
{
    QString text = memo->toPlainText();
    if (text.isEmpty()) return {};
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

TFoMail::TFoMail(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFoMail"));
    setWindowTitle(QStringLiteral("Invio Mail"));
    setFixedSize(620, 520);

    Form f(this, 24);
    Label1 = f.label(QStringLiteral("A:"), 12, 14, 70, 21);
    Edit1 = f.edit("Edit1", 86, 12, 520);
    Label2 = f.label(QStringLiteral("CCN: "), 12, 46, 70, 21);
    Memo1 = f.memo("Memo1", 86, 44, 520, 110);
    Label3 = f.label(QStringLiteral("Oggetto:"), 12, 166, 70, 21);
    Edit2 = f.edit("Edit2", 86, 164, 520);
    Memo2 = f.memo("Memo2", 12, 198, 594, 270);
    Button1 = f.button("Button1", QStringLiteral("Invia"), 506, 480, 100, 30);
    on(Button1, &QPushButton::clicked, this, &TFoMail::Button1Click);
}

QString TFoMail::ccnText() const
{
    QStringList parts;
    for (const QString &l : memoLines(Memo1)) parts << l.trimmed();
    // Blank lines stay as empty entries, so a, blank, b gives a;;b.
    return parts.join(QLatin1Char(';'));
}

// "Invia": the message goes to the mail client as it stands; nothing is checked.
void TFoMail::Button1Click()
{
    InviaMail(Edit1->text(), Edit2->text(), memoLines(Memo2), ccnText());
    accept();
}

void TFoMail::openForVolunteers(QWidget *parent, const QStringList &addresses)
{
    TFoMail w(parent);
    // The recipient is the stored MAIL_VOLONTARI value, and the blind copies are the given
    // addresses, one per line.
    w.Edit1->setText(LeggiDato(QStringLiteral("MAIL_VOLONTARI")));
    w.Memo1->setPlainText(addresses.join(QLatin1Char('\n')));
    showModal(&w);
}
