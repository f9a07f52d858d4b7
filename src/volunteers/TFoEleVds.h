#pragma once
#include <QDate>
#include "platform/Windows.h"
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace vlm { class DBGrid; class DropDownBox; class GridModel; class GridTable; class MaskEdit; class Query; }

// The register of every person of table volontari (volunteers, staff, users): one row per
// person with the date of his last activity of any kind (transport service, clock-in,
// event, shift), coloured when he has not been active for a month or for four months,
// filtered by state, name, role, qualification (with the date of the last exam for it)
// and interest. A double click opens the person's record, "Nuovo" the record of a new
// person. Opened with the volunteers digit, which it hands on to every record it opens.
class TFoEleVds : public vlm::ListWindow {
    Q_OBJECT
public:
    explicit TFoEleVds(QWidget *parent = nullptr);
    ~TFoEleVds() override;

    void setLivello(int digit) { m_livello = digit; }
    int livello() const { return m_livello; }

    vlm::DBGrid *DBGrid1;
    vlm::DropDownBox *cbStato;     // "Stato"
    vlm::DropDownBox *CB1;         // "Livello " (the role)
    QLineEdit *Edit1;              // "Nome"
    vlm::DropDownBox *ComboBox1;   // "Titolo"
    vlm::MaskEdit *MaskEdit1;      // "Data Esame <"
    QComboBox *ComboBox2;          // "Interessi"
    QCheckBox *CheckBox2;          // "No"
    QLabel *Label6;                // number of rows listed
    QPushButton *Button1;          // "Nuovo"
    QPushButton *Button2;          // "Import"
    QPushButton *Button3;          // "Export (Google)"
    QPushButton *Button4;          // "Invio Mail"
    QPushButton *Button5;          // "Stampa"

    vlm::GridTable *table() const { return m_table; }
    vlm::GridModel *model() const { return m_model; }
    // The where part of the last list statement (empty without filters); its values are
    // named parameters that bindFilter() binds on another statement using the clause.
    QString filterClause() const { return m_filtro; }
    void bindFilter(vlm::Query &q) const;
    // The text of the last list statement, as it was sent (before its page's limit).
    QString lastSql() const { return m_lastSql; }

    void FormShow();
    void FormActivate();    // refills the drop-downs, sets the exam date limit
    // Builds the list from the filters: the count of the people listed, the first page of
    // them, and the next pages as the grid scrolls.
    void Aggiorna();
    void DBGrid1DblClick();
    void Button1Click();    // "Nuovo"
    void Button2Click();    // "Import": a Google contacts file or a Quarvo export
    void Button3Click();    // "Export (Google)": contatti.csv in the temp folder
    void Button4Click();    // "Invio Mail": the mail window, every listed address as blind copy
    void Button5Click();    // "Stampa": the printed list

    // Reads a file of people (a Google contacts file when it is named GOOGLE.CSV in any
    // letter case, otherwise a Quarvo export): the people it does not know are offered for
    // insertion, for the ones it knows each changed value is asked about.
    void importFile(const QString &path);
    // Writes the people of the list's filter as a Google contacts file.
    void exportContacts(const QString &path);

    // Background of a row by its last activity: yellow after 31 days, red after 120.
    QVariant rowColor(int row) const;

    // The zero date of the date system, the last activity of someone never active.
    static QDate zeroDate();

protected:
    void refreshLists() override { FormActivate(); }
    void reload() override { FormShow(); }
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void openRecord(qint64 id, const QString &caption);
    void readList();

    int m_livello = 0;
    vlm::GridTable *m_table;
    vlm::GridModel *m_model;
    QString m_filtro;
    QString m_lastSql;
    // The values of the filter clause's parameters.
    QString m_stato, m_nome, m_ruolo, m_titolo;
};
