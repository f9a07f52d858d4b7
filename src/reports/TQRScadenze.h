#pragma once
#include "platform/Report.h"

#include <memory>

namespace vlm { class GridTable; }

// The printed deadlines: kind, who or what, what, due date and days left, one line per
// deadline in the order the list shows them, with the horizon in the title.
class TQRScadenze : public vlm::Report {
    Q_OBJECT
public:
    explicit TQRScadenze(QObject *parent = nullptr);
    ~TQRScadenze() override;

    // TIPO (20), CHI (100), COSA (150), SCADENZA (date), GIORNI.
    vlm::GridTable *Tb1;
    vlm::ReportItem *QRLabel1;  // the title

private:
    std::unique_ptr<vlm::GridTable> m_table;
};
