#pragma once
#include "platform/Windows.h"

#include <QDate>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
namespace vlm {
class DBGrid;
class GridModel;
class GridTable;
}  // namespace vlm

// What falls due: identity documents, the organisation's driving licences, qualifications,
// vehicle inspections and open medicine lots, from the past still relevant (an active
// person, a vehicle in service, a lot with something left) up to a horizon of days. Each kind
// is listed only for a user whose access digit for its area opens that area; a volunteer
// who may open only his own record sees only his own deadlines. A double click opens the
// record where the deadline is kept, and the list is read again when it closes; "Stampa"
// prints what is listed.
class TFoEleScad : public vlm::ListWindow {
    Q_OBJECT
public:
    enum Kind { Documento = 1, Patente = 2, Titolo = 3, Revisione = 4, Lotto = 5 };
    enum class Urgency { None, Past, Week, Month };

    // livello: the whole access level of the user; userId: the logged-in person.
    TFoEleScad(qint64 livello, qint64 userId, QWidget *parent = nullptr);
    ~TFoEleScad() override;

    QComboBox *ComboBox1;  // "Tipo": all kinds or one
    QSpinBox *SpinBox1;    // "Giorni": the horizon
    QLabel *Label3;        // how many are listed
    QPushButton *Button1;  // "Apri"
    QPushButton *Button2;  // "Stampa"
    vlm::DBGrid *DBGrid1;

    // TIPO, CHI, COSA, SCADENZA, GIORNI; hidden KIND, IDR (person, vehicle or article key)
    vlm::GridTable *table() const { return m_table; }
    vlm::GridModel *model() const { return m_model; }

    // The kinds this user may see, and whether all the people's or only his own.
    QList<int> kinds() const { return m_kinds; }
    bool allPeople() const { return m_allPeople; }
    static QString kindName(int kind);
    // How urgent a deadline `days` away is (negative: past).
    static Urgency urgency(int days);
    static QVariant urgencyColor(Urgency u, int role);

    // The statement of the list of `kinds`: due up to the dates bound to :LIMn, the people's
    // kinds of the person bound to :IDUn alone when `own`.
    static QString statement(const QList<int> &kinds, bool own);

    void CarElenco();
    void DBGrid1DblClick();
    void Button2Click();  // the listed deadlines, as listed, on the sheet

protected:
    void reload() override { CarElenco(); }

private:
    void readList();
    void openRow(int row);

    qint64 m_livello;
    qint64 m_userId;
    QList<int> m_kinds;
    bool m_allPeople = false;
    vlm::GridTable *m_table;
    vlm::GridModel *m_model;
};
