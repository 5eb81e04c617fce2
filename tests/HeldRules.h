#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "game/Engine.h"
#include "program/Program.h"

namespace zarn {

// The rules of a program a test runs, made by the test so that it can set a
// game up as no command would (five lives, a score of 30, a long snake). The
// program makes them once, at its construction; they live as long as it does.
class HeldRules {
public:
  HeldRules() = default;
  // The maker holds on to this object.
  HeldRules(const HeldRules&) = delete;
  HeldRules& operator=(const HeldRules&) = delete;

  RulesMaker maker() {
    return [this](GamePorts ports, Board board, std::optional<std::uint32_t> seed) {
      auto rules = std::make_unique<Engine>(ports, board, seed);
      engine_ = rules.get();
      return rules;
    };
  }
  Engine& engine() { return *engine_; }
  GameState& state() { return engine_->state(); }

private:
  Engine* engine_ = nullptr;
};

} // namespace zarn
