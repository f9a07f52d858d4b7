/*
 * Builds the printed volunteer list. The constructor gives the grid table two columns, NOME and
 * NOTE, and attaches it as the report's data. It then lays out a title band with a centred heading
 * and a detail band of one line per table row. Both bands are placed from the content width read
 * after the margins are set.
 */
#include "reports/TQRVolontari.h"

#include "platform/GridTable.h"

using namespace vlm;

namespace {
// Report positions are in report units: millimetres are scaled by kUnitsPerMm.
constexpr double mm(double v) { return v * kUnitsPerMm; }
}  // namespace

TQRVolontari::TQRVolontari(QObject *parent)
    : Report(QStringLiteral("TQRVolontari"), parent), m_table(std::make_unique<GridTable>())
{
    Tb1 = m_table.get();
    Tb1->addText(QStringLiteral("NOME"), 35).addText(QStringLiteral("NOTE"), 60);
    setTable(Tb1);
    setReportTitle(QStringLiteral("Elenco Volontari"));
    setMargins(10);

    const double width = contentRect().width();
    const double xNote = mm(85);

    Band &t = title();
    t.setHeight(mm(14));
    QRLabel1 = t.addLabel(QStringLiteral("QRLabel1"), {0, 0, width, mm(9)}, QStringLiteral("Elenco Volontari"),
                          reportFont(16, true));
    QRLabel1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    Band &d = detail();
    d.setHeight(mm(6));
    const QFont bold = reportFont(10, true);
    // The name field ends 3 mm before NOTE starts at 85 mm, leaving a gap between the two columns;
    // NOTE then takes the rest of the width and wraps.
    d.addField(QStringLiteral("QRDBText1"), {0, 0, xNote - mm(3), mm(6)}, QStringLiteral("NOME"), bold);
    ReportItem *note = d.addField(QStringLiteral("QRDBText2"), {xNote, 0, width - xNote, mm(6)}, QStringLiteral("NOTE"), bold);
    note->setWordWrap(true);
}

TQRVolontari::~TQRVolontari() = default;
