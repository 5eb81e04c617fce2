// The pad's mapping: SDL's virtual joystick plays a pad, no real one needed.
// The SDL module's code is linked in.
#include "app/input/GamePad.h"
#include "app/sound/SdlModule.h"
#include "app/sound/SdlModuleLoader.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "VirtualPad.h"

#include <string>
#include <vector>

namespace zarn {
namespace {

// One thing the pad does: a button goes down and up, or an axis moves.
struct Input {
  enum Kind { Button, Axis } kind;
  // An SDL button or axis number, whichever kind says.
  int control;
  // Read for an axis only; button() leaves it at 0.
  int value = 0;
};

Input button(SDL_GameControllerButton b) {
  return {Input::Button, b};
}
Input axis(SDL_GameControllerAxis a, int value) {
  return {Input::Axis, a, value};
}

// Plays one input on the pad and lets the game read it, as its timer would.
void apply(test::VirtualPad& virtualPad, const Input& input, GamePad& pad) {
  if (input.kind == Input::Button) {
    // The read between press and release is what lets the pad see the button down. With both
    // changes made before one poll, the press could go by unseen.
    virtualPad.button(input.control, true);
    pad.poll();
    virtualPad.button(input.control, false);
  } else {
    virtualPad.axis(input.control, input.value);
  }
  // Shared by both kinds: it reads the button's release or the axis's new position.
  pad.poll();
}

// The pad's callback turns each control into an action through bindings and appends it to actions,
// so a test compares plain lists. It reaches both members through this, and they are declared
// after pad, so it must not run before the fixture is complete.
class GamePadTest : public ::testing::Test {
protected:
  // The linked-in module is handed over directly, before a test calls start(), so no module file
  // is looked for.
  void SetUp() override { useSdlModule(zarn_sdl_module(SdlModuleVersion)); }
  GamePad pad{[this](PadControl c) { actions.push_back(bindings.forPad(c)); }};
  InputBindings bindings = InputBindings::arrows();
  std::vector<PadAction> actions;
};

TEST_F(GamePadTest, EachNewDirectionIsOnePressStartPausesSouthStarts) {
  ASSERT_TRUE(pad.start()) << SDL_GetError();
  using A = PadAction;
  const auto X = SDL_CONTROLLER_AXIS_LEFTX;
  const auto Y = SDL_CONTROLLER_AXIS_LEFTY;
  // One row of the table: the inputs are played in order, and expected lists every action they
  // cause, so a press too many fails as surely as a missing one.
  struct Case {
    const char* what;
    std::vector<Input> inputs;
    std::vector<PadAction> expected;
  };
  // The stick rows fix the rules by numbers. From rest, 20000 is a press but 15000 is not. With X
  // at 20000 the pad says Right, and Y at -26000 then outweighs it and says Up; in the opposite
  // order Up comes first and the smaller X changes nothing.
  const Case cases[] = {
      {"D-pad up", {button(SDL_CONTROLLER_BUTTON_DPAD_UP)}, {A::Up}},
      {"D-pad left twice is two presses",
       {button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
       {A::Left, A::Left}},
      {"D-pad down, right",
       {button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
       {A::Down, A::Right}},
      {"start pauses", {button(SDL_CONTROLLER_BUTTON_START)}, {A::Pause}},
      {"south starts", {button(SDL_CONTROLLER_BUTTON_A)}, {A::StartGame}},
      {"other buttons do nothing",
       {button(SDL_CONTROLLER_BUTTON_B), button(SDL_CONTROLLER_BUTTON_X),
        button(SDL_CONTROLLER_BUTTON_BACK), button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)},
       {}},
      {"stick right and held, wobbling, is one press",
       {axis(X, 30000), axis(Y, 6000), axis(X, 20000), axis(Y, -6000), axis(X, 0), axis(Y, 0)},
       {A::Right}},
      {"stick right, back to rest, right again",
       {axis(X, 32767), axis(X, 0), axis(X, 32767), axis(X, 0)},
       {A::Right, A::Right}},
      {"stick from left straight round to up",
       {axis(X, -32768), axis(Y, -32768), axis(X, 0)},
       {A::Left, A::Up}},
      {"stick left, then down",
       {axis(X, -32768), axis(X, 0), axis(Y, 32767), axis(Y, 0)},
       {A::Left, A::Down}},
      {"a small push stays in the dead zone", {axis(X, 12000), axis(Y, -15000), axis(X, 0)}, {}},
      {"the larger axis decides a diagonal", {axis(X, 20000), axis(Y, -26000)}, {A::Right, A::Up}},
      {"held up, a push up and right stays up", {axis(Y, -26000), axis(X, 20000)}, {A::Up}},
      {"the right stick and triggers do nothing",
       {axis(Y, 0), axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767),
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)},
       {}},
  };
  test::VirtualPad virtualPad;
  ASSERT_TRUE(virtualPad.ok()) << SDL_GetError();
  // The virtual pad was plugged in after start(), so this poll has to find and open it before any
  // input counts.
  pad.poll();
  ASSERT_EQ(pad.padsOpen(), 1) << "the virtual joystick is a game controller";
  for (const Case& c : cases) {
    // Some rows end with the stick still pushed, as the diagonal ones do. Both axes go back to
    // rest first, and the list is cleared after that, so nothing from the last row or the centring
    // counts in this one.
    apply(virtualPad, axis(X, 0), pad);
    apply(virtualPad, axis(Y, 0), pad);
    actions.clear();
    for (const Input& input : c.inputs) {
      apply(virtualPad, input, pad);
    }
    EXPECT_EQ(actions, c.expected) << c.what;
  }
}

TEST_F(GamePadTest, APadPluggedInOrOutIsPickedUpAndTheTimerFollows) {
  ASSERT_TRUE(pad.start()) << SDL_GetError();
  EXPECT_EQ(pad.padsOpen(), 0);
  EXPECT_EQ(pad.timer().interval(), GamePad::SearchMs) << "within two seconds, and no busier";
  EXPECT_EQ(pad.timer().isActive(), !pad.watchingDevices())
      << "with the device folder watched, no timer runs while there is no pad";
  {
    test::VirtualPad virtualPad;
    ASSERT_TRUE(virtualPad.ok()) << SDL_GetError();
    // No event loop runs in this test, so the timer cannot fire and each change is picked up by a
    // poll made by hand.
    pad.poll();
    EXPECT_EQ(pad.padsOpen(), 1);
    EXPECT_EQ(pad.timer().interval(), GamePad::ReadMs);
  }
  // The virtual pad went out of scope above; this poll notices that it is gone and returns the
  // timer to its search interval.
  pad.poll();
  EXPECT_EQ(pad.padsOpen(), 0);
  EXPECT_EQ(pad.timer().interval(), GamePad::SearchMs);
  EXPECT_EQ(pad.timer().isActive(), !pad.watchingDevices());
}

} // namespace
} // namespace zarn
