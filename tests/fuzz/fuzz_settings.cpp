// libFuzzer target: any bytes as the settings file, read and then written
// once. A bad file must be a warning, never a crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/base/settings.hpp"

// Memory-backed when the system has it: the files are written every run.
inline std::filesystem::path scratch() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        fs::path d = scratch() / ("sitecrew-fuzz-settings-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    std::string path = (dir / "settings.json").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    sc::Settings s(path, [](const std::string&) {});
    int v = s.get("level2_saves");
    s.set("building_color", v + 1);
    return 0;
}
