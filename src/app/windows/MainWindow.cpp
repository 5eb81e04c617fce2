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
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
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
  GameTimer.setTimerType(Qt::PreciseTimer);
  GameTimer.setInterval(DefaultSpeed);
  ExitTimer.setTimerType(Qt::PreciseTimer);
  ExitTimer.setInterval(1);
  connect(&GameTimer, &QTimer::timeout, this, [this] { program_->gameClockTick(); });
  connect(&ExitTimer, &QTimer::timeout, this, [this] { program_->exitClockTick(); });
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
  onWindowStateChange(*this, [this] { windowStateChanged(); });

  ProgramOptions programOptions;
  programOptions.seed = options.seed;
  if (!options.settingsFile.empty()) {
    programOptions.settingsFile = options.settingsFile;
  }
  if (!options.recordingsFolder.empty()) {
    programOptions.recordingsFolder = options.recordingsFolder;
  }
  programOptions.makeRules = std::move(options.makeRules);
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
  sender_ = new DailySender(*network_, program_->iniFile(), settingsWrite(), outbox,
                            &MainWindow::todayUtc, this);
  program_->setDailyShare(sender_);
  // What an earlier run could not send goes once the window is up.
  QTimer::singleShot(0, sender_, [this] { sender_->sendWaiting(); });
  idleAudio(*sound_, AudioIdle, GameTimer);
  // The pads are looked for once the window is up (main starts the search
  // after the first frame): start-up does not wait.
  pad_ = std::make_unique<GamePad>([this](PadControl control) { padPressed(control); });
  pad_->onUnplugged([this] { padUnplugged(); });
  useBindings(InputBindings::fromSettings(program_->iniFile(), keyProblems_));
  if (!keyProblems_.empty()) {
    // Said once, beside the window, which goes on with the usual keys there.
    const bool ru = program_->switches().russian;
    QStringList actions;
    for (const KeyProblem& problem : keyProblems_) {
      actions << uiQText(actionText(problem.action), ru);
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
  PauseItem->setShortcut(QKeySequence(bindings_.pauseKey()));
}

QList<QKeySequence> MainWindow::menuKeys() const {
  QList<QKeySequence> keys;
  for (const QAction* action : actions()) {
    if (action != PauseItem && !action->shortcut().isEmpty()) {
      keys << action->shortcut();
    }
  }
  return keys;
}

KeysDialog& MainWindow::keysDialog() {
  return madeOnce(KeysWindow, [this] { return new KeysDialog(this); });
}

void MainWindow::chooseKeys() {
  KeysDialog& dialog = keysDialog();
  dialog.setBindings(bindings_, menuKeys());
  // The game waits while the player thinks about keys.
  program_->holdGameClock();
  const bool chosen = dialog.exec() == QDialog::Accepted;
  program_->releaseGameClock();
  if (!chosen || dialog.bindings() == bindings_) {
    return;
  }
  useBindings(dialog.bindings());
  if (const IniFile::WriteResult written = program_->writeSettings(bindings_.batch()); !written) {
    showError(written.message);
  }
}

MainWindow::~MainWindow() {
  GameTimer.stop();
  ExitTimer.stop();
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
  program_->padUnplugged();
}

void MainWindow::buildPanel() {
  auto* client = new BoardArea([this] { layOutBoard(); }, this);
  client->setObjectName("client");
  client->setPalette(designFace(client->palette()));
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  Field = new FieldView(client);
  Field->setObjectName("ImagePole");

  Panel = new SidePanel(QString::fromStdString(data_.find("anim.gif")), client);
  connect(Panel, &SidePanel::scoreDoubleClicked, this, [this] { program_->playScoreAnimation(); });
}

namespace {

// The menus: where the window keeps each, its object name, the menu it lies
// in (none: the menu bar) and its title.
struct MenuEntry {
  QMenu* MainWindow::*menu;
  const char* name;
  QMenu* MainWindow::*parent;
  std::optional<Text> title;
};

// A checkable item's group: one item of a group bears the mark.
enum class MarkGroup { None, Alone, Speed, Level, Language };

// The menu items in their order: where the window keeps each (none: a
// separator), its object name, its menu, its text, its shortcut, whether it
// bears a mark, and its command.
struct ItemEntry {
  QAction* MainWindow::*action;
  const char* name;
  QMenu* MainWindow::*menu;
  std::optional<Text> text;
  QKeySequence shortcut;
  MarkGroup mark;
  void (*command)(MainWindow&, Program&);
};

const MenuEntry Menus[] = {
    {&MainWindow::FileMenu, "N1", nullptr, Text::MenuFile},
    {&MainWindow::OptionsMenu, "N4", nullptr, Text::MenuOptions},
    {&MainWindow::SpeedMenu, "N7", &MainWindow::OptionsMenu, Text::MenuSpeed},
    {&MainWindow::LevelMenu, "Ndific", &MainWindow::OptionsMenu, Text::MenuDifficulty},
    {&MainWindow::HelpMenu, "N5", nullptr, std::nullopt},
};

const QKeySequence NoKey;
constexpr auto Ctrl = Qt::CTRL;

const ItemEntry Items[] = {
    {&MainWindow::NewGameItem, "N9", &MainWindow::FileMenu, Text::MenuNewGame,
     QKeySequence(Qt::Key_F2), MarkGroup::None, [](MainWindow&, Program& p) { p.newGame(); }},
    {&MainWindow::DailyGameItem, "NDaily", &MainWindow::FileMenu, Text::MenuDailyGame, NoKey,
     MarkGroup::None, [](MainWindow& w, Program&) { w.startDaily(); }},
    {&MainWindow::PauseItem, "N10", &MainWindow::FileMenu, Text::MenuPause, QKeySequence(Qt::Key_P),
     MarkGroup::None, [](MainWindow&, Program& p) { p.pause(); }},
    {nullptr, "N8", &MainWindow::FileMenu, std::nullopt, NoKey, MarkGroup::None, nullptr},
    {&MainWindow::HallOfFameItem, "N2", &MainWindow::FileMenu, Text::MenuHallOfFame, NoKey,
     MarkGroup::None, [](MainWindow&, Program& p) { p.openHallOfFame(); }},
    {&MainWindow::DailyTableItem, "NDailyTable", &MainWindow::FileMenu, Text::MenuDailyChampions,
     NoKey, MarkGroup::None,
     [](MainWindow&, Program& p) { p.showDailyTable(MainWindow::todayUtc()); }},
    {nullptr, "N14", &MainWindow::FileMenu, std::nullopt, NoKey, MarkGroup::None, nullptr},
    {&MainWindow::WatchItem, "NWatch", &MainWindow::FileMenu, Text::MenuWatchGame, NoKey,
     MarkGroup::None, [](MainWindow& w, Program&) { w.chooseRecording(); }},
    {&MainWindow::ExitItem, "N3", &MainWindow::FileMenu, Text::MenuExit, NoKey, MarkGroup::None,
     [](MainWindow& w, Program&) { w.close(); }},
    {&MainWindow::SlowItem, "Vel1", &MainWindow::SpeedMenu, Text::MenuSpeedBzzz,
     QKeySequence(Ctrl | Qt::Key_F1), MarkGroup::Speed,
     [](MainWindow&, Program& p) { p.chooseSpeed(SpeedItem::Slow); }},
    {&MainWindow::NormalItem, "Vel2", &MainWindow::SpeedMenu, Text::MenuSpeedStepByStep,
     QKeySequence(Ctrl | Qt::Key_F2), MarkGroup::Speed,
     [](MainWindow&, Program& p) { p.chooseSpeed(SpeedItem::Normal); }},
    {&MainWindow::FastItem, "Vel3", &MainWindow::SpeedMenu, Text::MenuSpeedMeteor,
     QKeySequence(Ctrl | Qt::Key_F3), MarkGroup::Speed,
     [](MainWindow&, Program& p) { p.chooseSpeed(SpeedItem::Fast); }},
    {&MainWindow::SpeedDialogItem, "VelMore", &MainWindow::SpeedMenu, Text::MenuSpeedMore,
     QKeySequence(Ctrl | Qt::Key_F4), MarkGroup::Speed,
     [](MainWindow&, Program& p) { p.openSpeedDialog(); }},
    {nullptr, "N12", &MainWindow::OptionsMenu, std::nullopt, NoKey, MarkGroup::None, nullptr},
    {&MainWindow::AllSoundsItem, "Nsnd", &MainWindow::OptionsMenu, Text::MenuAllSounds,
     QKeySequence(Ctrl | Qt::Key_S), MarkGroup::Alone,
     [](MainWindow&, Program& p) { p.switchAllSounds(); }},
    {&MainWindow::StepSoundItem, "NsndStep", &MainWindow::OptionsMenu, Text::MenuStepSound,
     QKeySequence(Ctrl | Qt::Key_A), MarkGroup::Alone,
     [](MainWindow&, Program& p) { p.switchStepSound(); }},
    {&MainWindow::FieldSetupItem, "MSetPole", &MainWindow::OptionsMenu, Text::MenuFieldSetup,
     QKeySequence(Ctrl | Qt::Key_O), MarkGroup::None,
     [](MainWindow&, Program& p) { p.openFieldSetup(); }},
    // Beside the field setup: both change how the field is shown.
    {&MainWindow::FullScreenItem, "NFullScreen", &MainWindow::OptionsMenu, Text::MenuFullScreen,
     QKeySequence(Qt::Key_F11), MarkGroup::Alone,
     [](MainWindow& w, Program&) { w.setWindowState(w.windowState() ^ Qt::WindowFullScreen); }},
    // After the field setup and the full screen: the ways the game is played.
    {&MainWindow::KeysItem, "NKeys", &MainWindow::OptionsMenu, Text::MenuKeys, NoKey,
     MarkGroup::None, [](MainWindow& w, Program&) { w.chooseKeys(); }},
    {&MainWindow::SharedTableItem, "MShared", &MainWindow::OptionsMenu, Text::MenuSharedTable,
     NoKey, MarkGroup::None, [](MainWindow& w, Program&) { w.openSharedTable(); }},
    {nullptr, "N13", &MainWindow::OptionsMenu, std::nullopt, NoKey, MarkGroup::None, nullptr},
    // Each language's name in its own words, whatever the language of the rest.
    {&MainWindow::RussianItem, "Russian1", &MainWindow::OptionsMenu, std::nullopt,
     QKeySequence(Ctrl | Qt::Key_R), MarkGroup::Language,
     [](MainWindow&, Program& p) { p.chooseLanguage(true); }},
    {&MainWindow::EnglishItem, "English1", &MainWindow::OptionsMenu, std::nullopt,
     QKeySequence(Ctrl | Qt::Key_E), MarkGroup::Language,
     [](MainWindow&, Program& p) { p.chooseLanguage(false); }},
    {&MainWindow::HelpItem, "N15", &MainWindow::HelpMenu, Text::MenuHelp, QKeySequence(Qt::Key_F1),
     MarkGroup::None, [](MainWindow&, Program& p) { p.openHelp(); }},
    {nullptr, "N16", &MainWindow::HelpMenu, std::nullopt, NoKey, MarkGroup::None, nullptr},
    {&MainWindow::AboutItem, "N6", &MainWindow::HelpMenu, Text::MenuAbout, NoKey, MarkGroup::None,
     [](MainWindow&, Program& p) { p.openAbout(); }},
};

// The level items, one for each level, in the difficulty menu.
constexpr std::array<const char*, LevelCount> LevelNames{"N01", "N11", "N21", "N31", "N41", "N51",
                                                         "N61", "N71", "N81", "N91", "N101"};

} // namespace

void MainWindow::buildMenu() {
  QMenuBar* bar = menuBar();
  // Owned by the window, which deletes it after the menu bar made before it.
  auto* menuStyle = new NoAltMenuStyle(QApplication::style()->name());
  menuStyle->setParent(this);
  bar->setStyle(menuStyle);
  for (const MenuEntry& entry : Menus) {
    QMenu* menu = entry.parent == nullptr ? bar->addMenu(QString())
                                          : (this->*entry.parent)->addMenu(QString());
    menu->setObjectName(entry.name);
    this->*entry.menu = menu;
  }
  HelpMenu->setTitle("?");

  std::map<MarkGroup, QActionGroup*> groups;
  const auto item = [this, &groups](QMenu* menu, const char* name, const QKeySequence& key,
                                    MarkGroup mark) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(name);
    action->setShortcut(key);
    // Shortcuts belong to the window, so they work whatever has focus in it.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    action->setCheckable(mark != MarkGroup::None);
    if (mark != MarkGroup::None && mark != MarkGroup::Alone) {
      QActionGroup*& group = groups[mark];
      if (group == nullptr) {
        group = new QActionGroup(this);
      }
      group->addAction(action);
    }
    return action;
  };
  for (const ItemEntry& entry : Items) {
    QMenu* menu = this->*entry.menu;
    if (entry.action == nullptr) {
      menu->addSeparator()->setObjectName(entry.name);
      continue;
    }
    QAction* action = item(menu, entry.name, entry.shortcut, entry.mark);
    this->*entry.action = action;
    connect(action, &QAction::triggered, this,
            [this, command = entry.command] { command(*this, *program_); });
  }
  for (int level = MinLevel; level <= MaxLevel; ++level) {
    // Ctrl plus the key left of 1 for the first level, then Ctrl+1 .. Ctrl+9, and
    // Ctrl+0 for the last.
    const int key =
        level == MinLevel ? Qt::Key_QuoteLeft : (level == MaxLevel ? Qt::Key_0 : Qt::Key_0 + level);
    QAction* action = item(LevelMenu, LevelNames[static_cast<std::size_t>(level)],
                           QKeySequence(Qt::CTRL | key), MarkGroup::Level);
    action->setData(level);
    connect(action, &QAction::triggered, this, [this, level] { program_->chooseLevel(level); });
    LevelItems[static_cast<std::size_t>(level)] = action;
  }
  LevelItems[0]->setChecked(true);
  AllSoundsItem->setChecked(true);
  RussianItem->setText("Russian");
  EnglishItem->setText("English");

  // However a menu closes (a command, a click elsewhere, Escape), the keys go
  // back to the field: left in the menu bar, the next arrow would open a menu
  // instead of steering. Moving between menus keeps a popup open, and that
  // is left alone; a command that opens a window gets the keys back when
  // that window closes. The menu bar's highlight is its own to clear:
  // setting its active item, even to none, leaves it as if a menu were open,
  // and the next title the mouse passes over would drop open.
  for (QMenu* menu : {FileMenu, OptionsMenu, HelpMenu}) {
    connect(menu, &QMenu::aboutToHide, this, [this] {
      QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() == nullptr &&
            QApplication::activeModalWidget() == nullptr) {
          setFocus(Qt::PopupFocusReason);
        }
      });
    });
  }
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

SpeedDialog& MainWindow::speedDialog() {
  return madeOnce(SpeedWindow, [this] { return new SpeedDialog(this); });
}

FieldSetupDialog& MainWindow::fieldSetupDialog() {
  if (FieldSetupWindow == nullptr) {
    FieldSetupWindow = new FieldSetupDialog(
        *program_, [this](const std::string& topic) { openHelp(topic); }, this);
    FieldSetupWindow->applyLanguage(program_->switches().russian);
    // The chooser of a new tile set opens where the shipped ones lie; a bare
    // file name picked there is found again by the data lookup.
    if (const std::string shipped = data_.find("zarn9.bmp"); !shipped.empty()) {
      FieldSetupWindow->formAdd().setPictureFolder(
          QString::fromStdString(std::filesystem::path(shipped).parent_path().string()));
    }
  }
  return *FieldSetupWindow;
}

NameDialog& MainWindow::nameDialog() {
  return madeOnce(NameWindow, [this] { return new NameDialog(this); });
}

HallOfFameWindow& MainWindow::fameWindow() {
  return madeOnce(FameWindow, [this] { return new HallOfFameWindow(*program_, this); });
}

DailyTableWindow& MainWindow::dailyWindow() {
  return madeOnce(DailyWindow, [this] {
    auto* window = new DailyTableWindow(*program_, this);
    window->attachShared(
        *network_, [this] { return loadLeagueSettings(program_->iniFile()).Server; },
        &MainWindow::todayUtc);
    return window;
  });
}

SharedTableDialog& MainWindow::sharedTableDialog() {
  return madeOnce(SharedWindow, [this] {
    return new SharedTableDialog(program_->iniFile(), settingsWrite(), *sender_, this);
  });
}

SettingsWrite MainWindow::settingsWrite() {
  return [this](const IniFile::Edit& edit) { return program_->writeSettings(edit); };
}

void MainWindow::openSharedTable() {
  // The game waits while the dialog is open.
  program_->holdGameClock();
  sharedTableDialog().run();
  program_->releaseGameClock();
}

DrugMessageWindow& MainWindow::drugMessage() {
  if (DrugWindow == nullptr) {
    DrugWindow = new DrugMessageWindow(this);
  }
  return *DrugWindow;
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
  Field->resizeField(polePixels(spec.fieldSize, spec.realCell), spec.realCell);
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
  const int side = Field->shownSide(Field->normalZoom());
  ownClient_ = clientSizeFor(side);
  Panel->layOut(side, ownClient_.height(), tiles_);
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
  Field->setZoom(largestZoom(Field->side(), {room.width(), room.height()}, SidePanelWidth,
                             Field->devicePixelRatioF()));
  const BoardPlacement placed =
      placeBoard({room.width(), room.height()}, Field->width(), PanelMinHeight);
  Field->move(placed.field.left, placed.field.top);
  Panel->place(placed.panel.left, placed.panel.top, placed.panel.height);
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
  FullScreenItem->setChecked((windowState() & Qt::WindowFullScreen) != 0);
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

QSize MainWindow::clientSizeFor(int fieldSide) {
  return {fieldSide + SidePanelWidth, std::max(fieldSide, PanelMinHeight)};
}

void MainWindow::showSession(const std::string& caption) {
  const QString title = uiQText(Text::MainTitle, program_->switches().russian);
  setWindowTitle(caption.empty() ? title : toQString(caption) + " - " + title);
  Panel->showSession(toQString(caption));
}

void MainWindow::applyLanguage(bool ru) {
  // Qt's own message box buttons and file chooser speak the same language.
  useQtTranslations(ru);
  setWindowTitle(uiQText(Text::MainTitle, ru));
  Panel->applyLanguage(ru);
  for (const MenuEntry& entry : Menus) {
    if (entry.title) {
      (this->*entry.menu)->setTitle(uiQText(*entry.title, ru));
    }
  }
  for (const ItemEntry& entry : Items) {
    if (entry.action != nullptr && entry.text) {
      (this->*entry.action)->setText(uiQText(*entry.text, ru));
    }
  }
  for (int level = MinLevel; level <= MaxLevel; ++level) {
    LevelItems[static_cast<std::size_t>(level)]->setText(toQString(levelItemCaption(level, ru)));
  }
  if (SpeedWindow != nullptr) {
    SpeedWindow->applyLanguage(ru);
  }
  if (FieldSetupWindow != nullptr) {
    FieldSetupWindow->applyLanguage(ru);
  }
  if (DailyWindow != nullptr) {
    DailyWindow->applyLanguage(ru);
  }
  if (SharedWindow != nullptr) {
    SharedWindow->applyLanguage(ru);
  }
  if (FameWindow != nullptr) {
    FameWindow->applyLanguage(ru);
  }
  if (NameWindow != nullptr) {
    NameWindow->applyLanguage(ru);
  }
  if (AboutBox != nullptr) {
    AboutBox->applyLanguage(ru);
  }
  if (KeysWindow != nullptr) {
    KeysWindow->applyLanguage(ru);
  }
}

// --- Ports -----------------------------------------------------------------

void MainWindow::drawTile(int slot, Position at) {
  Field->drawTile(slot, tiles_.tile(slot), at.x, at.y);
}

void MainWindow::setGameClock(bool on) {
  if (on) {
    if (!GameTimer.isActive()) {
      GameTimer.start();
    }
  } else {
    GameTimer.stop();
    idleAudio(*sound_, AudioIdle, GameTimer);
  }
}

bool MainWindow::gameClock() const {
  return GameTimer.isActive();
}

void MainWindow::setExitClock(bool on) {
  if (on) {
    ExitTimer.start();
  } else {
    ExitTimer.stop();
  }
}

bool MainWindow::exitClock() const {
  return ExitTimer.isActive();
}

void MainWindow::setGameInterval(int milliseconds) {
  GameTimer.setInterval(milliseconds);
}

std::uint32_t MainWindow::clockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(now ^ (now >> 32));
}

void MainWindow::setCaption(Label label, const std::string& text) {
  Panel->caption(label)->setText(toQString(text));
}

void MainWindow::markLevel(int level) {
  const int item = level >= MinLevel && level < MaxLevel ? level : MaxLevel;
  LevelItems[static_cast<std::size_t>(item)]->setChecked(true);
}

void MainWindow::markSpeed(SpeedItem item) {
  switch (item) {
  case SpeedItem::Slow:
    SlowItem->setChecked(true);
    break;
  case SpeedItem::Normal:
    NormalItem->setChecked(true);
    break;
  case SpeedItem::Fast:
    FastItem->setChecked(true);
    break;
  case SpeedItem::Custom:
    SpeedDialogItem->setChecked(true);
    break;
  }
}

void MainWindow::markSounds(bool allSounds, bool stepSound) {
  AllSoundsItem->setChecked(allSounds);
  StepSoundItem->setChecked(stepSound);
}

void MainWindow::markLanguage(bool russian) {
  RussianItem->setChecked(russian);
  EnglishItem->setChecked(!russian);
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
    idleAudio(*sound_, AudioIdle, GameTimer);
  }
}

void MainWindow::play(Cue cue) {
  // The cue holds the thread: let the player see what it is about first.
  Field->flush(true);
  sound_->playBlocking(std::string(cueFile(cue)));
  idleAudio(*sound_, AudioIdle, GameTimer);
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
  return nameDialog().ask();
}

void MainWindow::showFame(const FameTable& table) {
  fameWindow().showTable(table);
  watchLater(fameWindow().takeWatch());
}

void MainWindow::fameChanged() {
  if (FameWindow != nullptr) {
    FameWindow->refreshRows();
    FameWindow->repaint();
  }
}

void MainWindow::showDrugMessage(const std::string& text) {
  Field->flush(true);
  drugMessage().showMessage(toQString(text));
}

void MainWindow::startAnimation() {
  Panel->startAnimation();
}

void MainWindow::showError(const std::string& message) {
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr && isVisible()) {
    owner = this;
  }
  QMessageBox::critical(owner, toQString(AppTitle), toQString(message));
}

std::optional<int> MainWindow::askSpeed(int milliseconds) {
  speedDialog().setInterval(milliseconds);
  if (SpeedWindow->exec() == QDialog::Accepted) {
    return SpeedWindow->value();
  }
  return std::nullopt;
}

QSize MainWindow::frameSizeFor(const BoardSpec& spec) const {
  // The frame and the menu bar stay what they are around a new client area.
  const QSize around = frameGeometry().size() - centralWidget()->size();
  const double ratio = Field->devicePixelRatioF();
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
  return fieldSetupDialog().exec() == QDialog::Accepted;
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
  dailyWindow().showDays(days);
  watchLater(dailyWindow().takeWatch());
  if (std::optional<DailyTableWindow::Downloaded> game = dailyWindow().takeWatchText()) {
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
