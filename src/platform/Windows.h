#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

class QCloseEvent;

// The two shapes of module window. A list window shows rows and opens the record of one
// of them: it steps aside while the record is open and is shown again (and so rebuilt by
// its show handler) when the record closes. A record window edits one row and knows when
// it holds typed work that is not saved: Esc and the close box then ask before anything
// typed is lost.
namespace vlm {

// A window that opens another one in its place.
class ModuleWindow : public QDialog {
    Q_OBJECT
public:
    explicit ModuleWindow(QWidget *parent = nullptr) : QDialog(parent) {}
    // True while a window opened from this one is open.
    bool isSteppedAside() const { return m_aside; }

protected:
    // Hides this window (without ending its own modal loop), runs `open` (which shows
    // another window modally) and shows this one again however `open` ends, so that its
    // show handler reloads it.
    void stepAside(const std::function<void()> &open);
    void setVisible(bool visible) override;

private:
    bool m_aside = false;
};

// Tells a window's change handler which activations re-read the window's lists (the
// drop-downs and rows a window reads again when it comes back in front, to take in what
// changed elsewhere). Closing a message box brings the window under it back in front: with
// the server out of reach, a window that re-read its lists then would show the error box
// again each time the last one closed, for ever, and one keystroke in a filter box would
// bring a box for the keystroke and one more for the window coming back. The activation
// that only brings the window back from one of the program's message boxes (an error box,
// a question) re-reads nothing: one error box per user action.
//   void changeEvent(QEvent *e) override
//   {
//       QDialog::changeEvent(e);
//       if (m_activation.refreshes(this, e)) guard([this] { FormActivate(); });
//   }
class ActivationRefresh {
public:
    // A member of the window: created with it, before its first reads.
    ActivationRefresh();
    // True when `e` is an activation of `window` after which it re-reads its lists: false
    // for any other event, for a deactivation, and for the return from a message box
    // (the first activation included, when a box was run while the window was opening).
    bool refreshes(const QWidget *window, const QEvent *e);

private:
    bool m_leftForBox = false;       // the last deactivation was for a message box
    quint64 m_boxesAtActivation;     // messageBoxesRun() at the last activation (or creation)
};

class ListWindow : public ModuleWindow {
    Q_OBJECT
public:
    explicit ListWindow(QWidget *parent = nullptr) : ModuleWindow(parent) {}
};

class RecordWindow : public ModuleWindow {
    Q_OBJECT
public:
    explicit RecordWindow(QWidget *parent = nullptr) : ModuleWindow(parent) {}

    // True when a box, a drop-down, a tick box or an editable grid of the window holds
    // something other than what was loaded or last saved (a window opened in its place
    // and closed again changes nothing of that).
    bool isModified() const;
    // What the window shows now counts as saved: called by the window's save once it has
    // stored everything, and by the base after every show (the window's load has run).
    void markSaved();
    // Closes without asking (after a deletion, or when the window's own button says so).
    void closeDiscarding();

    // The question asked before typed work is lost.
    static QString saveQuestion() { return QStringLiteral("Salvare le modifiche?"); }

    // Esc and the close box: with unsaved typed work, "Salvare le modifiche?" with Sì
    // (save, and close only when the save stored it), No (close, dropping it) and Annulla
    // (stay); without, the window closes as always.
    void reject() override;

protected:
    // Saves the record as the window's "Salva" does; throws (DbError) when it cannot. A
    // save that stores everything calls markSaved().
    virtual void saveRecord() = 0;
    bool event(QEvent *e) override;
    // Something more of the window's state to compare (rows it keeps outside the grids).
    virtual QString extraState() const { return {}; }

private:
    QStringList state() const;
    QStringList m_saved;
    bool m_discarding = false;
};

}  // namespace vlm
