#pragma once
#include "platform/Report.h"

#include <memory>

namespace vlm { class GridTable; }

// The printed volunteer list: each listed person's name and, beside it, the qualification
// chosen in the list with the date of the last exam for it.
class TQRVolontari : public vlm::Report {
    Q_OBJECT
public:
    explicit TQRVolontari(QObject *parent = nullptr);
    ~TQRVolontari() override;

    // NOME (35), NOTE (60, wrapped).
    vlm::GridTable *Tb1;
    vlm::ReportItem *QRLabel1;  // the title

private:
    std::unique_ptr<vlm::GridTable> m_table;
};
