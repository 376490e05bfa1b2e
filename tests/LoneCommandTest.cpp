#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "screen/DrawPen.h"
#include "screen/LoneCommand.h"

// The pen spots the renderer's one-command texts (a colour, a turn, a placement) without
// reading them. Whatever it spots must leave the pen as reading the text does. A blank in
// front makes the pen read a text, since the spotter takes only texts that start with their
// command, and to the reader a blank means nothing.
namespace rymd {
namespace {

struct SpottedAndRead {
    std::unique_ptr<Framebuffer> spottedPicture = std::make_unique<Framebuffer>();
    std::unique_ptr<Framebuffer> readPicture = std::make_unique<Framebuffer>();
    DrawPen spotted, read;

    SpottedAndRead() {
        // Away from the defaults, so that a command that changes nothing is told from one
        // that puts a default back.
        for (DrawPen* pen : {&spotted, &read}) {
            Framebuffer& picture = pen == &spotted ? *spottedPicture : *readPicture;
            pen->run(picture, " C9 TA 45 BM 101,77");
        }
    }

    void run(const std::string& commands) {
        spotted.run(*spottedPicture, commands);
        read.run(*readPicture, " " + commands);
        ASSERT_EQ(spotted.x(), read.x()) << '"' << commands << '"';
        ASSERT_EQ(spotted.y(), read.y()) << '"' << commands << '"';
        ASSERT_EQ(spotted.colour(), read.colour()) << '"' << commands << '"';
        ASSERT_EQ(spotted.angle(), read.angle()) << '"' << commands << '"';
        ASSERT_TRUE(spottedPicture->pixels == readPicture->pixels) << '"' << commands << '"';
    }
};

TEST(LoneCommands, TheRenderersTextsAreSpottedAndDoWhatReadingThemDoes) {
    std::vector<std::string> texts = {"C0", "C1", "C7", "C8", "C9", "C15", "Ta 0"};
    for (const int degrees : {0, 2, 90, 180, 270, 358, 360}) texts.push_back(turnPenText(degrees));
    for (const int x : {0, 5, 300, 340, 639, 640}) {
        for (const int y : {0, 75, 240, 479, 480, -9}) texts.push_back(placePenText(x, y));
    }
    SpottedAndRead pens;
    for (const auto& text : texts) {
        EXPECT_TRUE(readLoneCommand(text).has_value()) << '"' << text << '"';
        pens.run(text);
    }
}

TEST(LoneCommands, NearMissesAreLeftToTheReader) {
    // Each is either spotted and means what it reads as, or refused and read.
    // clang-format off
    const std::string texts[] = {
        // colours: beyond the palette, signed, spaced, lower case, cut short, followed
        "C16", "C99", "C-1", "C+7", "C 7", "c7", "C", "C7 ", "C7R5", "C1234567", "C0000015",
        // turns: signs, more than a turn, spaced letters, a stray comma
        "Ta", "TA-90", "ta+45", "Ta 720", "Ta-719", "Ta 1234567", "T a 5", "T", "Ta 5,",
        // placements: a number missing, a signed x (a step), blanks and tabs, two moves
        "BM 5,", "BM,5", "BM-5,3", "BM+5,3", "BM 5 , -3", "bm\t5,\t+3", "BM5,3 ", "BM 1234567,0",
        "BM 0,1234567", "B M 1,1", "BM 1 2,3", "BM 0, 0 BM-3,+0", "M 5,5", "BR5", "BM", "",
        // numbers far too long for a lone command, which the reader holds at the pen's limit
        "Ta 99999999999999999999", "BM 1,-30999999999999", "C00000000000000000007",
    };
    // clang-format on
    SpottedAndRead pens;
    for (const auto& text : texts) pens.run(text);
}

TEST(LoneCommands, TextsLikeTheRenderersMeanWhatTheyRead) {
    // Put together from the pieces of the three forms, so that most come close and many are
    // spotted: letters in either case, blanks, signs, up to eight digits, commas, a stray end.
    std::mt19937 random(1923);
    const auto pick = [&](std::initializer_list<const char*> pieces) {
        return std::string(pieces.begin()[random() % pieces.size()]);
    };
    const auto number = [&] {
        std::string digits = pick({"", "", "", "+", "-"}) + pick({"", "", " ", "\t", "  "});
        for (int n = static_cast<int>(random() % 9); n > 0; --n) {
            digits += static_cast<char>('0' + random() % 10);
        }
        return digits;
    };
    SpottedAndRead pens;
    int spotted = 0;
    for (int n = 0; n < 20000; ++n) {
        const std::string command =
            pick({"C", "c", "Ta", "TA", "ta", "T", "BM", "bm", "B", "M", " C"});
        std::string text = command + pick({"", "", " ", "\t"}) + number();
        // A second number mostly where the placements have one.
        const bool placement = command.size() == 2 && (command[1] == 'M' || command[1] == 'm');
        if (random() % 8 < (placement ? 7u : 1u)) text += pick({",", " ,", ", ", ""}) + number();
        text += pick({"", "", "", "", "", "", " ", "R5", ",", "C2"});
        spotted += readLoneCommand(text).has_value();
        pens.run(text);
    }
    EXPECT_GT(spotted, 1000) << "too few texts spotted for the comparison to mean much";
}

}  // namespace
}  // namespace rymd
