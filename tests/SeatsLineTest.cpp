#include <gtest/gtest.h>

#include "platform/common/SeatsLine.h"

namespace rymd {
namespace {

TEST(SeatsLine, SaysWhoFliesWhichInTheGamesLanguage) {
    ComputerPlay second;
    second.seats[1] = Level::easy;
    ComputerPlay both;
    both.seats = {Level::hard, Level::normal};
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

}  // namespace
}  // namespace rymd
