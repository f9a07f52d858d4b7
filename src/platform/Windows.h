#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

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

class DBGrid;
class GridModel;

// Runs the statements `texts` in turn with `key` bound to `param`: a row and what hangs on it.
void deleteByKey(const QString &connection, const QStringList &texts, const QString &param, qint64 key);

// Where the controls of a list window go, kept as the window's size changes: the grid fills
// the window but for a column of filters, counts and buttons on its right and a strip above
// or below it (each optional), with a margin all round.
//   ListLayout(DBGrid1).column(250).labeled(Label1, ComboBox1).space(16).buttons({Button1, Button2})
class ListLayout {
public:
    explicit ListLayout(DBGrid *grid) : m_grid(grid) {}
    ListLayout &margin(int m) { m_margin = m; return *this; }
    // The grid's font follows its height: `rows` rows of text fill it.
    ListLayout &rowsInView(int rows) { m_rowsInView = rows; return *this; }
    // The column on the right, `width` wide; what is added next goes into it, top down.
    ListLayout &column(int width, int top = -1);
    // The strip above (or below) the grid, `height` high; what is added next goes into it,
    // left to right (from the right edge with `fromRight`).
    ListLayout &top(int height, bool fromRight = false);
    ListLayout &bottom(int height, bool fromRight = false);
    // A control `size` high in the column, or wide in a strip (0: the control's own).
    ListLayout &add(QWidget *w, int size = 0);
    // In a strip: a control as wide as what the others leave of the grid's width.
    ListLayout &stretch(QWidget *w);
    // In the column: a control `width` wide at the right end of the row of the one before,
    // which gives up that room.
    ListLayout &beside(QWidget *w, int width);
    // A caption over its box, in the column (the caption by its object name, or itself).
    ListLayout &labeled(const char *label, QWidget *box);
    ListLayout &labeled(QWidget *label, QWidget *box);
    ListLayout &buttons(const QList<QWidget *> &buttons, int size = 0);
    ListLayout &space(int size);
    void apply(QWidget *window) const;
    DBGrid *grid() const { return m_grid; }

private:
    enum Area { Column, Top, Bottom };
    struct Slot {
        Area area;
        QWidget *w = nullptr;  // none: a space
        QWidget *label = nullptr;
        const char *labelName = nullptr;  // a caption found in the window by this name
        int size = 0;  // -1: stretched
        bool beside = false;
    };
    DBGrid *m_grid;
    int m_margin = 8;
    int m_rowsInView = 0;
    int m_columnWidth = 0, m_columnTop = -1, m_topHeight = 0, m_bottomHeight = 0;
    bool m_topFromRight = false, m_bottomFromRight = false;
    Area m_area = Column;
    QList<Slot> m_slots;
};

// A window of rows. Each show (its first opening, and its return from a record opened in
// its place) runs refreshLists() and then reload(); each return to the front from another
// window runs refreshLists() again, but not the return from one of the program's message
// boxes (one error box per user action) nor while the window is out of sight. The row under
// the cursor is currentRow().
//   void refreshLists() override { ComboBox1->setItems(...); }  // the drop-downs
//   void reload() override { CarElenco(); }                     // the rows
class ListWindow : public ModuleWindow {
    Q_OBJECT
public:
    explicit ListWindow(QWidget *parent = nullptr) : ModuleWindow(parent) {}
    // The list grid's row under the cursor; -1 when there is none.
    int currentRow() const;
    // Runs `fn` with the row under the cursor; nothing without one.
    void withCurrentRow(const std::function<void(int row)> &fn) const
    {
        if (const int r = currentRow(); r >= 0) fn(r);
    }

protected:
    // Reads the window's rows, under the guard: what an error stops is shown in the error
    // box and the window stays open.
    virtual void reload() {}
    // Reads what the window offers to choose from (drop-downs), which other windows and
    // desks change, under the guard.
    virtual void refreshLists() {}
    // The grid currentRow() and the layout speak of.
    void setListGrid(DBGrid *grid) { m_grid = grid; }
    DBGrid *listGrid() const { return m_grid; }
    void setListLayout(const ListLayout &layout);
    // Reads a list into `model` through `read`; a list that cannot be read shows nothing
    // rather than the rows of other filters, and reads no further page of the statement it
    // had before. The error goes on to the guard.
    static void readList(GridModel *model, const std::function<void()> &read);
    // Runs the statements of `texts` in turn with the key of the row under the cursor bound
    // to `param` (the table's field `keyField`), then reads the list again; nothing without a row.
    void deleteCurrent(const QString &connection, const QStringList &texts, const QString &param,
                       const QString &keyField = QStringLiteral("ID"));

    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    DBGrid *m_grid = nullptr;
    ActivationRefresh m_activation;
    std::shared_ptr<ListLayout> m_layout;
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
    // Reads the record into the window, under the guard: on each show of the window (its
    // opening, its return from a window opened in its place; not a show the window system
    // makes), or only on the first one where the window says so. What it loads is what
    // counts as saved.
    virtual void load() {}
    enum class Load { EveryShow, FirstShow };
    void setLoad(Load when) { m_load = when; }
    void showEvent(QShowEvent *e) override;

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
    Load m_load = Load::EveryShow;
    bool m_loaded = false;
};

}  // namespace vlm
