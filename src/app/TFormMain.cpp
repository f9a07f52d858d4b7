/*
 * The main window: a grid of large buttons and a menu bar, each entry opening one module as a
 * modal window. Login state lives in m_userId (positive when logged in, 0 or -1 otherwise),
 * m_livello (the whole packed access level) and m_areaDigit (the digit of the area last asked for,
 * from levelDigit). Construction attempts a silent login by the workstation account, and needLogin
 * shows the login dialog on demand. Most entries then call takeDigit and compare the digit to 6 or
 * 8 to choose or refuse a window. The shared connection kDB is closed after entries by a
 * ConnectionScope or an explicit disconnect. When the medicines digit reaches 6, a start-up
 * medicines notice runs, deferred to the first show when noticeOnTop is set.
 */
#include "app/TFormMain.h"

#include "activities/TFoEleAtt.h"
#include "activities/TFoEleEve.h"
#include "platform/Pictures.h"
#include "app/BackupMenu.h"
#include "app/DatabaseReady.h"
#include "platform/Backup.h"
#include "app/TFoEleScad.h"
#include "app/TFoLogin.h"
#include "app/TFoScCheck.h"
#include "appointments/TFoEleApp.h"
#include "appointments/TFoMedici.h"
#include "core/AccessLevel.h"
#include "core/MailMonitor.h"
#include "donors/TFoEleDon.h"
#include "donors/TFoRepDon.h"
#include "notices/TFoNotizie.h"
#include "notices/TFoProt.h"
#include "notices/TFoStat.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Env.h"
#include "platform/Guard.h"
#include "platform/Log.h"
#include "platform/Controls.h"
#include "services/TFoElenco.h"
#include "services/TFoGiorno.h"
#include "services/TFoStandby.h"
#include "shifts/TFoOrari.h"
#include "shifts/TFoTurni.h"
#include "stock/TFarmaci.h"
#include "stock/TFoCheck.h"
#include "stock/TFoScarichi.h"
#include "vehicles/TFoAutop.h"
#include "vehicles/TFoMezzi.h"
#include "volunteers/TFoEleVds.h"
#include "volunteers/TFoPatenti.h"
#include "volunteers/TFoPresenze.h"
#include "volunteers/TFoVolontario.h"

#include "Version.h"

#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

using namespace vlm;

namespace {

// Base caption; updateCaption adds the user's name after a space when someone is logged in.
const QString kCaption = QStringLiteral("Velmora Valdrena");
}  // namespace

// noticeOnTop makes silentLogin only mark the start-up notice as pending, so showEvent runs it
// once the window is visible.
TFormMain::TFormMain(QWidget *parent, bool noticeOnTop) : QMainWindow(parent), m_noticeOnTop(noticeOnTop)
{
    setObjectName(QStringLiteral("TFormMain"));
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel1"));
    setCentralWidget(central);
    buildButtons();
    buildMenu();
    // Mails that could not be sent are told here, without a box that stops the work.
    QStatusBar *sb = statusBar();
    sb->setObjectName(QStringLiteral("StatusBar1"));
    // Failures land in the status bar text and tooltip; the connection is tied to this window's
    // lifetime.
    connect(MailMonitor::instance(), &MailMonitor::failed, this, [sb](const QString &m) {
        sb->showMessage(m);
        sb->setToolTip(m);
    });
    // Fixed height: 345 pixels of button area plus whatever the menu bar and status bar ask for.
    setFixedSize(881, 345 + menuBar()->sizeHint().height() + sb->sizeHint().height());
    // Puts the Login text and caption in logged-out form first, so a silent login that fails
    // inside guard leaves them consistent.
    setLoggedOut();

    // Start-up: the silent login; an error leaves nobody logged in.
    guard([this] { silentLogin(); });
    // Closes whatever the silent login left open, also when it threw and guard caught it.
    vlm::disconnect(kDB);
}

TFormMain::~TFormMain()
{
    // The document register is a child of this window and goes with it.
    vlm::disconnect(kDB);
}

void TFormMain::buildButtons()
{
    QWidget *c = centralWidget();
    Image1 = new QLabel(c);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(328, 16, 225, 225);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(logoPicture(225));

    // Builds a 145-pixel square tool button with a 96-pixel icon above its text, and routes its
    // click through on() to the given member function pointer.
    auto big = [&](QToolButton *&b, const char *name, const QString &caption, const QString &pic, int x, int y,
                   void (TFormMain::*handler)()) {
        b = new QToolButton(c);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(QIcon(buttonPicture(pic, 96)));
        b->setIconSize(QSize(96, 96));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setGeometry(x, y, 145, 145);
        on(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    big(BtnMarcatempo, "BtnMarcatempo", QStringLiteral("Marcatempo"), QStringLiteral("clock"), 16, 16, &TFormMain::MarcatempoClick);
    big(BtnFarmaci, "BtnFarmaci", QStringLiteral("Farmaci"), QStringLiteral("pill"), 184, 16, &TFormMain::FarmaciClick);
    big(BtnSanitario, "BtnSanitario", QStringLiteral("Servizi Sanitario"), QStringLiteral("ambulance"), 552, 16,
        &TFormMain::ServiziSanitarioClick);
    big(BtnSociali, "BtnSociali", QStringLiteral("Servizi Sociali"), QStringLiteral("social"), 720, 16,
        &TFormMain::ServiziSocialiClick);
    big(BtnGiornalieri, "BtnGiornalieri", QStringLiteral("Servizi Giornalieri"), QStringLiteral("calendar"), 16, 184,
        &TFormMain::ServiziGiornalieriClick);
    big(BtnMezzi, "BtnMezzi", QStringLiteral("Mezzi"), QStringLiteral("car"), 184, 184, &TFormMain::MezziClick);
    big(BtnEventi, "BtnEventi", QStringLiteral("Eventi - Missioni"), QStringLiteral("flag"), 552, 184, &TFormMain::EventiClick);
    big(BtnAppuntamenti, "BtnAppuntamenti", QStringLiteral("Appuntamenti"), QStringLiteral("doctor"), 720, 184,
        &TFormMain::AppuntamentiClick);

    // Same pattern for plain 25-pixel-high push buttons, which are created hidden.
    auto small = [&](QPushButton *&b, const char *name, const QString &caption, int x, int y, int w,
                     void (TFormMain::*handler)()) {
        b = new QPushButton(caption, c);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, y, w, 25);
        b->setVisible(false);
        on(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    small(BtnVolontari, "BtnVolontari", QStringLiteral("Volontari"), 360, 256, 75, &TFormMain::VolontariClick);
    small(BtnAttivita, "BtnAttivita", QStringLiteral("Attività e Corsi "), 446, 256, 75, &TFormMain::CorsiClick);
    small(Button1, "Button1", QStringLiteral("Button1"), 360, 300, 75, &TFormMain::Button1Click);
    small(Button2, "Button2", QStringLiteral("Button2"), 446, 300, 75, &TFormMain::AssegnazioneClick);
}

void TFormMain::buildMenu()
{
    QMenuBar *mb = menuBar();
    mb->setObjectName(QStringLiteral("MainMenu1"));
    // With a null menu the action goes straight on the bar, as the top-level Login, Notizie,
    // Statistiche, Scadenze and Informazioni entries do.
    auto act = [&](QAction *&a, QMenu *menu, const char *name, const QString &text, void (TFormMain::*handler)()) {
        a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        if (menu) menu->addAction(a);
        else mb->addAction(a);
        on(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    auto menu = [&](QMenu *parent, const char *name, const QString &text) {
        QMenu *m = parent ? parent->addMenu(text) : mb->addMenu(text);
        m->setObjectName(QString::fromLatin1(name));
        // The submenu's own action is named after the menu plus "Action", e.g. "Opzioni1Action",
        // so it can be shown or hidden as a whole.
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
        return m;
    };

    act(Login1, nullptr, "Login1", QStringLiteral("Login"), &TFormMain::Login1Click);
    act(Notizie1, nullptr, "Notizie1", QStringLiteral("Notizie"), &TFormMain::NotizieClick);
    act(Statistiche1, nullptr, "Statistiche1", QStringLiteral("Statistiche"), &TFormMain::StatisticheClick);
    // Statistiche stays hidden.
    Statistiche1->setVisible(false);
    act(Scadenze1, nullptr, "Scadenze1", QStringLiteral("Scadenze"), &TFormMain::ScadenzeClick);

    QMenu *vol = menu(nullptr, "Volontari1", QStringLiteral("Volontari"));
    act(Gestione1, vol, "Gestione1", QStringLiteral("Gestione"), &TFormMain::VolontariClick);
    act(Corsi1, vol, "Corsi1", QStringLiteral("Corsi"), &TFormMain::CorsiClick);
    QMenu *turni = menu(vol, "Turni1", QStringLiteral("Turni"));
    act(Turni2, turni, "Turni2", QStringLiteral("Turni"), &TFormMain::TurniClick);
    act(Assegnazione1, turni, "Assegnazione1", QStringLiteral("Assegnazione"), &TFormMain::AssegnazioneClick);

    QMenu *don = menu(nullptr, "Donatori1", QStringLiteral("Donatori"));
    act(GestioneDon1, don, "GestioneDon1", QStringLiteral("Gestione"), &TFormMain::DonatoriGestioneClick);
    act(Report1, don, "Report1", QStringLiteral("Report"), &TFormMain::DonatoriReportClick);

    QMenu *farm = menu(nullptr, "Farmaci1", QStringLiteral("Farmaci"));
    act(GestioneFarm1, farm, "GestioneFarm1", QStringLiteral("Gestione"), &TFormMain::FarmaciClick);
    act(CheckList1, farm, "CheckList1", QStringLiteral("CheckList"), &TFormMain::CheckListClick);
    act(ScadenzeFarmaci1, farm, "ScadenzeFarmaci1", QStringLiteral("Scadenze Farmaci"), &TFormMain::ScadenzeCheckClick);

    Opzioni1 = menu(nullptr, "Opzioni1", QStringLiteral("Opzioni"));
    act(ConfigMail1, Opzioni1, "ConfigMail1", QStringLiteral("Config Mail"), &TFormMain::ConfigMailClick);
    // Options start hidden; setLoggedIn reveals them and logout hides them again.
    Opzioni1->menuAction()->setVisible(false);

    QMenu *specialisti = menu(nullptr, "Specialisti1", QStringLiteral("Specialisti"));
    act(Elenco1, specialisti, "Elenco1", QStringLiteral("Elenco"), &TFormMain::SpecialistiElencoClick);
    act(AppuntamentiMenu1, specialisti, "AppuntamentiMenu1", QStringLiteral("Appuntamenti"), &TFormMain::AppuntamentiClick);

    QMenu *aut = menu(nullptr, "Autoparco1", QStringLiteral("Autoparco"));
    QMenu *pat = menu(aut, "Patenti1", QStringLiteral("Patenti"));
    act(GestionePat1, pat, "GestionePat1", QStringLiteral("Gestione"), &TFormMain::PatentiGestioneClick);
    act(Check1, pat, "Check1", QStringLiteral("Check"), &TFormMain::Check1Click);
    act(MezziMenu1, aut, "MezziMenu1", QStringLiteral("Mezzi "), &TFormMain::AutoparcoMezziClick);
    act(Standby1, aut, "Standby1", QStringLiteral("Stand-by"), &TFormMain::StandbyClick);

    act(Informazioni1, nullptr, "Informazioni1", QStringLiteral("Informazioni"), &TFormMain::InformazioniClick);

    // Backup1's visibility is set in setLoggedIn and cleared in logout.
    Backup1 = vlm::backupmenu::build(mb, this);
}

// ---------------------------------------------------------------- login state

void TFormMain::updateCaption()
{
    // With name N logged in, the title becomes the base caption, a space, then N.
    setWindowTitle(m_userId > 0 ? kCaption + QLatin1Char(' ') + m_userName : kCaption);
}

void TFormMain::setLoggedIn(qint64 id, qint64 livello, const QString &nome)
{
    m_userId = id;
    m_livello = livello;
    m_userName = nome;
    Login1->setText(QStringLiteral("Logout"));
    // Tests whatever digit was current before the call: the medicines digit after a silent login,
    // or the requested area's digit after the dialog. Only logout hides the menu again.
    if (m_areaDigit == 9) Opzioni1->menuAction()->setVisible(true);
    // Compares the whole packed level, not one digit, against the backup menu's highest level.
    Backup1->menuAction()->setVisible(livello == vlm::backupmenu::kHighestLevel);
    updateCaption();
}

void TFormMain::setLoggedOut()
{
    // Does not touch m_userId; logout and loginDialog set it themselves.
    m_userName.clear();
    Login1->setText(QStringLiteral("Login"));
    updateCaption();
}

void TFormMain::silentLogin()
{
    // Reset first, so a throw below leaves nobody logged in.
    m_userId = -1;
    m_areaDigit = -1;
    // The workstation's account as the system knows it (never an environment variable);
    // an empty name is nobody's, not that of a person without a login name.
    const QString account = env::userName().trimmed();
    // Fetched even when the account is empty, in which case the unreachable message is not
    // reported.
    const QString unreachable = startup::takeUnreachable();
    if (account.isEmpty()) {
        setLoggedOut();
        return;
    }
    if (!unreachable.isEmpty()) {
        setLoggedOut();
        throw DbError(unreachable);  // found a moment ago by the start: not waited for again
    }
    Query q(kDB);
    // The level packs six digits, one per area: LivelloF units, LivelloM tens, LivelloS hundreds,
    // LivelloV thousands, LivelloA ten-thousands, LivelloP hundred-thousands. For example F=6,
    // M=0, S=8 and the rest 0 gives 806. The password column is selected but never compared on
    // this path.
    q.add(QStringLiteral("select password,ID,LivelloF+(LivelloM*10)+(LivelloS*100)+(LivelloV*1000)+(LivelloA*10000)+(LivelloP*100000) Livello,Nome from volontari where UPPER(utente)=UPPER(:UTT)"));
    q.bindText(QStringLiteral("UTT"), account);
    q.open();
    if (q.isEmpty()) {
        setLoggedOut();
    } else {
        const qint64 id = q.integer(QStringLiteral("ID"));
        const qint64 lv = q.integer(QStringLiteral("Livello"));
        const QString nome = q.str(QStringLiteral("Nome"));
        q.close();
        // Uses the medicines digit, which decides whether the start-up notice runs.
        m_areaDigit = levelDigit(lv, DigitMedicines);
        setLoggedIn(id, lv, nome);
        if (m_areaDigit >= 6) {
            // Deferred: showEvent picks up the flag and runs the notice after the window appears.
            if (m_noticeOnTop) m_noticePending = true;
            else startupNotice();
        }
    }
    q.close();
    vlm::disconnect(kDB);
}

// The medicines expiry notice of the start, mailed at most once a day.
void TFormMain::startupNotice()
{
    // m_autoSend is true only for this call, so ScadenzeCheckClick passes automatic mode to
    // medicinesNotice; menu use passes false. It is reset after guard returns.
    m_autoSend = true;
    guard([this] { ScadenzeCheckClick(); });
    m_autoSend = false;
}

void TFormMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // The flag is cleared first, so later show events do not repeat the notice.
    if (!m_noticePending) return;
    m_noticePending = false;
    // Once the window is on screen: the notice opens over it, not in its place.
    QTimer::singleShot(0, this, [this] {
        startupNotice();
        // The deferred path has no other place that closes the connection the notice used.
        vlm::disconnect(kDB);
    });
}

void TFormMain::loginDialog(int k)
{
    TFoLogin dlg(this);
    showModal(&dlg);
    // The dialog returns 0 when closed without a check and -1 after a failed one; both count as
    // not logged in.
    m_userId = dlg.userId();
    m_livello = dlg.livello();
    // Computed even on failure, when the level is 0.
    m_areaDigit = levelDigit(m_livello, k);
    if (m_userId > 0)
        setLoggedIn(m_userId, m_livello, dlg.nome());
    else
        setLoggedOut();
}

void TFormMain::logout()
{
    m_userId = -1;
    m_areaDigit = -1;
    m_livello = 0;
    Opzioni1->menuAction()->setVisible(false);
    Backup1->menuAction()->setVisible(false);
    setLoggedOut();
}

void TFormMain::Login1Click()
{
    // The same action toggles: it logs out when logged in, otherwise it asks for a login checked
    // against the services digit.
    if (m_userId > 0) logout();
    else loginDialog(DigitServices);
}

bool TFormMain::needLogin(int k)
{
    // Asks only when nobody is logged in, and reports whether someone is logged in afterwards; a
    // cancelled or failed dialog returns false.
    if (m_userId <= 0) loginDialog(k);
    return m_userId > 0;
}

int TFormMain::takeDigit(int k)
{
    // Also stores the digit in m_areaDigit, which later entries such as PatentiGestioneClick read
    // as they find it.
    m_areaDigit = levelDigit(m_livello, k);
    return m_areaDigit;
}

// Emitted before each window is created, with the window class name as text.
void TFormMain::opened(const QString &windowClass) { Q_EMIT entryOpened(windowClass); }

// ---------------------------------------------------------------- entries
// Each entry: login when its column names a digit, the digit rule, the window, and the
// shared connection closed afterwards where the entry says so.

void TFormMain::MarcatempoClick()
{
    // No login. The inner block destroys the window before the connection is closed.
    opened(QStringLiteral("TFoPresenze"));
    {
        std::unique_ptr<TFoPresenze> f(new TFoPresenze(this));
        showModal(f.get());
    }
    vlm::disconnect(kDB);
}

void TFormMain::FarmaciClick()
{
    // Declared before the window, so the window is destroyed first and the connection closed after
    // it, on every return.
    vlm::ConnectionScope disc(vlm::kDB);  // closed however the entry returns
    if (!needLogin(DigitMedicines)) return;
    // Digits below 6 get the issue-only window; 6 and up get the full medicines window.
    if (takeDigit(DigitMedicines) < 6) {
        opened(QStringLiteral("TFoScarichi"));
        std::unique_ptr<TFoScarichi> f(new TFoScarichi(this));
        f->setUserId(m_userId);
        showModal(f.get());
        return;
    }
    opened(QStringLiteral("TFarmaci"));
    std::unique_ptr<TFarmaci> f(new TFarmaci(this));
    f->setUserId(m_userId);
    showModal(f.get());
}

void TFormMain::MezziClick()
{
    vlm::ConnectionScope disc(vlm::kDB);  // closed however the entry returns
    if (!needLogin(DigitVehicles)) return;
    const int digit = takeDigit(DigitVehicles);
    // Below 6 nothing opens and nothing is shown.
    if (digit < 6) return;
    opened(QStringLiteral("TFoAutop"));
    std::unique_ptr<TFoAutop> f(new TFoAutop(digit, this));
    showModal(f.get());
}

void TFormMain::ServiziSanitarioClick()
{
    // The explicit disconnect below is reached only when the window opened.
    if (!needLogin(DigitServices)) return;
    if (takeDigit(DigitServices) < 6) return;
    opened(QStringLiteral("TFoElenco"));
    {
        std::unique_ptr<TFoElenco> f(new TFoElenco(this));
        f->setWindowTitle(QStringLiteral("Servizi Sanitari"));
        showModal(f.get());
    }
    vlm::disconnect(kDB);
}

void TFormMain::ServiziSocialiClick()
{
    if (!needLogin(DigitServices)) return;
    if (takeDigit(DigitServices) < 6) return;
    opened(QStringLiteral("TFoElenco"));
    {
        std::unique_ptr<TFoElenco> f(new TFoElenco(this));
        // The same list window as the health entry, with CheckBox2 checked before it shows.
        f->CheckBox2->setCheckState(Qt::Checked);
        f->setWindowTitle(QStringLiteral("Servizi Sociali"));
        showModal(f.get());
    }
    vlm::disconnect(kDB);
}

void TFormMain::ServiziGiornalieriClick()
{
    vlm::ConnectionScope disc(vlm::kDB);  // closed however the entry returns
    // No login: the vehicles digit is taken from whatever level is held, which logout sets to 0.
    const int livello = takeDigit(DigitVehicles);
    opened(QStringLiteral("TFoGiorno"));
    auto w = std::make_unique<TFoGiorno>(this, livello);
    showModal(w.get());
}

void TFormMain::EventiClick()
{
    if (!needLogin(DigitServices)) return;
    if (takeDigit(DigitServices) < 6) return;
    opened(QStringLiteral("TFoEleEve"));
    {
        std::unique_ptr<TFoEleEve> f(new TFoEleEve(this));
        f->setWindowTitle(QStringLiteral("Elenco Eventi"));
        showModal(f.get());
    }
    vlm::disconnect(kDB);
}

// No login and no disconnect here.
void TFormMain::AppuntamentiClick()
{
    opened(QStringLiteral("TFoEleApp"));
    auto w = std::make_unique<TFoEleApp>(this);
    showModal(w.get());
}

void TFormMain::VolontariClick()
{
    vlm::ConnectionScope disc(vlm::kDB);  // closed however the entry returns
    if (!needLogin(DigitVolunteers)) return;
    const int digit = takeDigit(DigitVolunteers);
    // Digits below 8 only reach the user's own record; 8 and up reach the full list.
    if (digit < 8) openOwnRecord(digit);
    else {
        opened(QStringLiteral("TFoEleVds"));
        std::unique_ptr<TFoEleVds> f(new TFoEleVds(this));
        f->setLivello(digit);
        showModal(f.get());
    }
}

// The logged-in user's own record, with the digit of the entry that opened it.
void TFormMain::openOwnRecord(int digit)
{
    opened(QStringLiteral("TFoVolontario"));
    std::unique_ptr<TFoVolontario> f(new TFoVolontario(this));
    f->setCodice(m_userId);
    f->setLivello(digit);
    showModal(f.get());
}

void TFormMain::CorsiClick()
{
    vlm::ConnectionScope disc(vlm::kDB);  // closed however the entry returns
    if (!needLogin(DigitActivities)) return;
    const int digit = takeDigit(DigitActivities);
    // Below 8 nothing opens.
    if (digit < 8) return;
    opened(QStringLiteral("TFoEleAtt"));
    std::unique_ptr<TFoEleAtt> f(new TFoEleAtt(digit, this));
    showModal(f.get());
}

void TFormMain::TurniClick()
{
    opened(QStringLiteral("TFoOrari"));
    std::unique_ptr<TFoOrari> f(new TFoOrari(this));
    showModal(f.get());
}

void TFormMain::AssegnazioneClick()
{
    vlm::ConnectionScope disc(vlm::kDB);  // closed however the entry returns
    if (!needLogin(DigitServices)) return;
    const int digit = takeDigit(DigitServices);
    // As with volunteers, a digit below 8 falls back to the user's own record.
    if (digit < 8) {
        openOwnRecord(digit);
        return;
    }
    opened(QStringLiteral("TFoTurni"));
    std::unique_ptr<TFoTurni> f(new TFoTurni(this));
    showModal(f.get());
}

void TFormMain::NotizieClick()
{
    if (!needLogin(DigitServices)) return;
    // The login and digit check come before the ConnectionScope, so these early returns close
    // nothing here.
    if (takeDigit(DigitServices) < 8) return;
    vlm::ConnectionScope disc(vlm::kDB);  // closed however the entry returns
    opened(QStringLiteral("TFoNotizie"));
    auto w = std::make_unique<TFoNotizie>(this);
    showModal(w.get());
}

void TFormMain::StatisticheClick()
{
    if (!needLogin(DigitServices)) return;
    if (takeDigit(DigitServices) < 8) return;
    vlm::ConnectionScope disc(vlm::kDB);  // closed however the entry returns
    opened(QStringLiteral("TFoStat"));
    auto w = std::make_unique<TFoStat>(this);
    showModal(w.get());
}

void TFormMain::ScadenzeClick()
{
    // Open to anybody logged in: the window lists, of each kind, what the user's digit for
    // its area lets him open.
    vlm::ConnectionScope disc(vlm::kDB);  // closed however the entry returns
    // The volunteers digit only feeds the login dialog; the window receives the whole level and
    // the user ID, and filters by kind itself.
    if (!needLogin(DigitVolunteers)) return;
    opened(QStringLiteral("TFoEleScad"));
    auto w = std::make_unique<TFoEleScad>(m_livello, m_userId, this);
    showModal(w.get());
}

void TFormMain::DonatoriGestioneClick()
{
    vlm::ConnectionScope disc(vlm::kDB);  // closed however the entry returns
    if (!needLogin(DigitDonors)) return;
    const int digit = takeDigit(DigitDonors);
    if (digit < 8) return;
    opened(QStringLiteral("TFoEleDon"));
    auto w = std::make_unique<TFoEleDon>(this);
    w->setLivello(digit);
    showModal(w.get());
}

void TFormMain::DonatoriReportClick()
{
    vlm::ConnectionScope disc(vlm::kDB);  // closed however the entry returns
    if (!needLogin(DigitDonors)) return;
    if (takeDigit(DigitDonors) < 8) return;
    opened(QStringLiteral("TFoRepDon"));
    auto w = std::make_unique<TFoRepDon>(this);
    const QDate oggi = QDate::currentDate();
    // For today D, the report covers D minus 30 days through D, ordered by date.
    w->setPeriodo(dateToStr(oggi.addDays(-30)), dateToStr(oggi));
    w->setOrdine(QStringLiteral("Data"));
    showModal(w.get());
}

void TFormMain::CheckListClick()
{
    opened(QStringLiteral("TFoCheck"));
    auto w = std::make_unique<TFoCheck>(this);
    showModal(w.get());
}

void TFormMain::ScadenzeCheckClick()
{
    // The medicines expiry notice (manual from the menu, automatic at start-up).
    opened(QStringLiteral("TFoScCheck"));
    // m_autoSend is false except while startupNotice runs.
    medicinesNotice(this, m_autoSend);
}

void TFormMain::ConfigMailClick()
{
    // Never opens the login dialog; it does nothing unless someone is already logged in.
    if (m_userId <= 0) return;
    if (takeDigit(DigitServices) < 8) return;
    vlm::ConnectionScope disc(vlm::kDB);  // closed however the entry returns
    opened(QStringLiteral("TFoNotizie"));
    auto w = std::make_unique<TFoNotizie>(this);
    showModal(w.get());
}

void TFormMain::SpecialistiElencoClick()
{
    opened(QStringLiteral("TFoMedici"));
    auto w = std::make_unique<TFoMedici>(this);
    showModal(w.get());
}

void TFormMain::PatentiGestioneClick()
{
    opened(QStringLiteral("TFoPatenti"));
    // Passes the digit left by the last entry or login; this entry neither asks for a login nor
    // takes a digit.
    auto w = std::make_unique<TFoPatenti>(m_areaDigit, this);
    showModal(w.get());
}

void TFormMain::Check1Click()
{
    opened(QStringLiteral("TFoScCheck"));
    // Shows the licences notice built by licencesNotice; it never sends mail automatically.
    licencesNotice(this);
}

void TFormMain::AutoparcoMezziClick()
{
    opened(QStringLiteral("TFoMezzi"));
    std::unique_ptr<TFoMezzi> f(new TFoMezzi(this));
    showModal(f.get());
}

void TFormMain::StandbyClick()
{
    opened(QStringLiteral("TFoStandby"));
    auto w = std::make_unique<TFoStandby>(this);
    showModal(w.get());
}

void TFormMain::Button1Click()
{
    // The document register is created once and lives as long as the main window.
    if (!m_prot) m_prot = new TFoProt(this);
    auto *prot = static_cast<TFoProt *>(m_prot);
    // The operator text is the full window title: the base caption, plus the user's name when
    // someone is logged in.
    prot->setOperatore(windowTitle());
    opened(QStringLiteral("TFoProt"));
    showModal(prot);
}

QString TFormMain::informazioni() const
{
    const DbConfig &c = alias();
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // The server counts as local when its socket lies inside this workstation's app-data folder.
    const bool local = c.socket.startsWith(dataDir + QLatin1Char('/'));
    // Lists the server choice only when the configuration names more than one server.
    const QString kind = local                  ? QStringLiteral("server locale di questa postazione")
                         : c.servers().size() > 1 ? QStringLiteral("server condiviso, uno di: ") + serverName(c)
                                                  : QStringLiteral("server condiviso");
    const auto folder = [](const QString &what, const QString &path) {
        return QStringLiteral("Cartella %1: %2\n").arg(what, QDir::toNativeSeparators(path));
    };
    // One text: program and version, server in use and its kind, database name and user, the data,
    // log, mail, document and backup folders, then the Qt runtime version.
    return QStringLiteral("Valdrena %1\nProgramma di sportello della sezione di Valdrena di Velmora\n\n").arg(QStringLiteral(VLM_VERSION)) +
           QStringLiteral("Server in uso: %1 (%2)\nDatabase: %3, utente %4\n\n").arg(serverInUse(), kind, c.name, c.user) +
           folder(QStringLiteral("dei dati"), dataDir) + folder(QStringLiteral("del log"), log::folder()) +
           folder(QStringLiteral("dei file di posta"), env::tempDir()) + folder(QStringLiteral("dei documenti"), env::exportDir()) +
           folder(QStringLiteral("dei backup"), backup::defaultFolder()) + QStringLiteral("\nQt ") + QString::fromLatin1(qVersion());
}

void TFormMain::InformazioniClick()
{
    messageBox(QStringLiteral("Informazioni"), informazioni(), QMessageBox::Information, QMessageBox::Ok);
}
