// The preferences store opened on a file of arbitrary bytes: it reads, writes and reopens,
// or refuses the file; it never crashes.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  // tmpfs where there is one: every set syncs to disk.
  static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) / ("veldrun-fuzz-prefs-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.sqlite";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  engine::LogCapture log;
  {
    engine::SqliteKeyValueStore store(file, &log);
    for (const char* key : {"tester_VELDRUN_CHECKPOINT_LEVEL", "a", ""}) {
      (void)store.kindOf(key);
      (void)store.getString(key);
      (void)store.getInt(key);
      (void)store.getFloat(key);
    }
    store.setString("tester_VELDRUN_CHECKPOINT_LEVEL", "Level1_102");
    store.setInt("n", 3);
    if (store.isPersistent() && store.getInt("n") != 3) __builtin_trap();
  }
  engine::SqliteKeyValueStore again(file, &log);
  (void)again.getString("tester_VELDRUN_CHECKPOINT_LEVEL");
  return 0;
}
