#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "pilot/Foresight.h"
#include "pilot/Pilot.h"
#include "pilot/ShipPlayer.h"
#include "screen/Random.h"

namespace rymd {

// Models of people at the keyboard, to measure the pilot against opponents it was not built
// from. Each sees the screen some frames late, as a person's eyes and hands lag; keeps a turn
// key held about as long as the turn it wants takes, never exactly; and presses no more than
// one key in so many frames. Their chance comes from their own seed.
struct PersonTraits {
    int lateBy;      // frames between the screen and what it acts on
    float holdLow;   // a turn key is held this many times the right time, at least
    float holdHigh;  // and at most
    int keyGap;      // frames between two keys at the least
};

class Person : public ShipPlayer {
  public:
    Person(int player, PersonTraits traits, std::uint64_t seed);
    std::optional<char> decide(const GameState& shown, int keyStep) final;

  protected:
    // What it does with the game as it sees it, in a frame its hands are free.
    virtual std::optional<char> act(const GameState& seen, const GameState& now, int keyStep) = 0;

    // Starts a turn of `degrees` (positive: counter-clockwise), to be let go of after about
    // the time it takes; nothing for a turn smaller than `within`.
    std::optional<char> turnBy(float degrees, float within);
    std::optional<char> holdTurn(std::int16_t turn, int frames);
    bool holding() const { return releaseAt_ > 0; }
    float uniform(float low, float high) { return low + (high - low) * chance_.next(); }

    int player_;
    int other_;
    PlayerKeys keys_;
    PersonTraits traits_;
    MixingRandom chance_;
    std::int64_t frame_ = 0;
    std::int64_t firedAt_ = -1000;  // when it last pressed fire: it knows without looking
    std::int64_t releasedAt_ = -1000;

  private:
    struct Seen {
        Numbered<Ship, 2> ships;
        Numbered<Missile, 2> missiles;
        Numbered<BonusItem, 3> items;
        Numbered<float, 2> scores;
    };
    std::array<Seen, 32> history_{};
    GameState seen_;
    std::int64_t lastKeyAt_ = -1000;
    std::int64_t releaseAt_ = 0;
};

// A beginner: sees the world about 15 frames late, holds turns 0.55 to 1.5 times as long as
// they take, presses at most a key every 6 frames, fires at the other ship when it is within
// 20 degrees of the nose and 350 pixels without leading it, and swerves from about half the
// missiles aimed at it.
class Beginner final : public Person {
  public:
    Beginner(int player, std::uint64_t seed);
    std::string strengthNow() const override { return "beginner"; }

  private:
    std::optional<char> act(const GameState& seen, const GameState& now, int keyStep) override;
    bool missileWasLive_ = false;
    std::int64_t nextThink_ = 0;
};

// A good player: 9 frames late, with the other ship's steering carried forward over them;
// turns held 0.85 to 1.15 times the right time; a key every 3 frames at most; fires when the
// shot would pass within about 6 pixels, heads for where the other ship will be, dodges by
// trying a few manoeuvres ahead, and fetches the boxes near it.
class GoodPlayer final : public Person {
  public:
    GoodPlayer(int player, std::uint64_t seed);
    std::string strengthNow() const override { return "good player"; }

  private:
    std::optional<char> act(const GameState& seen, const GameState& now, int keyStep) override;
    std::optional<std::int16_t> dodge(const GameState& view);
    Foresight foresight_;
};

}  // namespace rymd
