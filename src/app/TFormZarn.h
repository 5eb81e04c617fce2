#pragma once

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/DataFiles.h"
#include "app/SoundCues.h"
#include "board/TileSet.h"
#include "fame/FameTable.h"
#include "game/Engine.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QMovie;

namespace zarn {

class FieldView;
class HelpWindow;
class ScoreLabel;
class TAboutBox;
class TFormAdd;
class TFormFame;
class TFormMesWarn;
class TFormName;
class TFormSet;
class TFormVel;

// The main window: the field, the side panel, the menu and the two game
// clocks. It is the engine's shell on the screen.
class TFormZarn : public QMainWindow, public Shell {
  Q_OBJECT
public:
  struct Options {
    std::optional<std::uint32_t> seed;
    // Where Zarn.ini lives; empty: the working directory or the user's config folder.
    std::filesystem::path settingsFile;
    // The sound, when the program has opened it already: then it has also
    // started the start cue, which the window waits for before it shows.
    std::unique_ptr<SoundCues> sound;
  };

  TFormZarn(const DataFiles& dataFiles, Options options, QWidget* parent = nullptr);
  ~TFormZarn() override;

  Engine& engine() { return *engine_; }
  Settings& settings() { return settings_; }
  IniFile& iniFile() { return ini_; }

  // Shell
  void drawTile(int slot, Position at) override;
  void setGameClock(bool on) override;
  bool gameClock() const override;
  void setExitClock(bool on) override;
  bool exitClock() const override;
  int gameInterval() const override;
  void setCaption(Label label, const std::string& text) override;
  void playCue(const std::string& file) override;
  bool openBackgroundCue(const std::string& file, bool play) override;
  bool allSounds() const override;
  bool stepSound() const override;
  bool russian() const override;
  void showNameEntry() override;
  void showFame() override;
  void showDrugMessage(const std::string& text) override;
  void startAnimation() override;
  void checkLevelItem(int level) override;
  int fameMinScore() const override;
  std::uint32_t clockSeed() override;

  // Cuts the tiles from the tile sheet, sizes the field and the window and
  // prepares a fresh round. Stops at a tile sheet that does not load.
  void BuildBoard();
  void ApplyLanguage(bool russian);

  // Controls, named as designed.
  FieldView* ImagePole = nullptr;
  QFrame* Panel1 = nullptr;
  ScoreLabel* LScore = nullptr;
  QLabel* LHead = nullptr;
  QLabel* LLong = nullptr;
  QLabel* Llev = nullptr;
  QLabel* LabelLength = nullptr;
  QLabel* LabLon = nullptr;
  QLabel* IHeadU = nullptr;
  QLabel* ILong = nullptr;
  QFrame* Bevel4 = nullptr;
  QFrame* PanelHelp = nullptr;
  std::array<QLabel*, 6> LegendLabels{}; // Label1..Label6
  std::array<QLabel*, 6> LegendImages{}; // Image1..Image6
  QLabel* Anim = nullptr;
  QMovie* AnimMovie = nullptr;
  QTimer Timer1;
  QTimer Timer2;
  // Closes the audio device a while after the last cue.
  QTimer AudioIdle;

  QMenu* N1 = nullptr;
  QMenu* N4 = nullptr;
  QMenu* N7 = nullptr;
  QMenu* Ndific = nullptr;
  QMenu* N5 = nullptr;
  QAction* N9 = nullptr;
  QAction* N10 = nullptr;
  QAction* N2 = nullptr;
  QAction* N3 = nullptr;
  QAction* Vel1 = nullptr;
  QAction* Vel2 = nullptr;
  QAction* Vel3 = nullptr;
  QAction* VelMore = nullptr;
  QAction* Nsnd = nullptr;
  QAction* NsndStep = nullptr;
  QAction* MSetPole = nullptr;
  QAction* Russian1 = nullptr;
  QAction* English1 = nullptr;
  QAction* N15 = nullptr;
  QAction* N6 = nullptr;
  std::array<QAction*, 11> LevelItems{}; // N01, N11, ..., N101

  // The other windows, made when first wanted.
  TFormVel& formVel();
  TFormSet& formSet();
  TFormName& formName();
  TFormFame& formFame();
  TFormMesWarn& formMesWarn();
  TAboutBox& aboutBox();
  HelpWindow& help();

  TFormVel* FormVel = nullptr;
  TFormSet* FormSet = nullptr;
  TFormFame* FormFame = nullptr;
  TFormName* FormName = nullptr;
  TFormMesWarn* FormMesWarn = nullptr;
  TAboutBox* AboutBox = nullptr;
  HelpWindow* Help = nullptr;

public slots:
  void N9Click();
  void N10Click();
  void N2Click();
  void N3Click() { close(); }
  void N15Click();
  void N6Click();
  void N101Click(int level);
  void Vel1Click() { presetSpeed(Vel1, 150); }
  void Vel2Click() { presetSpeed(Vel2, 100); }
  void Vel3Click() { presetSpeed(Vel3, 50); }
  void VelMoreClick();
  void MSetPoleClick();
  void Russian1Click(bool russianItem);
  void LScoreDblClick();
  void openHelp(const std::string& topic);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void buildPanel();
  void buildMenu();
  void layOutPanel();
  void markSpeed();
  void presetSpeed(QAction* item, int interval);
  bool writeSpeed();
  void showError(const QString& message);
  void holdGameClock();
  void releaseGameClock();
  QLabel* panelLabel(QWidget* parent, const QString& text, int x, int y, const QString& family,
                     int pixelSize, bool bold, bool italic, const QColor& colour);

  DataFiles data_;
  IniFile ini_;
  Settings settings_;
  FameTable fameTable_;
  TileSet tiles_;
  std::unique_ptr<SoundCues> sound_;
  std::unique_ptr<Engine> engine_;
  // Windows opened from the menu hold the game clock; it runs on as it was
  // once the last of them closes.
  int holds_ = 0;
  bool clockWanted_ = false;
  bool closing_ = false;
};

} // namespace zarn
