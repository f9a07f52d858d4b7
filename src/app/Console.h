#pragma once

// The program's work without a display, for the branch's administrator and a scheduler:
//   valdrena --backup [FOLDER]          a backup of the database (rotated in its folder)
//   valdrena --restore FILE [--yes]     the database replaced by a backup, after a question
//   valdrena --upgrade-database         the database brought up to this program's version
// They read the same settings as the program (VLM_DB_*, VLM_BACKUP_DIR), print what they
// do and end with status 0, or with a message on the error output and a status that is not.
namespace vlm::console {

// Runs the command the arguments name and returns its exit status; -1 when they name none
// (the program then starts its windows).
int run(int argc, char **argv);

}  // namespace vlm::console
