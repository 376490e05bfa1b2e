// Every quirk kept on purpose is findable both ways: a comment in the game's code names its
// heading in docs/rules.md, and every quirk heading there is named by the code that keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace rymd {
namespace {

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(QuirkReferences, TheCodeAndTheRulesNameTheSameQuirks) {
    const std::filesystem::path source = RYMD_SOURCE_DIR;
    const std::string rules = contentsOf(source / "docs/rules.md");
    const std::string maintainers = rules.substr(rules.find("# For maintainers"));
    ASSERT_NE(rules.find("# For maintainers"), std::string::npos);

    std::set<std::string> headings;
    const std::regex heading(R"(\n### ([^\n]+))");
    for (std::sregex_iterator it(maintainers.begin(), maintainers.end(), heading), end; it != end;
         ++it) {
        headings.insert((*it)[1]);
    }
    ASSERT_FALSE(headings.empty());

    // A reference may run over two comment lines: "... docs/rules.md, "A" and "B"".
    std::set<std::string> named;
    const std::regex reference(R"rx(Kept on purpose: docs/rules\.md, ((?:"[^"]+"|[\s/]|and)+))rx");
    const std::regex quoted(R"("([^"]+)\")");
    for (const char* folder : {"src/state", "src/combat", "src/game", "src/screen"}) {
        for (const auto& entry : std::filesystem::directory_iterator(source / folder)) {
            const std::string code = contentsOf(entry.path());
            for (std::sregex_iterator it(code.begin(), code.end(), reference), end; it != end;
                 ++it) {
                const std::string names = (*it)[1];
                for (std::sregex_iterator q(names.begin(), names.end(), quoted); q != end; ++q) {
                    std::string name =
                        std::regex_replace((*q)[1].str(), std::regex(R"(\s*//\s*)"), " ");
                    EXPECT_TRUE(headings.count(name))
                        << entry.path().filename() << " names \"" << name
                        << "\", which docs/rules.md has no heading for";
                    named.insert(name);
                }
            }
        }
    }
    for (const auto& h : headings) {
        EXPECT_TRUE(named.count(h)) << "no code says where \"" << h << "\" is kept";
    }
}

}  // namespace
}  // namespace rymd
