// Where the game finds its assets: beside a build folder in the source tree, or
// under share/phonefixer of an installed prefix, from the executable's own path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/game.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

TEST(FindAssets, BesideABuildFolderOrUnderAnInstalledPrefix) {
    fs::path root = fs::temp_directory_path() /
                    ("pf_find_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(root);
    struct Case {
        const char* name;
        fs::path assets;  // made with a scenes folder in it; empty for none
        fs::path executable;
        fs::path expected;
    };
    const Case cases[] = {
        {"a build folder in the source tree", root / "src/assets", root / "src/build/phonefixer", root / "src/assets"},
        {"an installed prefix", root / "usr/share/phonefixer/assets", root / "usr/bin/phonefixer",
         root / "usr/share/phonefixer/assets"},
        {"an assets folder with no scenes is not it", root / "bare/assets/art", root / "bare/bin/phonefixer", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(c.assets / (c.expected.empty() ? "" : "scenes"));
        fs::create_directories(c.executable.parent_path());
        std::ofstream(c.executable) << "#!/bin/sh\n";
        fs::path found = findAssetsNear(c.executable);
        if (c.expected.empty())
            EXPECT_FALSE(found.string().rfind(root.string(), 0) == 0) << found;
        else
            EXPECT_EQ(found, c.expected);
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace pf
