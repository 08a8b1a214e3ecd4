// The browser opener: a link that cannot be opened (no opener installed, or an
// opener that finds no browser) is logged and kept for the app to show; one
// that opens says nothing more.
#include "platform/sdl/links.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/sdl/temp_dir.hpp"

namespace pf {
namespace {

const std::string kUrl = "https://play.google.com/store/apps/details?id=com.phonefixer.kids";

TEST(SdlLinks, ALinkThatCannotBeOpenedIsLoggedAndKeptForTheApp) {
    TempDir dir;
    auto script = [&dir](const std::string& name, int code) {
        std::filesystem::path p = dir.path / name;
        std::ofstream(p) << "#!/bin/sh\nexit " << code << "\n";
        ::chmod(p.c_str(), 0755);
        return p.string();
    };
    struct Case {
        const char* name;
        std::string opener;
        std::string failure;  // empty: it opened
    };
    const std::vector<Case> cases = {
        {"opened", script("opens", 0), ""},
        {"no browser", script("no-browser", 3), "no-browser found no program to open it (exit code 3)"},
        {"no opener installed", (dir.path / "missing").string(), "could not be started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        int leftFullscreen = 0;
        SdlLinks links([&leftFullscreen] { ++leftFullscreen; }, [&log](const std::string& l) { log.push_back(l); },
                       c.opener);
        links.open(kUrl);
        links.finish();
        EXPECT_EQ(leftFullscreen, 1);
        ASSERT_GE(log.size(), 1u);
        EXPECT_EQ(log[0], "link: opening " + kUrl);
        std::optional<std::string> failure = links.takeFailure();
        if (c.failure.empty()) {
            EXPECT_FALSE(failure);
            EXPECT_EQ(log.size(), 1u);
        } else {
            ASSERT_TRUE(failure);
            EXPECT_NE(failure->find(c.failure), std::string::npos) << *failure;
            ASSERT_EQ(log.size(), 2u);
            EXPECT_EQ(log[1].rfind("link: could not open " + kUrl + ": ", 0), 0u) << log[1];
            EXPECT_FALSE(links.takeFailure()) << "kept once";
        }
    }
}

}  // namespace
}  // namespace pf
