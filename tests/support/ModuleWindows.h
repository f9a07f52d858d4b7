#pragma once
#include <QDialog>
#include <QList>
#include <QMetaType>
#include <functional>

// Every module window of the program, one test row each (column "make": a function that
// creates the window), for the tests that go through all of them.
namespace vlmtest {
using MakeWindow = std::function<QDialog *()>;
struct ModuleWindow {
    const char *name;  // its class
    MakeWindow make;
};
const QList<ModuleWindow> &moduleWindows();
// Adds the column and one row per window, named by its class.
void addModuleWindowRows();
}  // namespace vlmtest

Q_DECLARE_METATYPE(vlmtest::MakeWindow)
