#include "tools/replay/replay_wiring.h"

#include "platform/audio/speakers.h"
#include "platform/files/disk_files.h"
#include "screens/program.h"

namespace drovak {

std::unique_ptr<Speaker> replay_speaker() { return make_headless_speaker(); }

std::unique_ptr<Files> replay_files(const std::optional<std::string>& data_dir) {
  if (data_dir) return std::make_unique<DirectoryFiles>(*data_dir);
  return std::make_unique<DiskFiles>();
}

// The program reports its own end, except at the end of the keys, where the
// console has already written the "eof" event; its exit status is in "end".
void run_replayed_program(Platform& platform) { run_program(platform); }

}  // namespace drovak
