#include "lang/Texts.h"

#include <array>

#include "game/GameLimits.h"

namespace zarn {

namespace {

// Odd spellings are the game's own and stay as they are.
constexpr std::array<UiText, 72> Texts{{
    {"FormZarn", "caption", "Зорган", "Zarn"},
    {"FormZarn", "LabelLength", "длина", "length"},
    {"FormZarn", "Label1", "Еда", "Eat me"},
    {"FormZarn", "Label2", "+ Жизнь", "Add life"},
    {"FormZarn", "Label3", "- Длина", "Shoter"},
    {"FormZarn", "Label4", "+ Очки", "+ Score"},
    {"FormZarn", "Label5", "- Жизнь", "Death"},
    {"FormZarn", "Label6", "Выход", "Exit"},
    {"menu", "N1", "Файл     ", "File     "},
    {"menu", "N9", "Новая Игра", "New Game"},
    {"menu", "N10", "Пауза", "Pause"},
    {"menu", "N2", "Чемпионы", "Hall of Fame"},
    {"menu", "NWatch", "Смотреть игру...", "Watch a game..."},
    {"menu", "N3", "Выход", "Exit"},
    {"menu", "N4", "Опции", "Options"},
    {"menu", "N7", "Скорость", "Speed"},
    {"menu", "Ndific", "Уровень сложности", "Difficulty"},
    {"menu", "Nsnd", "Все звуки", "All sounds"},
    {"menu", "NsndStep", "Звук шагов", "Step sound"},
    {"menu", "MSetPole", "Настройка поля...", "Field setup..."},
    {"menu", "NFullScreen", "Во весь экран", "Full screen"},
    {"menu", "N6", "о Программе...", "about..."},
    {"menu", "N15", "Справка", "Help"},
    {"menu", "Vel1", "Бззз", "bzzz"},
    {"menu", "Vel2", "Топ-топ", "step by step"},
    {"menu", "Vel3", "Вжих", "meteor"},
    {"menu", "VelMore", "еще...", "more..."},
    {"FormVel", "caption", "Скорость", "Speed"},
    {"FormVel", "Label1", "Бззз", "Bzzz"},
    {"FormVel", "Label2", "Топ-топ", "Step by step"},
    {"FormVel", "Label3", "Вжих", "Meteor"},
    {"FormVel", "Label4", "Быстро", "Fast"},
    {"FormVel", "Label5", "Медленно", "Slow"},
    {"FormSet", "caption", "Насторить", "Filed setup"},
    {"FormSet", "GroupBox1", " Поле ", " Field "},
    {"FormSet", "LNxN", "Размеры поля: (30 x 30 кл)", "Field size: (30 x 30 sq)"},
    {"FormSet", "LRxR", "Масштаб (%):", "Scale (%):"},
    {"FormName", "caption", "Ваше Имя ?", "What is Your name ?"},
    {"FormFame", "caption", "Чемпионы", "Hall of Fame"},
    {"FormFame", "BitBtn2", "Очистить", "Clear"},
    {"FormAdd", "caption", "Добавить рисунок", "Add picture"},
    // The "х" of "9 х 9" is Cyrillic in both languages, the "p" Latin.
    {"FormAdd", "Label4", "Размеры клетки в файле рисунков :  (9 х 9 p)",
     "Squatre size in picture file:  (9 х 9 p)"},
    {"FormAdd", "BtnAddN", "Добавить", "Add"},
    {"FormAdd", "BtnCan", "Отменить", "Cancel"},
    {"AboutBox", "caption", "  о программе", "  about program"},
    // The drug's message; the countdown follows it.
    {"FormMesWarn", "message", "Варнинг! Кнопки управления пререпутались !",
     "Warning! Keys was redefined! ha-ha ;)"},
    {"messages", "clearFame", "Clear score list?", "Clear score list?"},
    {"messages", "recordFailed",
     "Игра не записана: папка записей недоступна или диск полон. Игра идёт дальше; "
     "это сообщение больше не появится.",
     "The game could not be recorded: the recordings folder cannot be written or the disk is "
     "full. Play goes on; this message will not show again."},
    {"messages", "watchUnreadable",
     "Эту запись нельзя посмотреть:", "This recording cannot be watched:"},
    {"messages", "watchTitle", "Смотреть игру", "Watch a game"},
    {"messages", "watchFiles", "Записи игр (*.zarn)", "Game recordings (*.zarn)"},
    // The field setup's warning of a window larger than the screen: the
    // window's width and height, then the screen's.
    {"messages", "screenFit",
     "С этим полем окно займёт %1 x %2 точек, больше экрана (%3 x %4): часть окна окажется "
     "за краем экрана. Всё равно применить?",
     "This field makes the window %1 x %2 pixels, larger than the screen's %3 x %4: part of it "
     "will lie off the screen. Apply it anyway?"},
    // The daily game, and watching and sharing the games of the tables.
    {"menu", "NDaily", "Игра дня", "Daily game"},
    {"menu", "NDailyTable", "Чемпионы дня", "Daily champions"},
    {"FormDaily", "caption", "Чемпионы дня", "Daily champions"},
    {"games", "watch", "Смотреть эту игру", "Watch this game"},
    {"games", "saveAs", "Сохранить игру как...", "Save the game as..."},
    {"messages", "saveGameFailed", "Игру не удалось сохранить:", "The game could not be saved:"},
    {"messages", "dailyFailed", "Поле игры дня не строится.",
     "The daily game's field cannot be built."},
    {"messages", "dailyEmpty", "За последние 30 дней игр дня нет.",
     "No daily games in the last 30 days."},
    // Why a recording is refused, after "watchUnreadable" in the window and
    // as zarn-replay's own message; %1, %2... stand for the numbers.
    {"recording", "missing", "такого файла нет", "there is no such file"},
    {"recording", "unreadable", "файл не читается", "the file cannot be read"},
    {"recording", "notAFile", "это не обычный файл, а папка, канал или устройство",
     "it is not a regular file but a folder, a pipe or a device"},
    {"recording", "tooLarge", "файл больше %1 МиБ, а запись не бывает такой большой",
     "it is larger than a recording can be (%1 MiB)"},
    {"recording", "empty", "файл пуст", "it is empty"},
    {"recording", "notZarn", "это не запись игры Zarn", "it is not a Zarn recording"},
    {"recording", "otherVersion", "её сделала Zarn %1, а это Zarn %2",
     "it was made by Zarn %1, and this is Zarn %2"},
    {"recording", "badLine", "строка %1 непонятна: \"%2\"", "line %1: cannot understand \"%2\""},
    {"recording", "fieldSize", "в ней поле %1 × %1 клеток, а в настройке поля бывает от %2 до %3",
     "it asks for a field of %1 x %1 cells; the field setup offers %2 to %3"},
    {"recording", "fieldPixels",
     "поле %1 × %1 клеток по %2 пикселей было бы шириной %3 пикселей, а наибольшая ширина %4",
     "a field of %1 x %1 cells at %2 pixels would be %3 pixels wide; the largest is %4"},
    {"recording", "manyLayouts",
     "в ней поле, уровень или игра меняются больше %1 раз, а в игре так не бывает",
     "it changes the field, the level or the game more than %1 times, more than games do"},
    {"recording", "manyTicks", "в ней больше %1 тактов, а игра не бывает такой долгой",
     "it asks for more than %1 ticks, longer than a game can last"},
}};

struct LevelNames {
  std::string_view russian;
  std::string_view english;
};

// The "Н" of level 5 is the Cyrillic capital in both languages.
constexpr std::array<LevelNames, 11> Levels{{{"чисто", "clear"},
                                             {"минус", "wall"},
                                             {"щель", "door"},
                                             {"полоса", "tape"},
                                             {"плюс", "plus"},
                                             {"буква Н", "Н letter"},
                                             {"загон", "box"},
                                             {"буква Ж", "rooms"},
                                             {"прицел", "target"},
                                             {"коридор", "corridor"},
                                             {"зигзаг", "zigzag"}}};
static_assert(Levels.size() == LevelCount, "a name for every level");

} // namespace

std::span<const UiText> uiTexts() {
  return Texts;
}

std::string_view uiText(std::string_view window, std::string_view control, bool russian) {
  for (const UiText& text : Texts) {
    if (text.window == window && text.control == control) {
      return russian ? text.russian : text.english;
    }
  }
  return {};
}

std::string_view levelName(int level, bool russian) {
  if (level < 0 || level >= static_cast<int>(Levels.size())) {
    return {};
  }
  const LevelNames& names = Levels[static_cast<std::size_t>(level)];
  return russian ? names.russian : names.english;
}

std::string levelItemCaption(int level, bool russian) {
  return std::to_string(level) + ": \"" + std::string(levelName(level, russian)) + "\"";
}

std::string_view levelWord(bool russian) {
  return russian ? "уровень" : "level";
}

} // namespace zarn
