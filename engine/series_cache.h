#pragma once
namespace tavix {
class RepeatedEvaluation {
 public:
  RepeatedEvaluation() {}
  ~RepeatedEvaluation() {}
};
}  // namespace tavix
