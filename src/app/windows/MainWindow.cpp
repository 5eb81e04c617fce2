#include "app/windows/MainWindow.h"
#include "app/widgets/DialogFrame.h"
#include "app/widgets/Fonts.h"
#include "app/windows/SidePanel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <utility>

#include "app/field/FieldView.h"
#include "app/input/GamePad.h"
#include "app/league/DailySender.h"
#include "app/widgets/PixelPicture.h"
#include "app/widgets/QtText.h"
#include "app/widgets/QtTranslations.h"
#include "app/widgets/ScoreLabel.h"
#include "app/widgets/WindowFrame.h"
#include "app/windows/AboutDialog.h"
#include "app/windows/AddTileSetDialog.h"
#include "app/windows/DailyTableWindow.h"
#include "app/windows/DrugMessageWindow.h"
#include "app/windows/FieldSetupDialog.h"
#include "app/windows/HallOfFameWindow.h"
#include "app/windows/HelpWindow.h"
#include "app/windows/KeysDialog.h"
#include "app/windows/NameDialog.h"
#include "app/windows/SharedTableDialog.h"
#include "app/windows/SpeedDialog.h"
#include "board/BoardGeometry.h"
#include "lang/AppInfo.h"
#include "lang/Texts.h"
#include "program/Recording.h"
#include "settings/LeagueSettings.h"

namespace zarn {

namespace {

// The face of the window and its panels: the game's menu and button-face
// colour, with the shades its bevels are drawn in.
const QColor Face(0xc0, 0xc0, 0xc0);

// The panel's texts have fixed colours chosen against its face, so the face
// must not follow the desktop's palette: navy or black on a dark window
// colour cannot be read.
QPalette designFace(QPalette palette) {
  palette.setColor(QPalette::Window, Face);
  palette.setColor(QPalette::Button, Face);
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::ButtonText, Qt::black);
  palette.setColor(QPalette::Light, Qt::white);
  palette.setColor(QPalette::Midlight, QColor(0xdf, 0xdf, 0xdf));
  palette.setColor(QPalette::Mid, QColor(0xa0, 0xa0, 0xa0));
  palette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
  palette.setColor(QPalette::Shadow, Qt::black);
  return palette;
}

// The client area. Its own size is what the field and the panel need; it
// lays them out again whenever the window system gives it another.
class BoardArea : public QWidget {
public:
  BoardArea(std::function<void()> resized, QWidget* parent)
      : QWidget(parent), resized_(std::move(resized)) {}

  void setOwnSize(QSize size) {
    own_ = size;
    updateGeometry();
  }
  QSize sizeHint() const override { return own_; }

protected:
  void resizeEvent(QResizeEvent*) override { resized_(); }

private:
  std::function<void()> resized_;
  QSize own_;
};

// The side panel needs this much height for its counters, the animation's
// top and the legend below it.
constexpr int PanelMinHeight = 281;

// While the game clock stands (paused, a life lost, a round not begun) the
// audio device closes as soon as nothing sounds, so waiting costs nothing
// from the first moment; in play it stays open a while after a cue, so the
// next one does not wait for the device to open.
void idleAudio(SoundCues& sound, QTimer& idle, const QTimer& gameClock) {
  if (!gameClock.isActive() && sound.suspend()) {
    idle.stop();
  } else {
    idle.start();
  }
}

// Alt alone does not hand the keyboard to the menu bar: in play the next
// arrow would open a menu instead of steering, and the snake would run on
// into a wall. The menus stay with the mouse and their shortcuts.
class NoAltMenuStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == QStyle::SH_MenuBar_AltKeyNavigation) {
      return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// Once the last modal window over the main window has closed, the main
// window takes the keys back. The window manager gives the focus back by
// itself only when one window closes at a time: after the hall of fame's
// question both it and the question close at once, and the main window
// stayed inactive, its title grey, until the player clicked it.
class KeysBackAfterModal : public QObject {
public:
  explicit KeysBackAfterModal(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::WindowUnblocked &&
        QGuiApplication::applicationState() == Qt::ApplicationActive) {
      // From the event loop, once the modal window has gone from the screen.
      QTimer::singleShot(0, this, [this] {
        if (window_.isVisible() && !window_.isMinimized() &&
            QApplication::activeModalWidget() == nullptr &&
            QApplication::activePopupWidget() == nullptr) {
          window_.activateWindow();
          window_.setFocus(Qt::ActiveWindowFocusReason);
        }
      });
    }
    return false;
  }

private:
  QWidget& window_;
};

// Qt matches shortcuts by what the layout prints on a key, so on Dvorak,
// AZERTY or a Cyrillic layout the menu's letters would sit elsewhere or
// nowhere. A key of the main block that is about to reach the main window,
// or any widget in it, is kept from Qt's shortcuts: it arrives as a key
// press, and the main window matches it by its place.
class ShortcutsByPlace : public QObject {
public:
  explicit ShortcutsByPlace(QWidget& window) : QObject(&window), window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &window_ &&
        latinKeyAt(static_cast<QKeyEvent*>(event)->nativeScanCode()) != 0) {
      event->accept();
      return true;
    }
    return false;
  }

private:
  QWidget& window_;
};

} // namespace

MainWindow::MainWindow(const DataFiles& dataFiles, Options options, QWidget* parent)
    : QMainWindow(parent), data_(dataFiles) {
  setObjectName("FormZarn");
  setWindowFlags(MainWindowFrame);
  setFocusPolicy(Qt::StrongFocus);
  new KeysBackAfterModal(*this);
  new ShortcutsByPlace(*this);
  Timer1.setTimerType(Qt::PreciseTimer);
  Timer1.setInterval(DefaultSpeed);
  Timer2.setTimerType(Qt::PreciseTimer);
  Timer2.setInterval(1);
  connect(&Timer1, &QTimer::timeout, this, [this] { program_->gameClockTick(); });
  connect(&Timer2, &QTimer::timeout, this, [this] { program_->exitClockTick(); });
  startCueRunning_ = options.sound != nullptr;
  sound_ = startCueRunning_ ? std::move(options.sound)
                            : std::make_unique<SoundCues>(
                                  [this](const std::string& name) { return data_.find(name); });
  AudioIdle.setSingleShot(true);
  AudioIdle.setInterval(3000);
  connect(&AudioIdle, &QTimer::timeout, this, [this] {
    if (!sound_->suspend()) {
      AudioIdle.start(); // the background cue still sounds
    }
  });

  WatchWake.setSingleShot(true);
  connect(&WatchWake, &QTimer::timeout, this, [this] {
    // Not from inside a modal window's loop (the drug's message): the game
    // stands in the middle of a tick there.
    if (QApplication::activeModalWidget() != nullptr) {
      WatchWake.start(100);
      return;
    }
    program_->watchWake();
  });

  buildMenu();
  buildPanel();
  buildViewMenu();
  buildKeysItem();
  onWindowStateChange(*this, [this] { windowStateChanged(); });

  ProgramOptions programOptions;
  programOptions.seed = options.seed;
  if (!options.settingsFile.empty()) {
    programOptions.settingsFile = options.settingsFile;
  }
  if (!options.recordingsFolder.empty()) {
    programOptions.recordingsFolder = options.recordingsFolder;
  }
  program_ = std::make_unique<Program>(
      ProgramPorts{*this, *this, *this, *this, *this, *this, folders_}, std::move(programOptions));
  // The window shows only once the start cue has ended, as if it had been
  // played after the build.
  program_->start();
  // Daily games go to the shared table through the sender, which keeps those
  // waiting beside the recordings.
  network_ = new QNetworkAccessManager(this);
  std::optional<std::filesystem::path> outbox;
  if (program_->recordingsFolder()) {
    outbox = program_->recordingsFolder()->parent_path() / "daily-outbox";
  }
  sender_ = new DailySender(*network_, program_->iniFile(), outbox, &MainWindow::todayUtc, this);
  program_->setDailyShare(sender_);
  // What an earlier run could not send goes once the window is up.
  QTimer::singleShot(0, sender_, [this] { sender_->sendWaiting(); });
  idleAudio(*sound_, AudioIdle, Timer1);
  // The pads are looked for once the window is up (main starts the search
  // after the first frame): start-up does not wait.
  pad_ = std::make_unique<GamePad>([this](PadControl control) { padPressed(control); });
  pad_->onUnplugged([this] { padUnplugged(); });
  useBindings(InputBindings::fromSettings(program_->iniFile(), keyProblems_));
  if (!keyProblems_.empty()) {
    // Said once, beside the window, which goes on with the usual keys there.
    const bool ru = program_->switches().russian;
    QStringList actions;
    for (const std::string& problem : keyProblems_) {
      for (int a = 0; a < InputBindings::Actions; ++a) {
        const std::string name = InputBindings::actionName(InputBindings::action(a));
        if (problem.rfind("[Keys] " + name + ":", 0) == 0) {
          static constexpr Text names[] = {Text::KeysUp, Text::KeysDown, Text::KeysLeft,
                                           Text::KeysRight, Text::KeysPause};
          actions << uiQText(names[a], ru);
        }
      }
    }
    auto* box = new QMessageBox(QMessageBox::Warning, uiQText(Text::MainTitle, ru),
                                uiQText(Text::MessageKeysUnusable, ru).arg(actions.join(", ")),
                                QMessageBox::Ok, this);
    box->setObjectName("KeysMessage");
    box->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, box, [box] { box->open(); });
  }
}

void MainWindow::useBindings(InputBindings bindings) {
  bindings_ = std::move(bindings);
  N10->setShortcut(QKeySequence(bindings_.pauseKey()));
}

QList<QKeySequence> MainWindow::menuKeys() const {
  QList<QKeySequence> keys;
  for (const QAction* action : actions()) {
    if (action != N10 && !action->shortcut().isEmpty()) {
      keys << action->shortcut();
    }
  }
  return keys;
}

void MainWindow::buildKeysItem() {
  NKeys = new QAction(this);
  NKeys->setObjectName("NKeys");
  addAction(NKeys);
  // After the field setup and the full screen: the ways the game is played.
  const QList<QAction*> items = N4->actions();
  const auto after = std::find(items.begin(), items.end(), NFullScreen);
  N4->insertAction(after != items.end() && after + 1 != items.end() ? *(after + 1) : nullptr,
                   NKeys);
  connect(NKeys, &QAction::triggered, this, &MainWindow::chooseKeys);
}

KeysDialog& MainWindow::formKeys() {
  return madeOnce(FormKeys, [this] { return new KeysDialog(this); });
}

void MainWindow::chooseKeys() {
  KeysDialog& dialog = formKeys();
  dialog.setBindings(bindings_, menuKeys());
  // The game waits while the player thinks about keys.
  program_->holdGameClock();
  const bool chosen = dialog.exec() == QDialog::Accepted;
  program_->releaseGameClock();
  if (!chosen || dialog.bindings() == bindings_) {
    return;
  }
  useBindings(dialog.bindings());
  if (const IniFile::WriteResult written = bindings_.save(program_->iniFile()); !written) {
    showError(written.message);
  }
}

MainWindow::~MainWindow() {
  Timer1.stop();
  Timer2.stop();
}

void MainWindow::padAction(PadAction action) {
  // A modal window has the keyboard then; the pad waits like it.
  if (QApplication::activeModalWidget() != nullptr) {
    return;
  }
  switch (action) {
  case PadAction::Up:
    program_->steer(Steering::Up);
    break;
  case PadAction::Down:
    program_->steer(Steering::Down);
    break;
  case PadAction::Left:
    program_->steer(Steering::Left);
    break;
  case PadAction::Right:
    program_->steer(Steering::Right);
    break;
  case PadAction::Pause:
    program_->pause();
    break;
  case PadAction::StartGame:
    program_->padStartPressed();
    break;
  case PadAction::None:
    break;
  }
}

void MainWindow::padPressed(PadControl control) {
  padAction(bindings_.forPad(control));
}

void MainWindow::padUnplugged() {
  if (Timer1.isActive() && !Timer2.isActive() && !program_->watching()) {
    program_->pause();
  }
}

void MainWindow::buildPanel() {
  auto* client = new BoardArea([this] { layOutBoard(); }, this);
  client->setObjectName("client");
  client->setPalette(designFace(client->palette()));
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  ImagePole = new FieldView(client);
  ImagePole->setObjectName("ImagePole");

  Panel1 = new SidePanel(QString::fromStdString(data_.find("anim.gif")), client);
  connect(Panel1, &SidePanel::scoreDoubleClicked, this, [this] { program_->playScoreAnimation(); });
}

void MainWindow::buildMenu() {
  QMenuBar* bar = menuBar();
  // Owned by the window, which deletes it after the menu bar made before it.
  auto* menuStyle = new NoAltMenuStyle(QApplication::style()->name());
  menuStyle->setParent(this);
  bar->setStyle(menuStyle);
  const auto item = [this](QMenu* menu, const char* name, const QKeySequence& key = {}) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(name);
    action->setShortcut(key);
    // Shortcuts belong to the window, so they work whatever has focus in it.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
  };

  N1 = bar->addMenu(QString());
  N1->setObjectName("N1");
  N9 = item(N1, "N9", QKeySequence(Qt::Key_F2));
  NDaily = item(N1, "NDaily");
  N10 = item(N1, "N10", QKeySequence(Qt::Key_P));
  N1->addSeparator()->setObjectName("N8");
  N2 = item(N1, "N2");
  NDailyTable = item(N1, "NDailyTable");
  N1->addSeparator()->setObjectName("N14");
  NWatch = item(N1, "NWatch");
  N3 = item(N1, "N3");

  N4 = bar->addMenu(QString());
  N4->setObjectName("N4");
  N7 = N4->addMenu(QString());
  N7->setObjectName("N7");
  auto* speedGroup = new QActionGroup(this);
  Vel1 = item(N7, "Vel1", QKeySequence(Qt::CTRL | Qt::Key_F1));
  Vel2 = item(N7, "Vel2", QKeySequence(Qt::CTRL | Qt::Key_F2));
  Vel3 = item(N7, "Vel3", QKeySequence(Qt::CTRL | Qt::Key_F3));
  VelMore = item(N7, "VelMore", QKeySequence(Qt::CTRL | Qt::Key_F4));
  for (QAction* speed : {Vel1, Vel2, Vel3, VelMore}) {
    speed->setCheckable(true);
    speedGroup->addAction(speed);
  }

  Ndific = N4->addMenu(QString());
  Ndific->setObjectName("Ndific");
  auto* levelGroup = new QActionGroup(this);
  static constexpr const char* levelNames[] = {"N01", "N11", "N21", "N31", "N41", "N51",
                                               "N61", "N71", "N81", "N91", "N101"};
  for (int level = MinLevel; level <= MaxLevel; ++level) {
    // Ctrl plus the key left of 1 for level 0, then Ctrl+1 .. Ctrl+9 and Ctrl+0.
    const int key = level == 0 ? Qt::Key_QuoteLeft : (level == 10 ? Qt::Key_0 : Qt::Key_0 + level);
    QAction* action = item(Ndific, levelNames[level], QKeySequence(Qt::CTRL | key));
    action->setCheckable(true);
    action->setData(level);
    levelGroup->addAction(action);
    connect(action, &QAction::triggered, this, [this, level] { program_->chooseLevel(level); });
    LevelItems[static_cast<std::size_t>(level)] = action;
  }
  LevelItems[0]->setChecked(true);

  N4->addSeparator()->setObjectName("N12");
  Nsnd = item(N4, "Nsnd", QKeySequence(Qt::CTRL | Qt::Key_S));
  Nsnd->setCheckable(true);
  Nsnd->setChecked(true);
  NsndStep = item(N4, "NsndStep", QKeySequence(Qt::CTRL | Qt::Key_A));
  NsndStep->setCheckable(true);
  MSetPole = item(N4, "MSetPole", QKeySequence(Qt::CTRL | Qt::Key_O));
  MShared = item(N4, "MShared");
  N4->addSeparator()->setObjectName("N13");
  auto* languageGroup = new QActionGroup(this);
  Russian1 = item(N4, "Russian1", QKeySequence(Qt::CTRL | Qt::Key_R));
  English1 = item(N4, "English1", QKeySequence(Qt::CTRL | Qt::Key_E));
  Russian1->setText("Russian");
  English1->setText("English");
  for (QAction* language : {Russian1, English1}) {
    language->setCheckable(true);
    languageGroup->addAction(language);
  }

  N5 = bar->addMenu("?");
  N5->setObjectName("N5");
  N15 = item(N5, "N15", QKeySequence(Qt::Key_F1));
  N5->addSeparator()->setObjectName("N16");
  N6 = item(N5, "N6");

  // However a menu closes (a command, a click elsewhere, Escape), the keys go
  // back to the field: left in the menu bar, the next arrow would open a menu
  // instead of steering. Moving between menus keeps a popup open, and that
  // is left alone; a command that opens a window gets the keys back when
  // that window closes. The menu bar's highlight is its own to clear:
  // setting its active item, even to none, leaves it as if a menu were open,
  // and the next title the mouse passes over would drop open.
  for (QMenu* menu : {N1, N4, N5}) {
    connect(menu, &QMenu::aboutToHide, this, [this] {
      QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() == nullptr &&
            QApplication::activeModalWidget() == nullptr) {
          setFocus(Qt::PopupFocusReason);
        }
      });
    });
  }
  const auto forward = [this](QAction* action, void (Program::*command)()) {
    connect(action, &QAction::triggered, this, [this, command] { ((*program_).*command)(); });
  };
  forward(N9, &Program::newGame);
  forward(N10, &Program::pause);
  forward(N2, &Program::openHallOfFame);
  connect(NWatch, &QAction::triggered, this, &MainWindow::chooseRecording);
  connect(NDaily, &QAction::triggered, this, &MainWindow::startDaily);
  connect(NDailyTable, &QAction::triggered, this, [this] { program_->showDailyTable(todayUtc()); });
  connect(N3, &QAction::triggered, this, &QWidget::close);
  connect(Vel1, &QAction::triggered, this, [this] { program_->chooseSpeed(SpeedItem::Slow); });
  connect(Vel2, &QAction::triggered, this, [this] { program_->chooseSpeed(SpeedItem::Normal); });
  connect(Vel3, &QAction::triggered, this, [this] { program_->chooseSpeed(SpeedItem::Fast); });
  forward(VelMore, &Program::openSpeedDialog);
  forward(Nsnd, &Program::switchAllSounds);
  forward(NsndStep, &Program::switchStepSound);
  forward(MSetPole, &Program::openFieldSetup);
  connect(MShared, &QAction::triggered, this, &MainWindow::openSharedTable);
  connect(Russian1, &QAction::triggered, this, [this] { program_->chooseLanguage(true); });
  connect(English1, &QAction::triggered, this, [this] { program_->chooseLanguage(false); });
  forward(N15, &Program::openHelp);
  forward(N6, &Program::openAbout);
}

// The other windows are made the first time they are wanted, each once, and
// keep their state from then on. Nothing they show depends on when they are
// made, and the game starts faster without them.
template <typename Window, typename Make> Window& MainWindow::madeOnce(Window*& window, Make make) {
  if (window == nullptr) {
    window = make();
    window->applyLanguage(program_->switches().russian);
  }
  return *window;
}

SpeedDialog& MainWindow::formVel() {
  return madeOnce(FormVel, [this] { return new SpeedDialog(this); });
}

FieldSetupDialog& MainWindow::formSet() {
  if (FormSet == nullptr) {
    FormSet = new FieldSetupDialog(
        *program_, [this](const std::string& topic) { openHelp(topic); }, this);
    FormSet->applyLanguage(program_->switches().russian);
    // The chooser of a new tile set opens where the shipped ones lie; a bare
    // file name picked there is found again by the data lookup.
    if (const std::string shipped = data_.find("zarn9.bmp"); !shipped.empty()) {
      FormSet->formAdd().setPictureFolder(
          QString::fromStdString(std::filesystem::path(shipped).parent_path().string()));
    }
  }
  return *FormSet;
}

NameDialog& MainWindow::formName() {
  return madeOnce(FormName, [this] { return new NameDialog(this); });
}

HallOfFameWindow& MainWindow::formFame() {
  return madeOnce(FormFame, [this] { return new HallOfFameWindow(*program_, this); });
}

DailyTableWindow& MainWindow::formDaily() {
  return madeOnce(FormDaily, [this] {
    auto* window = new DailyTableWindow(*program_, this);
    window->attachShared(
        *network_, [this] { return loadLeagueSettings(program_->iniFile()).Server; },
        &MainWindow::todayUtc);
    return window;
  });
}

SharedTableDialog& MainWindow::formShared() {
  return madeOnce(FormShared,
                  [this] { return new SharedTableDialog(program_->iniFile(), *sender_, this); });
}

void MainWindow::openSharedTable() {
  program_->stopWatching();
  program_->holdGameClock();
  formShared().run();
  program_->releaseGameClock();
}

DrugMessageWindow& MainWindow::formMesWarn() {
  if (FormMesWarn == nullptr) {
    FormMesWarn = new DrugMessageWindow(this);
  }
  return *FormMesWarn;
}

AboutDialog& MainWindow::aboutBox() {
  return madeOnce(AboutBox, [this] {
    return new AboutDialog(QString::fromStdString(data_.find("about.png")), this);
  });
}

HelpWindow& MainWindow::help() {
  if (Help == nullptr) {
    Help = new HelpWindow(QString::fromStdString(data_.find("help/Zarn.html")), this);
    connect(Help, &HelpWindow::visibilityChanged, this, [this](bool shown) {
      shown ? program_->holdGameClock() : program_->releaseGameClock();
    });
  }
  return *Help;
}

void MainWindow::keepOnScreen(QSize before) {
  if (!isVisible() || givenSize()) {
    return; // placed when it first shows; a maximized window stays as it is
  }
  takeOwnSize();
  if (frameGeometry().size() != before) {
    placeOnScreen();
  }
}

bool MainWindow::buildBoard(const BoardSpec& spec, std::string& error) {
  const QSize before = frameGeometry().size();
  ImagePole->resizeField(polePixels(spec.fieldSize, spec.realCell), spec.realCell);
  const std::string found = data_.find(spec.tileFile);
  QString loadError;
  if (!tiles_.load(QString::fromStdString(found.empty() ? spec.tileFile : found), spec.initialCell,
                   spec.realCell, loadError)) {
    error = toStdString(loadError);
    // The window still takes its new size, around a blank field.
    layOutPanel();
    keepOnScreen(before);
    return false;
  }
  layOutPanel();
  keepOnScreen(before);
  return true;
}

void MainWindow::layOutPanel() {
  const int side = ImagePole->shownSide(ImagePole->normalZoom());
  ownClient_ = clientSizeFor(side);
  Panel1->layOut(side, ownClient_.height(), tiles_);
  auto* area = static_cast<BoardArea*>(centralWidget());
  area->setOwnSize(ownClient_);
  // The window may not be made smaller than its own size, unless the screen
  // is: a compositor that maximizes it insists on the size it offers.
  QSize least = ownClient_;
  if (const QScreen* shown = screen(); shown != nullptr && isVisible()) {
    const QSize around = frameGeometry().size() - area->size();
    least = least.boundedTo(shown->availableGeometry().size() - around).expandedTo({1, 1});
  }
  area->setMinimumSize(least);
  if (!isVisible()) {
    area->resize(ownClient_);
  }
  layOutBoard();
}

void MainWindow::layOutBoard() {
  const QSize room = isVisible() ? centralWidget()->size() : ownClient_;
  // The largest zoom that fits is the field's own zoom at the window's own size.
  ImagePole->setZoom(largestZoom(ImagePole->side(), {room.width(), room.height()}, SidePanelWidth,
                                 ImagePole->devicePixelRatioF()));
  const BoardPlacement placed =
      placeBoard({room.width(), room.height()}, ImagePole->width(), PanelMinHeight);
  ImagePole->move(placed.field.left, placed.field.top);
  Panel1->place(placed.panel.left, placed.panel.top, placed.panel.height);
}

bool MainWindow::givenSize() const {
  return (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

void MainWindow::takeOwnSize() {
  // The layout sets the window's least size from the field it last laid
  // out; left until the event loop gets to it, a larger field's least size
  // would refuse the smaller window.
  layout()->invalidate();
  layout()->activate();
  resize(sizeHint());
}

void MainWindow::windowStateChanged() {
  NFullScreen->setChecked((windowState() & Qt::WindowFullScreen) != 0);
  if (givenSize() || (windowState() & Qt::WindowMinimized)) {
    return; // the new size arrives as a resize
  }
  // Restored: the window system brings back the size from before, which a
  // new field may have changed meanwhile. Its answer comes a moment after
  // the new state; a resize before it would move the window to where it lay
  // when it filled the screen, its title bar off the top.
  QTimer::singleShot(300, this, [this] {
    if (!givenSize() && !(windowState() & Qt::WindowMinimized) && size() != sizeHint()) {
      takeOwnSize();
    }
  });
}

void MainWindow::buildViewMenu() {
  NFullScreen = new QAction(this);
  NFullScreen->setObjectName("NFullScreen");
  NFullScreen->setCheckable(true);
  NFullScreen->setShortcut(QKeySequence(Qt::Key_F11));
  NFullScreen->setShortcutContext(Qt::WindowShortcut);
  addAction(NFullScreen);
  // Beside the field setup: both change how the field is shown.
  const QList<QAction*> items = N4->actions();
  const auto after = std::find(items.begin(), items.end(), MSetPole);
  N4->insertAction(after != items.end() && after + 1 != items.end() ? *(after + 1) : nullptr,
                   NFullScreen);
  connect(NFullScreen, &QAction::triggered, this,
          [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
}

QSize MainWindow::clientSizeFor(int fieldSide) {
  return {fieldSide + SidePanelWidth, std::max(fieldSide, PanelMinHeight)};
}

void MainWindow::showSession(const std::string& caption) {
  const QString title = uiQText(Text::MainTitle, program_->switches().russian);
  setWindowTitle(caption.empty() ? title : toQString(caption) + " - " + title);
  Panel1->showSession(toQString(caption));
}

void MainWindow::applyLanguage(bool ru) {
  // Qt's own message box buttons and file chooser speak the same language.
  useQtTranslations(ru);
  setWindowTitle(uiQText(Text::MainTitle, ru));
  Panel1->applyLanguage(ru);
  const std::pair<QMenu*, Text> menus[] = {{N1, Text::MenuFile},
                                           {N4, Text::MenuOptions},
                                           {N7, Text::MenuSpeed},
                                           {Ndific, Text::MenuDifficulty}};
  for (const auto& [menu, text] : menus) {
    menu->setTitle(uiQText(text, ru));
  }
  const std::pair<QAction*, Text> actions[] = {{N9, Text::MenuNewGame},
                                               {NDaily, Text::MenuDailyGame},
                                               {N10, Text::MenuPause},
                                               {N2, Text::MenuHallOfFame},
                                               {NDailyTable, Text::MenuDailyChampions},
                                               {NWatch, Text::MenuWatchGame},
                                               {N3, Text::MenuExit},
                                               {Nsnd, Text::MenuAllSounds},
                                               {NsndStep, Text::MenuStepSound},
                                               {MSetPole, Text::MenuFieldSetup},
                                               {NKeys, Text::MenuKeys},
                                               {MShared, Text::MenuSharedTable},
                                               {NFullScreen, Text::MenuFullScreen},
                                               {N6, Text::MenuAbout},
                                               {N15, Text::MenuHelp},
                                               {Vel1, Text::MenuSpeedBzzz},
                                               {Vel2, Text::MenuSpeedStepByStep},
                                               {Vel3, Text::MenuSpeedMeteor},
                                               {VelMore, Text::MenuSpeedMore}};
  for (const auto& [action, text] : actions) {
    action->setText(uiQText(text, ru));
  }
  for (int level = MinLevel; level <= MaxLevel; ++level) {
    LevelItems[static_cast<std::size_t>(level)]->setText(toQString(levelItemCaption(level, ru)));
  }
  if (FormVel != nullptr) {
    FormVel->applyLanguage(ru);
  }
  if (FormSet != nullptr) {
    FormSet->applyLanguage(ru);
  }
  if (FormDaily != nullptr) {
    FormDaily->applyLanguage(ru);
  }
  if (FormShared != nullptr) {
    FormShared->applyLanguage(ru);
  }
  if (FormFame != nullptr) {
    FormFame->applyLanguage(ru);
  }
  if (FormName != nullptr) {
    FormName->applyLanguage(ru);
  }
  if (AboutBox != nullptr) {
    AboutBox->applyLanguage(ru);
  }
  if (FormKeys != nullptr) {
    FormKeys->applyLanguage(ru);
  }
}

// --- Ports -----------------------------------------------------------------

void MainWindow::drawTile(int slot, Position at) {
  ImagePole->drawTile(slot, tiles_.tile(slot), at.x, at.y);
}

void MainWindow::setGameClock(bool on) {
  if (on) {
    if (!Timer1.isActive()) {
      Timer1.start();
    }
  } else {
    Timer1.stop();
    idleAudio(*sound_, AudioIdle, Timer1);
  }
}

bool MainWindow::gameClock() const {
  return Timer1.isActive();
}

void MainWindow::setExitClock(bool on) {
  if (on) {
    Timer2.start();
  } else {
    Timer2.stop();
  }
}

bool MainWindow::exitClock() const {
  return Timer2.isActive();
}

void MainWindow::setGameInterval(int milliseconds) {
  Timer1.setInterval(milliseconds);
}

std::uint32_t MainWindow::clockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(now ^ (now >> 32));
}

void MainWindow::setCaption(Label label, const std::string& text) {
  Panel1->caption(label)->setText(toQString(text));
}

void MainWindow::markLevel(int level) {
  const int item = level >= MinLevel && level < MaxLevel ? level : MaxLevel;
  LevelItems[static_cast<std::size_t>(item)]->setChecked(true);
}

void MainWindow::markSpeed(SpeedItem item) {
  switch (item) {
  case SpeedItem::Slow:
    Vel1->setChecked(true);
    break;
  case SpeedItem::Normal:
    Vel2->setChecked(true);
    break;
  case SpeedItem::Fast:
    Vel3->setChecked(true);
    break;
  case SpeedItem::Custom:
    VelMore->setChecked(true);
    break;
  }
}

void MainWindow::markSounds(bool allSounds, bool stepSound) {
  Nsnd->setChecked(allSounds);
  NsndStep->setChecked(stepSound);
}

void MainWindow::markLanguage(bool russian) {
  Russian1->setChecked(russian);
  English1->setChecked(!russian);
}

void MainWindow::startCue(Cue cue) {
  // One that main started before the window was built has sounded meanwhile.
  if (!startCueRunning_) {
    sound_->startCue(std::string(cueFile(cue)));
    startCueRunning_ = true;
  }
}

void MainWindow::waitForCue() {
  if (startCueRunning_) {
    startCueRunning_ = false;
    sound_->waitForCue();
    idleAudio(*sound_, AudioIdle, Timer1);
  }
}

void MainWindow::play(Cue cue) {
  // The cue holds the thread: let the player see what it is about first.
  ImagePole->flush(true);
  sound_->playBlocking(std::string(cueFile(cue)));
  idleAudio(*sound_, AudioIdle, Timer1);
}

void MainWindow::playUnheld(Cue cue) {
  sound_->startCueNow(std::string(cueFile(cue)));
  // Not suspended at once, as after a held cue: this one is still sounding.
  AudioIdle.start();
}

bool MainWindow::openBackground(Cue cue, bool play, std::string& error) {
  const bool opened = sound_->openBackground(std::string(cueFile(cue)), play, error);
  AudioIdle.start();
  return opened;
}

std::optional<std::string> MainWindow::askName() {
  return formName().ask();
}

void MainWindow::showFame(const FameTable& table) {
  formFame().showTable(table);
  watchLater(formFame().takeWatch());
}

void MainWindow::fameChanged() {
  if (FormFame != nullptr) {
    FormFame->refreshRows();
    FormFame->repaint();
  }
}

void MainWindow::showDrugMessage(const std::string& text) {
  ImagePole->flush(true);
  formMesWarn().showMessage(toQString(text));
}

void MainWindow::startAnimation() {
  Panel1->startAnimation();
}

void MainWindow::showError(const std::string& message) {
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr && isVisible()) {
    owner = this;
  }
  QMessageBox::critical(owner, toQString(AppTitle), toQString(message));
}

std::optional<int> MainWindow::askSpeed(int milliseconds) {
  formVel().setInterval(milliseconds);
  if (FormVel->exec() == QDialog::Accepted) {
    return FormVel->value();
  }
  return std::nullopt;
}

QSize MainWindow::frameSizeFor(const BoardSpec& spec) const {
  // The frame and the menu bar stay what they are around a new client area.
  const QSize around = frameGeometry().size() - centralWidget()->size();
  const double ratio = ImagePole->devicePixelRatioF();
  return clientSizeFor(
             shownSide(polePixels(spec.fieldSize, spec.realCell), normalZoom(ratio), ratio)) +
         around;
}

bool MainWindow::acceptBoardSize(const BoardSpec& spec) {
  const QScreen* shown = screen();
  if (shown == nullptr) {
    return true;
  }
  const QRect room = shown->availableGeometry();
  const QSize frame = frameSizeFor(spec);
  if (windowFits({room.x(), room.y(), room.width(), room.height()},
                 {frame.width(), frame.height()})) {
    return true;
  }
  QWidget* owner = QApplication::activeModalWidget();
  QMessageBox ask(QMessageBox::Question, toQString(AppTitle),
                  uiQText(Text::MessageScreenFit, program_->switches().russian)
                      .arg(frame.width())
                      .arg(frame.height())
                      .arg(room.width())
                      .arg(room.height()),
                  QMessageBox::Yes | QMessageBox::No, owner != nullptr ? owner : this);
  ask.setDefaultButton(QMessageBox::No);
  return ask.exec() == QMessageBox::Yes;
}

void MainWindow::placeOnScreen() {
  zarn::placeOnScreen(*this, frameGeometry().size());
}

bool MainWindow::showFieldSetup() {
  return formSet().exec() == QDialog::Accepted;
}

void MainWindow::showAbout() {
  aboutBox().exec();
}

void MainWindow::chooseRecording() {
  const bool ru = program_->switches().russian;
  program_->holdGameClock();
  const QString file = QFileDialog::getOpenFileName(
      this, uiQText(Text::WatchTitle, ru), QString::fromStdString(recordingsFolder().string()),
      uiQText(Text::RecordingFilesFilter, ru));
  program_->releaseGameClock();
  if (!file.isEmpty()) {
    watchFile(file);
  }
}

bool MainWindow::watchFile(const QString& file) {
  const std::optional<std::string> error =
      program_->watchFile(std::filesystem::path(QFile::encodeName(file).toStdString()));
  if (error && !error->empty()) {
    showError(toStdString(file) + "\n" + *error);
  }
  return !error;
}

void MainWindow::showDailyTable(const std::vector<DailyDay>& days) {
  formDaily().showDays(days);
  watchLater(formDaily().takeWatch());
  if (std::optional<DailyTableWindow::Downloaded> game = formDaily().takeWatchText()) {
    QTimer::singleShot(0, this,
                       [this, game = std::move(*game)] { watchText(game.recording, game.title); });
  }
}

bool MainWindow::watchText(const std::string& recording, const std::string& title) {
  const std::optional<std::string> error = program_->startWatching(recording, title);
  if (error && !error->empty()) {
    showError(*error);
  }
  return !error;
}

void MainWindow::watchLater(std::optional<std::string> file) {
  if (file) {
    QTimer::singleShot(0, this, [this, path = QString::fromStdString(*file)] { watchFile(path); });
  }
}

DailyDate MainWindow::todayUtc() {
  return dateOfSeconds(QDateTime::currentSecsSinceEpoch());
}

void MainWindow::startDaily() {
  if (const std::optional<std::string> error = program_->startDaily(todayUtc())) {
    showError(*error);
  }
}

void MainWindow::wakeAfter(int milliseconds) {
  WatchWake.start(milliseconds);
}

void MainWindow::showHelp(const std::string& topic) {
  openHelp(topic);
}

void MainWindow::openHelp(const std::string& topic) {
  // Over a modal dialog the help must belong to it, or the dialog would block it.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) {
    owner = this;
  }
  HelpWindow& window = help();
  if (window.parentWidget() != owner) {
    window.setParent(owner, window.windowFlags());
  }
  window.showTopic(QString::fromStdString(topic));
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  noteKeyLabel(*event);
  const int key = gameKey(*event);
  if (latinKeyAt(event->nativeScanCode()) != 0) {
    const QKeySequence shortcut(
        QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(key)));
    const QList<QAction*> items = actions();
    const auto item = std::find_if(items.begin(), items.end(), [&shortcut](const QAction* action) {
      return action->isEnabled() && action->shortcut() == shortcut;
    });
    if (item != items.end()) {
      (*item)->trigger();
      event->accept();
      return;
    }
  }
  program_->steer(bindings_.forKey(key));
  event->accept();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  program_->quit();
  if (Help != nullptr) {
    Help->close();
  }
  event->accept();
}

} // namespace zarn
