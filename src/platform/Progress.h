#pragma once
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress window of a long piece of work (an import): it appears once the work has
// gone on for a moment, shows how far it has got, and goes with the object, also when the
// work ends with an error. An import has no cancel button: it runs to its end or to its
// first error, as it always has; a reading that may be stopped has one.
namespace vlm {

class Progress {
public:
    enum class Cancel { No, Allowed };
    // `total` steps, or kBusy for work whose length is not known (a moving bar).
    Progress(QWidget *parent, const QString &caption, const QString &label, int total, Cancel cancel = Cancel::No);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // `done` of the total are done; keeps the window painted.
    void setValue(int done);
    // What is being done now.
    void setLabel(const QString &label);
    // Keeps the window painted while a step goes on.
    void tick();
    // The user asked to stop (Cancel::Allowed only).
    bool cancelled() const;

    static constexpr int kBusy = -1;

    // How long work goes on before the window appears (tests show it at once).
    static constexpr int kShowAfterMs = 700;
    static void setShowAfter(int ms);

private:
    std::unique_ptr<QProgressDialog> m_dlg;
};

}  // namespace vlm
