/*
 * A menu dialog of three picture buttons, each opening one window modally: driving licences,
 * vehicles and stand-by. Each window lives only for its click, owned by a unique_ptr and deleted
 * once the modal call returns.
 */
#include "vehicles/TFoAutop.h"

#include "platform/Pictures.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "services/TFoStandby.h"
#include "vehicles/TFoMezzi.h"
#include "volunteers/TFoPatenti.h"

#include <QToolButton>
#include <memory>

using namespace vlm;

TFoAutop::TFoAutop(int livello, QWidget *parent) : QDialog(parent), m_livello(livello)
{
    setObjectName(QStringLiteral("TFoAutop"));
    setWindowTitle(QStringLiteral("Autoparco"));
    // Three 145-pixel squares with 16-pixel gaps around them: 3*145 + 4*16 = 499 wide, 145 + 2*16
    // = 177 high.
    setFixedSize(3 * 145 + 4 * 16, 145 + 2 * 16);

    // Three large picture buttons side by side.
    const struct {
        // A reference to the member pointer, so the loop assigns Button1, Button2 and Button3
        // themselves.
        QToolButton *&button;
        const char *name;
        QString caption, picture;
    } buttons[] = {{Button1, "Button1", QStringLiteral("Patenti"), QStringLiteral("social")},
                   {Button2, "Button2", QStringLiteral("Mezzi"), QStringLiteral("car")},
                   {Button3, "Button3", QStringLiteral("Stand-by"), QStringLiteral("calendar")}};
    int x = 16;
    for (const auto &b : buttons) {
        b.button = new QToolButton(this);
        b.button->setObjectName(QString::fromLatin1(b.name));
        b.button->setText(b.caption);
        b.button->setIcon(QIcon(buttonPicture(b.picture, 96)));
        b.button->setIconSize(QSize(96, 96));
        b.button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b.button->setGeometry(x, 16, 145, 145);
        QFont f = b.button->font();
        f.setPointSize(11);
        f.setBold(true);
        b.button->setFont(f);
        // Each button starts 161 pixels after the previous one: x is 16, 177 and 338.
        x += 145 + 16;
    }

    on(Button1, &QToolButton::clicked, this, &TFoAutop::Button1Click);
    on(Button2, &QToolButton::clicked, this, &TFoAutop::Button2Click);
    on(Button3, &QToolButton::clicked, this, &TFoAutop::Button3Click);
}

void TFoAutop::Button1Click()
{
    // Only the licences window receives the level given to this dialog's constructor.
    auto f = std::make_unique<TFoPatenti>(m_livello, this);
    showModal(f.get());
}

void TFoAutop::Button2Click()
{
    auto f = std::make_unique<TFoMezzi>(this);
    showModal(f.get());
}

void TFoAutop::Button3Click()
{
    auto f = std::make_unique<TFoStandby>(this);
    showModal(f.get());
}
