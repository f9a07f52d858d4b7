#pragma once
#include "platform/Binding.h"
#include "platform/EditGrid.h"
#include "platform/Windows.h"
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTime;
namespace vlm {
class GridTable;
class MaskEdit;
}  // namespace vlm

// One visit of a specialist and its appointment slots: generates the slots over the
// visit's times, books people into them, copies the visit to another day and prints the
// appointment sheet.
class TFoAppunta : public vlm::RecordWindow {
    Q_OBJECT
public:
    explicit TFoAppunta(QWidget *parent = nullptr);
    ~TFoAppunta() override;

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9;
    QComboBox *ComboBox1;      // "Medico"
    QComboBox *ComboBox2;      // "Stanza"
    vlm::MaskEdit *MaskEdit1;  // "Data"
    vlm::MaskEdit *MaskEdit2;  // "Dalle"
    vlm::MaskEdit *MaskEdit3;  // "Alle"
    QLineEdit *Edit1;          // "Ogni" ... "Min."
    QPlainTextEdit *Memo1;     // "Note"
    vlm::EditGrid *DBGrid1;    // "Appuntamenti": ORA, NOME, TELEFONO, NOTE
    QPushButton *Button1;      // "Genera"
    QPushButton *Button2;      // "Salva"
    QPushButton *Button3;      // "Copia"
    QPushButton *Button4;      // "Stampa"

    // The visit edited; 0 for a new one (and after "Copia").
    qint64 visitId() const { return m_visitId; }
    void setVisitId(qint64 id) { m_visitId = id; }
    // Set when the user changes a slot in the grid; cleared on loading and after saving.
    bool edited() const { return m_edited; }
    // The slots shown; closed (no rows, nothing to save) after "Copia".
    vlm::GridTable *table() const;
    bool tableOpen() const;

    void FormActivate();  // loads the visit and its slots
    void CarTabella();    // loads the slots of the visit
    void Button1Click();  // "Genera"
    void Button2Click();  // "Salva"
    void Button3Click();  // "Copia"
    void Button4Click();  // "Stampa"

    // The start times of the slots from start to end (the end included when it falls on a
    // step), every `minutes` minutes, as hh:mm texts.
    static QStringList slotTimes(const QTime &start, const QTime &end, int minutes);
    // A time typed into a time box ("hh:mm"); throws the conversion error otherwise.
    static QTime strToTime(const QString &text);
    // The length of a slot typed into "Ogni": whole minutes from 1 to 59; throws otherwise.
    static int slotLength(const QString &text);

    void done(int r) override;
    // Esc and the close box: changed slots are saved as closing always saved them; other
    // typed changes ask first.
    void reject() override;

protected:
    void load() override { FormActivate(); }
    void resizeEvent(QResizeEvent *e) override;
    void saveRecord() override;

private:
    bool save();  // false when it stopped before the end
    void selectRow(int row);

    vlm::Binding m_fields;
    qint64 m_visitId = 0;
    bool m_edited = false;
};
