#pragma once
// How the program ends from deep inside a Part: thrown once, caught by the
// program runner, which silences the music and hands the exit status back.

namespace drovak {

struct ProgramEnd {
  enum class Reason {
    Normal,      // the end of the closing sequence
    Fatal,       // after a fatal report
    EndOfInput,  // the keyboard has no more keys, for good
  };
  Reason reason = Reason::Normal;
  int status = 0;
};

}  // namespace drovak
