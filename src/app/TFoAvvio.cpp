/*
 * Draws the start-up splash picture and reports progress on it. The picture is 440×300, white with
 * a grey border, with the logo centred near the top and the name in bold below. say shows a status
 * line at the bottom, shows the window on its first call and processes pending events.
 */
#include "app/TFoAvvio.h"

#include "platform/Pictures.h"

#include <QApplication>
#include <QPainter>
#include <QProgressBar>

namespace {
QPixmap avvioPicture()
{
    QPixmap pm(440, 300);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(0xb0, 0xb0, 0xb0));
    p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    p.drawPixmap((pm.width() - 150) / 2, 18, vlm::logoPicture(150));
    QFont f = QApplication::font();
    f.setPointSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(QRect(0, 176, pm.width(), 30), Qt::AlignCenter, QStringLiteral("Velmora Valdrena"));
    return pm;
}
}  // namespace

TFoAvvio::TFoAvvio() : QSplashScreen(avvioPicture())
{
    setObjectName(QStringLiteral("TFoAvvio"));
    setWindowTitle(QStringLiteral("Valdrena"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A 0–0 range makes the bar an endless busy indicator rather than a percentage.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(40, 222, 360, 16);
}

void TFoAvvio::say(const QString &text)
{
    showMessage(text, Qt::AlignBottom | Qt::AlignHCenter, QColor(0x20, 0x20, 0x20));
    if (!isVisible()) show();
    // User input is excluded, so the window repaints during long work without reacting to clicks
    // or keys.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
