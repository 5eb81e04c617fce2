/*
 * Looks up the interface's words in Russian or English from two constant tables, one indexed by
 * the value of a Text key and one by the level number. Nothing is searched at run time: the key is
 * itself the row number, which holds because the two static_asserts stop the build when a row is
 * missing, misplaced or empty. Plain lookups return views of string literals, while the functions
 * that put a message together return a string of their own. The language comes in with each call,
 * so no state is kept here. Placeholders such as %1 stay in what uiText() returns; only
 * systemErrorText() fills one in itself.
 */
#include "lang/Texts.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <string>

#include <string.h>

namespace zarn {

namespace {

// One row of the table. Both texts are views of string literals, so the table is built at compile
// time and its texts live as long as the program.
struct UiText {
  // uiText() never reads the key. It is here for oneTextPerKeyInOrder(), which could not notice
  // two swapped rows without it.
  Text key;
  // size() counts bytes, not letters: in UTF-8 the three letters of "Еда" take six.
  std::string_view russian;
  std::string_view english;
};

// Odd spellings are the game's own and stay as they are.
constexpr UiText Texts[] = {
    {Text::MainTitle, "Зорган", "Zarn"},
    {Text::PanelLength, "длина", "length"},
    {Text::LegendFood, "Еда", "Eat me"},
    {Text::LegendAddLife, "+ Жизнь", "Add life"},
    {Text::LegendShorter, "- Длина", "Shoter"},
    {Text::LegendAddScore, "+ Очки", "+ Score"},
    {Text::LegendDeath, "- Жизнь", "Death"},
    {Text::LegendExit, "Выход", "Exit"},
    {Text::MenuFile, "Файл     ", "File     "},
    {Text::MenuNewGame, "Новая Игра", "New Game"},
    {Text::MenuPause, "Пауза", "Pause"},
    {Text::MenuHallOfFame, "Чемпионы", "Hall of Fame"},
    {Text::MenuWatchGame, "Смотреть игру...", "Watch a game..."},
    {Text::MenuExit, "Выход", "Exit"},
    {Text::MenuOptions, "Опции", "Options"},
    {Text::MenuSpeed, "Скорость", "Speed"},
    {Text::MenuDifficulty, "Уровень сложности", "Difficulty"},
    {Text::MenuAllSounds, "Все звуки", "All sounds"},
    {Text::MenuStepSound, "Звук шагов", "Step sound"},
    {Text::MenuFieldSetup, "Настройка поля...", "Field setup..."},
    {Text::MenuFullScreen, "Во весь экран", "Full screen"},
    {Text::MenuAbout, "о Программе...", "about..."},
    {Text::MenuHelp, "Справка", "Help"},
    {Text::MenuSpeedBzzz, "Бззз", "bzzz"},
    {Text::MenuSpeedStepByStep, "Топ-топ", "step by step"},
    {Text::MenuSpeedMeteor, "Вжих", "meteor"},
    {Text::MenuSpeedMore, "еще...", "more..."},
    {Text::SpeedTitle, "Скорость", "Speed"},
    {Text::SpeedBzzz, "Бззз", "Bzzz"},
    {Text::SpeedStepByStep, "Топ-топ", "Step by step"},
    {Text::SpeedMeteor, "Вжих", "Meteor"},
    {Text::SpeedFast, "Быстро", "Fast"},
    {Text::SpeedSlow, "Медленно", "Slow"},
    {Text::FieldSetupTitle, "Насторить", "Filed setup"},
    {Text::FieldSetupGroup, " Поле ", " Field "},
    {Text::FieldSetupSize, "Размеры поля: (30 x 30 кл)", "Field size: (30 x 30 sq)"},
    {Text::FieldSetupScale, "Масштаб (%):", "Scale (%):"},
    {Text::NameTitle, "Ваше Имя ?", "What is Your name ?"},
    {Text::FameTitle, "Чемпионы", "Hall of Fame"},
    {Text::FameClear, "Очистить", "Clear"},
    {Text::AddPictureTitle, "Добавить рисунок", "Add picture"},
    // The "х" of "9 х 9" is Cyrillic in both languages, the "p" Latin.
    {Text::AddPictureCellSize, "Размеры клетки в файле рисунков :  (9 х 9 p)",
     "Squatre size in picture file:  (9 х 9 p)"},
    {Text::AddPictureAdd, "Добавить", "Add"},
    {Text::AddPictureCancel, "Отменить", "Cancel"},
    {Text::AboutTitle, "  о программе", "  about program"},
    {Text::KeysSwappedWarning, "Варнинг! Кнопки управления пререпутались !",
     "Warning! Keys was redefined! ha-ha ;)"},
    {Text::MessageClearFame, "Clear score list?", "Clear score list?"},
    {Text::MessageRecordFailed,
     "Игра не записана. Игра идёт дальше; это сообщение больше не появится.",
     "The game could not be recorded. Play goes on; this message will not show again."},
    {Text::MessageWatchUnreadable,
     "Эту запись нельзя посмотреть:", "This recording cannot be watched:"},
    {Text::WatchTitle, "Смотреть игру", "Watch a game"},
    {Text::WatchingCaption, "Просмотр:", "Watching:"},
    {Text::RecordingFilesFilter, "Записи игр (*.zarn)", "Game recordings (*.zarn)"},
    // The field setup's warning of a window larger than the screen: the
    // window's width and height, then the screen's.
    {Text::MessageScreenFit,
     "С этим полем окно займёт %1 x %2 точек, больше экрана (%3 x %4): часть окна окажется "
     "за краем экрана. Всё равно применить?",
     "This field makes the window %1 x %2 pixels, larger than the screen's %3 x %4: part of it "
     "will lie off the screen. Apply it anyway?"},
    // The daily game, and watching and sharing the games of the tables.
    {Text::MenuDailyGame, "Игра дня", "Daily game"},
    {Text::MenuDailyChampions, "Чемпионы дня", "Daily champions"},
    {Text::DailyTitle, "Чемпионы дня", "Daily champions"},
    {Text::WatchThisGame, "Смотреть эту игру", "Watch this game"},
    {Text::SaveGameAs, "Сохранить игру как...", "Save the game as..."},
    {Text::MessageSaveGameFailed, "Игру не удалось сохранить:", "The game could not be saved:"},
    {Text::MessageDailyFailed, "Поле игры дня не строится.",
     "The daily game's field cannot be built."},
    {Text::DailyEmpty, "За последние 30 дней игр дня нет.", "No daily games in the last 30 days."},
    // %1, %2... stand for the numbers.
    {Text::RecordingMissing, "такого файла нет", "there is no such file"},
    {Text::RecordingUnreadable, "файл не читается", "the file cannot be read"},
    {Text::RecordingNotAFile, "это не обычный файл, а папка, канал или устройство",
     "it is not a regular file but a folder, a pipe or a device"},
    {Text::RecordingTooLarge, "файл больше %1 МиБ, а запись не бывает такой большой",
     "it is larger than a recording can be (%1 MiB)"},
    {Text::RecordingEmpty, "файл пуст", "it is empty"},
    {Text::RecordingNotZarn, "это не запись игры Zarn", "it is not a Zarn recording"},
    {Text::RecordingOtherVersion, "её сделала Zarn %1, а это Zarn %2",
     "it was made by Zarn %1, and this is Zarn %2"},
    {Text::RecordingBadLine, "строка %1 непонятна: \"%2\"", "line %1: cannot understand \"%2\""},
    {Text::RecordingLongLine, "строка %1 длиннее %2 байт", "line %1: longer than %2 bytes"},
    {Text::RecordingFieldSize, "в ней поле %1 × %1 клеток, а в настройке поля бывает от %2 до %3",
     "it asks for a field of %1 x %1 cells; the field setup offers %2 to %3"},
    {Text::RecordingFieldPixels,
     "поле %1 × %1 клеток по %2 пикселей было бы шириной %3 пикселей, а наибольшая ширина %4",
     "a field of %1 x %1 cells at %2 pixels would be %3 pixels wide; the largest is %4"},
    {Text::RecordingManyLayouts,
     "в ней поле, уровень или игра меняются больше %1 раз, а в игре так не бывает",
     "it changes the field, the level or the game more than %1 times, more than games do"},
    {Text::RecordingManyTicks, "в ней больше %1 тактов, а игра не бывает такой долгой",
     "it asks for more than %1 ticks, longer than a game can last"},
    {Text::FileNoRoom, "на диске нет места", "there is no room left on the disk"},
    {Text::FileNoPermission, "нет прав на этот файл или папку",
     "there is no permission for this file or folder"},
    {Text::FileReadOnly, "диск только для чтения", "the disk is read-only"},
    {Text::FileNoFolder, "такой папки нет", "there is no such folder"},
    {Text::FileNoSuchFile, "такого файла нет", "there is no such file"},
    // %1: the system's name and number for the error, as "EIO 5".
    {Text::FileSystemError, "ошибка системы %1", "system error %1"},
    {Text::RecordingNumbersFull, "в папке записей не осталось свободного номера",
     "no free recording number is left in the folder"},
    {Text::FileTypeFolder, "Папка", "Folder"},
    {Text::MessageSettingsFailed, "Не удалось записать", "Unable to write to"},
    {Text::MenuKeys, "Клавиши...", "Keys..."},
    {Text::KeysTitle, "Клавиши", "Keys"},
    {Text::KeysUp, "Вверх", "Up"},
    {Text::KeysDown, "Вниз", "Down"},
    {Text::KeysLeft, "Влево", "Left"},
    {Text::KeysRight, "Вправо", "Right"},
    {Text::KeysPause, "Пауза", "Pause"},
    {Text::KeysArrows, "Стрелки", "Arrows"},
    {Text::KeysArrowsAndWasd, "Стрелки и WASD", "Arrows and WASD"},
    {Text::KeysPressAKey, "Нажмите клавишу...", "Press a key..."},
    {Text::KeysCancel, "Отмена", "Cancel"},
    {Text::KeysTaken, "Клавиша %1 уже занята: %2.", "%1 is already the key for %2."},
    {Text::KeysMenuKey, "Клавиша %1 принадлежит меню.", "%1 is a key of the menu."},
    {Text::KeysModifierAlone, "Shift, Ctrl, Alt сами по себе не годятся: нужна другая клавиша.",
     "Shift, Ctrl or Alt alone cannot steer: press another key."},
    {Text::KeysCannotUse, "Клавишу %1 нельзя назначить.", "%1 cannot be used."},
    {Text::MessageKeysUnusable,
     "Не все клавиши из Zarn.ini годятся; для этих действий взяты обычные: %1.",
     "Not all keys in Zarn.ini can be used; these actions keep their usual keys: %1."},
    {Text::MenuSharedTable, "Общая таблица дня...", "Shared daily table..."},
    {Text::SharedTitle, "Общая таблица дня", "Shared daily table"},
    {Text::SharedServer, "Адрес сервера:", "Server address:"},
    {Text::SharedSwitch, "Отправлять мои игры дня в общую таблицу",
     "Send my daily games to the shared table"},
    {Text::SharedBadServer,
     "Адрес сервера начинается с http:// или https:// и называет сервер, например "
     "https://zarn.example.org",
     "A server address begins with http:// or https:// and names the server, for example "
     "https://zarn.example.org"},
    {Text::SharedWaiting, "Игр ждут отправки: %1", "Games waiting to be sent: %1"},
    {Text::SharedTaken, "%1: принята, место %2", "%1: taken, place %2"},
    {Text::SharedRefused, "%1: сервер не принял игру: %2", "%1: the server refused it: %2"},
    {Text::SharedDayClosed, "%1: день игры закрыт, она не отправлена",
     "%1: its day has closed, it was not sent"},
    {Text::SharedUnreadable, "%1: не читается (%2), не отправлена",
     "%1: cannot be read (%2), not sent"},
    {Text::SharedOutboxFull, "%1: очередь полна, игра не будет отправлена",
     "%1: the queue is full, it will not be sent"},
    {Text::SharedNotQueued, "игру не удалось поставить в очередь: %1",
     "the game could not be queued: %1"},
    {Text::SharedNoKey, "ключ не создан: системный источник случайных чисел не отвечает",
     "no key was made: the system's random source does not answer"},
    {Text::SharedRetry, "сервер не отвечает, следующая попытка через %1 с",
     "the server does not answer, next try in %1 s"},
    {Text::DailyMine, "Свои", "Mine"},
    {Text::DailyEveryone, "Все", "Everyone"},
    {Text::DailyLoading, "Загрузка...", "Loading..."},
    {Text::DailyNoServer, "Общая таблица не выбрана: Опции → Общая таблица дня...",
     "No shared table is chosen: Options → Shared daily table..."},
    {Text::DailyUnreachable, "Сервер общей таблицы недоступен: %1",
     "The shared table's server cannot be reached: %1"},
    {Text::DailyEveryoneEmpty, "За %1 в общей таблице игр нет.",
     "The shared table has no games of %1."},
    {Text::DailyMore, "Ещё", "More"},
    {Text::DailyGameUnreadable, "Игру не удалось загрузить: %1",
     "The game could not be downloaded: %1"},
};

// Runs at compile time and compares each row's key with the row's position. The enum's values
// count up from 0, so row 2 must carry LegendFood. If the rows of LegendFood and LegendAddLife
// changed places, i = 2 would meet a key of value 3 and the result would be false. A key written
// twice fails too, as it can match only one position.
constexpr bool oneTextPerKeyInOrder() {
  for (std::size_t i = 0; i < std::size(Texts); ++i) {
    // An empty string counts as a missing translation, so a text that reads the same in both
    // languages, such as MessageClearFame, is still written out twice. Text is one byte wide, so
    // the cast is exact only for row numbers below 256.
    if (Texts[i].key != static_cast<Text>(i) || Texts[i].russian.empty() ||
        Texts[i].english.empty()) {
      return false;
    }
  }
  return true;
}
// The array's bound is left to the compiler, so std::size counts the rows that are really there.
// This catches a row left out at the end, which the order check cannot see: the remaining rows
// would all be in place, and uiText() would return nothing for the last key.
static_assert(std::size(Texts) == static_cast<std::size_t>(Text::Count), "a text for every key");
// A new key therefore needs its row at the same place here as in the enum; a row simply added at
// the end does not build unless the key stands last before Count.
static_assert(oneTextPerKeyInOrder(), "each key once, in the order of the keys, in both languages");

// A level's row has no key: its position in Levels is the level number, 0 for "clear" up to 10 for
// "zigzag". No assert guards this order, so moving a row silently renames levels. The array's
// bound is written out and must grow with a new row; a bound larger than the rows would leave
// empty names.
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

} // namespace

// Picks the row by the key's value and the column by the language, so uiText(Text::KeysUp, false)
// gives "Up". The view points into the static table and may be kept without copying.
std::string_view uiText(Text key, bool russian) {
  const auto index = static_cast<std::size_t>(key);
  // The build checks the table, not the argument: Text::Count, or a larger number cast to Text,
  // would read past the last row, so it gets an empty view.
  if (index >= std::size(Texts)) {
    return {};
  }
  return russian ? Texts[index].russian : Texts[index].english;
}

// Sorts the error numbers into a few causes a player can act on and leaves the rest to the
// system's name and number. The code is an argument and errno itself is not read, so calls made
// after the failure cannot change the answer.
std::string systemErrorText(int code, bool russian, bool writing) {
  switch (code) {
  // A full disk, a used-up quota and a file over the size limit all mean that the bytes do not
  // fit, so they share one text.
  case ENOSPC:
  case EDQUOT:
  case EFBIG:
    return std::string(uiText(Text::FileNoRoom, russian));
  case EACCES:
  case EPERM:
    return std::string(uiText(Text::FileNoPermission, russian));
  case EROFS:
    return std::string(uiText(Text::FileReadOnly, russian));
  // Some part of the path exists but is not a folder, so the folder is at fault whether the call
  // read or wrote.
  case ENOTDIR:
    return std::string(uiText(Text::FileNoFolder, russian));
  case ENOENT:
    // The one case where `writing` matters: in English, ENOENT becomes "there is no such folder"
    // after a write and "there is no such file" after a read.
    return std::string(uiText(writing ? Text::FileNoFolder : Text::FileNoSuchFile, russian));
  default:
    break;
  }
  // The system's own words would be English whatever the language; its
  // name for the code is the same in every language and can be looked up.
  const char* name = ::strerrorname_np(code);
  // The name is null for a number the C library does not know. Then the number stands alone,
  // without a leading blank: 9999 gives "system error 9999".
  std::string what = name != nullptr ? std::string(name) + " " : std::string();
  what += std::to_string(code);
  std::string text(uiText(Text::FileSystemError, russian));
  // Both translations of FileSystemError must contain "%1": the position is used unchecked, and
  // replace() throws when find() finds nothing. In "system error %1" the mark is at 13, and its 2
  // characters give way to "EIO 5", making "system error EIO 5".
  text.replace(text.find("%1"), 2, what);
  return text;
}

// Like uiText(), this returns a view of static text, which is empty for a number outside 0 to 10.
std::string_view levelName(int level, bool russian) {
  // The negative test must come before the cast to size_t below, which would turn -1 into a huge
  // index. The size is cast to int so that the comparison stays signed.
  if (level < 0 || level >= static_cast<int>(Levels.size())) {
    return {};
  }
  const LevelNames& names = Levels[static_cast<std::size_t>(level)];
  return russian ? names.russian : names.english;
}

// Level 4 in English gives 4: "plus". A level without a name still gets a caption, with nothing
// between the quotes: 11 gives 11: "".
std::string levelItemCaption(int level, bool russian) {
  // The name is made a string first because a view cannot be appended with + here.
  return std::to_string(level) + ": \"" + std::string(levelName(level, russian)) + "\"";
}

// This word stands outside the Texts table, so the build's check for both languages does not cover
// it.
std::string_view levelWord(bool russian) {
  return russian ? "уровень" : "level";
}

} // namespace zarn
