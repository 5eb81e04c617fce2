#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarn {

// Every text that follows the interface language, named for what it says. A
// key that is not here does not compile; the table behind uiText() has one
// entry per key, in this order, which its build checks.
enum class Text : std::uint8_t {
  // The main window's title and its side panel.
  MainTitle,
  PanelLength,
  LegendFood,
  LegendAddLife,
  LegendShorter,
  LegendAddScore,
  LegendDeath,
  LegendExit,
  // The main window's menus.
  MenuFile,
  MenuNewGame,
  MenuPause,
  MenuHallOfFame,
  MenuWatchGame,
  MenuExit,
  MenuOptions,
  MenuSpeed,
  MenuDifficulty,
  MenuAllSounds,
  MenuStepSound,
  MenuFieldSetup,
  MenuFullScreen,
  MenuAbout,
  MenuHelp,
  MenuSpeedBzzz,
  MenuSpeedStepByStep,
  MenuSpeedMeteor,
  MenuSpeedMore,
  // The speed window: its title, the marks of the scale and its two ends.
  SpeedTitle,
  SpeedBzzz,
  SpeedStepByStep,
  SpeedMeteor,
  SpeedFast,
  SpeedSlow,
  // The field setup.
  FieldSetupTitle,
  FieldSetupGroup,
  FieldSetupSize,
  FieldSetupScale,
  // The name asked for the hall of fame, and the hall of fame.
  NameTitle,
  FameTitle,
  FameClear,
  // Adding a picture.
  AddPictureTitle,
  AddPictureCellSize,
  AddPictureAdd,
  AddPictureCancel,
  AboutTitle,
  // The drug's message; the countdown follows it.
  KeysSwappedWarning,
  // Messages, and choosing a recording to watch.
  MessageClearFame,
  MessageRecordFailed,
  MessageWatchUnreadable,
  WatchTitle,
  // While a recording plays, before its file's name, in the title and the panel.
  WatchingCaption,
  RecordingFilesFilter,
  MessageScreenFit,
  // The daily game, and watching and sharing the games of the tables.
  MenuDailyGame,
  MenuDailyChampions,
  DailyTitle,
  WatchThisGame,
  SaveGameAs,
  MessageSaveGameFailed,
  MessageDailyFailed,
  DailyEmpty,
  // Why a recording is refused, after MessageWatchUnreadable in the window
  // and as zarn-replay's own message.
  RecordingMissing,
  RecordingUnreadable,
  RecordingNotAFile,
  RecordingTooLarge,
  RecordingEmpty,
  RecordingNotZarn,
  RecordingOtherVersion,
  RecordingBadLine,
  RecordingLongLine,
  RecordingFieldSize,
  RecordingFieldPixels,
  RecordingManyLayouts,
  RecordingManyTicks,
  // Why a file could not be written or read, after its name: the common
  // causes in the game's own words, and the rest by the system's code.
  FileNoRoom,
  FileNoPermission,
  FileReadOnly,
  FileNoFolder,
  FileNoSuchFile,
  FileSystemError,
  RecordingNumbersFull,
  // The type of a folder in the file chooser.
  FileTypeFolder,
  // A settings write that failed, before the file's name; in English the
  // message keeps its own form, "Unable to write to <file>".
  MessageSettingsFailed,
  // Choosing one's keys: the menu item, the dialog, its presets, its refusals
  // (%1 the key, %2 the action that has it), and the message of a [Keys]
  // section that could not all be used (%1 the actions).
  MenuKeys,
  KeysTitle,
  KeysUp,
  KeysDown,
  KeysLeft,
  KeysRight,
  KeysPause,
  KeysArrows,
  KeysArrowsAndWasd,
  KeysPressAKey,
  KeysCancel,
  KeysTaken,
  KeysMenuKey,
  KeysModifierAlone,
  KeysCannotUse,
  MessageKeysUnusable,
  // The shared daily table: its options, what became of a game sent, and
  // the daily table's two sides. %1, %2 stand for a game's file, a number
  // or the server's words.
  MenuSharedTable,
  SharedTitle,
  SharedServer,
  SharedSwitch,
  SharedBadServer,
  SharedWaiting,
  SharedTaken,
  SharedRefused,
  SharedDayClosed,
  SharedUnreadable,
  SharedOutboxFull,
  SharedNotQueued,
  SharedNoKey,
  SharedRetry,
  DailyMine,
  DailyEveryone,
  DailyLoading,
  DailyNoServer,
  DailyUnreachable,
  DailyEveryoneEmpty,
  DailyMore,
  DailyGameUnreadable,
  // Not a text: how many there are.
  Count
};

// The text of `key` in the interface language.
std::string_view uiText(Text key, bool russian);

// Why a system call failed with `code` (an errno), in the interface language;
// `writing` when it wrote, where a missing name can only be a folder's.
std::string systemErrorText(int code, bool russian, bool writing);

// The name of a level's layout, and the caption of its menu item: the number,
// a colon, a blank and the name in double quotes.
std::string_view levelName(int level, bool russian);
std::string levelItemCaption(int level, bool russian);

// The word after the level number in the side panel.
std::string_view levelWord(bool russian);

} // namespace zarn
