#include "support/asked_questions.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <utility>

namespace {
// The question as a box's reader gives it: Windows-1251 bytes, as the
// declared boxes hold their texts.
std::string Cp1251(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  std::string text(static_cast<size_t>(WideCharToMultiByte(1251, 0, wide.data(), length, nullptr, 0, nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(1251, 0, wide.data(), length, text.data(), static_cast<int>(text.size()), nullptr, nullptr);
  return text;
}
}  // namespace

AskedQuestions::AskedQuestions(std::vector<ExpectedBox> expected) : expected_(std::move(expected)) {}

AskedQuestions::~AskedQuestions() {
  for (size_t i = asked_.size(); i < expected_.size(); ++i)
    ADD_FAILURE() << "question " << i + 1 << " was never asked: \"" << expected_[i].text.text << "\"";
}

std::function<bool(const std::wstring&)> AskedQuestions::Answerer() {
  return [this](const std::wstring& question) {
    const std::string text = Cp1251(question);
    asked_.push_back(text);
    const size_t at = asked_.size() - 1;
    if (at >= expected_.size()) {
      ADD_FAILURE() << "question " << at + 1 << " was not declared: \"" << text << "\"";
      return false;
    }
    EXPECT_EQ(text, expected_[at].text.text) << "question " << at + 1;
    return expected_[at].press == IDYES;
  };
}
