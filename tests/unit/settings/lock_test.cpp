#include "core/settings/lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "support/temp_folder.h"

TEST(SettingsLockName, KnowsAFolderByItselfNotByItsPath) {
  TempFolder folder;
  const std::string other = folder / "other\\";
  ASSERT_TRUE(CreateDirectoryA(other.c_str(), nullptr));
  const std::string name = SettingsLockName(folder.Path());
  EXPECT_FALSE(name.empty());
  // Another spelling of the same folder: letter case, no final backslash,
  // a way through a folder within it.
  std::string upper = folder.Path();
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  EXPECT_EQ(SettingsLockName(upper), name);
  EXPECT_EQ(SettingsLockName(folder.Path().substr(0, folder.Path().size() - 1)), name);
  EXPECT_EQ(SettingsLockName(other + "..\\"), name);
  EXPECT_NE(SettingsLockName(other), name);
  EXPECT_FALSE(SettingsLockName(other).empty());
  EXPECT_EQ(SettingsLockName(folder / "absent\\"), "");
  RemoveDirectoryA(other.c_str());
}

TEST(SettingsLock, ARunWaitsForTheTurnOfTheRunBeforeIt) {
  TempFolder folder;
  auto first = std::make_unique<SettingsLock>(folder.Path());
  ASSERT_TRUE(first->Held());
  std::atomic<bool> second{false};
  std::thread other([&] {
    const SettingsLock turn(folder.Path());
    second = turn.Held();
  });
  Sleep(200);
  EXPECT_FALSE(second) << "two turns at once";
  first.reset();
  other.join();
  EXPECT_TRUE(second);

  // Another folder's turn is its own.
  TempFolder elsewhere;
  const SettingsLock mine(folder.Path());
  std::thread apart([&] { EXPECT_TRUE(SettingsLock(elsewhere.Path()).Held()); });
  apart.join();
}

// A run killed in its turn (here: a thread that ends holding it) passes
// the turn on.
TEST(SettingsLock, ATurnLeftByAnEndedRunPassesOn) {
  TempFolder folder;
  std::thread ended([&] { EXPECT_TRUE((new SettingsLock(folder.Path()))->Held()); });  // never released
  ended.join();
  const SettingsLock turn(folder.Path());
  EXPECT_TRUE(turn.Held());
}
