#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

#include "app/input/InputBindings.h"
#include "program/PadSteering.h"

namespace zarn {

class PadDevice;
struct PadInput;

// Game controllers through SDL (in its module, loaded by start()): opens every pad that is plugged
// in, and reports its D-pad, left stick, start and south buttons as PadControls, and a pad that is
// pulled out; what they mean is the binding table's. With no pad it
// sleeps until a device node comes or goes under /dev/input and then looks (or, where that folder
// cannot be watched, looks every two seconds); with one, it reads it sixty times a second.
class GamePad : public QObject {
  Q_OBJECT
public:
  static constexpr int SearchMs = 2000;
  static constexpr int ReadMs = 16;

  explicit GamePad(std::function<void(PadControl)> onControl, QObject* parent = nullptr);
  ~GamePad() override;

  // Starts SDL's game-controller part and the polling; false when SDL has
  // none or its module cannot be loaded (no pad will ever steer then).
  bool start();
  // Reads what the pads did since the last call (the timer calls it).
  void poll();
  int padsOpen() const { return static_cast<int>(pads_.size()); }
  const QTimer& timer() const { return timer_; }
  // Whether new devices are noticed by watching their folder, so that no
  // timer needs to run while there is no pad.
  bool watchingDevices() const { return watching_; }
  // Called whenever a pad that was open is pulled out.
  void onUnplugged(std::function<void()> unplugged) { onUnplugged_ = std::move(unplugged); }

private:
  void take(const PadInput& input);
  // The timer for what is open now: reading pads, searching, or none.
  void schedule();

  struct Pad {
    PadSteering steering;
    int x = 0;
    int y = 0;
  };

  std::function<void(PadControl)> onControl_;
  std::function<void()> onUnplugged_;
  QTimer timer_;
  QFileSystemWatcher devices_;
  bool watching_ = false;
  bool started_ = false;
  std::unique_ptr<PadDevice> device_;
  std::map<int, Pad> pads_; // by the device's number for it
};

} // namespace zarn
