// The game's own files on disk: bounded reads of regular files only, and writes that replace a regular file
// atomically and never anything else.
//   std::string text, error;
//   if (!readSmallFile(path, kMaxSceneFileBytes, text, error)) log(error);
//   if (!replaceFile(path, bytes, error)) log(error);
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace pf {

// Far above any file the game ships; a file over its cap is refused, not read.
constexpr std::size_t kMaxSceneFileBytes = 4u << 20;
constexpr std::size_t kMaxScriptFileBytes = 4u << 20;
constexpr std::size_t kMaxSettingsFileBytes = 64u << 10;

// The whole file into out. Refuses a missing file, anything that is not a regular file (a folder, a FIFO, a
// device) without blocking on it, and a file over cap bytes; error then names the file and the reason.
bool readSmallFile(const std::filesystem::path& path, std::size_t cap, std::string& out, std::string& error);

// Empty when path is missing or a regular file; else why the game will not write there (a folder, a device, a
// link, a FIFO).
std::string refusedTarget(const std::filesystem::path& path);

// Writes bytes to a new file beside path and renames it over path, so a reader sees the old file or the new one,
// never half of one. A target that is not a regular file is left alone. False with error naming the file and the
// reason (a full disk included) when anything fails; the temporary file is then removed.
// The new file is flushed to the disk before the rename, and the folder after it.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Writes bytes to a new file in folder named by datedFileName, and never over a file that is there, even one
// another game writes in the same second: the next free name is taken. The name written, or empty with error.
std::filesystem::path writeDatedFile(const std::filesystem::path& folder, const std::string& prefix,
                                     const std::string& extension, std::string_view bytes, std::string& error);

// Removes the temporary files ("NAME.tmp-PID-XXXXXX") that writers killed mid-write left in folder: those of a
// game no longer running, and any over an hour old. How many went.
int removeStaleTemporaryFiles(const std::filesystem::path& folder);

// The account's home folder: $HOME, else the password database's entry; empty when neither has one.
std::filesystem::path homeFolder();
// "~" and "~/..." as in a shell, from homeFolder(); any other path as it is.
std::filesystem::path expandHome(const std::string& path);

// A name for a new file in folder, "PREFIX 2026-12-23 20.15.00.EXT" by the local date and time, with " (2)"
// and so on added when that name is taken.
std::filesystem::path datedFileName(const std::filesystem::path& folder, const std::string& prefix,
                                    const std::string& extension);

}  // namespace pf
