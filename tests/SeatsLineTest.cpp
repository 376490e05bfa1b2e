/*
 * Checks the line that tells, seat by seat, whether a person or the computer flies and at which
 * level. An empty seat is a person's and shows keys if they are given; a computer's seat shows its
 * level instead.
 */
#include <gtest/gtest.h>

#include "platform/common/SeatsLine.h"

namespace rymd {
namespace {

TEST(SeatsLine, SaysWhoFliesWhichInTheGamesLanguage) {
    ComputerPlay second;
    // Seats count from 0, so seats[1] is Spelare 2.
    second.seats[1] = Level::easy;
    ComputerPlay both;
    both.seats = {Level::hard, Level::normal};
    // The fourth key of each player is the one printed after "skjut".
    const std::array<std::string, 2> keys{keysText({"1", "3", "2", "4"}),
                                          keysText({"left", "right", "up", "kp0"})};
    EXPECT_EQ(seatsLine(second), "Spelare 1: du · Spelare 2: datorn (lätt)");
    EXPECT_EQ(seatsLine(second, keys), "Spelare 1: du, 1 3 2 skjut 4 · Spelare 2: datorn (lätt)");
    EXPECT_EQ(seatsLine(both, keys), "Spelare 1: datorn (svår) · Spelare 2: datorn (normal)");
    ComputerPlay first;
    first.seats[0] = Level::normal;
    EXPECT_EQ(seatsLine(first, keys),
              "Spelare 1: datorn (normal) · Spelare 2: du, left right up skjut kp0");
}

TEST(SeatsLine, AnAutoSeatSaysWhereItHasComeTo) {
    ComputerPlay second;
    second.seats[1] = Level::adaptive;
    EXPECT_EQ(seatsLine(second), "Spelare 1: du · Spelare 2: datorn (auto: normal)");
    // The third argument gives the level an auto seat has reached; without it the line says
    // normal.
    EXPECT_EQ(seatsLine(second, {}, {std::nullopt, Level::easy}),
              "Spelare 1: du · Spelare 2: datorn (auto: lätt)");
    ComputerPlay both;
    both.seats = {Level::adaptive, Level::hard};
    // Seat 2 has a fixed level, so it is shown without "auto" although a level is passed for it
    // too.
    EXPECT_EQ(seatsLine(both, {}, {Level::hard, Level::hard}),
              "Spelare 1: datorn (auto: svår) · Spelare 2: datorn (svår)");
    // The pilots as they fly: auto starts at normal.
    GameState game;
    const ComputerPilots computer(game, second, 0.0, 60);
    EXPECT_EQ(seatsLine(computer), "Spelare 1: du · Spelare 2: datorn (auto: normal)");
}

}  // namespace
}  // namespace rymd
