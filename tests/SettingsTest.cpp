/*
 * Tests how the settings file and the command line combine, and how the file is found, edited and
 * written. Options are parsed first, and applySettings then fills in from the file's text what the
 * command line left open, with a warning for each line it can't use. Going the other way,
 * withSetting and withRunChanges turn old file text into new, and only the read and write
 * functions touch the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/Options.h"
#include "platform/common/SettingsFile.h"
#include "support/TempFolder.h"

namespace rymd {
namespace {

// For command lines that must parse. A refusal is recorded as a failure, and std::get then throws,
// which ends the test. ASSERT_TRUE can't be used here because it needs a function returning void.
Options parsed(const std::vector<std::string>& args) {
    auto options = parseOptions(args);
    EXPECT_TRUE(std::holds_alternative<Options>(options));
    return std::get<Options>(options);
}

TEST(Settings, TheFileUnderTheCommandLineAndEachBadLineSaidOnce) {
    const std::string file =
        "# kept by hand\n"
        "keys 1=a,3=d,2=s,4=w\n"
        "scale 3\n"
        "volume 250\n"    // a bad value
        "colour green\n"  // no such setting
        "mute\n"          // no value
        "fullscreen yes\n"
        "level hard\n"
        "\n"
        "present surface\r\n"
        "pad-player 2 \n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::function<bool(const WindowSettings&)> holds;
    };
    const std::vector<Case> cases = {
        {"the file alone",
         {},
         [](const WindowSettings& w) {
             // The refused volume leaves the default of 100 and the bare "mute" leaves sound on.
             // The carriage return and the trailing space do no harm to their values. A level
             // alone seats no computer.
             return w.keys.spec() == "1=a,3=d,2=s,4=w" && w.scale == 3 && w.volume == 100 &&
                    w.fullscreen && !w.mute && w.present == PresentWay::surface &&
                    w.padPlayer == 2 && !w.computer.any();
         }},
        {"the command line wins, option by option",
         {"--keys", "7=j", "--scale", "1", "--computer", "2"},
         [](const WindowSettings& w) {
             // The command line's keys replace the file's whole mapping and are not merged with
             // it: only 7=j is left. Fullscreen still comes from the file, and so does the level
             // of the seat that --computer filled.
             return w.keys.spec() == "7=j" && w.scale == 1 && w.fullscreen &&
                    w.computer.seats[1] == Level::hard && !w.computer.seats[0];
         }},
        {"--level beats the file's level",
         {"--computer", "both", "--level", "easy"},
         [](const WindowSettings& w) {
             return w.computer.seats[0] == Level::easy && w.computer.seats[1] == Level::easy;
         }},
    };
    for (const Case& c : cases) {
        Options options = parsed(c.args);
        std::ostringstream warnings;
        applySettings(options, file, "settings", warnings);
        EXPECT_TRUE(c.holds(options.window)) << c.name;
        EXPECT_EQ(warnings.str(),
                  "rymdduell: settings:6: not a setting (NAME VALUE), passed over\n"
                  "rymdduell: settings:4: --volume must be a whole number from 0 to 100, not "
                  "'250', passed over\n"
                  "rymdduell: settings:5: no setting is called 'colour', passed over\n")
            << c.name;
    }
}

TEST(Settings, ABadKeysLineIsPassedOverWhole) {
    Options options = parsed({});
    std::ostringstream warnings;
    applySettings(options, "keys 1=a,7=a\nkeys 1=p\nscale 2\n", "f", warnings);
    // Not even the 1=a half of the first line is taken, since 7=a clashes with it. The scale line
    // after the two refused ones still counts.
    EXPECT_FALSE(options.window.keys.moved());
    EXPECT_EQ(options.window.scale, 2);
    EXPECT_EQ(warnings.str(),
              "rymdduell: f:1: --keys: game keys 1 (Spelare 1 vänster) and 7 (Spelare 2 "
              "vänster) would share the key a, passed over\n"
              "rymdduell: f:2: --keys: 1=p: that key is the window's (P pauses), passed over\n");
}

TEST(Settings, ALevelLineTakesAutoAndRefusesWhatIsNoLevel) {
    // A computer must be seated for the level line to have a seat to act on.
    Options options = parsed({"--computer", "2"});
    std::ostringstream warnings;
    applySettings(options, "level auto\n", "f", warnings);
    EXPECT_EQ(warnings.str(), "");
    EXPECT_EQ(options.window.computer.seats[1], Level::adaptive);
    EXPECT_FALSE(options.window.computer.seats[0]);
    Options refused = parsed({"--computer", "2"});
    // The stream is still empty after the first call, so it can be used again and holds just this
    // call's warning.
    applySettings(refused, "level expert\n", "f", warnings);
    // A refused level leaves the seat at normal, which --computer gives when no level is named.
    EXPECT_EQ(refused.window.computer.seats[1], Level::normal);
    EXPECT_EQ(warnings.str(),
              "rymdduell: f:1: --level must be easy, normal, hard or auto, not 'expert', passed "
              "over\n");
}

TEST(Settings, TheOptionsSayWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--keys", "1=a,3=a"},
         "--keys: game keys 1 (Spelare 1 vänster) and 3 (Spelare 1 höger) would share the key a"},
        {{"--keys", "1=escape"},
         "--keys: \"escape\" is no key the game knows (a to z, 0 to 9, kp0 to kp9, left, right, "
         "up, down, minus, comma, period, slash, ...)"},
        {{"--headless", "--keys", "1=a"}, "--keys does not work with --headless"},
        {{"--headless", "--no-settings"}, "--no-settings does not work with --headless"},
        {{"--no-settings=yes"}, "--no-settings takes no value"},
    };
    for (const auto& c : cases) {
        const auto options = parseOptions(c.args);
        // Has to be an ASSERT: if the options were accepted, the std::get below would throw
        // instead of naming the case.
        ASSERT_TRUE(std::holds_alternative<std::string>(options)) << c.message;
        EXPECT_EQ(std::get<std::string>(options), c.message);
    }
    // Empty, --keys puts every game key back on its digits, whatever the file says.
    Options home = parsed({"--keys", ""});
    std::ostringstream warnings;
    // An empty --keys still counts as given, so the file's 1=a must not get through.
    applySettings(home, "keys 1=a\n", "f", warnings);
    EXPECT_FALSE(home.window.keys.moved());
    EXPECT_FALSE(parsed({"--no-settings"}).settings);
    EXPECT_TRUE(parsed({}).settings);
}

TEST(SettingsFile, WhereItIs) {
    // The first folder is used only if it is an absolute path. Otherwise the file goes under
    // .config in the home folder, and with neither there is no path at all.
    EXPECT_EQ(settingsPath("/x/cfg", "/home/a"), "/x/cfg/rymdduell/settings");
    EXPECT_EQ(settingsPath("", "/home/a"), "/home/a/.config/rymdduell/settings");
    EXPECT_EQ(settingsPath("relative", "/home/a"), "/home/a/.config/rymdduell/settings");
    EXPECT_EQ(settingsPath(nullptr, nullptr), std::nullopt);
}

TEST(SettingsFile, ASettingChangedKeepsEveryOtherLine) {
    const std::string text = "# mine\nscale 2\nmute no\nbroken\nmute yes\n";
    // The first mute line is rewritten where it stands and the later duplicate is dropped, so one
    // line is left to decide. "broken" is no valid setting but is kept as it was.
    EXPECT_EQ(withSetting(text, "mute", "yes"), "# mine\nscale 2\nmute yes\nbroken\n");
    // The last line had no line feed; one is added first, or the two settings would run together.
    EXPECT_EQ(withSetting("scale 2", "fullscreen", "no"), "scale 2\nfullscreen no\n");
    // An empty value removes the setting's line.
    EXPECT_EQ(withSetting("keys 1=a\nscale 2\n", "keys", ""), "scale 2\n");
    const std::string fresh = withSetting("", "mute", "yes");
    EXPECT_EQ(fresh.substr(0, 2), "# ");
    // "mute yes" and its line feed are 9 characters.
    EXPECT_EQ(fresh.substr(fresh.size() - 9), "mute yes\n");
}

TEST(SettingsFile, WhatARunLeavesInTheFile) {
    const std::string mine = "# mine\nvolume 40\nmute no\nlevel easy\n";
    struct Case {
        const char* name;
        std::string text;
        // Two lists: first what the player changed during the run, then what the command line
        // chose. A change overwrites the file's line or is added; a choice is only added where the
        // file has no line of that name.
        RunChanges run;
        std::string left;
    };
    const std::vector<Case> cases = {
        {"nothing changed, nothing chosen: the same text", mine, {}, mine},
        {"what the player changed is written over the file's line",
         mine,
         {{{"mute", "yes"}, {"scale", "3"}}, {}},
         "# mine\nvolume 40\nmute yes\nlevel easy\nscale 3\n"},
        {"the command line beats the file for the run only",
         mine,
         {{}, {{"volume", "70"}, {"level", "hard"}}},
         mine},
        {"the command line's first choice is kept where the file has none",
         "# mine\nmute no\n",
         {{}, {{"volume", "70"}, {"pad-player", "2"}}},
         "# mine\nmute no\nvolume 70\npad-player 2\n"},
        {"changed and chosen at once, other lines as they were",
         "keys 1=a\n#note\nlevel easy\n",
         {{{"fullscreen", "yes"}}, {{"level", "hard"}, {"volume", "10"}}},
         "keys 1=a\n#note\nlevel easy\nfullscreen yes\nvolume 10\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withRunChanges(c.text, c.run), c.left) << c.name;
    }
    // No file yet: it begins with the line saying what it is.
    const std::string fresh = withRunChanges("", {{}, {{"volume", "70"}}});
    EXPECT_EQ(fresh.substr(0, 2), "# ");
    EXPECT_EQ(fresh.substr(fresh.size() - 10), "volume 70\n");
}

TEST(Settings, TheCommandLinesFirstChoicesAreItsOwnWords) {
    // Of these options, scale, computer and mute are not recorded as first choices. The others
    // keep their values as typed text, "30" and not a number, ready to be written to the file.
    const Options o = parsed({"--scale", "2", "--volume", "30", "--computer", "2", "--level",
                              "hard", "--mute", "--pad-player", "2"});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"volume", "30"}, {"level", "hard"}, {"pad-player", "2"}};
    EXPECT_EQ(o.window.firstChoices, expected);
    EXPECT_TRUE(parsed({"--scale", "2", "--fullscreen"}).window.firstChoices.empty());
}

// Needs a name of its own: GoogleTest does not let TEST and TEST_F share a suite, and SettingsFile
// is already used with TEST.
class SettingsFileOnDisk : public test::TempFolderTest {};

TEST_F(SettingsFileOnDisk, WrittenWholeIntoFoldersMadeForIt) {
    const std::string file = path("config/rymdduell/settings");
    // A missing file is not an error: the result holds an empty optional. The variant's plain
    // string is kept for real failures.
    EXPECT_EQ(std::get<std::optional<std::string>>(readSettingsFile(file)), std::nullopt);
    // Here an empty result means success; a value would be the error message. Neither folder in
    // the path exists before this call.
    EXPECT_EQ(writeSettingsFile(file, "mute yes\n"), std::nullopt);
    EXPECT_EQ(read(file), "mute yes\n");
    EXPECT_EQ(std::get<std::optional<std::string>>(readSettingsFile(file)), "mute yes\n");
    // A folder, or a FIFO that would never end, is no settings file.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    // Opening a FIFO to read normally blocks until something writes to it, so a reader that didn't
    // check the kind of file first could hang here.
    EXPECT_EQ(std::get<std::string>(readSettingsFile(path("fifo"))), "not a regular file");
    EXPECT_EQ(std::get<std::string>(readSettingsFile(path("config"))), "not a regular file");
    // A file where the folder should be: said, nothing written.
    write(path("blocked"), "");
    EXPECT_TRUE(writeSettingsFile(path("blocked/rymdduell/settings"), "x\n").has_value());
}

}  // namespace
}  // namespace rymd
