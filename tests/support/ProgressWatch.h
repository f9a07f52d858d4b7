#pragma once
#include "platform/Progress.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QProgressDialog>

// Watches the program's progress windows while it lives, and makes them appear at once
// (not after the moment a long import waits): each window shown is recorded with its
// caption and total, and how far it had got when it went away.
namespace vlmtest {

class ProgressWatch : public QObject {
public:
    struct Seen {
        QString caption, label;
        int total = 0;
        int last = -1;        // the value when it went away
        bool gone = false;
    };

    ProgressWatch()
    {
        vlm::Progress::setShowAfter(0);
        qApp->installEventFilter(this);
    }
    ~ProgressWatch() override
    {
        qApp->removeEventFilter(this);
        vlm::Progress::setShowAfter(vlm::Progress::kShowAfterMs);
    }
    QList<Seen> seen;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *d = qobject_cast<QProgressDialog *>(o);
        if (!d) return false;
        if (e->type() == QEvent::Show) seen.append({d->windowTitle(), d->labelText(), d->maximum()});
        else if (e->type() == QEvent::Hide && !seen.isEmpty() && !seen.last().gone) {
            seen.last().last = d->value();
            seen.last().gone = true;
        }
        return false;
    }
};

}  // namespace vlmtest
