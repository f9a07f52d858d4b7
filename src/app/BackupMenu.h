#pragma once
#include <QtGlobal>

class QMenu;
class QMenuBar;
class QWidget;

// The main window's "Backup" menu, for the highest level only: a backup now, the folder
// the backups go to, and a restore from one of them.
namespace vlm::backupmenu {

// Every digit of the level at 9: the branch's administrator.
constexpr qint64 kHighestLevel = 999999;

// Adds the menu (hidden) to the bar; `window` parents its dialogs.
QMenu *build(QMenuBar *bar, QWidget *window);

void backupNow(QWidget *window);
void chooseFolder(QWidget *window);
void restore(QWidget *window);

}  // namespace vlm::backupmenu
