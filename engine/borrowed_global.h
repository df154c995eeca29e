// A global borrowed for the length of a scope: a command that changes one for its own work (the
// RAMC of a row, the command number of a second body, a flag of the running command) keeps it in
// a BorrowedGlobal, which puts the value it found back when the scope ends, on every return path.
#pragma once

#include <utility>

namespace tavix {

template <typename T>
class BorrowedGlobal {
 public:
  // Keeps the value of global.
  explicit BorrowedGlobal(T& global) : global_(global), kept_(global) {}
  // Keeps the value of global and gives it value for the scope.
  template <typename U>
  BorrowedGlobal(T& global, U&& value) : global_(global), kept_(global) {
    global_ = std::forward<U>(value);
  }
  ~BorrowedGlobal() { global_ = kept_; }
  BorrowedGlobal(const BorrowedGlobal&) = delete;
  BorrowedGlobal& operator=(const BorrowedGlobal&) = delete;

  // The value the global had when it was borrowed.
  const T& Kept() const { return kept_; }

 private:
  T& global_;
  T kept_;
};

template <typename T, typename U>
BorrowedGlobal(T&, U&&) -> BorrowedGlobal<T>;

}  // namespace tavix
