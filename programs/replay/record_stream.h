#pragma once
// A record that is a regular file, read as the game reads it, so that the
// replay's memory is the same for a record of any size. It is read through
// once before the game starts, keeping only its seed and version, so that a
// malformed line anywhere is refused before anything runs and a last line
// cut short is said first; then its keys, its times of day and its checks
// are each read from the file when the game comes to them, every one by a
// reader of its own (the game reads them at rates of its own, and a record
// may hold many of one between two of another).

#include <sys/types.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/keyboard.h"
#include "platform/one_by_one.h"
#include "platform/record/game_record.h"
#include "platform/record/load_record.h"

namespace drovak {

// The lines of the first `end` bytes of a file, one at a time, each read
// with pread from an offset of its own, so that several can go through one
// file at once.
class FileLines {
 public:
  struct Line {
    std::string_view text;  // without its "\n"; valid until the next call
    bool ended = false;     // it had its "\n"
    bool last = false;      // nothing follows it
  };

  FileLines(int fd, off_t end) : fd_(fd), end_(end) {}

  // The next line; an empty file is one empty line without its end. Nothing
  // at the end of the file, or when it cannot be read (failure() says why).
  std::optional<Line> next();
  // Why the lines stopped before the end: a read that failed, or a line of
  // more than 64 MiB; empty when they did not.
  const std::string& failure() const { return failure_; }
  // The offset in the file where the next line starts.
  off_t offset() const { return read_ - static_cast<off_t>(buffer_.size() - start_); }

 private:
  // Reads on into the buffer; false at the end or on a failure.
  bool read_more();

  int fd_;
  off_t end_;
  off_t read_ = 0;      // the file's bytes read into the buffer so far
  std::string buffer_;  // the bytes read and not yet given out, from start_
  std::size_t start_ = 0;
  bool at_end_ = false;
  bool any_given_ = false;
  std::string failure_;
};

// The lines of a record holding one kind of thing, in order, from a file
// already read through: the other lines are only counted.
class RecordCursor {
 public:
  // The lines that start with one of `words` hold it.
  RecordCursor(int fd, off_t end, std::vector<std::string_view> words) : lines_(fd, end), words_(std::move(words)) {}

  // What the next line of those holds (RecordKeys, TimeOfDay, ScreenCheck).
  template <typename Held>
  std::optional<Held> next() {
    while (!ended_) {
      const auto line = lines_.next();
      if (!line) break;
      if (parser_.line_number() > 0 && !holds(RecordParser::word(line->text))) {
        parser_.skip_line();
        continue;
      }
      RecordParser::Read read = parser_.line(line->text, line->ended, line->last);
      // Read through whole once already: a line that fails now (the file
      // changed meanwhile) ends what it holds.
      if (read.error || read.cut) break;
      if (auto* held = std::get_if<Held>(&read.holds)) return std::move(*held);
    }
    ended_ = true;
    return std::nullopt;
  }

 private:
  bool holds(std::string_view word) const { return std::find(words_.begin(), words_.end(), word) != words_.end(); }

  FileLines lines_;
  std::vector<std::string_view> words_;
  RecordParser parser_;
  bool ended_ = false;
};

// The record's keys, each line's read when the game has read those before.
class RecordFileKeys final : public Keyboard {
 public:
  RecordFileKeys(int fd, off_t end) : cursor_(fd, end, {"key", "keys"}) {}

  // The next key of the record; nothing, for good, once its keys are used up.
  std::optional<Key> read_key() override;
  void discard_typed() override {}

 private:
  RecordCursor cursor_;
  std::deque<Key> line_keys_;  // the keys of the line being typed
};

class RecordStream {
 public:
  struct Opened {
    std::unique_ptr<RecordStream> record;
    std::string error;                  // when neither: "cannot read record ...", or "FILE:LINE: reason"
    std::optional<LoadedRecord> whole;  // a record that is no regular file, read whole
  };

  // Only a regular file can be read twice; any other record is read whole
  // (load_record), judged by what was opened.
  static Opened open(const std::string& path);

  ~RecordStream();
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;

  // The file's name as it can stand in a one-line message.
  const std::string& shown() const { return shown_; }
  // When the record's last line is cut short: the line said on standard
  // error before the record, up to that line, is played.
  const std::optional<std::string>& notice() const { return notice_; }
  // Nothing: the game ended before it read one.
  std::optional<std::uint8_t> seed() const { return seed_; }
  // The drovak that wrote it; nothing: not said.
  const std::optional<std::string>& game_version() const { return game_version_; }

  Keyboard& keys() { return keys_; }
  OneByOne<TimeOfDay> times();
  OneByOne<ScreenCheck> checks();

 private:
  RecordStream(int fd, off_t end, std::string shown);

  int fd_;
  std::string shown_;
  std::optional<std::string> notice_;
  std::optional<std::uint8_t> seed_;
  std::optional<std::string> game_version_;
  RecordFileKeys keys_;
  RecordCursor times_;
  RecordCursor checks_;
};

}  // namespace drovak
