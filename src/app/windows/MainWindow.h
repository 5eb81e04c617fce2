#pragma once

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/DataFiles.h"
#include "app/field/TileSet.h"
#include "app/input/InputBindings.h"
#include "app/sound/SoundCues.h"
#include "app/widgets/PixelPicture.h"
#include "program/PadSteering.h"
#include "program/Program.h"
#include "settings/LeagueSettings.h"
#include "settings/SettingsLocation.h"

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QMovie;
class QNetworkAccessManager;

namespace zarn {

class FieldView;
class SidePanel;
class GamePad;
class HelpWindow;
class ScoreLabel;
class AboutDialog;
class AddTileSetDialog;
class DailySender;
class DailyTableWindow;
class HallOfFameWindow;
class DrugMessageWindow;
class NameDialog;
class FieldSetupDialog;
class KeysDialog;
class SharedTableDialog;
class SpeedDialog;

// The main window: the field, the side panel, the menu and the two game
// clocks. It is the program's front end on the screen: it shows what the
// program asks and forwards every command, key and tick to it.
class MainWindow : public QMainWindow,
                   public FieldPort,
                   public BoardPort,
                   public PanelPort,
                   public ClockPort,
                   public SoundPort,
                   public ProgramWindows {
  Q_OBJECT
public:
  struct Options {
    std::optional<std::uint32_t> seed;
    // Where Zarn.ini lives; empty: where the program finds it.
    std::filesystem::path settingsFile;
    // The sound, when the program has opened it already: then it has also
    // started the start cue, which the window waits for before it shows.
    std::unique_ptr<SoundCues> sound;
    // Where games are recorded; empty: where the program finds them.
    std::filesystem::path recordingsFolder;
    // Without one the program makes its rules itself.
    RulesMaker makeRules;
  };

  MainWindow(const DataFiles& dataFiles, Options options, QWidget* parent = nullptr);
  ~MainWindow() override;

  Program& program() { return *program_; }
  const Engine& engine() const { return program_->engine(); }
  const TileSet& tileSet() const { return tiles_; }

  // FieldPort
  void drawTile(int slot, Position at) override;
  // BoardPort
  bool buildBoard(const BoardSpec& spec, std::string& error) override;
  // PanelPort
  void setCaption(Label label, const std::string& text) override;
  void markLevel(int level) override;
  void markSpeed(SpeedItem item) override;
  void markSounds(bool allSounds, bool stepSound) override;
  void markLanguage(bool russian) override;
  // ClockPort
  void setGameClock(bool on) override;
  bool gameClock() const override;
  void setExitClock(bool on) override;
  bool exitClock() const override;
  void setGameInterval(int milliseconds) override;
  std::uint32_t clockSeed() override;
  // SoundPort
  void play(Cue cue) override;
  void startCue(Cue cue) override;
  void waitForCue() override;
  void playUnheld(Cue cue) override;
  bool openBackground(Cue cue, bool play, std::string& error) override;
  // ProgramWindows
  std::optional<std::string> askName() override;
  void showFame(const FameTable& table) override;
  void fameChanged() override;
  void showDrugMessage(const std::string& text) override;
  void startAnimation() override;
  void showError(const std::string& message) override;
  std::optional<int> askSpeed(int milliseconds) override;
  bool acceptBoardSize(const BoardSpec& spec) override;
  bool showFieldSetup() override;
  // Moves the window to lie within its screen's free area.
  void placeOnScreen();
  void showAbout() override;
  void showHelp(const std::string& topic) override;
  void applyLanguage(bool russian) override;
  void wakeAfter(int milliseconds) override;
  void showSession(const std::string& caption) override;
  void showDailyTable(const std::vector<DailyDay>& days) override;

  // The game of the day, by this machine's clock (UTC).
  void startDaily();
  // "Watch a game...": a recording chosen in the recordings folder plays.
  void chooseRecording();
  static DailyDate todayUtc();

  // Controls, named as their Qt object names, which tests and styles find.
  FieldView* Field = nullptr;
  SidePanel* Panel = nullptr;
  QTimer GameTimer;
  QTimer ExitTimer;
  // Closes the audio device a while after the last cue.
  QTimer AudioIdle;
  // Paces a recording that plays while its game's clocks stand.
  QTimer WatchWake;

  QMenu* FileMenu = nullptr;
  QMenu* OptionsMenu = nullptr;
  QMenu* SpeedMenu = nullptr;
  QMenu* LevelMenu = nullptr;
  QMenu* HelpMenu = nullptr;
  QAction* NewGameItem = nullptr;
  QAction* PauseItem = nullptr;
  QAction* HallOfFameItem = nullptr;
  QAction* WatchItem = nullptr;
  QAction* DailyGameItem = nullptr;
  QAction* DailyTableItem = nullptr;
  QAction* ExitItem = nullptr;
  QAction* SlowItem = nullptr;
  QAction* NormalItem = nullptr;
  QAction* FastItem = nullptr;
  QAction* SpeedDialogItem = nullptr;
  QAction* AllSoundsItem = nullptr;
  QAction* StepSoundItem = nullptr;
  QAction* FieldSetupItem = nullptr;
  QAction* KeysItem = nullptr;
  QAction* RussianItem = nullptr;
  QAction* EnglishItem = nullptr;
  QAction* HelpItem = nullptr;
  QAction* AboutItem = nullptr;
  QAction* FullScreenItem = nullptr;
  QAction* SharedTableItem = nullptr;
  std::array<QAction*, LevelCount> LevelItems{}; // N01, N11, ..., N101

  // The other windows, made when first wanted.
  // A window made the first time it is wanted, in the present language.
  template <typename Window, typename Make> Window& madeOnce(Window*& window, Make make);
  SpeedDialog& speedDialog();
  FieldSetupDialog& fieldSetupDialog();
  NameDialog& nameDialog();
  HallOfFameWindow& fameWindow();
  DailyTableWindow& dailyWindow();
  DrugMessageWindow& drugMessage();
  AboutDialog& aboutBox();
  HelpWindow& help();
  KeysDialog& keysDialog();
  SharedTableDialog& sharedTableDialog();

  SpeedDialog* SpeedWindow = nullptr;
  FieldSetupDialog* FieldSetupWindow = nullptr;
  HallOfFameWindow* FameWindow = nullptr;
  DailyTableWindow* DailyWindow = nullptr;
  NameDialog* NameWindow = nullptr;
  DrugMessageWindow* DrugWindow = nullptr;
  AboutDialog* AboutBox = nullptr;
  HelpWindow* Help = nullptr;
  KeysDialog* KeysWindow = nullptr;
  SharedTableDialog* SharedWindow = nullptr;

  // What a game pad asks, as the keyboard and the menu would.
  void padAction(PadAction action);
  // A pad's control, through the binding table.
  void padPressed(PadControl control);
  // A pad was pulled out: a game that runs stops, as it would on a console.
  void padUnplugged();
  GamePad* gamePad() const { return pad_.get(); }

  // The keys and pad controls in force, and why some of [Keys] could not be
  // used (said once, when the window opens).
  const InputBindings& bindings() const { return bindings_; }
  const std::vector<KeyProblem>& keyProblems() const { return keyProblems_; }
  // The keys dialog: the keys chosen there are used and stored.
  void chooseKeys();

  // Plays the recording in `file`; false after a message when it cannot.
  bool watchFile(const QString& file);
  // Plays a recording's text (a game downloaded from the shared table),
  // `title` saying in the window's title what it is.
  bool watchText(const std::string& recording, const std::string& title);
  std::filesystem::path recordingsFolder() const {
    return program_->recordingsFolder().value_or(std::filesystem::path());
  }
  // The shared daily table's sender and the network it goes through.
  DailySender& dailySender() { return *sender_; }
  QNetworkAccessManager& network() { return *network_; }
  // Options → Shared daily table.
  void openSharedTable();
  // How the shared table's parts write their keys: through the program.
  SettingsWrite settingsWrite();

public slots:
  void openHelp(const std::string& topic);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void buildPanel();
  QSize frameSizeFor(const BoardSpec& spec) const;
  // The client area around a field of `fieldSide` pixels.
  static QSize clientSizeFor(int fieldSide);
  // After a rebuild: a window whose size changed is put back on the screen.
  void keepOnScreen(QSize before);
  void buildMenu();
  // A game chosen in a table plays once the table has closed and its
  // command has run to its end.
  void watchLater(std::optional<std::string> file);
  void layOutPanel();
  // The field and the panel within the client area as it is now: at its own
  // size the field at the top left; larger (maximized, full screen), the
  // field at the largest zoom that fits and the two centred.
  void layOutBoard();
  // Maximized or full screen: the window has the size it was given.
  bool givenSize() const;
  // The window back to the size of its field and panel.
  void takeOwnSize();
  // Follows the window system's maximize, full screen and restore.
  void windowStateChanged();
  // The bindings of the settings, and the pause item showing their key.
  void useBindings(InputBindings bindings);
  // Every key of the menu's items but the pause's, which the table gives.
  QList<QKeySequence> menuKeys() const;

  DataFiles data_;
  TileSet tiles_;
  // The client area the field and the panel need at the field's own zoom.
  QSize ownClient_;
  std::unique_ptr<SoundCues> sound_;
  // The start cue sounds (main may start it before the window is built).
  bool startCueRunning_ = false;
  SystemFolders folders_;
  std::unique_ptr<GamePad> pad_;
  InputBindings bindings_ = InputBindings::arrows();
  std::vector<KeyProblem> keyProblems_;
  std::unique_ptr<Program> program_;
  QNetworkAccessManager* network_ = nullptr;
  DailySender* sender_ = nullptr;
};

} // namespace zarn
