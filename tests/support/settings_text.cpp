#include "support/settings_text.h"

std::string SettingsText(const SettingsContent& settings) {
  const int count = settings.count.value_or(static_cast<int>(settings.names.size()));
  std::string text = "[MV]\r\n";
  text += "Frequence=" + std::to_string(settings.frequence) + "\r\n";
  text += "Count=" + std::to_string(count) + "\r\n";
  text += "LastChange=" + std::to_string(settings.lastChange) + "\r\n";
  text += "[Names]\r\n";
  for (size_t i = 0; i < settings.names.size(); ++i)
    text += "Name" + std::to_string(i + 1) + "=" + settings.names[i] + "\r\n";
  text += "[Were]\r\n";
  for (size_t i = 0; i < settings.shown.size(); ++i)
    text += "Was" + std::to_string(i + 1) + "=" + settings.shown[i] + "\r\n";
  return text;
}

const char kDefaultSettingsText[] =
    "[MV]\r\nFrequence=1\r\nCount=0\r\nLastChange=0\r\nSelDir=\r\n[Names]\r\n[Were]\r\n";
