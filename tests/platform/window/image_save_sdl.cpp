// Saving a picture replaces only a regular file, and a failed save leaves
// what was at the path and nothing of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/window/image.hpp"

namespace sc {
namespace {

namespace fs = std::filesystem;

TEST(ImageSave, WritesThroughATemporaryFileAndRemovesOnlyWhatItMade) {
    fs::path dir = fs::temp_directory_path() / ("sitecrew-png-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Image img;
    img.width = img.height = 2;
    img.rgba.assign(16, 200);
    std::string error;

    std::string file = (dir / "shot.png").string();
    std::ofstream(file) << "old";
    ASSERT_TRUE(img.save_png(file, &error)) << error;
    Image back;
    ASSERT_TRUE(Image::load_png(file, back, &error)) << error;
    EXPECT_EQ(back.width, 2);

    // What is not a file is never replaced nor removed: a device, a folder, a pipe.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    for (std::string path : {std::string("/dev/full"), std::string("/dev/null"), (dir / "folder").string(),
                             (dir / "fifo").string()}) {
        SCOPED_TRACE(path);
        auto type = fs::status(path).type();
        EXPECT_FALSE(img.save_png(path, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(fs::status(path).type(), type);
    }
    // A folder that cannot be written to: nothing is left behind.
    EXPECT_FALSE(img.save_png((dir / "missing" / "shot.png").string(), &error));
    size_t files = 0;
    for (auto& e : fs::directory_iterator(dir)) files += e.path().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(files, 0u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sc
