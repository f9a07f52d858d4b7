/*
 * Runs the document register window: a grid of register entries, newest first, where a button
 * loads a chosen file into the selected entry's FILE column and a double click writes that column
 * back out to a file in the export folder. Both actions find their entry through selectedId, the
 * ID in the grid's current row, and read or write the Protocollo table through Query. Failures of
 * file access are thrown as std::runtime_error carrying the path in native form.
 */
#include "notices/TFoProt.h"

#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Env.h"
#include "platform/Files.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

using namespace vlm;

namespace {

// Never returns: the text's %1 takes the path with the platform's separators, and the thrown
// std::runtime_error ends the caller's action at that point.
[[noreturn]] void fileError(const QString &text, const QString &path)
{
    throw std::runtime_error(text.arg(QDir::toNativeSeparators(path)).toStdString());
}

}  // namespace

TFoProt::TFoProt(QWidget *parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("TFoProt"));
    setWindowTitle(QStringLiteral("Protocollo"));
    setFixedSize(760, 440);

    Form f(this);
    DBGrid1 = f.grid("DBGrid1",
                     {col::integer("ID", 60), col::text("TITOLO", 50, 330), col::text("OPERATORE", 20, 150),
                      col::text("ALLEGATO", 50, 190)},
                     8, 8, 744, 380);
    m_model = DBGrid1->gridModel();
    Tb1 = DBGrid1->table();
    setListGrid(DBGrid1);

    Button1 = f.button("Button1", QStringLiteral("Allega File"), 8, 400, 110, 30);

    on(Button1, &QPushButton::clicked, this, &TFoProt::Button1Click);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoProt::DBGrid1DblClick);
}

TFoProt::~TFoProt() = default;

void TFoProt::FormShow() { CarTabella(); }

void TFoProt::CarTabella()
{
    Tb1->clear();
    m_model->refresh();
    Query q(vlm::kDB);
    q.add(QStringLiteral("select ID,TITOLO,OPERATORE,NOMEFILE from Protocollo ORDER BY DATAREG DESC"));
    // Pairs each query column with a grid column, so the stored NOMEFILE appears under ALLEGATO;
    // the attachment's bytes are not selected for the list.
    m_model->readFrom(q, {{QStringLiteral("ID"), QStringLiteral("ID")},
                          {QStringLiteral("TITOLO"), QStringLiteral("TITOLO")},
                          {QStringLiteral("OPERATORE"), QStringLiteral("OPERATORE")},
                          {QStringLiteral("NOMEFILE"), QStringLiteral("ALLEGATO")}});
    // Makes the first row, the newest entry, the current one.
    DBGrid1->setCurrentRow(0);
}

qint64 TFoProt::selectedId() const
{
    const int row = currentRow();
    // A negative row means no row is current, and 0 then stands for no entry.
    return row >= 0 ? Tb1->integer(row, QStringLiteral("ID")) : 0;
}

QString TFoProt::storedName(const QString &path)
{
    // Both separators are looked for since a path may use either; with none, cut is -1 and mid(0)
    // keeps the whole path. For example, C:\docs\report.pdf gives report.pdf, and a 40-character
    // name keeps its first 30 characters.
    const int cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1).left(30);
}

// "Allega File": the chosen file, byte for byte, becomes the selected entry's attachment.
void TFoProt::Button1Click()
{
    const QString path = openFileName(this, QString());
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fileError(QStringLiteral("Impossibile aprire il file %1."), path);
    const QByteArray content = f.readAll();
    // readAll returns whatever it managed to read without failing, so the device's error is
    // checked afterwards to catch a partial read.
    if (f.error() != QFileDevice::NoError) fileError(QStringLiteral("Errore di lettura del file %1."), path);
    f.close();

    Query q(vlm::kDB);
    q.add(QStringLiteral("Update Protocollo SET FILE=:FLI,OPERATORE=:OPE,NOMEFILE=:NFI where ID=:ID"));
    q.bindBytes(QStringLiteral("FLI"), content);
    q.bindText(QStringLiteral("OPE"), m_operatore);
    q.bindText(QStringLiteral("NFI"), storedName(path));
    q.bindInt(QStringLiteral("ID"), selectedId());
    q.exec();
    CarTabella();
}

// Double click: the entry's attachment is written, byte for byte, into the export folder
// under its stored name, replacing a file of that name, readable by the user only. The
// folder is not created.
void TFoProt::DBGrid1DblClick()
{
    Query q(vlm::kDB);
    q.add(QStringLiteral("Select NOMEFILE,FILE from Protocollo where ID=:IDD"));
    q.bindInt(QStringLiteral("IDD"), selectedId());
    q.open();
    // Only a file name: a stored name never leads out of the export folder.
    const QString name = storedName(q.str(QStringLiteral("NOMEFILE")).trimmed()).trimmed();
    const QByteArray content = q.bytes(QStringLiteral("FILE"));
    q.close();

    const QString target = QDir(env::exportDir()).filePath(name);
    // An empty name, "." or ".." would make target the folder itself or its parent rather than a
    // file inside it.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        fileError(QStringLiteral("Impossibile creare il file %1."), target);
    QFile out(target);
    if (!files::openPrivate(out, QIODevice::WriteOnly | QIODevice::Truncate))
        fileError(QStringLiteral("Impossibile creare il file %1."), target);
    // A short write counts as a failure, so a partly written file is reported instead of passing
    // silently.
    if (out.write(content) != content.size()) fileError(QStringLiteral("Errore di scrittura del file %1."), target);
    out.close();
}
