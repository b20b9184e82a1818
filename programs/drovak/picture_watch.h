#pragma once
// The pictures the game asks for, watched on their way from the disk to the
// screen: when one is never shown (the game's fatal report), the player can be
// told afterwards which file it was and where it was looked for, which the
// screen's report does not say.

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/files/disk_files.h"
#include "platform/trace.h"

namespace drovak {

// Both the game's files (passed through to the disk) and its trace (which
// hears when a picture reaches the screen).
class PictureWatch final : public Files, public Trace {
 public:
  explicit PictureWatch(DiskFiles& disk) : disk_(disk) {}

  FileRead read_picture(std::string_view name, std::size_t max_bytes) override;
  void picture_loaded(std::string_view file, const ScreenView& view) override;

  // One line about the last picture asked for when it never reached the
  // screen: its name, the file that was found for it, if any, and the
  // directories searched. Nothing when every picture asked for was shown.
  std::optional<std::string> failure() const;

 private:
  struct Pending {
    std::string name;
    FileRead::Status status;
    std::optional<std::filesystem::path> found;
  };

  DiskFiles& disk_;
  std::optional<Pending> pending_;
};

}  // namespace drovak
