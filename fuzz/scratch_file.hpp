#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A file of the fuzz target's own for the readers that take a path: in memory (/dev/shm) when the
// machine has it, else in the temporary folder; one per process, since libFuzzer may run several.
inline std::filesystem::path ScratchFolder(const char* target) {
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / (std::string(target) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteScratch(const std::filesystem::path& file, const std::uint8_t* bytes, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}
