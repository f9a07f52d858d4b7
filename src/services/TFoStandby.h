#pragma once
#include "platform/Binding.h"
#include "platform/Windows.h"

class QComboBox;
class QLabel;
class QPushButton;
namespace vlm {
class DBGrid;
class GridModel;
class GridTable;
class MaskEdit;
}  // namespace vlm

// The entry window of one vehicle stand-by: day, start and end time, vehicle and kind.
class TFoStby : public vlm::RecordWindow {
    Q_OBJECT
public:
    explicit TFoStby(QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    vlm::MaskEdit *EdI;        // "Data"
    vlm::MaskEdit *MaskEdit1;  // "Ora Inizio"
    vlm::MaskEdit *MaskEdit2;  // "Ora Fine"
    QComboBox *CBMezzo;        // "Mezzo"
    QComboBox *CBTipo;         // "Tipo Standby"
    QPushButton *Button1;      // "Salva"

    // The stand-by edited; 0 for a new one (set to the new key once it is stored).
    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }

    void FormCreate();    // the active vehicles into "Mezzo"
    void Button1Click();  // store

protected:
    void saveRecord() override { Button1Click(); }

private:
    qint64 m_id = 0;
    vlm::Binding m_fields;
};

// The list of the vehicle stand-bys from today on; adds, opens and deletes them.
class TFoStandby : public vlm::ListWindow {
    Q_OBJECT
public:
    explicit TFoStandby(QWidget *parent = nullptr);
    ~TFoStandby() override;

    vlm::DBGrid *DBGrid1;
    QPushButton *Button1;  // " + "
    QPushButton *Button2;  // "-"

    vlm::GridTable *table() const { return m_table; }
    vlm::GridModel *model() const { return m_model; }

    void CarTabella();       // reload from the server
    void Button1Click();     // new stand-by
    void Button2Click();     // delete the selected stand-by
    void DBGrid1DblClick();  // open the selected stand-by

    // The colours of a cell as the grid draws it.
    QVariant cellColor(int row, const QString &field, int role) const;

protected:
    // Read when the list is made and after every change: the return from an entry (its first
    // show reads nothing more).
    void reload() override
    {
        if (isSteppedAside()) CarTabella();
    }

private:
    void openEntry(int row);

    vlm::GridTable *m_table;
    vlm::GridModel *m_model;
};
