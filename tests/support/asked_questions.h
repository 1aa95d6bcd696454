// The questions the core asks through what a run hands in, answered as a
// test declares them: each question asked is compared with the next one
// declared (its text), answered with its press, and a question the test did
// not declare, or a declared one never asked, fails the test.
//
//   AskedQuestions asked({MissingPicturesBox({gone}, IDYES)});
//   CheckMissingFiles(session, asked.Answerer());
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/box_answerer.h"

class AskedQuestions {
 public:
  // Only the text and the press of each box are used: the core asks the
  // question, the run makes its box.
  explicit AskedQuestions(std::vector<ExpectedBox> expected = {});
  ~AskedQuestions();
  AskedQuestions(const AskedQuestions&) = delete;
  AskedQuestions& operator=(const AskedQuestions&) = delete;

  // The question's answerer: true for Yes.
  std::function<bool(const std::wstring&)> Answerer();

  // The questions asked so far, in Windows-1251 as the declared texts.
  const std::vector<std::string>& Asked() const { return asked_; }

 private:
  std::vector<ExpectedBox> expected_;
  std::vector<std::string> asked_;
};
