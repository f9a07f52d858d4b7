#pragma once
#include <QCheckBox>
#include <QComboBox>

class QLineEdit;
class QRadioButton;

// Small controls that windows of every area share.
namespace vlm {

// An editable drop-down that tells when its list is about to open, so that the window can
// fill the list afresh each time (OnDropDown).
class DropDownBox : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownBox(QWidget *parent = nullptr);
    void showPopup() override;

    // Replaces the list items and keeps the text in the box as it is.
    void setItems(const QStringList &items);

Q_SIGNALS:
    void dropDown();
};

// A three-state tick box that goes not ticked -> ticked -> greyed -> not ticked on clicks.
class GreyCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit GreyCheckBox(const QString &text, QWidget *parent = nullptr);

protected:
    void nextCheckState() override;
};

// A box that takes scanned package codes keeps the GS1 group separator (ASCII 29) that
// ends a variable-length element, such as the lot, before the next one. Qt drops control
// characters typed into a line edit, so the separator is caught as a key and written into
// the box. A keyboard-wedge scanner sends it as
//   - the character itself (Alt+029 on Windows, or a wedge that types code points),
//   - Ctrl+] (the control key of ASCII 29, the usual way),
//   - F8, or "~" typed while the box holds a package code (a text starting "010"): the
//     substitutes to set up a scanner with where the keyboard layout has no "]" key, as
//     the Italian one. "~" is no character of a GS1 element string, and in a box that does
//     not hold a package code it stays what it is.
// For an editable drop-down the separator goes into its line edit.
void keepGroupSeparator(QLineEdit *box);
void keepGroupSeparator(QComboBox *box);

// Clears every button of a group of radio buttons (none chosen).
void clearRadios(std::initializer_list<QRadioButton *> radios);
// Chooses one radio button and clears the others.
void chooseRadio(QRadioButton *chosen, std::initializer_list<QRadioButton *> radios);

}  // namespace vlm
