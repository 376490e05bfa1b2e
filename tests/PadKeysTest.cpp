/*
 * Plays sequences of pad states through PadKeys and PadSeats and checks the keys sent, the seats
 * given out and the texts shown to the players. The keys depend on what came before, so each test
 * feeds whole states in order and expects one string for each, empty when nothing is to be sent.
 * PadSeats decides which pad plays for whom, hands a freed seat to a waiting pad and turns only
 * seated pads' states into keys.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/PadKeys.h"
#include "platform/common/PadSeats.h"

namespace rymd {
namespace {

PadControls stick(double x) {
    PadControls c;
    c.stickX = x;
    return c;
}
// The stick's position can be given too, so that a row can set the d-pad against it.
PadControls dpad(bool left, bool right, double x = 0) {
    PadControls c = stick(x);
    c.padLeft = left;
    c.padRight = right;
    return c;
}
PadControls south(bool down, double x = 0) {
    PadControls c = stick(x);
    c.south = down;
    return c;
}
PadControls triggers(double left, double right) {
    PadControls c;
    c.leftTrigger = left;
    c.rightTrigger = right;
    return c;
}
PadControls start(bool down) {
    PadControls c;
    c.start = down;
    return c;
}

// The keys each change of the controls sends, one string a change.
std::vector<std::string> keysOf(int player, const std::vector<PadControls>& changes) {
    // One PadKeys serves the whole row, because held turns and held fire carry over from state to
    // state; a new one for each row keeps rows independent.
    PadKeys pad(player);
    std::vector<std::string> keys;
    for (const PadControls& now : changes) keys.push_back(pad.change(now));
    return keys;
}

struct Case {
    const char* name;
    int player;
    std::vector<PadControls> changes;
    // Needs as many strings as there are changes, since the two lists are compared whole and a
    // differing length fails.
    std::vector<std::string> keys;
};

TEST(PadKeys, ChangesOfThePadBecomeThePlayersKeys) {
    // Ordered comparisons with NaN are false, so a turn that ends only when the stick is seen
    // below a limit would never end; the last row wants the straight key.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"a resting, trembling stick sends nothing",
         1,
         {stick(0.02), stick(-0.1), stick(0.29), stick(-0.49), stick(0.5), stick(0)},
         {"", "", "", "", "", ""}},
        {"left turns anticlockwise, letting go flies straight",
         1,
         {stick(-0.6), stick(-1), stick(-0.8), stick(0)},
         {"1", "", "", "2"}},
        {"right turns clockwise; player 2's keys", 2, {stick(0.7), stick(0.1)}, {"9", "8"}},
        {"a turn holds until back within the release zone",
         1,
         {stick(0.6), stick(0.45), stick(0.31), stick(0.29), stick(0.45)},
         {"3", "", "", "2", ""}},
        {"straight across from left to right in one move",
         2,
         {stick(-0.9), stick(0.9)},
         {"7", "9"}},
        {"the d-pad steers as the stick does, and overrides it",
         1,
         {dpad(true, false), dpad(false, false), dpad(false, true, -0.9), dpad(false, false, -0.9)},
         {"1", "2", "3", "1"}},
        {"both d-pad ways at once fly straight",
         2,
         {dpad(true, false), dpad(true, true)},
         {"7", "8"}},
        {"south fires once a press, however long held, while steering",
         1,
         {south(true), south(true, -0.8), south(false, -0.8), south(true, -0.8)},
         {"4", "1", "", "4"}},
        {"a trigger fires once pulled past half, again only after letting go",
         2,
         {triggers(0.3, 0), triggers(0.6, 0), triggers(0.3, 0), triggers(0.2, 0),
          triggers(0.2, 0.9)},
         {"", "0", "", "", "0"}},
        {"a trigger held while south is pressed does not fire twice",
         1,
         {triggers(1, 0),
          [] {
              // South and the triggers count as one fire button, so adding south to a held trigger
              // is no new press.
              PadControls c = triggers(1, 0);
              c.south = true;
              return c;
          }()},
         {"4", ""}},
        {"Start is the space bar, once a press",
         1,
         {start(true), start(true), start(false), start(true)},
         {" ", "", "", " "}},
        {"steering, fire and space in one change come in that order",
         2,
         {[] {
             // Gives "70 ": 7 turns left, 0 fires, and the blank is the space bar.
             PadControls c = stick(-1);
             c.south = true;
             c.start = true;
             return c;
         }()},
         {"70 "}},
        {"a stick that reads nonsense counts as at rest", 1, {stick(-0.9), stick(nan)}, {"1", "2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(keysOf(c.player, c.changes), c.keys) << c.name;
}

TEST(PadSeats, PadsTakeThePlayersInTheOrderTheyArrive) {
    PadSeats seats;  // the first pad flies ship 1
    EXPECT_EQ(seats.arrive(10), 1);
    EXPECT_EQ(seats.arrive(10), 1);  // told twice of one pad
    EXPECT_EQ(seats.arrive(11), 2);
    EXPECT_EQ(seats.arrive(12), std::nullopt);  // a third waits
    // Ship 1's pad unplugged: the waiting pad takes ship 1 over; ship 2's keeps its own.
    const auto handover = seats.leave(10);
    // Stops the test when nothing was handed over, as the next lines dereference the result.
    ASSERT_TRUE(handover);
    EXPECT_EQ(handover->pad, 12);
    EXPECT_EQ(handover->player, 1);
    EXPECT_EQ(seats.playerOf(11), 2);
    EXPECT_FALSE(seats.leave(11));  // nobody waits for ship 2
    // Pad 11 left seat 2 empty, so the newcomer gets it at once instead of waiting.
    EXPECT_EQ(seats.arrive(13), 2);
    EXPECT_FALSE(seats.leave(99));
}

TEST(PadSeats, TheFirstPadFliesTheShipAskedForAndNoneTheComputers) {
    PadSeats second(2);
    EXPECT_EQ(second.arrive(1), 2);
    EXPECT_EQ(second.arrive(2), 1);
    // Ship 2 unplugged and plugged again: the freed seat, not the first one asked for.
    EXPECT_FALSE(second.leave(1));
    EXPECT_EQ(second.arrive(3), 2);

    // The pair says which players are open to pads. Ship 2 is asked for but closed, so the first
    // pad falls back to ship 1 and the second finds no seat.
    PadSeats againstComputer(2, {true, false});  // the computer flies ship 2
    EXPECT_EQ(againstComputer.arrive(1), 1);
    EXPECT_EQ(againstComputer.arrive(2), std::nullopt);
}

// What the players are told, the same words in the window and on the page: a pad that came,
// one that waits, one that went (its ship flying on) and the one that took its seat over.
TEST(PadSeats, TheNoticesAndTheHelpSayWhoFliesWhich) {
    PadSeats seats;
    EXPECT_EQ(seats.helpLines(), std::vector<std::string>{"Ingen handkontroll ansluten."});
    const std::string longName(50, 'X');  // a USB id's worth: one cut for notice and help
    const std::string cut(PadSeats::nameLength, 'X');
    struct Step {
        const char* what;
        std::function<void()> act;
        // Unset where the step must give no notice at all.
        std::optional<std::string> notice;
    };
    // The steps act on one shared PadSeats, so their order matters: pad 3 can take over ship 2
    // only because it was already waiting when pad 2 left.
    const std::vector<Step> steps = {
        {"the first pad", [&] { seats.arrive(1, "Pad A"); }, "Pad A styr spelare 1"},
        {"the second pad", [&] { seats.arrive(2, longName); }, cut + " styr spelare 2"},
        {"told twice of a pad", [&] { seats.arrive(2, longName); }, std::nullopt},
        {"a third pad", [&] { seats.arrive(3, "Pad C"); },
         "Pad C väntar: båda skeppen har sin spelare"},
        {"ship 2's pad unplugged, the waiting one takes over", [&] { seats.leave(2); },
         "Pad C styr spelare 2"},
        {"a pad unplugged with nobody waiting", [&] { seats.leave(1); },
         "Pad A urkopplad; spelare 1:s skepp flyger vidare som det flög"},
        {"an unknown pad unplugged", [&] { seats.leave(9); }, std::nullopt},
    };
    for (const Step& step : steps) {
        step.act();
        // Taking the notice also clears it; otherwise the repeated arrival would show the previous
        // text again.
        EXPECT_EQ(seats.takeNotice(), step.notice) << step.what;
    }
    seats.arrive(4, "Pad D");
    seats.arrive(5, "Pad E");
    // Pad C stands before Pad D although it flies ship 2, so the lines are not sorted by player.
    EXPECT_EQ(seats.helpLines(), (std::vector<std::string>{"Pad C: spelare 2", "Pad D: spelare 1",
                                                           "Pad E: väntar på en plats"}));
}

TEST(PadSeats, OnlyASeatedPadMakesKeysAndItsShipsOnes) {
    // Ship 2 goes to the first pad, so A sends player 2's keys and B player 1's.
    PadSeats seats(2);
    seats.arrive(1, "A");
    seats.arrive(2, "B");
    seats.arrive(3, "C");  // waits
    EXPECT_EQ(seats.change(1, stick(-1)), "7");
    EXPECT_EQ(seats.change(2, stick(-1)), "1");
    EXPECT_EQ(seats.change(3, stick(-1)), "");
    EXPECT_EQ(seats.change(9, stick(-1)), "");
    seats.leave(1);  // C takes ship 2 over, from a pad at rest
    // C held its stick left while waiting, which sent nothing; now its move right gives 9, player
    // 2's key, because the seat it took over was A's.
    EXPECT_EQ(seats.change(3, stick(1)), "9");
}

}  // namespace
}  // namespace rymd
