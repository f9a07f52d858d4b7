/*
 * Prints a list of due dates from an in-memory table, not from a query. The constructor defines
 * the table's five columns and binds it with setTable. The detail band reads those same column
 * names, once per row, and the title and column heads sit above them. Positions are in
 * millimetres, turned into sheet units by mm().
 */
#include "reports/TQRScadenze.h"

#include "platform/GridTable.h"

using namespace vlm;

namespace {
// Millimetres to sheet units.
constexpr double mm(double v) { return v * kUnitsPerMm; }
}  // namespace

TQRScadenze::TQRScadenze(QObject *parent)
    : Report(QStringLiteral("TQRScadenze"), parent), m_table(std::make_unique<GridTable>())
{
    Tb1 = m_table.get();
    // These column names must match the fields read by the detail band below; SCADENZA is a date
    // and GIORNI is an integer.
    Tb1->addText(QStringLiteral("TIPO"), 20)
        .addText(QStringLiteral("CHI"), 100)
        .addText(QStringLiteral("COSA"), 150)
        .addDate(QStringLiteral("SCADENZA"))
        .addInt(QStringLiteral("GIORNI"));
    setTable(Tb1);
    setReportTitle(QStringLiteral("Scadenze"));
    setMargins(10);

    const double width = contentRect().width();
    // Left edges in mm. Each column ends 2 mm before the next one; for example, Descrizione is 150
    // - 80 - 2 = 68 mm wide. The last column takes the rest of the width.
    const double xChi = mm(24), xCosa = mm(80), xScad = mm(150), xGiorni = mm(174);
    const QFont normal = reportFont(9);
    const QFont bold = reportFont(9, true);

    Band &t = title();
    t.setHeight(mm(12));
    QRLabel1 = t.addLabel(QStringLiteral("QRLabel1"), {0, 0, width, mm(8)}, QStringLiteral("Scadenze"), reportFont(14, true));
    // The title label spans the whole width, so centring places it in the middle of the page.
    QRLabel1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    Band &h = columnHeads();
    h.setHeight(mm(7));
    h.addLabel(QStringLiteral("QRLabel2"), {0, 0, xChi - mm(2), mm(6)}, QStringLiteral("Tipo"), bold);
    h.addLabel(QStringLiteral("QRLabel3"), {xChi, 0, xCosa - xChi - mm(2), mm(6)}, QStringLiteral("Chi / Cosa"), bold);
    h.addLabel(QStringLiteral("QRLabel4"), {xCosa, 0, xScad - xCosa - mm(2), mm(6)}, QStringLiteral("Descrizione"), bold);
    h.addLabel(QStringLiteral("QRLabel5"), {xScad, 0, xGiorni - xScad - mm(2), mm(6)}, QStringLiteral("Scadenza"), bold);
    h.addLabel(QStringLiteral("QRLabel6"), {xGiorni, 0, width - xGiorni, mm(6)}, QStringLiteral("Giorni"), bold);

    Band &d = detail();
    // The band is 5.5 mm high and its fields 5 mm, leaving half a millimetre between rows.
    d.setHeight(mm(5.5));
    d.addField(QStringLiteral("QRDBText1"), {0, 0, xChi - mm(2), mm(5)}, QStringLiteral("TIPO"), normal);
    d.addField(QStringLiteral("QRDBText2"), {xChi, 0, xCosa - xChi - mm(2), mm(5)}, QStringLiteral("CHI"), normal);
    d.addField(QStringLiteral("QRDBText3"), {xCosa, 0, xScad - xCosa - mm(2), mm(5)}, QStringLiteral("COSA"), normal);
    d.addField(QStringLiteral("QRDBText4"), {xScad, 0, xGiorni - xScad - mm(2), mm(5)}, QStringLiteral("SCADENZA"), normal);
    d.addField(QStringLiteral("QRDBText5"), {xGiorni, 0, width - xGiorni, mm(5)}, QStringLiteral("GIORNI"), normal);
}

TQRScadenze::~TQRScadenze() = default;
