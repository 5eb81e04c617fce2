/*
 * Builds the main window and acts as the engine's Shell: menu actions, key presses and the two
 * timers call into engine_, and the engine calls back to draw tiles, set captions, play cues and
 * switch the clocks. The constructor makes menu, panel, settings, engine and board in that order,
 * and later steps read controls and members that earlier ones created. The checked menu items
 * themselves hold the sound and language choices. The fame, about, field settings and help windows
 * stop Timer1 through a shared hold count, so it resumes only when the last of them closes.
 */
#include "app/TFormZarn.h"
#include "app/Fonts.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMovie>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <chrono>

#include "app/FieldView.h"
#include "app/HelpWindow.h"
#include "app/KeyCodes.h"
#include "app/QtText.h"
#include "app/ScoreLabel.h"
#include "app/TAboutBox.h"
#include "app/TFormVel.h"
#include "board/BoardGeometry.h"
#include "fame/TFormFame.h"
#include "fame/TFormName.h"
#include "game/TFormMesWarn.h"
#include "settings/FieldSetup.h"
#include "settings/SettingsLocation.h"
#include "settings/TFormSet.h"

namespace zarn {

namespace {

constexpr const char* StartCue = "Sounds/Begin.Wav";

// The design's colours.
const QColor Red(0xff, 0x00, 0x00);
const QColor Lime(0x00, 0xff, 0x00);
const QColor Fuchsia(0xff, 0x00, 0xff);
const QColor Blue(0x00, 0x00, 0xff);
const QColor Yellow(0xff, 0xff, 0x00);
const QColor Navy(0x00, 0x00, 0x80);

// The side panel needs this much height for its counters, the animation's
// top and the legend below it.
constexpr int PanelMinHeight = 281;
// Coordinates are relative to the parent, which also owns the frame. A frame has to be made before
// the labels that sit on it, because Qt stacks later siblings on top.
QFrame* bevel(QWidget* parent, int x, int y, int w, int h, const QString& hint = {}) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Sunken);
  frame->setGeometry(x, y, w, h);
  frame->setToolTip(hint);
  return frame;
}

} // namespace

TFormZarn::TFormZarn(const DataFiles& dataFiles, Options options, QWidget* parent)
    : QMainWindow(parent), data_(dataFiles) {
  setObjectName("FormZarn");
  setFocusPolicy(Qt::StrongFocus);
  Timer1.setTimerType(Qt::PreciseTimer);
  Timer1.setInterval(100);
  Timer2.setTimerType(Qt::PreciseTimer);
  Timer2.setInterval(1);
  connect(&Timer1, &QTimer::timeout, this, [this] { engine_->Timer1Timer(); });
  connect(&Timer2, &QTimer::timeout, this, [this] { engine_->Timer2Timer(); });
  // Has to be read before the move below empties options.sound; afterwards it still tells whether
  // the start cue remains to be started here.
  const bool cueStarted = options.sound != nullptr;
  sound_ = cueStarted ? std::move(options.sound)
                      : std::make_unique<SoundCues>(
                            [this](const std::string& name) { return data_.find(name); });
  // Each cue restarts this timer, so the 3000 ms count from the latest one. When suspend()
  // refuses, the timer arms itself again and the attempt is repeated 3 seconds later.
  AudioIdle.setSingleShot(true);
  AudioIdle.setInterval(3000);
  connect(&AudioIdle, &QTimer::timeout, this, [this] {
    if (!sound_->suspend()) {
      AudioIdle.start(); // the background cue still sounds
    }
  });

  // The menu comes first because allSounds() below reads Nsnd, which buildMenu creates already
  // checked.
  buildMenu();
  // The start cue sounds while the window is put together; the window shows
  // only once it has ended, as if it had been played after the build.
  if (!cueStarted && allSounds()) {
    sound_->startCue(StartCue);
  }
  buildPanel();

  // Creation: the settings, read once.
  const std::filesystem::path settingsPath =
      options.settingsFile.empty() ? resolveSettingsFile() : options.settingsFile;
  if (!ini_.open(settingsPath)) {
    showError(toQString(ini_.openError()));
  }
  settings_ = LoadSettings(ini_);
  // setChecked does not emit triggered, so restoring the saved language here neither runs
  // Russian1Click nor writes the setting back to the ini file.
  Russian1->setChecked(settings_.RusLang);
  English1->setChecked(!settings_.RusLang);
  Timer1.setInterval(settings_.Speed);
  markSpeed();

  // From here on engine_ can be used. BuildBoard, ApplyLanguage and both timer handlers
  // dereference it, so neither timer may be started before this line.
  engine_ = std::make_unique<Engine>(*this, Board{settings_.PoleSquatre, settings_.RealCell},
                                     options.seed);
  BuildBoard();
  sound_->waitForCue();
  AudioIdle.start();
  engine_->state().Level = 0;

  // The hall of fame's last place decides at every game end.
  fameTable_.load(ini_);
  // Comes last because it needs every label and menu item as well as the engine's state: it stores
  // the level word there and composes the caption from Level, just set to 0.
  ApplyLanguage(Russian1->isChecked());
}

// Members are destroyed in reverse order of declaration, so engine_ goes before Timer1 and Timer2,
// whose handlers call it. Stopping both here keeps a tick from reaching an engine that is already
// gone.
TFormZarn::~TFormZarn() {
  Timer1.stop();
  Timer2.stop();
}

void TFormZarn::buildPanel() {
  auto* client = new QWidget(this);
  client->setObjectName("client");
  setCentralWidget(client);
  // The window follows its content's size and cannot be resized by hand. That is why layOutPanel
  // only has to fix the size of the central widget to size the whole window.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  ImagePole = new FieldView(client);
  ImagePole->setObjectName("ImagePole");

  Panel1 = new QFrame(client);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);

  bevel(Panel1, 3, 2, 92, 33);
  LScore = new ScoreLabel("0", Panel1);
  LScore->setObjectName("LScore");
  LScore->setGeometry(5, 2, 89, 32);
  LScore->setAlignment(Qt::AlignCenter);
  QFont scoreFont = designFont("Arial", 27, true, true);
  scoreFont.setStrikeOut(true);
  LScore->setFont(scoreFont);
  LScore->setAutoFillBackground(true);
  QPalette scorePalette = LScore->palette();
  scorePalette.setColor(QPalette::Window, Qt::black);
  scorePalette.setColor(QPalette::WindowText, Red);
  LScore->setPalette(scorePalette);
  LScore->setToolTip("Click here twice");
  connect(LScore, &ScoreLabel::doubleClicked, this, &TFormZarn::LScoreDblClick);

  bevel(Panel1, 3, 38, 92, 52);
  IHeadU = new QLabel(Panel1);
  IHeadU->setGeometry(22, 42, 17, 17);
  IHeadU->setObjectName("IHeadU");
  LHead = panelLabel(Panel1, "x 3", 46, 39, "Times New Roman", 19, true, false, Lime);
  LHead->setObjectName("LHead");
  LHead->setToolTip("Lives");
  ILong = new QLabel(Panel1);
  ILong->setGeometry(22, 66, 17, 17);
  ILong->setObjectName("ILong");
  LLong = panelLabel(Panel1, "x 0", 46, 63, "Times New Roman", 19, true, false, Red);
  LLong->setObjectName("LLong");
  LLong->setToolTip("Eated");

  bevel(Panel1, 3, 95, 92, 22, "Level");
  Llev = panelLabel(Panel1, "0 уровень", 18, 96, "Times New Roman", 16, false, false, Fuchsia);
  Llev->setObjectName("Llev");
  // Mouse events pass through the text to the frame behind it, so pointing at the caption shows
  // that frame's "Level" tooltip. The two length labels do the same for Bevel4.
  Llev->setAttribute(Qt::WA_TransparentForMouseEvents);
  Bevel4 = bevel(Panel1, 3, 120, 92, 22, "Length");
  Bevel4->setObjectName("Bevel4");
  LabelLength = panelLabel(Panel1, "длина", 15, 121, "Times New Roman", 16, false, true, Blue);
  LabelLength->setObjectName("LabelLength");
  LabelLength->setAttribute(Qt::WA_TransparentForMouseEvents);
  LabLon = panelLabel(Panel1, "3", 65, 121, "Times New Roman", 16, true, false, Blue);
  LabLon->setObjectName("LabLon");
  // Replaces the geometry from panelLabel, which would be 96 - 65 = 31 pixels wide. With 24 the
  // right edge lies at 89, inside the frame that ends at 95, and right-aligned numbers grow to the
  // left.
  LabLon->setGeometry(65, 121, 24, 19);
  LabLon->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabLon->setAttribute(Qt::WA_TransparentForMouseEvents);

  Anim = new QLabel(Panel1);
  Anim->setObjectName("Anim");
  Anim->setGeometry(2, 176, 96, 153);
  AnimMovie = new QMovie(QString::fromStdString(data_.find("anim.gif")), QByteArray(), this);
  Anim->setMovie(AnimMovie);
  // Shows the first frame without starting the movie, so the panel has a still picture until
  // startAnimation is called.
  AnimMovie->jumpToFrame(0);
  // AnimStop: the legend comes back and the picture rests on its first frame.
  connect(AnimMovie, &QMovie::finished, this, [this] {
    PanelHelp->show();
    AnimMovie->jumpToFrame(0);
  });

  PanelHelp = new QFrame(Panel1);
  PanelHelp->setObjectName("PanelHelp");
  PanelHelp->setFrameShape(QFrame::Panel);
  PanelHelp->setFrameShadow(QFrame::Sunken);
  PanelHelp->setGeometry(3, 232, 92, 121);
  PanelHelp->setAutoFillBackground(true); // the legend covers the resting animation
  const std::array<int, 6> tops{7, 25, 43, 61, 79, 95};
  const std::array<QColor, 6> colours{Red, Yellow, Fuchsia, Blue, Qt::black, Navy};
  // Captions stay empty until ApplyLanguage fills them, and the pictures get their place and
  // pixmap in layOutPanel. The sixth caption starts 10 pixels further right than the others.
  for (std::size_t i = 0; i < LegendLabels.size(); ++i) {
    LegendLabels[i] = panelLabel(PanelHelp, {}, i == 5 ? 38 : 28, tops[i], "Times New Roman", 16,
                                 true, false, colours[i]);
    LegendLabels[i]->setObjectName(QString("Label%1").arg(i + 1));
    LegendImages[i] = new QLabel(PanelHelp);
    LegendImages[i]->setObjectName(QString("Image%1").arg(i + 1));
  }
  PanelHelp->raise();
}

QLabel* TFormZarn::panelLabel(QWidget* parent, const QString& text, int x, int y,
                              const QString& family, int pixelSize, bool bold, bool italic,
                              const QColor& colour) {
  auto* label = new QLabel(text, parent);
  QFont font = designFont(family, pixelSize, bold, italic);
  label->setFont(font);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
  // Auto-sized in height by its font; as wide as the panel leaves room for.
  label->setGeometry(x, y, 96 - x, label->sizeHint().height());
  return label;
}

void TFormZarn::buildMenu() {
  QMenuBar* bar = menuBar();
  // Items are created without text. ApplyLanguage looks most captions up by object name, so the
  // name given here is also a lookup key and must keep matching the text table.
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
  N10 = item(N1, "N10", QKeySequence(Qt::Key_P));
  N1->addSeparator()->setObjectName("N8");
  N2 = item(N1, "N2");
  N1->addSeparator()->setObjectName("N14");
  N3 = item(N1, "N3");

  N4 = bar->addMenu(QString());
  N4->setObjectName("N4");
  N7 = N4->addMenu(QString());
  N7->setObjectName("N7");
  // An action group is exclusive by default: checking one speed unchecks the others, which lets
  // markSpeed and presetSpeed set a single item.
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
  for (int level = 0; level <= 10; ++level) {
    // Ctrl plus the key left of 1 for level 0, then Ctrl+1 .. Ctrl+9 and Ctrl+0.
    const int key = level == 0 ? Qt::Key_QuoteLeft : (level == 10 ? Qt::Key_0 : Qt::Key_0 + level);
    QAction* action = item(Ndific, levelNames[level], QKeySequence(Qt::CTRL | key));
    action->setCheckable(true);
    action->setData(level);
    levelGroup->addAction(action);
    // triggered fires when the user picks the item, not on setChecked, so checkLevelItem can move
    // the mark for the engine without sending the level back to it.
    connect(action, &QAction::triggered, this, [this, level] { N101Click(level); });
    LevelItems[static_cast<std::size_t>(level)] = action;
  }
  LevelItems[0]->setChecked(true);

  N4->addSeparator()->setObjectName("N12");
  // Neither sound item has a handler. allSounds() and stepSound() read the check marks at the
  // moment a caller asks, so a change applies from the next question on.
  Nsnd = item(N4, "Nsnd", QKeySequence(Qt::CTRL | Qt::Key_S));
  Nsnd->setCheckable(true);
  Nsnd->setChecked(true);
  NsndStep = item(N4, "NsndStep", QKeySequence(Qt::CTRL | Qt::Key_A));
  NsndStep->setCheckable(true);
  MSetPole = item(N4, "MSetPole", QKeySequence(Qt::CTRL | Qt::Key_O));
  N4->addSeparator()->setObjectName("N13");
  auto* languageGroup = new QActionGroup(this);
  Russian1 = item(N4, "Russian1", QKeySequence(Qt::CTRL | Qt::Key_R));
  English1 = item(N4, "English1", QKeySequence(Qt::CTRL | Qt::Key_E));
  // These two captions are fixed here and left out of ApplyLanguage, so each item reads the same
  // in both languages.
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

  connect(N9, &QAction::triggered, this, &TFormZarn::N9Click);
  connect(N10, &QAction::triggered, this, &TFormZarn::N10Click);
  connect(N2, &QAction::triggered, this, &TFormZarn::N2Click);
  connect(N3, &QAction::triggered, this, &TFormZarn::N3Click);
  connect(Vel1, &QAction::triggered, this, &TFormZarn::Vel1Click);
  connect(Vel2, &QAction::triggered, this, &TFormZarn::Vel2Click);
  connect(Vel3, &QAction::triggered, this, &TFormZarn::Vel3Click);
  connect(VelMore, &QAction::triggered, this, &TFormZarn::VelMoreClick);
  connect(MSetPole, &QAction::triggered, this, &TFormZarn::MSetPoleClick);
  connect(Russian1, &QAction::triggered, this, [this] { Russian1Click(true); });
  connect(English1, &QAction::triggered, this, [this] { Russian1Click(false); });
  connect(N15, &QAction::triggered, this, &TFormZarn::N15Click);
  connect(N6, &QAction::triggered, this, &TFormZarn::N6Click);
}

// The other windows are made the first time they are wanted, each once, and
// keep their state from then on. Nothing they show depends on when they are
// made, and the game starts faster without them.
TFormVel& TFormZarn::formVel() {
  if (FormVel == nullptr) {
    FormVel = new TFormVel(this);
    // ApplyLanguage skips windows that do not exist yet, so a new one takes the current language
    // at creation. The other getters that call applyLanguage do it for the same reason.
    FormVel->applyLanguage(russian());
  }
  return *FormVel;
}

TFormSet& TFormZarn::formSet() {
  if (FormSet == nullptr) {
    FormSet = new TFormSet(
        settings_, ini_, [this](const std::string& topic) { openHelp(topic); }, this);
    FormSet->applyLanguage(russian());
  }
  return *FormSet;
}

TFormName& TFormZarn::formName() {
  if (FormName == nullptr) {
    FormName = new TFormName(this);
    FormName->applyLanguage(russian());
  }
  return *FormName;
}

TFormFame& TFormZarn::formFame() {
  if (FormFame == nullptr) {
    // Asking for formName() here creates the name window too if it does not exist yet.
    FormFame = new TFormFame(fameTable_, engine_->state(), formName(), *this, ini_, this);
    FormFame->applyLanguage(russian());
  }
  return *FormFame;
}

TFormMesWarn& TFormZarn::formMesWarn() {
  if (FormMesWarn == nullptr) {
    FormMesWarn = new TFormMesWarn(this);
  }
  return *FormMesWarn;
}

TAboutBox& TFormZarn::aboutBox() {
  if (AboutBox == nullptr) {
    AboutBox = new TAboutBox(QString::fromStdString(data_.find("about.png")), this);
    AboutBox->applyLanguage(russian());
  }
  return *AboutBox;
}

HelpWindow& TFormZarn::help() {
  if (Help == nullptr) {
    Help = new HelpWindow(QString::fromStdString(data_.find("help/Zarn.html")), this);
    // Help is opened through showTopic, not exec(), so no single call can be bracketed with hold
    // and release. Its visibility changes do that instead, and each time it is shown must be
    // matched by one hiding.
    connect(Help, &HelpWindow::visibilityChanged, this,
            [this](bool shown) { shown ? holdGameClock() : releaseGameClock(); });
  }
  return *Help;
}

// Runs at start and again after the field settings are accepted. The size is checked before
// anything is changed, so a refused size leaves the current field image and the engine's board as
// they were.
void TFormZarn::BuildBoard() {
  const int pole = settings_.PoleSquatre;
  const int realCell = settings_.RealCell;
  const int side = polePixels(pole, realCell);
  if (side <= 0 || side > MaxFieldPixels) {
    // A side of zero or less is refused together with one above the maximum. The width in the
    // message is multiplied in 64 bits because int may not hold it: 50000 cells of 50000 pixels
    // make 2500000000, above 2147483647.
    showError(QString("A field of %1 x %1 cells at %2 pixels (%3 pixels wide) is too large; "
                      "the largest field image is %4 pixels.")
                  .arg(pole)
                  .arg(realCell)
                  .arg(static_cast<qint64>(pole) * realCell)
                  .arg(MaxFieldPixels));
    return;
  }
  ImagePole->resizeField(side);
  engine_->setBoard(Board{pole, realCell});
  const std::string found = data_.find(settings_.FileCells);
  QString error;
  // When the search finds nothing, the configured name is passed on instead of an empty path, so a
  // missing sheet is reported through the same error text as one that cannot be loaded.
  if (!tiles_.load(QString::fromStdString(found.empty() ? settings_.FileCells : found),
                   settings_.InitialCell, realCell, error)) {
    showError(error);
    return;
  }
  // Both steps wait until the tiles are loaded: layOutPanel paints its pictures from tiles_, and
  // any drawTile call the engine makes reads them too.
  engine_->PrepareBoard();
  layOutPanel();
}

void TFormZarn::layOutPanel() {
  const int side = ImagePole->width();
  // A small field does not shrink the panel below its minimum: a side of 200 gives a height of
  // 281, while a side of 400 gives 400.
  const int clientHeight = std::max(side, PanelMinHeight);
  ImagePole->move(0, 0);
  Panel1->setGeometry(side, 0, SidePanelWidth, clientHeight);
  centralWidget()->setFixedSize(side + SidePanelWidth, clientHeight);
  PanelHelp->move(3, panelHelpTop(clientHeight, PanelHelp->height()));

  // Label heights come from the font in use, so the real positions are measured here and the
  // pictures are placed to match them instead of using fixed coordinates.
  SidePanelLabels labels;
  labels.lHead = {LHead->y(), LHead->height()};
  labels.lLong = {LLong->y(), LLong->height()};
  for (std::size_t i = 0; i < LegendLabels.size(); ++i) {
    labels.legend[i] = {LegendLabels[i]->y(), LegendLabels[i]->height()};
  }
  const int realCell = settings_.RealCell;
  for (const PanelPictureLayout& picture : sidePanelPictures(labels, realCell)) {
    QLabel* target = nullptr;
    switch (picture.picture) {
    case PanelPicture::IHeadU:
      target = IHeadU;
      break;
    case PanelPicture::ILong:
      target = ILong;
      break;
    default:
      // Turns the enumerator into an array index: Image1 gives 0, the next one 1, and so on. This
      // relies on the six image values being consecutive and on no other value reaching the
      // default case.
      target = LegendImages[static_cast<std::size_t>(static_cast<int>(picture.picture) -
                                                     static_cast<int>(PanelPicture::Image1))];
      break;
    }
    target->setGeometry(picture.box.left, picture.box.top, picture.box.width, picture.box.height);
    QImage image(picture.box.width, picture.box.height, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled before the tiles are drawn; whatever
    // they leave uncovered stays black.
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.drawImage(0, 0, tiles_.tile(picture.slot));
    // A negative secondSlot means a picture of one tile. Otherwise the second tile goes directly
    // to the right of the first: with 16-pixel cells it starts at x = 16.
    if (picture.secondSlot >= 0) {
      painter.drawImage(realCell, 0, tiles_.tile(picture.secondSlot));
    }
    // Painting has to end before the image is converted, since the painter still holds it until
    // then.
    painter.end();
    target->setPixmap(QPixmap::fromImage(image));
  }
  Anim->move(2, animTop(Bevel4->y(), Bevel4->height()));
}

// Changes only what is shown and the level word in the game state; saving the choice is left to
// Russian1Click. Called from the constructor too, when none of the other windows need exist.
void TFormZarn::ApplyLanguage(bool ru) {
  setWindowTitle(uiQText("FormZarn", "caption", ru));
  LabelLength->setText(uiQText("FormZarn", "LabelLength", ru));
  for (std::size_t i = 0; i < LegendLabels.size(); ++i) {
    LegendLabels[i]->setText(uiQText("FormZarn", "Label" + std::to_string(i + 1), ru));
  }
  for (QMenu* menu : {N1, N4, N7, Ndific}) {
    menu->setTitle(uiQText("menu", menu->objectName().toStdString(), ru));
  }
  for (QAction* action :
       {N9, N10, N2, N3, Nsnd, NsndStep, MSetPole, N6, N15, Vel1, Vel2, Vel3, VelMore}) {
    action->setText(uiQText("menu", action->objectName().toStdString(), ru));
  }
  for (int level = 0; level <= 10; ++level) {
    LevelItems[static_cast<std::size_t>(level)]->setText(toQString(levelItemCaption(level, ru)));
  }
  GameState& s = engine_->state();
  s.LevelWord = std::string(levelWord(ru));
  Llev->setText(QString::number(s.Level) + " " + toQString(s.LevelWord));
  if (FormVel != nullptr) {
    FormVel->applyLanguage(ru);
  }
  if (FormSet != nullptr) {
    FormSet->applyLanguage(ru);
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
}

// --- Shell -----------------------------------------------------------------

void TFormZarn::drawTile(int slot, Position at) {
  // The position is in field pixels, not cells: it is handed on unscaled, and FieldView clips
  // whatever falls outside the field.
  ImagePole->drawTile(tiles_.tile(slot), at.x, at.y);
}

void TFormZarn::setGameClock(bool on) {
  // During a hold the request is only remembered, and releaseGameClock acts on it later. The
  // engine may therefore switch its clock while a window is open without the game running behind
  // it.
  if (holds_ > 0) {
    clockWanted_ = on;
    return;
  }
  if (on) {
    // Starting an active QTimer begins its interval anew. Without this check, repeated requests at
    // a 100 ms interval could keep pushing the next tick back.
    if (!Timer1.isActive()) {
      Timer1.start();
    }
  } else {
    Timer1.stop();
  }
}

bool TFormZarn::gameClock() const {
  // During a hold this answers with the requested state, not the stopped timer, so callers see
  // what they last asked for.
  return holds_ > 0 ? clockWanted_ : Timer1.isActive();
}

// The hold count does not apply to this clock: it starts and stops at once even while a window
// holds Timer1.
void TFormZarn::setExitClock(bool on) {
  if (on) {
    Timer2.start();
  } else {
    Timer2.stop();
  }
}

bool TFormZarn::exitClock() const {
  return Timer2.isActive();
}

int TFormZarn::gameInterval() const {
  return Timer1.interval();
}

// Every Label value needs a case here, because target is dereferenced right after the switch.
void TFormZarn::setCaption(Label label, const std::string& text) {
  QLabel* target = nullptr;
  switch (label) {
  case Label::LScore:
    target = LScore;
    break;
  case Label::LHead:
    target = LHead;
    break;
  case Label::LLong:
    target = LLong;
    break;
  case Label::LabLon:
    target = LabLon;
    break;
  case Label::Llev:
    target = Llev;
    break;
  }
  target->setText(toQString(text));
}

void TFormZarn::playCue(const std::string& file) {
  // The cue holds the thread: let the player see what it is about first.
  ImagePole->flush(true);
  sound_->playBlocking(file);
  // Started after the blocking call, so the idle time counts from the return of playBlocking and
  // not from the start of the cue.
  AudioIdle.start();
}

bool TFormZarn::openBackgroundCue(const std::string& file, bool play) {
  std::string error;
  const bool opened = sound_->openBackground(file, play, error);
  // Started whether or not opening succeeded. A cue that lasts longer than the idle time is not
  // cut off, because the timer's handler tries again while suspend() refuses.
  AudioIdle.start();
  if (!opened) {
    showError(toQString(error));
    return false;
  }
  return true;
}

bool TFormZarn::allSounds() const {
  return Nsnd->isChecked();
}
bool TFormZarn::stepSound() const {
  return NsndStep->isChecked();
}
bool TFormZarn::russian() const {
  return Russian1->isChecked();
}

void TFormZarn::showNameEntry() {
  formName().exec();
}

void TFormZarn::showFame() {
  // exec() runs its own event loop, in which Timer1 would go on ticking and the game would move
  // behind the window.
  holdGameClock();
  formFame().exec();
  releaseGameClock();
}

void TFormZarn::showDrugMessage(const std::string& text) {
  // Tiles drawn just before are still waiting for the queued flush; painting them now brings the
  // field up to date before the message appears.
  ImagePole->flush(true);
  formMesWarn().showMessage(toQString(text));
}

void TFormZarn::startAnimation() {
  // Without a playable movie no finished signal would come to bring the legend back, so the legend
  // is left in place.
  if (!AnimMovie->isValid()) {
    return;
  }
  // AnimStart: the animation takes the legend's place while it plays.
  PanelHelp->hide();
  // start() does nothing while a movie is running, so it is stopped first to play again from the
  // first frame.
  AnimMovie->stop();
  AnimMovie->start();
}

void TFormZarn::checkLevelItem(int level) {
  // Levels 0 to 9 mark their own item, and any other value marks the last one: 12 and -1 both give
  // item 10. The index therefore stays inside LevelItems.
  const int item = level >= 0 && level <= 9 ? level : 10;
  LevelItems[static_cast<std::size_t>(item)]->setChecked(true);
}

int TFormZarn::fameMinScore() const {
  return fameTable_.minScore();
}

std::uint32_t TFormZarn::clockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  // Folds the upper half of the count into the lower, so both affect the 32 bits that are kept. A
  // count of 0x0000000500000003 gives 3 ^ 5 = 6.
  return static_cast<std::uint32_t>(now ^ (now >> 32));
}

// --- Commands --------------------------------------------------------------

void TFormZarn::holdGameClock() {
  // Only the first hold records whether the clock ran. Say it runs and the fame window opens: the
  // count is 1 and the wish is true. Help on top makes 2; closing help leaves 1 and the clock
  // stopped, and closing the fame window reaches 0 and restarts it.
  if (holds_++ == 0) {
    clockWanted_ = Timer1.isActive();
    Timer1.stop();
  }
}

void TFormZarn::releaseGameClock() {
  // The order of the tests matters: the count drops only when it is above zero, so an unmatched
  // release changes nothing, and the clock restarts only at the last release.
  if (holds_ > 0 && --holds_ == 0 && clockWanted_) {
    Timer1.start();
  }
}

void TFormZarn::showError(const QString& message) {
  // The window is not yet visible during construction, so an error at that time gets a box without
  // a parent.
  QMessageBox::critical(isVisible() ? this : nullptr, "Zarn 2.0", message);
}

void TFormZarn::N9Click() {
  engine_->N9Click();
}

void TFormZarn::N10Click() {
  engine_->N10Click();
}

void TFormZarn::N2Click() {
  showFame();
}

void TFormZarn::N15Click() {
  openHelp(russian() ? "ru" : "en");
}

void TFormZarn::openHelp(const std::string& topic) {
  // Over a modal dialog the help must belong to it, or the dialog would block it.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) {
    owner = this;
  }
  HelpWindow& window = help();
  if (window.parentWidget() != owner) {
    // Passing the flags keeps help a window of its own; setParent without them would embed it in
    // its new owner. Changing the parent also hides it, so showTopic has to come afterwards.
    window.setParent(owner, window.windowFlags());
  }
  window.showTopic(QString::fromStdString(topic));
}

void TFormZarn::N6Click() {
  holdGameClock();
  aboutBox().exec();
  releaseGameClock();
}

void TFormZarn::N101Click(int level) {
  engine_->N101Click(level);
}

// Derives the mark from the interval in force: 150, 100 and 50 ms are the presets, and anything
// else, such as 75, marks VelMore.
void TFormZarn::markSpeed() {
  const int interval = Timer1.interval();
  QAction* mark = VelMore;
  if (interval == 150) {
    mark = Vel1;
  } else if (interval == 100) {
    mark = Vel2;
  } else if (interval == 50) {
    mark = Vel3;
  }
  mark->setChecked(true);
}

bool TFormZarn::writeSpeed() {
  // Saves the interval set on Timer1, so callers must change the timer before they call this.
  const IniFile::WriteResult written = SaveSpeed(ini_, Timer1.interval());
  if (!written) {
    showError(toQString(written.message));
  }
  return written.ok;
}

void TFormZarn::presetSpeed(QAction* item, int interval) {
  item->setChecked(true);
  Timer1.setInterval(interval);
  // Like any failed handler, this one ends at a failed write.
  if (!writeSpeed()) {
    return;
  }
  // Reached only after a successful save. If writing fails, the new interval stays in force and
  // this command does not end the game.
  engine_->endGameByCommand();
}

void TFormZarn::VelMoreClick() {
  // The clock is stopped and the game marked as paused before the dialog opens. No hold is taken
  // here, unlike with the other menu windows.
  setGameClock(false);
  engine_->state().Paused = true;
  formVel().setInterval(Timer1.interval());
  if (FormVel->exec() == QDialog::Accepted) {
    Timer1.setInterval(FormVel->value());
    if (!writeSpeed()) {
      markSpeed();
      return;
    }
  }
  // Picking the menu item has already checked VelMore, so the mark is set again from the real
  // interval. After Cancel it returns to the old speed, and a typed value of 100 marks Vel2.
  markSpeed();
  engine_->endGameByCommand();
}

void TFormZarn::MSetPoleClick() {
  holdGameClock();
  if (formSet().exec() == QDialog::Accepted) {
    // The board is rebuilt inside the hold, so a clock request made by the engine meanwhile takes
    // effect only at the release below.
    BuildBoard();
  }
  releaseGameClock();
}

void TFormZarn::Russian1Click(bool russianItem) {
  Russian1->setChecked(russianItem);
  English1->setChecked(!russianItem);
  // The language is switched before it is saved, so a failed write still leaves the chosen
  // language on screen for this run.
  ApplyLanguage(russianItem);
  const IniFile::WriteResult written = SaveRusLang(ini_, russianItem);
  if (!written) {
    showError(toQString(written.message));
  }
}

void TFormZarn::LScoreDblClick() {
  // With sounds off the cue is still opened, only without playing, so a failed open prevents the
  // animation in either case.
  if (!openBackgroundCue("Sounds/BSmex.Wav", allSounds())) {
    return;
  }
  startAnimation();
}

void TFormZarn::keyPressEvent(QKeyEvent* event) {
  // Menu shortcuts such as F2 and P are taken by Qt before this point. Other keys are translated
  // to the codes FormKeyDown expects and are accepted whether or not the engine uses them.
  engine_->FormKeyDown(virtualKey(event->key()));
  event->accept();
}

void TFormZarn::closeEvent(QCloseEvent* event) {
  // A window can receive more than one close event; the flag lets FormClose run for the first one
  // only.
  if (!closing_) {
    closing_ = true;
    engine_->FormClose();
  }
  if (Help != nullptr) {
    Help->close();
  }
  event->accept();
}

} // namespace zarn
